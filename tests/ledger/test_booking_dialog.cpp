// The booking dialog and the template dialog on their own, driven through their controls.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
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

const QChar Part(0x0006);
const QChar Val(0x0005);

class BookingDialog : public testing::Test {
protected:
    void SetUp() override {
        store::BookingList = emptyLedger();
        store::MaxID = 1;
        store::PersonNames = QString("Anna") + QChar(0x0003) + "Ben" + QChar(0x0003);
        store::CategoryList.add("Wohnen:Miete");
        store::CategoryList.add("wohnen:Strom");
        store::CategoryList.add("Lebensmittel");
        store::DefaultBookingDate = QDateTime(QDate(2024, 6, 15), QTime(12, 0));
    }
    void TearDown() override { store::BookingList.reset(); }

    ScriptedInteractionScope scripted;
};

TEST_F(BookingDialog, OkIsEnabledOnlyWithTextAndAmount) {
    ledger::TF_Beleg dialog;
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    dialog.edBuchung->setPlainText("Miete");
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    dialog.edBetrag->setText("800");
    EXPECT_TRUE(dialog.bnOK->isEnabled());
    dialog.edBuchung->clear();
    EXPECT_FALSE(dialog.bnOK->isEnabled());
}

TEST_F(BookingDialog, FillsItsListsAndRaisesMaxIdFromTheBookings) {
    addRecord(*store::BookingList, {{"ID", "x"}, {"Kategorie", "Auto:Benzin"}});
    addRecord(*store::BookingList, {{"ID", "17"}, {"Kategorie", "WOHNEN:Garage"}});
    ledger::TF_Beleg dialog;
    EXPECT_EQ(store::MaxID, 17);
    QStringList mains;
    for (int i = 0; i < dialog.cbKat->count(); ++i)
        mains << dialog.cbKat->itemText(i);
    EXPECT_EQ(mains, QStringList({"Lebensmittel", "Wohnen", "Auto"}));
    EXPECT_EQ(dialog.cbKat->currentText(), "");
    EXPECT_EQ(dialog.cbPerson->count(), 2);
    EXPECT_EQ(dialog.dtp->date(), QDate(2024, 6, 15));

    // The sub-categories of the exact main category, bookings first, the typed text kept.
    dialog.cbKat->setEditText("Wohnen");
    dialog.cbUKat->setEditText("Neu");
    dialog.cbKatCloseup();
    EXPECT_EQ(dialog.cbUKat->count(), 1);
    EXPECT_EQ(dialog.cbUKat->itemText(0), "Miete");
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
        scripted->expectMessage(platform::MessageKind::Error, "'" + amount + "' ist kein gültiger Gleitkommawert.");
        dialog.bnOK->click();
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);  // stays open with its content
        EXPECT_EQ(store::BookingList->DataList, before);
        EXPECT_EQ(store::MaxID, 5);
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
        EXPECT_LT(dialog.cbKat->findText("Splittbuchung", Qt::MatchFixedString), 0);
        dialog.SetBookingType(true, true);
        dialog.edBuchung->setPlainText("Gehalt");
        dialog.edBetrag->setText("100");
        dialog.cbKat->setEditText(typed);
        dialog.cbKatExit();
        scripted->expectMessage(platform::MessageKind::Warning, "keine Kategorie für eine einfache Buchung");
        dialog.bnOK->click();
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
        EXPECT_EQ(store::BookingList->DataList, before);
    }
    store::CategoryList.removeAt(store::CategoryList.indexOf("Splittbuchung"));
    ledger::TF_Beleg dialog;
    dialog.cbKat->setEditText("Splittbuchung");
    dialog.cbKatExit();
    EXPECT_FALSE(store::CategoryList.contains("Splittbuchung"));
}

TEST_F(BookingDialog, TabLeavesTheDateFieldWhileDigitsAndArrowsEditIt) {
    ledger::TF_Beleg dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.dtp->setFocus();
    dialog.dtp->setSelectedSection(QDateTimeEdit::DaySection);
    typeText(dialog.dtp, "03");
    pressKey(dialog.dtp, Qt::Key_Up);
    EXPECT_EQ(dialog.dtp->date(), QDate(2024, 7, 3));

    pressKey(dialog.dtp, Qt::Key_Tab, "\t");
    EXPECT_EQ(dialog.focusWidget(), dialog.cbKat);
    EXPECT_EQ(dialog.dtp->date(), QDate(2024, 7, 3));
}

