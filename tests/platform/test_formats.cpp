/*
 * Tests the German-style conversions between text and cents, whole numbers, dates and times. Each
 * test runs a table of inputs through one function and streams the input into the failure message,
 * so a failing row names itself. The parsers return an empty optional on text they refuse, while
 * their throwing counterparts raise a ConversionError carrying a German message. The last test
 * sets both Qt's default locale and the C runtime locale to English and then to German and expects
 * identical output, so none of these functions may follow the machine's locale.
 */
#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

#include "platform/formats.h"
#include "platform/guard.h"
#include "tests/support/scripted_interaction.h"

using namespace platform;

namespace {

// One row of the cents table; an empty cents value means parseCents must refuse the text.
struct CentsCase {
    const char* text;
    std::optional<qint64> cents;
};

// Half to even is judged on the digits after the cent: in "1,015" the cent digit 1 is odd, so the
// value rounds up to 102, while in "1,025" the digit 2 is even, so it stays 102. Any digit beyond
// the exact half, as in "0,1251", rounds up. The row ending in ",07" is exactly the largest qint64
// in cents, so one cent more must be refused. The dot is accepted only as grouping in rows such as
// "1.234,5".
const CentsCase centsCases[] = {
    {"1,015", 102},        // half to even, decided on the decimal digits
    {"1,025", 102},
    {"0,125", 12},
    {"0,375", 38},
    {"0,1251", 13},        // above half
    {"0,12500", 12},
    {"1234,567", 123457},
    {"-5", -500},
    {"+5", 500},
    {"-0,001", 0},
    {"1.234,5", 123450},
    {"1.234.567,89", 123456789},
    {"  12,3  ", 1230},
    {",5", 50},
    {"007", 700},
    {"92233720368547758,07", 9223372036854775807},
    {"92233720368547758,08", std::nullopt},  // overflow
    {"12.50", std::nullopt},                 // "." is no decimal separator
    {"1.23", std::nullopt},
    {"1.2345", std::nullopt},
    {"1234.567", std::nullopt},
    {".123", std::nullopt},
    {"abc", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"1,2,3", std::nullopt},
    {"5,", std::nullopt},
    {"-", std::nullopt},
    {"1 000", std::nullopt},
    {"1e3", std::nullopt},
    {"--1", std::nullopt},
};

// Each text is first decoded from UTF-8, so every row reaches parseCents as the same QString on
// any platform.
TEST(Formats, ParseCentsRoundsHalfToEvenAndRefusesOtherFormats) {
    for (const auto& c : centsCases) {
        EXPECT_EQ(parseCents(QString::fromUtf8(c.text)), c.cents) << c.text;
    }
}

// FAIL() is reached only if centsFromText returns normally; the message quotes the refused text
// unchanged.
TEST(Formats, CentsFromTextNamesTheTextInItsError) {
    try {
        centsFromText(QStringLiteral("12.50"));
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("'12.50' ist kein gültiger Gleitkommawert."));
    }
}

