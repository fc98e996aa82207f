/*
 * Checks how HelpContents turns the lines of a contents file into a tree of TocEntry nodes and how
 * it answers lookups on that tree. Each test builds contents with fromLines and then inspects them
 * through topLevel, preOrder, filter, entryOfPage or fullTextSearch. The two helpers flatten the
 * returned entries into string lists, so a whole result, with its order, is compared in one
 * assertion. The expectations fix the parsing rules: indentation decides the parent, headings get
 * picture 0 and no reference, and links get picture 1 and their href.
 */
#include <QStringList>
#include <gtest/gtest.h>

#include "output/help_contents.h"

using namespace output;

namespace {

// Keeps the order of the given entries, so the order that filter or fullTextSearch returns is part
// of what a test compares.
QStringList titles(const std::vector<const TocEntry*>& entries) {
    QStringList out;
    for (const TocEntry* e : entries)
        out << e->Text;
    return out;
}

// "title<depth" for every entry in contents order: the shape of the tree at a glance.
QStringList shape(const HelpContents& contents) {
    QStringList out;
    // preOrder lists each parent before its children and siblings from top to bottom, so one list
    // holds both order and nesting; depth counts from 1 at the top level, so a page under a
    // heading gives "Programmstart<2".
    for (const TocEntry* e : contents.preOrder())
        out << QStringLiteral("%1<%2").arg(e->Text).arg(e->depth());
    return out;
}

// Bold headings start at column 0 and links are indented by two spaces; the full-text test reuses
// these lines and expects its callback to see the three links in this order.
const QStringList TwoLevels = {
    "<b>Erste Schritte</b>",
    "  <a href=\"html\\start.htm\">Programmstart</a>",
    "  <a href=\"html\\buchen.htm\">Buchungen erfassen</a>",
    "<b>Auswertung</b>",
    "  <a href=\"html\\auswertung.htm\">Auswertung und Grafik</a>",
};

}  // namespace

TEST(HelpContents, IndentedLinesHangBelowTheHeadingAbove) {
    const HelpContents contents = HelpContents::fromLines(TwoLevels);

    ASSERT_EQ(contents.topLevel().size(), 2u);
    EXPECT_EQ(shape(contents), QStringList({"<b>Erste Schritte</b><1", "Programmstart<2", "Buchungen erfassen<2",
                                            "<b>Auswertung</b><1", "Auswertung und Grafik<2"}));
    // A heading carries an empty reference and picture 0; a linked page keeps its href exactly as
    // written, backslash included, and gets picture 1.
    const TocEntry& first = *contents.topLevel()[0];
    EXPECT_EQ(first.TagString, "");
    EXPECT_EQ(first.ImageIndex, 0);
    EXPECT_EQ(first.children[1]->TagString, "html\\buchen.htm");
    EXPECT_EQ(first.children[1]->ImageIndex, 1);
    // isTopLevel compares pointers against the roots, so a child reached through children[0].get()
    // must answer false.
    EXPECT_TRUE(contents.isTopLevel(&first));
    EXPECT_FALSE(contents.isTopLevel(first.children[0].get()));
}

TEST(HelpContents, DeeperLinesHangBelowTheNearestLessIndentedLine) {
    // A third level under the second of two pages, a fourth level, and a way back up
    // two levels at once; a line less indented than the first is a top-level entry.
    const HelpContents contents = HelpContents::fromLines({
        "  Kapitel",
        "    <a href=\"a.htm\">A</a>",
        "    <a href=\"b.htm\">B</a>",
        "      <a href=\"c.htm\">C</a>",
        "        <a href=\"d.htm\">D</a>",
        "      <a href=\"e.htm\">E</a>",
        "    Unterkapitel",
        "Anhang",
        "    <a href=\"f.htm\">F</a>",
    });
    // The parent is the nearest earlier line with less indentation, not a fixed step per level: E
    // at six spaces goes back below B, and Anhang at column 0 is still depth 1 although it is less
    // indented than Kapitel's two spaces.
    EXPECT_EQ(shape(contents), QStringList({"Kapitel<1", "A<2", "B<2", "C<3", "D<4", "E<3", "Unterkapitel<2",
                                            "Anhang<1", "F<2"}));
    const auto all = contents.preOrder();
    EXPECT_EQ(all[3]->parent, all[2]);  // C below B, not below A
    EXPECT_EQ(all[5]->parent, all[2]);  // E back below B
    EXPECT_EQ(all[6]->ImageIndex, 0);   // a deeper heading is a book
    EXPECT_EQ(all[7]->ImageIndex, 0);
}

