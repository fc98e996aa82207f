// The help window offscreen: showing topics modal and modeless, links with anchors,
// the history, pictures from the archive, captions and a missing archive.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "output/help_archive.h"
#include "output/help_archive_writer.h"
#include "output/help_contents_tabs.h"
#include "output/uHelpHtmFMX.h"
#include "platform/ini_file.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"
#include "tests/support/test_files.h"

using namespace output;

namespace {

// Encodes a 6x4 red image as PNG, so the inlining test can decode it again and compare the size.
QByteArray pngPicture() {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// 150 paragraphs put the anchor "unten" far below the first screen, so a jump to it must move the
// scroll bar away from 0.
QByteArray longPage() {
    QByteArray html = "<html><body><h1>Zweite Seite</h1>";
    for (int i = 0; i < 150; ++i)
        html += "<p>Absatz " + QByteArray::number(i) + "</p>";
    return html + "<p><a name=\"unten\"></a>Ganz unten</p></body></html>";
}

// index.htm links to seite2.htm at the anchor "unten" and shows bild.png from the archive; the
// picture is the only entry whose third field is false.
std::vector<HelpArchiveEntry> standardEntries() {
    return {
        {QStringLiteral("Inhalt.toc"), "<b>Hilfe</b>\n", true},
        {QStringLiteral("index.htm"),
         "<html><body><p>Willkommen</p><img src=\"bild.png\"> <a href=\"seite2.htm#unten\">weiter</a></body></html>",
         true},
        {QStringLiteral("seite2.htm"), longPage(), true},
        {QStringLiteral("dritte.htm"), "<html><body><p>Dritte Seite</p></body></html>", true},
        {QStringLiteral("Buchungsdialog.htm"), "<html><body><p>Buchen im Dialog</p></body></html>", true},
        {QStringLiteral("bild.png"), pngPicture(), false},
    };
}

class HelpWindowTest : public ::testing::Test {
protected:
    // The program, resource and settings paths all point at one temporary folder, so ShowHelp
    // looks for the archive there and the stored settings land there too.
    void SetUp() override {
        store::ProgramName = QStringLiteral("Kolvarent");
        store::ResourcesDir = dir.path();
        store::ExeDir = dir.path();
        store::SettingsFile = dir.filePath(QStringLiteral("Kolvarent.cfg"));
        installHelpWindow();
    }
    // FreeHelpWindow destroys the shared HelpForm and writes its bounds, as the last tests show,
    // so each test starts without a window.
    void TearDown() override { FreeHelpWindow(); }

    void writeArchive(const std::vector<HelpArchiveEntry>& entries) {
        ASSERT_TRUE(writeHelpArchive(dir.filePath(QStringLiteral("Kolvarent.cHelp")), entries));
    }
    // Help from the main menu: no parent, modeless.
    THelpForm& openFromMenu(const QString& topic) {
        // A null parent makes ShowHelp show the shared HelpForm modeless; the reference returned
        // is that global window, which later calls reuse.
        store::ShowHelp(topic, nullptr);
        EXPECT_TRUE(HelpForm);
        return *HelpForm;
    }
    static QString shownText() { return HelpForm->HtmlEditor1->toPlainText(); }
    static void addContentsEntry(const QString& title, const QString& reference) {
        // Entries added straight to the tree bypass the contents builder; the reference is stored
        // under TagStringRole, where a click on the entry finds it.
        auto* item = new QTreeWidgetItem(HelpForm->TVTOC, {title});
        item->setData(0, TagStringRole, reference);
    }
    static void clickContentsEntry(int row) {
        // TVTOCClick acts on the current item, so the item has to be made current first.
        HelpForm->TVTOC->setCurrentItem(HelpForm->TVTOC->topLevelItem(row));
        HelpForm->TVTOCClick();
    }
    static int scrollPosition() { return HelpForm->HtmlEditor1->verticalScrollBar()->value(); }

    QTemporaryDir dir;
    ScriptedInteractionScope interaction;
};

}  // namespace

TEST_F(HelpWindowTest, HelpFromADialogIsModalAndTheMenuShowsTheSameWindowModeless) {
    writeArchive(standardEntries());
    QDialog dialog;
    bool shownModal = false;
    // The callback answers the modal run of a window of the named class; it is the only point
    // where the modal window can be inspected while it shows.
    interaction->expectModal(
        [&](QDialog& window) {
            shownModal = window.isModal() && shownText().contains(QStringLiteral("Buchen im Dialog"));
            return int(platform::mrCancel);
        },
        QStringLiteral("THelpForm"));
    // A dialog as parent makes the request modal.
    store::ShowHelp(QStringLiteral("Buchungsdialog.htm"), &dialog);
    EXPECT_TRUE(shownModal);
    ASSERT_TRUE(HelpForm);
    const THelpForm* first = HelpForm;

    // The menu request reuses the same object and shows it modeless without a parent; both topics
    // are in the history, in the order they were asked for.
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    EXPECT_EQ(&window, first);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("Buchungsdialog.htm"), QStringLiteral("index.htm")}));
}

