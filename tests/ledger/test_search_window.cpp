// The search window opened from the main window: search by text and type, the sum,
// and a click that selects the booking in the bookings grid.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ledger/fSearch.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Four bookings dated 01.01. to 04.01.2024. Three hold the word Miete in some letter case and are
// expenses, one of them a split booking; the fourth, Gehalt, is an income.
class SearchWindowTest : public MainWindowFixture {
protected:
    ledger::TFrm_Main& start() {
        auto list = testing_ledger::emptyLedger();
        testing_ledger::addRecord(*list, {{"Datum", "01.01.2024"}, {"Buchungstext", "Miete Januar"}, {"Aus", "500,10"}, {"ID", "1"}});
        testing_ledger::addRecord(*list, {{"Datum", "02.01.2024"}, {"Buchungstext", "Gehalt"}, {"Ein", "2000,00"}, {"ID", "2"}});
        testing_ledger::addRecord(*list, {{"Datum", "03.01.2024"}, {"Buchungstext", "MIETE Februar"}, {"Aus", "500,20"}, {"ID", "3"}});
        testing_ledger::addRecord(*list, {{"Datum", "04.01.2024"}, {"Buchungstext", "Einkauf Miete"}, {"Person", "Splitt"},
                                          {"Kategorie", "Splittbuchung"}, {"Aus", "0,10"}, {"ID", "4"}});
        EXPECT_TRUE(list->SavecsvFile(defaultLedgerPath()));
        ledger::TFrm_Main& w = createMainWindow();
        // search() is only used after this click, which the first test checks leaves F_Search set.
        w.sbFind->click();
        return w;
    }

    ledger::TF_Search& search() { return *window().F_Search; }

    // The text of a result cell as the grid's model holds it. It is empty for an amount column
    // that has no value.
    QString cell(int row, int column) {
        const QAbstractItemModel* model = search().sgFind->model();
        return model->data(model->index(row, column)).toString();
    }

    void run(const QString& text, const QString& type) {
        search().edFind->setText(text);
        search().cbSearchType->setCurrentText(type);
        search().bnStart->click();
    }
};

TEST_F(SearchWindowTest, FindsByTextAndTypeAndAddsUpTheAmounts) {
    start();
    ASSERT_NE(window().F_Search, nullptr);
    EXPECT_TRUE(search().isVisible());
    EXPECT_EQ(search().cbSearchType->currentText(), "Ausgaben");

    // Matching ignores letter case, so the hits are Miete Januar, MIETE Februar and Einkauf Miete:
    // 500,10+500,20+0,10=1000,40. Gehalt is an income and is left out.
    run("miete", "Ausgaben");
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 3");
    EXPECT_EQ(search().lbSumme->text(), "Summe: 1000,40");
    ASSERT_EQ(search().sgFind->model()->rowCount(), 3);
    // Results keep date order, so row 1 is the 03.01. booking.
    EXPECT_EQ(cell(1, ledger::TF_Search::sctxt), "MIETE Februar");
    EXPECT_EQ(cell(1, ledger::TF_Search::scdate), "03.01.2024");
    EXPECT_EQ(cell(1, ledger::TF_Search::scSum), "500,20");

    // The amount column follows the type shown now, until the search runs again.
    search().cbSearchType->setCurrentText("Einnahmen");
    // Row 1 has no Ein, so under Einnahmen its amount is blank, while the count still shows the
    // last run.
    EXPECT_EQ(cell(1, ledger::TF_Search::scSum), "");
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 3");

    // Enter released in the search text starts the search.
    search().edFind->setText("GEHALT");
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(search().edFind, &enter);
    // Einnahmen is still selected, and only Gehalt matches the upper-case text.
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 1");
    EXPECT_EQ(search().lbSumme->text(), "Summe: 2000,00");
    EXPECT_EQ(cell(0, ledger::TF_Search::scSum), "2000,00");

    // An empty text finds nothing rather than every booking.
    run("", "Ausgaben");
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 0");
    EXPECT_EQ(search().lbSumme->text(), "Summe: 0,00");

    run("miete", "Ausgaben");
    // Button2 empties the text and the grid but leaves the count label from the last run.
    search().Button2->click();
    EXPECT_EQ(search().edFind->text(), "");
    EXPECT_EQ(search().sgFind->model()->rowCount(), 0);
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 3");

    // Hidden, not destroyed; the next "Suchen" shows the same window.
    ledger::TF_Search* first = window().F_Search;
    search().bnOK->click();
    EXPECT_FALSE(first->isVisible());
    window().Suchen1->trigger();
    EXPECT_EQ(window().F_Search, first);
    EXPECT_TRUE(first->isVisible());

    closeMainWindow();
    // Closing the main window stores the search window's position under Windowpos.
    EXPECT_NE(readSetting("Windowpos", "F_Search"), "<missing>");
}

