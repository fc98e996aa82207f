// The evaluation page by keyboard alone: Tab leads out of its grids to the filters,
// Space switches a category on and off as a click does, and stepping through the
// "Kategorien:" box opens the category chooser only when "Auswahl..." is chosen.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "output/FrameBarChart.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/every_dialog.h"
#include "tests/support/keys.h"
#include "tests/support/main_window_fixture.h"

namespace {

using testing_keys::pressKey;

class EvaluationKeysTest : public MainWindowFixture {
protected:
    // Two expenses of this year on the evaluation page, the window active.
    ledger::TFrm_Main& startOnThePage() {
        EXPECT_TRUE(testing_ledger::saveLedger(
            defaultLedgerPath(),
            {{{"Datum", "10.03.2024"}, {"Buchungstext", "Tanken"}, {"Kategorie", "Auto:Tank"}, {"Aus", "40,00"}, {"ID", "1"}},
             {{"Datum", "11.03.2024"}, {"Buchungstext", "Markt"}, {"Kategorie", "Essen"}, {"Aus", "12,50"}, {"ID", "2"}}}));
        EXPECT_TRUE(platform::writeTextLines(store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat",
                                             {"Auto", "Auto:Tank", "Essen", "Gehalt"}));
        ledger::TFrm_Main& w = createMainWindow();
        QApplication::setActiveWindow(&w);
        w.bnAusw->click();
        return w;
    }

    int rowOf(const QString& category) {
        const QList<QTableWidgetItem*> found = window().sgKatResult->findItems(category, Qt::MatchExactly);
        return found.isEmpty() ? -1 : found.first()->row();
    }
    QString amountOf(const QString& category) { return window().sgKatResult->item(rowOf(category), 2)->text(); }
};

TEST_F(EvaluationKeysTest, TabAndShiftTabLeadOutOfEveryGridOfThePage) {
    ledger::TFrm_Main& w = startOnThePage();
    w.FrBarChart1->cbShowDatalist->setChecked(true);
    for (QTableView* grid : {static_cast<QTableView*>(w.sgKatResult), w.sgResult,
                             static_cast<QTableView*>(w.FrBarChart1->sgData)}) {
        testing_dialogs::reveal(grid);
        ASSERT_GT(grid->model()->rowCount(), 0) << grid->objectName().toStdString();
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 1));
            pressKey(grid, key, {}, modifiers);
            EXPECT_NE(QApplication::focusWidget(), grid) << grid->objectName().toStdString() << " key " << key;
        }
    }

    // From the category sums, Tab reaches the filters and "Aktualisieren".
    testing_dialogs::reveal(w.sgKatResult);
    w.sgKatResult->setFocus();
    QStringList reached;
    for (int step = 0; step < 40 && !reached.contains("sgKatResult"); ++step)
        reached << testing_keys::tabFromFocus()->objectName();
    for (const char* control : {"bnUpdate", "cbTime", "cbPersons", "cbKat", "cbSearchType", "sgKatResult"})
        EXPECT_TRUE(reached.contains(control)) << control << " not in " << reached.join(" ").toStdString();
}

TEST_F(EvaluationKeysTest, SpaceOnAnAktivCellSwitchesTheCategoryAsAClickDoes) {
    ledger::TFrm_Main& w = startOnThePage();
    ASSERT_EQ(amountOf("Auto"), "40");
    const int auto_ = rowOf("Auto");
    w.sgKatResult->setFocus();

    w.sgKatResult->setCurrentCell(auto_, 1);  // "Kategorie": a click there does nothing
    pressKey(w.sgKatResult, Qt::Key_Space, " ");
    EXPECT_EQ(w.sgKatResult->item(auto_, 0)->checkState(), Qt::Checked);

    w.sgKatResult->setCurrentCell(auto_, 0);
    pressKey(w.sgKatResult, Qt::Key_Space, " ");
    EXPECT_EQ(w.sgKatResult->item(auto_, 0)->checkState(), Qt::Unchecked);
    w.bnUpdate->click();
    EXPECT_EQ(amountOf("Auto"), "0");
    EXPECT_EQ(amountOf("Essen"), "12,5");
    EXPECT_TRUE(w.lbAuswertungSumme->text().startsWith("Summe: 12,50")) << w.lbAuswertungSumme->text().toStdString();

    pressKey(w.sgKatResult, Qt::Key_Space, " ");
    w.bnUpdate->click();
    EXPECT_EQ(w.sgKatResult->item(rowOf("Auto"), 0)->checkState(), Qt::Checked);
    EXPECT_EQ(amountOf("Auto"), "40");
}

struct StepCase {
    const char* name;
    std::function<void(QComboBox*)> down;
    std::function<void(QComboBox*)> up;
};

TEST_F(EvaluationKeysTest, SteppingThroughTheCategoryBoxOpensNothingUntilAuswahlIsChosen) {
    const StepCase cases[] = {
        {"arrow keys", [](QComboBox* box) { pressKey(box, Qt::Key_Down); }, [](QComboBox* box) { pressKey(box, Qt::Key_Up); }},
        {"wheel", [](QComboBox* box) { testing_keys::turnWheel(box, -1); },
         [](QComboBox* box) { testing_keys::turnWheel(box, 1); }},
    };
    ledger::TFrm_Main& w = startOnThePage();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        w.cbKat->setFocus();
        w.cbKat->setCurrentIndex(0);
        // Down to the last item: any dialog opened on the way fails the test, unscripted.
        QStringList passed;
        for (int step = 1; step < w.cbKat->count(); ++step) {
            c.down(w.cbKat);
            passed << w.cbKat->currentText();
        }
        EXPECT_EQ(passed.join(" | ").toStdString(), "Auswahl... | Auto | Essen | Gehalt");
        // A main category stepped onto is applied: its sub-categories are the entries.
        c.up(w.cbKat);
        c.up(w.cbKat);
        ASSERT_GE(rowOf("Tank"), 0);
        EXPECT_EQ(amountOf("Tank"), "40");
        c.up(w.cbKat);
        ASSERT_EQ(w.cbKat->currentText(), "Auswahl...");
        EXPECT_EQ(amountOf("Tank"), "40");  // stepping past left the entries as they were

        interaction().expectModal([](QDialog&) { return platform::mrCancel; }, "TF_ChooseKat");
        pressKey(w.cbKat, Qt::Key_Return, "\r");
        EXPECT_EQ(interaction().pendingSteps(), 0u);
        EXPECT_EQ(w.cbKat->currentText(), "Auto");  // cancelled: back to what the entries are
    }
}

}  // namespace
