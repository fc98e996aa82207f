/*
 * Runs the split booking dialog, which divides one expense into parts. Each part is a row of
 * sgSplitt with person, text, category and amount cells. A part is entered or changed in a
 * TF_Beleg dialog through showPartEditor, and after each change CalcNew refreshes the label that
 * compares the parts with the total in edSumme. bnOKClick accepts only after its checks pass.
 * Booking and Parts then read the entries back out.
 */
#include "ledger/fSplittbuchung.h"

#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>

#include "ledger/booking_record.h"
#include "ledger/categories.h"
#include "ledger/fBeleg.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/memo_text.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString BaseAddCaption = QStringLiteral("Neue Ausgabe buchen... (Splittbuchung)");
const QString BaseEditCaption = QStringLiteral("Ausgabe bearbeiten... (Splittbuchung)");

// A part is money: the evaluation adds the parts in cents, where a third decimal is lost.
QString wholeCentsMessage(const QString& fieldName) {
    return QStringLiteral("Bitte geben Sie im Feld „%1“ einen Betrag mit höchstens zwei Nachkommastellen ein.")
        .arg(fieldName);
}

// Cells hold the stored form; a part's line breaks are shown as blanks.
class PartCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each PartLineBreak becomes a blank for display only. The item text keeps it, so Parts
    // returns the stored form.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return QStyledItemDelegate::displayText(QString(value.toString()).replace(PartLineBreak, u' '), locale);
    }
};

}  // namespace

TF_Splittbuchung::TF_Splittbuchung(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The dialog keeps the size given by its form.
    setFixedSize(size());
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Image1->size()));
    sgSplitt->setItemDelegate(new PartCellDelegate(sgSplitt));
    sgSplitt->setColumnWidth(colPerson, 110);
    sgSplitt->setColumnWidth(colText, 230);
    sgSplitt->setColumnWidth(colCategory, 160);

    // The grid's context menu: edit takes the double-click path, and delete removes the current
    // row.
    PopupMenu1 = new QMenu(this);
    Einzelbuchungbearbeiten1 = PopupMenu1->addAction(QStringLiteral("Einzelbuchung bearbeiten"));
    PopupMenu1->addSeparator();
    Einzelbuchunglschen1 = PopupMenu1->addAction(QStringLiteral("Einzelbuchung löschen"));

    const auto guard = [this](void (TF_Splittbuchung::*handler)()) { return platform::guardedSlot(this, handler); };
    connect(bnAdd, &QPushButton::clicked, this, guard(&TF_Splittbuchung::bnAddClick));
    connect(bnOK, &QPushButton::clicked, this, guard(&TF_Splittbuchung::bnOKClick));
    connect(bnHelp, &QPushButton::clicked, this, guard(&TF_Splittbuchung::bnHelpClick));
    connect(bnEsc, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    connect(edSumme, &QLineEdit::textChanged, this, guard(&TF_Splittbuchung::edSummeChangeTracking));
    connect(Einzelbuchungbearbeiten1, &QAction::triggered, this, guard(&TF_Splittbuchung::Einzelbuchungbearbeiten1Click));
    connect(Einzelbuchunglschen1, &QAction::triggered, this, guard(&TF_Splittbuchung::Einzelbuchunglschen1Click));
    // The signal gives the row first and then the column, while sgSplittCellDblClick takes the
    // column first.
    connect(sgSplitt, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        platform::guarded(this, [&] { sgSplittCellDblClick(column, row); });
    });
    connect(sgSplitt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(sgSplitt->viewport()->mapToGlobal(pos)); });
    FormCreate();
}

void TF_Splittbuchung::FormCreate() {
    lbSumme->move(sgSplitt->x(), lbSumme->y());
    placeBottomButtons(sgSplitt, {bnOK, bnEsc, bnHelp});
    dtp->setDate(store::DefaultBookingDate.date());
    // The booking number starts at NextBelegNr and the date at the default booking date.
    edBeleg->setText(QString::number(NextBelegNr()));
    cbSplittEmpfaenger->addItems(store::PayeeList);
    // The list offers the payees; the payee itself starts empty.
    cbSplittEmpfaenger->setCurrentIndex(-1);
    cbSplittEmpfaenger->clearEditText();
}

