// Two paths name one file however they are spelled, through any chain of links, also
// to a file that does not exist yet.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/file_identity.h"
#include "tests/support/test_files.h"

using namespace platform;

namespace {

struct Spelling {
    const char* name;
    QString path;  // relative to the folder; links below are made first
    bool leadsToTarget;
};

TEST(FileIdentity, EveryLinkOfAChainIsFollowedAlsoToAFileNotYetWritten) {
    for (const bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "written" : "not yet written");
        QTemporaryDir dir;
        const QDir d(dir.path());
        ASSERT_TRUE(d.mkdir("daten"));
        const QString target = dir.filePath("daten/Kolvarent.kvd");
        if (targetExists)
            testing_files::writeBytes(target, "x\n");
        // erster -> zweiter -> daten/Kolvarent.kvd, the last link relative to its folder.
        ASSERT_TRUE(QFile::link("daten/Kolvarent.kvd", dir.filePath("zweiter.kvd")));
        ASSERT_TRUE(QFile::link(dir.filePath("zweiter.kvd"), dir.filePath("erster.kvd")));
        ASSERT_TRUE(QFile::link(dir.filePath("daten"), dir.filePath("ordner")));
        ASSERT_TRUE(QFile::link(dir.filePath("schleife-b"), dir.filePath("schleife-a")));
        ASSERT_TRUE(QFile::link(dir.filePath("schleife-a"), dir.filePath("schleife-b")));
        ASSERT_TRUE(QFile::link("daten/Anderes.kvd", dir.filePath("woanders.kvd")));

        const Spelling spellings[] = {
            {"the file's own name", "daten/Kolvarent.kvd", true},
            {"with . and ..", "daten/../daten/./Kolvarent.kvd", true},
            {"one link", "zweiter.kvd", true},
            {"a chain of two links", "erster.kvd", true},
            {"through a linked folder", "ordner/Kolvarent.kvd", true},
            {"a link to another file", "woanders.kvd", false},
            {"a loop of links", "schleife-a", false},
            {"another name", "daten/Kolvarent.csv", false},
        };
        for (const Spelling& s : spellings) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(sameFile(dir.filePath(s.path), target), s.leadsToTarget);
            EXPECT_EQ(sameFile(target, dir.filePath(s.path)), s.leadsToTarget);
            EXPECT_EQ(resolvedPath(dir.filePath(s.path)) == resolvedPath(target), s.leadsToTarget);
        }
        EXPECT_FALSE(sameFile(QString(), target));
    }
}

// A folder link that leads where no folder is (yet) resolves to that place, through
// further links as far as they lead; a loop of folder links still ends.
TEST(FileIdentity, AFolderLinkLeadingNowhereResolvesToWhereItLeads) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(dir.filePath("2024"), dir.filePath("aktuell")));
    ASSERT_TRUE(QFile::link("aktuell", dir.filePath("bequem")));
    ASSERT_TRUE(QFile::link(dir.filePath("kreis-b/unten"), dir.filePath("kreis-a")));
    ASSERT_TRUE(QFile::link(dir.filePath("kreis-a/unten"), dir.filePath("kreis-b")));
    const QString real = QDir(dir.path()).canonicalPath();

    EXPECT_EQ(resolvedPath(dir.filePath("aktuell/Konto.kvd")), real + "/2024/Konto.kvd");
    EXPECT_EQ(resolvedPath(dir.filePath("bequem/tiefer/Konto.kvd")), real + "/2024/tiefer/Konto.kvd");
    EXPECT_TRUE(sameFile(dir.filePath("bequem/Konto.kvd"), dir.filePath("2024/Konto.kvd")));
    EXPECT_FALSE(resolvedPath(dir.filePath("kreis-a/Konto.kvd")).isEmpty());
}

}  // namespace
