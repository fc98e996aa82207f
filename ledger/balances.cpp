#include "ledger/balances.h"

#include <QHash>
#include <QLocale>

#include "ledger/row_index_build.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

qint64 centsOrZero(const QString& text)
{
    return platform::parseCents(text).value_or(0);
}

// As IsDate: a date needs at least one separator.
QDate dateOrToday(const QString& text, const QDate& today)
{
    if (!text.contains(platform::DateSeparator))
        return today;
    return platform::parseDate(text, today).value_or(today);
}

QString monthAndYear(const QDate& date)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(date, QStringLiteral("MMM yyyy"));
}

}  // namespace

Balances computeBalances(const store::TcsvList& list, const QDate& today)
{
    const QString datum = QStringLiteral("Datum");
    const QString ein = QStringLiteral("Ein");
    const QString aus = QStringLiteral("Aus");

    Balances result;
    result.running.assign(size_t(list.DataList.size()), 0);
    QDate first = today;
    QDate last(1900, 1, 1);
    qint64 running = 0;
    // Bookings share their dates: each date text is read once.
    QHash<QString, QDate> dates;
    for (const qint64 row : dateOrder(list)) {
        const QString dateText = list.gfc(datum, row);
        auto known = dates.constFind(dateText);
        if (known == dates.cend())
            known = dates.insert(dateText, dateOrToday(dateText.trimmed(), today));
        const QDate date = known.value();
        first = std::min(first, date);
        last = std::max(last, date);

        const QString income = list.gfc(ein, row).trimmed();
        if (!income.isEmpty())
            running += centsOrZero(income);
        else
            running -= centsOrZero(list.gfc(aus, row));
        result.running[size_t(row)] = running;
        if (date <= today)
            result.current = running;
    }
    result.firstDate = first;
    result.lastDate = std::max(first, last);
    return result;
}

void writeBalances(store::TcsvList& list, const std::vector<qint64>& running)
{
    const QString bestand = QStringLiteral("Bestand");
    for (size_t row = 0; row < running.size(); ++row) {
        // Most balances stay as they were; only changed ones are rewritten.
        const QString text = platform::formatCents(running[row]);
        if (list.gfc(bestand, qint64(row)) != text)
            list.sfc(bestand, text, qint64(row));
    }
}

QString balanceLabelText(const QDate& today, qint64 cents, const QString& currencySymbol)
{
    return QStringLiteral("Saldo (") + platform::formatDate(today) + QStringLiteral("): ")
           + platform::formatCents(cents) + u' ' + currencySymbol;
}

QString periodLabelText(const QDate& first, const QDate& last)
{
    return QStringLiteral("Buchungen - ") + monthAndYear(first) + QStringLiteral(" bis ") + monthAndYear(last);
}

}  // namespace ledger
