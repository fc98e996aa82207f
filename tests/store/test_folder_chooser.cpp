/*
 * Tests TF_SelectADir, a folder tree dialog configured through the globals SettingsFile,
 * SelectDirRoot, SelectDirStart, SelectDirLanguage and SelectDirHideSystem. Each case sets these
 * before it constructs the dialog, and SetUp resets them between cases. The tree opens with the
 * root expanded. A folder that has subfolders gets a single "..." placeholder child, which a mouse
 * press, AddDirs or a Timer1Timer tick replaces with the real children. Cases drive the dialog
 * with synthetic mouse events and direct calls, then read its labels, item texts, current item and
 * OK button. The free functions IsSystemDir and HasSubDirs are checked on their own.
 */
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "store/FSelectAdir.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"

using namespace store;

namespace {

class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.isValid());
        // Pointing SettingsFile into a fresh temporary folder means no window position is stored,
        // which the centring check in OkReturnsTheChosenPathAndThePositionIsKept relies on.
        SettingsFile = settings.path() + "/kv.cfg";
        SelectDirLanguage.clear();
        SelectDirRoot.clear();
        SelectDirStart.clear();
        SelectDirHideSystem = false;
    }
    // root/Alpha/Inner/Deep, root/Alpha/.cache, root/beta, root/Library, root/Volumes/Disk
    static QString makeTree(const QString& root) {
        for (const char* folder : {"Alpha/Inner/Deep", "Alpha/.cache", "beta", "Library", "Volumes/Disk"})
            QDir(root).mkpath(QString::fromLatin1(folder));
        return QDir::cleanPath(root);
    }
    // Lists the texts in display order, so a lone "..." shows an unfilled placeholder and an empty
    // list shows a folder without subfolders.
    static QStringList childTexts(const QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts.append(item->child(i)->text(0));
        return texts;
    }
    // Returns the first child with exactly this text, or nullptr. Cases that go on to use the
    // result ASSERT_NE first.
    static QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& text) {
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->text(0) == text)
                return item->child(i);
        return nullptr;
    }
    // Sends a press and a release at the centre of the item's rectangle in viewport coordinates.
    // Cases that call it show the dialog and process events first, so the item has a real
    // rectangle on the screen.
    static void press(TF_SelectADir& dialog, QTreeWidgetItem* item) {
        const QPoint at = dialog.TVDir->visualItemRect(item).center();
        QWidget* viewport = dialog.TVDir->viewport();
        QMouseEvent down(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(viewport, &up);
    }

    QTemporaryDir settings;
    QTemporaryDir folders;
};

}  // namespace

TEST_F(FolderChooser, TreeStartsAtTheRootWithPlaceholdersSortedIgnoringCase) {
    SelectDirRoot = makeTree(folders.path());
    TF_SelectADir dialog;
    ASSERT_EQ(dialog.TVDir->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog.TVDir->topLevelItem(0);
    EXPECT_EQ(root->text(0), SelectDirRoot);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(dialog.TVDir->currentItem(), root);
    EXPECT_EQ(dialog.lbPath->text(), SelectDirRoot);
    // Sorting ignores letter case: a case-sensitive sort would place beta after Volumes. Only
    // Alpha gets a placeholder here, because Volumes is checked in its own case.
    EXPECT_EQ(childTexts(root), QStringList({"Alpha", "beta", "Library", "Volumes"}));
    EXPECT_EQ(childTexts(child(root, "Alpha")), QStringList({"..."}));
    EXPECT_EQ(childTexts(child(root, "beta")), QStringList());
    // The timer runs every 200 ms from construction and fills placeholders in the background.
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 200);
    EXPECT_FALSE(dialog.cbDrives->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.lbDir->text(), "Verzeichnis:");
    EXPECT_EQ(dialog.bnCancel->text(), "Abbrechen");
}

// With SelectDirRoot left empty, the tree starts at "/". The case relies on the host having /usr,
// and itemPath joins the item's text onto the root's.
TEST_F(FolderChooser, EmptyRootIsTheFileSystemRoot) {
    TF_SelectADir dialog;
    QTreeWidgetItem* root = dialog.TVDir->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "/");
    QTreeWidgetItem* usr = child(root, "usr");
    ASSERT_NE(usr, nullptr);
    EXPECT_EQ(dialog.itemPath(usr), "/usr");
}

