#pragma once
// The balance pass: running balances in date order, the balance as of today and
// the period the bookings cover. Exact cents throughout.

#include <QDate>
#include <QString>
#include <vector>

namespace store {
class TcsvList;
}

namespace ledger {

struct Balances {
    std::vector<qint64> running;  // cents after each record, by record position
    qint64 current = 0;           // cents as of today
    QDate firstDate;              // period of the ledger
    QDate lastDate;
};

// How the records lie: in any order, or in date order as SortDataList leaves them,
// which spares the pass its own sort.
enum class RowOrder { Any, ByDate };

// Visits the records in the order of a "Datum" index. A date that is missing or no
// date counts as today; an amount that is no number counts 0, and an "Ein" that is
// not empty decides the record even then.
Balances computeBalances(const store::TcsvList& list, const QDate& today, RowOrder rows = RowOrder::Any);

// Stores each running balance in the record's "Bestand".
void writeBalances(store::TcsvList& list, const std::vector<qint64>& running);

// "Saldo (dd.mm.yyyy): 12,34 €"
QString balanceLabelText(const QDate& today, qint64 cents, const QString& currencySymbol);
// "Buchungen - Jan. 2024 bis März 2024"
QString periodLabelText(const QDate& first, const QDate& last);

}  // namespace ledger