// A new expense whose date field the user has tabbed into, typing into it.
class BookingDateTyping : public BookingDialog {
protected:
    void SetUp() override {
        BookingDialog::SetUp();
        ASSERT_TRUE(folder.isValid());
        store::CurrentFileName = folder.filePath("Kolvarent.kvd");
        // A year other than today's, so that a kept year is told from a guessed one.
        store::DefaultBookingDate = QDateTime(QDate(2023, 6, 10), QTime(12, 0));
    }

    platform::DateField& typeIntoNewDialog(const QString& keys, QDateTimeEdit::Section from = QDateTimeEdit::DaySection) {
        dialog = std::make_unique<ledger::TF_Beleg>();
        dialog->SetBookingType(true, false);
        dialog->edBuchung->setPlainText("Brot");
        dialog->edBetrag->setText("3");
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        dialog->dtp->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dialog->dtp->currentSection(), QDateTimeEdit::DaySection);
        if (from != QDateTimeEdit::DaySection)
            dialog->dtp->setSelectedSection(from);  // as a click into that section does
        typeText(dialog->dtp, keys);
        return *dialog->dtp;
    }

    static QString storedDate() {
        return store::BookingList->DataList.size() == 1 ? store::BookingList->gfc("Datum", 0) : QString("<none>");
    }

    QTemporaryDir folder;
    std::unique_ptr<ledger::TF_Beleg> dialog;
};

struct TypedDate {
    const char* name;
    QString keys;
    QString stored;
    QDateTimeEdit::Section from = QDateTimeEdit::DaySection;
};

class TypedBookingDate : public BookingDateTyping, public testing::WithParamInterface<TypedDate> {};

