/*
 * Drives the contents, filter and full-text tabs of the help window end to end against a real
 * archive written into a temporary folder. SetUp points store::HelpFile and HelpSettingsFile
 * there, writes an archive whose contents entry links four pages and a web address, installs the
 * contents builder and builds the window. TearDown destroys the window before it clears the
 * builder, so the next test starts with neither. The tests type into edit fields, click buttons or
 * press keys, and then read back the tree, the two result lists, the shown page and the history.
 */
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "output/help_archive.h"
#include "output/help_archive_writer.h"
#include "output/help_contents_tabs.h"
#include "output/uHelpHtmFMX.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
#include "tests/support/scripted_interaction.h"

using namespace output;

namespace {

// Wraps a body in a minimal HTML document and returns it as UTF-8 bytes, the form in which archive
// entries are written.
QByteArray page(const QString& body) { return ("<html><body>" + body + "</body></html>").toUtf8(); }

// A small help: two chapters, four pages (one of them compressed, one missing).
class HelpContentsTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        store::HelpFile = tmp.filePath("Kolvarent.cHelp");
        store::HelpSettingsFile = tmp.filePath("kv.cfg");
        // fehlt.htm gets no archive entry and the web link has no page, so both exist only in the
        // tree; the third field set to true on zinsen.htm stores that page compressed, as the
        // class comment says.
        ASSERT_TRUE(writeHelpArchive(
            store::HelpFile,
            {
                {"Inhalt.toc", QString("\xEF\xBB\xBF"
                                       "<b>Buchen</b>\n"
                                       "  <a href=\"html\\buchung.htm\">Eine Buchung erfassen</a>\n"
                                       "  <a href=\"zinsen.htm\">Zinsen und Gebühren</a>\n"
                                       "<b>Auswerten</b>\n"
                                       "  <a href=\"auswertung.htm\">Auswertung</a>\n"
                                       "  <a href=\"fehlt.htm\">Fehlende Seite</a>\n"
                                       "  <a href=\"http://example.org/x.htm\">Im Netz</a>\n")
                                   .toUtf8()},
                {"buchung.htm", page("<h1>Buchen</h1><p>Jede Buchung hat einen Betrag.</p>")},
                {"zinsen.htm", page("<h1>Zinsen</h1><p>Die Bank bucht ZINSEN am Jahresende.</p>"), true},
                {"auswertung.htm", page("<p>Die Auswertung summiert.</p><script>var zinsen = 1;</script>")},
            }));
        // The builder is installed before the window is built, so the window comes up with its
        // contents tabs and a filled tree.
        installHelpContents();
        window = BuildHelpWindow();
        ASSERT_TRUE(window);
    }
    // The window is destroyed while the builder is still installed; clearing the builder
    // afterwards keeps it out of other suites.
    void TearDown() override {
        window.reset();
        setHelpContentsBuilder({});
    }

    QStringList listed(QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The tabs object is found among the window's children by its type, so tests can call
    // lbFindClick on it directly.
    HelpContentsTabs* tabs() const { return window->findChild<HelpContentsTabs*>(); }
    QString selectedTitle() const {
        // Returns an empty string when nothing is selected, so a lost selection shows as "" in a
        // failed assertion.
        return window->TVTOC->currentItem() ? window->TVTOC->currentItem()->text(0) : QString();
    }

    QTemporaryDir tmp;
    ScriptedInteractionScope scripted;
    std::unique_ptr<THelpForm> window;
};

}  // namespace

