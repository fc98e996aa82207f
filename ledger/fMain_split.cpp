#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::bnSplittbuchungClick() {}
void TFrm_Main::EditSplittbuchung(qint64 P) {}

}  // namespace ledger
