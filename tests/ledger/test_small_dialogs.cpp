// The period dialog's checks, the folder information's rows and folder command, and
// the about box, all through their controls.

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "ledger/About.h"
#include "ledger/FMoreInfo.h"
#include "output/fZeitber.h"
#include "platform/formats.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/keys.h"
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
    QString message;    // the refusal, empty for OK
    platform::DateField* Ui::TF_Zeitbereich::*refused = nullptr;  // the field that gets the focus
    QDate from = {};    // the start after OK
};

TEST(PeriodDialogTest, OkChecksBothDatesAndTheirOrder) {
    const QString wrongDate = "Bitte geben Sie gültiges Datum ein!";
    const std::vector<PeriodCase> cases{
        {"same day", "15.06.2024", "", "", nullptr, QDate(2024, 6, 15)},
        {"start before end", "01.01.2024", "31.12.2024", "", nullptr, QDate(2024, 1, 1)},
        // Both fields read dates as the booking dialog's date field does.
        {"digits alone", "15032024", "", "", nullptr, QDate(2024, 3, 15)},
        {"no year", "1.3", "", "", nullptr, QDate(2024, 3, 1)},
        {"start not a date", "31.02.2024", "", wrongDate, &Ui::TF_Zeitbereich::MaskEdit1},
        {"three-digit year", "1.1.202", "", wrongDate, &Ui::TF_Zeitbereich::MaskEdit1},
        {"end not a date", "01.01.2024", "abc", wrongDate, &Ui::TF_Zeitbereich::MaskEdit2},
        {"start after a hand-typed end", "20.06.2024", "16.06.2024",
         "Das Enddatum muss hinter dem Anfangsdatum liegen!", &Ui::TF_Zeitbereich::MaskEdit2},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteractionScope scripted;  // today: 15.06.2024
        if (!c.message.isEmpty())
            scripted->expectMessage(platform::MessageKind::Warning, c.message);
        output::TF_Zeitbereich dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.MaskEdit1->text(), "15.06.2024");
        EXPECT_EQ(dialog.MaskEdit2->text(), "15.06.2024");
        if (!c.end.isEmpty())
            typeInto(dialog.MaskEdit2, c.end);
        typeInto(dialog.MaskEdit1, c.start);
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.ModalResult(), c.message.isEmpty() ? platform::mrOk : platform::mrNone);
        if (c.refused) {
            EXPECT_EQ(dialog.focusWidget(), dialog.*c.refused);
        } else {
            EXPECT_EQ(dialog.fromDate(), c.from);
            EXPECT_EQ(dialog.MaskEdit1->text(), platform::formatDate(c.from));
        }
    }
}

// Keys step the date, the calendar picks one, and a pick in the end field is a change by
// hand: the end no longer follows the start.
TEST(PeriodDialogTest, BothFieldsStepAndPickAsEveryDateField) {
    ScriptedInteractionScope scripted;
    output::TF_Zeitbereich dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.MaskEdit1->setFocus(Qt::TabFocusReason);
    testing_keys::typeAtFocus("1.3.2024↑");
    EXPECT_EQ(dialog.MaskEdit1->text(), "01.03.2025");
    EXPECT_EQ(dialog.MaskEdit2->text(), "01.03.2025");

    dialog.MaskEdit2->setFocus(Qt::TabFocusReason);
    testing_keys::pressKey(dialog.MaskEdit2, Qt::Key_Down, {}, Qt::AltModifier);
    ASSERT_TRUE(dialog.MaskEdit2->calendarWidget()->isVisible());
    testing_keys::typeAtFocus("→⏎");
    EXPECT_EQ(dialog.MaskEdit2->text(), "02.03.2025");

    dialog.MaskEdit1->setFocus(Qt::TabFocusReason);
    testing_keys::typeAtFocus("10.3.2025");
    EXPECT_EQ(dialog.MaskEdit2->text(), "02.03.2025");
    scripted->expectMessage(platform::MessageKind::Warning, "Das Enddatum muss hinter dem Anfangsdatum liegen!");
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
    EXPECT_EQ(dialog.focusWidget(), dialog.MaskEdit2);
}

