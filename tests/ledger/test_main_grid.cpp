// The bookings grid of the main window: cells, header clicks, status text, balances.

#include <QHeaderView>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "ledger/booking_grid_model.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

using namespace testing_ledger;

class MainGridTest : public MainWindowFixture {
protected:
    // Writes the default ledger with these bookings and starts the window on it.
    ledger::TFrm_Main& startWith(const std::vector<Booking>& bookings)
    {
        // A failed save is only reported; the window is still created, on whatever file is there.
        EXPECT_TRUE(saveLedger(defaultLedgerPath(), bookings));
        return createMainWindow();
    }

    // Finds the field by header text among the model's logical columns, so the result does not
    // depend on where the view shows that column; an unknown field fails the test and yields an
    // empty string.
    QString cell(int row, const QString& field)
    {
        const QAbstractItemModel* model = window().sgBill->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->headerData(column, Qt::Horizontal).toString() == field)
                return model->data(model->index(row, column)).toString();
        }
        ADD_FAILURE() << "no column " << field.toStdString();
        return {};
    }

    // Collects one field down every grid row in display order, so whole columns can be compared at
    // once.
    QStringList column(const QString& field)
    {
        QStringList texts;
        for (int row = 0; row < window().sgBill->model()->rowCount(); ++row)
            texts.append(cell(row, field));
        return texts;
    }

    // Logical column from the model's fixed field list; indexOf gives -1 for a field not in it.
    int columnOf(const QString& field)
    {
        return ledger::BookingGridModel::columnFields().indexOf(field);
    }

    // Emits the header's click signal directly with the logical index, so the window's sort
    // handler runs without a mouse event.
    void clickHeader(const QString& field)
    {
        emit window().sgBill->horizontalHeader()->sectionClicked(columnOf(field));
    }

    // The red arrow sits in the right end of the sorted column's header.
    bool arrowDrawnOn(const QString& field)
    {
        QHeaderView* header = window().sgBill->horizontalHeader();
        // Renders the header as it is currently painted, sort arrow included, so pixels can be
        // inspected.
        const QImage image = header->grab().toImage();
        // Right edge of the section in viewport pixels; a 100-pixel section starting at 0 is
        // scanned from x 84 to 99.
        const int right = header->sectionViewportPosition(columnOf(field)) + header->sectionSize(columnOf(field));
        // The start is clamped to 0 and the end to the image width, so a narrow or scrolled-off
        // section never reads outside the image.
        for (int x = std::max(0, right - 16); x < right && x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // A pixel with red above 200 and green and blue below 80 counts as the arrow.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(MainGridTest, CellsShowTheirRecordsFieldsInIndexOrder)
{
    // The file holds Beleg 2 before Beleg 1, yet the grid lists Lohn (01.01) before Miete (02.01):
    // the default sort follows the date index, not file order.
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "2"}, {"Datum", "02.01.2024"}, {"Buchungstext", "Miete"}, {"Kategorie", "Wohnen:Miete"}, {"Aus", "700,00"}},
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Lohn"}, {"Kategorie", "Gehalt"}, {"Ein", "2000,00"},
         {"Person", "Anna"}, {"Empfänger", "Firma"}},
    });
    ASSERT_EQ(w.sgBill->model()->rowCount(), 2);
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Lohn", "Miete"}));
    // The stored category "Wohnen:Miete" is shown with spaces around the colon.
    EXPECT_EQ(cell(1, "Kategorie"), "Wohnen : Miete");
    EXPECT_EQ(cell(0, "Person"), "Anna");
    EXPECT_EQ(cell(0, "Empfänger"), "Firma");
    EXPECT_EQ(cell(0, "Beleg"), "1");
    EXPECT_EQ(cell(0, "Datum"), "01.01.2024");
    // Running balance in date order: Lohn +2000,00 gives 2000,00, then Miete -700,00 gives
    // 1300,00.
    EXPECT_EQ(column("Bestand"), (QStringList{"2000,00", "1300,00"}));
    EXPECT_EQ(cell(5, "Beleg"), "");  // beyond the records

    // Sorted up, grid row 0 shows the last index position.
    store::DownSort = false;
    w.RefreshGrid();
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Miete", "Lohn"}));
    // With two records and DownSort false, grid row 0 maps to index position 1 and row 1 to
    // position 0.
    EXPECT_EQ(ledger::MapRow(0), 1);
    EXPECT_EQ(ledger::MapRow(1), 0);

    // A moved column keeps showing its field.
    w.sgBill->horizontalHeader()->moveSection(columnOf("Kategorie"), 0);
    // The helper looks the column up by logical index, and the moved section still reports
    // Kategorie's data.
    EXPECT_EQ(cell(0, "Kategorie"), "Wohnen : Miete");
}

