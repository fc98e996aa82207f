// The period dialog's checks, the folder information's rows and folder command, and
// the about box, all through their controls.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ledger/About.h"
#include "ledger/FMoreInfo.h"
#include "output/fZeitber.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

// As typed by hand: replaces the edit's text with user input.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->insert(text);
}

struct PeriodCase {
    const char* name;
    QString start;
    QString end;        // typed by hand when not empty
    QString message;    // part of the refusal, empty for OK
};

TEST(PeriodDialogTest, OkChecksBothDatesAndTheirOrder) {
    const std::vector<PeriodCase> cases{
        {"same day", "15.06.2024", "", ""},
        {"start before end", "01.01.2024", "31.12.2024", ""},
        {"start not a date", "31.02.2024", "", "gültiges Datum"},
        {"end not a date", "01.01.2024", "abc", "gültiges Datum"},
        {"start after a hand-typed end", "20.06.2024", "16.06.2024", "Enddatum muss hinter"},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteractionScope scripted;  // today: 15.06.2024
        if (!c.message.isEmpty())
            scripted->expectMessage(platform::MessageKind::Warning, c.message);
        output::TF_Zeitbereich dialog;
        EXPECT_EQ(dialog.MaskEdit1->text(), "15.06.2024");
        EXPECT_EQ(dialog.MaskEdit2->text(), "15.06.2024");
        if (!c.end.isEmpty())
            typeInto(dialog.MaskEdit2, c.end);
        typeInto(dialog.MaskEdit1, c.start);
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.ModalResult(), c.message.isEmpty() ? platform::mrOk : platform::mrNone);
    }
}

TEST(PeriodDialogTest, EndDateFollowsALaterStartUntilChangedByHand) {
    ScriptedInteractionScope scripted;
    output::TF_Zeitbereich dialog;
    typeInto(dialog.MaskEdit1, "20.06.2024");
    EXPECT_EQ(dialog.MaskEdit2->text(), "20.06.2024");
    typeInto(dialog.MaskEdit1, "10.06.2024");
    EXPECT_EQ(dialog.MaskEdit2->text(), "20.06.2024");  // an earlier start leaves it

    typeInto(dialog.MaskEdit2, "25.06.2024");
    typeInto(dialog.MaskEdit1, "30.06.2024");
    EXPECT_EQ(dialog.MaskEdit2->text(), "25.06.2024");
    EXPECT_EQ(dialog.fromDate(), QDate(2024, 6, 30));
}

class FolderInfoTest : public MainWindowFixture {};

TEST_F(FolderInfoTest, ShowsTheFoldersAndOpensTheFolderOfTheSelectedRow) {
    ledger::TFrm_Main& w = createMainWindow();
    interaction().expectModal(
        [](QDialog& d) {
            auto& info = dynamic_cast<ledger::TF_MoreInfo&>(d);
            EXPECT_EQ(info.windowTitle(), "Information über Verzeichnispfade...");
            EXPECT_EQ(info.GridInfo->item(0, 1)->text(), "/usr/local/bin") << "a folder of this system";
            EXPECT_EQ(info.GridInfo->item(3, 0)->text(), "Programm-Ini-Datei");
            EXPECT_EQ(info.GridInfo->item(3, 1)->text(), store::SettingsFile);
            EXPECT_EQ(info.GridInfo->item(4, 1)->text(), store::DataDir);
            EXPECT_EQ(info.GridInfo->columnWidth(1), info.GridInfo->width() - 305);
            for (int row : {3, 4, 7}) {  // the settings file, the data folder, an empty row
                info.GridInfo->setCurrentCell(row, 1);
                info.popShowFolder->trigger();
            }
            info.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "F_MoreInfo");
    w.mnu_InfoPath->trigger();

    const QString settingsFolder = QFileInfo(store::SettingsFile).path() + "/";
    EXPECT_EQ(interaction().desktopOpens(), (QStringList{settingsFolder, store::DataDir}));
    EXPECT_NE(readSetting("Windowpos", "F_MoreInfo"), "<missing>");
}

TEST_F(FolderInfoTest, AboutBoxShowsNameAndBuild) {
    ledger::TFrm_Main& w = createMainWindow();
    interaction().expectModal(
        [](QDialog& d) {
            auto& about = dynamic_cast<ledger::TF_About&>(d);
            EXPECT_EQ(about.ProductName->text(), "Kolvarent 2020");
            EXPECT_EQ(about.Label7->text(), "(Build: 28.10.2021, Version 3.01)");
            about.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_About");
    w.Info1->trigger();
}

}  // namespace
