/*
 * Runs the persons dialog. The list is filled from the Personen/Namen setting when the dialog is
 * built, and the new, delete and rename buttons change it. Each change is written back in full
 * through SavePersonData, which also copies the text into store::PersonNames. A rename also
 * rewrites the name in the loaded ledger's bookings, stores the list in the ledger's own section
 * and saves the ledger file when one is open. The button handlers run through guardedSlot.
 */
#include "ledger/fPersonenVerw.h"

#include <QStyle>

#include "ledger/categories.h"
#include "ledger/fRenameKonto.h"
#include "ledger/persons.h"
#include "platform/guard.h"
#include "platform/name_rule.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString PersonsSection = QStringLiteral("Personen");
const QString PersonsKey = QStringLiteral("Namen");

}  // namespace

TF_Personen::TF_Personen(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    makeFixedSize();
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(Image1->size()));

    auto bind = [this](QPushButton* button, void (TF_Personen::*handler)()) {
        connect(button, &QPushButton::clicked, this, platform::guardedSlot(this, handler));
    };
    bind(bnNewPerson, &TF_Personen::bnNewPersonClick);
    bind(bnDelPerson, &TF_Personen::bnDelPersonClick);
    bind(bnRenamePerson, &TF_Personen::bnRenamePersonClick);
    bind(bnHelp, &TF_Personen::bnHelpClick);
    connect(bnClose, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    FormCreate();
}

void TF_Personen::FormCreate() {
    // Aligns bnClose's right edge with bnDelPerson's right edge and puts bnHelp 7 pixels to the
    // left of bnClose.
    const int closeRight = bnDelPerson->geometry().right() + 1;
    bnClose->move(closeRight - bnClose->width() + 1, bnClose->y());
    bnHelp->move(bnClose->x() - 7 - bnHelp->width(), bnHelp->y());

    // An empty or missing setting gives an empty list. The first person is selected only when
    // there is one.
    lbPersonen->addItems(personNamesFromText(store::ReadIniString(PersonsSection, PersonsKey, QString())));
    if (lbPersonen->count() > 0)
        lbPersonen->setCurrentRow(0);
}

QString TF_Personen::personsText() const {
    QStringList names;
    for (int i = 0; i < lbPersonen->count(); ++i)
        names.append(lbPersonen->item(i)->text());
    return personsTextFromNames(names);
}

void TF_Personen::SavePersonData() {
    const QString text = personsText();
    store::PersonNames = text;
    if (!store::WriteIniString(PersonsSection, PersonsKey, text))
        platform::showError(this, store::SettingsNotWrittenMessage(
                                      QStringLiteral("Die Personenliste konnte nicht gespeichert werden.")));
}

// A name is added only when it is non-empty after cleaning and not already in the list as NameSet
// compares it. The list is saved even when the input box is cancelled.
void TF_Personen::bnNewPersonClick() {
    QString name;
    if (store::InputBox(QStringLiteral("Neue Person"), QStringLiteral("Bitte Name der Person eingeben"), name, false,
                        this)) {
        name = cleanPersonName(name);
        QStringList listed;
        for (int i = 0; i < lbPersonen->count(); ++i)
            listed.append(lbPersonen->item(i)->text());
        if (!name.isEmpty() && !platform::NameSet(listed).contains(name)) {
            lbPersonen->addItem(name);
            lbPersonen->setCurrentRow(lbPersonen->count() - 1);
        }
    }
    SavePersonData();
}

// Needs a selected current item and a Yes to the warning, whose default button is No. takeItem
// hands the item over to the caller, so it is deleted here.
void TF_Personen::bnDelPersonClick() {
    QListWidgetItem* item = lbPersonen->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!platform::askYesNo(this, QStringLiteral("Wollen Sie die gewählte Person ") + item->text()
                                      + QStringLiteral(" wirklich löschen?"),
                            platform::QuestionIcon::Warning, platform::DefaultButton::No))
        return;
    delete lbPersonen->takeItem(lbPersonen->row(item));
    SavePersonData();
}

void TF_Personen::bnRenamePersonClick() {
    QListWidgetItem* item = lbPersonen->currentItem();
    if (lbPersonen->count() == 0 || !item || !item->isSelected())
        return;
    TF_RenameKonto dialog(this);
    dialog.edOld->setText(item->text());
    // The old name is read back from edOld, so it is the text the dialog showed.
    const QString oldName = dialog.edOld->text();
    if (dialog.ShowModal() != platform::mrOk)
        return;
    const QString newName = cleanPersonName(dialog.edNew->text());
    // A blank name after cleaning leaves both the list and the ledger unchanged.
    if (isBlankName(newName))
        return;
    item->setText(newName);

    // The ledger is updated only when a booking list is loaded. The list text is stored in the
    // ledger only when it is non-empty.
    if (store::BookingList) {
        renamePersonInBookings(*store::BookingList, oldName, newName);
        const QString text = personsText();
        if (!text.isEmpty())
            store::BookingList->SetSectionKeyVal(PersonsSection, PersonsKey, text);
        // Without an open ledger there is no file to write; SaveData reports a failed write.
        if (!store::CurrentFileName.isEmpty())
            store::SaveData(store::CurrentFileName, this);
    }
    SavePersonData();
}

void TF_Personen::bnHelpClick() {
    store::ShowHelp(QStringLiteral("Personenverwaltung.htm"), this);
}

}  // namespace ledger