TEST_F(MainGridTest, HeaderClicksMoveTheSortAndFlipItsDirection)
{
    // The mixed case is deliberate: ascending Apfel, miete, Zins shows the comparison ignores
    // case, since plain code-unit order would put "Zins" before "miete".
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Zins"}},
        {{"Beleg", "2"}, {"Datum", "02.01.2024"}, {"Buchungstext", "Apfel"}},
        {{"Beleg", "3"}, {"Datum", "03.01.2024"}, {"Buchungstext", "miete"}},
    });
    // At start Datum is the sort field, so only its header carries the arrow.
    EXPECT_TRUE(arrowDrawnOn("Datum"));
    EXPECT_FALSE(arrowDrawnOn("Buchungstext"));

    // Clicking another column moves the sort there; DownSort is true afterwards and the texts run
    // ascending.
    clickHeader("Buchungstext");
    EXPECT_EQ(store::SortField, "Buchungstext");
    EXPECT_TRUE(store::DownSort);
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Apfel", "miete", "Zins"}));
    EXPECT_TRUE(arrowDrawnOn("Buchungstext"));
    EXPECT_FALSE(arrowDrawnOn("Datum"));

    // A second click on the same column flips DownSort and reverses the order.
    clickHeader("Buchungstext");
    EXPECT_FALSE(store::DownSort);
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Zins", "miete", "Apfel"}));

    // Moving to another column leaves DownSort false as it was, so Beleg runs 3, 2, 1.
    clickHeader("Beleg");
    EXPECT_FALSE(store::DownSort);
    EXPECT_EQ(column("Beleg"), (QStringList{"3", "2", "1"}));
}

TEST_F(MainGridTest, OpenedLedgerIsInDateOrderAndTheArrowSaysSo)
{
    // A second ledger in the home directory, later chosen through the scripted file dialog.
    const QString other = homeDir() + "/anderes.kvd";
    ASSERT_TRUE(saveLedger(other, {
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Zins"}},
        {{"Beleg", "2"}, {"Datum", "02.01.2024"}, {"Buchungstext", "Apfel"}},
    }));
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Buchungstext", "Brot"}}});
    // Moves the sort away from Datum first, so the test can see opening a ledger reset it.
    clickHeader("Buchungstext");

    interaction().expectOpenFile(other);
    w.mnu_Open->trigger();
    // Zins before Apfel is date order (01.01 before 02.01), not text order.
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Zins", "Apfel"}));
    EXPECT_EQ(store::SortField, "Datum");
    EXPECT_TRUE(arrowDrawnOn("Datum"));
    EXPECT_FALSE(arrowDrawnOn("Buchungstext"));

    // The next click on the old column sorts by it again.
    clickHeader("Buchungstext");
    // Ascending order here, because SortField was back on Datum before the click.
    EXPECT_EQ(column("Buchungstext"), (QStringList{"Apfel", "Zins"}));
}

TEST_F(MainGridTest, StatusTextCountsTheSelectedRow)
{
    std::vector<std::vector<Field>> bookings;
    // Twelve bookings on one date; the status text counts from one, so grid row 2 reads "Buchung 3
    // von 12".
    for (int i = 1; i <= 12; ++i)
        bookings.push_back({{"Beleg", QString::number(i)}, {"Datum", "01.01.2024"}});
    ledger::TFrm_Main& w = startWith(bookings);
    // A non-empty marker, so the test can see the cell click clear EditedRecordLine.
    store::EditedRecordLine = "alt";
    w.sgBill->selectRow(2);
    // Calls the cell click handler directly, as a click on the just-selected row would.
    w.sgBillCellClick(-1, 2);
    EXPECT_EQ(w.osb0->text(), " Buchung 3 von 12");
    EXPECT_TRUE(store::EditedRecordLine.isEmpty());
}

TEST_F(MainGridTest, BalanceAsOfTodayLeavesTomorrowOutWhateverTheSort)
{
    // The sort setting is written before the window starts, so the grid opens sorted by text.
    writeSetting("Sort", "SortBy", "Buchungstext");
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "3"}, {"Datum", "16.06.2024"}, {"Buchungstext", "A morgen"}, {"Aus", "50,00"}},
        {{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "C Lohn"}, {"Ein", "30,00"}},
        {{"Beleg", "2"}, {"Datum", "15.06.2024"}, {"Buchungstext", "B Brot"}, {"Aus", "2,50"}},
    });
    EXPECT_EQ(column("Buchungstext"), (QStringList{"A morgen", "B Brot", "C Lohn"}));
    // Balances still accumulate in date order: Lohn 01.06 +30,00 gives 30,00, Brot 15.06 -2,50
    // gives 27,50, and the 16.06 booking -50,00 gives -22,50.
    EXPECT_EQ(column("Bestand"), (QStringList{"-22,50", "27,50", "30,00"}));
    // CurrentBalance is in cents: 2750 is 27,50, the balance through 15.06.2024, the date the
    // label names, so the 16.06 booking is left out.
    EXPECT_EQ(store::CurrentBalance, 2750);
    EXPECT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): 27,50 €");
    // A balance at or above zero is drawn in green 0x008000.
    EXPECT_EQ(w.lbBestand->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    // All three bookings fall in June 2024, so both ends of the period name that month.
    EXPECT_EQ(w.lbBuchung->text(), "Buchungen - Juni 2024 bis Juni 2024");
}

