#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::FormCreate() {}
void TFrm_Main::FormShow() {}
void TFrm_Main::FormClose() { m_shutDown = true; }
void TFrm_Main::loadPayees() {}
void TFrm_Main::openLastLedger() {}
void TFrm_Main::enterNoLedgerState() {}
void TFrm_Main::selectGridRow(int) {}
void TFrm_Main::showFileSize() {}

}  // namespace ledger
