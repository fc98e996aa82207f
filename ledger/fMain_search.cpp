#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::Suchen1Click() {}

}  // namespace ledger