TEST(HelpContents, LineContentGivesTitleAndReference) {
    // Text before a bold tag is dropped, tabs and a trailing carriage return around a link are
    // ignored, an href without its closing quote keeps the title but loses the reference, and an
    // unclosed anchor keeps the reference with an empty title.
    struct Case {
        const char* line;
        const char* title;
        const char* reference;
    } const cases[] = {
        {"<b>Wort</b>", "<b>Wort</b>", ""},
        {"Ohne Fett", "Ohne Fett", ""},
        {"Vorspann <b>Wort</b>", "<b>Wort</b>", ""},
        {"\t<a href=\"seite.htm#teil\">Eine Seite</a>\r", "Eine Seite", "seite.htm#teil"},
        {"<a href=\"kaputt.htm>Titel</a>", "Titel", ""},  // no closing quote
        {"<A HREF=\"x.htm\">Gross</A>", "<A HREF=\"x.htm\">Gross</A>", ""},  // only "<a href" links
        {"<a href=\"ohne.htm\"", "", "ohne.htm"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Each line is parsed on its own, so it becomes the single top-level entry; the line is
        // streamed into each assertion so that a failure names its case.
        const HelpContents contents = HelpContents::fromLines({c.line});
        ASSERT_EQ(contents.topLevel().size(), 1u) << c.line;
        EXPECT_EQ(contents.topLevel()[0]->Text, c.title) << c.line;
        EXPECT_EQ(contents.topLevel()[0]->TagString, c.reference) << c.line;
    }
}

TEST(HelpContents, BlankLinesAreEntriesToo) {
    // An empty line is not skipped: it becomes a top-level entry with empty text, and the indented
    // link that follows hangs below it rather than below Kapitel.
    const HelpContents contents = HelpContents::fromLines({"Kapitel", "", "  <a href=\"a.htm\">A</a>"});
    EXPECT_EQ(shape(contents), QStringList({"Kapitel<1", "<1", "A<2"}));
    // No lines give no entries, while one empty line gives one entry.
    EXPECT_TRUE(HelpContents::fromLines({}).preOrder().empty());
}

TEST(HelpContents, FilterListsEveryTitleContainingTheTextIgnoringAsciiCase) {
    const HelpContents contents = HelpContents::fromLines({
        "Buchen",
        "  <a href=\"a.htm\">Neue BUCHUNG</a>",
        "  <a href=\"b.htm\">Suche</a>",
        "Über das Programm",
        "  <a href=\"c.htm\">Umbuchung</a>",
    });
    // Only ASCII letters are compared without case, so "uc" hits "BUCHUNG" as well as "Suche";
    // books and pages are both searched, and the hits come back in contents order.
    EXPECT_EQ(titles(contents.filter("uc")), QStringList({"Buchen", "Neue BUCHUNG", "Suche", "Umbuchung"}));
    EXPECT_EQ(titles(contents.filter("Buchung")), QStringList({"Neue BUCHUNG", "Umbuchung"}));
    EXPECT_EQ(titles(contents.filter("üb")), QStringList());  // umlauts keep their case
    EXPECT_EQ(titles(contents.filter("Üb")), QStringList({"Über das Programm"}));
}

TEST(HelpContents, PageEntryIsFoundByItsReferenceBehindTheFirstBackslash) {
    const HelpContents contents = HelpContents::fromLines({
        "Kapitel",
        "  <a href=\"html\\sub\\seite.htm\">Erste</a>",
        "  <a href=\"andere.htm\">Ohne Ordner</a>",
        "  <a href=\"html\\sub\\seite.htm\">Zweite</a>",
    });
    // The lookup compares, with case, the part of each reference after its first backslash, or the
    // whole reference when it has none; the first match in contents order wins, so "Zweite" with
    // the same reference is never returned.
    ASSERT_NE(contents.entryOfPage("sub\\seite.htm"), nullptr);
    EXPECT_EQ(contents.entryOfPage("sub\\seite.htm")->Text, "Erste");
    EXPECT_EQ(contents.entryOfPage("andere.htm")->Text, "Ohne Ordner");
    EXPECT_EQ(contents.entryOfPage("ANDERE.htm"), nullptr);
    // A bare file name misses, because only the part up to the first backslash is removed, which
    // leaves "sub\seite.htm".
    EXPECT_EQ(contents.entryOfPage("seite.htm"), nullptr);
}

TEST(HelpContents, FullTextSearchAsksEveryLinkedPageInContentsOrder) {
    const HelpContents contents = HelpContents::fromLines(TwoLevels);
    QStringList asked;
    // The callback decides for each page whether it matches: it receives every linked reference
    // and the term in ASCII lower case. Headings without a reference are not passed to it.
    const auto found = contents.fullTextSearch("BuChung", [&](const QString& link, const QString& term) {
        asked << link + "|" + term;
        return link != "html\\start.htm";
    });
    EXPECT_EQ(asked, QStringList({"html\\start.htm|buchung", "html\\buchen.htm|buchung",
                                  "html\\auswertung.htm|buchung"}));
    // Every page except start.htm answers true, so the other two pages are returned in contents
    // order.
    EXPECT_EQ(titles(found), QStringList({"Buchungen erfassen", "Auswertung und Grafik"}));
}
