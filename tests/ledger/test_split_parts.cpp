/*
 * Exercises the split-booking helpers that turn a booking's parts into one stored text and back.
 * It covers the cleaning that keeps typed separators out of stored values, the cent sums and open
 * rest shown while parts are entered, and exact amounts in ten-thousandths. Records built or
 * edited from a SplitBookingInput are compared with rows made by storedRow from field numbers and
 * values.
 */
#include <gtest/gtest.h>

#include "ledger/split_parts.h"
#include "ledger_rows.h"
#include "platform/guard.h"
#include "store/qk_csv.h"

namespace {

using testing_ledger::standardLedger;
using testing_ledger::storedRow;

// F and V appear only in typed input below, where both partTextFromMemo and cleanPartValue turn
// each into a space.
const QChar F(0x0001);
const QChar V(0x0008);
const QChar E(0x0005);  // after every value of a part
const QChar S(0x0006);  // between parts
const QChar B(0x0002);  // line break inside a part's text

// Each part is person, text, category, amount. The second part's text holds a B, and its category
// ends in a colon.
const QList<ledger::SplitPart> twoParts = {
    {"Anna", "Brot", "Lebensmittel:Bäcker", "3,50"},
    {"Ben", QString("Hefte") + B + "Stifte", "Schule:", "12"},
};
// Every value ends in E, even the last of a part, and S stands only between parts. The B inside
// the text is stored unchanged.
const QString twoPartsText = QString("Anna") + E + "Brot" + E + "Lebensmittel:Bäcker" + E + "3,50" + E + S + "Ben" + E
                             + "Hefte" + B + "Stifte" + E + "Schule:" + E + "12" + E;

TEST(SplitParts, JoinAndParseUseTheStoredFormat) {
    EXPECT_EQ(ledger::joinSplitParts(twoParts), twoPartsText);
    EXPECT_EQ(ledger::parseSplitParts(twoPartsText), twoParts);
    // Empty values still get their E, so an all-empty part joins to S and four E and parses back
    // as a part rather than vanishing.
    const QList<ledger::SplitPart> emptyPerson = {{"", "Miete", "Wohnen:", "500"}, {"", "", "", ""}};
    EXPECT_EQ(ledger::joinSplitParts(emptyPerson), QString(E) + "Miete" + E + "Wohnen:" + E + "500" + E + S + E + E + E + E);
    EXPECT_EQ(ledger::parseSplitParts(ledger::joinSplitParts(emptyPerson)), emptyPerson);
    // Empty text means no parts, not one empty part.
    EXPECT_TRUE(ledger::parseSplitParts("").isEmpty());
}

TEST(SplitParts, TypedSeparatorsNeverReachAPart) {
    struct Case {
        QString typed;
        QString asText;   // as a part's text
        QString asValue;  // as person, category or amount
    };
    // Line breaks of any kind become B in a text but a space in a value. E, S, F and V become
    // spaces in both, and a typed B stays only in a text.
    const Case cases[] = {
        {"a\nb", QString("a") + B + "b", "a b"},
        {"a\r\nb", QString("a") + B + "b", "a b"},
        {"a\rb", QString("a") + B + "b", "a b"},
        {QString("a") + F + "b" + V + "c", "a b c", "a b c"},
        {QString("a") + E + "b" + S + "c", "a b c", "a b c"},
        {QString("a") + B + "b", QString("a") + B + "b", "a b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ledger::partTextFromMemo(c.typed), c.asText) << c.typed.toStdString();
        EXPECT_EQ(ledger::cleanPartValue(c.typed), c.asValue) << c.typed.toStdString();
    }
    EXPECT_EQ(ledger::memoFromPartText(QString("Hefte") + B + "Stifte"), "Hefte\nStifte");
    // What a part holds after a round trip through the grid is still one value each.
    const QList<ledger::SplitPart> dirty = {{QString("A") + E + "nna", "x\r\ny", QString("K") + S + ":", "1\n"}};
    // Joining cleans each value first, so no separator leaks and the round trip gives one part.
    // The trailing line break of "1\n" becomes a kept space, not trimmed away.
    EXPECT_EQ(ledger::parseSplitParts(ledger::joinSplitParts(dirty)),
              (QList<ledger::SplitPart>{{"A nna", QString("x") + B + "y", "K :", "1 "}}));
}

TEST(SplitParts, RecalculationAddsExactlyAndShowsSumAndDifferenceInCents) {
    struct Case {
        QStringList amounts;
        QString total;
        QString label;
        QString difference;
    };
    // Difference is total minus sum. An empty total shows no difference, and "abc" counts as zero.
    // Sums stay exact until one rounding: 0,005 alone gives half a cent, rounded to even 0,00,
    // while 0,02 − 0,005 = 1,5 cents gives 0,02.
    const Case cases[] = {
        {{""}, "", "0,00 €", "0,00"},
        {{""}, "100", "0,00 € (Differenz: 0,00)", "0,00"},
        {{"30", "45,5"}, "100", "75,50 € (Differenz: 24,50)", "24,50"},
        {{"80"}, "100", "80,00 € (Differenz: 20,00)", "20,00"},
        {{"0,1", "0,2"}, "0,3", "0,30 € (Differenz: 0,00)", "0,00"},
        {{"10", "5"}, "", "15,00 €", "0,00"},
        {{"10"}, "abc", "10,00 € (Differenz: -10,00)", "-10,00"},
        // Added exactly and rounded once, half to even.
        {{"0,005", "0,005"}, "1", "0,01 € (Differenz: 0,99)", "0,99"},
        {{"0,015", "0,015"}, "", "0,03 €", "0,00"},
        {{"0,005"}, "0,02", "0,00 € (Differenz: 0,02)", "0,02"},
        {{"-0,015"}, "", "-0,02 €", "0,00"},
    };
    for (const Case& c : cases) {
        const ledger::PartsRecalc r = ledger::recalcParts(c.amounts, c.total, "€");
        EXPECT_EQ(r.label, c.label) << c.amounts.join('|').toStdString();
        EXPECT_EQ(r.difference, c.difference) << c.amounts.join('|').toStdString();
    }
    // Unlike an unreadable total, an unreadable amount throws.
    EXPECT_THROW(ledger::recalcParts({"5", "abc"}, "10", "€"), platform::ConversionError);
}

TEST(SplitParts, OpenRestForTheBookingDialogCaption) {
    struct Case {
        QStringList amounts;
        QString total;
        QString rest;
    };
    // Rest is total minus the entered amounts, negative when overshot. With an empty total it is
    // empty as soon as any amount is entered, but "0,00" when none is.
    const Case cases[] = {
        {{""}, "100", "100,00"}, {{""}, "", "0,00"},          {{"30"}, "100", "70,00"},
        {{"30", "80"}, "100", "-10,00"}, {{"30"}, "", ""},          {{"", "5"}, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ledger::openRest(c.amounts, c.total), c.rest) << c.amounts.join('|').toStdString();
}

TEST(SplitParts, TenThousandthsAreExact) {
    // Dots group thousands, so "1.234,5" is 12345000. A fifth decimal is rounded half to even:
    // 0,00005 is 0.5 and gives 0, 0,00015 is 1.5 and gives 2.
    const std::pair<QString, qint64> cases[] = {
        {"20,005", 200050}, {"30", 300000},    {"12,5", 125000},     {"-3", -30000},
        {"1.234,5", 12345000}, {" 0,00005", 0}, {"0,00015", 2},      {"0,000051", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ledger::parseTenThousandths(text), value) << text.toStdString();
    EXPECT_FALSE(ledger::parseTenThousandths("abc"));
    EXPECT_FALSE(ledger::parseTenThousandths("12.50,"));
    // 92233720368547758 times 10000 exceeds qint64's largest value.
    EXPECT_FALSE(ledger::parseTenThousandths("92233720368547758,07"));  // no room for four places
    EXPECT_THROW(ledger::tenThousandthsFromText("1,2,3"), platform::ConversionError);

    const std::pair<qint64, QString> formats[] = {{125000, "12,5"}, {1000000, "100"}, {-5000, "-0,5"}, {1, "0,0001"}};
    for (const auto& [value, text] : formats)
        EXPECT_EQ(ledger::formatTenThousandths(value), text);
}

TEST(SplitParts, NewRecordHasTheFieldsInOrder) {
    const store::TcsvList list = standardLedger();
    ledger::SplitBookingInput in{"7", QDate(2024, 2, 3), "Einkauf", "Markt", "100", twoParts};
    // Fields come in the order listed, not by number. The total is written with two decimals,
    // "12,345" rounding to "12,34", and an empty receipt leaves its field out of the row entirely.
    EXPECT_EQ(ledger::buildSplitRecord(list, in, "12"),
              storedRow({{1, "7"}, {2, "03.02.2024"}, {3, "Einkauf"}, {5, "Markt"}, {10, "Splitt"}, {4, "Splittbuchung"},
                         {7, "100,00"}, {9, "12"}, {11, twoPartsText}}));
    in.beleg.clear();
    in.total = "12,345";
    EXPECT_EQ(ledger::buildSplitRecord(list, in, "13"),
              storedRow({{2, "03.02.2024"}, {3, "Einkauf"}, {5, "Markt"}, {10, "Splitt"}, {4, "Splittbuchung"},
                         {7, "12,34"}, {9, "13"}, {11, twoPartsText}}));
}

TEST(SplitParts, EditedRecordKeepsIdAndOtherFieldsInPlace) {
    store::TcsvList list = standardLedger();
    list.DataList << storedRow({{1, "7"}, {2, "03.02.2024"}, {3, "Alt"}, {5, "Markt"}, {10, "Splitt"}, {4, "Splittbuchung"},
                                {6, "1,00"}, {7, "100,00"}, {9, "12"}, {11, twoPartsText}, {8, "-100,00"}, {12, "x.pdf"}});
    const ledger::SplitBookingInput in{"", QDate(2024, 3, 1), "Neu", "Laden", "50", {twoParts.first()}};
    const QString expected = storedRow({{1, ""}, {2, "01.03.2024"}, {3, "Neu"}, {5, "Laden"}, {10, "Splitt"},
                                        {4, "Splittbuchung"}, {6, ""}, {7, "50,00"}, {9, "12"},
                                        {11, QString("Anna") + E + "Brot" + E + "Lebensmittel:Bäcker" + E + "3,50" + E},
                                        {8, "-100,00"}, {12, "x.pdf"}});
    // Editing keeps fields the input does not set (8, 12) and the number-9 id. Fields it sets but
    // leaves empty stay as empty fields, and the list's row is replaced as well as returned.
    EXPECT_EQ(ledger::updateSplitRecord(list, 0, in), expected);
    EXPECT_EQ(list.DataList.at(0), expected);
}

}  // namespace
