// A list file that starts as a copy of a relative symbolic link (a payee file linked in
// the start folder, a seed file linked inside the installation) leads to the file the
// link leads to: the list shows its names instead of an empty list at every start.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "ledger/categories.h"
#include "ledger/payees.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::writeBytes;

// The process works in `folder` until the scope ends, as a program started from there.
class StartFolder {
public:
    explicit StartFolder(const QString& folder) : m_saved(QDir::currentPath()) { EXPECT_TRUE(QDir::setCurrent(folder)); }
    ~StartFolder() { QDir::setCurrent(m_saved); }
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

private:
    QString m_saved;
};

TEST_F(MainWindowFixture, AListFileCopiedFromARelativeLinkLeadsToTheLinkedFile) {
    const QString startFolder = homeDir() + "/start";
    const struct {
        const char* what;
        QString link;      // where the start finds the link
        QString linked;    // the file it leads to
        QString target;    // the link's text, relative to the link's folder
        std::function<QString()> listPath;
        std::function<bool()> listShowsTheFile;
    } cases[] = {
        {"payee file in the start folder", startFolder + "/Empfaenger.dat", homeDir() + "/payees/Empfaenger.dat",
         "../payees/Empfaenger.dat", [] { return ledger::payeeFilePath(); },
         [] { return store::PayeeList == QStringList{"Amt", "Bäckerei"}; }},
        {"seed file in the installation", store::IncludeTrailingSlash(store::ResourcesDir) + "KatVorgabe.dat",
         QFileInfo(store::ResourcesDir).path() + "/seed/KatVorgabe.dat", "../seed/KatVorgabe.dat",
         [] { return ledger::categoryFilePath(); },
         [] { return store::CategoryList.contains("Amt") && store::CategoryList.contains("Bäckerei"); }},
    };
    ASSERT_TRUE(QDir().mkpath(startFolder));
    const StartFolder startedThere(startFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeMainWindow();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.linked).path()));
        writeBytes(c.linked, "\xEF\xBB\xBF" "Amt\nBäckerei\n");
        QFile::remove(c.link);
        QFile::remove(c.listPath());  // the copy is made only where there is no list yet
        ASSERT_TRUE(QFile::link(c.target, c.link));

        createMainWindow();
        EXPECT_EQ(QFileInfo(c.listPath()).canonicalFilePath(), QFileInfo(c.linked).canonicalFilePath());
        EXPECT_TRUE(c.listShowsTheFile());
        closeMainWindow();
        EXPECT_EQ(interaction().pendingSteps(), 0u);
    }
}

}  // namespace
