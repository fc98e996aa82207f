/*
 * Fills a LoadedLedger step by step: the file is read first, and the index and balances are built
 * only when reading succeeded.
 */
#include "ledger/ledger_load.h"

#include "ledger/row_index_build.h"
#include "store/data.h"

namespace ledger {

bool loadLedger(LoadedLedger& loaded, const QString& fileName, const QString& sortField, const QDate& today)
{
    if (!loaded.list.ReadcsvFile(fileName, store::StdFieldNames))
        return false;
    buildRowIndex(loaded.index, loaded.list, sortField);
    loaded.balances = computeBalances(loaded.list, today);
    writeBalances(loaded.list, loaded.balances.running);
    return true;
}

}  // namespace ledger
