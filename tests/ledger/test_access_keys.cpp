// Every access key (the underlined letter Alt presses) leads to one control only: among
// the controls a window shows at once, on each of its pages, and among the items of
// each menu.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "tests/support/every_dialog.h"
#include "tests/support/main_window_fixture.h"

namespace {

// "Alt+E: lbBetrag, Label2" for each key that more than one text claims.
QStringList sharedKeys(const QList<QPair<QString, QString>>& namedTexts) {
    QMap<QString, QStringList> owners;
    for (const auto& [name, text] : namedTexts) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            owners[key.toString()] << name;
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it->size() > 1)
            shared << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(", "));
    return shared;
}

// The texts whose access key is live while the window shows what it shows now: buttons,
// labels that lead to a control, group boxes, tabs and the menu bar's titles.
QList<QPair<QString, QString>> liveTexts(QWidget& window) {
    QList<QPair<QString, QString>> texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts.append({button->objectName(), button->text()});
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && label->buddy())
            texts.append({label->objectName(), label->text()});
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        if (box->isVisible())
            texts.append({box->objectName(), box->title()});
    for (const QTabBar* bar : window.findChildren<QTabBar*>())
        if (bar->isVisible())
            for (int i = 0; i < bar->count(); ++i)
                texts.append({bar->parentWidget()->objectName() + u'/' + QString::number(i), bar->tabText(i)});
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (const QAction* action : bar->actions())
            texts.append({action->text(), action->text()});
    return texts;
}

// Each page of the window shown in turn; what the window shows then is checked.
QStringList sharedKeysOnEveryPage(QWidget& window) {
    QStringList shared;
    for (QWidget* page : testing_dialogs::stackPages(window)) {
        testing_dialogs::reveal(page);
        for (const QString& clash : sharedKeys(liveTexts(window)))
            if (!shared.contains(clash))
                shared << clash;
    }
    return shared;
}

class AccessKeysTest : public MainWindowFixture {};

TEST_F(AccessKeysTest, EachKeyOfAWindowLeadsToOneControl) {
    ledger::TFrm_Main& w = createMainWindow();
    EXPECT_EQ(sharedKeysOnEveryPage(w).join("; ").toStdString(), "") << "TFrm_Main";

    std::vector<testing_dialogs::DialogMaker> dialogs = testing_dialogs::everyDialog(w);
    // The booking dialog names its amount by the type of the booking.
    for (const bool income : {true, false})
        dialogs.push_back({income ? "TF_Beleg income" : "TF_Beleg expense", [&w, income] {
                               auto dialog = std::make_unique<ledger::TF_Beleg>(&w, &w);
                               dialog->SetBookingType(true, income);
                               return dialog;
                           }});
    for (const auto& [name, make] : dialogs) {
        const std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(sharedKeysOnEveryPage(*dialog).join("; ").toStdString(), "") << name;
        dialog->hide();
    }
}

TEST_F(AccessKeysTest, EachKeyOfAMenuLeadsToOneItem) {
    ledger::TFrm_Main& w = createMainWindow();
    for (const QMenu* menu : w.findChildren<QMenu*>()) {
        QList<QPair<QString, QString>> items;
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                items.append({action->text(), action->text()});
        EXPECT_EQ(sharedKeys(items).join("; ").toStdString(), "") << menu->title().toStdString();
    }
}

}  // namespace
