#include "output/evaluation.h"

#include <algorithm>

#include "platform/formats.h"

namespace output {

namespace {

constexpr QChar PartLineBreak = QChar(0x0002);
constexpr QChar KeySeparator = QChar(0x0001);
const QString NoBookingText = QStringLiteral("(Ohne Buchungstext)");

QDate lastDayOfMonth(int year, int month) {
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

Period quarter(int year, int number) {
    const int firstMonth = 3 * (number - 1) + 1;
    return {QDate(year, firstMonth, 1), lastDayOfMonth(year, firstMonth + 2)};
}

QString withBlanksForLineMarks(QString text) {
    return text.replace(PartLineBreak, u' ');
}

// Sorts by date; bookings of one date by the text of their working-list position.
QString resultSortKey(const QDate& date, qint64 position) {
    return date.toString(QStringLiteral("yyyyMMdd")) + KeySeparator + QString::number(position);
}

struct Match {
    QString key;
    qint64 row;
};

ResultLine resultLine(const store::TcsvList& working, qint64 row, const QString& amountField) {
    ResultLine line;
    line.link = working.gfc(QStringLiteral("Datalink"), row);
    line.beleg = working.gfc(QStringLiteral("Beleg"), row);
    line.datum = working.gfc(QStringLiteral("Datum"), row);
    line.person = working.gfc(QStringLiteral("Person"), row);
    line.text = withBlanksForLineMarks(working.gfc(QStringLiteral("Buchungstext"), row));
    if (line.text.isEmpty())
        line.text = NoBookingText;
    line.category = withBlanksForLineMarks(working.gfc(QStringLiteral("Kategorie"), row));
    if (const auto cents = platform::parseCents(working.gfc(amountField, row)))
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
    EvaluationResult result;
    for (const QString& name : query.personNames)
        result.persons.push_back({name});
    for (CategoryEntry& entry : entries)
        entry.cents = 0;

    const auto working = ExpandSplitBookings(ledger);
    const QString amountField = query.income ? QStringLiteral("Ein") : QStringLiteral("Aus");
    std::vector<Match> matches;
    for (qint64 i = 0; i < working->DataList.size(); ++i) {
        const QString datum = working->gfc(QStringLiteral("Datum"), i);
        const std::optional<QDate> date = platform::parseDate(datum, query.today);
        if (!date) {
            result.stopReason = QStringLiteral("'%1' ist kein gültiges Datum.").arg(datum);
            break;
        }
        if (*date < query.period.first || *date > query.period.last)
            continue;
        const QString person = working->gfc(QStringLiteral("Person"), i);
        if (query.person != AllPersons && person != query.person)
            continue;
        const QString amountText = working->gfc(amountField, i);
        if (amountText.isEmpty())
            continue;
        const QString category = working->gfc(QStringLiteral("Kategorie"), i);
        const qint64 cents = platform::parseCents(amountText).value_or(0);
        for (CategoryEntry& entry : entries) {
            if (!entry.active || !belongsToEntry(query.categoryMode, entry.name, category))
                continue;
            entry.cents = platform::addCents(entry.cents, cents);
            result.totalCents = platform::addCents(result.totalCents, cents);
            for (PersonSum& sum : result.persons)
                if (sum.name == person)
                    sum.cents = platform::addCents(sum.cents, cents);
            matches.push_back({resultSortKey(*date, i), i});
        }
    }

    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.key < b.key; });
    result.lines.reserve(matches.size());
    for (const Match& match : matches)
        result.lines.push_back(resultLine(*working, match.row, amountField));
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
    return searchType + QStringLiteral(" für: ") + categoryMode + QStringLiteral(" ( ") +
           platform::formatDate(period.first) + QStringLiteral(" - ") + platform::formatDate(period.last) +
           QStringLiteral(" )") + QStringLiteral(" Summe: ") + platform::formatCents(totalCents);
}

}  // namespace output
