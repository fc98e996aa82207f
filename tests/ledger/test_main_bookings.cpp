// The booking commands of the main window: new income and expense, edit, delete,
// checked by what the dialog shows and by the bytes of the ledger file.

#include <QFile>
#include <gtest/gtest.h>

#include "ledger/balances.h"
#include "ledger/fBeleg.h"
#include "ledger/sort_keys.h"
#include "ledger_rows.h"
#include "platform/collation.h"
#include "platform/formats.h"
#include "platform/interaction.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace testing_ledger;

// Each test writes its ledger, starts the window on it and then compares the file rows with the
// in-memory list, so a command that updates only one of them fails.
class MainBookings : public MainWindowFixture {
protected:
    // The ledger is saved before the window is created, because the window loads the default
    // ledger while it starts up. A failed save is reported with EXPECT and does not stop the test.
    ledger::TFrm_Main& startWith(const std::vector<Booking>& bookings) {
        EXPECT_TRUE(saveLedger(defaultLedgerPath(), bookings));
        return createMainWindow();
    }

    // The data rows of the ledger file.
    static QStringList fileRows() {
        // A missing or unreadable file gives no lines through value_or. Only the lines after the
        // "@csv-datalist" marker count, so header lines are skipped. A file without the marker
        // yields an empty list.
        const QStringList lines = platform::readTextLines(defaultLedgerPath()).value_or(QStringList());
        const qsizetype marker = lines.indexOf("@csv-datalist");
        return marker < 0 ? QStringList() : lines.mid(marker + 1);
    }

