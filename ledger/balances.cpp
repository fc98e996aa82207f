#include "ledger/balances.h"

#include <QLocale>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "ledger/row_index_build.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace ledger {

namespace {

// The form this program writes, "-1234,50": read here without the general parser's
// copies. Anything else (blanks, groups, other decimals) goes to that parser.
std::optional<qint64> plainCents(QStringView text)
{
    constexpr qsizetype MaxDigits = 15;  // far from overflow
    qsizetype pos = text.startsWith(u'-') ? 1 : 0;
    const qsizetype comma = text.size() - 3;
    if (comma <= pos || comma - pos > MaxDigits || text[comma] != platform::DecimalSeparator)
        return std::nullopt;
    qint64 cents = 0;
    for (qsizetype i = pos; i < text.size(); ++i) {
        if (i == comma)
            continue;
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        cents = cents * 10 + (c - u'0');
    }
    return pos == 1 ? -cents : cents;
}

qint64 centsOrZero(QStringView text)
{
    if (const auto cents = plainCents(text))
        return *cents;
    return platform::parseCents(text.toString()).value_or(0);
}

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
    const QString datum = QStringLiteral("Datum");
    const QString ein = QStringLiteral("Ein");
    const QString aus = QStringLiteral("Aus");

    const size_t count = size_t(list.DataList.size());
    std::vector<qint64> change(count, 0);
    std::vector<QDate> dateOf(count);
    // Bookings share their dates: each date text is read once. The keys are views
    // into the rows, which stay as they are during the pass.
    std::unordered_map<std::u16string_view, QDate> dates;
    const auto readRecord = [&](qint64 row) {
        const QStringView dateText = list.gfcView(datum, row);
        const std::u16string_view dateKey(dateText.utf16(), size_t(dateText.size()));
        auto known = dates.find(dateKey);
        if (known == dates.end())
            known = dates.emplace(dateKey, dateOrToday(dateText.trimmed().toString(), today)).first;
        dateOf[size_t(row)] = known->second;

        const QStringView income = list.gfcView(ein, row).trimmed();
        change[size_t(row)] = !income.isEmpty() ? centsOrZero(income) : -centsOrZero(list.gfcView(aus, row));
    };

    Balances result;
    result.running.assign(count, 0);
    QDate first = today;
    QDate last(1900, 1, 1);
    qint64 running = 0;
    const std::vector<qint64> order =
        rows == RowOrder::ByDate ? dateOrderOfSortedRows(list, readRecord) : dateOrder(list, readRecord);
    for (const qint64 row : order) {
        const QDate date = dateOf[size_t(row)];
        first = std::min(first, date);
        last = std::max(last, date);
        running = platform::addCents(running, change[size_t(row)]);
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
        std::array<char16_t, 24> digits;
        const QStringView text = centsText(running[row], digits);
        if (list.gfcView(bestand, qint64(row)) != text)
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
