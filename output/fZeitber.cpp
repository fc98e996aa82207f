#include "output/fZeitber.h"

#include "platform/formats.h"
#include "platform/interaction.h"
#include "store/qk_tools_fmx.h"

namespace output {

namespace {
QDate dateOf(const QString& text) {
    if (!store::IsDate(text))
        return {};
    return platform::parseDate(text, platform::ui().today()).value_or(QDate());
}
}  // namespace

TF_Zeitbereich::TF_Zeitbereich(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    connect(MaskEdit1, &QLineEdit::textChanged, this, [this] { MaskEdit1Change(); });
    // Only a change by hand stops the end date from following the start.
    connect(MaskEdit2, &QLineEdit::textEdited, this, [this] { MaskEdit2Change(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_Zeitbereich::FormCreate() {
    m_endDateChanged = false;
    const QString today = platform::formatDate(platform::ui().today());
    MaskEdit1->setText(today);
    MaskEdit2->setText(today);
}

void TF_Zeitbereich::MaskEdit1Change() {
    if (m_endDateChanged)
        return;
    const QDate start = fromDate();
    const QDate end = toDate();
    if (start.isValid() && end.isValid() && end < start)
        MaskEdit2->setText(platform::formatDate(start));
}

void TF_Zeitbereich::MaskEdit2Change() {
    m_endDateChanged = true;
}

void TF_Zeitbereich::OKBtnClick() {
    const QDate start = fromDate();
    const QDate end = toDate();
    if (!start.isValid() || !end.isValid())
        return platform::showWarning(this, QStringLiteral("Bitte geben Sie gültiges Datum ein!"));
    if (start > end)
        return platform::showWarning(this, QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!"));
    setModalResult(platform::mrOk);
}

QDate TF_Zeitbereich::fromDate() const {
    return dateOf(MaskEdit1->text());
}

QDate TF_Zeitbereich::toDate() const {
    return dateOf(MaskEdit2->text());
}

}  // namespace output