void TF_Splittbuchung::FormShow() {
    edSummeChangeTracking();
}

void TF_Splittbuchung::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    platform::guarded(this, [this] { FormShow(); });
}

void TF_Splittbuchung::edSummeChangeTracking() {
    // Parts can only be added while a total is entered; enable first, the sum may fail.
    bnAdd->setEnabled(!edSumme->text().isEmpty());
    CalcNew();
}

// A cell that was never set has no item and reads as an empty string.
QString TF_Splittbuchung::cell(int row, int column) const {
    const QTableWidgetItem* item = sgSplitt->item(row, column);
    return item ? item->text() : QString();
}

// A new item replaces any item already in the cell. Only the amount column is right-aligned.
void TF_Splittbuchung::setCell(int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column == colAmount)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sgSplitt->setItem(row, column, item);
}

QStringList TF_Splittbuchung::amounts() const {
    QStringList result;
    for (int row = 0; row < sgSplitt->rowCount(); ++row)
        result.append(cell(row, colAmount));
    return result;
}

QString TF_Splittbuchung::CalcNew() {
    // recalcParts gets every part's amount, the total as typed and the currency symbol. It gives
    // both the label shown under the grid and the difference text this method returns.
    const PartsRecalc recalc = recalcParts(amounts(), edSumme->text(), store::CurrencySymbol);
    lbSumme->setText(recalc.label);
    lbSumme->adjustSize();
    return recalc.difference;
}

QString TF_Splittbuchung::partCaption(const QString& base) const {
    // When openRest gives text, the caption becomes the base, then ", Rest = ", then that text. An
    // empty rest leaves the base alone.
    const QString rest = openRest(amounts(), edSumme->text());
    return rest.isEmpty() ? base : base + QStringLiteral(", Rest = ") + rest;
}

// Returns false only when the editor is cancelled. The editor opens again with the focus on the
// amount when the amount fails typedAmountCents, whose error guarded shows. It also opens again
// after the warning for an amount with more than two decimals.
bool TF_Splittbuchung::showPartEditor(TF_Beleg& dialog) {
    while (dialog.ShowModal() == platform::mrOk) {
        // The parts are summed later; an amount that is no number is refused right here,
        // and so is one finer than cents.
        const QString amount = dialog.edBetrag->text();
        if (platform::guarded(&dialog, [&] { typedAmountCents(amount); })) {
            if (platform::isWholeCents(amount))
                return true;
            platform::showWarning(&dialog, wholeCentsMessage(QString(dialog.lbBetrag->text()).remove(u'&')));
        }
        dialog.edBetrag->setFocus();
    }
    return false;
}

// The category is the main category, a colon and the subcategory. The text is taken from the memo
// through partTextFromMemo, and the other fields are cleaned with cleanPartValue.
SplitPart TF_Splittbuchung::partFrom(const TF_Beleg& dialog) {
    return {cleanPartValue(dialog.cbPerson->currentText()), partTextFromMemo(platform::memoText(*dialog.edBuchung)),
            cleanPartValue(dialog.cbKat->currentText() + u':' + dialog.cbUKat->currentText()),
            cleanPartValue(dialog.edBetrag->text())};
}

