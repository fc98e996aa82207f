#include "output/fDrucken.h"

#include "store/data.h"

namespace output {

TF_Drucken::TF_Drucken(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnOK, &QPushButton::clicked, this, [this] {
        bnOKClick();
        setModalResult(platform::mrOk);
    });
    connect(bnESC, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_Drucken::FormCreate() {
    placeBottomButtons(Panel1, {bnOK, bnESC});
    dtVon->setDate(store::PrintFromDate.date());
    dtBis->setDate(store::PrintToDate.date());
}

void TF_Drucken::bnOKClick() {
    // A first day after the last is kept as it is: the list is then empty.
    store::PrintFromDate = QDateTime(dtVon->date(), QTime(0, 0));
    store::PrintToDate = QDateTime(dtBis->date(), QTime(0, 0));
}

}  // namespace output
