#pragma once
// A ledger file read and made ready apart from the open ledger: its rows, its row index
// and its balances are built whole before the window takes them in, so that memory
// running out on the way, or any other failure, leaves the open ledger as it was.

#include <QDate>
#include <QString>

#include "ledger/balances.h"
#include "store/qk_csv.h"
#include "store/row_index.h"

namespace ledger {

struct LoadedLedger {
    store::TcsvList list{store::FieldSeparator, store::ValueSeparator};
    store::TRowIndex index;
    Balances balances;  // already written into the rows' "Bestand"
};

// Reads fileName with the standard fields, builds its index for sortField and its
// balances as of today. False when the reader refuses the file or it cannot be read;
// memory that runs out throws std::bad_alloc. Nothing outside `loaded` changes.
bool loadLedger(LoadedLedger& loaded, const QString& fileName, const QString& sortField, const QDate& today);

}  // namespace ledger
