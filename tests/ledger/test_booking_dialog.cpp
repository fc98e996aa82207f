// The booking dialog and the template dialog on their own, driven through their controls.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger/fVorlage.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

namespace {

using namespace testing_ledger;

using testing_keys::pressKey;
using testing_keys::typeText;

// Part and Val are the separators the split-booking record below is built from: Val after each
// value and Part between two parts.
const QChar Part(0x0006);
const QChar Val(0x0005);

class BookingDialog : public testing::Test {
protected:
    void SetUp() override {
        // Each test starts from an empty ledger, MaxID 1, the persons Anna and Ben, and a fixed
        // opening date.
        store::BookingList = emptyLedger();
        store::MaxID = 1;
        store::PersonNames = QString("Anna") + QChar(0x0003) + "Ben" + QChar(0x0003);
        store::CategoryList.add("Wohnen:Miete");
        // "wohnen" is spelled in lower case on purpose; the tests expect it to merge with
        // "Wohnen".
        store::CategoryList.add("wohnen:Strom");
        store::CategoryList.add("Lebensmittel");
        store::DefaultBookingDate = QDateTime(QDate(2024, 6, 15), QTime(12, 0));
    }
    // The ledger is released after each test; the other globals are overwritten in SetUp or
    // cleared by the tests that change them.
    void TearDown() override { store::BookingList.reset(); }

    // Messages and modal dialogs are announced to this scope before the action that brings them
    // up.
    ScriptedInteractionScope scripted;
};

TEST_F(BookingDialog, OkIsEnabledOnlyWithTextAndAmount) {
    ledger::TF_Beleg dialog;
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    dialog.edBuchung->setPlainText("Miete");
    // Text alone is not enough, and clearing the text after an amount was entered disables OK
    // again.
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    dialog.edBetrag->setText("800");
    EXPECT_TRUE(dialog.bnOK->isEnabled());
    dialog.edBuchung->clear();
    EXPECT_FALSE(dialog.bnOK->isEnabled());
}

TEST_F(BookingDialog, FillsItsListsAndRaisesMaxIdFromTheBookings) {
    // An ID that is no number ("x") does not count when MaxID is raised.
    addRecord(*store::BookingList, {{"ID", "x"}, {"Kategorie", "Auto:Benzin"}});
    addRecord(*store::BookingList, {{"ID", "17"}, {"Kategorie", "WOHNEN:Garage"}});
    ledger::TF_Beleg dialog;
    EXPECT_EQ(store::MaxID, 17);
    QStringList mains;
    for (int i = 0; i < dialog.cbKat->count(); ++i)
        mains << dialog.cbKat->itemText(i);
    // The list's main categories come first and the one found only in the bookings comes last;
    // "WOHNEN" merges into "Wohnen" and is not listed twice.
    EXPECT_EQ(mains, QStringList({"Lebensmittel", "Wohnen", "Auto"}));
    EXPECT_EQ(dialog.cbKat->currentText(), "");
    EXPECT_EQ(dialog.cbPerson->count(), 2);
    EXPECT_EQ(dialog.dtp->date(), QDate(2024, 6, 15));

    // The sub-categories of the main category in any of its spellings, bookings first,
    // the typed text kept.
    dialog.cbKat->setEditText("Wohnen");
    dialog.cbUKat->setEditText("Neu");
    // The close-up handler is called directly here, without the popup ever having been shown.
    dialog.cbKatCloseup();
    QStringList subs;
    for (int i = 0; i < dialog.cbUKat->count(); ++i)
        subs << dialog.cbUKat->itemText(i);
    EXPECT_EQ(subs, QStringList({"Garage", "Miete", "Strom"}));
    EXPECT_EQ(dialog.cbUKat->currentText(), "Neu");
}

TEST_F(BookingDialog, RefusedAmountShowsTheErrorBoxAndStoresNothing) {
    addRecord(*store::BookingList, {{"ID", "5"}, {"Buchungstext", "alt"}});
    const QStringList before = store::BookingList->DataList;
    // A full stop is no decimal separator, nor a thousands separator the user could be sure of.
    for (const QString amount : {"12.50", "1.000", "1.234,5", "12.500", "abc"}) {
        SCOPED_TRACE(amount.toStdString());
        ledger::TF_Beleg dialog;
        dialog.SetBookingType(true, true);
        dialog.cbPerson->setCurrentIndex(1);
        dialog.edBuchung->setPlainText("Gehalt");
        dialog.edBetrag->setText(amount);
        // The message quotes the amount exactly as typed.
        scripted->expectMessage(platform::MessageKind::Error, "'" + amount + "' ist kein gültiger Gleitkommawert.");
        dialog.bnOK->click();
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);  // stays open with its content
        EXPECT_EQ(store::BookingList->DataList, before);
        // MaxID stays at the 5 it was raised to when the dialog was created, so a refused OK takes
        // no new ID.
        EXPECT_EQ(store::MaxID, 5);
        // The chosen person is remembered even though the booking was refused.
        EXPECT_EQ(store::LastPerson, "Ben");
    }
}

