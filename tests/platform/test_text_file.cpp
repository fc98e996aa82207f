#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <sys/resource.h>

#include "platform/file_stamp.h"
#include "platform/file_write.h"
#include "platform/text_file.h"
#include "tests/support/address_space.h"
#include "tests/support/failing_call.h"
#include "tests/support/file_faults.h"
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

// Run under the sanitizers (scripts/test.sh --sanitize): an empty file's bytes may have
// no address at all, and no routine may hand that on to the C library.
TEST(TextFile, AnEmptyFileHasNoLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("leer.dat");
    writeBytes(path, "");
    EXPECT_EQ(readTextLines(path), QStringList());
    EXPECT_TRUE(decodeLines(QByteArrayView(), 1).isEmpty());
    EXPECT_TRUE(decodeLines(QByteArrayView(), 4).isEmpty());
}

TEST(TextFile, ReadsEachLineAsUtf8WhenItIsValidElseAsWindows1252) {
    QTemporaryDir dir;
    const QString path = dir.filePath("k.kvd");
    writeBytes(path, "\xEF\xBB\xBF" "Empf\xC3\xA4nger\r\nK\xE4se \x80\n\xE2\x82\xAC 5\r\xEF\xBB\xBF" "BOM\n\nEnde");
    EXPECT_EQ(readTextLines(path), QStringList({QStringLiteral("Empfänger"), QStringLiteral("Käse €"),
                                                QStringLiteral("€ 5"), QStringLiteral("\uFEFFBOM"), QString(),
                                                QStringLiteral("Ende")}));
}

// Cut into any number of parts, at every possible place, the bytes give the same lines.
TEST(TextFile, DecodingInPartsGivesTheLinesOfOnePass) {
    const std::pair<QByteArray, QStringList> cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF" "Empf\xC3\xA4nger\r\nK\xE4se \x80\n\xE2\x82\xAC 5\r\xEF\xBB\xBF" "BOM\n\nEnde",
         {"Empfänger", "Käse €", "€ 5", QStringLiteral("\uFEFFBOM"), "", "Ende"}},
        {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {"x\xC3\xA4\xE2\x82\xACy\n\xF0\x9F\x98\x80\n\xC3\r\xA4", {"xä€y", QString::fromUtf16(u"\U0001F600"), "Ã", "¤"}},
    };
    for (const auto& [bytes, lines] : cases) {
        for (size_t parts = 1; parts <= size_t(bytes.size()) + 1; ++parts)
            EXPECT_EQ(decodeLines(bytes, parts), lines) << bytes.toStdString() << " in " << parts;
    }
}

TEST(TextFile, TellsWhetherTheLastLineIsComplete) {
    QTemporaryDir dir;
    const std::pair<QByteArray, bool> cases[] = {
        {"", true}, {"a\n", true}, {"a\r\n", true}, {"a\r", true}, {"a\nb", false}, {"\xEF\xBB\xBF", false},
    };
    for (const auto& [bytes, complete] : cases) {
        writeBytes(dir.filePath("f"), bytes);
        EXPECT_EQ(endsWithLineBreak(dir.filePath("f")), complete) << bytes.toStdString();
    }
    EXPECT_TRUE(endsWithLineBreak(dir.filePath("missing")));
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

TEST(TextFile, WriteThroughASymbolicLinkKeepsItAndPartsAHardLink) {
    QTemporaryDir dir;
    const QString file = dir.filePath("konto.kvd");
    const QString symbolic = dir.filePath("verweis.kvd");
    const QString hard = dir.filePath("zweiter-name.kvd");
    writeBytes(file, "alt\n");
    ASSERT_TRUE(QFile::link(file, symbolic));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);

    ASSERT_TRUE(writeFileBytes(symbolic, "neu\n"));
    EXPECT_TRUE(QFileInfo(symbolic).isSymLink());
    EXPECT_EQ(fileBytes(file), QByteArray("neu\n"));
    EXPECT_EQ(fileBytes(hard), QByteArray("alt\n"));  // the new file took the old one's name only

    ASSERT_TRUE(writeFileBytes(hard, "zweiter\n"));
    EXPECT_EQ(fileBytes(file), QByteArray("neu\n"));
}

