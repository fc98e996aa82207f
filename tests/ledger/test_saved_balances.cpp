// After each booking command the ledger file holds what the window shows: the rows in
// date order with every booking's running balance "Bestand", not the balances from
// before the change.

#include <functional>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger/fSplittbuchung.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace testing_ledger;

// E closes each field of a split part and S goes between two parts, as the split string built in
// start() shows.
const QChar E(0x0005);
const QChar S(0x0006);

// Each test command starts from the same three bookings, written straight to the ledger file, so
// every expected balance in the table below is traced from 100, 80 and 50.
class SavedBalances : public MainWindowFixture {
protected:
    // 01.06. +100, 10.06. -20, 20.06. a split booking of -30: balances 100, 80, 50.
    ledger::TFrm_Main& start() {
        // Two parts: Anna 10 under Essen and Ben 20 under Schule. Their sum of 30 equals the
        // booking's Aus, and the last test command edits the second part.
        const QString parts = QString("Anna") + E + "Brot" + E + "Essen:" + E + "10" + E + S + "Ben" + E + "Heft" + E
                              + "Schule:" + E + "20" + E;
        // The file is written with no Bestand field, so any balance that fileBalances reads
        // afterwards was computed and saved by the command under test.
        EXPECT_TRUE(saveLedger(defaultLedgerPath(),
                               {{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Lohn"}, {"Ein", "100,00"},
                                 {"ID", "1"}},
                                {{"Beleg", "2"}, {"Datum", "10.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "20,00"},
                                 {"ID", "2"}},
                                {{"Beleg", "3"}, {"Datum", "20.06.2024"}, {"Buchungstext", "Einkauf"},
                                 {"Empfänger", "Markt"}, {"Person", "Splitt"}, {"Kategorie", "Splittbuchung"},
                                 {"Aus", "30,00"}, {"ID", "3"}, {"Splittbuchung", parts}}}));
        // Sets the person names Anna and Ben, which the stored parts and expectPart both use,
        // before the window is created.
        writeSetting("Personen", "Namen", QString("Anna") + QChar(3) + "Ben" + QChar(3));
        return createMainWindow();
    }

    // "Beleg=Bestand" of every row of the ledger file, in file order.
    static QStringList fileBalances() {
        store::TcsvList file;
        // Reads the file again from disk, so the check covers what was saved and not the list in
        // memory.
        EXPECT_TRUE(file.ReadcsvFile(defaultLedgerPath(), store::StdFieldNames));
        QStringList result;
        for (qint64 row = 0; row < file.DataList.size(); ++row)
            result << file.gfc("Beleg", row) + '=' + file.gfc("Bestand", row);
        return result;
    }

    // Whole rows from the file. Comparing them with the list in memory shows that no other field
    // differs from what the window holds.
    static QStringList fileRows() {
        store::TcsvList file;
        EXPECT_TRUE(file.ReadcsvFile(defaultLedgerPath(), store::StdFieldNames));
        return file.DataList;
    }

    // Grid rows and record indexes need not match, so each row is selected in turn and its
    // record's Beleg is read through SelectedRecord. A Beleg that is not found fails the test
    // without stopping it.
    void selectBeleg(const QString& beleg) {
        for (int r = 0; r < window().sgBill->model()->rowCount(); ++r) {
            window().sgBill->selectRow(r);
            if (store::BookingList->gfc("Beleg", window().SelectedRecord()) == beleg)
                return;
        }
        ADD_FAILURE() << "no booking " << beleg.toStdString();
    }

    // The next booking or part dialog: `fill` types into it, then OK.
    void expectBookingDialog(std::function<void(ledger::TF_Beleg&)> fill) {
        // The handler must be queued before the command that opens the dialog, since the dialog
        // runs inside that call. If another dialog type arrives, the dynamic_cast to a reference
        // throws std::bad_cast.
        interaction().expectModal(
            [fill](QDialog& d) {
                auto& dialog = dynamic_cast<ledger::TF_Beleg&>(d);
                fill(dialog);
                dialog.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Beleg");
    }

    // The handler runs while the split dialog is open, so any part dialog it opens is answered by
    // the handlers queued after it.
    void expectSplitDialog(std::function<void(ledger::TF_Splittbuchung&)> fill) {
        interaction().expectModal(
            [fill](QDialog& d) {
                auto& split = dynamic_cast<ledger::TF_Splittbuchung&>(d);
                fill(split);
                split.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Splittbuchung");
    }

    // The category is always Essen, so parts differ only in person, text and amount.
    void expectPart(const QString& person, const QString& text, const QString& amount) {
        expectBookingDialog([=](ledger::TF_Beleg& part) {
            part.cbPerson->setCurrentText(person);
            part.cbKat->setCurrentText("Essen");
            part.edBuchung->setPlainText(text);
            part.edBetrag->setText(amount);
        });
    }
};

TEST_F(SavedBalances, FileHoldsEveryRunningBalanceAfterEachBookingCommand) {
    // One entry per command: the steps to run and the whole file afterwards as Beleg=Bestand in
    // file order.
    const struct {
        const char* command;
        std::function<void()> run;
        QStringList fileAfter;  // "Beleg=Bestand" in file order
    } commands[] = {
        {"new income dated before the others",
         [this] {
             expectBookingDialog([](ledger::TF_Beleg& dialog) {
                 dialog.dtp->setDate(QDate(2024, 6, 5));
                 dialog.edBuchung->setPlainText("Rückzahlung");
                 dialog.edBetrag->setText("5");
             });
             // Booking 4, dated 05.06., goes between bookings 1 and 2: 100, then 100+5=105,
             // 105-20=85 and 85-30=55.
             window().sbInClick();
         },
         {"1=100,00", "4=105,00", "2=85,00", "3=55,00"}},
        {"edit with OK and no change",
         [this] {
             selectBeleg("2");
             expectBookingDialog([](ledger::TF_Beleg&) {});
             // Even with nothing changed the edit must save, so the file then holds the balances
             // 100, 80 and 50 that it lacked at the start.
             window().sbEditClick();
         },
         {"1=100,00", "2=80,00", "3=50,00"}},
        {"edit moving a booking to another date",
         [this] {
             selectBeleg("1");
             // Moving booking 1 to 12.06. puts it after booking 2: -20, then -20+100=80 and
             // 80-30=50.
             expectBookingDialog([](ledger::TF_Beleg& dialog) { dialog.dtp->setDate(QDate(2024, 6, 12)); });
             window().sbEditClick();
         },
         {"2=-20,00", "1=80,00", "3=50,00"}},
        {"delete",
         [this] {
             selectBeleg("1");
             interaction().expectQuestion(true, "Wollen Sie die gewählte Buchung wirklich löschen?");
             // With booking 1 gone: -20, then -20-30=-50.
             window().sbDeleteClick();
         },
         {"2=-20,00", "3=-50,00"}},
        {"new split booking",
         [this] {
             // Total 40, dated 01.06. Each bnAdd click opens one part dialog, and the two
             // expectPart calls answer them in order: 15+25=40.
             expectSplitDialog([](ledger::TF_Splittbuchung& split) {
                 split.dtp->setDate(QDate(2024, 6, 1));
                 split.edInhalt->setText("Markt");
                 split.cbSplittEmpfaenger->setEditText("Laden");
                 split.edSumme->setText("40");
                 split.bnAdd->click();
                 split.bnAdd->click();
             });
             expectPart("Anna", "Obst", "15");
             expectPart("Ben", "Brot", "25");
             // The new booking 4 comes after booking 1 on the same date: 100, then 100-40=60,
             // 60-20=40 and 40-30=10.
             window().bnSplittbuchung->click();
         },
         {"1=100,00", "4=60,00", "2=40,00", "3=10,00"}},
        {"edited split booking with a new total",
         [this] {
             selectBeleg("3");
             expectSplitDialog([](ledger::TF_Splittbuchung& split) {
                 split.edSumme->setText("60");
                 // Row 1 is Ben's part. Editing it to 50 makes the parts 10+50, which matches the
                 // new total of 60, so booking 3 ends at 80-60=20.
                 split.sgSplitt->selectRow(1);
                 split.Einzelbuchungbearbeiten1->trigger();
             });
             expectPart("Ben", "Heft", "50");
             window().sbEditClick();
         },
         {"1=100,00", "2=80,00", "3=20,00"}},
    };
    for (const auto& [command, run, fileAfter] : commands) {
        SCOPED_TRACE(command);
        // start() rewrites the file and opens a new window, so every command runs on the same
        // three bookings.
        start();
        run();
        EXPECT_EQ(fileBalances(), fileAfter);
        EXPECT_EQ(fileRows(), store::BookingList->DataList.rows());
    }
}

}  // namespace
