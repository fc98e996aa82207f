/*
 * Works out an evaluation run. periodFor turns a period text into dates, and runEvaluation walks
 * the ledger's dated rows. It reads each booking's working rows and adds every part whose day,
 * person, amount column and category match to the matching entries, the total and the person sums.
 * Per match it keeps only row, part and cents, sorted by day and then working-list position;
 * resultLine later reads the texts of one match back from the same ledger. chartRows and
 * chartHeader turn the summed entries into the bar chart's rows and title.
 */
#include "output/evaluation.h"

#include <algorithm>

#include "platform/bidi_isolate.h"
#include "platform/formats.h"

namespace output {

namespace {

constexpr QChar PartLineBreak = QChar(0x0002);
const QString NoBookingText = QStringLiteral("(Ohne Buchungstext)");

// Taking the month's length from its first day keeps February right in leap years: month 2 of a
// leap year ends on the 29th.
QDate lastDayOfMonth(int year, int month) {
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

Period quarter(int year, int number) {
    // Quarter 3 starts in month 3 × 2 + 1 = 7 and ends on the last day of month 9; periodFor
    // passes only the numbers 1 to 4.
    const int firstMonth = 3 * (number - 1) + 1;
    return {QDate(year, firstMonth, 1), lastDayOfMonth(year, firstMonth + 2)};
}

QString withBlanksForLineMarks(QStringView text) {
    return text.toString().replace(PartLineBreak, u' ');
}

// At least one digit is counted, so 0 gives 1, and so does any negative value.
int decimalDigits(qint64 value) {
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Whether position a comes before b when both are compared as decimal texts, as the
// result list orders bookings of one date: "12" before "9", "1" before "10".
bool positionTextLess(qint64 a, qint64 b) {
    // Both positions are padded with zeros to the same digit count and compared; when the padded
    // values are equal, the one with fewer digits comes first. For 12 and 9, the 9 becomes 90 and
    // 12 < 90; for 1 and 10, the 1 becomes 10, they are equal, and the one-digit 1 comes first.
    const int aDigits = decimalDigits(a);
    const int bDigits = decimalDigits(b);
    qint64 aScaled = a;
    qint64 bScaled = b;
    for (int d = aDigits; d < bDigits; ++d)
        aScaled *= 10;
    for (int d = bDigits; d < aDigits; ++d)
        bScaled *= 10;
    return aScaled != bScaled ? aScaled < bScaled : aDigits < bDigits;
}

// Rows of one date follow the text order of their working-list positions.
class DateOrder {
public:
    explicit DateOrder(const LedgerDateOrder& order) : m_order(order) {}
    // The day comes first; within a day the part's place is the row's first working-list position
    // plus its part index.
    bool operator()(const ResultRow& a, const ResultRow& b) const {
        const qint64 aDay = m_order.day(a.row);
        const qint64 bDay = m_order.day(b.row);
        if (aDay != bDay)
            return aDay < bDay;
        return positionTextLess(m_order.workingPosition(a.row) + a.part, m_order.workingPosition(b.row) + b.part);
    }

private:
    const LedgerDateOrder& m_order;
};

}  // namespace

Period periodFor(const QString& timeText, const QDate& today, const Period& custom) {
    const int year = today.year();
    // The whole range ends on the day after today.
    if (timeText == QLatin1String("Ganzer Zeitraum"))
        return {QDate(1990, 1, 1), today.addDays(1)};
    if (timeText == QLatin1String("Aktuelles Jahr"))
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    if (timeText == QLatin1String("Letztes Jahr")) {
        // The year of the day 365 days back, which is not always the year before.
        const int lastYear = today.addDays(-365).year();
        return {QDate(lastYear, 1, 1), QDate(lastYear, 12, 31)};
    }
    if (timeText == QLatin1String("Aktueller Monat"))
        return {QDate(year, today.month(), 1), lastDayOfMonth(year, today.month())};
    if (timeText == QLatin1String("Letzter Monat")) {
        // Stepping back one month from the first of the current month gives the first of the
        // previous month, so January yields December of the year before.
        const QDate previous = QDate(year, today.month(), 1).addMonths(-1);
        return {previous, lastDayOfMonth(previous.year(), previous.month())};
    }
    // "1. Quartal" to "4. Quartal" name the quarters of today's year; any text matched by none of
    // the cases, "Zeitraum..." among them, gives custom.
    for (int number = 1; number <= 4; ++number)
        if (timeText == QString::number(number) + QStringLiteral(". Quartal"))
            return quarter(year, number);
    return custom;
}

ResultLine resultLine(const store::TcsvList& ledger, const ResultRow& row) {
    static const QString beleg = QStringLiteral("Beleg");
    static const QString datum = QStringLiteral("Datum");
    // The part buffer is kept per thread, so filling many result lines does not allocate a new one
    // each time.
    thread_local std::vector<WorkingRow> parts;
    readWorkingRows(ledger, row.row, parts);
    ResultLine line;
    // A part index beyond the booking's parts gives a line with every text empty.
    if (size_t(row.part) >= parts.size())
        return line;
    const WorkingRow& part = parts[size_t(row.part)];
    line.link = QString::number(row.row);
    line.beleg = ledger.gfc(beleg, row.row);
    line.datum = ledger.gfc(datum, row.row);
    line.person = part.person.toString();
    line.text = withBlanksForLineMarks(part.text);
    if (line.text.isEmpty())
        line.text = NoBookingText;
    line.category = withBlanksForLineMarks(part.category);
    // NoAmount marks an amount that was no number; its amount text stays empty.
    if (row.cents != NoAmount)
        line.amount = platform::formatCentsGrouped(row.cents);
    return line;
}

EvaluationResult runEvaluation(const store::TcsvList& ledger, CategoryEntries& entries,
                               const EvaluationQuery& query) {
    // This reads every row's date anew on each call; EvaluationCache keeps one LedgerDateOrder
    // between runs instead.
    return runEvaluation(ledger, LedgerDateOrder(ledger, query.today), entries, query);
}

EvaluationResult runEvaluation(const store::TcsvList& ledger, const LedgerDateOrder& order,
                               CategoryEntries& entries, const EvaluationQuery& query) {
    EvaluationResult result;
    for (const QString& name : query.personNames)
        result.persons.push_back({name});
    // Sums start from zero, so entries that no booking matches, inactive ones among them, end at
    // 0.
    for (CategoryEntry& entry : entries)
        entry.cents = 0;

    const bool everybody = query.person == AllPersons;
    const qint64 firstDay = query.period.first.toJulianDay();
    const qint64 lastDay = query.period.last.toJulianDay();
    // In date order the period's rows lie together; otherwise every dated row is looked at.
    const auto [first, last] = order.inDateOrder() ? order.rowsBetween(query.period.first, query.period.last)
                                                   : std::pair<qint64, qint64>(0, order.datedRows());
    // The finder is built only from active entries, so an inactive entry never gets a hit.
    EntryFinder finder(entries, query.categoryMode);
    std::vector<WorkingRow> parts;
    for (qint64 row = first; row < last; ++row) {
        const qint64 day = order.day(row);
        // The day test is still needed: outside date order the whole dated range is walked.
        if (day < firstDay || day > lastDay)
            continue;
        readWorkingRows(ledger, row, parts);
        for (qint32 partIndex = 0; partIndex < qint32(parts.size()); ++partIndex) {
            const WorkingRow& part = parts[size_t(partIndex)];
            if (!everybody && part.person != query.person)
                continue;
            // query.income decides which column counts; a part with that column empty is skipped
            // before its category is looked up.
            const QStringView amount = query.income ? part.ein : part.aus;
            if (amount.isEmpty())
                continue;
            const std::vector<size_t>& hits = finder.entriesOf(part.category);
            if (hits.empty())
                continue;
            const std::optional<qint64> parsed = platform::parseCents(amount);
            // An amount that is no number adds 0 cents, but its line keeps NoAmount, so the list
            // shows the part without an amount.
            const qint64 cents = parsed.value_or(0);
            // A part matching several entries is handled once per entry: each hit adds its cents
            // to that entry, to the total and to the person's sum, and lists the part once more.
            for (const size_t j : hits) {
                entries[j].cents = platform::addCents(entries[j].cents, cents);
                result.totalCents = platform::addCents(result.totalCents, cents);
                // Only persons named in query.personNames get a sum; a part of any other person
                // adds to the total and the entries alone.
                for (PersonSum& sum : result.persons)
                    if (sum.name == part.person)
                        sum.cents = platform::addCents(sum.cents, cents);
                result.lines.push_back({qint32(row), partIndex, parsed.value_or(NoAmount)});
            }
        }
    }
    // Rows from the first undated one on were never looked at; the reason quotes that row's Datum
    // text.
    if (order.datedRows() < order.rowCount()) {
        const QString datum = ledger.gfc(QStringLiteral("Datum"), order.datedRows());
        result.stopReason = QStringLiteral("'%1' ist kein gültiges Datum.").arg(datum);
    }

    // A stable sort keeps lines with equal day and position, such as one part listed for two
    // entries, in the order they were found.
    std::stable_sort(result.lines.begin(), result.lines.end(), DateOrder(order));
    result.lines.shrink_to_fit();
    return result;
}

QString shortAmountText(qint64 cents) {
    QString text = platform::formatCents(cents);
    // Trailing zeros are cut first and then a bare decimal comma: "0,00" becomes "0,0", then "0,"
    // and finally "0".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(platform::DecimalSeparator))
        text.chop(1);
    return text;
}

std::vector<ChartRow> chartRows(const CategoryEntries& entries) {
    std::vector<ChartRow> rows;
    for (const CategoryEntry& entry : entries)
        if (entry.active && entry.cents != 0)
            rows.push_back({entry.name, shortAmountText(entry.cents)});
    return rows;
}

QString chartHeader(const QString& searchType, const QString& categoryMode, const Period& period,
                    qint64 totalCents) {
    return searchType + QStringLiteral(" für: ") + platform::isolated(categoryMode) + QStringLiteral(" ( ") +
           platform::formatDate(period.first) + QStringLiteral(" - ") + platform::formatDate(period.last) +
           QStringLiteral(" )") + QStringLiteral(" Summe: ") + platform::formatCents(totalCents);
}

}  // namespace output
