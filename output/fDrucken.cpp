#include "output/fDrucken.h"

#include "platform/guard.h"
#include "platform/interaction.h"
#include "store/data.h"

namespace output {

TF_Drucken::TF_Drucken(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    connect(bnOK, &QPushButton::clicked, this, platform::guardedSlot(this, &TF_Drucken::bnOKClick));
    connect(bnESC, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_Drucken::FormCreate() {
    placeBottomButtons(Panel1, {bnOK, bnESC});
    dtVon->setDate(store::PrintFromDate.date());
    dtBis->setDate(store::PrintToDate.date());
}

void TF_Drucken::bnOKClick() {
    const auto refuse = [this](platform::DateField* field, const QString& name) {
        platform::showWarning(this, platform::wrongDateMessage(name));
        // The field may have the focus already; a date typed then replaces the wrong one.
        field->setFocus();
        field->selectAll();
    };
    const auto from = dtVon->enteredDate();
    const auto to = dtBis->enteredDate();
    // Each field is named by the caption the dialog shows before it.
    if (!from)
        return refuse(dtVon, QStringLiteral("Drucke Buchungen im Zeitraum"));
    if (!to)
        return refuse(dtBis, QStringLiteral("bis"));
    // A first day after the last is kept as it is: the list is then empty.
    store::PrintFromDate = QDateTime(*from, QTime(0, 0));
    store::PrintToDate = QDateTime(*to, QTime(0, 0));
    setModalResult(platform::mrOk);
}

}  // namespace output