void TF_Splittbuchung::bnAddClick() {
    const QString caption = partCaption(BaseAddCaption);
    TF_Beleg dialog(this);
    // The first part starts with the last person used. Once StartPerson is set, later parts are
    // prefilled with the previous part's date, category, subcategory, text, payee and amount.
    dialog.SelectPerson(StartPerson.isEmpty() ? store::LastPerson : StartPerson);
    dialog.dtp->setDate(store::DefaultBookingDate.date());
    if (!StartPerson.isEmpty()) {
        // LastStrDate falls back to today when it is not a valid date.
        dialog.dtp->setDate(store::IsDate(LastStrDate) ? platform::dateFromText(LastStrDate) : platform::ui().today());
        dialog.cbKat->setCurrentText(LastKat);
        dialog.cbKatCloseup();
        dialog.cbUKat->setCurrentText(LastUKat);
        dialog.edBuchung->setPlainText(memoFromPartText(LastBuchung));
        dialog.cbEmpfaenger->setEditText(LastEmPfaenger);
        dialog.edBetrag->setText(LastBetrag);
    }
    dialog.SetBookingType(true, false);
    dialog.cbBuchType->setEnabled(false);
    dialog.setWindowTitle(caption);
    dialog.edBeleg->setText(edBeleg->text());
    dialog.dtp->setEnabled(false);
    dialog.edBeleg->setEnabled(false);
    // Once the split booking has a payee, each part takes it and cannot change it.
    if (!cbSplittEmpfaenger->currentText().isEmpty()) {
        dialog.cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
        dialog.cbEmpfaenger->setEnabled(false);
    }
    if (!showPartEditor(dialog))
        return;

    const SplitPart part = partFrom(dialog);
    StartPerson = dialog.cbPerson->currentText();
    LastStrDate = platform::formatDate(dialog.dtp->date());
    LastBetrag = dialog.edBetrag->text();
    LastKat = dialog.cbKat->currentText();
    LastUKat = dialog.cbUKat->currentText();
    LastBuchung = part.text;

    int row = sgSplitt->rowCount();
    // A single row with an empty amount counts as unfilled and is overwritten. In every other case
    // a new row is appended at the end.
    if (row == 1 && cell(0, colAmount).isEmpty())
        row = 0;
    else
        sgSplitt->insertRow(row);
    const QStringList values = part.values();
    for (int column = colPerson; column <= colAmount; ++column)
        setCell(row, column, values.at(column));

    // Only a part whose payee field was editable sets the split's payee. That payee then locks the
    // field for later parts.
    if (dialog.cbEmpfaenger->isEnabled()) {
        cbSplittEmpfaenger->setEditText(dialog.cbEmpfaenger->currentText());
        LastEmPfaenger = dialog.cbEmpfaenger->currentText();
    }
    CalcNew();
}

// Both arguments are ignored, and the edited row is always the grid's current row.
void TF_Splittbuchung::sgSplittCellDblClick(int, int) {
    if (sgSplitt->currentRow() < 0)
        return;
    const int row = sgSplitt->currentRow();
    const QString caption = partCaption(BaseEditCaption);
    TF_Beleg dialog(this);
    dialog.SetBookingType(false, false);
    dialog.lbBuchung->setText(QStringLiteral("Ausgabe Bearbeiten"));
    dialog.dtp->setDate(dtp->date());
    dialog.edBeleg->setText(edBeleg->text());
    dialog.ShowPerson(cell(row, colPerson));
    dialog.dtp->setEnabled(false);
    dialog.edBeleg->setEnabled(false);
    dialog.cbEmpfaenger->setEditText(cbSplittEmpfaenger->currentText());
    dialog.cbEmpfaenger->setEnabled(false);
    dialog.cbBuchType->setCurrentIndex(1);
    dialog.cbBuchType->setEnabled(false);
    dialog.edBetrag->setText(cell(row, colAmount));
    const QString category = cell(row, colCategory);
    dialog.cbKat->setCurrentText(mainPart(category));
    const QString sub = subPart(category);
    // A subcategory missing from the list is added, so the stored value can be selected and kept.
    if (!sub.isEmpty()) {
        if (dialog.cbUKat->findText(sub) < 0)
            dialog.cbUKat->addItem(sub);
        dialog.cbUKat->setCurrentIndex(dialog.cbUKat->findText(sub));
    }
    dialog.edBuchung->setPlainText(memoFromPartText(cell(row, colText)));
    dialog.setWindowTitle(caption);
    if (!showPartEditor(dialog))
        return;

    // The current row is read again after the modal dialog. Nothing is written when there is none.
    const int target = sgSplitt->currentRow();
    if (target < 0)
        return;
    const QStringList values = partFrom(dialog).values();
    for (int column = colPerson; column <= colAmount; ++column)
        setCell(target, column, values.at(column));
    CalcNew();
}

