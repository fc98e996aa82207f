// The desktop's opener runs detached: the program goes on while the opener is still
// busy, and the address reaches it as its one argument.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/qt_interaction.h"
#include "tests/support/test_files.h"

namespace {

TEST(DesktopOpener, ReturnsWhileTheOpenerIsStillBusy) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("weiter");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A stand-in opener: notes its arguments, then blocks until the test lets it go.
    const QString script = dir.filePath("xdg-open");
    testing_files::writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nread x < \"$0\".fifo\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(fifo, script + ".fifo"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);

    platform::QtInteraction().openOnDesktop("http://a b;c");  // returning at all is the point
    qputenv("PATH", path);

    // Opening the pipe waits for the opener to read it, after it noted its arguments.
    QFile release(fifo);
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.write("\n");
    release.close();
    EXPECT_EQ(testing_files::fileBytes(script + ".args"), QByteArray("http://a b;c\n"));
}

}  // namespace
