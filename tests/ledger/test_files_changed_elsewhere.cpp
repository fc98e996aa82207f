// Files another program changed behind this one's back: a ledger name that now leads to
// another file, a huge file where a list, the settings or a ledger is expected. Nothing is
// written over unasked, and no read ends the program.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "ledger/categories.h"
#include "ledger/payees.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using platform::MessageKind;
using testing_files::fileBytes;
using testing_files::writeBytes;

const QString ForeignChange = "Die Datei wurde seit dem Öffnen von einem anderen Programm geändert.";
const QString KeptInMemory = "Die Änderung wurde nicht gespeichert; sie bleibt nur im Programm erhalten.";
const QString TooLarge = "Sie ist mit 1.024 GB zu groß, um gelesen zu werden.";
constexpr qint64 Terabyte = qint64(1) << 40;

const Booking Ledger2026{{"Beleg", "1"}, {"Datum", "02.01.2026"}, {"Buchungstext", "Miete 2026"}, {"Aus", "500,00"}, {"ID", "7"}};
const Booking Ledger2027{{"Beleg", "1"}, {"Datum", "04.01.2027"}, {"Buchungstext", "Miete 2027"}, {"Aus", "520,00"}, {"ID", "8"}};

class FilesChangedElsewhere : public MainWindowFixture {
protected:
    // A ledger as another program leaves it: this one never read or wrote that file. (The
    // scratch file stays, so that no later file takes its inode and the record of it.)
    void writeForeignLedger(const QString& path, const Booking& booking) {
        const QString scratch = homeDir() + "/scratch" + QString::number(++m_scratchFiles) + ".kvd";
        ASSERT_TRUE(saveLedger(scratch, {booking}));
        writeBytes(path, fileBytes(scratch));
    }

    // A terabyte that takes no room on disk, beginning with `head`.
    static void makeHuge(const QString& path, const QByteArray& head) {
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        ASSERT_TRUE(file.resize(Terabyte));
    }
    static QByteArray headOf(const QString& path, qint64 size) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
    }

private:
    int m_scratchFiles = 0;
};

// The ledger is opened as a link "aktuell.kvd" to "2026.kvd". Another program then points
// the name at another ledger; the next booking must not write 2026's bookings there.
TEST_F(FilesChangedElsewhere, ALedgerNameThatNowLeadsToAnotherFileIsAskedAboutFirst) {
    const struct {
        const char* what;
        std::function<void(const QString& link, const QString& other)> relink;
    } cases[] = {
        {"the link pointed at the next year's ledger",
         [](const QString& link, const QString& other) {
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QFile::link(other, link));
         }},
        {"the link replaced by a copy of another ledger, as a synchronised folder does",
         [](const QString& link, const QString& other) {
             const QByteArray bytes = fileBytes(other);
             ASSERT_TRUE(QFile::remove(link));
             writeBytes(link, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeMainWindow();
        const QString ledger2026 = homeDir() + "/2026.kvd";
        const QString ledger2027 = homeDir() + "/2027.kvd";
        const QString link = homeDir() + "/aktuell.kvd";
        QFile::remove(link);
        writeForeignLedger(ledger2026, Ledger2026);
        writeForeignLedger(ledger2027, Ledger2027);
        ASSERT_TRUE(QFile::link(ledger2026, link));
        writeSetting("Optionen", "Lastfile", link);
        createMainWindow();
        expectExpense("Strom", "40");
        window().sbOutClick();
        ASSERT_TRUE(fileBytes(ledger2026).contains("Strom"));

        c.relink(link, ledger2027);
        const QByteArray other = fileBytes(link);
        expectExpense("Wasser", "20");
        interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
        interaction().expectMessage(MessageKind::Information, KeptInMemory);
        window().sbOutClick();

        EXPECT_EQ(fileBytes(link), other) << "the other ledger was written over";
        ASSERT_FALSE(interaction().questions().empty());
        EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);
        EXPECT_TRUE(store::ChangesOnlyInMemory);
        interaction().expectYesNoCancel(platform::Answer::No, "nicht gespeichert");
        closeMainWindow();
    }
}

// "2027/Kolvarent.kvd" is read at start, then "aktuell/Kolvarent.kvd" opened from
// "Wieder Öffnen", "aktuell" being a link to the folder "2026". Another program points
// "aktuell" at "2027": the next booking must not write 2026's bookings over 2027's.
TEST_F(FilesChangedElsewhere, AFolderLinkPointedAtAnotherYearsFolderIsAskedAboutFirst) {
    const QString ledger2026 = homeDir() + "/2026/Kolvarent.kvd";
    const QString ledger2027 = homeDir() + "/2027/Kolvarent.kvd";
    const QString folderLink = homeDir() + "/aktuell";
    ASSERT_TRUE(QDir(homeDir()).mkdir("2026") && QDir(homeDir()).mkdir("2027"));
    writeForeignLedger(ledger2026, Ledger2026);
    writeForeignLedger(ledger2027, Ledger2027);
    ASSERT_TRUE(QFile::link(homeDir() + "/2026", folderLink));
    writeSetting("Optionen", "Lastfile", ledger2027);
    createMainWindow();
    window().HandleReopenMenu(folderLink + "/Kolvarent.kvd");
    window().mnu_Reopen->actions().first()->trigger();
    expectExpense("Strom", "40");
    window().sbOutClick();
    ASSERT_TRUE(fileBytes(ledger2026).contains("Strom"));

    ASSERT_TRUE(QFile::remove(folderLink));
    ASSERT_TRUE(QFile::link(homeDir() + "/2027", folderLink));
    const QByteArray bytes2027 = fileBytes(ledger2027);
    expectExpense("Wasser", "20");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(MessageKind::Information, KeptInMemory);
    window().sbOutClick();

    EXPECT_EQ(fileBytes(ledger2027), bytes2027) << "2027's ledger was written over";
    EXPECT_TRUE(fileBytes(ledger2026).contains("Strom"));
    interaction().expectYesNoCancel(platform::Answer::No, "nicht gespeichert");
    closeMainWindow();
}

// "Speichern unter" onto a hard link of the open ledger after another program changed
// the ledger: the name differs, the file is the same, and so is the question.
TEST_F(FilesChangedElsewhere, SavingAsOntoAHardLinkAsksAboutAnotherProgramsChange) {
    const QString ledger = homeDir() + "/Konto.kvd";
    const QString hardLink = homeDir() + "/Zweitname.kvd";
    writeForeignLedger(ledger, Ledger2026);
    ASSERT_EQ(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(hardLink).constData()), 0);
    writeSetting("Optionen", "Lastfile", ledger);
    createMainWindow();

    QFile changed(ledger);
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("1\bvom anderen Programm\n");
    changed.close();
    const QByteArray foreign = fileBytes(ledger);

    interaction().expectSaveFile(hardLink);
    interaction().expectQuestion(true, "existiert bereits");
    interaction().expectQuestion(false, ForeignChange, platform::QuestionIcon::Warning);
    interaction().expectMessage(MessageKind::Information, KeptInMemory);
    window().Speichernunter1Click();

    EXPECT_EQ(fileBytes(ledger), foreign);
    EXPECT_EQ(store::CurrentFileName, ledger);
}