// The message about the order leaves the end field with the focus and its date selected,
// so a date typed next replaces the refused one.
TEST(PeriodDialogTest, AnEndTypedAfterTheOrderMessageReplacesTheRefusedOne) {
    ScriptedInteractionScope scripted;  // today: 15.06.2024
    output::TF_Zeitbereich dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.MaskEdit1->hasFocus());
    QTest::keyClicks(dialog.MaskEdit1, "15.12.2026");
    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Tab);
    QTest::keyClicks(dialog.MaskEdit2, "10.12.2026");
    scripted->expectMessage(platform::MessageKind::Warning, "Das Enddatum muss hinter dem Anfangsdatum liegen!");
    QTest::keyClick(dialog.MaskEdit2, Qt::Key_Return);
    ASSERT_EQ(dialog.ModalResult(), platform::mrNone);
    ASSERT_TRUE(dialog.MaskEdit2->hasFocus());

    QTest::keyClicks(dialog.MaskEdit2, "31122026");
    EXPECT_EQ(dialog.MaskEdit2->text().toStdString(), "31122026");
    QTest::keyClick(dialog.MaskEdit2, Qt::Key_Return);
    EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
    EXPECT_EQ(dialog.toDate(), QDate(2026, 12, 31));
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

struct TypedStart {
    QString keys;           // typed into the start field one by one
    Qt::Key leave;          // Tab leaves the field, Return presses OK
    std::string endBefore;
    std::string endTyped;   // once the last key is typed
    std::string endLeft;    // once the field is left or OK is pressed
};

// "15.02" on the way to "15.02.2023" reads as 15 February of this year: the end follows
// only a start typed to its end, or the start as the field reads it once left.
TEST(PeriodDialogTest, EndFollowsOnlyAStartEnteredWhole) {
    const TypedStart cases[] = {
        {"15.02.2023", Qt::Key_Tab, "31.03.2023", "31.03.2023", "31.03.2023"},
        {"15.06.2023", Qt::Key_Tab, "31.03.2023", "15.06.2023", "15.06.2023"},
        {"15022023", Qt::Key_Return, "31.03.2023", "31.03.2023", "31.03.2023"},
        {"15062023", Qt::Key_Tab, "31.03.2023", "15.06.2023", "15.06.2023"},
        {"1.7", Qt::Key_Tab, "31.03.2023", "31.03.2023", "01.07.2024"},
        // The end at today, 15.06.2024.
        {"281223", Qt::Key_Tab, "15.06.2024", "15.06.2024", "15.06.2024"},
        {"281224", Qt::Key_Return, "15.06.2024", "15.06.2024", "28.12.2024"},
    };
    for (const TypedStart& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        ScriptedInteractionScope scripted;  // today: 15.06.2024
        output::TF_Zeitbereich dialog;
        dialog.MaskEdit1->setText("01.01.2023");
        dialog.MaskEdit2->setText(QString::fromStdString(c.endBefore));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(dialog.MaskEdit1->hasFocus());
        for (qsizetype typed = 0; typed < c.keys.size(); ++typed) {
            EXPECT_EQ(dialog.MaskEdit2->text().toStdString(), c.endBefore)
                << "typed: " << c.keys.left(typed).toStdString();
            QTest::keyClick(dialog.MaskEdit1, c.keys.at(typed).toLatin1());
        }
        EXPECT_EQ(dialog.MaskEdit1->text(), c.keys);
        EXPECT_EQ(dialog.MaskEdit2->text().toStdString(), c.endTyped);
        QTest::keyClick(dialog.MaskEdit1, c.leave);
        EXPECT_EQ(dialog.MaskEdit2->text().toStdString(), c.endLeft);
        if (c.leave == Qt::Key_Return)
            EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
        else
            EXPECT_TRUE(dialog.MaskEdit2->hasFocus());
    }
}

// The caption says what the dialog asks for, and the hint starts the client area with
// the buttons right below the dates.
TEST(PeriodDialogTest, CaptionNamesThePeriodAndTheLayoutIsTight) {
    ScriptedInteractionScope scripted;
    output::TF_Zeitbereich dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Zeitraum wählen");
    EXPECT_LE(dialog.Label3->y(), 20);
    EXPECT_LE(dialog.OKBtn->y() - (dialog.MaskEdit1->y() + dialog.MaskEdit1->height()), 20);
    EXPECT_LE(dialog.height() - (dialog.OKBtn->y() + dialog.OKBtn->height()), 20);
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
