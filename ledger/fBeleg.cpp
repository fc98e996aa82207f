#include "ledger/fBeleg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ledger/booking_record.h"
#include "ledger/booking_template_search.h"
#include "ledger/categories.h"
#include "ledger/fMain.h"
#include "ledger/fVorlage.h"
#include "ledger/payees.h"
#include "ledger/persons.h"
#include "ledger/split_parts.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/memo_text.h"
#include "platform/name_rule.h"
#include "platform/sign_colour.h"
#include "store/data.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

void clearSelection(QComboBox* box) {
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// A booking of this category would open as a split booking without parts.
bool isSplitCategory(const QString& mainCategory) {
    static const platform::NameSet split({SplitCategory});
    return split.contains(mainCategory.trimmed());
}

void addMainCategories(QStringList& mains, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString main = mainPart(entry);
        if (!isSplitCategory(main))
            mains.append(main);
    }
}

const QString SplitCategoryRefused =
    QStringLiteral("„Splittbuchung“ ist keine Kategorie für eine einfache Buchung; "
                   "eine aufgeteilte Ausgabe buchen Sie mit „Ausgabe gesplittet“.");

}  // namespace

TF_Beleg::TF_Beleg(QWidget* parent, TFrm_Main* mainForm) : platform::Form(parent), m_main(mainForm) {
    setupUi(this);
    setFixedSize(size());

    // Through guardedSlot: memory that runs out in a handler ends in the error box.
    const auto guard = [this](void (TF_Beleg::*handler)()) { return platform::guardedSlot(this, handler); };
    connect(bnOK, &QPushButton::clicked, this, guard(&TF_Beleg::bnOKClick));
    connect(bnESC, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    connect(bnHelp, &QPushButton::clicked, this, guard(&TF_Beleg::bnHelpClick));
    connect(bnVorlage, &QPushButton::clicked, this, guard(&TF_Beleg::bnVorlageClick));
    connect(cbBuchType, &QComboBox::activated, this, guard(&TF_Beleg::cbBuchTypeClosePopup));
    // The edit boxes react to their list closing, not to "activated": leaving a box with
    // a known text activates it too, and must not pull the focus back.
    for (QComboBox* box : {cbKat, cbUKat, cbEmpfaenger, cbPerson})
        box->view()->parentWidget()->installEventFilter(this);
    connect(dtp, &platform::DateField::datePicked, this, guard(&TF_Beleg::dtpClosePicker));
    connect(edBuchung, &QPlainTextEdit::textChanged, this, guard(&TF_Beleg::edBuchungChangeTracking));
    connect(edBetrag, &QLineEdit::textChanged, this, guard(&TF_Beleg::edBuchungChangeTracking));
    // A main category typed and left offers its sub-categories as a picked one does; the
    // box has taken the list's spelling for it by then.
    connect(cbKat->lineEdit(), &QLineEdit::editingFinished, this, guard(&TF_Beleg::fillSubCategories));
    cbKat->installEventFilter(this);
    cbUKat->installEventFilter(this);
    edBuchung->installEventFilter(this);

    FormCreate();
}

void TF_Beleg::FormCreate() {
    placeBottomButtons(cbPerson, {bnOK, bnESC, bnHelp});

    cbEmpfaenger->addItems(store::PayeeList);
    cbPerson->addItems(personNamesFromText(store::PersonNames));

    RemoveEmptyCategories();
    QStringList mains;
    addMainCategories(mains, store::CategoryList.items());
    if (store::BookingList) {
        const store::TcsvList& list = *store::BookingList;
        store::MaxID = highestId(list, store::MaxID);
        addMainCategories(mains, list.categoriesInRowOrder());
    }
    cbKat->addNames(mains);
    for (QComboBox* box : {cbKat, cbUKat, cbEmpfaenger, cbPerson})
        clearSelection(box);

    dtp->setDate(store::DefaultBookingDate.date());
}

void TF_Beleg::SetBookingType(bool isNew, bool income) {
    lbType->setText(income ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe"));
    QString mode = income ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe");
    if (isNew)
        mode.prepend(QStringLiteral("Neue "));
    lbBuchung->setText(mode);
    platform::showSignColour(lbBuchung, !income);
    cbBuchType->setCurrentIndex(income ? 0 : 1);
    lbBetrag->setText(income ? QStringLiteral("E&innahme (Brutto)") : QStringLiteral("&Ausgabe (Brutto)"));
}

void TF_Beleg::SelectPerson(const QString& name) {
    const int index = cbPerson->findText(name, Qt::MatchFixedString);
    if (index < 0)
        clearSelection(cbPerson);
    else
        cbPerson->setCurrentIndex(index);
}

void TF_Beleg::ShowPerson(const QString& name) {
    SelectPerson(name);
    if (cbPerson->currentIndex() < 0)
        cbPerson->setEditText(name);
}

bool TF_Beleg::isNewBooking() const { return lbBuchung->text().contains(QStringLiteral("Neu")); }
bool TF_Beleg::isIncome() const { return lbBuchung->text().contains(QStringLiteral("Einnahme")); }
bool TF_Beleg::isPartMode() const { return windowTitle().contains(QStringLiteral("Splittbuchung")); }

bool TF_Beleg::AddBillData() {
    if (isNewBooking() && !newIdLeft(this))
        return false;
    return platform::guarded(this, [this] {
        store::TcsvList& list = *store::BookingList;
        BookingInput input;
        input.beleg = edBeleg->text();
        input.date = dtp->date();
        input.text = platform::memoText(*edBuchung);
        input.payee = cbEmpfaenger->currentText();
        input.person = cbPerson->currentText();
        input.mainCategory = cbKat->currentText();
        input.subCategory = cbUKat->currentText();
        input.amountText = edBetrag->text();
        input.income = isIncome();

        if (!isNewBooking()) {
            const bool known = m_editedRecord >= 0 && m_editedRecord < list.DataList.size();
            const QString oldRow = known ? list.DataList.at(m_editedRecord) : QString();
            m_storedId = lbID->text();
            store::EditedRecordLine = rebuildBookingRecord(list, oldRow, input, store::CurrentBalance, m_storedId);
            return;
        }
        const QString id = QString::number(store::MaxID + 1);
        const QString line = buildBookingRecord(list, input, store::CurrentBalance, id);
        store::MaxID += 1;
        m_storedId = id;
        list.DataList.append(line);
        if (m_main) {
            try {
                m_main->AddToIndex(store::SortField, list.DataList.size() - 1);
            } catch (...) {
                // The dialog stays open for another OK: that must not add the booking twice.
                list.DataList.removeLast();
                throw;
            }
            m_main->UpdateRowCount();
        }
    });
}

void TF_Beleg::bnOKClick() {
    // A split part has no date of its own; its field only shows the split dialog's.
    if (!isPartMode() && !dtp->enteredDate()) {
        platform::showWarning(this, platform::wrongDateMessage(QStringLiteral("Datum")));
        dtp->setFocus();
        return;
    }
    store::LastPerson = cbPerson->currentText();
    if (isSplitCategory(cbKat->currentText())) {
        platform::showWarning(this, SplitCategoryRefused);
        cbKat->setFocus();
        return;
    }
    if (isPartMode()) {
        setModalResult(platform::mrOk);
        return;
    }
    if (!store::BookingList || !AddBillData())
        return;

    if (!isNewBooking() && !store::EditedRecordLine.isEmpty() && m_editedRecord >= 0 &&
        m_editedRecord < store::BookingList->DataList.size()) {
        store::BookingList->DataList.replace(m_editedRecord, store::EditedRecordLine);
    }
    store::EditedRecordLine.clear();

    // Should the memory not hold the re-sort, the booking is still written (every load
    // recomputes the balances): it is never left unsaved without a word.
    if (m_main)
        platform::guarded(this, [&] {
            m_main->BookingStored(m_storedId, isNewBooking() ? store::BookingList->DataList.size() - 1 : m_editedRecord);
        });
    // Written after the balance pass, so the file holds every running balance. A failed
    // write is reported there; the booking stays in memory for the next save.
    store::SaveData(store::CurrentFileName, this);

    store::DefaultBookingDate = QDateTime(dtp->date(), store::DefaultBookingDate.time());

    const QString payee = cleanListLine(cbEmpfaenger->currentText());
    if (!payee.isEmpty() && !platform::NameSet(store::PayeeList).contains(payee)) {
        store::PayeeList.append(payee);
        savePayees();
        if (m_main)
            m_main->payeesChanged();
    }
    setModalResult(platform::mrOk);
}

void TF_Beleg::cbBuchTypeClosePopup() {
    SetBookingType(isNewBooking(), cbBuchType->currentText() == QStringLiteral("Einnahme"));
}

void TF_Beleg::cbKatCloseup() {
    fillSubCategories();
    cbUKat->setFocus();
}

void TF_Beleg::fillSubCategories() {
    const QString kept = cbUKat->currentText();
    cbUKat->clear();
    // Every spelling of the main category the list takes for the one shown.
    const platform::NameSet main({cbKat->currentText()});
    QStringList subs;
    const auto offer = [&](const QStringList& entries) {
        for (const QString& entry : entries) {
            if (!entry.contains(CategorySeparator))
                continue;
            const QString sub = store::GetToken(CategorySeparator, entry, 2);
            if (!sub.isEmpty() && main.contains(store::GetToken(CategorySeparator, entry, 1)))
                subs.append(sub);
        }
    };
    if (store::BookingList)
        offer(store::BookingList->categoriesInRowOrder());
    offer(store::CategoryList.items());
    cbUKat->addNames(subs);
    clearSelection(cbUKat);
    if (!kept.isEmpty())
        cbUKat->setEditText(kept);
}

void TF_Beleg::cbKatExit() {
    const QString main = cleanListLine(cbKat->currentText());
    if (isBlankName(main) || isSplitCategory(main))
        return;
    // A main category the list knows, also only through its sub-categories, keeps the
    // list's spelling: a typed "WOHNEN" adds nothing beside "Wohnen:Miete".
    QStringList mains;
    addMainCategories(mains, store::CategoryList.items());
    if (platform::NameSet(mains).contains(main))
        return;
    // Written at exit; should that fail, the exit says it is lost.
    if (store::CategoryList.add(main))
        CategoryFile.unsaved = true;
}

void TF_Beleg::cbUKatExit() {
    const QString sub = cleanListLine(cbUKat->currentText());
    if (!isBlankName(sub))
        cbUKat->addNames({sub});
}

void TF_Beleg::edBuchungChangeTracking() {
    bnOK->setEnabled(!edBuchung->toPlainText().isEmpty() && !edBetrag->text().isEmpty());
}

void TF_Beleg::edBuchungKeyUp(int key, const QString& typed) {
    // Only keys that typed text complete: moving the cursor or deleting must not
    // replace the rest of the text.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || typed.isEmpty() || !typed.at(0).isPrint())
        return;
    const QString text = platform::memoText(*edBuchung);
    if (text.size() < 3 || !store::BookingList)
        return;
    // A proposal goes behind the typed text only: typing inside the text is no asking for one.
    QTextCursor cursor = edBuchung->textCursor();
    if (cursor.hasSelection() || !cursor.atEnd())
        return;
    const QString rest = bookingTextRest(*store::BookingList, text);
    if (rest.isEmpty())
        return;
    // The letters typed stay as typed; only the rest is proposed, selected, so that
    // typing on replaces it.
    const int start = cursor.position();
    cursor.insertText(rest);
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    edBuchung->setTextCursor(cursor);
}

void TF_Beleg::bnVorlageClick() {
    TF_Vorlage templates(this);
    templates.FindType = cbBuchType->currentText();
    if (templates.ShowModal() != platform::mrOk)
        return;
    const QString line = templates.SelectedLine();
    if (!line.isEmpty())
        takeTemplate(line);
}

void TF_Beleg::takeTemplate(const QString& line) {
    const QString person = templateField(line, tfPerson);
    if (!person.isEmpty())
        ShowPerson(person);
    // A part of a split booking keeps its line breaks as U+0002.
    edBuchung->setPlainText(memoFromPartText(templateField(line, tfText)));
    const QString category = templateField(line, tfCategory);
    if (category.isEmpty())
        return;
    cbKat->setEditText(mainPart(category));
    cbUKat->setEditText(subPart(category));
    cbEmpfaenger->setEditText(templateField(line, tfPayee));
    edBetrag->setText(templateField(line, tfAmount));
}

void TF_Beleg::bnHelpClick() { store::ShowHelp(QStringLiteral("Buchungsdialog.htm"), this); }

void TF_Beleg::dtpClosePicker() { cbKat->setFocus(); }
void TF_Beleg::cbUKatClosePopup() { edBuchung->setFocus(); }
void TF_Beleg::cbEmpfaengerClosePopup() { cbPerson->setFocus(); }
void TF_Beleg::cbPersonClosePopup() { edBetrag->setFocus(); }

bool TF_Beleg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        // Queued: the box takes the chosen item only after its list has closed.
        if (watched == cbKat->view()->parentWidget())
            QMetaObject::invokeMethod(this, &TF_Beleg::cbKatCloseup, Qt::QueuedConnection);
        else if (watched == cbUKat->view()->parentWidget())
            QMetaObject::invokeMethod(this, &TF_Beleg::cbUKatClosePopup, Qt::QueuedConnection);
        else if (watched == cbEmpfaenger->view()->parentWidget())
            QMetaObject::invokeMethod(this, &TF_Beleg::cbEmpfaengerClosePopup, Qt::QueuedConnection);
        else if (watched == cbPerson->view()->parentWidget())
            QMetaObject::invokeMethod(this, &TF_Beleg::cbPersonClosePopup, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
        // Opening the box's own list is no leaving: a half-typed name must not become a category.
        if (watched == cbKat && !cbKat->view()->isVisible())
            cbKatExit();
        else if (watched == cbUKat && !cbUKat->view()->isVisible())
            cbUKatExit();
    } else if (event->type() == QEvent::KeyRelease && watched == edBuchung) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            edBuchungKeyUp(key->key(), key->text());
    }
    return platform::Form::eventFilter(watched, event);
}

}  // namespace ledger
