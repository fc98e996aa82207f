#pragma once
// Fixture for tests of the main window.
//
// SetUp: a temporary HOME (HOME and XDG_CONFIG_HOME point into it, so Documents is
// HOME/Documents), the program laid out as HOME/bundle/bin/Kolvarent beside
// HOME/bundle/Resources (a copy of the repository's resources/), store::initTools and
// store::initData, and a ScriptedInteraction installed (clock: 15.06.2024 12:00).
//
// A test writes settings or files first, scripts what the start-up will ask, then
// calls createMainWindow(). TearDown destroys the window (its shut-down runs, so
// script a message it may show) before it checks that every scripted step was used.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "ledger/fMain.h"
#include "tests/support/scripted_interaction.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates TFrm_Main (its start-up runs) and shows it offscreen (its first showing runs).
    ledger::TFrm_Main& createMainWindow();
    // Closes the window (its shut-down runs) and destroys it.
    void closeMainWindow();
    ledger::TFrm_Main& window() { return *m_window; }
    // The ledger a start-up opens when the settings name none: DataDir/Kolvarent.kvd.
    static QString defaultLedgerPath();

    ScriptedInteraction& interaction() { return **m_scripted; }
    // Scripts the booking dialog of the next "Ausgabe buchen": text, amount and, when
    // given, the payee typed as a user would, then OK.
    void expectExpense(const QString& text, const QString& amount, const QString& payee = {});
    // Scripts the next input box (a new name, a renamed entry): `text` typed, then OK.
    void expectInput(const QString& text);
    // Whether any cell of the bookings grid shows exactly this text.
    bool gridShows(const QString& text);
    // Writes one value into the settings file (before the window reads it).
    static void writeSetting(const QString& section, const QString& key, const QString& value);
    static QString readSetting(const QString& section, const QString& key);
    QString homeDir() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfigHome;
    std::unique_ptr<ScriptedInteractionScope> m_scripted;
    std::unique_ptr<ledger::TFrm_Main> m_window;
};
