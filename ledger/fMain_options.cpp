// The main menu's options, export, about and folder-information commands.

#include "ledger/About.h"
#include "ledger/FMoreInfo.h"
#include "ledger/Formopt.h"
#include "ledger/fMain.h"
#include "output/fExport.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {
// Where a program installed on this system by hand lives (the usual install prefix).
const QString StandardProgramDir = QStringLiteral("/usr/local/bin");
}  // namespace

void TFrm_Main::Optionen1Click() {
    Tfrm_options dialog(this);
    if (dialog.ShowModal() == platform::mrOk) {
        // The payee column and the currency sign show at once, not after a resize.
        FormResize();
        // A closed ledger keeps its labels empty rather than a balance of nothing.
        if (!store::CurrentFileName.isEmpty())
            CalcMoney();
    }
    RefreshGrid();
}

void TFrm_Main::Exportieren1Click() {
    output::TF_Export dialog(this);
    dialog.ShowModal();
}

void TFrm_Main::Info1Click() {
    TF_About dialog(this);
    dialog.ShowModal();
}

void TFrm_Main::mnu_InfoPathClick() {
    TF_MoreInfo dialog(this);
    dialog.setWindowTitle(QStringLiteral("Information über Verzeichnispfade..."));
    dialog.SetInfo(0, QStringLiteral("Programmverzeichnis standard"), StandardProgramDir);
    dialog.SetInfo(1, QStringLiteral("Programmverzeichnis aktuell"), store::ExeDir);
    dialog.SetInfo(2, QStringLiteral("Programmdatenverzeichnis"), store::ConfigDir);
    dialog.SetInfo(3, QStringLiteral("Programm-Ini-Datei"), store::SettingsFile);
    dialog.SetInfo(4, QStringLiteral("Datenverzeichnis aktuell"), store::DataDir);
    dialog.ShowModal();
}

}  // namespace ledger