TEST_F(BookingDialog, SplitCategoryIsNeitherOfferedNorTakenForAnOrdinaryBooking) {
    store::CategoryList.add("Splittbuchung");
    addRecord(*store::BookingList, {{"ID", "5"}, {"Kategorie", "Splittbuchung"}, {"Aus", "10,00"}});
    const QStringList before = store::BookingList->DataList;
    for (const QString typed : {"Splittbuchung", " splittbuchung"}) {
        SCOPED_TRACE(typed.toStdString());
        ledger::TF_Beleg dialog;
        // `MatchFixedString` compares without regard to case, so no spelling of the split category
        // may be listed.
        EXPECT_LT(dialog.cbKat->findText("Splittbuchung", Qt::MatchFixedString), 0);
        dialog.SetBookingType(true, true);
        dialog.edBuchung->setPlainText("Gehalt");
        dialog.edBetrag->setText("100");
        dialog.cbKat->setEditText(typed);
        // Leaving the box runs before OK, so the refusal is tested after the typed text had its
        // chance to be taken over.
        dialog.cbKatExit();
        scripted->expectMessage(platform::MessageKind::Warning, "keine Kategorie für eine einfache Buchung");
        dialog.bnOK->click();
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
        EXPECT_EQ(store::BookingList->DataList, before);
    }
    // Even with the split category gone from the list, leaving the box with it typed must not add
    // it back.
    store::CategoryList.removeAt(store::CategoryList.indexOf("Splittbuchung"));
    ledger::TF_Beleg dialog;
    dialog.cbKat->setEditText("Splittbuchung");
    dialog.cbKatExit();
    EXPECT_FALSE(store::CategoryList.contains("Splittbuchung"));
}

TEST_F(BookingDialog, PartModeOnlyClosesAndConvertsNothing) {
    ledger::TF_Beleg dialog;
    // The title marks this as a part of a split booking; the test expects OK to close the dialog
    // even with "abc" as the amount.
    dialog.setWindowTitle("Neue Ausgabe buchen... (Splittbuchung)");
    dialog.SetBookingType(true, false);
    dialog.edBuchung->setPlainText("Brot");
    dialog.edBetrag->setText("abc");
    dialog.bnOK->click();
    EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
    EXPECT_TRUE(store::BookingList->DataList.isEmpty());
}

TEST_F(BookingDialog, TypeListSwitchesTextsAndColours) {
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, true);
    dialog.cbBuchType->setCurrentIndex(1);
    // `setCurrentIndex` does not emit `activated`, so the signal is emitted by hand to run the
    // dialog's handler.
    emit dialog.cbBuchType->activated(1);
    EXPECT_EQ(dialog.lbBuchung->text(), "Neue Ausgabe");
    EXPECT_EQ(dialog.lbBetrag->text(), "&Ausgabe (Brutto)");
    EXPECT_EQ(dialog.lbType->text(), "Ausgabe");
    // The sign is expected as a dynamic property, "negative" for an expense and "positive" for an
    // income.
    EXPECT_EQ(dialog.lbBuchung->property("sign").toString(), "negative");

    dialog.SetBookingType(false, false);
    dialog.cbBuchType->setCurrentIndex(0);
    emit dialog.cbBuchType->activated(0);
    EXPECT_EQ(dialog.lbBuchung->text(), "Einnahme");
    EXPECT_EQ(dialog.lbBuchung->property("sign").toString(), "positive");
}

