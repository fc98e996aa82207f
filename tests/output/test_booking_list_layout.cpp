// Which bookings go on which sheet of the printed list, and where a sheet puts them.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <numeric>

#include "output/booking_list_layout.h"
#include "platform/guard.h"
#include "print_ledger.h"

namespace {

using namespace testing_print;

const QString InMarch = QStringLiteral("15.03.2024");
const QString InFebruary = QStringLiteral("15.02.2024");

QStringList repeated(const QString& date, int count) {
    QStringList dates;
    for (int i = 0; i < count; ++i)
        dates << date;
    return dates;
}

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

void PrintTo(const PaginationCase& c, std::ostream* os) { *os << c.name; }

class PaginationTest : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTest, PlacesTheRowsOfThePeriodOnPagesOf29) {
    const PaginationCase& c = GetParam();
    setLedger(c.dates);
    setPeriod(c.from, c.to);
    output::BookingListLayout layout;
    ASSERT_EQ(layout.countPages(), int(c.pages.size()));
    for (size_t page = 0; page < c.pages.size(); ++page)
        EXPECT_EQ(layout.rowsOfPage(int(page + 1)), c.pages[page]) << "page " << page + 1;
}

const QDate March1(2024, 3, 1);
const QDate March31(2024, 3, 31);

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

TEST(BookingListLayoutTest, ABookingDateThatIsNoDateStopsTheCountWithAConversionError) {
    setLedger({InMarch, QStringLiteral("32.13.2024")});
    setPeriod(March1, March31);
    output::BookingListLayout layout;
    EXPECT_THROW(layout.countPages(), platform::ConversionError);
}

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
    EXPECT_LE(metrics.horizontalAdvance(cut), 150);
    // One character more would not have fitted.
    EXPECT_GT(metrics.horizontalAdvance(text.left(cut.size() - 2) + QStringLiteral("...")), 150);

    EXPECT_EQ(output::FitText(text, metrics.horizontalAdvance(QStringLiteral("...")) - 1, metrics), QString());
}

// --- the drawn sheet ---

bool inkIn(const QImage& image, const QRect& area) {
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
    image.fill(Qt::red);  // the page must paint its own white
    QPainter painter(&image);
    layout.drawPage(painter, page, QStringLiteral("Ausdruck vom 15.06.2024, 12:00"));
    return image;
}

// Row k (1-based) of a page starts at y 290 + 57 (k - 1); its text band lies inside.
QRect textBand(int row, int left, int right) {
    const int y = 290 + 57 * (row - 1);
    return QRect(QPoint(left, y + 2), QPoint(right, y + 36));
}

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

TEST(BookingListLayoutTest, SeparatorUnderAPlacedRowOnlyWhenTheGridGoesOn) {
    const QRect underSecondRow(2800, 347 + 38 + 2, 1, 1);
    const QRect underFirstRow(2800, 290 + 38 + 2, 1, 1);

    setLedger({InMarch, InMarch});
    setPeriod(March1, March31);
    QImage image = drawnPage(1);
    EXPECT_TRUE(inkIn(image, underFirstRow));
    EXPECT_FALSE(inkIn(image, underSecondRow)) << "the last row of the list has none";

    setLedger({InMarch, InMarch, InFebruary});
    image = drawnPage(1);
    EXPECT_TRUE(inkIn(image, underSecondRow)) << "a further row exists, though outside the period";
}

}  // namespace
