// The rule by which every list of the user's names takes two names for one.

#include <gtest/gtest.h>

#include "platform/name_rule.h"

namespace {

// "Café" with one letter é and with e and a combining accent.
const QString CafeComposed = QString("Caf") + QChar(0x00E9);
const QString CafeDecomposed = QString("Cafe") + QChar(0x0301);

TEST(NameRule, FindsTheNameTheListTakesForTheOneAsked) {
    const platform::NameSet held({"Wohnen:Miete", CafeDecomposed, "Ärger", "Auto", "Straße", ""});
    struct Case {
        QString asked;
        qsizetype position;
    };
    const std::vector<Case> cases = {
        {"Wohnen:Miete", 0},
        {"WOHNEN:miete", 0},          // letter case aside
        {CafeComposed, 1},            // the Unicode form aside
        {"ärger", 2},
        {"Arger", -1},                // an umlaut is a letter of its own
        {"Aerger", -1},
        {"Auto ", -1},                // blanks count
        {" Auto", -1},
        {"Auto:", -1},
        {"Autobahn", -1},
        {"Wohnen: Miete", -1},
        {"STRASSE", -1},              // ß is no ss to the list
        {"straße", 4},
        {"", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        EXPECT_EQ(held.indexOf(c.asked), c.position);
        EXPECT_EQ(held.contains(c.asked), c.position >= 0);
    }
}

TEST(NameRule, HoldsTheFirstSpellingOfNamesTakenForOne) {
    platform::NameSet names({"Auto", "AUTO", CafeComposed});
    EXPECT_EQ(names.size(), 2);

    EXPECT_EQ(names.indexOf("auto"), 0);
    EXPECT_EQ(names.indexOf(CafeDecomposed), 2) << "the index in the list, counting the second Auto";

    const auto again = names.insert(CafeDecomposed);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.position, 2);

    const auto added = names.insert("Öl");
    EXPECT_TRUE(added.added);
    EXPECT_EQ(added.position, 4);
    EXPECT_EQ(names.indexOf("öl"), 4);
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(platform::NameSet().indexOf("Auto"), -1);
}

}  // namespace