void TF_Splittbuchung::Einzelbuchungbearbeiten1Click() {
    sgSplittCellDblClick(0, sgSplitt->currentRow());
}

void TF_Splittbuchung::Einzelbuchunglschen1Click() {
    // The last remaining row is never deleted.
    if (sgSplitt->rowCount() <= 1 || sgSplitt->currentRow() < 0)
        return;
    sgSplitt->removeRow(sgSplitt->currentRow());
    CalcNew();
}

// Checks run in order and stop at the first failure with a warning: date, description, payee, more
// than one part, numeric whole-cent amounts, a non-zero sum, and a match with any total given.
void TF_Splittbuchung::bnOKClick() {
    auto refuse = [this](const QString& text) { platform::showWarning(this, text); };
    if (!dtp->enteredDate()) {
        refuse(platform::wrongDateMessage(QStringLiteral("Datum")));
        dtp->setFocus();
        return;
    }
    if (edInhalt->text().isEmpty())
        return refuse(QStringLiteral("Bitte geben Sie eine zusammenfassende Beschreibung an."));
    if (cbSplittEmpfaenger->currentText().isEmpty())
        return refuse(QStringLiteral("Bitte geben Sie einen Empfänger an."));
    if (sgSplitt->rowCount() <= 1)
        return refuse(QStringLiteral("Bitte geben Sie mehrere Einzelbuchungen an."));

    // Compared in units of 1/10000, so a total of 20,005 does not pass for parts of 20,00.
    qint64 sum = 0;
    const QStringList partAmounts = amounts();
    for (const QString& amount : partAmounts)
        sum = platform::addCents(sum, tenThousandthsFromText(amount));  // a non-number shows the error box
    // A part read from the ledger may be finer than cents; it is mended in its editor.
    for (int row = 0; row < partAmounts.size(); ++row) {
        if (!platform::isWholeCents(partAmounts.at(row))) {
            sgSplitt->selectRow(row);
            sgSplitt->setFocus();
            return refuse(wholeCentsMessage(sgSplitt->horizontalHeaderItem(colAmount)->text()));
        }
    }
    // Parts that cancel out are refused, for example 10,00 and -10,00 adding up to 0.
    if (sum == 0)
        return refuse(QStringLiteral("Die Summe der Einzelbuchungen darf nicht 0 sein."));
    // A total that does not parse becomes 0. Since the sum is not 0 at this point, such a total is
    // refused as a mismatch.
    const qint64 given = parseTenThousandths(edSumme->text()).value_or(0);
    if (!edSumme->text().isEmpty() && given != sum)
        return refuse(QStringLiteral("Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!"));
    // An empty total is filled from the parts' sum, so Booking carries it.
    if (edSumme->text().isEmpty())
        edSumme->setText(formatTenThousandths(sum));
    setModalResult(platform::mrOk);
}

void TF_Splittbuchung::bnHelpClick() {
    store::ShowHelp(QStringLiteral("Splittbuchungen.htm"), this);
}

// Reads the cells as stored, one part per row in grid order, line breaks included.
QList<SplitPart> TF_Splittbuchung::Parts() const {
    QList<SplitPart> parts;
    for (int row = 0; row < sgSplitt->rowCount(); ++row)
        parts.append({cell(row, colPerson), cell(row, colText), cell(row, colCategory), cell(row, colAmount)});
    return parts;
}

// Replaces all rows with the given parts. An empty list leaves the grid with no rows.
void TF_Splittbuchung::SetParts(const QList<SplitPart>& parts) {
    sgSplitt->setRowCount(int(parts.size()));
    for (int row = 0; row < parts.size(); ++row) {
        const QStringList values = parts.at(row).values();
        for (int column = colPerson; column <= colAmount; ++column)
            setCell(row, column, values.at(column));
    }
}

SplitBookingInput TF_Splittbuchung::Booking() const {
    // Returns the fields as entered. The total is text, and bnOKClick fills it from the parts when
    // it is empty.
    return {edBeleg->text(), dtp->date(), edInhalt->text(), cbSplittEmpfaenger->currentText(), edSumme->text(), Parts()};
}

}  // namespace ledger
