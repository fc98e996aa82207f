// Paths that name no regular file are refused before they are opened, and say why in
// the words every read and write uses; a failed write of a regular path says why too.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_failure.h"
#include "platform/file_stamp.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "tests/support/failing_call.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_files.h"

using namespace platform;

namespace {

const QString NamedPipe = "„%1“ ist keine gewöhnliche Datei, sondern eine benannte Pipe.";
const QString Device = "„%1“ ist keine gewöhnliche Datei, sondern ein Gerät.";
const QString Socket = "„%1“ ist keine gewöhnliche Datei, sondern ein Socket.";
const QString Folder = "„%1“ ist ein Ordner, keine Datei.";

void makePipe(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void makeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // the socket's name stays
}

struct OddPath {
    const char* name;
    std::function<QString(const QTemporaryDir& dir)> make;
    QString why;  // %1: the path
    bool writable;  // a system device is never offered to a write, not even in a test
};

// A pipe nobody writes to would hold a read for ever, /dev/zero never ends: each case
// returning at all is half the test.
TEST(FileFailure, WhatIsNoRegularFileIsNeitherReadNorWrittenAndSaysWhatItIs) {
    const OddPath cases[] = {
        {"named pipe", [](const QTemporaryDir& d) { makePipe(d.filePath("konto.kvd")); return d.filePath("konto.kvd"); },
         NamedPipe, true},
        {"link to a named pipe",
         [](const QTemporaryDir& d) {
             makePipe(d.filePath("pipe"));
             EXPECT_TRUE(QFile::link(d.filePath("pipe"), d.filePath("verweis.kvd")));
             return d.filePath("verweis.kvd");
         },
         NamedPipe, true},
        {"socket", [](const QTemporaryDir& d) { makeSocket(d.filePath("s")); return d.filePath("s"); }, Socket, true},
        {"folder", [](const QTemporaryDir& d) { QDir(d.path()).mkdir("ordner"); return d.filePath("ordner"); }, Folder,
         true},
        {"endless device", [](const QTemporaryDir&) { return QString("/dev/zero"); }, Device, false},
        {"empty device", [](const QTemporaryDir&) { return QString("/dev/null"); }, Device, false},
    };
    for (const OddPath& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = c.make(dir);
        const FileKind kind = fileKind(path);
        ASSERT_NE(kind, FileKind::Regular);
        EXPECT_TRUE(isOtherThanRegularFile(path));
        EXPECT_FALSE(readTextLines(path).has_value());
        EXPECT_FALSE(readFileHead(path, 20).has_value());
        EXPECT_FALSE(readFileBytes(path).has_value());
        EXPECT_TRUE(endsWithLineBreak(path));
        EXPECT_EQ(notRegularFile(path), c.why.arg(path));
        EXPECT_EQ(readFailure(path), c.why.arg(path));
        EXPECT_EQ(writeFailure(path), c.why.arg(path));
        if (c.writable) {
            const auto entries = [&] { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); };
            const QStringList before = entries();
            EXPECT_FALSE(writeTextLines(path, {"neu"}));
            EXPECT_EQ(fileKind(path), kind);  // not replaced by a file
            EXPECT_EQ(entries(), before);     // and no temporary file left beside it
        }
    }
}

// Read once, then replaced by a pipe: counted as changed, and not opened to compare.
TEST(FileFailure, AFileReplacedByAPipeCountsAsChangedWithoutBeingOpened) {
    QTemporaryDir dir;
    const QString path = dir.filePath("konto.kvd");
    testing_files::writeBytes(path, "Zeile\n");
    ASSERT_TRUE(readTextLines(path));
    ASSERT_TRUE(QFile::remove(path));
    makePipe(path);
    EXPECT_TRUE(changedOnDisk(path));
}

struct FailedWrite {
    const char* name;
    std::function<QString(const QString& dir)> prepare;  // returns the path to write
    QString why;
};

