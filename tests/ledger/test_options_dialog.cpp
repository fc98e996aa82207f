// The options dialog opened from the main window: its controls reach the settings file
// and the state; "Übernehmen" applies a style at once; the saved page and printer.

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <gtest/gtest.h>

#include "ledger/Formopt.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Reads the named style sheet from ResourcesDir as raw bytes. If the file cannot be opened it
// gives an empty array.
QByteArray styleSheetFile(const QString& name) {
    QFile file(store::IncludeTrailingSlash(store::ResourcesDir) + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OptionsDialogTest : public MainWindowFixture {
protected:
    ledger::TFrm_Main& start() {
        // Two printers with "Drucker B" saved give the dialog a selection to show and to change.
        interaction().setPrinterNames({"Drucker A", "Drucker B"});
        writeSetting("Drucken", "ActivePrinter", "Drucker B");
        return createMainWindow();
    }

    // Scripts the options dialog: `act` drives it and returns the button to close it with.
    void expectOptions(std::function<QAbstractButton*(ledger::Tfrm_options&)> act) {
        // The handler is matched to the dialog by its name "frm_options" and must be registered
        // before Optionen1 is triggered. The button returned by act closes the dialog, and its
        // result goes back to the command.
        interaction().expectModal(
            [act](QDialog& d) {
                auto& options = dynamic_cast<ledger::Tfrm_options&>(d);
                act(options)->click();
                return ScriptedInteraction::resultOf(d);
            },
            "frm_options");
    }

    void chooseStyle(ledger::Tfrm_options& options, const QString& name) {
        const int index = options.cbMenuDesign->findText(name);
        // ASSERT_GE ends only this helper when the style is not listed; the calling test goes on.
        ASSERT_GE(index, 0);
        options.cbMenuDesign->setCurrentIndex(index);
        // bnChangeDesign applies the chosen style at once, before OK or Esc.
        options.bnChangeDesign->click();
    }
};

TEST_F(OptionsDialogTest, OkStoresEveryOptionAndSetsTheState) {
    ledger::TFrm_Main& w = start();
    expectOptions([this](ledger::Tfrm_options& options) {
        // The defaults come first: payee shown, no line restored, the euro sign, the saved printer
        // B and the default style.
        EXPECT_TRUE(options.cbShowEmpf->isChecked());
        EXPECT_FALSE(options.cbRestoreLastLine->isChecked());
        EXPECT_EQ(options.edWaehrung->text(), "€");
        EXPECT_EQ(options.cbPrinter->currentText(), "Drucker B");
        EXPECT_EQ(options.cbMenuDesign->currentText(), "SlateClassico.style");
        options.cbShowEmpf->setChecked(false);
        options.cbRestoreLastLine->setChecked(true);
        options.edWaehrung->setText("CHF");
        // Index 0 is "Drucker A", the first of the scripted printer names.
        options.cbPrinter->setCurrentIndex(0);
        chooseStyle(options, "SlateDark.style");
        return options.bnOK;
    });
    w.Optionen1->trigger();

    EXPECT_EQ(readSetting("Optionen", "ShowEmpf"), "0");
    EXPECT_EQ(readSetting("Optionen", "RestoreLastLine"), "1");
    EXPECT_EQ(readSetting("Optionen", "Waehrung"), "CHF");
    EXPECT_EQ(readSetting("Drucken", "ActivePrinter"), "Drucker A");
    EXPECT_EQ(readSetting("Design", "Menu"), "SlateDark.style");
    EXPECT_FALSE(store::ShowEmpf);
    EXPECT_TRUE(store::RestoreLastLine);
    EXPECT_EQ(store::CurrencySymbol, "CHF");
    EXPECT_EQ(store::StyleFile, "SlateDark.style");
    // The sheet in force must equal the style file's bytes exactly.
    EXPECT_EQ(qApp->styleSheet().toUtf8(), styleSheetFile("SlateDark.style"));
}

TEST_F(OptionsDialogTest, OkShowsThePayeeColumnAndTheCurrencyAtOnce) {
    ledger::TFrm_Main& w = start();
    w.resize(1200, 700);
    QApplication::processEvents();
    const QHeaderView* header = w.sgBill->horizontalHeader();
    // The width of text column 3 while the payee is shown serves as the reference.
    const int sharedWithPayee = header->sectionSize(3);
    ASSERT_GT(header->sectionSize(5), 0);

    expectOptions([](ledger::Tfrm_options& options) {
        options.cbShowEmpf->setChecked(false);
        options.edWaehrung->setText("CHF");
        return options.bnOK;
    });
    w.Optionen1->trigger();
    // Hiding the payee takes effect at OK without a restart, and column 3 grows.
    EXPECT_EQ(header->sectionSize(5), 0);
    EXPECT_GT(header->sectionSize(3), sharedWithPayee);
    // The balance label switches to the new currency at once.
    EXPECT_TRUE(w.lbBestand->text().endsWith(" CHF")) << w.lbBestand->text().toStdString();

    expectOptions([](ledger::Tfrm_options& options) {
        options.cbShowEmpf->setChecked(true);
        return options.bnOK;
    });
    w.Optionen1->trigger();
    // Showing the payee again restores exactly the earlier widths.
    EXPECT_EQ(header->sectionSize(5), sharedWithPayee);
    EXPECT_EQ(header->sectionSize(3), sharedWithPayee);
}

TEST_F(OptionsDialogTest, OkAfterCloseShowsNoBalanceOfAClosedLedger) {
    ledger::TFrm_Main& w = start();
    // After Schliessen1 no ledger is open.
    w.Schliessen1->trigger();
    expectOptions([](ledger::Tfrm_options& options) {
        options.edWaehrung->setText("CHF");
        return options.bnOK;
    });
    w.Optionen1->trigger();
    // The refresh at OK leaves the labels empty instead of showing a balance of the closed ledger.
    EXPECT_EQ(w.lbBestand->text(), "");
    EXPECT_EQ(w.lbBuchung->text(), "");
}

TEST_F(OptionsDialogTest, CancelKeepsTheOptionsButNotTheAppliedStyle) {
    ledger::TFrm_Main& w = start();
    expectOptions([this](ledger::Tfrm_options& options) {
        options.cbShowEmpf->setChecked(false);
        options.edWaehrung->setText("");
        options.cbPrinter->setCurrentIndex(0);
        chooseStyle(options, "SlateDark.style");
        return options.bnESC;
    });
    w.Optionen1->trigger();

    // ShowEmpf and Waehrung were never in the settings file, so "<missing>" shows that Esc wrote
    // neither.
    EXPECT_EQ(readSetting("Optionen", "ShowEmpf"), "<missing>");
    EXPECT_EQ(readSetting("Optionen", "Waehrung"), "<missing>");
    EXPECT_EQ(readSetting("Drucken", "ActivePrinter"), "Drucker B");
    EXPECT_TRUE(store::ShowEmpf);
    EXPECT_EQ(store::CurrencySymbol, "€");
    // Opening the dialog made the saved printer the one printing uses.
    EXPECT_EQ(store::ActivePrinter, "Drucker B");
    // The style applied with bnChangeDesign was written at once and stays after Esc.
    EXPECT_EQ(readSetting("Design", "Menu"), "SlateDark.style");
    EXPECT_EQ(store::StyleFile, "SlateDark.style");
}

// Options whose settings write failed stay as chosen: the next dialog shows them (its OK
// would otherwise take them back) and the next settings write, here the exit's, stores
// them.
TEST_F(OptionsDialogTest, OptionsWhoseWriteFailedAreKeptAndWrittenLater) {
    ledger::TFrm_Main& w = start();
    interaction().expectModal(
        [](QDialog& d) {
            auto& options = dynamic_cast<ledger::Tfrm_options&>(d);
            options.edWaehrung->setText("CHF");
            options.cbShowEmpf->setChecked(false);
            // The file size limit lives only for the OK click, so only that settings write fails.
            testing_files::FileSizeLimit fullDisk(1);
            options.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "frm_options");
    interaction().expectMessage(platform::MessageKind::Error,
                                "Die Einstellungen konnten nicht gespeichert werden. Die Datei ließ sich nicht");
    w.Optionen1->trigger();
    EXPECT_TRUE(interaction().messageTexts().last().endsWith(
        "Die Änderung bleibt erhalten und wird mit dem nächsten Speichern der Einstellungen geschrieben, "
        "spätestens beim Beenden des Programms."))
        << interaction().messageTexts().last().toStdString();
    // The failed write left CHF out of the settings file.
    EXPECT_FALSE(testing_files::fileBytes(store::SettingsFile).contains("CHF"));

    expectOptions([](ledger::Tfrm_options& options) {
        // The next dialog shows the kept values, so its OK would not undo them.
        EXPECT_EQ(options.edWaehrung->text(), "CHF");
        EXPECT_FALSE(options.cbShowEmpf->isChecked());
        return options.bnESC;
    });
    w.Optionen1->trigger();

    // The close writes the kept values.
    closeMainWindow();
    const QByteArray stored = testing_files::fileBytes(store::SettingsFile);
    EXPECT_TRUE(stored.contains("Waehrung=CHF\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("ShowEmpf=0\n")) << stored.toStdString();
}

// An empty currency is stored and used as typed; only a start that reads an empty value falls back
// to the euro sign.
TEST_F(OptionsDialogTest, EmptyCurrencyIsStoredAndUsedAsTyped) {
    ledger::TFrm_Main& w = start();
    expectOptions([](ledger::Tfrm_options& options) {
        options.edWaehrung->setText("");
        return options.bnOK;
    });
    w.Optionen1->trigger();
    EXPECT_EQ(readSetting("Optionen", "Waehrung"), "");
    EXPECT_EQ(store::CurrencySymbol, "");
}

TEST_F(OptionsDialogTest, WithoutPrintersOkKeepsTheSavedPrinter) {
    writeSetting("Drucken", "ActivePrinter", "Drucker B");
    // No printer names are scripted, so the printer list is empty.
    ledger::TFrm_Main& w = createMainWindow();  // no printer installed
    const QString activeBefore = store::ActivePrinter;
    expectOptions([](ledger::Tfrm_options& options) {
        EXPECT_EQ(options.cbPrinter->count(), 0);
        options.cbShowEmpf->setChecked(false);
        return options.bnOK;
    });
    w.Optionen1->trigger();
    // OK with an empty printer list leaves the saved printer alone but still writes the other
    // options.
    EXPECT_EQ(readSetting("Drucken", "ActivePrinter"), "Drucker B");
    EXPECT_EQ(readSetting("Optionen", "ShowEmpf"), "0");
    EXPECT_EQ(store::ActivePrinter, activeBefore);
}

TEST_F(OptionsDialogTest, SavedPageOpensAndAnUnknownOneOpensTheFirst) {
    const std::vector<std::pair<QString, QString>> cases{
        {"Drucker", "Drucker"}, {"Währung", "Waehrung"}, {"Unsinn", "Allgemein"}};
    ledger::TFrm_Main& w = start();
    for (const auto& [saved, page] : cases) {
        SCOPED_TRACE(saved.toStdString());
        // Each round rewrites LastOption before the dialog opens.
        writeSetting("Options", "LastOption", saved);
        expectOptions([page](ledger::Tfrm_options& options) {
            EXPECT_EQ(options.nb1->currentWidget()->objectName(), page);
            return options.bnESC;
        });
        w.Optionen1->trigger();
    }
}

TEST_F(OptionsDialogTest, StyleListLeavesOutExcludedNamesAndSelectsNoUnlistedStyle) {
    for (const QString name : {"OfficeXP.style", "XP.style", "Eigen.style"}) {
        // Empty files are enough, because only their names are listed.
        QFile file(store::IncludeTrailingSlash(store::ResourcesDir) + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    writeSetting("Design", "Menu", "Fehlt.style");
    ledger::TFrm_Main& w = start();
    expectOptions([](ledger::Tfrm_options& options) {
        QStringList listed;
        for (int i = 0; i < options.cbMenuDesign->count(); ++i)
            listed << options.cbMenuDesign->itemText(i);
        // OfficeXP and XP are left out, Eigen is kept, and the list is sorted.
        EXPECT_EQ(listed, (QStringList{"Eigen.style", "SlateClassico.style", "SlateDark.style"}));
        // The saved style is not in the list, so nothing is selected and the index is -1.
        EXPECT_EQ(options.cbMenuDesign->currentIndex(), -1);
        return options.bnESC;
    });
    w.Optionen1->trigger();
}

}  // namespace
