/*
 * Shows the about box, a fixed-size dialog with the program picture, its name and the build text,
 * which OK closes with the ok result.
 */
#include "ledger/About.h"

#include "platform/program_icon.h"

namespace ledger {

TF_About::TF_About(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    FormCreate();
}

void TF_About::FormCreate() {
    placeBottomButtons(Panel3, {bnOK});
    // The picture is made at the label's current size, which setupUi has already set.
    Image1->setPixmap(platform::programPicture(Image1->size()));
    ProductName->setText(QStringLiteral("Kolvarent 2020"));
    ProductName->adjustSize();
    Label7->setText(QStringLiteral("(Build: 28.10.2021, Version 3.01)"));
}

}  // namespace ledger
