#pragma once
// The evaluation run: sums of income or expenses per category entry, per person and
// in total for a period, in exact cents, and the matching bookings in date order.
// The ledger is only read.

#include <QDate>
#include <QString>
#include <QStringList>
#include <limits>
#include <vector>

#include "output/evaluation_date_order.h"
#include "output/evaluation_list.h"
#include "store/qk_csv.h"

namespace output {

inline const QString AllPersons = QStringLiteral("Alle");
inline const QString IncomeType = QStringLiteral("Einnahmen");
inline const QString CustomPeriod = QStringLiteral("Zeitraum...");

// Both days belong to the period.
struct Period {
    QDate first;
    QDate last;
};

// The period a text of cbTime names on `today`; "Zeitraum..." gives `custom`.
Period periodFor(const QString& timeText, const QDate& today, const Period& custom);

struct EvaluationQuery {
    Period period;
    QString person = AllPersons;  // "Alle": every person
    QString categoryMode = AllMainCategories;  // the text of cbKat
    bool income = false;          // sums "Ein" instead of "Aus"
    QStringList personNames;      // one sum each, in this order
    QDate today;                  // completes dates written without a year
};

// One matching booking or split part: where it stands and its amount, no texts, so
// that a run over a large ledger stays small beside it.
struct ResultRow {
    qint32 row;    // in the ledger
    qint32 part;   // the split part, from 0; 0 for an ordinary booking
    qint64 cents;  // NoAmount when the amount is no number
};
inline constexpr qint64 NoAmount = std::numeric_limits<qint64>::min();

// One matching booking or split part, as the result list shows it.
struct ResultLine {
    QString link;      // the ledger row, from "Datalink"
    QString beleg;
    QString datum;
    QString person;
    QString text;      // "(Ohne Buchungstext)" for an empty one
    QString category;
    QString amount;    // "1.234,50"; empty when the amount is no number
};

struct PersonSum {
    QString name;
    qint64 cents = 0;
};

struct EvaluationResult {
    qint64 totalCents = 0;
    std::vector<ResultRow> lines;  // by date
    std::vector<PersonSum> persons;
    // Empty when every booking was looked at; otherwise why the matching stopped
    // early, and the sums hold only what was matched before.
    QString stopReason;
};

// Every active entry gets the sum of the bookings that match it; inactive entries get 0.
// Amounts that are no numbers count as 0 but their bookings are still listed.
EvaluationResult runEvaluation(const store::TcsvList& ledger, CategoryEntries& entries,
                               const EvaluationQuery& query);
// The same on the ledger's dates read before (for query.today, rows unchanged since).
EvaluationResult runEvaluation(const store::TcsvList& ledger, const LedgerDateOrder& order,
                               CategoryEntries& entries, const EvaluationQuery& query);

// The texts of a line, read from the ledger the run was made on (its rows unchanged).
ResultLine resultLine(const store::TcsvList& ledger, const ResultRow& line);

// Shortest form with the decimal comma and no thousands separators: "1234,5", "0".
QString shortAmountText(qint64 cents);

// What the bar chart gets: the active entries with a sum other than 0.
struct ChartRow {
    QString name;
    QString value;  // shortAmountText
};
std::vector<ChartRow> chartRows(const CategoryEntries& entries);

// "Ausgaben für: Alle Hauptkategorien ( 01.01.2024 - 31.12.2024 ) Summe: 12,50"
QString chartHeader(const QString& searchType, const QString& categoryMode, const Period& period,
                    qint64 totalCents);

}  // namespace output
