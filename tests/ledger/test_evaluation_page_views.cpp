// What the "Auswertung" page shows of a run: the whole run or, when memory runs out in
// it, the run before; a new run after the ledger changed, once its command is done; the
// list's place kept by a repeated run; a main category's own bookings in its mode; the
// filter showing the mode that ran; the chart reached and copied by keyboard.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "ledger_rows.h"
#include "output/FrameBarChart.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/address_space.h"
#include "tests/support/booking_script.h"
#include "tests/support/every_dialog.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/view_texts.h"

namespace {

using testing_views::choose;
using testing_views::itemsOf;
using testing_views::rowsOf;
using testing_keys::pressKey;
using testing_ledger::Booking;

const QChar E(0x0005);

// Everything the page shows of a run.
struct PageViews {
    QStringList categories, chart, lines, persons;
    QString total, header, mode;
    bool operator==(const PageViews&) const = default;
};

PageViews viewsOf(ledger::TFrm_Main& w) {
    return {rowsOf(w.sgKatResult, 0, 2), rowsOf(w.FrBarChart1->sgData, 0, 1), rowsOf(w.sgResult, 0, 6),
            itemsOf(w.lbPersons),         w.lbAuswertungSumme->text(),          w.FrBarChart1->ChartHeader->text(),
            w.cbKat->currentText()};
}

// Takes what the address space has left in blocks, then gives `spare` bytes back: small
// allocations still succeed, one larger than that cannot be had.
class AddressSpaceTaken {
public:
    explicit AddressSpaceTaken(size_t spare) {
        constexpr size_t Block = 64 * 1024;
        while (void* block = std::malloc(Block))
            m_blocks.push_back(block);
        for (size_t given = 0; given < spare && !m_blocks.empty(); given += Block) {
            std::free(m_blocks.back());
            m_blocks.pop_back();
        }
    }
    ~AddressSpaceTaken() {
        for (void* block : m_blocks)
            std::free(block);
    }

private:
    std::vector<void*> m_blocks;
};

class EvaluationPageViews : public MainWindowFixture {
protected:
    ledger::TFrm_Main& startWith(const std::vector<Booking>& bookings, const QStringList& categories) {
        EXPECT_TRUE(testing_ledger::saveLedger(defaultLedgerPath(), bookings));
        EXPECT_TRUE(platform::writeTextLines(store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat", categories));
        writeSetting("Personen", "Namen", QString("Anna") + QChar(3) + "Ben" + QChar(3));
        ledger::TFrm_Main& w = createMainWindow();
        w.bnAuswClick();
        return w;
    }
};

// A run of the whole period needs more room than is left: the box says so, and every
// view keeps the year's run shown before. With room again the whole run is shown.
TEST_F(EvaluationPageViews, ARunThatRunsOutOfMemoryLeavesEveryViewWithTheRunBefore) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    constexpr int OlderBookings = 200'000;
    std::vector<Booking> bookings = {
        {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"}, {"Kategorie", "Auto"},
         {"Person", "Anna"}, {"Aus", "40,00"}},
        {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"}, {"Kategorie", "Essen"},
         {"Person", "Ben"}, {"Aus", "12,50"}},
    };
    for (int i = 0; i < OlderBookings; ++i)
        bookings.push_back({{"Beleg", QString::number(i + 3)}, {"Datum", "05.05.2020"}, {"Kategorie", "Auto"},
                            {"Person", "Ben"}, {"Aus", "1,00"}});
    ledger::TFrm_Main& w = startWith(bookings, {"Auto", "Essen"});
    const PageViews year = viewsOf(w);
    ASSERT_EQ(year.total, "Summe: 52,50 €");
    ASSERT_EQ(year.lines.size(), 2);
    interaction().allowMessage(platform::MessageKind::Error, platform::OutOfMemoryMessage);

    ASSERT_TRUE(limitAddressSpaceRoom(1 << 20));
    {
        const AddressSpaceTaken taken(512 * 1024);
        choose(w.cbTime, "Ganzer Zeitraum");
    }
    ASSERT_TRUE(limitAddressSpaceRoom(quint64(1) << 34));

    ASSERT_EQ(interaction().messages().size(), 1u);
    EXPECT_EQ(viewsOf(w), year);

    w.bnUpdate->click();
    const PageViews whole = viewsOf(w);
    EXPECT_EQ(whole.total, "Summe: 200052,50 €");
    EXPECT_EQ(whole.lines.size(), OlderBookings + 2);
    EXPECT_EQ(rowsOf(w.sgKatResult, 1, 2), QStringList({"Auto | 200040", "Essen | 12,5"}));
    EXPECT_EQ(whole.persons, QStringList({"Anna: 40", "Ben: 200012,5"}));
}

// A booking made by Ctrl+A while the page is shown runs into the page once its command
// is done: list, sums and chart show the new run together, as "Aktualisieren" shows it.
TEST_F(EvaluationPageViews, ABookingWhileThePageIsShownRunsIntoEveryViewWhenItsCommandIsDone) {
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"},
                                       {"Kategorie", "Auto"}, {"Person", "Anna"}, {"Aus", "5,00"}},
                                      {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"},
                                       {"Kategorie", "Essen"}, {"Person", "Ben"}, {"Aus", "7,00"}}},
                                     {"Auto", "Essen"});
    const PageViews before = viewsOf(w);
    ASSERT_EQ(before.total, "Summe: 12,00 €");
    testing_booking::expectTypedBooking(interaction(), "Boot⇥Segel⇥", "Segel", "123,45");
    QApplication::setActiveWindow(&w);
    pressKey(&w, Qt::Key_A, {}, Qt::ControlModifier);
    ASSERT_EQ(interaction().pendingSteps(), 0u);
    EXPECT_EQ(w.lbAuswertungSumme->text(), before.total);  // nothing ran inside the command

    QApplication::processEvents();

    const PageViews after = viewsOf(w);
    EXPECT_EQ(after.total, "Summe: 135,45 €");
    EXPECT_EQ(rowsOf(w.sgKatResult, 1, 2), QStringList({"Auto | 5", "Boot | 123,45", "Essen | 7"}));
    EXPECT_EQ(after.chart, rowsOf(w.sgKatResult, 1, 2));
    EXPECT_EQ(rowsOf(w.sgResult, 3, 5), QStringList({"Tanken | Auto | 5,00", "Markt | Essen | 7,00",
                                                     "Segel | Boot:Segel | 123,45"}));
    w.bnUpdate->click();
    EXPECT_EQ(viewsOf(w), after);
}