// A text matches in either Unicode form, as it does in either letter case: "Café" typed
// with one letter é finds a booking stored with a combining accent, and the other way round.
TEST_F(SearchWindowTest, FindsATextInEitherUnicodeForm) {
    // The same word in two Unicode forms: one precomposed letter, and an e followed by a combining
    // acute accent.
    const QString composed = QString("caf") + QChar(0x00E9);
    const QString decomposed = QString("Cafe") + QChar(0x0301);
    auto list = testing_ledger::emptyLedger();
    testing_ledger::addRecord(*list, {{"Datum", "01.01.2024"}, {"Buchungstext", decomposed + " am Markt"},
                                      {"Aus", "3,00"}, {"ID", "1"}});
    // An upper-case É, so the first two cases must fold letter case as well as the Unicode form.
    testing_ledger::addRecord(*list, {{"Datum", "02.01.2024"}, {"Buchungstext", "CAF" + QString(QChar(0x00C9))},
                                      {"Aus", "2,00"}, {"ID", "2"}});
    testing_ledger::addRecord(*list,
                              {{"Datum", "03.01.2024"}, {"Buchungstext", "Cafeteria"}, {"Aus", "1,00"}, {"ID", "3"}});
    ASSERT_TRUE(list->SavecsvFile(defaultLedgerPath()));
    createMainWindow().sbFind->click();

    struct Case {
        QString text, found, sum;
    };
    // Without its accent the text is another word.
    for (const Case& c : {Case{composed, "Gefunden: 2", "Summe: 5,00"},
                          Case{"cafe" + QString(QChar(0x0301)), "Gefunden: 2", "Summe: 5,00"},
                          Case{"cafe", "Gefunden: 1", "Summe: 1,00"}}) {
        // The first two texts find bookings 1 and 2, 3,00+2,00=5,00. Plain cafe finds only
        // Cafeteria, because in booking 1 the e carries the combining accent.
        run(c.text, "Ausgaben");
        EXPECT_EQ(search().lbResult->text(), c.found) << c.text.toStdString();
        EXPECT_EQ(search().lbSumme->text(), c.sum) << c.text.toStdString();
    }
    // Searching leaves the stored text in its decomposed form.
    EXPECT_EQ(store::BookingList->gfc("Buchungstext", 0), decomposed + " am Markt");
}