// OK right after typing, with no focus change, takes what is typed.
TEST_P(TypedBookingDate, IsStoredAsTyped) {
    typeIntoNewDialog(GetParam().keys, GetParam().from);
    dialog->bnOK->click();
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
    EXPECT_EQ(storedDate(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedBookingDate, testing::Values(
    TypedDate{"fullStops", "15.03.2024", "15.03.2024"},
    TypedDate{"oneDigitMonth", "15.3.2024", "15.03.2024"},
    TypedDate{"oneDigitDayAndMonth", "1.3.2024", "01.03.2024"},
    TypedDate{"twoDigitYear", "01.03.24", "01.03.2024"},
    TypedDate{"twoDigitYearOfTheLastCentury", "1.3.76", "01.03.1976"},
    TypedDate{"digitsOnly", "15032024", "15.03.2024"},
    TypedDate{"numericKeypad", "15,03,2024", "15.03.2024"},
    TypedDate{"dashes", "15-3-2024", "15.03.2024"},
    TypedDate{"noYearKeepsTheShownYear", "15.03", "15.03.2023"},
    TypedDate{"tabLeavesWithTheTypedDate", "15.03⇥", "15.03.2023"},
    TypedDate{"backspaceTakesBackADigit", "15.04⌫3.2024", "15.03.2024"},
    TypedDate{"backspaceTakesBackASeparator", "15.3.⌫⌫04.2024", "15.04.2024"},
    // The arrows go on from the section the typing reached.
    TypedDate{"upStepsTheMonthTheDayMovedOnTo", "15↑", "15.07.2023"},
    TypedDate{"leftGoesBackToTheMonth", "15.03.2024←↓", "15.02.2024"},
    TypedDate{"monthClickedIntoAlone", "04", "10.04.2023", QDateTimeEdit::MonthSection}),
    [](const testing::TestParamInfo<TypedDate>& info) { return std::string(info.param.name); });

TEST_F(BookingDateTyping, TypedTextThatIsNoDateIsKeptMarkedAndRefused) {
    // Qt would show 28.02 or the old date instead.
    for (const QString keys : {"31.02.2024", "15.13.2024⇥", "29.02.2023", "15.03.202"}) {
        SCOPED_TRACE(keys.toStdString());
        const platform::DateField& field = typeIntoNewDialog(keys);
        scripted->expectMessage(platform::MessageKind::Warning, "Bitte geben Sie im Feld „Datum“ ein gültiges Datum ein.");
        dialog->bnOK->click();
        EXPECT_EQ(dialog->ModalResult(), platform::mrNone);
        EXPECT_TRUE(store::BookingList->DataList.isEmpty());
        EXPECT_EQ(field.text(), QString(keys).remove(u'⇥'));
        EXPECT_TRUE(field.isMarkedWrong());
        EXPECT_EQ(field.toolTip(), "Kein gültiges Datum");
    }
}

TEST_F(BookingDateTyping, ReturnWhileTypingPressesOkWithTheTypedDate) {
    typeIntoNewDialog("31.02.2024");
    scripted->expectMessage(platform::MessageKind::Warning, "„Datum“");
    typeText(dialog->dtp, "⏎");
    EXPECT_EQ(dialog->ModalResult(), platform::mrNone);

    typeIntoNewDialog("1.3.24⏎");
    EXPECT_EQ(dialog->ModalResult(), platform::mrOk);
    EXPECT_EQ(storedDate(), "01.03.2024");
}

TEST_F(BookingDateTyping, WrongDateIsMendedWhereItStands) {
    platform::DateField& field = typeIntoNewDialog("31.02.2024");
    scripted->expectMessage(platform::MessageKind::Warning, "„Datum“");
    dialog->bnOK->click();
    typeText(&field, "←←28");
    dialog->bnOK->click();
    EXPECT_EQ(storedDate(), "28.02.2024");
    EXPECT_FALSE(field.isMarkedWrong());
}

TEST_F(BookingDialog, PartModeOnlyClosesAndConvertsNothing) {
    ledger::TF_Beleg dialog;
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
    emit dialog.cbBuchType->activated(1);
    EXPECT_EQ(dialog.lbBuchung->text(), "Neue Ausgabe");
    EXPECT_EQ(dialog.lbBetrag->text(), "&Ausgabe (Brutto)");
    EXPECT_EQ(dialog.lbType->text(), "Ausgabe");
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
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Miete Januar");
    EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "te Januar");

    // Backspace removes the proposal and does not complete again.
    pressKey(dialog.edBuchung, Qt::Key_Backspace, "\b");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Mie");

    // Moving the cursor leaves the rest of the text alone.
    dialog.edBuchung->setPlainText("Miete F");
    pressKey(dialog.edBuchung, Qt::Key_Home);
    pressKey(dialog.edBuchung, Qt::Key_Right);
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Miete F");
}

TEST_F(BookingDialog, CategoryAndPayeeBoxesCompleteTypedText) {
    store::PayeeList = QStringList{"Stadtwerke", "Sparkasse"};
    ledger::TF_Beleg dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cbKat->setFocus();
    typeText(dialog.cbKat->lineEdit(), "leb");
    EXPECT_EQ(dialog.cbKat->currentText(), "lebensmittel");  // the typed part as typed
    // Leaving a box with a known text does not pull the focus anywhere else.
    dialog.cbEmpfaenger->setFocus();
    typeText(dialog.cbEmpfaenger->lineEdit(), "STA");
    EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "STAdtwerke");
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
    QApplication::processEvents();
    EXPECT_EQ(dialog.cbUKat->count(), 1);  // "wohnen:Strom" is another main category
    EXPECT_EQ(dialog.focusWidget(), dialog.cbUKat);
}

TEST_F(BookingDialog, LeavingTheCategoryBoxesAddsTheirTexts) {
    ledger::TF_Beleg dialog;
    dialog.cbKatExit();
    EXPECT_FALSE(store::CategoryList.contains(""));
    dialog.cbKat->setEditText("Reisen");
    dialog.cbKatExit();
    EXPECT_TRUE(store::CategoryList.contains("Reisen"));
    dialog.cbUKat->setEditText("Bahn");
    dialog.cbUKatExit();
    EXPECT_EQ(dialog.cbUKat->findText("Bahn"), 0);
    EXPECT_FALSE(store::CategoryList.contains("Reisen:Bahn"));
}