TEST_F(FolderChooser, PlaceholderIsFilledByAMousePressOrByTheTimer) {
    SelectDirRoot = makeTree(folders.path());
    TF_SelectADir dialog;
    dialog.show();
    QApplication::processEvents();
    QTreeWidgetItem* alpha = child(dialog.TVDir->topLevelItem(0), "Alpha");

    press(dialog, alpha);
    // Pressing Alpha replaces its placeholder at once: .cache sorts before Inner once letter case
    // is ignored, and Inner receives a placeholder of its own because it holds Deep.
    EXPECT_EQ(childTexts(alpha), QStringList({".cache", "Inner"}));
    EXPECT_EQ(dialog.lbPath->text(), SelectDirRoot + "/Alpha");
    QTreeWidgetItem* inner = child(alpha, "Inner");
    EXPECT_EQ(childTexts(inner), QStringList({"..."}));

    // The timer fills the next placeholder in display order and leaves the choice alone.
    dialog.Timer1Timer();
    EXPECT_EQ(childTexts(inner), QStringList({"Deep"}));
    dialog.Timer1Timer();
    EXPECT_EQ(childTexts(child(dialog.TVDir->topLevelItem(0), "Volumes")), QStringList({"Disk"}));
    EXPECT_EQ(dialog.TVDir->currentItem(), alpha);
    EXPECT_EQ(dialog.lbPath->text(), SelectDirRoot + "/Alpha");
    EXPECT_TRUE(dialog.Timer1->isActive());
}