TEST_F(BookingDialog, TypedTextIsCompletedFromEarlierBookings) {
    addRecord(*store::BookingList, {{"Buchungstext", "Miete Januar"}});
    addRecord(*store::BookingList, {{"Buchungstext", "Miete Februar"}});
    ledger::TF_Beleg dialog;

    typeText(dialog.edBuchung, "mie");
    // The letters typed keep their lower case, and the proposed rest is left selected, so typing
    // on replaces it.
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "miete Januar");
    EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "te Januar");

    // Backspace removes the proposal and does not complete again.
    pressKey(dialog.edBuchung, Qt::Key_Backspace, "\b");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "mie");

    // Moving the cursor leaves the rest of the text alone.
    dialog.edBuchung->setPlainText("Miete F");
    pressKey(dialog.edBuchung, Qt::Key_Home);
    pressKey(dialog.edBuchung, Qt::Key_Right);
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Miete F");
}

// Typing on through a proposal keeps every letter as typed, also where an earlier
// booking spells it otherwise; a key typed inside the text proposes nothing.
TEST_F(BookingDialog, CompletionKeepsTheTypedLettersAndProposesOnlyTheRest) {
    addRecord(*store::BookingList, {{"Buchungstext", "Abc geändert"}});
    ledger::TF_Beleg dialog;

    typeText(dialog.edBuchung, "Abc G");
    // The typed capital G is kept, and only the rest of the earlier booking is proposed.
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Abc Geändert");
    EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "eändert");
    // Once the typed letters differ from the proposal, it is dropped and nothing stays selected.
    typeText(dialog.edBuchung, "ebühr");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Abc Gebühr");
    EXPECT_FALSE(dialog.edBuchung->textCursor().hasSelection());

    dialog.edBuchung->setPlainText("Ab ge");
    pressKey(dialog.edBuchung, Qt::Key_Home);
    // The two arrows move inside the text; the "c" typed there must not bring up a proposal.
    typeText(dialog.edBuchung, "→→c");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Abc ge");
}

TEST_F(BookingDialog, CategoryAndPayeeBoxesCompleteTypedText) {
    store::PayeeList = QStringList{"Stadtwerke", "Sparkasse"};
    ledger::TF_Beleg dialog;
    // The dialog is shown and made active because these boxes complete only while they have the
    // focus.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cbKat->setFocus();
    typeText(dialog.cbKat->lineEdit(), "leb");
    EXPECT_EQ(dialog.cbKat->currentText(), "lebensmittel");  // the typed part as typed
    // Leaving a box with a known text does not pull the focus anywhere else.
    dialog.cbEmpfaenger->setFocus();
    typeText(dialog.cbEmpfaenger->lineEdit(), "STA");
    EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "STAdtwerke");
    // The payee list is global and not reset by the fixture, so it is cleared here.
    store::PayeeList.clear();
}

TEST_F(BookingDialog, ClosingTheMainCategoryListOffersItsSubCategories) {
    ledger::TF_Beleg dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cbKat->setFocus();
    dialog.cbKat->showPopup();
    dialog.cbKat->setCurrentIndex(dialog.cbKat->findText("Wohnen"));
    dialog.cbKat->hidePopup();
    // Pending events are processed first, since the sub-categories and the focus change are
    // checked only after them.
    QApplication::processEvents();
    // Two entries, since "Wohnen" and "wohnen" are taken as one main category.
    EXPECT_EQ(dialog.cbUKat->count(), 2);  // "Miete" and, from "wohnen:Strom", "Strom"
    EXPECT_EQ(dialog.focusWidget(), dialog.cbUKat);
}

TEST_F(BookingDialog, LeavingTheCategoryBoxesAddsTheirTexts) {
    ledger::TF_Beleg dialog;
    // An empty category text adds nothing to the list.
    dialog.cbKatExit();
    EXPECT_FALSE(store::CategoryList.contains(""));
    dialog.cbKat->setEditText("Reisen");
    dialog.cbKatExit();
    EXPECT_TRUE(store::CategoryList.contains("Reisen"));
    dialog.cbUKat->setEditText("Bahn");
    dialog.cbUKatExit();
    // A new sub-category goes to the top of its box, but no "main:sub" entry is added to the
    // category list.
    EXPECT_EQ(dialog.cbUKat->findText("Bahn"), 0);
    EXPECT_FALSE(store::CategoryList.contains("Reisen:Bahn"));
}

