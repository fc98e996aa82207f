/*
 * Gives main-window tests a private home folder, a copy of the program's resources and fresh tools
 * and data state. SetUp must run before createMainWindow. TearDown destroys the window before the
 * scripted-interaction scope and puts the environment back. The expect helpers queue scripted
 * answers for the TF_Beleg and TqkInput modals. The settings helpers read and write the settings
 * file that initTools chose.
 */
#include "tests/support/main_window_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>

#include "ledger/fBeleg.h"
#include "platform/ini_file.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"

namespace {

// Copies only top-level files from the folder named at build time. QFile::copy does not overwrite
// a file that already exists.
void copyResources(const QString& targetDir) {
    QDir().mkpath(targetDir);
    const QDir source(QStringLiteral(KOLVARENT_RESOURCES));
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), targetDir + u'/' + name);
}

}  // namespace

void MainWindowFixture::SetUp() {
    ASSERT_TRUE(m_home.isValid());
    // Kept so TearDown can restore the test process's environment.
    m_savedHome = qgetenv("HOME");
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // Qt reads the Documents folder from XDG_CONFIG_HOME/user-dirs.dirs, else HOME/Documents.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.config")));

    // Mimics an installed layout: the executable in bundle/bin, and the resources in
    // bundle/Resources beside it.
    const QString bundle = m_home.path() + QStringLiteral("/bundle");
    QDir().mkpath(bundle + QStringLiteral("/bin"));
    copyResources(bundle + QStringLiteral("/Resources"));

    // Initialisation order matters: tools first, from the executable path, then data.
    store::initTools(bundle + QStringLiteral("/bin/Kolvarent"));
    store::initData();
    m_scripted = std::make_unique<ScriptedInteractionScope>();
}

void MainWindowFixture::TearDown() {
    // The window goes before the scripted scope, so any modal it opens while closing still meets
    // the scope.
    m_window.reset();
    m_scripted.reset();
    // Clears any application-wide style sheet, so the next test starts without it.
    qApp->setStyleSheet(QString());
    qputenv("HOME", m_savedHome);
    // A variable that was unset or empty is left unset.
    if (m_savedConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
}

ledger::TFrm_Main& MainWindowFixture::createMainWindow() {
    // Reset first, so two main windows never exist at once.
    m_window.reset();  // a previous window shuts down before the next one starts
    ledger::ReadStyleFileSetting();  // as the main routine does before it creates the window
    m_window = std::make_unique<ledger::TFrm_Main>();
    m_window->show();
    // Lets the window's show events run before the test touches it.
    QApplication::processEvents();
    return *m_window;
}

void MainWindowFixture::closeMainWindow() {
    // Closing first runs the window's close handling, which plain destruction would skip.
    if (m_window)
        m_window->close();
    m_window.reset();
}

void MainWindowFixture::expectExpense(const QString& text, const QString& amount, const QString& payee) {
    interaction().expectModal(
        [text, amount, payee](QDialog& shown) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
            dialog.edBuchung->setPlainText(text);
            // An empty payee leaves the payee box as the dialog filled it.
            if (!payee.isEmpty())
                dialog.cbEmpfaenger->setEditText(payee);
            dialog.edBetrag->setText(amount);
            dialog.bnOK->click();
            return ScriptedInteraction::resultOf(dialog);
        },
        "TF_Beleg");
}

void MainWindowFixture::expectInput(const QString& text) {
    interaction().expectModal(
        [text](QDialog& shown) {
            dynamic_cast<store::TqkInput&>(shown).edInput->setText(text);
            // Returns mrOk without clicking a button, so the dialog's own OK handling does not
            // run.
            return int(platform::mrOk);
        },
        "TqkInput");
}

// Compares every cell's display text exactly. Needs a window from createMainWindow, since m_window
// is dereferenced.
bool MainWindowFixture::gridShows(const QString& text) {
    const QAbstractItemModel* model = m_window->sgBill->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->data(model->index(row, column)).toString() == text)
                return true;
        }
    }
    return false;
}

QString MainWindowFixture::defaultLedgerPath() {
    // The default ledger file name in the data folder.
    return store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("Kolvarent.kvd");
}

void MainWindowFixture::writeSetting(const QString& section, const QString& key, const QString& value) {
    // Each write opens the file, changes one key and saves at once, so settings written earlier
    // are kept.
    platform::IniFile settings(store::SettingsFile);
    settings.writeString(section, key, value);
    ASSERT_TRUE(settings.updateFile());
}

QString MainWindowFixture::readSetting(const QString& section, const QString& key) {
    // Returns "<missing>" when the key is absent, so tests can tell absent from empty.
    return platform::IniFile(store::SettingsFile).readString(section, key, QStringLiteral("<missing>"));
}
