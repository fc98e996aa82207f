/*
 * Checks that SortedTextList keeps German collation order, with umlauts next to their base letter.
 * Entries that differ only in letter case count as equal, and a removed entry can be added again
 * in another case.
 */
#include <gtest/gtest.h>

#include "store/sorted_text_list.h"

using store::SortedTextList;

TEST(SortedTextList, KeepsGermanOrderAndIgnoresEqualEntries) {
    SortedTextList list;
    for (const QString& text : {"Zeitung", "auto", "Äpfel", "Apfel", "Miete:Garage", "Miete"})
        EXPECT_TRUE(list.add(text)) << text.toStdString();
    EXPECT_FALSE(list.add("AUTO"));
    EXPECT_FALSE(list.add("miete:garage"));

    EXPECT_EQ(list.items(), QStringList({"Apfel", "Äpfel", "auto", "Miete", "Miete:Garage", "Zeitung"}));
    EXPECT_EQ(list.indexOf("ZEITUNG"), 5);
    EXPECT_EQ(list.indexOf("Fehlt"), -1);

    list.removeAt(list.indexOf("auto"));
    EXPECT_FALSE(list.contains("Auto"));
    EXPECT_TRUE(list.add("Auto"));
    EXPECT_EQ(list.at(2), "Auto");
}
