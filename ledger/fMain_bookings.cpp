#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::sbInClick() {}
void TFrm_Main::sbOutClick() {}
void TFrm_Main::sbEditClick() {}
void TFrm_Main::sbDeleteClick() {}
void TFrm_Main::sgBillCellDblClick(int Column, int Row) {}
void TFrm_Main::DoEditEntry(qint64 P) {}
void TFrm_Main::EditKontoEntry(qint64 P) {}

}  // namespace ledger