TEST_F(MainGridTest, ExactCentsShowZeroInGreenAndNegativeInRed)
{
    // The amounts sum to exactly zero in cents (30 - 10 - 20); in binary floating point 0.3 - 0.1
    // - 0.2 lands just below zero and would turn the label red.
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Ein", "0,30"}},
        {{"Beleg", "2"}, {"Datum", "02.01.2024"}, {"Aus", "0,10"}},
        {{"Beleg", "3"}, {"Datum", "03.01.2024"}, {"Aus", "0,20"}},
    });
    EXPECT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): 0,00 €");
    EXPECT_EQ(w.lbBestand->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));

    store::BookingList->sfc("Ein", "abc", 0);  // no number: counts 0
    // CalcMoney recomputes the balance and labels from the booking list after the direct field
    // change.
    w.CalcMoney();
    EXPECT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): -0,30 €");
    // A negative balance turns the label red, 0xC62828.
    EXPECT_EQ(w.lbBestand->palette().color(QPalette::WindowText), QColor(0xC6, 0x28, 0x28));
    // The period follows the bookings, all in January 2024, not the 15.06 date of the balance.
    EXPECT_EQ(w.lbBuchung->text(), "Buchungen - Jan. 2024 bis Jan. 2024");
}

double relativeLuminance(const QColor& color)
{
    // Linearises an sRGB channel in 0..1 before weighting it into relative luminance, 0 for black
    // and 1 for white.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    // minmax of an initializer list returns values; the two-argument form would hand
    // back references to the temporaries.
    const auto [dark, light] = std::minmax({relativeLuminance(a), relativeLuminance(b)});
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (light + 0.05) / (dark + 0.05);
}

// Parameterised by the style file name written into the settings.
class BalanceColourTest : public MainGridTest, public ::testing::WithParamInterface<const char*> {};

// Each style keeps green for a balance at or above zero and red below it, in shades
// that stay readable on the style's own background; a missing style file too.
TEST_P(BalanceColourTest, GreenOrRedStaysReadableOnTheStyle)
{
    // The style is chosen in the settings before the window is created.
    writeSetting("Design", "Menu", GetParam());
    ledger::TFrm_Main& w = startWith({{{"Beleg", "1"}, {"Datum", "01.01.2024"}, {"Ein", "5,00"}}});
    const auto shown = [&w] {
        const QPalette palette = w.lbBestand->palette();
        return std::pair(palette.color(QPalette::WindowText), palette.color(QPalette::Window));
    };

    const auto [positive, background] = shown();
    EXPECT_GT(positive.green(), positive.red());
    // At least 3:1 against the label's own window colour; the colour name is printed on failure.
    EXPECT_GE(contrast(positive, background), 3.0) << positive.name().toStdString();

    // Turns the only income into -5,00, so the recomputed balance drops below zero.
    store::BookingList->sfc("Ein", "-5,00", 0);
    w.CalcMoney();
    const auto [negative, sameBackground] = shown();
    EXPECT_GT(negative.red(), negative.green());
    EXPECT_GE(contrast(negative, sameBackground), 3.0) << negative.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, BalanceColourTest, ::testing::Values("SlateClassico.style", "SlateDark.style",
                                                                     "Fehlt.style"));

TEST_F(MainGridTest, EmptyLedgerShowsZeroBalanceForThisMonth)
{
    // With no bookings the balance is 0,00 and the period is the month of the balance date.
    ledger::TFrm_Main& w = startWith({});
    EXPECT_EQ(w.sgBill->model()->rowCount(), 0);
    EXPECT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): 0,00 €");
    EXPECT_EQ(w.lbBuchung->text(), "Buchungen - Juni 2024 bis Juni 2024");
}

TEST_F(MainGridTest, SortDataListPutsRecordsInDateOrder)
{
    ledger::TFrm_Main& w = startWith({
        {{"Beleg", "2"}, {"Datum", "02.01.2024"}},
        {{"Beleg", "1"}, {"Datum", "01.01.2024"}},
    });
    // SortDataList reorders the booking list itself: Beleg 1, dated 01.01, moves to position 0.
    w.SortDataList();
    EXPECT_EQ(store::BookingList->gfc("Beleg", 0), "1");
    EXPECT_EQ(store::BookingList->gfc("Beleg", 1), "2");
    // dd.mm.yyyy becomes yyyymmdd, so plain string comparison orders by date.
    EXPECT_EQ(ledger::DateSortKey("05.03.2021"), "20210305");
}

}  // namespace