TEST_F(HelpWindowTest, LinkWithAnchorLoadsThePageAtItsAnchorAndBackReturns) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));

    emit window.HtmlEditor1->anchorClicked(QUrl(QStringLiteral("seite2.htm#unten")));
    // The page changes on the timer's tick, never inside the click.
    EXPECT_TRUE(window.TimerJump->isActive());
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    // Runs the pending jump at once instead of waiting for the timer.
    window.TimerJumpTimer();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Ganz unten")));
    EXPECT_GT(scrollPosition(), 0);
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("index.htm"), QStringLiteral("seite2.htm")}));

    // A link within the page is kept as "#anchor".
    window.HtmlEditor1->verticalScrollBar()->setValue(0);
    // The link is passed as text; a bare "#unten" stays in the history as it is and scrolls within
    // the shown page.
    window.HtmlEditor1UrlClick(QStringLiteral("#unten"));
    window.TimerJumpTimer();
    EXPECT_GT(scrollPosition(), 0);
    EXPECT_EQ(HelpHistory.last(), QStringLiteral("#unten"));

    window.bnBack->click();  // onto "seite2.htm": shown from its top
    EXPECT_EQ(scrollPosition(), 0);
    window.bnBack->click();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    // Each Back removes one step, so after two steps only index.htm remains and HistoryPos is 0.
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("index.htm")}));
    EXPECT_EQ(HistoryPos, 0);
}

TEST_F(HelpWindowTest, BackWalksTheContentsEntriesAndStopsAtTheFirst) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    // The "html\" folder part is dropped when the page is loaded, so the entry finds seite2.htm in
    // the flat archive.
    addContentsEntry(QStringLiteral("Zweite"), QStringLiteral("html\\seite2.htm"));
    addContentsEntry(QStringLiteral("Dritte"), QStringLiteral("dritte.htm"));
    addContentsEntry(QStringLiteral("Im Netz"), QStringLiteral("https://example.org/seite.htm"));

    clickContentsEntry(0);
    clickContentsEntry(1);
    clickContentsEntry(2);  // a web reference does nothing
    EXPECT_TRUE(shownText().contains(QStringLiteral("Dritte Seite")));
    // The history holds index.htm and the two contents clicks; the web entry adds nothing.
    EXPECT_EQ(HelpHistory.size(), 3);

    window.bnBack->click();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Zweite Seite")));
    window.bnBack->click();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("index.htm")}));
    // Back on the first entry changes nothing and leaves one entry in the history.
    window.bnBack->click();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    EXPECT_EQ(HelpHistory.size(), 1);
}

TEST_F(HelpWindowTest, ClosingHidesAndTheNextRequestPushesItsTopic) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    addContentsEntry(QStringLiteral("Dritte"), QStringLiteral("dritte.htm"));
    clickContentsEntry(0);
    // Closing only hides the window; HelpForm keeps it, and its history with it.
    window.close();
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(HelpForm);

    // The new topic is pushed after dritte.htm, so one Back returns to that page and leaves the
    // history at index.htm and dritte.htm.
    openFromMenu(QStringLiteral("seite2.htm"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Zweite Seite")));
    window.bnBack->click();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Dritte Seite")));
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("index.htm"), QStringLiteral("dritte.htm")}));
}

