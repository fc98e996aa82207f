// In both styles each kind of control that takes the focus shows it: a mark that stands
// out from what the control shows without the focus by 3:1, at least twice as long as
// the control is high.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "ledger/Formopt.h"
#include "ledger/fBeleg.h"
#include "output/FrameBarChart.h"
#include "output/fExport.h"
#include "platform/contrast.h"
#include "tests/support/every_dialog.h"
#include "tests/support/main_window_fixture.h"

namespace {

// The pixels of the control that change by 3:1 or more when it takes the focus.
int focusMarkPixels(QWidget& control) {
    testing_dialogs::reveal(&control);
    QApplication::setActiveWindow(control.window());
    control.clearFocus();
    QApplication::processEvents();
    const QImage without = control.grab().toImage();
    control.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(control.hasFocus()) << control.objectName().toStdString();
    const QImage with = control.grab().toImage();
    int marked = 0;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y)
        for (int x = 0; x < std::min(with.width(), without.width()); ++x)
            if (platform::contrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3.0)
                ++marked;
    return marked;
}

void expectFocusMarks(QWidget& window, const QStringList& controls) {
    for (const QString& name : controls) {
        QWidget* control = window.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_GE(focusMarkPixels(*control), 2 * control->height()) << name.toStdString();
    }
}

class FocusMarksTest : public MainWindowFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ledger::TFrm_Main& start() {
        writeSetting("Design", "Menu", GetParam());
        ledger::TFrm_Main& w = createMainWindow();
        w.bnAusw->click();
        w.FrBarChart1->cbShowDatalist->setChecked(true);
        return w;
    }
};

TEST_P(FocusMarksTest, EveryControlOfTheMainWindowShowsTheFocus) {
    ledger::TFrm_Main& w = start();
    expectFocusMarks(w, {// view buttons, the tool bar, the category and payee views' actions
                         "bnBuchung", "bnAusw", "sbIn", "bnAddMainkat", "bnKatDelete", "bnNewEmpf", "bnDelEmpf",
                         // the evaluation page: its filters, "Aktualisieren", grids and list
                         "cbTime", "cbPersons", "cbKat", "cbSearchType", "bnUpdate", "sgKatResult", "sgResult",
                         "lbPersons", "sgData", "cbShowDatalist", "rtChartOuter",
                         // the other views' grid, tree and list
                         "sgBill", "TVKat", "lbEmpfaenger"});
}

TEST_P(FocusMarksTest, EveryKindOfControlInTheDialogsShowsTheFocus) {
    ledger::TFrm_Main& w = start();
    const std::vector<std::pair<std::function<std::unique_ptr<QDialog>()>, QStringList>> dialogs = {
        {[&w] { return std::make_unique<ledger::TF_Beleg>(&w, &w); },
         {"dtp", "cbKat", "edBuchung", "edBetrag", "cbBuchType", "bnESC", "bnVorlage"}},
        {[&w] { return std::make_unique<ledger::Tfrm_options>(&w); }, {"TreeView1", "cbShowEmpf"}},
        {[&w] { return std::make_unique<output::TF_Export>(&w); }, {"edFile", "rbSemi"}},
    };
    for (const auto& [make, controls] : dialogs) {
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        QApplication::processEvents();
        expectFocusMarks(*dialog, controls);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, FocusMarksTest, ::testing::Values("SlateClassico.style", "SlateDark.style"));

}  // namespace
