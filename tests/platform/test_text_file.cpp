#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "tests/support/test_files.h"

using namespace platform;

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

TEST(TextFile, WritesBomAndLfAndReadsTheLinesBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    const QStringList lines{QStringLiteral("Empfänger"), QString(), QStringLiteral("€ \u0001\u0008 x")};
    ASSERT_TRUE(writeTextLines(path, lines));
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF") + lines[0].toUtf8() + "\n\n" + lines[2].toUtf8() + "\n");
    EXPECT_EQ(readTextLines(path), lines);
}

TEST(TextFile, DecodesStrictUtf8ElseWindows1252) {
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" "a\xC3\xA4"), QStringLiteral("aä"));
    EXPECT_EQ(decodeText("a\xC3\xA4"), QStringLiteral("aä"));
    EXPECT_EQ(decodeText("Gr\xFC\xDF" "e \x80 \x84\x93"), QStringLiteral("Grüße € „“"));
    EXPECT_EQ(decodeText("\xC3"), QStringLiteral("Ã"));  // truncated UTF-8 is not UTF-8
}

TEST(TextFile, ReadFallsBackToWindows1252AndReportsAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("k.dat");
    writeBytes(path, "K\xE4se\r\nBrot\n");
    EXPECT_EQ(readTextLines(path), QStringList({QStringLiteral("Käse"), QStringLiteral("Brot")}));
    EXPECT_FALSE(readTextLines(dir.filePath("missing")).has_value());
}

TEST(TextFile, SplitLinesAtLfCrAndCrLf) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(splitLines(text), lines) << qPrintable(text);
}

TEST(TextFile, FailedWriteReportsFailureAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath("plain");
    writeBytes(blocker, "old bytes");
    // A file cannot be a folder, not even for root.
    EXPECT_FALSE(writeTextLines(blocker + "/x.txt", {"new"}));
    EXPECT_FALSE(writeTextLines(dir.filePath("no/such/folder/x.txt"), {"new"}));
    EXPECT_FALSE(writeTextLines(QString(), {"new"}));

    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_FALSE(writeFileBytes(dir.filePath("sub"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("sub")).isDir());

    EXPECT_EQ(fileBytes(blocker), QByteArray("old bytes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});  // no temp files left
}

TEST(TextFile, AtomicWriteReplacesTheWholeFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    writeBytes(path, "a much longer old content");
    ASSERT_TRUE(writeFileBytes(path, "new"));
    EXPECT_EQ(fileBytes(path), QByteArray("new"));
}

}  // namespace