TEST_F(HelpWindowTest, WebLinksOpenOnTheDesktopAndUnknownTopicsKeepThePage) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    // A web address goes to the desktop opener and starts no jump.
    window.HtmlEditor1UrlClick(QStringLiteral("https://example.org/hilfe"));
    EXPECT_EQ(interaction->desktopOpens(), QStringList({QStringLiteral("https://example.org/hilfe")}));
    EXPECT_FALSE(window.TimerJump->isActive());

    // An unknown topic is still recorded in the history, but the shown page stays the same.
    window.HtmlEditor1UrlClick(QStringLiteral("/etc/passwd"));
    window.TimerJumpTimer();
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
    EXPECT_EQ(HelpHistory, QStringList({QStringLiteral("index.htm"), QStringLiteral("/etc/passwd")}));
}

TEST_F(HelpWindowTest, PicturesComeFromTheArchiveAndTravelInlineWithThePage) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    // The picture that index.htm references is read from the archive and embedded into the page.
    EXPECT_EQ(window.HtmlEditor1->inlinedImages(), QStringList({QStringLiteral("bild.png")}));

    const QString html = window.shownHtml();
    const qsizetype at = html.indexOf(QStringLiteral("src=\"data:image/bitmap;base64,"));
    ASSERT_GE(at, 0);
    // 30 is the length of the prefix that was searched for, from src=" up to the comma, so start
    // points at the first base64 character.
    const qsizetype start = at + 30;
    const QByteArray encoded = html.mid(start, html.indexOf(u'"', start) - start).toLatin1();
    const QImage picture = QImage::fromData(QByteArray::fromBase64(encoded));
    // Decoding gives the original 6x4 size, so the bytes come through the embedding intact.
    EXPECT_EQ(picture.size(), QSize(6, 4));
}

TEST_F(HelpWindowTest, SearchFieldHighlightsThePage) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("seite2.htm"));
    window.edSearchText->setText(QStringLiteral("ABSATZ 1"));
    // The field text is stored in lower case as the highlight term.
    EXPECT_EQ(window.HtmlEditor1->highlightText(), QStringLiteral("absatz 1"));
    // "Absatz 1", "Absatz 10" … "Absatz 19", "Absatz 100" … "Absatz 149"
    EXPECT_EQ(window.HtmlEditor1->extraSelections().size(), 1 + 10 + 50);
    window.edSearchText->clear();
    EXPECT_TRUE(window.HtmlEditor1->extraSelections().isEmpty());
}

