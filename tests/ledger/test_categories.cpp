/*
 * Tests category handling in the ledger: building the nested tree from flat "Main:Sub" entries,
 * renaming and deleting entries with their sub-categories, cleaning typed names, checking whether
 * bookings use a category, and loading or saving the category file. The file tests share global
 * state in `store`: `DataDir`, `ResourcesDir`, `CategoryList` and `BookingList`. The
 * `CategoryFiles` fixture points these at a fresh temporary folder before each test. Entries are
 * matched ignoring letter case and Unicode form, and the tree keeps its first spelling.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ledger/categories.h"
#include "store/data.h"
#include "store/qk_csv.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

using ledger::CategoryNode;

// Writes a tree as "text[children]", comma-separated, so a whole tree compares as one string.
QString render(const QList<CategoryNode>& nodes) {
    QStringList parts;
    for (const CategoryNode& node : nodes)
        parts.append(node.children.isEmpty() ? node.text : node.text + u'[' + render(node.children) + u']');
    return parts.join(u", ");
}

store::SortedTextList listOf(const QStringList& entries) {
    store::SortedTextList list;
    for (const QString& entry : entries)
        list.add(entry);
    return list;
}

// A ledger whose bookings carry the given categories.
void setBookingCategories(const QStringList& categories) {
    // Replaces the global ledger with one whose header has just the four fields the category code
    // reads.
    store::BookingList = std::make_unique<store::TcsvList>();
    store::BookingList->NewcsvList(QStringList{"Beleg", "Datum", "Kategorie", "Splittbuchung"}.join(store::FieldSeparator));
    for (const QString& category : categories) {
        QString line;
        store::AddField(*store::BookingList, line, "Beleg", "1");
        store::AddField(*store::BookingList, line, "Kategorie", category);
        store::BookingList->DataList.append(line);
    }
}

// Each test gets its own empty "data" and "res" folders. The category list and bookings are reset,
// so no test sees another's entries.
class CategoryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("data");
        QDir(dir.path()).mkpath("res");
        store::DataDir = dir.filePath("data");
        store::ResourcesDir = dir.filePath("res");
        store::CategoryList.clear();
        setBookingCategories({});
    }
    QString listPath() const { return dir.filePath("data/StdKat.dat"); }
    QString seedPath() const { return dir.filePath("res/KatVorgabe.dat"); }

    QTemporaryDir dir;
};

// "auto:Benzin" nests under "Auto" despite its letter case, and "Main:" with an empty sub-category
// adds no child. Entries with a blank main part, such as " " and ":Sub", are dropped.
TEST(CategoryTree, NestsSubCategoriesUnderTheirExactMainCategory) {
    const struct {
        QStringList entries;
        QString tree;
    } cases[] = {
        {{"Auto", "Auto:Benzin", "Autobahn", "Wohnen:Miete"}, "Auto[Benzin], Autobahn, Wohnen[Miete]"},
        // No plain "Auto": Benzin must not land below the item that merely starts with it.
        {{"Auto-Leasing", "Auto:Benzin"}, "Auto-Leasing, Auto[Benzin]"},
        {{"Autobahn", "Auto", "Auto:Benzin"}, "Autobahn, Auto[Benzin]"},
        {{"Auto", "auto:Benzin"}, "Auto[Benzin]"},
        {{"Main:", "Haus:Bad", "Haus:Bad:Fliesen"}, "Main, Haus[Bad[Fliesen]]"},
        {{" ", ":Sub", "Gehalt"}, "Gehalt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(ledger::buildCategoryTree(c.entries)), c.tree) << c.entries.join(" | ").toStdString();
}

// Paths name tree levels split by a backslash, as the tree spells them. A rename rewrites the main
// part of every sub-entry, whatever its letter case.
TEST(CategoryEdits, RenameAndDeleteCarrySubCategoriesAlong) {
    enum Op { Rename, Delete };
    const struct {
        QStringList before;
        Op op;
        QString path;
        QString newName;
        QStringList after;
    } cases[] = {
        {{"Auto", "Auto:Benzin", "Autobahn"}, Rename, "Auto", "KFZ", {"Autobahn", "KFZ", "KFZ:Benzin"}},
        {{"Auto", "auto:Öl"}, Rename, "Auto", "KFZ", {"KFZ", "KFZ:Öl"}},
        {{"Auto", "Auto:Benzin"}, Rename, "Auto\\Benzin", "Diesel", {"Auto", "Auto:Diesel"}},
        // An item that only a longer entry produced: nothing to remove, the new name is added.
        {{"Wohnen:Miete"}, Rename, "Wohnen", "Haus", {"Haus", "Haus:Miete"}},
        {{"Bus", "Bus:Ticket", "Fern-Bus:Ticket"}, Delete, "Bus", "", {"Fern-Bus:Ticket"}},
        {{"Auto", "Auto:Benzin", "Auto:Öl"}, Delete, "Auto\\Benzin", "", {"Auto", "Auto:Öl"}},
        // The path's spelling is the tree's; the list's entries are found by its rule.
        {{"Hund:Futter", "hund:Arzt"}, Delete, "hund\\Futter", "", {"hund:Arzt"}},
        {{"Cafe\u0301", "Cafe\u0301:Kuchen", "Cafeteria:Tee"}, Delete, "Caf\u00e9", "", {"Cafeteria:Tee"}},
        {{"Cafe\u0301:Kuchen"}, Rename, "Caf\u00e9", "Bistro", {"Bistro", "Bistro:Kuchen"}},
    };
    for (const auto& c : cases) {
        store::SortedTextList list = listOf(c.before);
        if (c.op == Rename)
            ledger::renameCategory(list, c.path, c.newName);
        else
            ledger::deleteCategory(list, c.path);
        EXPECT_EQ(list.items(), listOf(c.after).items()) << c.path.toStdString();
    }
}

TEST(CategoryEdits, TypedNamesLoseSeparatorsAndLineBreaks) {
    // ":" and "\\" become blanks, "\r\n" becomes two blanks and the tab becomes one, giving "Auto
    // Bus Bahn  Neu 1".
    EXPECT_EQ(ledger::cleanCategoryName("Auto:Bus\\Bahn\r\nNeu\t1"), "Auto Bus Bahn  Neu 1");
}

TEST(CategoryUse, TakesTheBookingsCategoriesByTheListsRule) {
    // The split booking adds "Teich:" and "Garten:Beet" through its parts. The booking itself
    // carries "Splittbuchung".
    setBookingCategories({"Auto :Benzin", "auto:benzin", "Gehalt", "Cafe\u0301:Kuchen"});
    const QChar end(0x0005);
    QString split;
    store::AddField(*store::BookingList, split, "Kategorie", "Splittbuchung");
    store::AddField(*store::BookingList, split, "Splittbuchung",
                    QString("Anna") + end + "Fische" + end + "Teich:" + end + "2" + end + QChar(0x0006) + "Ben" + end
                        + "Rosen" + end + "Garten:Beet" + end + "3" + end);
    store::BookingList->DataList.append(split);
    const struct {
        QString category;
        bool used;
    } cases[] = {
        {"Auto", true},  // main part compared after trimming
        {"Auto:Benzin", true},  // letter case aside
        {"auto:benzin", true},
        {"Auto:Öl", false},
        {"GEHALT", true},
        {"Caf\u00e9:kuchen", true},  // either Unicode form
        {"Caf\u00e9", true},
        {"teich", true},
        {"Gehalt", true},
        {"Geh", false},
        {"Teich", true},  // used by a split booking's part
        {"Garten", true},
        {"Garten:Beet", true},
        {"Garten:Teich", false},
        {"Splittbuchung", true},  // marks the split booking itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(ledger::categoryInBookings(*store::BookingList, c.category), c.used) << c.category.toStdString();
}

// The seed starts with a byte-order mark and holds a blank line. The copy keeps the seed's bytes,
// while the loaded list drops the blank entry and is sorted.
TEST_F(CategoryFiles, SeedIsCopiedOnFirstStartAndLoaded) {
    writeBytes(seedPath(), "\xEF\xBB\xBFWohnen\nAuto:Benzin\n \nAuto\n");
    ledger::LoadCategories();
    EXPECT_EQ(fileBytes(listPath()), fileBytes(seedPath()));
    EXPECT_EQ(store::CategoryList.items(), (QStringList{"Auto", "Auto:Benzin", "Wohnen"}));
}

TEST_F(CategoryFiles, ExistingListIsNotReplacedBySeed) {
    writeBytes(seedPath(), "Seed\n");
    writeBytes(listPath(), "Eigene\n");
    ledger::LoadCategories();
    EXPECT_EQ(store::CategoryList.items(), QStringList{"Eigene"});
    EXPECT_EQ(fileBytes(listPath()), "Eigene\n");
}

// Bytes that are not valid UTF-8 make the whole file be read as Windows-1252, which yields these
// three entries.
TEST_F(CategoryFiles, ListFileThatIsNotUtf8IsReadAsWindows1252) {
    writeBytes(listPath(), "B\xFC" "cher\nGeb\xFChren:Kontof\xFChrung\n\x80-Konto\n");
    ledger::LoadCategories();
    EXPECT_EQ(store::CategoryList.items(),
              listOf({QString::fromUtf8("Bücher"), QString::fromUtf8("Gebühren:Kontoführung"),
                      QString::fromUtf8("€-Konto")})
                  .items());
}

TEST_F(CategoryFiles, NoFilesLeaveTheListEmpty) {
    ledger::LoadCategories();
    EXPECT_EQ(store::CategoryList.count(), 0);
    EXPECT_FALSE(QFile::exists(listPath()));
}

// "Auto:Benzin" from the bookings is added, the empty category is skipped, and "wohnen" matches
// "Wohnen", giving 3 entries. The file is written with a byte-order mark and one sorted line each.
TEST_F(CategoryFiles, SaveMergesBookingCategoriesAndWritesSortedUtf8) {
    store::CategoryList = listOf({"Wohnen", QString::fromUtf8("Bücher")});
    setBookingCategories({"Auto:Benzin", "", "wohnen"});
    ASSERT_TRUE(ledger::SaveStdCategories());
    EXPECT_EQ(fileBytes(listPath()), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Auto:Benzin\nBücher\nWohnen\n").toUtf8());
    EXPECT_EQ(store::CategoryList.count(), 3);
}

// A failed save shows an error and returns false. The in-memory list still holds "Neu", and the
// file written before is left unchanged.
TEST_F(CategoryFiles, FailedSaveReportsFalseAndKeepsListAndOldFile) {
    store::CategoryList = listOf({"Alt"});
    ASSERT_TRUE(ledger::SaveStdCategories());
    const QString goodDataDir = store::DataDir;
    store::CategoryList.add("Neu");
    store::DataDir = listPath();  // a file where a folder should be: nothing can be written
    {
        ScriptedInteractionScope scripted;
        scripted->expectMessage(platform::MessageKind::Error, "konnte nicht gespeichert werden");
        EXPECT_FALSE(ledger::SaveStdCategories());
    }
    store::DataDir = goodDataDir;
    EXPECT_EQ(store::CategoryList.items(), (QStringList{"Alt", "Neu"}));
    EXPECT_EQ(fileBytes(listPath()), "\xEF\xBB\xBF" "Alt\n");
}

}  // namespace
