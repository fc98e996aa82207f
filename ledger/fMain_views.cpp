#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::bnBuchungClick() {}
void TFrm_Main::bnKatClick() {}
void TFrm_Main::bnEmpfClick() {}
void TFrm_Main::bnAuswClick() {}
void TFrm_Main::Umsatzabfrage1Click() {}
void TFrm_Main::Kategorien1Click() {}
void TFrm_Main::Empfnger1Click() {}
void TFrm_Main::Auswertung1Click() {}
void TFrm_Main::nbAktionPageChanged() {}
void TFrm_Main::bnBuchungApplyStyleLookup(QToolButton*) {}
void TFrm_Main::FormResize() {}
void TFrm_Main::showView(int, QToolButton*) {}
void TFrm_Main::Info1Click() {}
void TFrm_Main::mnu_InfoPathClick() {}
void TFrm_Main::Exportieren1Click() {}
void TFrm_Main::sbPrintClick() {}
void TFrm_Main::Drucken1Click() {}
void TFrm_Main::Optionen1Click() {}
void TFrm_Main::Inhalt1Click() {}
QString TFrm_Main::SelectSavedPrinter() { return {}; }

QString StyleFileFromSetting(const QString& value) { return value; }
void ApplyStyle(const QString&) {}

}  // namespace ledger