TEST_F(HelpWindowTest, CaptionLineSetsSixCaptionsAndEmptiesMissingOnes) {
    auto entries = standardEntries();
    // Only the first line is read, split at "#"; it names three captions, so the other three
    // controls get empty texts, and "zweite Zeile" is used nowhere.
    entries.push_back({QStringLiteral("CHLanguage.txt"), "Drucken#Themen#Suchen\nzweite Zeile#x\n", true});
    writeArchive(entries);
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    EXPECT_EQ(window.bnPrint->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(window.TabTOC->tabText(0), QStringLiteral("Themen"));
    EXPECT_EQ(window.TabTOC->tabText(1), QStringLiteral("Suchen"));
    EXPECT_EQ(window.bnBack->text(), QString());
    EXPECT_EQ(window.bnCopy->text(), QString());
    EXPECT_EQ(window.bnFullTextSearch->text(), QString());
}

TEST_F(HelpWindowTest, MissingArchiveShowsOneSentenceAndTheNextRequestTriesAgain) {
    // The expected error only has to contain the archive name; no window is created, so HelpForm
    // stays null and the next request tries to load again.
    interaction->expectMessage(platform::MessageKind::Error, QStringLiteral("Kolvarent.cHelp"));
    store::ShowHelp(QStringLiteral("index.htm"), nullptr);
    EXPECT_FALSE(HelpForm);

    writeArchive(standardEntries());
    openFromMenu(QStringLiteral("index.htm"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen")));
}

TEST_F(HelpWindowTest, FailedRequestNamesTheResourcesFolderAndStoresNothing) {
    store::ExeDir = dir.filePath(QStringLiteral("bin"));  // the last place searched
    // The message names ResourcesDir even though ExeDir is searched last.
    interaction->expectMessage(platform::MessageKind::Error,
                               QStringLiteral("„Kolvarent.cHelp“ fehlt; sie gehört in den Ordner „%1“")
                                   .arg(store::ResourcesDir));
    store::ShowHelp(QStringLiteral("index.htm"), nullptr);

    testing_files::writeBytes(dir.filePath(QStringLiteral("Kolvarent.cHelp")), "kein Archiv");
    // A file that is not an archive gives a different error, one that mentions damage.
    interaction->expectMessage(platform::MessageKind::Error, QStringLiteral("beschädigt"));
    store::ShowHelp(QStringLiteral("index.htm"), nullptr);

    EXPECT_FALSE(HelpForm);
    // With no window ever built, freeing it writes no settings file.
    FreeHelpWindow();
    EXPECT_FALSE(QFileInfo::exists(store::SettingsFile));
}

TEST_F(HelpWindowTest, BoundsAndLeftWidthAreStoredAtTheEndAndRestored) {
    writeArchive(standardEntries());
    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    window.setGeometry(40, 50, 900, 600);
    window.setLeftWidth(300);
    FreeHelpWindow();
    EXPECT_FALSE(HelpForm);

    const platform::IniFile settings(store::SettingsFile);
    // Each of left, top, width and height is followed by "^", giving "40^50^900^600^" for this
    // geometry; the width of the left pane is read separately as an integer.
    EXPECT_EQ(settings.readString(QStringLiteral("HelpWinPos"), QStringLiteral("HELP"), {}),
              QStringLiteral("40^50^900^600^"));
    EXPECT_EQ(settings.readInteger(QStringLiteral("HELP"), QStringLiteral("THEMES"), 0), 300);

    // Opening the window again restores both values from the file.
    THelpForm& again = openFromMenu(QStringLiteral("index.htm"));
    EXPECT_EQ(again.geometry(), QRect(40, 50, 900, 600));
    EXPECT_EQ(again.leftWidth(), 300);
}

// The pages the program carries, with the contents tabs installed as at start.
TEST_F(HelpWindowTest, ShippedHelpOpensOnItsStartPageWithItsContents) {
    const QDir help(QStringLiteral(KOLVARENT_RESOURCES "/help"));
    std::vector<HelpArchiveEntry> entries;
    for (const QString& name : help.entryList(QDir::Files)) {
        QFile file(help.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // PNG files are written with the third field false and all other files with true, as in
        // standardEntries.
        const HelpArchiveEntry e{name, file.readAll(), !name.endsWith(QStringLiteral(".png"))};
        // Inhalt.toc goes to the front, and the other files keep the order of the folder listing.
        entries.insert(name == QStringLiteral("Inhalt.toc") ? entries.begin() : entries.end(), e);
    }
    writeArchive(entries);
    // With the contents builder installed, the window builds a real tree from Inhalt.toc.
    installHelpContents();

    THelpForm& window = openFromMenu(QStringLiteral("index.htm"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Willkommen bei Kolvarent")));
    EXPECT_EQ(window.HtmlEditor1->inlinedImages(), QStringList({QStringLiteral("Kassenbuch.png")}));
    EXPECT_EQ(window.TVTOC->topLevelItemCount(), 4);
    // The tree shows titles as plain text, so the contents carry no markup.
    for (int i = 0; i < window.TVTOC->topLevelItemCount(); ++i)
        EXPECT_FALSE(window.TVTOC->topLevelItem(i)->text(0).contains(u'<')) << i;
    // The start page selects its own contents entry.
    ASSERT_TRUE(window.TVTOC->currentItem());
    EXPECT_EQ(window.TVTOC->currentItem()->text(0), QStringLiteral("Willkommen bei Kolvarent"));
    EXPECT_EQ(window.bnBack->text(), QStringLiteral("< Zurück"));
}