// A terabyte file where the program expects a list, its settings or the last ledger: the
// start names it with the reason and runs on; the file stays as it is.
TEST_F(FilesChangedElsewhere, AHugeFileIsNamedAtStartAndKept) {
    const struct {
        const char* what;
        std::function<QString()> path;
        QByteArray head;
        QString atExit;  // what the exit says, when it says anything
    } cases[] = {
        {"payee file", [] { return ledger::payeeFilePath(); }, "\xEF\xBB\xBF" "Amt\n", {}},
        {"category file", [] { return ledger::categoryFilePath(); }, "\xEF\xBB\xBF" "Auto\n", {}},
        {"settings file", [] { return store::SettingsFile; }, "[Optionen]\nShowEmpf=1\n",
         "Die Einstellungen konnten nicht gespeichert werden. Die Datei „" + store::SettingsFile
             + "“ kann nicht gelesen werden und wird daher nicht überschrieben. " + TooLarge},
        {"last ledger", [] { return defaultLedgerPath(); }, "@csv-trevanik-file\n@csv-fielddef\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeMainWindow();
        const QString path = c.path();
        makeHuge(path, c.head);
        interaction().expectMessage(MessageKind::Error, "Die Datei „" + path + "“ kann nicht gelesen werden");
        createMainWindow();
        EXPECT_TRUE(interaction().messageTexts().last().contains(TooLarge)) << interaction().messageTexts().last().toStdString();
        EXPECT_TRUE(window().isVisible());
        if (!c.atExit.isEmpty())
            interaction().expectMessage(MessageKind::Warning, c.atExit);
        closeMainWindow();
        EXPECT_EQ(QFileInfo(path).size(), Terabyte);
        EXPECT_EQ(headOf(path, c.head.size()), c.head);
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A running copy whose payee file another program replaced by a terabyte file: a booking
// with a new payee names the file and keeps the payee for a later write.
TEST_F(FilesChangedElsewhere, AHugePayeeFileMetWhileRunningIsNamedAndKept) {
    createMainWindow();
    makeHuge(ledger::payeeFilePath(), "\xEF\xBB\xBF" "Amt\n");
    expectExpense("Einkauf", "5", "Bäckerei");
    interaction().expectMessage(MessageKind::Error, "und wird daher nicht überschrieben. " + TooLarge);
    window().sbOutClick();
    EXPECT_TRUE(store::PayeeList.contains("Bäckerei"));
    EXPECT_TRUE(fileBytes(store::CurrentFileName).contains("Einkauf"));

    interaction().expectMessage(MessageKind::Error, "gehen mit dem Beenden des Programms verloren");
    closeMainWindow();
    EXPECT_EQ(QFileInfo(ledger::payeeFilePath()).size(), Terabyte);
}

}  // namespace
