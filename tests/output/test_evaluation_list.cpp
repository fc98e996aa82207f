// The working list of the evaluation (split bookings expanded into their parts) and the
// category entries of the three filter modes.

#include <gtest/gtest.h>

#include "output/evaluation_list.h"
#include "store/data.h"
#include "tests/ledger/ledger_rows.h"

namespace {

using testing_ledger::Field;

const QChar E(0x0005);
const QChar S(0x0006);
const QChar B(0x0002);
// One name in two Unicode forms: é as one letter, and e with a combining accent.
const QString Cafe = QStringLiteral("Caf\u00e9");
const QString CafeDecomposed = QStringLiteral("Cafe\u0301");

QString part(const QString& person, const QString& text, const QString& category, const QString& amount) {
    return person + E + text + E + category + E + amount + E;
}

class EvaluationListTest : public ::testing::Test {
protected:
    void SetUp() override {
        store::StdFieldNames = testing_ledger::standardFieldNames();
        ledger = testing_ledger::emptyLedger();
    }
    std::unique_ptr<store::TcsvList> ledger;
};

TEST_F(EvaluationListTest, OrdinaryBookingAndSplitOfThreePartsGiveOneRowEachWithSplitId) {
    testing_ledger::addRecord(*ledger, {{"Beleg", "1"}, {"Datum", "02.01.2024"}, {"Buchungstext", "Lohn"},
                                        {"Kategorie", "Gehalt"}, {"Ein", "2000,00"}, {"Bestand", "2000,00"},
                                        {"ID", "1"}, {"Person", "Anna"}, {"Datalink", "stored-link"}});
    const QString parts = part("Anna", QString("Brot") + B + "und Milch", "Essen:Markt", "10,50") + S +
                          part("Ben", "Benzin", "Auto:Tank", "40,00") + S + part("Anna", "", "Haus:", "4,5");
    testing_ledger::addRecord(*ledger, {{"Beleg", "2"}, {"Datum", "05.01.2024"}, {"Buchungstext", "Einkauf"},
                                        {"Kategorie", "Splittbuchung"}, {"Empfänger", "Markt"}, {"Aus", "55,00"},
                                        {"Bestand", "1945,00"}, {"ID", "2"}, {"Person", "Splitt"},
                                        {"Splittbuchung", parts}});
    const QStringList before = ledger->DataList;

    const auto working = output::ExpandSplitBookings(*ledger);

    ASSERT_EQ(working->DataList.size(), 4);
    EXPECT_EQ(ledger->DataList, before);  // the ledger is only read

    struct Expected {
        QString beleg, datum, text, category, payee, ein, aus, bestand, id, person, splitt, link, splitId;
    };
    const std::vector<Expected> rows = {
        {"1", "02.01.2024", "Lohn", "Gehalt", "", "2000,00", "", "2000,00", "1", "Anna", "", "0", ""},
        {"2", "05.01.2024", QString("Brot") + B + "und Milch", "Essen:Markt", "Markt", "", "10,50", "1945,00", "2",
         "Anna", "", "1", "1"},
        {"2", "05.01.2024", "Benzin", "Auto:Tank", "Markt", "", "40,00", "1945,00", "2", "Ben", "", "1", "2"},
        {"2", "05.01.2024", "", "Haus:", "Markt", "", "4,5", "1945,00", "2", "Anna", "", "1", "3"},
    };
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = rows.at(i);
        EXPECT_EQ(working->gfc("Beleg", i), e.beleg);
        EXPECT_EQ(working->gfc("Datum", i), e.datum);
        EXPECT_EQ(working->gfc("Buchungstext", i), e.text);
        EXPECT_EQ(working->gfc("Kategorie", i), e.category);
        EXPECT_EQ(working->gfc("Empfänger", i), e.payee);
        EXPECT_EQ(working->gfc("Ein", i), e.ein);
        EXPECT_EQ(working->gfc("Aus", i), e.aus);
        EXPECT_EQ(working->gfc("Bestand", i), e.bestand);
        EXPECT_EQ(working->gfc("ID", i), e.id);
        EXPECT_EQ(working->gfc("Person", i), e.person);
        EXPECT_EQ(working->gfc("Splittbuchung", i), e.splitt);
        EXPECT_EQ(working->gfc("Datalink", i), e.link);
        EXPECT_EQ(working->gfc("SplittID", i), e.splitId);
    }
}

