// The options dialog with the keyboard alone: Tab runs from the page list through the
// controls of the page shown to "&Ok" and "Abbrechen".

#include <QApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ledger/Formopt.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Adds nothing to MainWindowFixture; the test relies on its interaction() script and
// createMainWindow().
class OptionsTabOrderTest : public MainWindowFixture {};

}  // namespace

TEST_F(OptionsTabOrderTest, TabRunsFromThePageListThroughThePageToOkAndAbbrechen) {
    // The printer names are scripted before the main window and the dialog are built.
    interaction().setPrinterNames({"Drucker A"});
    ledger::TFrm_Main& main = createMainWindow();
    ledger::Tfrm_options options(&main);
    options.show();
    // The dialog is made the active window so that the focus set below and the Tab presses act on
    // it.
    QApplication::setActiveWindow(&options);

    const std::pair<QString, QStringList> pages[] = {
        {"Allgemein", {"cbShowEmpf", "cbRestoreLastLine"}},
        {"Drucker", {"cbPrinter"}},
        {"Währung", {"edWaehrung"}},
        {"Design", {"cbMenuDesign", "bnChangeDesign"}},
    };
    for (const auto& [page, controls] : pages) {
        const auto found = options.TreeView1->findItems(page, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << qPrintable(page);
        options.TreeView1->setCurrentItem(found.first());
        options.TreeView1->setFocus();
        QStringList visited;
        // One Tab per listed control plus two for bnOK and bnESC, so the "Design" page takes 4
        // steps, each recording the object name of the widget focused after it.
        for (int step = 0; step < controls.size() + 2; ++step)
            visited << testing_keys::tabFromFocus()->objectName();
        EXPECT_EQ(visited.join(" ").toStdString(), (controls + QStringList({"bnOK", "bnESC"})).join(" ").toStdString()) << qPrintable(page);
    }
}
