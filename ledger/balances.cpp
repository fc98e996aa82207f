#include "ledger/balances.h"

#include <QLocale>
#include <QStringView>
#include <array>

#include "ledger/row_index_build.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

// The text formatCents writes ("-1234,50"), built in `digits` without an allocation:
// most balances are compared with their stored text and stay as they are.
QStringView centsText(qint64 cents, std::array<char16_t, 24>& digits)
{
    qsizetype start = qsizetype(digits.size());
    quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    for (int place = 0; place < 3 || magnitude > 0; ++place) {
        if (place == 2)
            digits[size_t(--start)] = platform::DecimalSeparator.unicode();
        digits[size_t(--start)] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (cents < 0)
        digits[size_t(--start)] = u'-';
    return QStringView(digits.data() + start, qsizetype(digits.size()) - start);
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

Balances computeBalances(const store::TcsvList& list, const QDate& today, RowOrder rows)
{
    const store::FieldKey datum = list.fieldKey(QStringLiteral("Datum"));
    const qint64 todayDay = today.toJulianDay();
    // The typed day where the date reads as written by this program; any other text as
    // the balance always took it.
    const auto dayOf = [&](qint64 row) -> qint64 {
        const qint32 day = list.dayOf(row);
        if (day != store::RowList::NoDay)
            return day;
        return dateOrToday(list.value(datum, row).trimmed().toString(), today).toJulianDay();
    };

    Balances result;
    result.running.assign(size_t(list.DataList.size()), 0);
    qint64 first = todayDay;
    qint64 last = QDate(1900, 1, 1).toJulianDay();
    qint64 running = 0;
    const std::vector<qint64> order = rows == RowOrder::ByDate ? dateOrderOfSortedRows(list) : dateOrder(list);
    for (const qint64 row : order) {
        const qint64 day = dayOf(row);
        first = std::min(first, day);
        last = std::max(last, day);
        running = platform::addCents(running, list.balanceChange(row));
        result.running[size_t(row)] = running;
        if (day <= todayDay)
            result.current = running;
    }
    result.firstDate = QDate::fromJulianDay(first);
    result.lastDate = QDate::fromJulianDay(std::max(first, last));
    return result;
}

void writeBalances(store::TcsvList& list, const std::vector<qint64>& running)
{
    const QString bestand = QStringLiteral("Bestand");
    const store::FieldKey field = list.fieldKey(bestand);
    for (size_t row = 0; row < running.size(); ++row) {
        // Most balances stay as they were, seen from the typed value; only changed ones
        // are rewritten.
        if (list.balanceReads(qint64(row), running[row]))
            continue;
        std::array<char16_t, 24> digits;
        const QStringView text = centsText(running[row], digits);
        if (list.value(field, qint64(row)) != text)
            list.sfc(bestand, text.toString(), qint64(row));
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