TEST_F(EvaluationListTest, SplitWithoutPartsGivesNoRowAndShortPartsReadEmpty) {
    testing_ledger::addRecord(*ledger, {{"Datum", "01.01.2024"}, {"Kategorie", "Splittbuchung"}, {"Aus", "5,00"}});
    testing_ledger::addRecord(*ledger, {{"Datum", "02.01.2024"},
                                        {"Kategorie", "Splittbuchung"},
                                        {"Splittbuchung", QString("Anna") + E + "Text" + E}});

    const auto working = output::ExpandSplitBookings(*ledger);

    ASSERT_EQ(working->DataList.size(), 1);
    EXPECT_EQ(working->gfc("Person", 0), "Anna");
    EXPECT_EQ(working->gfc("Kategorie", 0), "");
    EXPECT_EQ(working->gfc("Aus", 0), "");
    EXPECT_EQ(working->gfc("Datalink", 0), "1");
}

TEST(CategoryEntriesTest, EachFilterModeBuildsItsEntries) {
    const QStringList categories = {"Auto", "Auto:Tank", "Auto:Versicherung", "Essen", "Haus:Miete", "Hobby"};
    auto names = [](const output::CategoryEntries& entries) {
        QStringList result;
        for (const auto& entry : entries) {
            EXPECT_TRUE(entry.active);
            EXPECT_EQ(entry.cents, 0);
            result << entry.name;
        }
        return result;
    };
    struct Case {
        const char* what;
        output::CategoryEntries entries;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        // Also one the list knows only through its sub-categories.
        {"all main categories, each once", output::mainCategoryEntries(categories),
         {"Auto", "Essen", "Haus", "Hobby"}},
        {"a main category: its own bookings, then its sub-categories", output::subCategoryEntries(categories, "Auto"),
         {"Auto (ohne Unterkategorie)", "Tank", "Versicherung"}},
        {"a main category without sub-categories: its own bookings", output::subCategoryEntries(categories, "Essen"),
         {"Essen (ohne Unterkategorie)"}},
        {"chosen categories as ticked", output::chosenCategoryEntries({"Auto", "Haus:Miete"}),
         {"Auto", "Haus:Miete"}},
        {"nothing ticked", output::chosenCategoryEntries({}), {}},
        {"a ticked main category with an empty sub-category is that main category",
         output::chosenCategoryEntries({"Garten", "Garten:", "Teich:"}), {"Garten", "Teich"}},
        // Names the category list takes for one another give one entry, the first spelling.
        {"one entry per main category the list tells apart",
         output::mainCategoryEntries({"Auto:Tank", "AUTO:Öl", CafeDecomposed, Cafe + ":Kuchen"}),
         {"Auto", CafeDecomposed}},
        {"a main category: its sub-categories under any spelling of it, each once",
         output::subCategoryEntries({"Auto:Tank", "auto:Öl", "Auto:Tank:Super", "Autobahn:Maut"}, "Auto"),
         {"Auto (ohne Unterkategorie)", "Tank", "Öl"}},
        // The own entry stands for the main category itself, not for a name.
        {"a main category: a sub-category named as its own entry is an entry too",
         output::subCategoryEntries({"Auto:AUTO (ohne Unterkategorie)", "Auto:Tank"}, "Auto"),
         {"Auto (ohne Unterkategorie)", "AUTO (ohne Unterkategorie)", "Tank"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(c.entries), c.expected);
    }
}

// What the category list takes for one name, the category test takes for one: letter
// case and Unicode form aside, the texts must agree.
TEST(CategoryEntriesTest, CategoryTestComparesAsTheCategoryListByMode) {
    const QString Own = "(own)";
    struct Case {
        QString mode, entry, category;
        bool belongs;
    };
    const std::vector<Case> cases = {
        {"Alle Hauptkategorien", "Auto", "Auto", true},
        {"Alle Hauptkategorien", "Auto", "Auto:Tank", true},
        {"Alle Hauptkategorien", "Haus", "Haus:", true},
        {"Alle Hauptkategorien", "Auto", "auto:Tank", true},
        {"Alle Hauptkategorien", "Auto", "Autobahn", false},
        {"Alle Hauptkategorien", CafeDecomposed, Cafe + ":Kuchen", true},
        {"Alle Hauptkategorien", Cafe, "Cafe", false},
        {"Auswahl...", "Auto", "Auto", true},
        {"Auswahl...", "Auto", "Auto:Tank", false},
        {"Auswahl...", "Auto:Tank", "Auto:Tank", true},
        {"Auswahl...", "Haus", "Haus:", true},  // a split part's main category with an empty sub-category
        {"Auswahl...", "Haus", "haus:", true},
        {"Auswahl...", "Haus:Miete", "Haus:Miete:", true},
        {"Auto", "Tank", "Auto:", false},
        {"Auto", "Tank", "Auto:Tank", true},
        {"Auto", "Tank", "Auto", false},
        {"Auto", "Tank", "Haus:Tank", false},
        {"Auto", "Tank", "Auto:tank", true},
        {"Auto", "Tank", "AUTO:TANK", true},
        {"Auto", "Tank", "Auto:Tanke", false},
        {"Auswahl...", CafeDecomposed, Cafe, true},
        {"Auswahl...", "Auto:Tank", "auto:tank", true},
        {"Auswahl...", "Auto:Tank", "Auto :Tank", false},
        {"Auto", "Tank", "Auto:Tank:Super", true},  // as "Alle Hauptkategorien" counts it for Auto
        {"Auto", "Tank", "Auto:Tank:", true},
        // The main category's own entry: what is booked on it without a sub-category.
        {"Auto", Own, "Auto", true},
        {"Auto", Own, "Auto:", true},  // a split part's main category with an empty sub-category
        {"Auto", Own, "auto", true},
        {"Auto", Own, "Auto::x", true},
        {"Auto", Own, "Auto:Tank", false},
        {"Auto", Own, "Autobahn", false},
        {"Auto", Own, "Haus", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " / " + c.entry + " / " + c.category).toStdString());
        const output::CategoryEntries entries =
            c.entry == Own ? output::subCategoryEntries({}, c.mode) : output::CategoryEntries{{c.entry}};
        ASSERT_EQ(entries.size(), 1u);
        output::EntryFinder finder(entries, c.mode);
        EXPECT_EQ(finder.entriesOf(c.category), c.belongs ? std::vector<size_t>{0} : std::vector<size_t>{});
    }
}

