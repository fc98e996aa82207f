#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::InitGrid() {}
void TFrm_Main::SetSortedList(const QString& SortName) {}
void TFrm_Main::AddToIndex(const QString& SortName, qint64 Idx) {}
void TFrm_Main::SortDataList() {}
void TFrm_Main::CalcMoney() {}
QString TFrm_Main::sgBillGetValue(int ACol, int ARow) const { return {}; }
void TFrm_Main::sgBillHeaderClick(int Column) {}
void TFrm_Main::sgBillCellClick(int Column, int Row) {}
void TFrm_Main::UpdateRowCount() {}
void TFrm_Main::RefreshGrid() {}

QString DateSortKey(const QString& D) { return {}; }
qint64 MapRow(qint64 Row) { return Row; }

}  // namespace ledger