// The temporary file of a write fits the folder's limit on names whatever the target's
// name, beside the target and cut between whole characters.
TEST(TextFile, TheTemporaryNameFitsWhateverTheTargetsName) {
    const QString unique = QStringLiteral("3w5e11264sgsf");  // as long as a 64-bit number in base 36
    const struct {
        const char* what;
        QString name;
        qsizetype nameMax;
        QString borrowed;  // empty: the whole name
    } cases[] = {
        {"short name", "konto.kvd", 255, {}},
        {"longest name kept whole", QString(236, u'k'), 255, {}},
        {"one byte too long to be kept whole", QString(237, u'k'), 255, QString(236, u'k')},
        {"longest name", QString(255, u'k'), 255, QString(236, u'k')},
        {"two-byte letters", "k" + QString(127, u'ä'), 255, "k" + QString(117, u'ä')},
        {"four-byte letters", QString(17, u'k') + QString("😀").repeated(59), 255,
         QString(17, u'k') + QString("😀").repeated(54)},
        {"a file system with shorter names", QString(20, u'ä'), 30, QString(5, u'ä')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = QStringLiteral("/daten/haushalt/") + c.name;
        const QString temporary = temporaryNameBeside(target, unique, c.nameMax);
        const QFileInfo info(temporary);
        EXPECT_EQ(info.path(), QStringLiteral("/daten/haushalt"));
        EXPECT_LE(QFile::encodeName(info.fileName()).size(), c.nameMax);
        const QString borrowed = c.borrowed.isEmpty() ? c.name : c.borrowed;
        EXPECT_EQ(info.fileName(), "." + borrowed + "." + unique + ".tmp");
    }
}

// A name of 255 bytes, the most a name may have, is written through a temporary file and
// in place alike.
TEST(TextFile, ATargetWithTheLongestNameIsWritten) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "through a temporary file");
        QTemporaryDir dir;
        const QString name = QStringLiteral("Konto x") + QString(122, u'ü') + QStringLiteral(".kvd");
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString path = dir.filePath(name);
        writeBytes(path, "alt\n");
        {
            std::optional<testing_files::ReadOnlyFolder> folder;
            if (inPlace)
                folder.emplace(dir.path(), path);
            EXPECT_TRUE(writeFileBytes(path, "neu\n"));
            EXPECT_FALSE(lastWriteFault(path));
        }
        EXPECT_EQ(fileBytes(path), QByteArray("neu\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
}

// A full disk: small contents fail only when the buffer is flushed, large ones while
// being written; through a temporary file and in place alike.
TEST(TextFile, WriteThatDoesNotFitFailsAndKeepsTheOldBytes) {
    const QByteArray old = QByteArray("alte Zeile\n").repeated(40);
    for (const int newLines : {300, 10000}) {
        for (const bool inPlace : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath("alt.dat");
            writeBytes(path, old);
            {
                std::optional<testing_files::ReadOnlyFolder> folder;
                if (inPlace)
                    folder.emplace(dir.path(), path);
                testing_files::FileSizeLimit fullDisk(1024);
                EXPECT_FALSE(writeTextLines(path, QStringList(newLines, QStringLiteral("neue Zeile"))))
                    << newLines << (inPlace ? " in place" : "");
            }
            EXPECT_EQ(fileBytes(path), old) << newLines << (inPlace ? " in place" : "");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.dat"});
        }
    }
}

TEST(TextFile, FolderWithoutRoomForATemporaryFileIsWrittenInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.dat");
    writeBytes(path, "alt\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    {
        testing_files::ReadOnlyFolder folder(dir.path(), path);
        const QFileInfo before(path);
        ASSERT_TRUE(writeTextLines(path, {"neu", "länger als vorher"}));
        ASSERT_TRUE(writeTextLines(path, {"kurz"}));
        const QFileInfo after(path);
        EXPECT_EQ(after.ownerId(), before.ownerId());
        EXPECT_EQ(after.permissions(), before.permissions());
    }
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBFkurz\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.dat"});
}

// In place, with the calls that write there failing: the file holds the old bytes or the
// new ones, never a mix, unless even putting the old ones back failed; then the fault says
// so, and the torn file still counts as this program's own, not as another program's.
TEST(TextFile, AFailedWriteInPlaceLeavesTheOldBytesOrTheNew) {
    using testing_files::Call;
    const QByteArray old = QByteArray("alte Zeile\n").repeated(20);
    const QByteArray longer = QByteArray("neue, längere Zeile\n").repeated(20);
    const QByteArray shorter = "kurz\n";
    enum class Ends { New, Old, Torn };
    const struct {
        const char* name;
        std::vector<std::pair<Call, int>> failing;  // each for good
        QByteArray bytes;
        Ends ends;
    } cases[] = {
        {"no resize, longer", {{Call::Ftruncate, EIO}}, longer, Ends::New},
        {"no resize, shorter", {{Call::Ftruncate, EIO}}, shorter, Ends::Old},
        {"no write", {{Call::Write, ENOSPC}}, longer, Ends::Old},
        {"no flush, no resize, longer", {{Call::Fsync, EIO}, {Call::Ftruncate, EIO}}, longer, Ends::Torn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("alt.kvd");
        writeBytes(path, old);
        ASSERT_TRUE(readFileBytes(path));
        {
            testing_files::ReadOnlyFolder folder(dir.path(), path);
            std::vector<std::unique_ptr<testing_files::FailingCall>> failing;
            for (const auto& [call, error] : c.failing)
                failing.push_back(std::make_unique<testing_files::FailingCall>(call, error));
            EXPECT_EQ(writeFileBytes(path, c.bytes), c.ends == Ends::New);
            EXPECT_EQ(lastWriteFault(path).value_or(WriteFault{}).damaged, c.ends == Ends::Torn);
        }
        const QByteArray now = fileBytes(path);
        if (c.ends == Ends::Torn)
            EXPECT_TRUE(now != old && now != c.bytes);
        else
            EXPECT_EQ(now, c.ends == Ends::New ? c.bytes : old);
        EXPECT_FALSE(changedOnDisk(path));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.kvd"});
    }
}

// A file torn in place stays called damaged while later writes fail before they reach it,
// and is whole again once one of them puts back the bytes it held before the tear, not
// the torn ones it finds.
TEST(TextFile, AFileTornInPlaceIsWholeAgainOnceALaterWritePutsItsOldBytesBack) {
    using testing_files::Call;
    using testing_files::FailingCall;
    const QByteArray old = QByteArray("alte Zeile\n").repeated(20);
    const QByteArray longer = QByteArray("neue, längere Zeile\n").repeated(20);
    QTemporaryDir dir;
    const QString path = dir.filePath("alt.kvd");
    writeBytes(path, old);
    ASSERT_TRUE(readFileBytes(path));
    testing_files::ReadOnlyFolder folder(dir.path(), path);
    {
        FailingCall fsync(Call::Fsync, EIO);
        FailingCall ftruncate(Call::Ftruncate, EIO);
        EXPECT_FALSE(writeFileBytes(path, longer));
    }
    EXPECT_TRUE(lastWriteFault(path).value_or(WriteFault{}).damaged);
    const QByteArray torn = fileBytes(path);
    ASSERT_TRUE(torn != old && torn != longer);
    {
        FailingCall write(Call::Write, ENOSPC, 1);
        EXPECT_FALSE(writeFileBytes(path, longer));
    }
    EXPECT_TRUE(lastWriteFault(path).value_or(WriteFault{}).damaged);
    EXPECT_EQ(fileBytes(path), torn);
    {
        FailingCall fsync(Call::Fsync, EIO, 1);
        EXPECT_FALSE(writeFileBytes(path, longer));
    }
    EXPECT_FALSE(lastWriteFault(path).value_or(WriteFault{}).damaged);
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_FALSE(changedOnDisk(path));
}

}  // namespace

// Many lines are encoded in parts on several cores; every character, lone surrogates
// included, must come out as one encoder writing line after line would write it.
TEST(TextFile, BytesOfManyLinesAreTheEncodersLineByLine) {
    const QStringList kinds = {
        "plain ascii", "äöü €", QString::fromUtf16(u"emoji \U0001F600 pair"), QString(QChar(0xD800)),
        QString(QChar(0xDC00)) + "low first", QString(QChar(0xD83D)) + "x", "", QString(QChar(0x07FF)),
        QString(QChar(0xFEFF)) + "mark first", QString::fromUtf16(u"\u0000\u0001\u0008\u001F"),
        QString(QChar(0xD83D)),
    };
    for (const qsizetype count : {qsizetype(7), qsizetype(230'001)}) {
        QStringList lines;
        for (qsizetype i = 0; i < count; ++i)
            lines.append(kinds.at(i % kinds.size()));
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QByteArray expected("\xEF\xBB\xBF");
        for (const QString& line : lines)
            expected += QByteArray(encoder.encode(line)) + '\n';
        EXPECT_EQ(platform::textFileBytes({lines}), expected) << count;
    }
}

namespace {

// Runs `works` in a child whose address space has `needed` bytes more than it uses, plus
// a little, but no room for a thread's stack (8 MiB), as a full machine limits it.
void expectWorksWithoutRoomForAThread(rlim_t needed, const std::function<bool()>& works) {
    EXPECT_EQ(exitCodeWithAddressSpaceRoom(needed + (3u << 20), [&] { return works() ? 0 : 1; }), 0);
}

}  // namespace

// With no room for another thread the lines are still encoded, all on the calling thread.
TEST(TextFile, ManyLinesAreEncodedWhenNoThreadCanBeStarted) {
    QStringList lines;
    for (int i = 0; i < 120'000; ++i)
        lines.append(i % 2 ? QStringLiteral("ä") : QString());
    QByteArray expected("\xEF\xBB\xBF");
    expected += lines.join(u'\n').toUtf8() + '\n';
    expectWorksWithoutRoomForAThread(rlim_t(expected.size()),
                                     [&] { return platform::textFileBytes({lines}) == expected; });
}

// A large file is still read whole when no thread can be started for its parts.
TEST(TextFile, ManyLinesAreDecodedWhenNoThreadCanBeStarted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.kvd");
    QByteArray bytes("\xEF\xBB\xBF");
    constexpr int Count = 100'001;  // two parts
    for (int i = 0; i < Count; ++i)
        bytes += i % 1000 ? QByteArray("\n") : QByteArray("K\xE4se\r\n");
    writeBytes(path, bytes);
    const QStringList expected = decodeLines(bytes, 1);
    // A second copy of the bytes, the parts' lines and all lines.
    const rlim_t needed = 2 * rlim_t(bytes.size()) + 2 * rlim_t(Count) * sizeof(QString);
    expectWorksWithoutRoomForAThread(needed, [&] { return readTextLines(path) == expected; });
}