// While a dialog waits for the user the page does not run: a change the list met then
// is run once the dialog is gone, and no cell of another booking is ever shown.
TEST_F(EvaluationPageViews, AChangeMetWhileADialogIsOpenRunsWhenTheDialogIsGone) {
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"},
                                       {"Kategorie", "Auto"}, {"Person", "Anna"}, {"Aus", "5,00"}},
                                      {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"},
                                       {"Kategorie", "Essen"}, {"Person", "Ben"}, {"Aus", "7,00"}}},
                                     {"Auto", "Essen"});
    QStringList linesInDialog;
    QString totalInDialog;
    {
        QDialog dialog(&w);
        interaction().expectModal([&](QDialog&) {
            store::BookingList->DataList.removeAt(0);
            w.sgResult->viewport()->repaint();
            QApplication::processEvents();
            linesInDialog = rowsOf(w.sgResult, 0, 3);
            totalInDialog = w.lbAuswertungSumme->text();
            return platform::mrOk;
        });
        platform::ui().showModal(dialog);
        QApplication::processEvents();
        EXPECT_EQ(w.lbAuswertungSumme->text(), "Summe: 12,00 €");  // the dialog's command goes on
    }
    EXPECT_EQ(linesInDialog, QStringList({" |  |  | ", " |  |  | "}));
    EXPECT_EQ(totalInDialog, "Summe: 12,00 €");

    QApplication::processEvents();

    EXPECT_EQ(rowsOf(w.sgResult, 0, 3), QStringList({"2 | 11.03.2024 | Ben | Markt"}));
    EXPECT_EQ(w.lbAuswertungSumme->text(), "Summe: 7,00 €");
    EXPECT_EQ(rowsOf(w.sgKatResult, 1, 2), QStringList({"Auto | 0", "Essen | 7"}));
}

// "Aktualisieren" with nothing changed keeps the row the user is on and the scroll
// position; a run with a new result has no row of the old one selected.
TEST_F(EvaluationPageViews, ARepeatedRunKeepsTheListsRowAndScrollPosition) {
    std::vector<Booking> bookings;
    for (int i = 0; i < 300; ++i)
        bookings.push_back({{"Beleg", QString::number(i + 1)}, {"Datum", "10.03.2024"}, {"Kategorie", "Auto"},
                            {"Person", "Anna"}, {"Aus", "1,00"}});
    ledger::TFrm_Main& w = startWith(bookings, {"Auto"});
    QAbstractItemModel* lines = w.sgResult->model();
    ASSERT_EQ(lines->rowCount(), 300);
    w.sgResult->setCurrentIndex(lines->index(200, 1));
    w.sgResult->scrollTo(lines->index(200, 1), QAbstractItemView::PositionAtCenter);
    const int scrolled = w.sgResult->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    w.bnUpdate->setFocus(Qt::TabFocusReason);
    pressKey(w.bnUpdate, Qt::Key_Space, " ");

    EXPECT_EQ(w.sgResult->currentIndex().row(), 200);
    EXPECT_EQ(w.sgResult->verticalScrollBar()->value(), scrolled);

    choose(w.cbPersons, "Ben");
    EXPECT_EQ(lines->rowCount(), 0);
    choose(w.cbPersons, "Alle");
    EXPECT_EQ(w.sgResult->currentIndex().row(), -1);
}

