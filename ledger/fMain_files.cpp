#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::Neu1Click() {}
void TFrm_Main::mnu_OpenClick() {}
void TFrm_Main::mnu_ReopenClick(QAction* Sender) {}
void TFrm_Main::Speichern1Click() {}
void TFrm_Main::Speichernunter1Click() {}
void TFrm_Main::Schliessen1Click() {}
void TFrm_Main::HandleReopenMenu(const QString& F) {}
void TFrm_Main::EnableDisableButtons(bool B) {}
void TFrm_Main::AddFirst() {}
void TFrm_Main::CheckCSV_StdHeaders(const QString& fld) {}

void UpdateMaxID() {}
QString NextFieldNr() { return {}; }

}  // namespace ledger