// A failed write of a regular path says why, in the words "Neu" uses.
TEST(FileFailure, AFailedWriteNamesItsReason) {
    const FailedWrite cases[] = {
        {"full disk", [](const QString& d) { return d + "/voll.csv"; },
         "Die Datei ließ sich nicht vollständig auf den Datenträger schreiben."},
        {"missing folder", [](const QString& d) { return d + "/fehlt/x.csv"; }, "Den Ordner „%1/fehlt“ gibt es nicht."},
        {"link into a missing folder",
         [](const QString& d) {
             QFile::link(d + "/weg/x.csv", d + "/verweis.csv");
             return d + "/verweis.csv";
         },
         "Den Ordner „%1/weg“ gibt es nicht."},
        {"in a folder link leading to a missing folder",
         [](const QString& d) {
             QFile::link(d + "/2024", d + "/aktuell");
             return d + "/aktuell/x.csv";
         },
         "Den Ordner „%1/2024“ gibt es nicht."},
        {"read-only folder",
         [](const QString& d) {
             QDir(d).mkdir("gesperrt");
             QFile::setPermissions(d + "/gesperrt", QFile::ReadOwner | QFile::ExeOwner);
             return d + "/gesperrt/x.csv";
         },
         "Im Ordner „%1/gesperrt“ fehlt die Berechtigung, Dateien anzulegen."},
        {"read-only file",
         [](const QString& d) {
             testing_files::writeBytes(d + "/alt.csv", "alt\n");
             QFile::setPermissions(d + "/alt.csv", QFile::ReadOwner);
             return d + "/alt.csv";
         },
         "Die Datei ist schreibgeschützt."},
    };
    for (const FailedWrite& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = c.prepare(dir.path());
        testing_files::FileModesApply asAUser;
        {
            testing_files::FileSizeLimit fullDisk(16);
            EXPECT_FALSE(writeTextLines(path, QStringList(50, "Zeile")));
        }
        const QString why = c.why.contains("%1") ? c.why.arg(dir.path()) : c.why;
        EXPECT_EQ(writeFailure(path), why);
        EXPECT_EQ(failedWriteMessage("Die Datei konnte nicht geschrieben werden.", path),
                  "Die Datei konnte nicht geschrieben werden. " + why);
    }
}

// The reason is the error the failing call returned, through a temporary file and in a
// folder that takes no new file alike; the old bytes stay.
TEST(FileFailure, AFailedWriteNamesTheErrorOfTheFailingCall) {
    using testing_files::Call;
    const struct {
        Call call;
        int error;
        bool inPlace;
        QString why;  // %1: the folder
    } cases[] = {
        {Call::Write, ENOSPC, false, "Auf dem Datenträger ist kein Platz mehr frei."},
        {Call::Write, EDQUOT, false, "Der Ihnen zugeteilte Platz auf dem Datenträger ist ausgeschöpft."},
        {Call::Fsync, EIO, false, "Der Datenträger meldet einen Schreibfehler."},
        {Call::Rename, EROFS, false, "Der Datenträger mit dem Ordner „%1“ ist schreibgeschützt."},
        {Call::Rename, EACCES, false, "Im Ordner „%1“ fehlt die Berechtigung, Dateien anzulegen."},
        {Call::Write, ENOSPC, true, "Auf dem Datenträger ist kein Platz mehr frei."},
        {Call::Write, EIO, true, "Der Datenträger meldet einen Schreibfehler."},
        {Call::Write, EACCES, true, "Es fehlt die Berechtigung, in die Datei zu schreiben."},
        // In place the old bytes are read first, to be put back should the write fail.
        {Call::Read, EIO, true, "Beim Lesen des bisherigen Inhalts der Datei meldet der Datenträger einen Lesefehler."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(std::strerror(c.error)) + (c.inPlace ? " in place" : ""));
        QTemporaryDir dir;
        const QString path = dir.filePath("konto.kvd");
        testing_files::writeBytes(path, "alt\n");
        QString why;
        {
            std::optional<testing_files::ReadOnlyFolder> folder;
            if (c.inPlace)
                folder.emplace(dir.path(), path);
            testing_files::FailingCall failing(c.call, c.error);
            EXPECT_FALSE(writeTextLines(path, {"neu"}));
            EXPECT_GT(failing.failed(), 0);
            why = writeFailure(path);
        }
        EXPECT_EQ(why, c.why.contains("%1") ? c.why.arg(dir.path()) : c.why);
        EXPECT_EQ(testing_files::fileBytes(path), QByteArray("alt\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"konto.kvd"});
    }
}

// A read that failed names the error it met, also when the file reads again by the time
// the message is worded; a read that succeeds forgets it.
TEST(FileFailure, AFailedReadNamesTheErrorOfTheFailingCall) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Empfaenger.dat");
    testing_files::writeBytes(path, "Amt\n");
    {
        testing_files::FailingCall failing(testing_files::Call::Read, EIO, 1, "Empfaenger.dat");
        EXPECT_FALSE(readTextLines(path));
    }
    EXPECT_EQ(readFailure(path), "Der Datenträger meldet einen Lesefehler.");
    ASSERT_TRUE(readTextLines(path));
    EXPECT_EQ(readFailure(path), QString());
}

}  // namespace