TEST_F(HelpContentsTabsTest, TreeIsBuiltFromTheContentsEntryWithBookAndPagePictures) {
    QTreeWidget* tree = window->TVTOC;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "<b>Buchen</b>");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Eine Buchung erfassen");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->data(0, TagStringRole).toString(), "html\\buchung.htm");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 3);
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());

    // The two pictures match ImageIndex: 0 for a book and 1 for a page. The pixel probes fix the
    // drawing: the book leaves its corner and right edge transparent, while the page fills its
    // corner with white.
    const std::vector<QPixmap> icons = DrawTocIcons();
    ASSERT_EQ(icons.size(), 2u);
    const QImage book = icons[0].toImage();
    const QImage sheet = icons[1].toImage();
    EXPECT_EQ(book.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(book.pixelColor(1, 8), QColor(51, 51, 51));
    EXPECT_EQ(book.pixelColor(8, 6), QColor(Qt::white));
    EXPECT_EQ(book.pixelColor(15, 8).alpha(), 0);
    EXPECT_EQ(sheet.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(sheet.pixelColor(2, 8), QColor(Qt::black));
    EXPECT_EQ(sheet.pixelColor(10, 8), QColor(144, 157, 185));
}

TEST_F(HelpContentsTabsTest, MissingContentsEntryGivesAnEmptyTree) {
    // An entry name the archive lacks gives empty contents instead of an error.
    EXPECT_TRUE(HelpContents::fromArchiveEntry("gibtsnicht.toc").preOrder().empty());
}

TEST_F(HelpContentsTabsTest, FilterReplacesTheTreeByMatchingTitlesAndEmptyTextBringsItBack) {
    // Two or more characters hide the tree and list the matching titles, books included;
    // "Gebühren" contains "bü", not "bu", so it is not listed.
    window->edfind->setText("bu");
    EXPECT_TRUE(window->TVTOC->isHidden());
    EXPECT_FALSE(window->lbFind->isHidden());
    EXPECT_EQ(listed(window->lbFind), QStringList({"<b>Buchen</b>", "Eine Buchung erfassen"}));

    window->edfind->setText("b");  // one character keeps the list
    EXPECT_FALSE(window->lbFind->isHidden());
    EXPECT_EQ(window->lbFind->count(), 2);

    window->edfind->setText("au");
    window->lbFind->setCurrentRow(0);  // "<b>Auswerten</b>", a top-level entry
    // Clearing hides the list, shows the tree again and selects in it the entry that was chosen in
    // the list.
    window->bnClear->click();
    EXPECT_TRUE(window->lbFind->isHidden());
    EXPECT_FALSE(window->TVTOC->isHidden());
    EXPECT_EQ(selectedTitle(), "<b>Auswerten</b>");
}

TEST_F(HelpContentsTabsTest, ChoosingAFilterResultOpensItsPage) {
    window->edfind->setText("zins");
    ASSERT_EQ(window->lbFind->count(), 1);
    window->lbFind->setCurrentRow(0);
    // Opening a result shows its page, puts the page onto the history at HistoryPos and selects
    // the matching tree entry.
    tabs()->lbFindClick();
    EXPECT_EQ(window->shownPage(), "zinsen.htm");
    EXPECT_EQ(HelpHistory.value(HistoryPos), "zinsen.htm");
    EXPECT_EQ(selectedTitle(), "Zinsen und Gebühren");
}

TEST_F(HelpContentsTabsTest, ReturnAndSpaceOpenTheChosenEntryOfEveryListAsAClick) {
    // Both result lists are filled once before the loop: the full-text list holds Auswertung and
    // the filter list holds Zinsen und Gebühren.
    window->EdFindAll->setText("summiert");
    window->bnFullTextSearch->click();
    window->edfind->setText("zins");
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_Return, "\r"}, {Qt::Key_Space, " "}};
    for (const auto& [key, text] : keys) {
        // Each round starts on another page, and each key then has to switch the shown page: tree
        // to buchung, filter list to zinsen, full-text list back to auswertung.
        window->LoadTopic("auswertung.htm");
        window->TVTOC->setCurrentItem(window->TVTOC->topLevelItem(0)->child(0));
        testing_keys::pressKey(window->TVTOC, key, text);
        EXPECT_EQ(window->shownPage(), "buchung.htm") << qPrintable(text);

        window->lbFind->setCurrentRow(0);
        testing_keys::pressKey(window->lbFind, key, text);
        EXPECT_EQ(window->shownPage(), "zinsen.htm") << qPrintable(text);

        window->lbFindAll->setCurrentRow(0);
        testing_keys::pressKey(window->lbFindAll, key, text);
        EXPECT_EQ(window->shownPage(), "auswertung.htm") << qPrintable(text);
    }
}

TEST_F(HelpContentsTabsTest, LoadedPageSelectsItsContentsEntry) {
    // The anchor after "#" is ignored when the entry is looked up.
    window->LoadTopic("buchung.htm#betrag");
    EXPECT_EQ(selectedTitle(), "Eine Buchung erfassen");
    window->LoadTopic("fehlt.htm");  // no page: the selection stays
    EXPECT_EQ(selectedTitle(), "Eine Buchung erfassen");
}

TEST_F(HelpContentsTabsTest, ReturnSearchesThePagesOpensTheFirstAndHighlightsTheText) {
    window->EdFindAll->setText("Zinsen");
    // Return acts like the search button: the hits are listed, the first one is opened, and the
    // term is copied into edSearchText to highlight it.
    testing_keys::pressKey(window->EdFindAll, Qt::Key_Return, "\r");

    // Scripts do not count as page text; the missing page and web links find nothing.
    EXPECT_EQ(listed(window->lbFindAll), QStringList({"Zinsen und Gebühren"}));
    EXPECT_EQ(window->shownPage(), "zinsen.htm");
    EXPECT_EQ(window->edSearchText->text(), "Zinsen");
    EXPECT_EQ(selectedTitle(), "Zinsen und Gebühren");

    window->EdFindAll->setText("buch");
    window->bnFullTextSearch->click();
    // "buch" also matches "bucht" on the zinsen page without regard to case; the first hit,
    // buchung.htm, is opened.
    EXPECT_EQ(listed(window->lbFindAll), QStringList({"Eine Buchung erfassen", "Zinsen und Gebühren"}));
    EXPECT_EQ(window->shownPage(), "buchung.htm");
}

TEST_F(HelpContentsTabsTest, ShortSearchTextReopensTheFirstEarlierResult) {
    window->EdFindAll->setText("x");
    window->bnFullTextSearch->click();  // nothing found before: nothing happens
    EXPECT_EQ(window->shownPage(), "");

    window->EdFindAll->setText("summiert");
    window->bnFullTextSearch->click();
    window->LoadTopic("buchung.htm");
    window->EdFindAll->setText("s");
    // A one-letter text does not search again; it reopens the first hit of the earlier search,
    // which stays listed.
    window->bnFullTextSearch->click();
    EXPECT_EQ(listed(window->lbFindAll), QStringList({"Auswertung"}));
    EXPECT_EQ(window->shownPage(), "auswertung.htm");

    // Button1 clears the search text and the result list but leaves the highlight term alone.
    window->Button1->click();
    EXPECT_EQ(window->EdFindAll->text(), "");
    EXPECT_EQ(window->lbFindAll->count(), 0);
    EXPECT_EQ(window->edSearchText->text(), "s");  // the highlight stays
}

TEST_F(HelpContentsTabsTest, TextNoPageContainsLeavesAnEmptyListAndThePage) {
    window->LoadTopic("buchung.htm");
    window->EdFindAll->setText("Zauberwort");
    window->bnFullTextSearch->click();
    EXPECT_EQ(window->lbFindAll->count(), 0);
    // With no hit nothing is opened, so the page loaded before stays on screen.
    EXPECT_EQ(window->shownPage(), "buchung.htm");
}
