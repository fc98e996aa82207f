// Which bookings go on which sheet of the printed list, and where a sheet puts them.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <array>
#include <numeric>
#include <string>

#include "output/booking_list_layout.h"
#include "platform/guard.h"
#include "print_ledger.h"
#include "tests/support/recorded_text.h"

namespace {

using namespace testing_print;

// A date inside the March period used by most cases, and one before it.
const QString InMarch = QStringLiteral("15.03.2024");
const QString InFebruary = QStringLiteral("15.02.2024");

QStringList repeated(const QString& date, int count) {
    QStringList dates;
    for (int i = 0; i < count; ++i)
        dates << date;
    return dates;
}

// Both ends are included, so rowRange(0, 28) gives the 29 rows of a full page.
std::vector<qint64> rowRange(qint64 first, qint64 last) {
    std::vector<qint64> rows(size_t(last - first + 1));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

struct PaginationCase {
    const char* name;
    QStringList dates;
    QDate from;
    QDate to;
    std::vector<std::vector<qint64>> pages;  // grid rows of each page
};

// Lets gtest name a failing case by its name and not by its bytes.
void PrintTo(const PaginationCase& c, std::ostream* os) { *os << c.name; }

class PaginationTest : public ::testing::TestWithParam<PaginationCase> {};

// setLedger puts record i at grid row i with DownSort on, so the grid rows listed in a case are
// also record numbers.
TEST_P(PaginationTest, PlacesTheRowsOfThePeriodOnPagesOf29) {
    const PaginationCase& c = GetParam();
    setLedger(c.dates);
    setPeriod(c.from, c.to);
    output::BookingListLayout layout;
    // Every test here calls countPages before asking for the rows of a page or drawing one.
    ASSERT_EQ(layout.countPages(), int(c.pages.size()));
    for (size_t page = 0; page < c.pages.size(); ++page)
        EXPECT_EQ(layout.rowsOfPage(int(page + 1)), c.pages[page]) << "page " << page + 1;
}

const QDate March1(2024, 3, 1);
const QDate March31(2024, 3, 31);

// One page is counted even when no row falls in the period or the period runs backwards. Both
// bounds belong to the period, and rows outside it are skipped without leaving a gap.
INSTANTIATE_TEST_SUITE_P(
    Periods, PaginationTest,
    ::testing::Values(
        PaginationCase{"exactly29", repeated(InMarch, 29), March1, March31, {rowRange(0, 28)}},
        PaginationCase{"the30thBeginsPage2", repeated(InMarch, 30), March1, March31, {rowRange(0, 28), {29}}},
        PaginationCase{"noBookings", {}, March1, March31, {{}}},
        PaginationCase{"firstDayAfterLastDay", repeated(InMarch, 5), March31, March1, {{}}},
        PaginationCase{"rowsOutsideLeaveNoGap",
                       {InFebruary, InMarch, QStringLiteral("01.04.2024"), InMarch},
                       March1,
                       March31,
                       {{1, 3}}},
        PaginationCase{"bothBoundsBelongToThePeriod",
                       {QStringLiteral("01.03.2024"), QStringLiteral("29.02.2024"), QStringLiteral("31.03.2024")},
                       March1,
                       March31,
                       {{0, 2}}},
        PaginationCase{"shortAndSpacedDatesCountByTheDayTheyName",
                       {QStringLiteral("1.3.24"), QStringLiteral("29.2.24"), QStringLiteral(" 5.3.2024"),
                        QStringLiteral("1.4.24")},
                       March1,
                       March31,
                       {{0, 2}}},
        PaginationCase{"fullPageFollowedOnlyByRowsOutside",
                       repeated(InMarch, 29) + repeated(InFebruary, 2),
                       March1,
                       March31,
                       {rowRange(0, 28), {}}},
        PaginationCase{"longListSkipsAcrossPages",
                       repeated(InMarch, 40) + repeated(InFebruary, 100) + repeated(InMarch, 20),
                       March1,
                       March31,
                       {rowRange(0, 28), [] {
                            // Page 2 of the long list holds the last 11 March rows of the first
                            // block (29–39) and the first 18 of the second (140–157), which make
                            // 29 rows; rows 158 and 159 go to page 3.
                            auto rows = rowRange(29, 39);
                            const auto tail = rowRange(140, 157);
                            rows.insert(rows.end(), tail.begin(), tail.end());
                            return rows;
                        }(),
                        {158, 159}}},
        PaginationCase{"pagesBeginAfterManyRowsBeforeThePeriod",
                       repeated(InFebruary, 100) + repeated(InMarch, 30),
                       March1,
                       March31,
                       {rowRange(100, 128), {129}}}),
    [](const ::testing::TestParamInfo<PaginationCase>& info) { return std::string(info.param.name); });

// Bottom-up, grid row r shows record 2 − r, so the two March records stand at grid rows 0 and 1,
// and the February record 0 is at grid row 2 and left out.
TEST(BookingListLayoutTest, FollowsTheGridsSortDirection) {
    setLedger({InFebruary, InMarch, InMarch});
    setPeriod(March1, March31);
    for (const bool down : {true, false}) {
        store::DownSort = down;
        output::BookingListLayout layout;
        layout.countPages();
        // Grid rows: records 0,1,2 top-down, or 2,1,0 bottom-up; record 0 is outside.
        EXPECT_EQ(layout.rowsOfPage(1), down ? std::vector<qint64>({1, 2}) : std::vector<qint64>({0, 1}));
    }
}

// The day and month are out of range, so the date cannot be converted and countPages throws
// instead of counting.
TEST(BookingListLayoutTest, ABookingDateThatIsNoDateStopsTheCountWithAConversionError) {
    setLedger({InMarch, QStringLiteral("32.13.2024")});
    setPeriod(March1, March31);
    output::BookingListLayout layout;
    EXPECT_THROW(layout.countPages(), platform::ConversionError);
}

// Empty text stays empty, and text that just fits is kept whole. Otherwise characters come off the
// end until the rest and "..." fit, and when not even "..." fits the result is empty.
TEST(BookingListLayoutTest, FitTextCutsFromTheEndAndAddsDotsOnlyWhenNeeded) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(38);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("Miete für die Wohnung im März");

    EXPECT_EQ(output::FitText({}, 100, metrics), QString());
    EXPECT_EQ(output::FitText(text, metrics.horizontalAdvance(text), metrics), text);

    const QString cut = output::FitText(text, 150, metrics);
    ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(text.startsWith(cut.chopped(3)));
    // The shortened text with its dots must stay within the 150 allowed.
    EXPECT_LE(metrics.horizontalAdvance(cut), 150);
    // One character more would not have fitted.
    EXPECT_GT(metrics.horizontalAdvance(text.left(cut.size() - 2) + QStringLiteral("...")), 150);

    EXPECT_EQ(output::FitText(text, metrics.horizontalAdvance(QStringLiteral("...")) - 1, metrics), QString());
}

// --- the drawn sheet ---

bool inkIn(const QImage& image, const QRect& area) {
    // Both corners of the area are checked, since QRect's right and bottom are the last pixels
    // inside it. Any pixel darker than mid grey counts as ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

QImage drawnPage(int page) {
    output::BookingListLayout layout;
    layout.countPages();
    QImage image(output::SheetWidth, output::SheetHeight, QImage::Format_RGB32);
    // The sheet is filled red first, so that the white found at (10, 10) must have been painted by
    // drawPage itself.
    image.fill(Qt::red);  // the page must paint its own white
    QPainter painter(&image);
    layout.drawPage(painter, page, QStringLiteral("Ausdruck vom 15.06.2024, 12:00"));
    return image;
}

// Row k (1-based) of a page starts at y 290 + 57 (k - 1); its text band lies inside.
QRect textBand(int row, int left, int right) {
    // Row 3, for example, starts at 290 + 2 × 57 = 404, so its band runs from y 406 to 440.
    const int y = 290 + 57 * (row - 1);
    return QRect(QPoint(left, y + 2), QPoint(right, y + 36));
}

// "12,50" is short. Ink must show at the right end of the Aus column, between 2450 and 2494, and
// none at its left end, between 2345 and 2395.
TEST(BookingListLayoutTest, DrawsTwoRowsInTheirBandsWithAmountsRightAligned) {
    setLedger({InMarch, InMarch});
    setPeriod(March1, March31);
    const QImage image = drawnPage(1);

    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_TRUE(inkIn(image, QRect(100, 100, 600, 38))) << "title";
    for (const int row : {1, 2}) {
        EXPECT_TRUE(inkIn(image, textBand(row, 585, 1170))) << "Buchungstext of row " << row;
        EXPECT_TRUE(inkIn(image, textBand(row, 2450, 2494))) << "Aus of row " << row;
        EXPECT_FALSE(inkIn(image, textBand(row, 2345, 2395))) << "Aus is right-aligned, row " << row;
    }
    EXPECT_FALSE(inkIn(image, textBand(3, 585, 1170))) << "no third row";
    EXPECT_TRUE(inkIn(image, QRect(100, 2022, 200, 34))) << "page number";
    EXPECT_TRUE(inkIn(image, QRect(2800, 2000, 1, 1))) << "frame bottom";
}

// Each check looks at one pixel at x 2800, 40 below the top of a row: 330 for row 1 and 387 for
// row 2.
TEST(BookingListLayoutTest, SeparatorUnderAPlacedRowOnlyWhenTheGridGoesOn) {
    const QRect underSecondRow(2800, 347 + 38 + 2, 1, 1);
    const QRect underFirstRow(2800, 290 + 38 + 2, 1, 1);

    setLedger({InMarch, InMarch});
    setPeriod(March1, March31);
    QImage image = drawnPage(1);
    EXPECT_TRUE(inkIn(image, underFirstRow));
    EXPECT_FALSE(inkIn(image, underSecondRow)) << "the last row of the list has none";

    // The February row is not printed but follows in the grid, so the second row now gets a
    // separator.
    setLedger({InMarch, InMarch, InFebruary});
    image = drawnPage(1);
    EXPECT_TRUE(inkIn(image, underSecondRow)) << "a further row exists, though outside the period";
}

// --- amounts are printed whole ---

// The amount columns: "Ein", "Aus", "Bestand", each 160 wide; an amount stands in the box
// from 3 past the column line to 6 before the next column.
struct AmountColumn {
    const char* field;
    int start;
};
// The columns start 160 apart, so each one ends where the next begins.
constexpr AmountColumn AmountColumns[] = {{"Ein", 2180}, {"Aus", 2340}, {"Bestand", 2500}};

std::vector<testing_paint::DrawnText> textsOfPage1() {
    output::BookingListLayout layout;
    layout.countPages();
    // TextRecorder keeps each drawn text with its box and pixel size, so amounts are checked as
    // texts and not as pixels.
    testing_paint::TextRecorder sheet(QSize(output::SheetWidth, output::SheetHeight));
    QPainter painter(&sheet);
    layout.drawPage(painter, 1, QStringLiteral("Ausdruck vom 15.06.2024, 12:00"));
    painter.end();
    return sheet.texts();
}

// The text drawn in row (1-based) between left and right, if any.
const testing_paint::DrawnText* textIn(const std::vector<testing_paint::DrawnText>& texts, int row, int left,
                                       int right) {
    // A text belongs to a cell when the centre of its box lies strictly inside the row's 38 high
    // band and between left and right; the first such text is returned.
    const int top = 290 + 57 * (row - 1);
    for (const testing_paint::DrawnText& text : texts) {
        const QPointF centre = text.box.center();
        if (centre.y() > top && centre.y() < top + 38 && centre.x() > left && centre.x() < right)
            return &text;
    }
    return nullptr;
}

void setAmountLedger(const std::vector<AmountRow>& rows) {
    setLedgerWithAmounts(rows);
    setPeriod(March1, March31);
}

double widthAt(const QString& text, int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    // The width is measured with hinting off, at the same pixel size as the drawn amount, for the
    // fit checks below.
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(text);
}

TEST(BookingListLayoutTest, AmountsArePrintedWholeInTheirColumnAtTheLargestSizeThatFits) {
    // Balances past 10.000,00 and 1.000.000,00, and amounts of 10.000,00 and more.
    const std::vector<AmountRow> rows = {
        {"Text", "12,50", "", "987,65"},
        {"Text", "", "10000,00", "12345,67"},
        {"Text", "25000,00", "", "1234567,89"},
        {"Text", "", "-150000,00", "-1000000,00"},
        {"Text", "", "9999999,99", "123456789012,34"},
    };
    setAmountLedger(rows);

    const auto texts = textsOfPage1();
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t k = 0; k < std::size(AmountColumns); ++k) {
            // k picks in, out and balance in the order of AmountColumns.
            const QString stored = std::array{rows[row].in, rows[row].out, rows[row].balance}[k];
            const AmountColumn& column = AmountColumns[k];
            const auto* drawn = textIn(texts, int(row + 1), column.start, column.start + 160);
            const std::string where = std::string(column.field) + " of row " + std::to_string(row + 1);
            if (stored.isEmpty()) {
                EXPECT_EQ(drawn, nullptr) << where;
                continue;
            }
            ASSERT_NE(drawn, nullptr) << where;
            EXPECT_EQ(drawn->text.toStdString(), stored.toStdString()) << where;
            // Half a unit of slack allows for the fractional boxes of the recorded text.
            EXPECT_GE(drawn->box.left(), column.start + 3 - 0.5) << where << ": clear of the column line";
            // The box from 3 past the column line to 6 before the next column runs from start + 3
            // to start + 154, and that is 151 wide, the limit checked next.
            EXPECT_NEAR(drawn->box.right(), column.start + 154, 0.5) << where << ": right-aligned";
            // Smaller only when it must be, and then no smaller than it must be.
            EXPECT_LE(widthAt(stored, drawn->pixelSize), 151) << where;
            if (drawn->pixelSize < 38)
                EXPECT_GT(widthAt(stored, drawn->pixelSize + 1), 151) << where;
        }
    }
    // "12,50" in the Ein column of row 1 fits at the row's size of 38 and keeps it.
    EXPECT_EQ(textIn(texts, 1, 2180, 2340)->pixelSize, 38) << "an amount that fits keeps the row's size";
    EXPECT_LT(textIn(texts, 2, 2500, 2660)->pixelSize, 38) << "a five-digit balance is made smaller";
}

TEST(BookingListLayoutTest, TextsAreStillShortenedBesideAWholeAmount) {
    const QString longText = QStringLiteral("Jahresabrechnung der Nebenkosten für die Wohnung im Erdgeschoss links");
    // The text column is shortened while both amounts of the same row are still printed in full.
    setAmountLedger({{longText, "", "12345,67", "-12345,67"}});

    const auto texts = textsOfPage1();
    const auto* text = textIn(texts, 1, 580, 1180);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text.endsWith(QStringLiteral("..."))) << text->text.toStdString();
    EXPECT_TRUE(longText.startsWith(text->text.chopped(3)));
    // Shortening the text does not change its size; it stays at 38.
    EXPECT_EQ(text->pixelSize, 38);
    EXPECT_EQ(textIn(texts, 1, 2340, 2500)->text, "12345,67");
    EXPECT_EQ(textIn(texts, 1, 2500, 2660)->text, "-12345,67");
}

}  // namespace
