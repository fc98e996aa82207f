/*
 * Checks the recent-file helpers. The newest file goes first, and the list holds at most nine. An
 * earlier entry for the same path is dropped, comparing only ASCII letters without case. Each menu
 * text is "&", the position plus one, a space and the path.
 */
#include <gtest/gtest.h>

#include "ledger/recent_files.h"

namespace {

QStringList numbered(int count)
{
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files.append(QStringLiteral("/d/%1.kvd").arg(i));
    return files;
}

TEST(RecentFiles, NewestFirstAtMostNineWithoutDuplicates)
{
    QStringList files;
    for (const QString& file : numbered(10))
        files = ledger::withRecentFile(files, file);
    ASSERT_EQ(files.size(), 9);
    EXPECT_EQ(files.first(), "/d/10.kvd");
    EXPECT_EQ(files.last(), "/d/2.kvd");

    // A path differing only in ASCII case replaces /d/5.kvd at the front, and the count stays 9.
    files = ledger::withRecentFile(files, "/D/5.KVD");
    EXPECT_EQ(files.size(), 9);
    EXPECT_EQ(files.first(), "/D/5.KVD");
    EXPECT_FALSE(files.contains("/d/5.kvd"));
}

TEST(RecentFiles, OnlyAsciiLettersIgnoreCase)
{
    EXPECT_TRUE(ledger::sameRecentPath("/home/Konto.kvd", "/HOME/konto.KVD"));
    EXPECT_FALSE(ledger::sameRecentPath("/home/ä.kvd", "/home/Ä.kvd"));
    EXPECT_FALSE(ledger::sameRecentPath("/a.kvd", "/a.kvd "));
}

TEST(RecentFiles, ItemTextCarriesPositionAndPath)
{
    EXPECT_EQ(ledger::recentItemText(2, "/x/y.kvd"), "&3 /x/y.kvd");
    EXPECT_EQ(ledger::recentItemPath("&3 /x/y.kvd"), "/x/y.kvd");
}

}  // namespace
