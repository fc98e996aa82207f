// A ledger whose file name takes all the bytes a name may have: it is saved like any
// other, and its path in the status bar fits the window.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

#include "ledger_rows.h"
#include "platform/elided_label.h"
#include "store/data.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using testing_files::fileBytes;

const Booking Rent{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"ID", "7"}};

// 255 bytes, as long as a file name may be: "Haushaltsbuch " and "ä" (two bytes each), ".kvd".
QString longestName() {
    const QString name = QStringLiteral("Haushaltsbuch ") + QString(118, QChar(u'ä')) + QStringLiteral("x.kvd");
    EXPECT_EQ(QFile::encodeName(name).size(), 255);
    return name;
}

class LongLedgerName : public MainWindowFixture {};

TEST_F(LongLedgerName, IsSavedAfterEveryChange) {
    const QString ledger = homeDir() + u'/' + longestName();
    ASSERT_TRUE(saveLedger(ledger, {Rent}));
    writeSetting("Optionen", "Lastfile", ledger);
    createMainWindow();
    ASSERT_EQ(store::CurrentFileName, ledger);

    expectExpense("Brot", "3,20");
    window().sbOutClick();  // a failed save would show its message, which nobody expects
    EXPECT_FALSE(store::ChangesOnlyInMemory);
    EXPECT_EQ(fileBytes(ledger), store::BookingList->fileBytes());
    EXPECT_TRUE(fileBytes(ledger).contains("Brot"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(homeDir()).entryList(QDir::Files | QDir::Hidden), QStringList{longestName()});
}

// The path is shown with its middle left out, the whole of it in the label's text; the
// window keeps the width it has with a short name.
TEST_F(LongLedgerName, ShowsItsPathElidedWithoutWideningTheWindow) {
    const QString ledger = homeDir() + u'/' + longestName();
    ASSERT_TRUE(saveLedger(ledger, {Rent}));
    ASSERT_TRUE(saveLedger(homeDir() + QStringLiteral("/k.kvd"), {Rent}));

    writeSetting("Optionen", "Lastfile", homeDir() + QStringLiteral("/k.kvd"));
    ledger::TFrm_Main& w = createMainWindow();
    const int shortWidth = w.width();
    const int shortMinimum = w.minimumSizeHint().width();

    interaction().expectOpenFile(ledger);
    w.mnu_OpenClick();
    QApplication::processEvents();
    auto* label = qobject_cast<platform::ElidedLabel*>(w.osb2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(w.osb2->text(), ledger);
    EXPECT_EQ(w.width(), shortWidth);
    EXPECT_EQ(w.minimumSizeHint().width(), shortMinimum);
    EXPECT_LE(label->geometry().right(), w.width());

    const QString shown = label->shownText();
    EXPECT_NE(shown, ledger);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));  // "…"
    EXPECT_TRUE(shown.startsWith(homeDir().left(4))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("äx.kvd"))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());

    // Pointed at, the label tells the whole path.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &help);
    EXPECT_EQ(QToolTip::text(), ledger);
}

}  // namespace
