// What the "Auswertung" page shows of a run: the whole run or, when memory runs out in
// it, the run before; a main category's own bookings in its mode; the filter showing
// the mode that ran; the chart reached and copied by keyboard.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "output/FrameBarChart.h"
#include "platform/guard.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/address_space.h"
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

// The list reads its cells from the ledger rows the run found; once those rows change it
// shows nothing of them until the next run, rather than cells of other bookings.
TEST_F(EvaluationPageViews, TheListShowsNoCellsOfRowsChangedSinceItsRun) {
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"},
                                       {"Kategorie", "Auto"}, {"Person", "Anna"}, {"Aus", "5,00"}},
                                      {{"Beleg", "2"}, {"Datum", "11.03.2024"}, {"Buchungstext", "Markt"},
                                       {"Kategorie", "Essen"}, {"Person", "Ben"}, {"Aus", "7,00"}}},
                                     {"Auto", "Essen"});
    ASSERT_EQ(rowsOf(w.sgResult, 0, 3), QStringList({"1 | 10.03.2024 | Anna | Tanken", "2 | 11.03.2024 | Ben | Markt"}));

    store::BookingList->DataList.removeAt(0);

    EXPECT_EQ(rowsOf(w.sgResult, 0, 3), QStringList({" |  |  | ", " |  |  | "}));
    w.bnUpdate->click();
    EXPECT_EQ(rowsOf(w.sgResult, 0, 3), QStringList({"2 | 11.03.2024 | Ben | Markt"}));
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
