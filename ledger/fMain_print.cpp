// The print command: the print period, then the preview of the booking list.

#include <memory>

#include "ledger/fMain.h"
#include "output/fDrucken.h"
#include "output/fPreview.h"
#include "platform/guard.h"
#include "store/data.h"

namespace ledger {

void TFrm_Main::sbPrintClick() {
    output::TF_Drucken dialog(this);
    dialog.setWindowTitle(QStringLiteral("Buchungsliste drucken..."));
    if (dialog.ShowModal() != platform::mrOk || store::RowIndex.count() == 0)
        return;
    SelectSavedPrinter();
    store::PrintType = store::TPrintType::Buchungsliste;
    Drucken1Click();
}

void TFrm_Main::Drucken1Click() {
    // Counting the pages reads every booking date; a broken one ends here with its error box.
    std::unique_ptr<output::TF_Preview> preview;
    if (!platform::guarded(this, [&] { preview = std::make_unique<output::TF_Preview>(this); }))
        return;
    preview->ShowModal();
}

}  // namespace ledger