// Answers the template dialog: search, select a row (or none), take it over.
ScriptedInteraction::ModalAnswer chooseTemplate(const QString& search, int row, QString* findType = nullptr) {
    return [=](QDialog& shown) {
        auto& dialog = dynamic_cast<ledger::TF_Vorlage&>(shown);
        if (findType)
            *findType = dialog.FindType;
        dialog.bnToolOK->click();  // an empty grid takes nothing over
        EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
        dialog.edFind->setText(search);
        dialog.bnStart->click();
        // "Start" marks the first row; a user may mark another or none.
        EXPECT_TRUE(dialog.sgfind->selectionModel()->isRowSelected(0, {}));
        if (row > 0)
            dialog.sgfind->selectRow(row);
        if (row < 0)
            dialog.sgfind->clearSelection();
        EXPECT_EQ(dialog.bnToolOK->isEnabled(), row >= 0);
        dialog.bnToolOK->click();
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
    EXPECT_EQ(findType, "Ausgabe");
    EXPECT_EQ(dialog.cbPerson->currentText(), "Anna");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Strom Juni");
    EXPECT_EQ(dialog.cbKat->currentText(), "Wohnen");
    EXPECT_EQ(dialog.cbUKat->currentText(), "Strom");
    EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Stadtwerke");
    EXPECT_EQ(dialog.edBetrag->text(), "45,10");
    EXPECT_TRUE(dialog.bnOK->isEnabled());
}

TEST_F(BookingDialog, TemplateFromAPartOfASplitBooking) {
    const QString parts = QString("Ben") + Val + "Hefte" + QChar(0x0002) + "Stifte" + Val + "Schule:" + Val +
                          "12" + Val + Part + "Anna" + Val + "Brot" + Val + "Lebensmittel:Bäcker" + Val + "3,50" + Val;
    addRecord(*store::BookingList, {{"Buchungstext", "Einkauf"}, {"Kategorie", "Splittbuchung"},
                                    {"Person", "Splitt"}, {"Empfänger", "Markt"}, {"Aus", "15,50"},
                                    {"Splittbuchung", parts}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    scripted->expectModal(chooseTemplate("einkauf", 0), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.cbPerson->currentText(), "Ben");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Hefte\nStifte");
    EXPECT_EQ(dialog.cbKat->currentText(), "Schule");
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
    EXPECT_EQ(dialog.cbPerson->count(), 2);
    EXPECT_EQ(dialog.cbKat->currentText(), "Auto");
    EXPECT_EQ(dialog.cbUKat->currentText(), "Reifen:Winter");
}

TEST_F(BookingDialog, TemplateWithoutCategoryOrSelectionTakesLittleOrNothing) {
    addRecord(*store::BookingList, {{"Buchungstext", "Trinkgeld"}, {"Person", "Ben"}, {"Aus", "2,00"}});
    ledger::TF_Beleg dialog;
    dialog.SetBookingType(true, false);
    dialog.cbKat->setEditText("Freizeit");
    dialog.edBetrag->setText("5");

    scripted->expectModal(chooseTemplate("trinkgeld", -1), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "");

    scripted->expectModal(chooseTemplate("trinkgeld", 0), "TF_Vorlage");
    dialog.bnVorlage->click();
    EXPECT_EQ(dialog.cbPerson->currentText(), "Ben");
    EXPECT_EQ(dialog.edBuchung->toPlainText(), "Trinkgeld");
    EXPECT_EQ(dialog.cbKat->currentText(), "Freizeit");
    EXPECT_EQ(dialog.edBetrag->text(), "5");
}

TEST_F(BookingDialog, TemplateGridShowsTheMainCategoryAndKeepsMovedColumns) {
    addRecord(*store::BookingList, {{"Buchungstext", "Strom"}, {"Kategorie", "Wohnen:Strom"}, {"Aus", "45,10"}});
    ledger::TF_Vorlage dialog;
    dialog.FindType = "Ausgabe";
    dialog.edFind->setText("strom");
    dialog.bnStart->click();
    QAbstractItemModel* model = dialog.sgfind->model();
    ASSERT_EQ(model->rowCount(), 1);
    dialog.sgfind->horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(model->data(model->index(0, 2)).toString(), "Wohnen");
    EXPECT_EQ(model->data(model->index(0, 4)).toString(), "45,10");

    dialog.edFind->clear();
    dialog.bnStart->click();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(BookingDialog, OpeningACategoryListAddsNoHalfTypedCategory) {
    ledger::TF_Beleg dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.cbKat->setFocus();
    typeText(dialog.cbKat->lineEdit(), "Xy");
    // The user opens the list to pick the entry meant.
    dialog.cbKat->showPopup();
    QApplication::processEvents();
    dialog.cbKat->setCurrentIndex(dialog.cbKat->findText("Lebensmittel"));
    dialog.cbKat->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(dialog.focusWidget(), dialog.cbUKat);
    EXPECT_FALSE(store::CategoryList.contains("Xy"));
    EXPECT_TRUE(store::CategoryList.contains("Lebensmittel"));
}

}  // namespace
