// The program: folders and state first, then the main window and the event loop.

#include <QApplication>

#include "ledger/fMain.h"
#include "output/fPrintHTML.h"
#include "output/help_contents_tabs.h"
#include "output/uHelpHtmFMX.h"
#include "platform/malloc_arenas.h"
#include "platform/pool_threads.h"
#include "platform/program_icon.h"
#include "platform/qt_translation.h"
#include "store/data.h"
#include "store/font_service.h"
#include "store/qk_tools_fmx.h"

int main(int argc, char* argv[]) {
    platform::shareMallocArenaUnderAddressSpaceLimit();  // before the window system starts its threads
    QApplication app(argc, argv);
    platform::startPoolThreadsUnderAddressSpaceLimit();
    platform::installGermanQtTranslation(app);
    app.setWindowIcon(platform::programIcon());  // every window shows it
    store::initTools(QCoreApplication::applicationFilePath());
    store::initData();
    store::installDefaultFont();
    // The help window, its contents tabs and its page printing.
    output::installHelpWindow();
    output::installHelpContents();
    output::installHtmlPrintPreview();

    // Applied at the end of the main window's start-up.
    ledger::ReadStyleFileSetting();

    ledger::TFrm_Main Frm_Main;
    Frm_Main.show();
    return app.exec();
}
