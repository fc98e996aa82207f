/*
 * Checks platform collation against German case-insensitive order. Case is ignored, but an umlaut
 * is not equal to its base letter, only sorted beside it. compareText, collationKey and Qt's
 * German collator must give the same order for every pair of fixed and seeded random strings.
 */
#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/collation.h"

using namespace platform;

namespace {

// Covers the empty string, a leading blank, digits, punctuation, ß next to ss, accents and a Greek
// letter.
const QStringList words{
    "Zebra", "äpfel", "Apfel", "apfel", "Ärger", "arg", "Öl", "Ober", "ober", "Straße", "Strasse",
    "strasse", "Strauß", "zahl", "Zahl", "über", "Ufer", "uber", "Müller", "Mueller", "Muller", "",
    " Leer", "10 Euro", "9 Euro", "Miete: Wohnung", "Miete:Garage", "a-b", "ab", "É", "e", "z", "Ω",
};

// Equality ignores case only, while ordering puts Ä with A, before B.
TEST(Collation, GermanOrderIgnoresCaseButNotUmlauts) {
    EXPECT_EQ(compareText("apfel", "Apfel"), 0);
    EXPECT_TRUE(sameText("ÄRGER", "ärger"));
    EXPECT_FALSE(sameText("Ärger", "Arger"));
    EXPECT_LT(compareText("Apfel", "äpfel"), 0);
    EXPECT_LT(compareText("äpfel", "Birne"), 0);   // umlaut sorts with its base letter
    EXPECT_LT(compareText("Öl", "Pfeffer"), 0);
    EXPECT_LT(compareText("zahl", "Zebra"), 0);
    EXPECT_GT(compareText("Zebra", "apfel"), 0);
}

// The row index sorts by keys, lists search with compareText: both must agree,
// and with Qt's own German case-insensitive collator, on every pair.
TEST(Collation, KeyOrderEqualsCompareOrder) {
    QCollator qtCollator(QLocale(QLocale::German, QLocale::Germany));
    qtCollator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList samples = words;
    QRandomGenerator random(20240615);  // fixed seed: the same strings every run
    const QString alphabet = QStringLiteral("aAäÄbBoOöÖsSß ß-.:09éE");
    // bounded(6) gives lengths 0 to 5, so empty random strings occur too.
    for (int i = 0; i < 200; ++i) {
        QString s;
        for (int n = random.bounded(6); n > 0; --n)
            s += alphabet.at(random.bounded(int(alphabet.size())));
        samples.append(s);
    }
    for (const QString& a : samples) {
        for (const QString& b : samples) {
            const int byCompare = compareText(a, b);
            // Reduced to -1, 0 or 1; since it is compared to compareText exactly, compareText must
            // return only those three values.
            const int byKey = (collationKey(a) > collationKey(b)) - (collationKey(a) < collationKey(b));
            const int byQCollator = qtCollator.compare(a, b);
            ASSERT_EQ(byKey, byCompare) << qPrintable(a) << " / " << qPrintable(b);
            // QCollator's result is reduced to its sign before the comparison.
            ASSERT_EQ((byQCollator > 0) - (byQCollator < 0), byCompare) << qPrintable(a) << " / " << qPrintable(b);
        }
    }
}

TEST(Collation, LowerCaseGerman) {
    EXPECT_EQ(lowerText("ÄRGER Über"), QStringLiteral("ärger über"));
}

}  // namespace