    // These are the raw bytes, so before/after comparisons also catch rewrites that leave the rows
    // unchanged. A file that cannot be opened reads as an empty array.
    static QByteArray fileBytes() {
        QFile file(defaultLedgerPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Beleg" and "Bestand" of every booking in memory, in stored order.
    static QStringList balances() {
        // Each entry pairs the voucher number with its stored running balance, for example
        // "3=100,00". They are listed in DataList order, not grid order.
        QStringList result;
        for (qint64 i = 0; i < store::BookingList->DataList.size(); ++i)
            result << store::BookingList->gfc("Beleg", i) + '=' + store::BookingList->gfc("Bestand", i);
        return result;
    }

    QString selectedBeleg() {
        const qint64 record = window().SelectedRecord();
        return record < 0 ? QString("<none>") : store::BookingList->gfc("Beleg", record);
    }

    // Selects grid rows one by one until the selected record carries the wanted Beleg. The first
    // match in grid order wins, which matters when two bookings share a number. If there is no
    // match, the last row stays selected and the test is marked failed without stopping.
    void selectBeleg(const QString& beleg) {
        for (int r = 0; r < window().sgBill->model()->rowCount(); ++r) {
            window().sgBill->selectRow(r);
            if (selectedBeleg() == beleg)
                return;
        }
        ADD_FAILURE() << "no booking " << beleg.toStdString();
    }
};

// Fills the booking dialog as a user would and clicks OK.
struct Typed {
    // A default-constructed, invalid date leaves the date the dialog proposes untouched.
    QDate date;
    QString text, mainCategory, subCategory, payee, amount;
};

// `typed` is captured by value because the answer runs later, when the dialog opens. If `shown` is
// given, it collects the heading, the proposed voucher number and the prefilled date before
// anything is typed.
ScriptedInteraction::ModalAnswer enter(const Typed& typed, QStringList* shown = nullptr) {
    return [=](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shownDialog);
        if (shown)
            *shown << dialog.lbBuchung->text() << dialog.edBeleg->text() << dialog.dtp->date().toString("dd.MM.yyyy");
        if (typed.date.isValid())
            dialog.dtp->setDate(typed.date);
        dialog.edBuchung->setPlainText(typed.text);
        dialog.cbKat->setEditText(typed.mainCategory);
        dialog.cbUKat->setEditText(typed.subCategory);
        dialog.cbEmpfaenger->setEditText(typed.payee);
        dialog.edBetrag->setText(typed.amount);
        dialog.bnOK->click();
        // The result is read from the dialog after the OK click, so a dialog that rejects the
        // input returns its own result.
        return ScriptedInteraction::resultOf(dialog);
    };
}

TEST_F(MainBookings, NewIncomeAndExpenseReachTheLedgerFile) {
    // The next voucher number "4" and MaxID 8 expected below show that neither the non-numeric
    // "A-1"/"x" nor the twenty-digit values raise the numbering.
    startWith({{{"Beleg", "3"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Start"}, {"Ein", "100,00"}, {"ID", "7"}},
               {{"Beleg", "A-1"}, {"Datum", "10.06.2024"}, {"Aus", "20,00"}, {"ID", "x"}},
               {{"Beleg", "99999999999999999999"}, {"Datum", "20.06.2024"}, {"Aus", "1,00"},
                {"ID", "99999999999999999999"}}});
    QStringList shown;
    // The line breaks in the text become single spaces ("Gehalt Juni Bonus"). The amount
    // "1234,567" is rounded to "1234,57". "Firma" is a payee not seen before.
    interaction().expectModal(enter({QDate(2024, 6, 12), "Gehalt\nJuni\r\nBonus", "Lohn", "", "Firma", "1234,567"},
                                    &shown),
                              "TF_Beleg");
    window().sbInClick();
    // The prefilled date 15.06.2024 is the fixture's today, not a date taken from the ledger.
    EXPECT_EQ(shown, QStringList({"Neue Einnahme", "4", "15.06.2024"}));
    // Written after the re-sort and the balance pass: the new booking in its date place,
    // its fields in their order, with its running balance (100,00 - 20,00 + 1234,57).
    const QString income = storedRow({{1, "4"}, {2, "12.06.2024"}, {3, "Gehalt Juni Bonus"}, {5, "Firma"}, {4, "Lohn"},
                                      {6, "1234,57"}, {8, "1314,57"}, {9, "8"}});
    ASSERT_EQ(fileRows().size(), 4);
    // The row dated 12.06. lands third, between the rows of 10.06. and 20.06.
    EXPECT_EQ(fileRows().at(2), income);
    EXPECT_EQ(fileRows(), store::BookingList->DataList.rows());
    // The largest numeric ID was 7, so the new booking receives 8.
    EXPECT_EQ(store::MaxID, 8);
    // In memory: sorted by date, every balance recomputed, the new booking selected.
    EXPECT_EQ(balances(), QStringList({"3=100,00", "A-1=80,00", "4=1314,57", "99999999999999999999=1313,57"}));
    EXPECT_EQ(selectedBeleg(), "4");
    EXPECT_TRUE(store::PayeeList.contains("Firma"));
    // The new payee is also written to the payee file in the data folder, not only to PayeeList.
    EXPECT_TRUE(platform::readTextLines(store::IncludeTrailingSlash(store::DataDir) + "Empfaenger.dat")
                    .value_or(QStringList())
                    .contains("Firma"));

    shown.clear();
    // With no date typed, the proposed date stays. A sub-category without a main category is
    // stored as ":Bäcker". The expense "-5" is stored as "-5,00".
    interaction().expectModal(enter({{}, "Brot", "", "Bäcker", "", "-5"}, &shown), "TF_Beleg");
    window().sbOutClick();
    // The next booking starts on the date just used.
    EXPECT_EQ(shown, QStringList({"Neue Ausgabe", "5", "12.06.2024"}));
    // The balance as of today (15.06.) was 1314,57; minus -5,00.
    const QString expense = storedRow({{1, "5"}, {2, "12.06.2024"}, {3, "Brot"}, {4, ":Bäcker"}, {7, "-5,00"},
                                       {8, "1319,57"}, {9, "9"}});
    const QStringList rows = fileRows();
    // Rows are read once here so that all checks below see the same file contents.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(2), income);
    EXPECT_EQ(rows.at(3), expense);
    EXPECT_EQ(rows, store::BookingList->DataList.rows());
    EXPECT_EQ(balances(),
              QStringList({"3=100,00", "A-1=80,00", "4=1314,57", "5=1319,57", "99999999999999999999=1318,57"}));
    EXPECT_EQ(selectedBeleg(), "5");
}

// Each booking is put in its date place and only balances from there on are rewritten:
// after every command the rows must lie in date order and hold the balances of a full
// pass over the same rows.
TEST_F(MainBookings, RowsStayInDateOrderWithTheBalancesOfAFullPass) {
    // Two bookings share Beleg "2" and the date 10.06. and differ only by ID, so placement among
    // equal dates is exercised.
    startWith({{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Ein", "100,00"}, {"ID", "1"}},
               {{"Beleg", "2"}, {"Datum", "10.06.2024"}, {"Aus", "20,00"}, {"ID", "2"}},
               {{"Beleg", "3"}, {"Datum", "20.06.2024"}, {"Aus", "1,00"}, {"ID", "3"}},
               {{"Beleg", "2"}, {"Datum", "10.06.2024"}, {"Aus", "5,00"}, {"ID", "4"}}});
    // First checks that adjacent sort keys never decrease. Then it copies the rows into a fresh
    // standard ledger and recomputes every balance from scratch with the same today. Each stored
    // "Bestand" must equal the formatted cents of that full pass.
    const auto expectAsAFullPass = [](const char* step) {
        SCOPED_TRACE(step);
        const store::TcsvList& list = *store::BookingList;
        for (qint64 row = 1; row < list.DataList.size(); ++row)
            EXPECT_LE(platform::compareText(ledger::recordSortKey(list, "Datum", row - 1),
                                            ledger::recordSortKey(list, "Datum", row)),
                      0)
                << row;
        store::TcsvList fresh = standardLedger();
        fresh.DataList = list.DataList.rows();
        const ledger::Balances full = ledger::computeBalances(fresh, platform::ui().today());
        for (qint64 row = 0; row < list.DataList.size(); ++row)
            EXPECT_EQ(list.gfc("Bestand", row), platform::formatCents(full.running[size_t(row)])) << row;
    };
    const struct {
        const char* step;
        bool income;
        Typed typed;
    } bookings[] = {
        {"before all", false, {QDate(2024, 5, 1), "früh", "Haus", "", "", "7"}},
        {"on a date already booked", true, {QDate(2024, 6, 10), "gleich", "Lohn", "", "", "3"}},
        {"after all", false, {QDate(2024, 6, 30), "spät", "Haus", "", "", "2"}},
    };
    for (const auto& booking : bookings) {
        interaction().expectModal(enter(booking.typed), "TF_Beleg");
        // The flag picks the income or the expense command for the same scripted dialog.
        booking.income ? window().sbInClick() : window().sbOutClick();
        expectAsAFullPass(booking.step);
    }

    // Moving booking "3" from 20.06. back to 02.06. makes the edit re-sort it past several rows.
    selectBeleg("3");
    interaction().expectModal(enter({QDate(2024, 6, 2), "vorgezogen", "Haus", "", "", "1"}), "TF_Beleg");
    window().sbEditClick();
    expectAsAFullPass("date moved back");

    // The question must be answered Ja, or nothing is removed.
    selectBeleg("1");
    interaction().expectQuestion(true, "Wollen Sie die gewählte Buchung wirklich löschen?");
    window().sbDeleteClick();
    expectAsAFullPass("first booking deleted");
    // Four starting rows plus three new ones, minus the deleted one.
    EXPECT_EQ(store::BookingList->DataList.size(), 6);
}

TEST_F(MainBookings, EditKeepsTheFieldsTheDialogDoesNotOwn) {
    // Person, Datalink, Bildliste and ID have no input in the dialog. The edit must carry them
    // over from the stored row.
    startWith({{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "alt"}, {"Kategorie", "Wohnen:Miete"},
                {"Ein", "10,00"}, {"ID", "3"}, {"Person", "Anna"}, {"Datalink", "12"}, {"Bildliste", "a.png"}},
               {{"Beleg", "2"}, {"Datum", "02.06.2024"}, {"Aus", "1,00"}, {"ID", "4"}}});
    selectBeleg("1");

    QStringList shown;
    interaction().expectModal(
        [&](QDialog& shownDialog) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shownDialog);
            // Records what the dialog prefilled: the mode, the booking kind, the amount, the
            // category split at ":", the person and the date.
            shown << dialog.lbType->text() << dialog.lbBuchung->text() << dialog.edBetrag->text()
                  << dialog.cbKat->currentText() << dialog.cbUKat->currentText() << dialog.cbPerson->currentText()
                  << dialog.dtp->date().toString("dd.MM.yyyy");
            dialog.edBuchung->setPlainText("neu");
            // "20" is stored as "20,00". The booking stays an income, as the dialog showed
            // "Einnahme".
            dialog.edBetrag->setText("20");
            dialog.bnOK->click();
            return ScriptedInteraction::resultOf(dialog);
        },
        "TF_Beleg");
    window().sbEditClick();

    // The person is not in the persons list: the box shows the stored name, which stays.
    EXPECT_EQ(shown, QStringList({"Bearbeiten", "Einnahme", "10,00", "Wohnen", "Miete", "Anna", "01.06.2024"}));
    const QStringList rows = fileRows();
    ASSERT_EQ(rows.size(), 2);
    // Column 10 keeps "Anna", 12 keeps "12", 13 keeps "a.png", and the ID stays 3.
    EXPECT_EQ(rows.at(0), storedRow({{1, "1"}, {2, "01.06.2024"}, {3, "neu"}, {10, "Anna"}, {4, "Wohnen:Miete"},
                                     {6, "20,00"}, {8, "20,00"}, {9, "3"}, {12, "12"}, {13, "a.png"}}));
    // An edit assigns no new ID, so MaxID keeps the starting largest, 4.
    EXPECT_EQ(store::MaxID, 4);
    // The later expense now subtracts from the new 20,00: 20,00 - 1,00 = 19,00.
    EXPECT_EQ(balances(), QStringList({"1=20,00", "2=19,00"}));
    EXPECT_EQ(selectedBeleg(), "1");
}

// Dates before the calendar reform of 1752 and up to the year 9999 stay as they are.
TEST_F(MainBookings, EditKeepsDatesLongPastAndFarAhead) {
    startWith({{{"Beleg", "1"}, {"Datum", "01.01.1700"}, {"Buchungstext", "a"}, {"Aus", "1,00"}, {"ID", "2"}},
               {{"Beleg", "2"}, {"Datum", "01.01.0100"}, {"Buchungstext", "b"}, {"Aus", "1,00"}, {"ID", "3"}},
               {{"Beleg", "3"}, {"Datum", "31.12.9999"}, {"Buchungstext", "c"}, {"Aus", "1,00"}, {"ID", "4"}}});
    // Each booking is opened and confirmed unchanged. Its date must come back from the date edit
    // exactly as stored.
    for (const auto& [beleg, date] : {std::pair<QString, QString>{"1", "01.01.1700"}, {"2", "01.01.0100"},
                                      {"3", "31.12.9999"}}) {
        SCOPED_TRACE(date.toStdString());
        selectBeleg(beleg);
        interaction().expectModalClick("bnOK", "TF_Beleg");
        window().sbEditClick();
        // After the edit the selection still points at the same booking, whose date is read back.
        EXPECT_EQ(store::BookingList->gfc("Datum", window().SelectedRecord()), date);
        EXPECT_EQ(selectedBeleg(), beleg);
    }
}

TEST_F(MainBookings, DoubleClickOpensTheEditorAndCancelChangesNothing) {
    startWith({{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "alt"}, {"Aus", "5,00"}, {"ID", "2"}}});
    selectBeleg("1");
    const QByteArray before = fileBytes();
    // The cancel button closes the dialog without applying anything.
    interaction().expectModalClick("bnESC", "TF_Beleg");
    // The signal is emitted directly on the grid with a cell of the first row, as a real
    // double-click would deliver it.
    const QModelIndex cell = window().sgBill->model()->index(0, 3);
    emit window().sgBill->doubleClicked(cell);
    // Identical bytes show that cancelling did not even rewrite the file.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store::BookingList->gfc("Buchungstext", 0), "alt");
}

