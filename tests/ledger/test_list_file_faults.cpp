// The payee and category files out of reach: one that cannot be read is named and never
// written over; a failed write says why.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ledger/categories.h"
#include "ledger/fBeleg.h"
#include "ledger/payees.h"
#include "platform/regular_file.h"
#include "store/data.h"
#include "tests/support/failing_call.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using platform::MessageKind;
using testing_files::fileBytes;
using testing_files::writeBytes;

constexpr QFile::Permissions ReadWrite = QFile::ReadOwner | QFile::WriteOwner;

class ListFileFaults : public MainWindowFixture {
protected:
    // Two commands that each write the list file, and the exit, which tells that their
    // names are lost; `refusal`, when given, is the message the first of them shows.
    void writeTwice(bool payees, const QString& refusal) {
        const auto refused = [&] {
            if (!refusal.isEmpty())
                interaction().expectMessage(MessageKind::Error, refusal);
        };
        if (payees) {
            window().bnEmpfClick();
            expectInput("Firma");
            refused();
            window().bnNewEmpfClick();
            expectInput("Garage");
            window().bnNewEmpfClick();
        } else {
            window().bnKatClick();
            expectInput("Garten");
            refused();
            window().bnAddMainkatClick();
        }
        interaction().expectMessage(MessageKind::Error, "gehen mit dem Beenden des Programms verloren");
        closeMainWindow();
    }
};

TEST_F(ListFileFaults, AListFileThatCannotBeReadIsNamedOnceAndNeverWrittenOver) {
    const struct {
        const char* what;
        bool payees;     // else categories
        bool fromStart;  // else from after the start, before the first write
    } cases[] = {
        {"payee file at start", true, true},
        {"category file at start", false, true},
        {"payee file after the start", true, false},
        {"category file after the start", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeMainWindow();
        const QString path = c.payees ? ledger::payeeFilePath() : ledger::categoryFilePath();
        const QByteArray bytes = "\xEF\xBB\xBF" "Auto\nWohnen:Miete\nZoo\n";
        writeBytes(path, bytes);
        const QString named = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(path);
        const QString why = QStringLiteral(" Es fehlt die Berechtigung, sie zu lesen.");
        {
            testing_files::FileModesApply asAUser;
            if (c.fromStart) {
                ASSERT_TRUE(QFile::setPermissions(path, {}));
                interaction().expectMessage(MessageKind::Error, named + '.' + why);
            }
            createMainWindow();
            if (!c.fromStart)
                ASSERT_TRUE(QFile::setPermissions(path, {}));
            writeTwice(c.payees, c.fromStart ? QString() : named + " und wird daher nicht überschrieben." + why);
            closeMainWindow();
            EXPECT_EQ(interaction().pendingSteps(), 0u);
        }
        ASSERT_TRUE(QFile::setPermissions(path, ReadWrite));
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

// A named pipe in a list file's place would hold the start, and every write, for ever:
// it is named at start and left a pipe.
TEST_F(ListFileFaults, AListFileThatIsAPipeIsNamedAndLeftAlone) {
    for (const bool payees : {true, false}) {
        SCOPED_TRACE(payees ? "payee file" : "category file");
        closeMainWindow();
        const QString path = payees ? ledger::payeeFilePath() : ledger::categoryFilePath();
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        interaction().expectMessage(MessageKind::Error,
                                    QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. „%1“ ist keine "
                                                   "gewöhnliche Datei, sondern eine benannte Pipe.")
                                        .arg(path));
        createMainWindow();
        writeTwice(payees, QString());
        closeMainWindow();
        EXPECT_EQ(interaction().pendingSteps(), 0u);
        EXPECT_EQ(platform::fileKind(path), platform::FileKind::NamedPipe);
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A main category typed in the booking dialog joins the list only, for the exit to
// write; with the category file out of reach the exit says that it is lost.
TEST_F(ListFileFaults, ACategoryTypedWhileTheFileCannotBeReadIsToldLostAtExit) {
    const QString path = ledger::categoryFilePath();
    ASSERT_TRUE(QDir().mkpath(path));
    interaction().expectMessage(MessageKind::Error, "ist ein Ordner, keine Datei.");
    createMainWindow();
    interaction().expectModal(
        [](QDialog& d) {
            auto& dialog = dynamic_cast<ledger::TF_Beleg&>(d);
            dialog.cbKat->setEditText("Garten");
            dialog.cbKatExit();
            dialog.edBuchung->setPlainText("Rosen");
            dialog.edBetrag->setText("12");
            dialog.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_Beleg");
    window().sbOutClick();
    interaction().expectMessage(MessageKind::Error, "gehen mit dem Beenden des Programms verloren");
    closeMainWindow();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ListFileFaults, AFailedListWriteSaysWhy) {
    const struct {
        const char* list;
        QString path;
        std::function<bool()> save;
    } cases[] = {
        {"Empfängerliste", ledger::payeeFilePath(), [] { return ledger::savePayees(); }},
        {"Kategoriendatei", ledger::categoryFilePath(), [] { return ledger::SaveStdCategories(); }},
    };
    store::PayeeList = {"Amt"};
    store::CategoryList.add("Auto");
    const QString folder = QFileInfo(ledger::payeeFilePath()).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        interaction().expectMessage(MessageKind::Error,
                                    QStringLiteral("Die %1 %2 konnte nicht gespeichert werden. Im Ordner „%3“ fehlt "
                                                   "die Berechtigung, Dateien anzulegen.")
                                        .arg(c.list, c.path, folder));
        testing_files::FileModesApply asAUser;
        EXPECT_FALSE(c.save());
        EXPECT_FALSE(QFile::exists(c.path));
    }
    ASSERT_TRUE(QFile::setPermissions(folder, ReadWrite | QFile::ExeOwner));
}

// The list file is read before its merge; when that read fails, the message names the
// error it met, although the file reads again by the time the message is worded.
TEST_F(ListFileFaults, AFailedReadBeforeTheMergeSaysWhy) {
    const QString path = ledger::payeeFilePath();
    writeBytes(path, "Amt\n");
    createMainWindow();
    window().bnEmpfClick();
    expectInput("Garage");
    interaction().expectMessage(MessageKind::Error,
                                QStringLiteral("Die Datei „%1“ kann nicht gelesen werden und wird daher nicht "
                                               "überschrieben. Der Datenträger meldet einen Lesefehler.")
                                    .arg(path));
    {
        testing_files::FailingCall failing(testing_files::Call::Read, EIO, 1, QFileInfo(path).fileName().toStdString());
        window().bnNewEmpfClick();
        EXPECT_EQ(failing.failed(), 1);
    }
    EXPECT_EQ(fileBytes(path), QByteArray("Amt\n"));
    closeMainWindow();  // the exit's merge reads the file and writes both names
    EXPECT_TRUE(fileBytes(path).contains("Garage"));
}

}  // namespace
