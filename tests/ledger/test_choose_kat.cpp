// The category chooser: its ticks at OK round trip through ChosenCategories into the
// next chooser of the run.

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ledger/fChooseKat.h"
#include "store/data.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Separates names in ChosenCategories. As the cases below show, a ticked row 0 stands without a
// leading F, every other ticked row is preceded by one, and no ticks give an empty string.
const QChar F(0x0001);

// Settings in a temporary home; no main window is needed.
class ChooseKatTest : public MainWindowFixture {
protected:
    // The chooser lists these four in this order, so row indices 0 to 3 stand for Auto, Auto:Tank,
    // Essen and Haus.
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const char* category : {"Auto", "Auto:Tank", "Essen", "Haus"})
            store::CategoryList.add(category);
    }

    static QList<int> ticked(const ledger::TF_ChooseKat& chooser) {
        QList<int> rows;
        for (int i = 0; i < chooser.lbKat->count(); ++i)
            if (chooser.lbKat->item(i)->checkState() == Qt::Checked)
                rows << i;
        return rows;
    }
};

TEST_F(ChooseKatTest, TicksAtOkRoundTripIntoTheNextChooser) {
    struct Case {
        QList<int> rows;
        QString chosen;
    };
    const std::vector<Case> cases = {
        {{0, 2}, QString("Auto") + F + "Essen"},
        {{2}, F + QString("Essen")},
        {{1, 3}, F + QString("Auto:Tank") + F + "Haus"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        {
            // The chooser is destroyed before the checks, so the next one can only take its ticks
            // from ChosenCategories.
            ledger::TF_ChooseKat chooser;
            for (int i = 0; i < chooser.lbKat->count(); ++i)
                chooser.lbKat->item(i)->setCheckState(c.rows.contains(i) ? Qt::Checked : Qt::Unchecked);
            chooser.bnOk->click();
            EXPECT_EQ(chooser.ModalResult(), platform::mrOk);
        }
        EXPECT_EQ(store::ChosenCategories, c.chosen);
        ledger::TF_ChooseKat next;
        EXPECT_EQ(next.lbKat->count(), 4);
        EXPECT_EQ(ticked(next), c.rows);
    }
}

TEST_F(ChooseKatTest, CancelKeepsTheLastTicksAndDeletedCategoriesAreSkipped) {
    // "Gelöscht" is not in CategoryList, so only rows 0 and 3 are ticked and no row stands for it.
    store::ChosenCategories = QString("Auto") + F + "Gelöscht" + F + "Haus";
    {
        ledger::TF_ChooseKat chooser;
        EXPECT_EQ(ticked(chooser), QList<int>({0, 3}));
        chooser.lbKat->item(0)->setCheckState(Qt::Unchecked);
        chooser.bnCancel->click();
        EXPECT_EQ(chooser.ModalResult(), platform::mrCancel);
    }
    // Cancel leaves the string as it was, the unknown name included, although row 0 had been
    // unticked.
    EXPECT_EQ(store::ChosenCategories, QString("Auto") + F + "Gelöscht" + F + "Haus");
    // The chooser's window position is saved even when it is cancelled.
    EXPECT_FALSE(readSetting("Windowpos", "ChooseKat").isEmpty());
}

}  // namespace
