#include "ledger/fMain.h"

#include "ledger/fPersonenVerw.h"

namespace ledger {

void TFrm_Main::MenuItem1Click() {
    TF_Personen dialog(this);
    dialog.ShowModal();
    // A rename may have changed the persons of shown bookings.
    RefreshGrid();
}

}  // namespace ledger
