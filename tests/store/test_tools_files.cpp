/*
 * Tests the file and path helpers in a temporary folder: CopyFileKeepAttr on plain files and
 * symbolic links, file sizes, trailing slashes, text cut with an ellipsis, URL opening through the
 * scripted desktop, and which help archive ShowHelp picks. The ToolsFiles fixture gives each test
 * a fresh folder and reads and writes files by name inside it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "store/qk_tools_fmx.h"
#include "tests/support/scripted_interaction.h"
#include "tests/support/test_files.h"

using namespace store;

namespace {

class ToolsFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString path(const QString& name) const { return tmp.path() + '/' + name; }
    void write(const QString& name, const QByteArray& bytes) const { testing_files::writeBytes(path(name), bytes); }
    QByteArray read(const QString& name) const { return testing_files::fileBytes(path(name)); }
    QTemporaryDir tmp;
};

}  // namespace

TEST(ToolsPaths, IncludeTrailingSlash) {
    // An empty path stays empty instead of becoming "/", and a path that already ends in '/' gets
    // no second one.
    const std::pair<QString, QString> cases[] = {{"/a/", "/a/"}, {"/a", "/a/"}, {"", ""}, {"/", "/"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IncludeTrailingSlash(in), out) << in.toStdString();
}

TEST_F(ToolsFiles, CopyCreatesTheTargetFolderAndKeepsPermissions) {
    write("payees.dat", "Bäcker\n");
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path("payees.dat"), permissions));

    ASSERT_TRUE(CopyFileKeepAttr(path("payees.dat"), path("new/deeper/payees.dat")));
    EXPECT_EQ(read("new/deeper/payees.dat"), "Bäcker\n");
    // Keeps the Qt Owner, Group and Other bits and drops the User bits, which depend on the
    // running user rather than on the file.
    const auto ownerGroupOther = QFile::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFile::permissions(path("new/deeper/payees.dat")) & ownerGroupOther, permissions);
}

TEST_F(ToolsFiles, CopyReplacesAnExistingFile) {
    write("src.dat", "neu");
    write("dst.dat", "alt und länger");
    ASSERT_TRUE(CopyFileKeepAttr(path("src.dat"), path("dst.dat")));
    EXPECT_EQ(read("dst.dat"), "neu");
}

TEST_F(ToolsFiles, CopyOfMissingSourceFailsAndCreatesNothing) {
    EXPECT_FALSE(CopyFileKeepAttr(path("fehlt.dat"), path("out/dst.dat")));
    EXPECT_FALSE(QFileInfo::exists(path("out/dst.dat")));
}

// A copied link leads to the file its source leads to, from whatever folder; a relative
// target counts from the source link's folder as the system finds it, also where that
// folder was reached through a linked folder.
TEST_F(ToolsFiles, CopyOfSymbolicLinkLeadsToTheSameFile) {
    // "via" is a linked folder leading to "start/deep". "via/linked.dat" with target "../real.dat"
    // therefore reaches start/real.dat only if ".." is taken from the folder the system resolves,
    // not from the path as written.
    ASSERT_TRUE(QDir().mkpath(path("start/deep")) && QDir().mkpath(path("lists")) && QDir().mkpath(path("data")));
    ASSERT_TRUE(QFile::link(path("start/deep"), path("via")));
    write("start/real.dat", "im Startordner");
    write("lists/real.dat", "in der Liste");
    const struct {
        const char* link;
        QString target;
        QByteArray leadsTo;
    } cases[] = {
        {"start/same.dat", "real.dat", "im Startordner"},
        {"start/up.dat", "../lists/real.dat", "in der Liste"},
        {"start/absolute.dat", path("lists/real.dat"), "in der Liste"},
        {"via/linked.dat", "../real.dat", "im Startordner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(QFile::link(c.target, path(c.link)));
        QFile::remove(path("data/copy.dat"));  // the last case's link would take the bytes
        write("data/copy.dat", "alt");

        ASSERT_TRUE(CopyFileKeepAttr(path(c.link), path("data/copy.dat")));
        // The copy must itself be a link, not a copy of the bytes, yet still resolve to the same
        // file from the data folder. A relative target therefore cannot be reused exactly as
        // written.
        EXPECT_TRUE(QFileInfo(path("data/copy.dat")).isSymLink());
        EXPECT_EQ(QFileInfo(path("data/copy.dat")).canonicalFilePath(), QFileInfo(path(c.link)).canonicalFilePath());
        EXPECT_EQ(read("data/copy.dat"), c.leadsTo);
    }
}

TEST_F(ToolsFiles, GetFileSize) {
    write("empty.dat", "");
    write("five.dat", "12345");
    // A missing file gives -1, which keeps it apart from an existing empty file at 0.
    EXPECT_EQ(GetFileSize(path("fehlt.dat")), -1);
    EXPECT_EQ(GetFileSize(path("empty.dat")), 0);
    EXPECT_EQ(GetFileSize(path("five.dat")), 5);
}

TEST(ToolsText, EllipsisTextCutsOneCharacterPastTheLimit) {
    const QFontMetricsF metrics(QFont("Arial", 10));
    const QString text = "Kontoauszug";
    const double cut = metrics.horizontalAdvance("Kont...") + 8;  // "Kont..." is the first not under
    const double dotsOnly = metrics.horizontalAdvance("...") + 8;
    // A limit just above the full width keeps the text, and a limit of 0 leaves only the dots.
    // Without metrics the text is returned unchanged.
    EXPECT_EQ(EllipsisText(&metrics, text, metrics.horizontalAdvance(text) + 6), text);
    EXPECT_EQ(EllipsisText(&metrics, text, cut), "Kont...");
    EXPECT_EQ(EllipsisText(&metrics, text, dotsOnly + 0.5), "K...");
    EXPECT_EQ(EllipsisText(&metrics, text, 0), "...");
    EXPECT_EQ(EllipsisText(nullptr, text, 0), text);
}

TEST(ToolsShell, OpenUrlPassesOneArgumentUnchanged) {
    ScriptedInteractionScope scripted;
    // Spaces, quotes, a semicolon and a shell command must all arrive as one unchanged
    // desktop-open request, neither split nor interpreted.
    const QString url = "https://example.org/a b?x=\"1\";rm -rf ~";
    OpenURL(url);
    EXPECT_EQ(scripted->desktopOpens(), QStringList{url});
}

TEST_F(ToolsFiles, ShowHelpPrefersTheResourcesArchive) {
    // ShowHelp reads these globals, so the test sets them. The first call finds no archive under
    // Resources and falls back to the one beside the executable. The topic, with its anchor,
    // reaches the handler as given.
    ProgramName = "kv";
    ExeDir = path("bin");
    ResourcesDir = path("Resources");
    SettingsFile = path("kv.cfg");
    QString shownTopic;
    setHelpWindowHandler([&](const QString& topic, QWidget*) { shownTopic = topic; });

    ShowHelp("index.htm", nullptr);
    EXPECT_EQ(HelpFile, path("bin/kv.cHelp"));
    EXPECT_EQ(HelpSettingsFile, path("kv.cfg"));
    EXPECT_EQ(shownTopic, "index.htm");

    QDir().mkpath(ResourcesDir);
    write("Resources/kv.cHelp", "");
    ShowHelp("Buchungsdialog.htm#neu", nullptr);
    EXPECT_EQ(HelpFile, path("Resources/kv.cHelp"));
    EXPECT_EQ(shownTopic, "Buchungsdialog.htm#neu");
}