// "Garten" holds bookings on itself and split parts stored as "Garten:", and no
// sub-category: its mode lists them under one entry of their own, summed once.
TEST_F(EvaluationPageViews, AMainCategorysModeCountsItsOwnBookingsUnderAnEntryOfTheirOwn) {
    ledger::TFrm_Main& w = startWith(
        {
            {{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Rasen"}, {"Kategorie", "Garten"},
             {"Person", "Anna"}, {"Aus", "200,00"}},
            {{"Beleg", "2"}, {"Datum", "11.04.2024"}, {"Buchungstext", "Einkauf"}, {"Kategorie", "Splittbuchung"},
             {"Person", "Splitt"}, {"Aus", "61,94"},
             {"Splittbuchung", QString("Ben") + E + "Erde" + E + "Garten:" + E + "51,94" + E + QChar(6) + "Ben" + E +
                                   "Brot" + E + "Essen" + E + "10,00" + E}},
        },
        {"Essen", "Garten"});
    choose(w.cbTime, "Ganzer Zeitraum");
    EXPECT_EQ(rowsOf(w.sgKatResult, 1, 2), QStringList({"Essen | 10", "Garten | 251,94"}));

    choose(w.cbKat, "Garten");

    EXPECT_EQ(rowsOf(w.sgKatResult, 1, 2), QStringList({"Garten (ohne Unterkategorie) | 251,94"}));
    EXPECT_EQ(w.sgKatResult->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(w.lbAuswertungSumme->text(), "Summe: 251,94 €");
    EXPECT_EQ(rowsOf(w.sgResult, 0, 5), QStringList({"1 | 10.03.2024 | Anna | Rasen | Garten | 200,00",
                                                     "2 | 11.04.2024 | Ben | Erde | Garten: | 51,94"}));
    EXPECT_EQ(rowsOf(w.FrBarChart1->sgData, 0, 1), QStringList({"Garten (ohne Unterkategorie) | 251,94"}));
    EXPECT_EQ(itemsOf(w.lbPersons), QStringList({"Anna: 200", "Ben: 51,94"}));

    // Switched off, it counts nothing in the next run.
    w.sgKatResultCellClick(0, 0);
    w.bnUpdate->click();
    EXPECT_EQ(w.sgKatResult->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.lbAuswertungSumme->text(), "Summe: 0,00 €");
    EXPECT_EQ(w.sgResult->model()->rowCount(), 0);
    EXPECT_EQ(itemsOf(w.lbPersons), QStringList({"Anna: 0", "Ben: 0"}));
}

// A step onto "Auswahl..." in the closed box chooses nothing; the next run is of the
// mode that ran before, and the box shows it again.
TEST_F(EvaluationPageViews, AfterARunTheFilterShowsTheModeThatRan) {
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Kategorie", "Auto"},
                                       {"Person", "Anna"}, {"Aus", "5,00"}}},
                                     {"Auto", "Essen"});
    ASSERT_EQ(w.cbKat->currentText(), "Alle Hauptkategorien");
    w.cbKat->setFocus();
    pressKey(w.cbKat, Qt::Key_Down);
    ASSERT_EQ(w.cbKat->currentText(), "Auswahl...");

    w.bnUpdate->click();

    EXPECT_EQ(w.cbKat->currentText(), "Alle Hauptkategorien");
    EXPECT_EQ(w.lbAuswertungSumme->text(), "Summe: 5,00 €");

    choose(w.cbKat, "Auto");
    pressKey(w.cbKat, Qt::Key_Up);
    ASSERT_EQ(w.cbKat->currentText(), "Auswahl...");
    w.bnUpdate->click();
    EXPECT_EQ(w.cbKat->currentText(), "Auto");
}

// The chart is reached by Tab and its menu opens on the Menu key and on Shift+F10; its
// first command copies the chart without the focus frame.
TEST_F(EvaluationPageViews, TheChartIsReachedByTabAndItsMenuOpensByKeyboard) {
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Kategorie", "Auto"},
                                       {"Person", "Anna"}, {"Aus", "5,00"}}},
                                     {"Auto"});
    w.PageControl1->setCurrentWidget(w.tsDiagramm);
    QApplication::setActiveWindow(&w);
    output::TFrBarChart& chart = *w.FrBarChart1;
    chart.cbShowDatalist->setFocus(Qt::TabFocusReason);
    QWidget* reached = nullptr;
    for (int step = 0; step < 60 && reached != chart.rtChartOuter; ++step)
        reached = testing_keys::tabFromFocus();
    ASSERT_EQ(reached, chart.rtChartOuter);

    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        pressKey(chart.rtChartOuter, key, {}, modifiers);
        ASSERT_TRUE(chart.PopCopy->isVisible());
        chart.PopCopy->close();
    }

    QApplication::clipboard()->clear();
    pressKey(chart.rtChartOuter, Qt::Key_Menu);
    ASSERT_TRUE(chart.PopCopy->isVisible());
    chart.PopCopy->setActiveAction(chart.mnuCopyBitmapToClipboard);
    pressKey(chart.PopCopy, Qt::Key_Return);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), chart.rtChartOuter->size() * copied.devicePixelRatio());
    EXPECT_EQ(copied.pixelColor(0, copied.height() / 2), QColor::fromRgba(0xFFF8F8F8));
}

}  // namespace