// Entries built anew after the category list changed keep the flags the user set, by
// the list's rule; a new entry is active.
TEST(CategoryEntriesTest, RebuiltEntriesKeepTheirActiveFlags) {
    output::CategoryEntries former = {{"Auto"}, {"Essen"}, {CafeDecomposed}};
    former[1].active = false;
    former[2].active = false;
    const output::CategoryEntries rebuilt =
        output::withActiveFlagsOf(output::mainCategoryEntries({"Auto", "Boot", "essen:Markt", Cafe}), former);
    QStringList shown;
    for (const output::CategoryEntry& entry : rebuilt)
        shown << entry.name + (entry.active ? " on" : " off");
    EXPECT_EQ(shown, QStringList({"Auto on", "Boot on", "essen off", Cafe + " off"}));
}

// A sub-category that bears the name of its main category's own entry, in any spelling,
// counts its own bookings and keeps its own flag; the own entry keeps the main category's.
TEST(CategoryEntriesTest, ASubCategoryNamedAsTheOwnEntryCountsApart) {
    const QString sub = QStringLiteral("auto (ohne unterkategorie)");
    output::CategoryEntries former = output::subCategoryEntries({"Auto:" + sub}, "Auto");
    ASSERT_EQ(former.size(), 2u);
    former[0].active = false;
    const output::CategoryEntries rebuilt = output::withActiveFlagsOf(
        output::subCategoryEntries({"Auto:" + sub.toUpper(), "Auto:Tank"}, "Auto"), former);
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ((std::vector<bool>{rebuilt[0].active, rebuilt[1].active, rebuilt[2].active}),
              (std::vector<bool>{false, true, true}));

    output::CategoryEntries bothOn = rebuilt;
    bothOn[0].active = true;
    output::EntryFinder finder(bothOn, "Auto");
    const QString bookedOnSub = "Auto:" + sub;
    EXPECT_EQ(finder.entriesOf(u"Auto"), std::vector<size_t>{0});
    EXPECT_EQ(finder.entriesOf(bookedOnSub), std::vector<size_t>{1});
    EXPECT_EQ(finder.entriesOf(u"Auto:Tank"), std::vector<size_t>{2});
}

// A booking counts for every active entry that names its category, and an answer given
// once for a text is the answer for that text wherever it stands.
TEST(CategoryEntriesTest, CategoryTestNamesEveryActiveEntryOfTheCategory) {
    output::CategoryEntries entries = {{"Auto"}, {"Haus"}, {"AUTO"}, {"auto"}, {"Essen"}};
    entries[3].active = false;
    output::EntryFinder finder(entries, "Alle Hauptkategorien");
    const QString first = "auto:Tank";
    const QString second = first;  // the same text held elsewhere

    EXPECT_EQ(finder.entriesOf(first), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(finder.entriesOf(second), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(finder.entriesOf(u"Essen"), std::vector<size_t>{4});
    EXPECT_TRUE(finder.entriesOf(u"Garten").empty());
    EXPECT_TRUE(finder.entriesOf(u"").empty());
}

}  // namespace