// Every booking stores its balance under the field number 8 and has an ID with an 8: a
// search for 8 finds only the bookings that show one, and adds up only their amounts.
TEST_F(SearchWindowTest, FindsAndAddsUpOnlyBookingsThatShowTheText) {
    auto list = testing_ledger::emptyLedger();
    testing_ledger::addRecord(*list, {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Gehalt"}, {"Ein", "2000,00"}, {"ID", "8"}});
    testing_ledger::addRecord(*list, {{"Beleg", "2"}, {"Datum", "02.01.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"ID", "18"}});
    testing_ledger::addRecord(*list, {{"Beleg", "3"}, {"Datum", "03.01.2024"}, {"Buchungstext", "Tanken"}, {"Aus", "48,00"}, {"ID", "28"}});
    testing_ledger::addRecord(*list, {{"Beleg", "4"}, {"Datum", "04.01.2024"}, {"Buchungstext", "Brot"}, {"Aus", "2,00"}, {"ID", "38"}});
    testing_ledger::addRecord(*list, {{"Beleg", "5"}, {"Datum", "05.01.2024"}, {"Buchungstext", "Kino 8. Reihe"}, {"Aus", "10,00"}, {"ID", "48"}});
    ASSERT_TRUE(list->SavecsvFile(defaultLedgerPath()));
    createMainWindow().sbFind->click();
    // The balances the window computed on opening hold no 8: 2000, 1500, 1452, 1450, 1440.
    ASSERT_EQ(store::BookingList->gfc("Bestand", 4), "1440,00");

    // Only the amounts and texts that are shown count. Tanken matches through 48,00 and Kino 8.
    // Reihe through its text: 48+10=58. The IDs and the stored balances do not match.
    run("8", "Ausgaben");
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 2");
    EXPECT_EQ(search().lbSumme->text(), "Summe: 58,00");
    EXPECT_EQ(cell(0, ledger::TF_Search::sctxt), "Tanken");
    EXPECT_EQ(cell(1, ledger::TF_Search::sctxt), "Kino 8. Reihe");

    // Gehalt, the only income, shows 2000,00 and has no 8 in its text, so nothing matches.
    run("8", "Einnahmen");
    EXPECT_EQ(search().lbResult->text(), "Gefunden: 0");
    EXPECT_EQ(search().lbSumme->text(), "Summe: 0,00");
}

// Runs each jump test once for each value of store::DownSort.
class SearchJumpTest : public SearchWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SearchJumpTest, ClickSelectsTheBookingInTheGrid) {
    ledger::TFrm_Main& w = start();
    // DownSort is set after the window has opened, so RefreshGrid redraws the grid in that order.
    // Grid row 0 is then selected, so the click has to move the selection.
    store::DownSort = GetParam();
    w.RefreshGrid();
    w.sgBill->selectRow(0);

    run("miete", "Ausgaben");
    QAbstractItemModel* model = search().sgFind->model();
    // Result row 1 is MIETE Februar, the record at index 2 of the list counting from 0, whichever
    // way the grid is sorted.
    emit search().sgFind->clicked(model->index(1, 0));
    EXPECT_EQ(w.SelectedRecord(), 2);
    EXPECT_EQ(store::BookingList->gfc("Buchungstext", w.SelectedRecord()), "MIETE Februar");

    // Row 2 is the split booking Einkauf Miete, ID 4.
    emit search().sgFind->clicked(model->index(2, 0));
    EXPECT_EQ(store::BookingList->gfc("ID", w.SelectedRecord()), "4");
}

// Return on a result, stepped to by the arrow keys, does what a click does and leaves
// the window open.
TEST_P(SearchJumpTest, ReturnOnAResultSelectsTheBookingInTheGrid) {
    ledger::TFrm_Main& w = start();
    store::DownSort = GetParam();
    w.RefreshGrid();
    w.sgBill->selectRow(0);

    run("miete", "Ausgaben");
    search().sgFind->setFocus();
    // Starts at result row 0, so one down arrow reaches row 1 before Return.
    search().sgFind->setCurrentIndex(search().sgFind->model()->index(0, 0));
    testing_keys::typeText(search().sgFind, "↓⏎");
    EXPECT_EQ(store::BookingList->gfc("Buchungstext", w.SelectedRecord()), "MIETE Februar");
    // Unlike bnOK, Return keeps the search window shown.
    EXPECT_TRUE(search().isVisible());

    // Focus stays in the result grid, so the next down arrow moves to row 2, the split booking
    // with ID 4.
    testing_keys::typeText(search().sgFind, "↓⏎");
    EXPECT_EQ(store::BookingList->gfc("ID", w.SelectedRecord()), "4");
}

// Bool() yields false and true for DownSort.
INSTANTIATE_TEST_SUITE_P(DownSort, SearchJumpTest, ::testing::Bool());

}  // namespace

// Typing a text that is not an item and pressing Return changes only the shown text; Einnahmen and
// Ausgaben stay the combo's only two items.
TEST_F(SearchWindowTest, TypedTypeTextNeverBecomesAnItem) {
    start();
    search().cbSearchType->setFocus();
    // Selecting all first makes the typed text replace Ausgaben rather than be added to it.
    search().cbSearchType->lineEdit()->selectAll();
    testing_keys::typeText(search().cbSearchType, "Sonstiges");
    testing_keys::pressKey(search().cbSearchType, Qt::Key_Return, "\r");
    EXPECT_EQ(search().cbSearchType->currentText(), "Sonstiges");
    ASSERT_EQ(search().cbSearchType->count(), 2);
    EXPECT_EQ(search().cbSearchType->itemText(0), "Einnahmen");
    EXPECT_EQ(search().cbSearchType->itemText(1), "Ausgaben");
}