TEST_F(MainBookings, DeleteActsOnlyOnJa) {
    startWith({{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Ein", "50,00"}, {"ID", "2"}},
               {{"Beleg", "2"}, {"Datum", "02.06.2024"}, {"Aus", "5,00"}, {"ID", "3"}}});
    selectBeleg("1");
    const QByteArray before = fileBytes();

    // The first answer is Nein. File, list and selection must stay as they were.
    interaction().expectQuestion(false, "Wollen Sie die gewählte Buchung wirklich löschen?");
    window().sbDeleteClick();
    EXPECT_EQ(fileBytes(), before);
    // Return on the question keeps the booking.
    EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);
    EXPECT_EQ(store::BookingList->DataList.size(), 2);

    interaction().expectQuestion(true, "Wollen Sie die gewählte Buchung wirklich löschen?");
    window().sbDeleteClick();
    // Only the expense is left, so its balance falls to -5,00. Its ID 3 is unchanged.
    EXPECT_EQ(fileRows(), QStringList({storedRow({{1, "2"}, {2, "02.06.2024"}, {7, "5,00"}, {9, "3"}, {8, "-5,00"}})}));
    EXPECT_EQ(window().sgBill->model()->rowCount(), 1);
    EXPECT_EQ(balances(), QStringList({"2=-5,00"}));
    EXPECT_EQ(window().osb1->text(), "0 kb");
}