TEST_F(FolderChooser, TimerLeavesLinkedFoldersToTheUser) {
    SelectDirRoot = makeTree(folders.path());
    // loop inside beta is a link back to the root, so descending into it repeats the whole tree.
    ASSERT_TRUE(QFile::link(SelectDirRoot, SelectDirRoot + "/beta/loop"));
    TF_SelectADir dialog;
    QTreeWidgetItem* beta = child(dialog.TVDir->topLevelItem(0), "beta");
    // Ten ticks are more than enough to fill every other placeholder in this small tree, beta's
    // included, yet loop keeps its "...".
    for (int tick = 0; tick < 10; ++tick)
        dialog.Timer1Timer();
    QTreeWidgetItem* loop = child(beta, "loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(childTexts(loop), QStringList({"..."}));
    dialog.AddDirs(loop);  // the user opens it
    EXPECT_EQ(childTexts(loop), QStringList({"Alpha", "beta", "Library", "Volumes"}));
}

TEST_F(FolderChooser, VolumesCannotBeChosenButAFolderInsideCan) {
    SelectDirRoot = makeTree(folders.path());
    TF_SelectADir dialog;
    dialog.show();
    QApplication::processEvents();
    QTreeWidgetItem* volumes = child(dialog.TVDir->topLevelItem(0), "Volumes");

    // Volumes itself can be selected and shows in lbPath, but OK stays disabled for it. A folder
    // inside Volumes enables OK again.
    press(dialog, volumes);
    EXPECT_EQ(dialog.lbPath->text(), SelectDirRoot + "/Volumes");
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    dialog.TVDir->setCurrentItem(child(volumes, "Disk"));
    EXPECT_EQ(dialog.lbPath->text(), SelectDirRoot + "/Volumes/Disk");
    EXPECT_TRUE(dialog.bnOK->isEnabled());
}

TEST_F(FolderChooser, StartFolderIsOpenedAndSelected) {
    SelectDirRoot = makeTree(folders.path());
    // Each pair is a start folder and the folder expected as the choice: letter case is ignored, a
    // relative start is taken from the root, the walk keeps the deepest folder it found, and a
    // start outside the root falls back to the root.
    const std::pair<QString, QString> cases[] = {
        {SelectDirRoot + "/alpha/INNER", SelectDirRoot + "/Alpha/Inner"},  // letter case ignored
        {"Alpha/Inner/Deep", SelectDirRoot + "/Alpha/Inner/Deep"},         // taken from the root
        {SelectDirRoot + "/Alpha/Missing/Deep", SelectDirRoot + "/Alpha"}, // stops at the first miss
        {"/nowhere/else", SelectDirRoot},                                  // outside the root
    };
    for (const auto& [start, chosen] : cases) {
        SelectDirStart = start;
        TF_SelectADir dialog;
        EXPECT_EQ(dialog.lbPath->text(), chosen) << start.toStdString();
        EXPECT_EQ(dialog.itemPath(dialog.TVDir->currentItem()), chosen) << start.toStdString();
    }
}

TEST_F(FolderChooser, HiddenSystemFoldersAndLanguage) {
    // The patterns match anywhere in a path, so the tree needs a root free of them.
    QTemporaryDir neutral(QCoreApplication::applicationDirPath() + "/chooser-XXXXXX");
    ASSERT_TRUE(neutral.isValid());
    SelectDirRoot = makeTree(neutral.path());
    // The skip covers a build folder whose own path already matches a system pattern, since then
    // every folder in the tree would count as a system folder.
    if (IsSystemDir(SelectDirRoot + "/beta"))
        GTEST_SKIP() << "the build folder's path looks like a system folder";
    SelectDirHideSystem = true;
    SelectDirLanguage = "EN";
    TF_SelectADir dialog;
    QTreeWidgetItem* root = dialog.TVDir->topLevelItem(0);
    // With system folders hidden, Library and Volumes drop out of the top level, and below it the
    // hidden .cache goes too, leaving only Inner under Alpha.
    EXPECT_EQ(childTexts(root), QStringList({"Alpha", "beta"}));
    QTreeWidgetItem* alpha = child(root, "Alpha");
    dialog.AddDirs(alpha);
    EXPECT_EQ(childTexts(alpha), QStringList({"Inner"}));  // below the top hidden folders go too
    EXPECT_EQ(dialog.lbDir->text(), "Directory:");
    EXPECT_EQ(dialog.bnCancel->text(), "Cancel");
}

TEST_F(FolderChooser, OkReturnsTheChosenPathAndThePositionIsKept) {
    SelectDirRoot = makeTree(folders.path());
    ScriptedInteractionScope scripted;
    QRect placed;
    // The scripted answer runs instead of the real modal loop. It picks beta, places the dialog,
    // records the geometry it ended up with and clicks OK, so ShowModal returns mrOk.
    scripted->expectModal(
        [&placed](QDialog& shown) {
            auto& dialog = dynamic_cast<TF_SelectADir&>(shown);
            dialog.TVDir->setCurrentItem(child(dialog.TVDir->topLevelItem(0), "beta"));
            dialog.setGeometry(140, 90, 600, 400);
            placed = dialog.geometry();
            dialog.bnOK->click();
            return ScriptedInteraction::resultOf(shown);
        },
        "TF_SelectADir");
    QString chosen;
    {
        QWidget main;
        main.setGeometry(100, 100, 1000, 800);
        TF_SelectADir dialog(&main);  // no position stored yet: centred over the main window
        // With no stored position, the dialog is centred over the parent. For a dialog 600 wide
        // and 400 high this gives 100 + (1000 − 600) / 2 = 300 and 100 + (800 − 400) / 2 = 300.
        EXPECT_EQ(dialog.pos(), QPoint(100 + (1000 - dialog.width()) / 2, 100 + (800 - dialog.height()) / 2));
        ASSERT_EQ(dialog.ShowModal(), platform::mrOk);
        chosen = dialog.lbPath->text();
    }
    EXPECT_EQ(chosen, SelectDirRoot + "/beta");
    // The first dialog is destroyed when its block ends, and the new one opens at the recorded
    // geometry. Its lbPath shows the root rather than beta, because SelectDirStart is still empty.
    TF_SelectADir again;
    EXPECT_EQ(again.geometry(), placed);
    EXPECT_EQ(again.lbPath->text(), SelectDirRoot);
}

TEST(FolderChooserRules, SystemFolders) {
    // Each pair is a path and whether IsSystemDir should call it a system folder. Volumes counts
    // inside another folder but not at the top or below it, and a hidden .Trash counts while a
    // hidden .ssh under a user folder does not.
    const std::pair<const char*, bool> cases[] = {
        {"/Applications/Tools", true}, {"/x/Volumes", true},   {"/Volumes", false},
        {"/Volumes/Disk", false},      {"/usr/local", true},   {"/Users/anna/Library", true},
        {"/opt/Movies/2020", true},    {"/.Trash", true},      {"/Users/anna/.ssh", false},
        {"/home/anna", true},          {"/Network/share", true}, {".config", true},
        {"/Users/anna/Dokumente", false}, {"/bin", true},      {"/Users/anna/music", false},
    };
    for (const auto& [path, system] : cases)
        EXPECT_EQ(IsSystemDir(QString::fromUtf8(path)), system) << path;
}

// A folder that holds only the hidden .inner still counts as having subfolders, a folder with only
// files does not, and a missing path gives false.
TEST(FolderChooserRules, HasSubDirsSeesHiddenFolders) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("files");
    QFile(root + "/files/a.txt").open(QIODevice::WriteOnly);
    QDir(root).mkpath("hidden/.inner");
    EXPECT_TRUE(HasSubDirs(root));
    EXPECT_FALSE(HasSubDirs(root + "/files"));
    EXPECT_TRUE(HasSubDirs(root + "/hidden"));
    EXPECT_FALSE(HasSubDirs(root + "/missing"));
}
