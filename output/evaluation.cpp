#include "output/evaluation.h"

#include <algorithm>

#include "platform/bidi_isolate.h"
#include "platform/formats.h"

namespace output {

namespace {

constexpr QChar PartLineBreak = QChar(0x0002);
const QString NoBookingText = QStringLiteral("(Ohne Buchungstext)");

QDate lastDayOfMonth(int year, int month) {
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

Period quarter(int year, int number) {
    const int firstMonth = 3 * (number - 1) + 1;
    return {QDate(year, firstMonth, 1), lastDayOfMonth(year, firstMonth + 2)};
}

QString withBlanksForLineMarks(QStringView text) {
    return text.toString().replace(PartLineBreak, u' ');
}

int decimalDigits(qint64 value) {
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Whether position a comes before b when both are compared as decimal texts, as the
// result list orders bookings of one date: "12" before "9", "1" before "10".
bool positionTextLess(qint64 a, qint64 b) {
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

struct Match {
    qint64 day;
    qint64 position;  // in the working list
    qint64 row;       // in the ledger
    WorkingRow part;
    QStringView amount;
};

bool comesFirst(const Match& a, const Match& b) {
    return a.day != b.day ? a.day < b.day : positionTextLess(a.position, b.position);
}

ResultLine resultLine(const store::TcsvList& ledger, const Match& match) {
    ResultLine line;
    line.link = QString::number(match.row);
    line.beleg = ledger.gfc(QStringLiteral("Beleg"), match.row);
    line.datum = ledger.gfc(QStringLiteral("Datum"), match.row);
    line.person = match.part.person.toString();
    line.text = withBlanksForLineMarks(match.part.text);
    if (line.text.isEmpty())
        line.text = NoBookingText;
    line.category = withBlanksForLineMarks(match.part.category);
    if (const auto cents = platform::parseCents(match.amount))
        line.amount = platform::formatCentsGrouped(*cents);
    return line;
}

}  // namespace

Period periodFor(const QString& timeText, const QDate& today, const Period& custom) {
    const int year = today.year();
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
        const QDate previous = QDate(year, today.month(), 1).addMonths(-1);
        return {previous, lastDayOfMonth(previous.year(), previous.month())};
    }
    for (int number = 1; number <= 4; ++number)
        if (timeText == QString::number(number) + QStringLiteral(". Quartal"))
            return quarter(year, number);
    return custom;
}

EvaluationResult runEvaluation(const store::TcsvList& ledger, CategoryEntries& entries,
                               const EvaluationQuery& query) {
    return runEvaluation(ledger, LedgerDateOrder(ledger, query.today), entries, query);
}

EvaluationResult runEvaluation(const store::TcsvList& ledger, const LedgerDateOrder& order,
                               CategoryEntries& entries, const EvaluationQuery& query) {
    EvaluationResult result;
    for (const QString& name : query.personNames)
        result.persons.push_back({name});
    for (CategoryEntry& entry : entries)
        entry.cents = 0;

    const bool everybody = query.person == AllPersons;
    const qint64 firstDay = query.period.first.toJulianDay();
    const qint64 lastDay = query.period.last.toJulianDay();
    // In date order the period's rows lie together; otherwise every dated row is looked at.
    const auto [first, last] = order.inDateOrder() ? order.rowsBetween(query.period.first, query.period.last)
                                                   : std::pair<qint64, qint64>(0, order.datedRows());
    EntryFinder finder(entries, query.categoryMode);
    std::vector<WorkingRow> parts;
    std::vector<Match> matches;
    for (qint64 row = first; row < last; ++row) {
        const qint64 day = order.day(row);
        if (day < firstDay || day > lastDay)
            continue;
        readWorkingRows(ledger, row, parts);
        qint64 position = order.workingPosition(row);
        for (const WorkingRow& part : parts) {
            const qint64 partPosition = position++;
            if (!everybody && part.person != query.person)
                continue;
            const QStringView amount = query.income ? part.ein : part.aus;
            if (amount.isEmpty())
                continue;
            const std::vector<size_t>& hits = finder.entriesOf(part.category);
            if (hits.empty())
                continue;
            const qint64 cents = platform::parseCents(amount).value_or(0);
            for (const size_t j : hits) {
                entries[j].cents = platform::addCents(entries[j].cents, cents);
                result.totalCents = platform::addCents(result.totalCents, cents);
                for (PersonSum& sum : result.persons)
                    if (sum.name == part.person)
                        sum.cents = platform::addCents(sum.cents, cents);
                matches.push_back({day, partPosition, row, part, amount});
            }
        }
    }
    if (order.datedRows() < order.rowCount()) {
        const QString datum = ledger.gfc(QStringLiteral("Datum"), order.datedRows());
        result.stopReason = QStringLiteral("'%1' ist kein gültiges Datum.").arg(datum);
    }

    std::stable_sort(matches.begin(), matches.end(), comesFirst);
    result.lines.reserve(matches.size());
    for (const Match& match : matches)
        result.lines.push_back(resultLine(ledger, match));
    return result;
}

QString shortAmountText(qint64 cents) {
    QString text = platform::formatCents(cents);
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
