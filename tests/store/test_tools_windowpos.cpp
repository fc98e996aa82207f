/*
 * Tests that SaveWindowPos and LoadWindowPos keep a widget's bounds and window state in the
 * "Windowpos" section of the settings file, as "x#y#width#height#state". Each test writes its own
 * entries through WriteIniString or SaveWindowPos and checks them with ReadIniString or the loaded
 * widget. Saving covers normal, maximised and minimised windows. Loading covers a missing entry, a
 * short entry, and stored values that are out of range or malformed.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "store/qk_tools_fmx.h"

using namespace store;

namespace {

class ToolsWindowPos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Each test gets a fresh settings file inside its own temporary folder, so no entry from
        // one test is seen by the next.
        SettingsFile = tmp.path() + "/kv.cfg";
    }
    QTemporaryDir tmp;
};

// Needs the QGuiApplication that the test program creates. Without a primary screen this would
// dereference null.
QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }

}  // namespace

TEST_F(ToolsWindowPos, NormalWindowRoundTrips) {
    QWidget saved;
    saved.setGeometry(110, 120, 640, 480);
    ASSERT_TRUE(SaveWindowPos(&saved, "Main"));
    EXPECT_EQ(ReadIniString("Windowpos", "Main", ""), "110#120#640#480#0");

    QWidget loaded;
    // The entry was saved under "Main" and is loaded as "main", so the key lookup must ignore
    // case.
    ASSERT_TRUE(LoadWindowPos(&loaded, "main"));
    EXPECT_EQ(loaded.geometry(), QRect(110, 120, 640, 480));
    EXPECT_EQ(loaded.windowState(), Qt::WindowNoState);
}

TEST_F(ToolsWindowPos, MaximisedWindowStoresNormalBoundsAndState2) {
    QWidget saved;
    saved.setGeometry(50, 60, 400, 300);
    // The widget is shown before it is maximised, and events are processed so the maximised state
    // is in place before saving.
    saved.show();
    saved.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(SaveWindowPos(&saved, "Main"));
    // A maximised window stores its normal (restored) bounds, not the maximised ones, and 2 as its
    // state.
    EXPECT_EQ(ReadIniString("Windowpos", "Main", ""), "50#60#400#300#2");
    EXPECT_TRUE(saved.windowState() & Qt::WindowMaximized);

    QWidget loaded;
    ASSERT_TRUE(LoadWindowPos(&loaded, "Main"));
    EXPECT_TRUE(loaded.windowState() & Qt::WindowMaximized);
    // Restoring shows the normal bounds that the load set underneath the maximised state.
    loaded.showNormal();
    EXPECT_EQ(loaded.geometry(), QRect(50, 60, 400, 300));
}

TEST_F(ToolsWindowPos, MinimisedWindowKeepsThePreviousEntry) {
    ASSERT_TRUE(WriteIniString("Windowpos", "Main", "1#2#300#400#0"));
    QWidget window;
    window.setWindowState(Qt::WindowMinimized);
    // Saving a minimised window still reports success but leaves the earlier entry as it was.
    EXPECT_TRUE(SaveWindowPos(&window, "Main"));
    EXPECT_EQ(ReadIniString("Windowpos", "Main", ""), "1#2#300#400#0");
}

TEST_F(ToolsWindowPos, NothingStoredLeavesWindowAlone) {
    QWidget window;
    window.setGeometry(5, 6, 300, 200);
    EXPECT_FALSE(LoadWindowPos(&window, "Main"));
    EXPECT_EQ(window.geometry(), QRect(5, 6, 300, 200));
}

TEST_F(ToolsWindowPos, StoredValuesAreCorrected) {
    const QSize screen = screenSize();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    struct Case {
        QString stored;
        QRect expected;
    };
    // Worked cases: a width of 5000 wider than the screen gives screen width minus 200 by screen
    // height minus 200. Three fields give a default height of 600. Non-numeric fields give
    // 100,100,800,600. A position past the virtual desktop moves to 100,100 and keeps the size. A
    // negative position is kept.
    const Case cases[] = {
        {"10#20#5000#50#0", QRect(10, 20, screen.width() - 200, screen.height() - 200)},
        {"10#20#300", QRect(10, 20, 300, 600)},
        {"a#b#c#d#e", QRect(100, 100, 800, 600)},
        {QString("%1#%2#300#200#0").arg(desktop.width() + 1).arg(desktop.height() + 1), QRect(100, 100, 300, 200)},
        {"-40#-30#120#100#0", QRect(-40, -30, 120, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        ASSERT_TRUE(WriteIniString("Windowpos", "Search", c.stored));
        QWidget window;
        ASSERT_TRUE(LoadWindowPos(&window, "Search"));
        EXPECT_EQ(window.geometry(), c.expected);
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    }
}

TEST_F(ToolsWindowPos, ThreeFieldsLeaveTheStateUnchanged) {
    // With no fifth field there is no state to apply, so the window keeps the maximised state it
    // had before loading.
    ASSERT_TRUE(WriteIniString("Windowpos", "Main", "10#20#300"));
    QWidget window;
    window.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(LoadWindowPos(&window, "Main"));
    EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
}
