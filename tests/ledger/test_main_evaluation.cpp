// The "Auswertung" page through its controls: the run fills the category sums, the
// persons, the matching bookings and the chart, and never touches the ledger file.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <sstream>

#include "ledger/fChooseKat.h"
#include "ledger_rows.h"
#include "output/FrameBarChart.h"
#include "output/fZeitber.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "ledger/fBeleg.h"
#include "tests/support/booking_script.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/view_texts.h"
#include "tests/support/test_files.h"

namespace {

using testing_views::choose;
using testing_views::itemsOf;
using testing_views::rowsOf;
using testing_files::fileBytes;
using testing_ledger::Booking;

// Ends each field of a split part: every part in splitParts() is a run of person, text, category
// and amount, each followed by E.
const QChar E(0x0005);
// Stands before every split part after the first, so S separates the parts of one split booking.
const QChar S(0x0006);

// Two parts adding up to booking 5's 17,50: Anna 7,50 under "Essen:", with an empty sub-category
// after the colon, and Ben 10,00 under "Auto:Öl".
QString splitParts() {
    return QString("Anna") + E + "Brot" + E + "Essen:" + E + "7,50" + E + S + "Ben" + E + "Öl" + E + "Auto:Öl" + E +
           "10,00" + E;
}

// Starts the main window on a ledger and category list written just before, then reads the
// evaluation page's grids back as " | "-joined rows.
class MainEvaluation : public MainWindowFixture {
protected:
    // Writes the ledger, the "StdKat.dat" category list and the person setting before the window
    // exists, so the window reads all three when it is created. Each person name is followed by
    // QChar(3).
    ledger::TFrm_Main& startWith(const std::vector<Booking>& bookings,
                                 const QStringList& categories = {"Auto", "Auto:Tank", "Auto:Öl", "Essen", "Gehalt",
                                                                  "Haus:Miete"},
                                 const QString& persons = QString("Anna") + QChar(3) + "Ben" + QChar(3)) {
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that yields a
        // reference; a failed write is still reported.
        EXPECT_TRUE(testing_ledger::saveLedger(defaultLedgerPath(), bookings));
        EXPECT_TRUE(platform::writeTextLines(store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat", categories));
        writeSetting("Personen", "Namen", persons);
        return createMainWindow();
    }

    // Five bookings chosen to hit each case of a run over the current year. Booking 3 is income,
    // booking 4 falls in the year before, and booking 5 is a split booking whose parts carry their
    // own persons and categories.
    ledger::TFrm_Main& startWithSampleLedger() {
        return startWith({
            {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"}, {"Kategorie", "Auto:Tank"},
             {"Person", "Anna"}, {"Aus", "40,00"}, {"ID", "1"}},
            {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"}, {"Kategorie", "Essen"},
             {"Person", "Ben"}, {"Aus", "12,50"}, {"ID", "2"}},
            {{"Beleg", "3"}, {"Datum", "01.05.2024"}, {"Buchungstext", "Lohn"}, {"Kategorie", "Gehalt"},
             {"Person", "Anna"}, {"Ein", "2000,00"}, {"ID", "3"}},
            {{"Beleg", "4"}, {"Datum", "20.12.2023"}, {"Buchungstext", "Alt"}, {"Kategorie", "Auto"},
             {"Person", "Anna"}, {"Aus", "99,00"}, {"ID", "4"}},
            {{"Beleg", "5"}, {"Datum", "05.04.2024"}, {"Buchungstext", "Einkauf"}, {"Kategorie", "Splittbuchung"},
             {"Person", "Splitt"}, {"Aus", "17,50"}, {"ID", "5"}, {"Splittbuchung", splitParts()}},
        });
    }

    // Columns 1 and 2 of the category grid, the name and its sum. Column 0 holds the check box and
    // is read on its own.
    QStringList categorySums() { return rowsOf(window().sgKatResult, 1, 2); }
    // The chart's data grid in the same name | sum form, so chart and grid can be checked against
    // each other.
    QStringList chartRows() { return rowsOf(window().FrBarChart1->sgData, 0, 1); }
};

TEST_F(MainEvaluation, EnteringThePageRunsTheExpensesOfTheCurrentYear) {
    ledger::TFrm_Main& main = startWithSampleLedger();
    // The bytes taken before the run let the end of the test show that no view change writes the
    // ledger.
    const QByteArray ledgerBefore = fileBytes(defaultLedgerPath());

    // Opening the page runs the default filters: expenses, every main category, all persons and
    // the current year.
    main.bnAuswClick();

    EXPECT_EQ(itemsOf(main.cbKat),
              QStringList({"Alle Hauptkategorien", "Auswahl...", "Auto", "Essen", "Gehalt", "Haus"}));
    EXPECT_EQ(itemsOf(main.cbPersons), QStringList({"Alle", "Anna", "Ben"}));
    // Auto 50 is Tank 40 plus the split part Öl 10. Booking 4's 99 lies outside the year. Essen 20
    // is 12,50 plus the part 7,50. Main categories without bookings still get a row with 0.
    EXPECT_EQ(categorySums(), QStringList({"Auto | 50", "Essen | 20", "Gehalt | 0", "Haus | 0"}));
    EXPECT_EQ(main.sgKatResult->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 70,00 €");
    // Each split part counts for its own person, not for "Splitt": Anna 40 + 7,50 = 47,5 and Ben
    // 12,50 + 10 = 22,5.
    EXPECT_EQ(itemsOf(main.lbPersons), QStringList({"Anna: 47,5", "Ben: 22,5"}));
    // Every split part becomes a row of its own. Both part rows carry the same hidden value 4 as
    // their booking, while each plain booking carries its own.
    EXPECT_EQ(rowsOf(main.sgResult, 0, 6), QStringList({
                                                "1 | 10.03.2024 | Anna | Tanken | Auto:Tank | 40,00 | 0",
                                                "2 | 11.03.2024 | Ben | Markt | Essen | 12,50 | 1",
                                                "5 | 05.04.2024 | Anna | Brot | Essen: | 7,50 | 4",
                                                "5 | 05.04.2024 | Ben | Öl | Auto:Öl | 10,00 | 4",
                                            }));
    EXPECT_TRUE(main.sgResult->isColumnHidden(6));
    // The chart leaves out the categories that summed to 0.
    EXPECT_EQ(chartRows(), QStringList({"Auto | 50", "Essen | 20"}));
    EXPECT_EQ(main.FrBarChart1->ChartHeader->text(),
              "Ausgaben für: Alle Hauptkategorien ( 01.01.2024 - 31.12.2024 ) Summe: 70,00");

    // Changing the search type reruns the evaluation at once. Only booking 3 is income, so only
    // Gehalt gets a sum.
    choose(main.cbSearchType, "Einnahmen");
    EXPECT_EQ(categorySums(), QStringList({"Auto | 0", "Essen | 0", "Gehalt | 2000", "Haus | 0"}));
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 2000,00 €");
    EXPECT_EQ(chartRows(), QStringList({"Gehalt | 2000"}));

    // No step of the test has written the ledger file.
    EXPECT_EQ(fileBytes(defaultLedgerPath()), ledgerBefore);
}

TEST_F(MainEvaluation, SwitchedOffEntryAndPersonFilterApplyToTheNextRun) {
    ledger::TFrm_Main& main = startWithSampleLedger();
    main.bnAuswClick();

    // Clicking the check-box column of row 1 unticks "Essen". Per the check below, the sums stay
    // as they are until the next run.
    main.sgKatResultCellClick(0, 1);
    EXPECT_EQ(main.sgKatResult->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(categorySums().at(1), "Essen | 20");  // nothing summed until the next run

    // A person filter reruns the evaluation and keeps the unticked entry. For Ben only the split
    // part Öl 10 counts, and his Markt 12,50 is dropped because Essen is unticked. So Auto 10, one
    // matching row, and the chart keeps Auto alone.
    choose(main.cbPersons, "Ben");
    EXPECT_EQ(categorySums(), QStringList({"Auto | 10", "Essen | 0", "Gehalt | 0", "Haus | 0"}));
    EXPECT_EQ(main.sgKatResult->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(itemsOf(main.lbPersons), QStringList({"Anna: 0", "Ben: 10"}));
    EXPECT_EQ(main.sgResult->model()->rowCount(), 1);
    EXPECT_EQ(chartRows(), QStringList({"Auto | 10"}));
}

TEST_F(MainEvaluation, CategoryFilterModes) {
    ledger::TFrm_Main& main = startWithSampleLedger();
    main.bnAuswClick();

    // Picking a main category splits it into its sub-categories. Bookings made on "Auto" itself go
    // to the "(ohne Unterkategorie)" row, 0 here, and the total is still 50 = 10 + 40.
    choose(main.cbKat, "Auto");
    EXPECT_EQ(categorySums(), QStringList({"Auto (ohne Unterkategorie) | 0", "Öl | 10", "Tank | 40"}));
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 50,00 €");

    // Choosing "Auswahl..." opens the category chooser modally, so its answer is scripted before
    // the choice is made.
    interaction().expectModal(
        [](QDialog& d) {
            auto& chooser = dynamic_cast<ledger::TF_ChooseKat&>(d);
            chooser.lbKat->findItems("Essen", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
            chooser.bnOk->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_ChooseKat");
    choose(main.cbKat, "Auswahl...");
    // Essen 20 = Markt 12,50 plus the split part booked on "Essen:", which counts under its main
    // category.
    EXPECT_EQ(categorySums(), QStringList({"Essen | 20"}));  // with the part booked on "Essen:"
    // The ticked categories are kept in the global store::ChosenCategories, each one behind
    // QChar(1).
    EXPECT_EQ(store::ChosenCategories, QChar(1) + QString("Essen"));

    // Cancelled: the filter shows the mode its entries still belong to.
    interaction().expectModalClick("bnCancel", "TF_ChooseKat");
    choose(main.cbKat, "Auswahl...");
    EXPECT_EQ(main.cbKat->currentText(), "Auswahl...");
    EXPECT_EQ(categorySums(), QStringList({"Essen | 20"}));
    choose(main.cbKat, "Auto");
    // Cancelled from "Auto" mode, the combo box goes back to "Auto" and its sub-category sums.
    interaction().expectModalClick("bnCancel", "TF_ChooseKat");
    choose(main.cbKat, "Auswahl...");
    EXPECT_EQ(main.cbKat->currentText(), "Auto");
    EXPECT_EQ(categorySums(), QStringList({"Auto (ohne Unterkategorie) | 0", "Öl | 10", "Tank | 40"}));

    // Going back to every main category gives the same sums as the first run.
    choose(main.cbKat, "Alle Hauptkategorien");
    EXPECT_EQ(categorySums(), QStringList({"Auto | 50", "Essen | 20", "Gehalt | 0", "Haus | 0"}));
}

TEST_F(MainEvaluation, ChosenPeriodComesFromThePeriodDialog) {
    ledger::TFrm_Main& main = startWithSampleLedger();
    main.bnAuswClick();

    // A cancelled period dialog puts the time filter back on its earlier entry.
    interaction().expectModalClick("CancelBtn", "TF_Zeitbereich");
    choose(main.cbTime, "Zeitraum...");
    EXPECT_EQ(main.cbTime->currentText(), "Aktuelles Jahr");

    interaction().expectModal(
        [](QDialog& d) {
            auto& period = dynamic_cast<output::TF_Zeitbereich&>(d);
            period.MaskEdit1->setText("01.12.2023");
            period.MaskEdit2->setText("10.03.2024");
            period.OKBtn->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Zeitbereich");
    choose(main.cbTime, "Zeitraum...");
    EXPECT_EQ(main.cbTime->currentText(), "Zeitraum...");
    // Both ends are inclusive. Auto 139 = booking 4's 99 on 20.12.2023 plus Tank 40 on the end
    // day. Markt on the day after drops out.
    EXPECT_EQ(categorySums(), QStringList({"Auto | 139", "Essen | 0", "Gehalt | 0", "Haus | 0"}));
    EXPECT_EQ(main.FrBarChart1->ChartHeader->text(),
              "Ausgaben für: Alle Hauptkategorien ( 01.12.2023 - 10.03.2024 ) Summe: 139,00");

    // Opened again it shows the period chosen, and reads a date typed as digits alone.
    interaction().expectModal(
        [](QDialog& d) {
            auto& period = dynamic_cast<output::TF_Zeitbereich&>(d);
            // The dialog is prefilled with the period chosen last, not with a default.
            EXPECT_EQ(period.MaskEdit1->text(), "01.12.2023");
            EXPECT_EQ(period.MaskEdit2->text(), "10.03.2024");
            period.MaskEdit1->selectAll();
            // Eight digits typed without dots are read as day, month and year, as the chart header
            // below shows.
            period.MaskEdit1->insert("01012024");
            period.OKBtn->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Zeitbereich");
    choose(main.cbTime, "Zeitraum...");
    // Only the part of the header before " Summe" is compared, because the total depends on the
    // new period.
    EXPECT_EQ(main.FrBarChart1->ChartHeader->text().section(" Summe", 0, 0),
              "Ausgaben für: Alle Hauptkategorien ( 01.01.2024 - 10.03.2024 )");
}

// The parts of a split booking hold whole cents, so what the evaluation adds per category,
// per person and in total is the booking's own total to the cent.
TEST_F(MainEvaluation, SplitBookingPartsAddUpToItsTotal) {
    // 10,13 + 10,12 = 20,25, so the per-category, per-person and total figures must all match the
    // booking's "Aus" exactly.
    const QString parts = QString("Anna") + E + "Miete" + E + "Haus:Miete" + E + "10,13" + E + S + "Ben" + E +
                          "Brot" + E + "Essen:" + E + "10,12" + E;
    ledger::TFrm_Main& main = startWith({
        {{"Beleg", "1"}, {"Datum", "05.06.2024"}, {"Buchungstext", "Halbe-halbe"}, {"Empfänger", "Markt"},
         {"Kategorie", "Splittbuchung"}, {"Person", "Splitt"}, {"Aus", "20,25"}, {"ID", "1"},
         {"Splittbuchung", parts}},
    });
    main.bnAuswClick();

    // The part under "Haus:Miete" counts for its main category Haus, and the part under "Essen:"
    // for Essen.
    EXPECT_EQ(categorySums(), QStringList({"Auto | 0", "Essen | 10,12", "Gehalt | 0", "Haus | 10,13"}));
    EXPECT_EQ(itemsOf(main.lbPersons), QStringList({"Anna: 10,13", "Ben: 10,12"}));
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 20,25 €");
    EXPECT_TRUE(main.FrBarChart1->ChartHeader->text().endsWith("Summe: 20,25"));
}

// The category list holds "Auto:Benzin" and "Café" with a combining accent, and takes the
// bookings' "auto:benzin", "AUTO:Benzin" and "Café" with one letter é for these entries:
// the evaluation counts each of them there, in every view of the result.
TEST_F(MainEvaluation, CountsEachBookingUnderTheEntryTheCategoryListTakesItFor) {
    // The same letters, once as a single é and once as e followed by a combining acute accent.
    const QString cafeComposed = QString("Caf") + QChar(0x00E9);
    const QString cafeDecomposed = QString("Cafe") + QChar(0x0301);
    // A split part whose category differs from the list entry "Auto:Benzin" only in letter case.
    const QString parts = QString("Anna") + E + "Öl" + E + "AUTO:Benzin" + E + "2,50" + E;
    ledger::TFrm_Main& main = startWith(
        {
            {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"}, {"Kategorie", "auto:benzin"},
             {"Person", "Anna"}, {"Aus", "4,00"}, {"ID", "1"}},
            {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Kuchen"}, {"Kategorie", cafeComposed},
             {"Person", "Ben"}, {"Aus", "3,00"}, {"ID", "2"}},
            {{"Beleg", "3"}, {"Datum", "12.03.2024"}, {"Buchungstext", "Werkstatt"}, {"Kategorie", "Splittbuchung"},
             {"Person", "Splitt"}, {"Aus", "2,50"}, {"ID", "3"}, {"Splittbuchung", parts}},
        },
        {"Auto", "Auto:Benzin", cafeDecomposed});
    const QByteArray ledgerBefore = fileBytes(defaultLedgerPath());
    main.bnAuswClick();

    // Auto 6,5 = "auto:benzin" 4 + the part "AUTO:Benzin" 2,50. Café 3 is shown under the list's
    // spelling, not the booking's.
    EXPECT_EQ(categorySums(), QStringList({"Auto | 6,5", cafeDecomposed + " | 3"}));
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 9,50 €");
    EXPECT_EQ(itemsOf(main.lbPersons), QStringList({"Anna: 6,5", "Ben: 3"}));
    // The booking grid shows each category as stored. Only the sums are grouped under the list
    // entries.
    EXPECT_EQ(rowsOf(main.sgResult, 0, 5), QStringList({
                                                "1 | 10.03.2024 | Anna | Tanken | auto:benzin | 4,00",
                                                "2 | 11.03.2024 | Ben | Kuchen | " + cafeComposed + " | 3,00",
                                                "3 | 12.03.2024 | Anna | Öl | AUTO:Benzin | 2,50",
                                            }));
    EXPECT_EQ(chartRows(), QStringList({"Auto | 6,5", cafeDecomposed + " | 3"}));
    // The printed chart is a picture of the chart with this header.
    EXPECT_TRUE(main.FrBarChart1->ChartHeader->text().endsWith("Summe: 9,50"));

    choose(main.cbKat, "Auto");
    // In Auto mode both differently cased bookings land on the sub-category Benzin, in 2 matching
    // rows.
    EXPECT_EQ(categorySums(), QStringList({"Auto (ohne Unterkategorie) | 0", "Benzin | 6,5"}));
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 6,50 €");
    EXPECT_EQ(main.sgResult->model()->rowCount(), 2);

    // Stored bookings keep their spelling.
    EXPECT_EQ(fileBytes(defaultLedgerPath()), ledgerBefore);
    // The loaded booking list in memory keeps the lower-case spelling as well.
    EXPECT_EQ(store::BookingList->gfc("Kategorie", 0), "auto:benzin");
}

// "Hund" is known only through "Hund:Futter" and "hund:Arzt", and a split part is stored
// as "Garten:". Each mode sums the same however it is reached.
TEST_F(MainEvaluation, AModeSumsTheSameHoweverItIsReached) {
    // The part's category is "Garten:", a main category with an empty sub-category.
    const QString parts = QString("Anna") + E + "Rosen" + E + "Garten:" + E + "5,00" + E;
    ledger::TFrm_Main& main = startWith(
        {
            {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Futter"}, {"Kategorie", "Hund:Futter"},
             {"Person", "Anna"}, {"Aus", "10,00"}, {"ID", "1"}},
            {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Impfung"}, {"Kategorie", "hund:Arzt"},
             {"Person", "Ben"}, {"Aus", "20,00"}, {"ID", "2"}},
            {{"Beleg", "3"}, {"Datum", "12.03.2024"}, {"Buchungstext", "Beet"}, {"Kategorie", "Splittbuchung"},
             {"Person", "Splitt"}, {"Aus", "5,00"}, {"ID", "3"}, {"Splittbuchung", parts}},
        },
        {"Auto", "Garten"});
    // Scripts the chooser to tick only "Garten". It has to be armed before each choice of
    // "Auswahl..." because that choice opens the dialog.
    const auto tickGarten = [this] {
        interaction().expectModal(
            [](QDialog& d) {
                auto& chooser = dynamic_cast<ledger::TF_ChooseKat&>(d);
                chooser.lbKat->findItems("Garten", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
                chooser.bnOk->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_ChooseKat");
    };
    main.bnAuswClick();
    // The list's first spelling names the main category.
    EXPECT_EQ(itemsOf(main.cbKat), QStringList({"Alle Hauptkategorien", "Auswahl...", "Auto", "Garten", "hund"}));

    // Garten 5 comes from the split part. hund 30 = Futter 10 + Arzt 20, both counted under one
    // main category despite their different case.
    const QStringList allMains = {"Auto | 0", "Garten | 5", "hund | 30"};
    const QStringList hund = {"hund (ohne Unterkategorie) | 0", "Arzt | 20", "Futter | 10"};
    // Each case reruns the page and then makes the listed choices in order, so the same mode is
    // reached from different earlier states.
    const struct {
        const char* how;
        QStringList chosen;  // in the filter, in this order
        QStringList sums;
        QString total;
    } cases[] = {
        {"on entering the page", {}, allMains, "35,00"},
        {"chosen again", {"Alle Hauptkategorien"}, allMains, "35,00"},
        {"after a main category", {"hund", "Alle Hauptkategorien"}, allMains, "35,00"},
        {"a main category known by its sub-categories", {"hund"}, hund, "30,00"},
        {"the same after the others", {"Auto", "Alle Hauptkategorien", "hund"}, hund, "30,00"},
        {"a ticked main category takes its part with an empty sub-category", {"Auswahl..."}, {"Garten | 5"},
         "5,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Every case starts from a fresh run so that nothing chosen in the case before carries
        // over.
        main.bnAuswClick();
        for (const QString& mode : c.chosen) {
            // Only the chosen-categories mode opens the chooser, so only that choice needs the
            // scripted answer.
            if (mode == output::ChosenCategoriesMode)
                tickGarten();
            choose(main.cbKat, mode);
        }
        EXPECT_EQ(categorySums(), c.sums);
        EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: " + c.total + " €");
    }
}

// A ledger loaded, or a booking under a new category made, while the page is open counts
// in the next run: by "Aktualisieren" and by a choice in a filter.
enum class Change { ByOpen, FromRecentFiles, ByBooking };

// gtest prints the parameter through this overload. It also names each instantiated test.
void PrintTo(Change change, std::ostream* out) {
    *out << (change == Change::ByOpen ? "ByOpen" : change == Change::FromRecentFiles ? "FromRecentFiles" : "ByBooking");
}

class ChangedWhilePageIsOpen : public MainEvaluation, public testing::WithParamInterface<Change> {};

TEST_P(ChangedWhilePageIsOpen, CountsInTheNextRun) {
    // A second ledger whose categories "Boot" and "Garten" are missing from the list the window
    // starts with.
    const QString otherPath = homeDir() + "/boot.kvd";
    ASSERT_TRUE(testing_ledger::saveLedger(
        otherPath, {
                       {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Segel"}, {"Kategorie", "Boot:Segel"},
                        {"Person", "Anna"}, {"Aus", "123,45"}, {"ID", "1"}},
                       {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Erde"}, {"Kategorie", "Garten"},
                        {"Person", "Ben"}, {"Aus", "80,00"}, {"ID", "2"}},
                   }));
    ledger::TFrm_Main& main = startWith({{{"Beleg", "1"}, {"Datum", "01.03.2024"}, {"Buchungstext", "Brot"},
                                          {"Kategorie", "Essen"}, {"Person", "Anna"}, {"Aus", "2,00"}, {"ID", "1"}}},
                                        {"Auto", "Essen"});
    // Puts the other ledger first in the recent-files menu, which the FromRecentFiles case
    // triggers.
    main.HandleReopenMenu(otherPath);
    main.bnAuswClick();
    // Removes the time filter so that the date of every booking counts.
    choose(main.cbTime, "Ganzer Zeitraum");
    ASSERT_EQ(main.lbAuswertungSumme->text(), "Summe: 2,00 €");

    // After a load the current ledger is the other one: Boot 123,45 + Garten 80 = 203,45, and the
    // Essen booking of the first ledger no longer counts.
    QString expectedTotal = "203,45";
    QStringList expectedSums = {"Auto | 0", "Boot | 123,45", "Essen | 0", "Garten | 80"};
    switch (GetParam()) {
    case Change::ByOpen:
        interaction().expectOpenFile(otherPath);
        main.mnu_OpenClick();
        break;
    case Change::FromRecentFiles:
        main.mnu_Reopen->actions().first()->trigger();
        break;
    // Here the ledger stays and gains a booking under the new category "Boot:Segel": 2,00 + 123,45
    // = 125,45. Garten never appears because the other ledger is not loaded.
    case Change::ByBooking:
        testing_booking::expectTypedBooking(interaction(), "Boot⇥Segel⇥", "Segel", "123,45");
        // The window is made active so that the Ctrl+A shortcut reaches it. The scripted typed
        // booking answers what the shortcut opens.
        QApplication::setActiveWindow(&main);
        testing_keys::pressKey(&main, Qt::Key_A, {}, Qt::ControlModifier);
        expectedTotal = "125,45";
        expectedSums = {"Auto | 0", "Boot | 123,45", "Essen | 2"};
        break;
    }
    // Every scripted dialog and file request was used up, so the command really ran.
    ASSERT_TRUE(interaction().pendingSteps() == 0);
    // The page runs once the command is done, not inside it.
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 2,00 €");
    // Lets the queued rerun of the page happen. The check just before proves it did not run inside
    // the command.
    QApplication::processEvents();
    EXPECT_EQ(categorySums(), expectedSums);
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: " + expectedTotal + " €");

    // Space on the focused "Aktualisieren" button reruns the page the way a keyboard user would.
    main.bnUpdate->setFocus(Qt::TabFocusReason);
    testing_keys::pressKey(main.bnUpdate, Qt::Key_Space, " ");
    EXPECT_EQ(categorySums(), expectedSums);
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: " + expectedTotal + " €");
    // The main-category filter offers the new category as well, so it can be chosen.
    EXPECT_TRUE(itemsOf(main.cbKat).contains("Boot"));

    choose(main.cbKat, "Boot");
    EXPECT_EQ(categorySums(), QStringList({"Boot (ohne Unterkategorie) | 0", "Segel | 123,45"}));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ChangedWhilePageIsOpen,
                         testing::Values(Change::ByOpen, Change::FromRecentFiles, Change::ByBooking),
                         [](const testing::TestParamInfo<Change>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// However a ledger is loaded, the categories of its bookings join the category list, so
// the evaluation counts a booking under a category "StdKat.dat" lacks from the first run;
// the load itself writes nothing to the list file.
enum class Load { AtStart, ByOpen, FromRecentFiles };

void PrintTo(Load load, std::ostream* out) {
    *out << (load == Load::AtStart ? "AtStart" : load == Load::ByOpen ? "ByOpen" : "FromRecentFiles");
}

class LoadedLedger : public MainEvaluation, public testing::WithParamInterface<Load> {};

TEST_P(LoadedLedger, CountsABookingUnderACategoryTheListLacks) {
    // A ledger brought in from outside, holding categories that the list file lacks.
    const QString ledgerPath = homeDir() + "/mitgebracht.kvd";
    ASSERT_TRUE(testing_ledger::saveLedger(
        ledgerPath, {
                        {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Rosen"}, {"Kategorie", "Garten"},
                         {"Person", "Anna"}, {"Aus", "30,00"}, {"ID", "1"}},
                        {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"}, {"Kategorie", "Essen"},
                         {"Person", "Anna"}, {"Aus", "12,50"}, {"ID", "2"}},
                        {{"Beleg", "3"}, {"Datum", "12.03.2024"}, {"Buchungstext", "Einkauf"},
                         {"Kategorie", "Splittbuchung"}, {"Person", "Splitt"}, {"Aus", "7,00"}, {"ID", "3"},
                         {"Splittbuchung", QString("Ben") + E + "Brot" + E + "Essen:" + E + "5,00" + E + S + "Anna" + E
                                               + "Fische" + E + "Teich:" + E + "2,00" + E}},
                    }));
    const QString listPath = store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat";
    // The list knows only "Auto" and "Essen". Garten and the split part's "Teich:" are unknown to
    // it.
    ASSERT_TRUE(platform::writeTextLines(listPath, {"Auto", "Essen"}));
    const QByteArray listBefore = fileBytes(listPath);

    // With "Lastfile" set, the window loads this ledger when it is created.
    if (GetParam() == Load::AtStart)
        writeSetting("Optionen", "Lastfile", ledgerPath);
    ledger::TFrm_Main& main = createMainWindow();
    if (GetParam() == Load::ByOpen) {
        interaction().expectOpenFile(ledgerPath);
        main.mnu_OpenClick();
    } else if (GetParam() == Load::FromRecentFiles) {
        // Puts the ledger into the recent-files menu first, so that the first action opens it.
        main.HandleReopenMenu(ledgerPath);
        main.mnu_Reopen->actions().first()->trigger();
    }
    ASSERT_EQ(store::CurrentFileName, ledgerPath);
    main.bnAuswClick();

    // "Splittbuchung" marks a split booking; each part counts under its own category,
    // also one the list lacks.
    EXPECT_EQ(categorySums(), QStringList({"Auto | 0", "Essen | 17,5", "Garten | 30", "Teich | 2"}));
    // Essen 17,5 = Markt 12,50 + the part 5,00. Teich 2 comes from the other part. The total is 30
    // + 17,5 + 2 = 49,50, over 4 rows because each part has its own row.
    EXPECT_EQ(main.lbAuswertungSumme->text(), "Summe: 49,50 €");
    EXPECT_EQ(main.sgResult->model()->rowCount(), 4);
    // Loading and running only add the categories in memory, so the list file is byte for byte
    // unchanged.
    EXPECT_EQ(fileBytes(listPath), listBefore);

    closeMainWindow();
    // The new categories are written to the list only on closing, appended after the existing
    // entries.
    EXPECT_EQ(platform::readTextLines(listPath), QStringList({"Auto", "Essen", "Garten", "Teich"}));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LoadedLedger, testing::Values(Load::AtStart, Load::ByOpen, Load::FromRecentFiles),
                         [](const testing::TestParamInfo<Load>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Laid out left to right as the list shows it: does the minus of the last "-5" stand left
// of its digit, so that the amount reads as it is?
bool minusReadsBeforeItsDigit(const QString& text, const QFont& font) {
    // The layout is forced to left-to-right so that only the marks inside the text decide the
    // order of the characters.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The last minus is taken, because a name earlier in the text could contain one too.
    const int minus = int(text.lastIndexOf(u'-'));
    // cursorToX gives the x position before a character. If the minus is laid out left of its
    // digit, the position before it is smaller than the position after it.
    return minus >= 0 && line.cursorToX(minus) < line.cursorToX(minus + 1);
}

// A name in right-to-left script beside an amount or a caption is isolated from it: the
// person list shows "-5", not "5-". The stored names stay as they are.
TEST_F(MainEvaluation, RightToLeftNamesLeaveTheAmountsAsTheyRead) {
    // A name that mixes Latin letters, an emoji and Hebrew, so that its bidi class is not simple.
    const QString person = QString("Zoë 😀 ") + QString::fromUtf8("שלום");
    const QString books = QString::fromUtf8("ספרים");
    // Wraps a name in FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, the marks the views are
    // expected to add.
    const auto isolated = [](const QString& name) { return QChar(0x2068) + name + QChar(0x2069); };
    // A negative expense of -5,00 under a Hebrew category by that person. The person setting lists
    // that person first and then Anna.
    ledger::TFrm_Main& main = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Gutschrift"},
                                          {"Kategorie", books}, {"Person", person}, {"Aus", "-5,00"}, {"ID", "1"}}},
                                        {"Auto", books}, person + QChar(3) + "Anna" + QChar(3));
    main.bnAuswClick();

    const QStringList persons = itemsOf(main.lbPersons);
    EXPECT_EQ(persons, QStringList({isolated(person) + ": -5", "Anna: 0"}));
    ASSERT_FALSE(persons.isEmpty());
    // The isolation has to be checked by layout as well as by string, because a text can hold the
    // marks and still show "5-".
    EXPECT_TRUE(minusReadsBeforeItsDigit(persons.first(), main.lbPersons->font()));
    EXPECT_EQ(categorySums(), QStringList({"Auto | 0", isolated(books) + " | -5"}));
    EXPECT_EQ(rowsOf(main.sgResult, 2, 5), QStringList({isolated(person) + " | Gutschrift | " + isolated(books) +
                                                        " | -5,00"}));
    // Choosing the Hebrew main category puts its isolated name into the chart header.
    choose(main.cbKat, books);
    EXPECT_EQ(main.FrBarChart1->ChartHeader->text(),
              "Ausgaben für: " + isolated(books) + " ( 01.01.2024 - 31.12.2024 ) Summe: -5,00");
    // The marks are only shown: the booking list keeps the name unchanged.
    EXPECT_EQ(store::BookingList->gfc("Person", 0), person);
}

TEST_F(MainEvaluation, ABookingWithAnInvalidDateMarksTheResultIncomplete) {
    ledger::TFrm_Main& main = startWith({
        {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Kategorie", "Auto"}, {"Person", "Anna"}, {"Aus", "5,00"}},
        {{"Beleg", "2"}, {"Datum", "kein Datum"}, {"Kategorie", "Auto"}, {"Person", "Anna"}, {"Aus", "6,00"}},
    });
    main.bnAuswClick();

    // The invalid date shows no message box. The problem is reported only in the result's labels.
    EXPECT_TRUE(interaction().messages().empty());
    // Only booking 1's 5,00 is summed. The text names the bad value so the booking can be found.
    EXPECT_EQ(main.lbAuswertungSumme->text(),
              "Summe: 5,00 € – Die Auswertung ist unvollständig: 'kein Datum' ist kein gültiges Datum.");
    EXPECT_TRUE(main.FrBarChart1->ChartHeader->text().endsWith("unvollständig: 'kein Datum' ist kein gültiges Datum."));
}

TEST_F(MainEvaluation, ChartDataListFollowsTheSettingFromTheFirstViewChange) {
    // The setting is written before the window starts, to show it is not applied on start.
    writeSetting("Optionen", "ShowChartDataList", "1");
    ledger::TFrm_Main& main = startWithSampleLedger();
    EXPECT_FALSE(main.FrBarChart1->cbShowDatalist->isChecked());
    EXPECT_TRUE(main.FrBarChart1->sgData->isHidden());

    // The first change of view applies the setting, which ticks the check box and shows the data
    // grid.
    main.bnKatClick();
    EXPECT_TRUE(main.FrBarChart1->cbShowDatalist->isChecked());
    EXPECT_FALSE(main.FrBarChart1->sgData->isHidden());

    main.FrBarChart1->cbShowDatalist->setChecked(false);
    closeMainWindow();
    // Unticking the box is saved back to the setting when the window closes.
    EXPECT_EQ(readSetting("Optionen", "ShowChartDataList"), "0");
}

}  // namespace