// Only the error is scripted. Had the editor opened, the unscripted dialog would fail the test.
TEST_F(MainBookings, EditWithAnUnreadableDateShowsTheErrorAndOpensNothing) {
    startWith({{{"Beleg", "1"}, {"Datum", "kein Datum"}, {"Aus", "5,00"}, {"ID", "2"}}});
    selectBeleg("1");
    interaction().expectMessage(platform::MessageKind::Error, "'kein Datum' ist kein gültiges Datum.");
    window().sbEditClick();
}

TEST_F(MainBookings, WithoutALedgerTheCommandsDoNothing) {
    startWith({{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Aus", "5,00"}, {"ID", "2"}}});
    selectBeleg("1");
    // An empty current file name stands for "no ledger open".
    store::CurrentFileName.clear();
    // Nothing is scripted: any dialog or question fails the test.
    window().sbInClick();
    window().sbOutClick();
    window().sbEditClick();
    window().sbDeleteClick();
    EXPECT_EQ(store::BookingList->DataList.size(), 1);
}

TEST_F(MainBookings, FailedSaveIsReportedAndTheBookingStaysInMemory) {
    startWith({});
    // The folder "fehlt" does not exist under the home folder, so writing the ledger there fails.
    store::CurrentFileName = homeDir() + "/fehlt/Kolvarent.kvd";
    interaction().expectModal(enter({QDate(2024, 6, 1), "Miete", "", "", "", "800"}), "TF_Beleg");
    interaction().expectMessage(platform::MessageKind::Error, "Die Buchungsdatei konnte nicht gespeichert werden.");
    window().sbOutClick();
    // The booking is kept in memory even though saving failed. Its typed amount "800" is stored as
    // "800,00".
    EXPECT_EQ(store::BookingList->DataList.size(), 1);
    EXPECT_EQ(store::BookingList->gfc("Aus", 0), "800,00");
    EXPECT_FALSE(QFile::exists(store::CurrentFileName));
}

}  // namespace
