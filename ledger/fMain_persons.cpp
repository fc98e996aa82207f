#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::MenuItem1Click() {}

}  // namespace ledger
