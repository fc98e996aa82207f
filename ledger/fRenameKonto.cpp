/*
 * Builds the fixed-size rename dialog: OK and cancel set the modal result, the buttons are placed
 * below edNew, and edNew gets the focus.
 */
#include "ledger/fRenameKonto.h"

namespace ledger {

TF_RenameKonto::TF_RenameKonto(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    connect(bnESC, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_RenameKonto::FormCreate() {
    placeBottomButtons(edNew, {bnOK, bnESC});
    edNew->setFocus();
}

}  // namespace ledger
