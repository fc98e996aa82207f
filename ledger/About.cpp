#include "ledger/About.h"

#include <QApplication>
#include <QStyle>

namespace ledger {

TF_About::TF_About(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    FormCreate();
}

void TF_About::FormCreate() {
    placeBottomButtons(Panel3, {bnOK});
    const QIcon icon = qApp->windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon) : qApp->windowIcon();
    Image1->setPixmap(icon.pixmap(Image1->size()));
    ProductName->setText(QStringLiteral("Kolvarent 2020"));
    ProductName->adjustSize();
    Label7->setText(QStringLiteral("(Build: 28.10.2021, Version 3.01)"));
}

}  // namespace ledger
