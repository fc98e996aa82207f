// The booking dialogs in each style: no button caption is cut off.

#include <QApplication>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ledger/fBeleg.h"
#include "ledger/fPersonenVerw.h"
#include "ledger/fRenameKonto.h"
#include "ledger/fSearch.h"
#include "ledger/fSplittbuchung.h"
#include "ledger/fVorlage.h"
#include "store/qk_Input_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

QString shownText(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// Names every button whose caption needs more room than the button gives it.
QStringList cutCaptions(const QWidget& dialog)
{
    QStringList cut;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (contents.width() < button->fontMetrics().horizontalAdvance(shownText(button->text())))
            cut << button->objectName();
    }
    for (const QToolButton* button : dialog.findChildren<QToolButton*>()) {
        if (button->isVisible() && !button->text().isEmpty() && button->sizeHint().width() > button->width())
            cut << button->objectName() + QString(" %1>%2").arg(button->sizeHint().width()).arg(button->width());
    }
    return cut;
}

class DialogCaptionsTest : public MainWindowFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DialogCaptionsTest, EveryButtonShowsItsWholeCaption)
{
    writeSetting("Design", "Menu", GetParam());
    ledger::TFrm_Main& w = createMainWindow();
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"TF_Beleg", [&w] { return std::make_unique<ledger::TF_Beleg>(&w, &w); }},
        {"TF_Splittbuchung", [&w] { return std::make_unique<ledger::TF_Splittbuchung>(&w); }},
        {"TF_Vorlage", [&w] { return std::make_unique<ledger::TF_Vorlage>(&w); }},
        {"TF_Personen", [&w] { return std::make_unique<ledger::TF_Personen>(&w); }},
        {"TF_RenameKonto", [&w] { return std::make_unique<ledger::TF_RenameKonto>(&w); }},
        {"TF_Search", [&w] { return std::make_unique<ledger::TF_Search>(&w); }},
        {"TqkInput", [&w] { return std::make_unique<store::TqkInput>(&w); }},
    };
    for (const auto& [name, create] : dialogs) {
        std::unique_ptr<QDialog> dialog = create();
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(cutCaptions(*dialog).join(", ").toStdString(), "") << name;
        dialog->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, DialogCaptionsTest, ::testing::Values("SlateClassico.style", "SlateDark.style"));

}  // namespace