// Answers the template dialog: search, select a row (or none), take it over.
ScriptedInteraction::ModalAnswer chooseTemplate(const QString& search, int row, QString* findType = nullptr) {
    // The answer runs while the template dialog is modal; it records the search type it was given,
    // if asked, before driving the dialog.
    return [=](QDialog& shown) {
        auto& dialog = dynamic_cast<ledger::TF_Vorlage&>(shown);
        if (findType)
            *findType = dialog.FindType;
        // OK is clicked once before any search, to check that an empty grid closes nothing.
        dialog.bnToolOK->click();  // an empty grid takes nothing over
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
        dialog.edFind->setText(search);
        dialog.bnStart->click();
        // "Start" marks the first row; a user may mark another or none.
        EXPECT_TRUE(dialog.sgfind->selectionModel()->isRowSelected(0, {}));
        // Row 0 keeps the mark set by "Start", a larger row moves the mark, and a negative row
        // clears it, which must disable OK.
        if (row > 0)
            dialog.sgfind->selectRow(row);
        if (row < 0)
            dialog.sgfind->clearSelection();
        EXPECT_EQ(dialog.bnToolOK->isEnabled(), row >= 0);
        dialog.bnToolOK->click();
        // The dialog's own result is handed back as the outcome of the modal call.
        return ScriptedInteraction::resultOf(dialog);
    };
}

