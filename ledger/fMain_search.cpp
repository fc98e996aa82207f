/*
 * Opens a single search window on first use and reuses it afterwards; a booking it reports as
 * chosen is selected in the grid, and its position is saved when the main window closes.
 */
#include "ledger/fMain.h"

#include "ledger/fSearch.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

void TFrm_Main::Suchen1Click() {
    if (!F_Search) {
        F_Search = new TF_Search(this);
        connect(F_Search, &TF_Search::bookingChosen, this, &TFrm_Main::SelectSearchedBooking);
    }
    // Clearing only the minimized flag restores the window while keeping a maximized state.
    F_Search->setWindowState(F_Search->windowState() & ~Qt::WindowMinimized);
    F_Search->show();
    F_Search->raise();
    F_Search->activateWindow();
}

void TFrm_Main::SelectSearchedBooking(qint64 record) {
    if (selectBookingWhere([record](qint64 candidate) { return candidate == record; }))
        sgBillCellClick(-1, selectedGridRow());
}

bool TFrm_Main::SearchWindowClose() {
    // With no search window opened, there is nothing to save, so this counts as success.
    return !F_Search || store::SaveWindowPos(F_Search, QStringLiteral("F_Search"));
}

}  // namespace ledger