// The sign is kept when the whole part is zero, so -1 prints as "-0,01", but 0 never prints as
// "-0,00".
TEST(Formats, FormatCentsNeverShowsMinusZero) {
    const std::pair<qint64, const char*> cases[] = {
        {123450, "1234,50"}, {-500, "-5,00"}, {0, "0,00"}, {-1, "-0,01"}, {7, "0,07"},
    };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(formatCents(cents), QString::fromUtf8(text)) << cents;
    // Only the Grouped variant puts a dot between thousands; 99999 has no thousands, so it gets no
    // dot.
    EXPECT_EQ(formatCentsGrouped(123450), QStringLiteral("1.234,50"));
    EXPECT_EQ(formatCentsGrouped(-123456789), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(formatCentsGrouped(99999), QStringLiteral("999,99"));
    // The smallest qint64 still prints in full, although its magnitude has no positive qint64.
    EXPECT_EQ(formatCents(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758,08"));
}

// Balances of absurd amounts must not wrap round to the other sign.
TEST(Formats, AddCentsStopsAtTheEndsOfTheRange) {
    // addCents saturates, and its lower end is -Max rather than the type's minimum, so min + 0
    // gives -Max. Opposite extremes cancel to 0 with no clamping.
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    const struct {
        qint64 a, b, sum;
    } cases[] = {
        {150, -200, -50}, {Max, 1, Max}, {Max, Max, Max}, {-Max, -1, -Max}, {-Max, -Max, -Max},
        {Max, -Max, 0},   {std::numeric_limits<qint64>::min(), 0, -Max},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addCents(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Zeros after the second decimal are allowed ("10,120"); any nonzero digit there makes the amount
// finer than a cent. Blanks and grouping are accepted as in parseCents.
TEST(Formats, WholeCentsHaveNoDigitBeyondTheSecondDecimal) {
    for (const char* whole : {"10", "10,1", "10,13", "10,120", "-0,50000", " 1.234,56 ", ",5"})
        EXPECT_TRUE(isWholeCents(QString(whole))) << whole;
    for (const char* finer : {"10,125", "-10,125", "0,001", "10,12001", " 0,005 "})
        EXPECT_FALSE(isWholeCents(QString(finer))) << finer;
}

// Surrounding blanks are allowed. A comma, a grouping dot, trailing letters, a lone sign, or one
// past the largest qint64 are all refused.
TEST(Formats, ParseInt64IsStrict) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"42", 42}, {"-42", -42}, {" 7 ", 7}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt}, {"4,2", std::nullopt}, {"1.000", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseInt64(QString::fromUtf8(text)), value) << text;
}

// A default-constructed, invalid date marks a row that parseDate must refuse.
struct DateCase {
    const char* text;
    QDate date;  // invalid: not a date
};

TEST(Formats, ParseDateFollowsTheDateRules) {
    // A fixed today makes the year-less rows and the two-digit-year rows deterministic. With 2024,
    // "74" goes 50 years back to 1974, and "73" goes 49 years ahead to 2073.
    const QDate today(2024, 6, 15);
    const DateCase cases[] = {
        {"1.2.2020", QDate(2020, 2, 1)},
        {"1.2.2020.", QDate(2020, 2, 1)},
        {"01 . 02 . 2020", QDate(2020, 2, 1)},
        {" 1.2.2020 . ", QDate(2020, 2, 1)},
        {"1.2", QDate(2024, 2, 1)},
        {"1.2  ", QDate(2024, 2, 1)},
        {"1.2.74", QDate(1974, 2, 1)},   // 50 years back ...
        {"1.2.73", QDate(2073, 2, 1)},   // ... 49 years ahead
        {"1.2.20", QDate(2020, 2, 1)},
        {"1.2.5", QDate(2005, 2, 1)},
        {"1.2.020", QDate(20, 2, 1)},    // three digits taken as written
        {"29.2.2024", QDate(2024, 2, 29)},
        {"0001.0002.2020", QDate(2020, 2, 1)},
        {"1.2.", QDate()},
        {"1.2 .", QDate()},
        {"31.02.2020", QDate()},
        {"29.2.2023", QDate()},
        {"1.13.2020", QDate()},
        {"0.1.2020", QDate()},
        {"1.1.0", QDate(2000, 1, 1)},
        {"1.1.0000", QDate()},
        {"1/2/2020", QDate()},
        {"2020", QDate()},
        {"1.2.2020 x", QDate()},
        {"1.2.2020..", QDate()},
        {"1.2.12345", QDate()},
        {"1..2020", QDate()},
        {"", QDate()},
        {".", QDate()},
    };
    // The failure message dereferences parsed only when EXPECT_FALSE fails, which is when a value
    // is present, because gtest evaluates the streamed text only on failure.
    for (const auto& c : cases) {
        const auto parsed = parseDate(QString::fromUtf8(c.text), today);
        if (c.date.isValid())
            EXPECT_EQ(parsed, c.date) << c.text;
        else
            EXPECT_FALSE(parsed.has_value()) << c.text << " gave " << qPrintable(parsed->toString());
    }
}

// The window follows today: from 2070, year 20 is 50 years back and gives 2020; from 2071, 2020
// would be 51 years back, so it becomes 2120.
TEST(Formats, TwoDigitYearWindowMovesWithToday) {
    EXPECT_EQ(parseDate("1.2.20", QDate(1971, 1, 1)), QDate(2020, 2, 1));
    EXPECT_EQ(parseDate("1.2.20", QDate(2070, 1, 1)), QDate(2020, 2, 1));
    EXPECT_EQ(parseDate("1.2.20", QDate(2071, 1, 1)), QDate(2120, 2, 1));
}

// dateFromText takes today from the scripted interaction's clock, so "5.6" gets the year 2031. A
// trailing dot with no year after it is refused.
TEST(Formats, DateFromTextUsesTodayOfTheSeamAndThrowsGerman) {
    ScriptedInteractionScope scripted;
    scripted->setNow(QDateTime(QDate(2031, 3, 4), QTime(9, 0)));
    EXPECT_EQ(dateFromText("5.6"), QDate(2031, 6, 5));
    try {
        dateFromText("5.6.");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("'5.6.' ist kein gültiges Datum."));
    }
}

TEST(Formats, DateAndTimeTexts) {
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    // Years below 1000 are padded to four digits, and an invalid date gives an empty string.
    EXPECT_EQ(formatDate(QDate(99, 12, 31)), QStringLiteral("31.12.0099"));
    EXPECT_EQ(formatDate(QDate()), QString());
    // Seconds are dropped, not rounded, so 7:05:59 shows as 07:05.
    EXPECT_EQ(formatTime(QTime(7, 5, 59)), QStringLiteral("07:05"));
}

// Every text above must come out the same whatever locale the machine runs in.
TEST(Formats, DoNotDependOnTheMachineLocale) {
    // The sample covers both formatters and both parsers. "1.2.3" has a one-digit year, which
    // becomes 2003 when today is in 2024.
    auto sample = [] {
        return QStringList{formatCents(123450), formatCentsGrouped(123456789), formatDate(QDate(2024, 3, 5)),
                           formatTime(QTime(13, 7)),
                           QString::number(parseCents("1.234,56").value_or(-1)),
                           formatDate(parseDate("1.2.3", QDate(2024, 1, 1)).value_or(QDate()))};
    };
    const QStringList expected{"1234,50", "1.234.567,89", "05.03.2024", "13:07", "123456", "01.02.2003"};

    // Both Qt's default locale and the C runtime locale are set, since either could change how
    // numbers and dates are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(sample(), expected);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when de_DE.UTF-8 is not installed, and then the C.UTF-8 locale is
    // used instead.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(sample(), expected);
}

}  // namespace