TEST_F(BookingDialog, TemplateFromAnEarlierBookingFillsTheControls) {
    addRecord(*store::BookingList, {{"Buchungstext", "Strom Juni"}, {"Kategorie", "Wohnen:Strom"},
                                    {"Empfänger", "Stadtwerke"}, {"Person", "anna"}, {"Aus", "45,10"}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    QString findType;
    scripted->expectModal(chooseTemplate("stadtwerke", 0, &findType), "TF_Vorlage");
    dialog.bnVorlage->click();
    // The dialog set up with these arguments searches expense bookings.
    EXPECT_EQ(findType, "Ausgabe");
    // The booking's "anna" is shown as the list's spelling "Anna".
    EXPECT_EQ(dialog.cbPerson->currentText(), "Anna");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Strom Juni");
    // "Wohnen:Strom" is split into main and sub-category at the colon.
    EXPECT_EQ(dialog.cbKat->currentText(), "Wohnen");
    EXPECT_EQ(dialog.cbUKat->currentText(), "Strom");
    EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Stadtwerke");
    EXPECT_EQ(dialog.edBetrag->text(), "45,10");
    EXPECT_TRUE(dialog.bnOK->isEnabled());
}

TEST_F(BookingDialog, TemplateFromAPartOfASplitBooking) {
    // Two parts are built, Ben's and then Anna's; the character between "Hefte" and "Stifte" is
    // expected to arrive as a line break.
    const QString parts = QString("Ben") + Val + "Hefte" + QChar(0x0002) + "Stifte" + Val + "Schule:" + Val +
                          "12" + Val + Part + "Anna" + Val + "Brot" + Val + "Lebensmittel:Bäcker" + Val + "3,50" + Val;
    addRecord(*store::BookingList, {{"Buchungstext", "Einkauf"}, {"Kategorie", "Splittbuchung"},
                                    {"Person", "Splitt"}, {"Empfänger", "Markt"}, {"Aus", "15,50"},
                                    {"Splittbuchung", parts}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    scripted->expectModal(chooseTemplate("einkauf", 0), "TF_Vorlage");
    dialog.bnVorlage->click();
    // The first part is taken, together with the payee of the whole booking.
    EXPECT_EQ(dialog.cbPerson->currentText(), "Ben");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Hefte\nStifte");
    EXPECT_EQ(dialog.cbKat->currentText(), "Schule");
    // "Schule:" has nothing after its colon, so the sub-category stays empty.
    EXPECT_EQ(dialog.cbUKat->currentText(), "");
    EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Markt");
    EXPECT_EQ(dialog.edBetrag->text(), "12");
}

// A name the lists of this computer lack is taken as it stands, and a sub-category
// holding ":" stays whole.
TEST_F(BookingDialog, TemplateKeepsNamesNoListHolds) {
    addRecord(*store::BookingList, {{"Buchungstext", "Winterreifen"}, {"Kategorie", "Auto:Reifen:Winter"},
                                    {"Person", "Bernd"}, {"Aus", "400,00"}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    scripted->expectModal(chooseTemplate("winterreifen", 0), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.cbPerson->currentText(), "Bernd");
    // The unknown person is shown, but the person list keeps its two entries.
    EXPECT_EQ(dialog.cbPerson->count(), 2);
    EXPECT_EQ(dialog.cbKat->currentText(), "Auto");
    // Only the first colon splits; the rest of "Auto:Reifen:Winter" stays one sub-category.
    EXPECT_EQ(dialog.cbUKat->currentText(), "Reifen:Winter");
}

TEST_F(BookingDialog, TemplateWithoutCategoryOrSelectionTakesLittleOrNothing) {
    addRecord(*store::BookingList, {{"Buchungstext", "Trinkgeld"}, {"Person", "Ben"}, {"Aus", "2,00"}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    dialog.cbKat->setEditText("Freizeit");
    dialog.edBetrag->setText("5");

    // With the selection cleared, nothing is taken over.
    scripted->expectModal(chooseTemplate("trinkgeld", -1), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "");

    scripted->expectModal(chooseTemplate("trinkgeld", 0), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.cbPerson->currentText(), "Ben");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Trinkgeld");
    // The booking has no category, so the one typed stays, and the amount typed is kept as well.
    EXPECT_EQ(dialog.cbKat->currentText(), "Freizeit");
    EXPECT_EQ(dialog.edBetrag->text(), "5");
}

// Return in the search field searches; Alt+B presses "Übernehmen" from there, and Return
// on a row takes it, as a double click does.
TEST_F(BookingDialog, TemplateIsFoundAndTakenByKeyboard) {
    addRecord(*store::BookingList, {{"Buchungstext", "Strom Juni"}, {"Aus", "45,10"}});
    addRecord(*store::BookingList, {{"Buchungstext", "Strom Juli"}, {"Aus", "47,20"}});
    ledger::TF_Vorlage dialog;
    dialog.FindType = "Ausgabe";
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The search field must hold the focus when the dialog opens, so that the keys below reach it.
    ASSERT_TRUE(dialog.edFind->hasFocus());
    QTest::keyClicks(dialog.edFind, "strom");
    QTest::keyClick(dialog.edFind, Qt::Key_Return);
    ASSERT_EQ(dialog.sgfind->model()->rowCount(), 2);
    EXPECT_EQ(dialog.ModalResult(), platform::mrNone);

    // The access key animates the click, which lands on a timer.
    QTest::keyClick(dialog.edFind, Qt::Key_B, Qt::AltModifier);
    // Right after Alt+B the button is only shown pressed, since its click comes later on a timer.
    EXPECT_TRUE(dialog.bnToolOK->isDown());

    // Two tabs, down a row and Return, expected to take the second row as a double click would.
    testing_keys::typeAtFocus("⇥⇥↓⏎");
    EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
    // Section 1 of the selected line, split at QChar(0x0001), holds the booking text.
    EXPECT_EQ(dialog.SelectedLine().section(QChar(0x0001), 1, 1), "Strom Juli");
}

TEST_F(BookingDialog, TemplateGridShowsTheMainCategoryAndKeepsMovedColumns) {
    addRecord(*store::BookingList, {{"Buchungstext", "Strom"}, {"Kategorie", "Wohnen:Strom"}, {"Aus", "45,10"}});
    ledger::TF_Vorlage dialog;
    dialog.FindType = "Ausgabe";
    dialog.edFind->setText("strom");
    dialog.bnStart->click();
    QAbstractItemModel* model = dialog.sgfind->model();
    ASSERT_EQ(model->rowCount(), 1);
    // Moving a column in the header only changes its place on screen; the model indices checked
    // below stay the same.
    dialog.sgfind->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "Wohnen");
    EXPECT_EQ(model->data(model->index(0, 4)).toString(), "45,10");

    // An empty search leaves the grid with no rows.
    dialog.edFind->clear();
    dialog.bnStart->click();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(BookingDialog, OpeningACategoryListAddsNoHalfTypedCategory) {
    ledger::TF_Beleg dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cbKat->setFocus();
    // "Xy" is typed only partly into the box before the list is opened.
    typeText(dialog.cbKat->lineEdit(), "Xy");
    // The user opens the list to pick the entry meant.
    dialog.cbKat->showPopup();
    QApplication::processEvents();
    dialog.cbKat->setCurrentIndex(dialog.cbKat->findText("Lebensmittel"));
    dialog.cbKat->hidePopup();
    QApplication::processEvents();
    // Picking an entry from the list moves the focus on to the sub-category box.
    EXPECT_EQ(dialog.focusWidget(), dialog.cbUKat);
    // The half-typed text is dropped and not added as a category.
    EXPECT_FALSE(store::CategoryList.contains("Xy"));
    EXPECT_TRUE(store::CategoryList.contains("Lebensmittel"));
}

}  // namespace
