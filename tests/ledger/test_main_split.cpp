// New and edited split bookings through the main window: the record written to the
// ledger file and the selected grid row.

#include <gtest/gtest.h>
#include <limits>

#include "ledger/fBeleg.h"
#include "ledger/fSplittbuchung.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

using testing_ledger::storedRow;

// Separators in the stored split field: E ends each value of a part.
const QChar E(0x0005);
// S follows each part.
const QChar S(0x0006);
// B stands for a line break inside a part's text.
const QChar B(0x0002);

// Each test saves the default ledger, stores two person names and starts the window; results are
// checked against the ledger file as read back from disk.
class MainSplitTest : public MainWindowFixture {
protected:
    ledger::TFrm_Main& startWith(const std::vector<testing_ledger::Booking>& bookings) {
        EXPECT_TRUE(testing_ledger::saveLedger(defaultLedgerPath(), bookings));
        // Anna and Ben, each followed by QChar(3), are written before the window is created.
        writeSetting("Personen", "Namen", QString("Anna") + QChar(3) + "Ben" + QChar(3));
        return createMainWindow();
    }

    // Reads the file afresh with the standard field names, so the check covers what was written,
    // not the in-memory list.
    static QStringList rowsInFile() {
        store::TcsvList list;
        EXPECT_TRUE(list.ReadcsvFile(defaultLedgerPath(), store::StdFieldNames));
        return list.DataList;
    }

    // The next part editor gets these values typed and OK clicked.
    void expectPart(const QString& person, const QString& text, const QString& main, const QString& sub,
                    const QString& amount) {
        // Each call scripts one TF_Beleg dialog, the editor that the split dialog's add and edit
        // actions open.
        interaction().expectModal(
            [=](QDialog& d) {
                auto& editor = dynamic_cast<ledger::TF_Beleg&>(d);
                editor.cbPerson->setCurrentText(person);
                editor.cbKat->setCurrentText(main);
                editor.cbUKat->setCurrentText(sub);
                // Set as plain text, so a line break in the text is kept.
                editor.edBuchung->setPlainText(text);
                editor.edBetrag->setText(amount);
                editor.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Beleg");
    }
};

class NewSplitBookingTest : public MainSplitTest, public ::testing::WithParamInterface<bool> {};

// Runs once with DownSort false and once with true; the record must be written and selected the
// same way in both.
TEST_P(NewSplitBookingTest, RecordIsWrittenInFieldOrderAndSelectedInEitherDirection) {
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "4"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "1000,00"}, {"ID", "1"}},
        {{"Beleg", "5"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Miete"}, {"Aus", "300,00"}, {"ID", "2"}},
    });
    store::DownSort = GetParam();
    w.RefreshGrid();

