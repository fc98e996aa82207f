#include "output/fZeitber.h"

#include "platform/guard.h"
#include "platform/interaction.h"

namespace output {

TF_Zeitbereich::TF_Zeitbereich(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    // As high as the hint at this width and the style's fonts need, and no higher.
    ensurePolished();
    setFixedSize(width(), heightForWidth(width()));
    const auto guard = [this](void (TF_Zeitbereich::*handler)()) { return platform::guardedSlot(this, handler); };
    // The end follows the start the user has entered, never one half typed: "15.02" on
    // the way to "15.02.2023" reads as 15 February of this year.
    connect(MaskEdit1, &platform::DateField::dateEntered, this, guard(&TF_Zeitbereich::MaskEdit1Change));
    // Only a change by hand stops the end date from following the start: typed, stepped
    // or picked in the calendar.
    connect(MaskEdit2, &QLineEdit::textEdited, this, guard(&TF_Zeitbereich::MaskEdit2Change));
    connect(MaskEdit2, &platform::DateField::datePicked, this, guard(&TF_Zeitbereich::MaskEdit2Change));
    connect(OKBtn, &QPushButton::clicked, this, guard(&TF_Zeitbereich::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_Zeitbereich::FormCreate() {
    m_endDateChanged = false;
    const QDate today = platform::ui().today();
    MaskEdit1->setDate(today);
    MaskEdit2->setDate(today);
}

void TF_Zeitbereich::MaskEdit1Change() {
    if (m_endDateChanged)
        return;
    const QDate start = fromDate();
    const QDate end = toDate();
    if (start.isValid() && end.isValid() && end < start)
        MaskEdit2->setDate(start);
}

void TF_Zeitbereich::MaskEdit2Change() {
    m_endDateChanged = true;
}

void TF_Zeitbereich::OKBtnClick() {
    const auto refuse = [this](platform::DateField* field, const QString& message) {
        platform::showWarning(this, message);
        // The field may have the focus already; a date typed then replaces the wrong one.
        field->setFocus();
        field->selectAll();
    };
    const QString wrongDate = QStringLiteral("Bitte geben Sie gültiges Datum ein!");
    const auto start = MaskEdit1->enteredDate();
    const auto end = MaskEdit2->enteredDate();
    if (!start)
        return refuse(MaskEdit1, wrongDate);
    if (!end)
        return refuse(MaskEdit2, wrongDate);
    if (*start > *end)
        return refuse(MaskEdit2, QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!"));
    setModalResult(platform::mrOk);
}

QDate TF_Zeitbereich::fromDate() const {
    return MaskEdit1->date();
}

QDate TF_Zeitbereich::toDate() const {
    return MaskEdit2->date();
}

}  // namespace output