    interaction().expectModal(
        [this](QDialog& d) {
            auto& split = dynamic_cast<ledger::TF_Splittbuchung&>(d);
            EXPECT_EQ(split.windowTitle(), "Neue Splittbuchung...");
            // The proposed voucher number is one past the highest, 5 + 1 = 6; the test overrides
            // it with 7.
            EXPECT_EQ(split.edBeleg->text(), "6");
            split.edBeleg->setText("7");
            split.dtp->setDate(QDate(2024, 2, 3));
            split.edInhalt->setText("Einkauf");
            split.cbSplittEmpfaenger->setEditText("Markt");
            split.edSumme->setText("100");
            // Each Add click opens one part editor, answered in turn by the two expectPart calls
            // below.
            split.bnAdd->click();
            split.bnAdd->click();
            split.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Splittbuchung");
    expectPart("Anna", "Brot", "Lebensmittel", "Bäcker", "40");
    expectPart("Ben", "Hefte\nStifte", "Schule", "", "60");
    w.bnSplittbuchung->click();

    // Each part is person, text, main:sub category and amount, each ended by E, with S after the
    // part; the empty sub gives "Schule:", and the line break in "Hefte\nStifte" becomes B.
    const QString parts = QString("Anna") + E + "Brot" + E + "Lebensmittel:Bäcker" + E + "40" + E + S + "Ben" + E + "Hefte"
                          + B + "Stifte" + E + "Schule:" + E + "60" + E;
    // Pairs are field positions and values: ID 3 is MaxID 2 plus one, and the balance 900,00 is
    // Lohn 1000,00 minus the new 100,00, since 03.02 falls before the Miete of 10.03.
    const QString expected = storedRow({{1, "7"}, {2, "03.02.2024"}, {3, "Einkauf"}, {5, "Markt"}, {10, "Splitt"},
                                        {4, "Splittbuchung"}, {7, "100,00"}, {9, "3"}, {11, parts}, {8, "900,00"}});
    const QStringList rows = rowsInFile();
    ASSERT_EQ(rows.size(), 3);
    // The file is in date order, so the new record sits at row 1 between its neighbours.
    EXPECT_EQ(rows.at(1), expected);
    EXPECT_EQ(store::MaxID, 3);
    EXPECT_EQ(w.sgBill->model()->rowCount(), 3);
    // Record 1 is selected in both directions; the status text uses whichever grid row shows it.
    EXPECT_EQ(w.SelectedRecord(), 1);
    EXPECT_EQ(w.osb0->text(), QStringLiteral(" Buchung %1 von 3").arg(w.sgBill->currentIndex().row() + 1));
}

INSTANTIATE_TEST_SUITE_P(DownSort, NewSplitBookingTest, ::testing::Bool());

TEST_F(MainSplitTest, EditedRecordKeepsItsIdAndMovesToItsNewDate) {
    const QString parts = QString("Anna") + E + "Brot" + E + "Essen:" + E + "20" + E + S + "Ben" + E + "Heft" + E
                          + "Schule:" + E + "30" + E;
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "3"}, {"Datum", "05.01.2024"}, {"Buchungstext", "Alt"}, {"Empfänger", "Laden"}, {"Person", "Splitt"},
         {"Kategorie", "Splittbuchung"}, {"Aus", "50,00"}, {"Bestand", "0"}, {"ID", "7"}, {"Splittbuchung", parts},
         {"Datalink", "x.pdf"}},
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "1000,00"}, {"ID", "1"}},
        {{"Beleg", "2"}, {"Datum", "01.02.2024"}, {"Buchungstext", "Miete"}, {"Aus", "300,00"}, {"ID", "2"}},
    });
    // The grid row of the booking with ID 7 depends on the sort, so rows are tried until the
    // selection holds it.
    for (int r = 0; r < w.sgBill->model()->rowCount(); ++r) {
        w.sgBill->selectRow(r);
        if (w.SelectedRecord() >= 0 && store::BookingList->gfc("ID", w.SelectedRecord()) == "7")
            break;
    }

    interaction().expectModal(
        [](QDialog& d) {
            auto& split = dynamic_cast<ledger::TF_Splittbuchung&>(d);
            EXPECT_EQ(split.windowTitle(), "Splittbuchung bearbeiten...");
            EXPECT_EQ(split.edSumme->text(), "50,00");
            EXPECT_EQ(split.dtp->date(), QDate(2024, 1, 5));
            EXPECT_EQ(split.cbSplittEmpfaenger->currentText(), "Laden");
            EXPECT_EQ(split.sgSplitt->rowCount(), 2);
            // Clearing Beleg stores an empty voucher number.
            split.edBeleg->clear();
            split.edInhalt->setText("Neu");
            split.dtp->setDate(QDate(2024, 2, 15));
            split.edSumme->setText("80");
            // Selects the second part, Ben's, and edits it through the menu action, which opens
            // the part editor scripted below.
            split.sgSplitt->selectRow(1);
            split.Einzelbuchungbearbeiten1->trigger();
            split.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Splittbuchung");
    // Ben's amount goes from 30 to 60; with Anna's 20 that matches the new sum of 80.
    expectPart("Ben", "Heft", "Schule", "", "60");
    w.sbEdit->click();

    const QString newParts = QString("Anna") + E + "Brot" + E + "Essen:" + E + "20" + E + S + "Ben" + E + "Heft" + E
                             + "Schule:" + E + "60" + E;
    // Written after the balance pass: the file holds the booking's new running balance.
    const QString expected = storedRow({{1, ""}, {2, "15.02.2024"}, {3, "Neu"}, {5, "Laden"}, {10, "Splitt"},
                                        {4, "Splittbuchung"}, {7, "80,00"}, {8, "620,00"}, {9, "7"}, {11, newParts},
                                        {12, "x.pdf"}});
    const QStringList rows = rowsInFile();
    ASSERT_EQ(rows.size(), 3);
    // The record moves to the end, after Lohn 01.01 and Miete 01.02; its balance is 1000 - 300 -
    // 80 = 620,00, and ID 7 and the link x.pdf come from the old record.
    EXPECT_EQ(rows.at(2), expected);
    EXPECT_EQ(w.SelectedRecord(), 2);
    // The booking list in memory holds the same new balance.
    EXPECT_EQ(store::BookingList->gfc("Bestand", 2), "620,00");
}

TEST_F(MainSplitTest, NoIdLeftStoresNothingAndSaysSo) {
    ledger::TFrm_Main& w = startWith({{{"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "1000,00"}, {"ID", "1"}}});
    const QStringList before = rowsInFile();
    // With MaxID at the largest qint64 no next ID exists, so saving the new booking must be
    // refused.
    store::MaxID = std::numeric_limits<qint64>::max();
    interaction().expectModal(
        [](QDialog& d) {
            auto& split = dynamic_cast<ledger::TF_Splittbuchung&>(d);
            split.edInhalt->setText("Einkauf");
            split.cbSplittEmpfaenger->setEditText("Markt");
            split.edSumme->setText("100");
            split.bnAdd->click();
            split.bnAdd->click();
            split.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Splittbuchung");
    expectPart("Anna", "Brot", "Essen", "", "40");
    expectPart("Ben", "Heft", "Schule", "", "60");
    // The dialog and both parts are answered first; the error comes when the booking is to be
    // stored.
    interaction().expectMessage(platform::MessageKind::Error, "Es ist keine neue Buchungsnummer (ID) mehr frei.");
    w.bnSplittbuchung->click();
    // MaxID, the booking list and the file all stay as they were.
    EXPECT_EQ(store::MaxID, std::numeric_limits<qint64>::max());
    EXPECT_EQ(store::BookingList->DataList.size(), 1);
    EXPECT_EQ(rowsInFile(), before);
}

TEST_F(MainSplitTest, CancelChangesNothing) {
    ledger::TFrm_Main& w = startWith({{{"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "1000,00"}, {"ID", "1"}}});
    const QStringList before = rowsInFile();
    const qint64 maxId = store::MaxID;
    // Esc is clicked in the split dialog itself, so no part editor is scripted.
    interaction().expectModalClick("bnEsc", "TF_Splittbuchung");
    w.bnSplittbuchung->click();
    // The file, MaxID and the list are unchanged.
    EXPECT_EQ(rowsInFile(), before);
    EXPECT_EQ(store::MaxID, maxId);
    EXPECT_EQ(store::BookingList->DataList.size(), 1);
}

}  // namespace
