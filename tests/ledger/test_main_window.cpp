// The main window's start-up, shut-down, views, column widths and styles.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ledger/column_widths.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

using platform::MessageKind;

void writeLedger(const QString& path, int bookings) {
    store::TcsvList list;
    list.NewcsvList(store::StdFieldNames);
    for (int i = 1; i <= bookings; ++i) {
        QString line;
        store::AddField(list, line, QStringLiteral("Beleg"), QString::number(i));
        store::AddField(list, line, QStringLiteral("Datum"), QStringLiteral("0%1.03.2024").arg(i));
        store::AddField(list, line, QStringLiteral("Buchungstext"), QStringLiteral("Einkauf"));
        store::AddField(list, line, QStringLiteral("Aus"), QStringLiteral("1,00"));
        store::AddField(list, line, QStringLiteral("ID"), QString::number(i));
        list.DataList.append(line);
    }
    ASSERT_TRUE(list.SavecsvFile(path));
}

class MainWindowTest : public MainWindowFixture {};

// With no settings file every option takes its built-in default, and the default ledger is named
// before anything has been written to disk.
TEST_F(MainWindowTest, FirstStartWithoutSettingsUsesDefaultsAndKeepsNewLedgerInMemory) {
    ledger::TFrm_Main& w = createMainWindow();

    EXPECT_EQ(store::StyleFile, QStringLiteral("SlateClassico.style"));
    EXPECT_TRUE(store::ShowEmpf);
    EXPECT_EQ(store::CurrencySymbol, QStringLiteral("€"));
    EXPECT_TRUE(w.mnu_Reopen->actions().isEmpty());
    EXPECT_EQ(store::SortField, QStringLiteral("Datum"));
    EXPECT_TRUE(store::DownSort);
    EXPECT_FALSE(store::RestoreLastLine);
    // CurrentFileName already holds the default path, though no file exists there yet.
    EXPECT_EQ(store::CurrentFileName, defaultLedgerPath());

    // The opening booking exists in memory; the file is written with the first saved change.
    ASSERT_EQ(store::BookingList->DataList.size(), 1);
    EXPECT_EQ(store::BookingList->gfc(QStringLiteral("Kategorie"), 0), QStringLiteral("Anfangsbestand"));
    EXPECT_FALSE(QFileInfo::exists(defaultLedgerPath()));

    EXPECT_EQ(w.windowTitle(), ledger::MainCaption);
    EXPECT_EQ(w.osb2->text(), defaultLedgerPath());
    // The size label reads "0 kb" because the ledger exists only in memory.
    EXPECT_EQ(w.osb1->text(), QStringLiteral("0 kb"));
    EXPECT_EQ(w.nbAktion->currentIndex(), 0);
    // The page tabs stay hidden. Pages change only through the view buttons and the Ansicht menu,
    // as ViewButtonsAndMenuSwitchPages shows.
    EXPECT_FALSE(w.nbAktion->tabBar()->isVisible());
    EXPECT_FALSE(w.N13->isVisible());
    // The print range covers one whole calendar year, from its first day to its last.
    EXPECT_EQ(store::PrintFromDate.date(), QDate(2024, 1, 1));
    EXPECT_EQ(store::PrintToDate.date(), QDate(2024, 12, 31));
    EXPECT_TRUE(w.sbIn->isEnabled());
    EXPECT_TRUE(w.mRechNeu->isEnabled());
}

// Only a name ending in ".style", in exactly that case, is kept. "Blue", "my.STYLE" and the empty
// value all fall back to the default, while "SlateDark.style" stays.
TEST_F(MainWindowTest, StyleSettingWithoutStyleSuffixFallsBackToDefault) {
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"Blue", "SlateClassico.style"},
        {"my.STYLE", "SlateClassico.style"},
        {"", "SlateClassico.style"},
        {"SlateDark.style", "SlateDark.style"},
    };
    // Each case rewrites the setting and calls ReadStyleFileSetting directly, so no window is
    // needed. Streaming c.stored names the failing case in the output.
    for (const auto& c : cases) {
        writeSetting(QStringLiteral("Design"), QStringLiteral("Menu"), QString::fromUtf8(c.stored));
        ledger::ReadStyleFileSetting();
        EXPECT_EQ(store::StyleFile, QString::fromUtf8(c.expected)) << c.stored;
    }
}

TEST_F(MainWindowTest, StoredSettingsAreReadAtStart) {
    // An empty stored currency is not taken as typed at start: the euro sign stays.
    // EmptyCurrencyIsStoredAndUsedAsTyped shows the options dialog's OK behaving differently.
    writeSetting(QStringLiteral("Optionen"), QStringLiteral("Waehrung"), QString());
    writeSetting(QStringLiteral("Optionen"), QStringLiteral("ShowEmpf"), QStringLiteral("0"));
    // The person names come back byte for byte, control character included.
    writeSetting(QStringLiteral("Personen"), QStringLiteral("Namen"), QStringLiteral("Anna\x03"));
    writeSetting(QStringLiteral("Sort"), QStringLiteral("DownSort"), QStringLiteral("0"));
    writeSetting(QStringLiteral("Sort"), QStringLiteral("SortBy"), QStringLiteral("Beleg"));
    createMainWindow();

    EXPECT_EQ(store::CurrencySymbol, QStringLiteral("€"));
    EXPECT_FALSE(store::ShowEmpf);
    EXPECT_EQ(store::PersonNames, QStringLiteral("Anna\x03"));
    EXPECT_FALSE(store::DownSort);
    EXPECT_EQ(store::SortField, QStringLiteral("Beleg"));
}

TEST_F(MainWindowTest, ReFileFolderGivesDefaultLedgerNameWithOrWithoutFinalSlash) {
    const QString folder = homeDir() + QStringLiteral("/Docs");
    // The same folder, given with and without a trailing slash, must yield exactly one slash
    // before the default ledger name.
    for (const QString& stored : {folder, folder + u'/'}) {
        writeSetting(QStringLiteral("Verzeichnisse"), QStringLiteral("ReFile"), stored);
        createMainWindow();
        EXPECT_EQ(store::CurrentFileName, folder + QStringLiteral("/Kolvarent.kvd"));
        closeMainWindow();
        // The close stores the open ledger as Lastfile. Clearing it lets the next round derive the
        // name from ReFile again.
        writeSetting(QStringLiteral("Optionen"), QStringLiteral("Lastfile"), QString());
    }
}

// A file at the stored path whose content is no ledger gets an Information message and is not
// loaded. The window then starts with no ledger at all.
TEST_F(MainWindowTest, RefusedLedgerAtStartIsNeverWrittenAndLeavesNoLedgerOpen) {
    const QString path = defaultLedgerPath();
    const QByteArray garbage("this is no ledger\n\x01\x08 42\n");
    writeBytes(path, garbage);
    writeSetting(QStringLiteral("Optionen"), QStringLiteral("Lastfile"), path);
    // The message appears during start, so it must be scripted before createMainWindow.
    interaction().expectMessage(MessageKind::Information, QStringLiteral("Datei hat falsches Datenformat!"));

    ledger::TFrm_Main& w = createMainWindow();

    EXPECT_TRUE(store::CurrentFileName.isEmpty());
    EXPECT_TRUE(store::BookingList->DataList.isEmpty());
    EXPECT_EQ(store::RowIndex.count(), 0);
    EXPECT_TRUE(w.osb2->text().isEmpty());
    EXPECT_EQ(w.windowTitle(), ledger::MainCaption);
    // No ledger: the booking commands are off on the buttons and in the menu; Open stays on.
    for (QWidget* button : {static_cast<QWidget*>(w.sbIn), static_cast<QWidget*>(w.sbOut), static_cast<QWidget*>(w.sbEdit),
                            static_cast<QWidget*>(w.sbDelete), static_cast<QWidget*>(w.bnSplittbuchung)})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    for (QAction* item : {w.mRechNeu, w.Bearbeiten1, w.MenuItem3, w.Bearbeiten2, w.Lschen1})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(w.mnu_Open->isEnabled());
    EXPECT_TRUE(w.Neu1->isEnabled());

    // A save command in this state has no file to write to.
    w.Speichern1->trigger();
    // The close must neither store the refused path as Lastfile nor write to it.
    closeMainWindow();

    // Byte-for-byte equality shows that neither the save command nor the close touched the refused
    // file.
    EXPECT_EQ(fileBytes(path), garbage);
    EXPECT_EQ(readSetting(QStringLiteral("Optionen"), QStringLiteral("Lastfile")), QString());
}

TEST_F(MainWindowTest, ExistingLedgerIsOpenedWithItsBookings) {
    const QString path = defaultLedgerPath();
    writeLedger(path, 3);
    ledger::TFrm_Main& w = createMainWindow();

    EXPECT_EQ(store::CurrentFileName, path);
    EXPECT_EQ(store::BookingList->DataList.size(), 3);
    // writeLedger gives IDs 1 to 3, so the highest ID read is 3.
    EXPECT_EQ(store::MaxID, 3);
    EXPECT_EQ(w.osb2->text(), path);
    // The size label shows whole kilobytes by integer division: a 1500-byte file shows "1 kb", and
    // anything under 1024 bytes shows "0 kb".
    EXPECT_EQ(w.osb1->text(), QString::number(QFileInfo(path).size() / 1024) + QStringLiteral(" kb"));
}

TEST_F(MainWindowTest, FirstShowingSelectsRowBySortDirectionAndStoredLine) {
    const struct {
        const char* downSort;
        const char* restoreLastLine;
        const char* lastLine;
        int selected;
    } cases[] = {
        {"1", "0", "0", 2},  // end of the list in view, last row selected
        {"0", "0", "0", 0},
        {"1", "1", "1", 1},  // stored row restored
        {"1", "1", "5", 2},  // a stored row beyond the ledger is not restored
    };
    writeLedger(defaultLedgerPath(), 3);
    // Each case needs a fresh window, because the row is chosen when the window is first shown.
    for (const auto& c : cases) {
        writeSetting(QStringLiteral("Sort"), QStringLiteral("DownSort"), QString::fromLatin1(c.downSort));
        writeSetting(QStringLiteral("Optionen"), QStringLiteral("RestoreLastLine"), QString::fromLatin1(c.restoreLastLine));
        writeSetting(QStringLiteral("Optionen"), QStringLiteral("LastLine"), QString::fromLatin1(c.lastLine));
        ledger::TFrm_Main& w = createMainWindow();
        EXPECT_EQ(w.sgBill->currentIndex().row(), c.selected) << c.downSort << c.restoreLastLine << c.lastLine;
        // The status text counts from 1, so selected row 2 reads "Buchung 3 von 3".
        EXPECT_EQ(w.osb0->text(), QStringLiteral(" Buchung %1 von 3").arg(c.selected + 1));
        w.close();
        closeMainWindow();
    }
}

TEST_F(MainWindowTest, GridHasTheKeyboardFocusAtFirstShowingAndArrowKeysMoveThrough) {
    writeLedger(defaultLedgerPath(), 3);
    ledger::TFrm_Main& w = createMainWindow();
    // The key press below goes to whatever widget has focus. If that were not the grid, the later
    // checks would prove nothing.
    ASSERT_EQ(w.focusWidget(), w.sgBill);
    // With the default descending sort, the last of the three rows starts selected.
    ASSERT_EQ(w.sgBill->currentIndex().row(), 2);

    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // sendEvent delivers the key press synchronously, so the new row and status text can be read
    // right after.
    QApplication::sendEvent(w.focusWidget(), &up);
    EXPECT_EQ(w.sgBill->currentIndex().row(), 1);
    EXPECT_EQ(w.osb0->text(), QStringLiteral(" Buchung 2 von 3"));
}

TEST_F(MainWindowTest, HiddenPayeeColumnGetsNoWidthOnResize) {
    writeSetting(QStringLiteral("Optionen"), QStringLiteral("ShowEmpf"), QStringLiteral("0"));
    ledger::TFrm_Main& w = createMainWindow();
    w.resize(1200, 700);
    // processEvents lets the resize reach the grid before the section widths are read.
    QApplication::processEvents();
    const QHeaderView* header = w.sgBill->horizontalHeader();
    ASSERT_EQ(header->count(), 9);
    // Column 5 gets no width while the payee is hidden. Its share goes equally to columns 3 and 4,
    // as billColumnWidths computes.
    EXPECT_EQ(header->sectionSize(5), 0);
    EXPECT_EQ(header->sectionSize(3), header->sectionSize(4));
    EXPECT_GT(header->sectionSize(3), 100);
}

TEST_F(MainWindowTest, ShutDownWritesSettingsAndCategoriesOnce) {
    // Two stored recent files fill the reopen menu in order, with accelerators "&1" and "&2".
    writeSetting(QStringLiteral("Files"), QStringLiteral("Name1"), QStringLiteral("/a.kvd"));
    writeSetting(QStringLiteral("Files"), QStringLiteral("Name2"), QStringLiteral("/b.kvd"));
    writeSetting(QStringLiteral("Optionen"), QStringLiteral("RestoreLastLine"), QStringLiteral("1"));
    writeLedger(defaultLedgerPath(), 3);
    ledger::TFrm_Main& w = createMainWindow();

    const QList<QAction*> recent = w.mnu_Reopen->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent.at(0)->text(), QStringLiteral("&1 /a.kvd"));
    EXPECT_EQ(recent.at(1)->text(), QStringLiteral("&2 /b.kvd"));

    // The state is changed directly so the exit has values different from the defaults to write.
    store::SortField = QStringLiteral("Kategorie");
    store::DownSort = false;
    store::ShowChartDataList = true;
    w.sgBill->horizontalHeader()->resizeSection(0, 77);
    w.sgBill->selectRow(1);
    // mBeenden runs the whole shut-down. isShutDown confirms it finished before the settings are
    // read.
    w.mBeenden->trigger();
    ASSERT_TRUE(w.isShutDown());

    EXPECT_EQ(readSetting(QStringLiteral("Sort"), QStringLiteral("SortBy")), QStringLiteral("Kategorie"));
    EXPECT_EQ(readSetting(QStringLiteral("Sort"), QStringLiteral("Downsort")), QStringLiteral("0"));
    EXPECT_EQ(readSetting(QStringLiteral("Optionen"), QStringLiteral("Lastfile")), defaultLedgerPath());
    EXPECT_EQ(readSetting(QStringLiteral("Optionen"), QStringLiteral("ShowChartDataList")), QStringLiteral("1"));
    // Column 0's width is stored under hcInfo0 exactly as set, 77. hcInfo8 being present shows
    // that the last of the nine columns was stored too.
    EXPECT_EQ(readSetting(QStringLiteral("Optionen"), QStringLiteral("hcInfo0")), QStringLiteral("77"));
    // "<missing>" is what readSetting returns for a key absent from the settings file.
    EXPECT_NE(readSetting(QStringLiteral("Optionen"), QStringLiteral("hcInfo8")), QStringLiteral("<missing>"));
    EXPECT_EQ(readSetting(QStringLiteral("Files"), QStringLiteral("Name1")), QStringLiteral("/a.kvd"));
    EXPECT_EQ(readSetting(QStringLiteral("Files"), QStringLiteral("Name2")), QStringLiteral("/b.kvd"));
    // With RestoreLastLine on, the selected row 1 is stored as LastLine.
    EXPECT_EQ(readSetting(QStringLiteral("Optionen"), QStringLiteral("LastLine")), QStringLiteral("1"));
    EXPECT_NE(readSetting(QStringLiteral("Windowpos"), QStringLiteral("Main")), QStringLiteral("<missing>"));
    // The exit also writes the categories to StdKat.dat in DataDir.
    EXPECT_TRUE(QFileInfo::exists(store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("StdKat.dat")));

    // Destroying the window after the close must not write a second time.
    writeSetting(QStringLiteral("Sort"), QStringLiteral("SortBy"), QStringLiteral("Marker"));
    closeMainWindow();
    EXPECT_EQ(readSetting(QStringLiteral("Sort"), QStringLiteral("SortBy")), QStringLiteral("Marker"));
}

TEST_F(MainWindowTest, FailedSettingsWriteStillWritesCategoryFile) {
    createMainWindow();
    const QString categoryFile = store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("StdKat.dat");
    // The category file is removed first, so finding it afterwards proves the close wrote it.
    QFile::remove(categoryFile);
    // A folder in place of the settings file: it can be neither read nor replaced.
    QFile::remove(store::SettingsFile);
    // A folder created at the settings file's path makes the settings write fail.
    ASSERT_TRUE(QDir().mkpath(store::SettingsFile));
    interaction().expectMessage(MessageKind::Warning, QStringLiteral("Einstellungen"));

    closeMainWindow();

    EXPECT_TRUE(QFileInfo::exists(categoryFile));
}

TEST(BillColumnWidths, TextColumnsShareTheRest) {
    // The six columns outside 3 to 5 sum to 73 + 64 + 90 + 64 + 64 + 64 = 419. A width of 400 is
    // below that, so the text columns get 0.
    const QList<double> design{73, 64, 90, 175, 64, 64, 64, 64, 64};
    const struct {
        double gridWidth;
        bool showEmpf;
        QList<int> expected;
    } cases[] = {
        {1000, true, {73, 64, 90, 180, 180, 180, 64, 64, 64}},   // k = 1000 - 419 - 23 = 558
        {1000, false, {73, 64, 90, 273, 273, 0, 64, 64, 64}},    // payee column hidden
        {1000.4, true, {73, 64, 90, 180, 180, 180, 64, 64, 64}}, // k is rounded
        {400, true, {73, 64, 90, 0, 0, 0, 64, 64, 64}},          // narrower than the fixed columns
    };
    // Streaming gridWidth names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(ledger::billColumnWidths(design, c.gridWidth, c.showEmpf), c.expected) << c.gridWidth;

    // Fractional design widths are rounded, so 73.6 gives 74.
    EXPECT_EQ(ledger::billColumnWidths({73.6, 64.4, 90, 1, 1, 1, 64, 64, 64}, 1000, true).at(0), 74);
    // A design list of only two columns comes back as given, with no width shared out.
    EXPECT_EQ(ledger::billColumnWidths({10, 20}, 1000, true), (QList<int>{10, 20}));
}

TEST(EvaluationColumnWidths, NameAndTextColumnsTakeTheRest) {
    // Both results are 25 below the plain difference: 500 - 40 - 100 = 360 gives 335, and 800 -
    // 500 = 300 gives 275.
    EXPECT_EQ(ledger::katResultNameWidth(500, 40, 100), 335);
    EXPECT_EQ(ledger::resultTextWidth(800, 500), 275);
    // A total narrower than the used width gives 0, never a negative width.
    EXPECT_EQ(ledger::resultTextWidth(100, 500), 0);
}

TEST_F(MainWindowTest, ViewButtonsAndMenuSwitchPages) {
    // The payees are written unsorted. The page lists them sorted with the first row selected, so
    // "Alpha" comes first.
    writeBytes(store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("Empfaenger.dat"), "Zeta\nAlpha\n");
    ledger::TFrm_Main& w = createMainWindow();

    // The view buttons act as one exclusive group: checking one unchecks the one checked before.
    w.bnEmpf->click();
    EXPECT_EQ(w.nbAktion->currentWidget(), w.Empfaenger);
    EXPECT_TRUE(w.bnEmpf->isChecked());
    EXPECT_FALSE(w.bnBuchung->isChecked());
    ASSERT_EQ(w.lbEmpfaenger->count(), 2);
    EXPECT_EQ(w.lbEmpfaenger->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(w.lbEmpfaenger->currentRow(), 0);

    w.bnKat->click();
    EXPECT_EQ(w.nbAktion->currentWidget(), w.Kategorien);
    EXPECT_TRUE(w.bnKat->isChecked());
    EXPECT_FALSE(w.bnEmpf->isChecked());

    // Menu items switch pages too, and they check the matching view button.
    w.Auswertung1->trigger();
    EXPECT_EQ(w.nbAktion->currentWidget(), w.Auswertung);
    EXPECT_TRUE(w.bnAusw->isChecked());

    w.Umsatzabfrage1->trigger();
    EXPECT_EQ(w.nbAktion->currentWidget(), w.Buchungen);
    EXPECT_TRUE(w.bnBuchung->isChecked());
    EXPECT_FALSE(w.bnAusw->isChecked());
}

TEST_F(MainWindowTest, MenusHoldTheirItemsWithCaptionsAndShortcutsInOrder) {
    ledger::TFrm_Main& w = createMainWindow();
    const struct {
        QMenu* menu;
        QString title;
        QList<QAction*> items;
    } menus[] = {
        {w.m_Kolvarent, "Kolvarent", {w.MenuItem6}},
        {w.mDatei, "Ablage", {w.Neu1, w.mnu_Open, w.mnu_Reopen->menuAction(), w.Drucken1, w.Speichern1,
                              w.Speichernunter1, w.Schliessen1, w.Exportieren1, w.mBeenden}},
        {w.Rechnung1, "&Buchung", {w.mRechNeu, w.Bearbeiten1, w.MenuItem3, w.Bearbeiten2, w.Lschen1, w.Suchen1}},
        {w.Report1, "&Ansicht", {w.Umsatzabfrage1, w.Kategorien1, w.Empfnger1, w.Auswertung1}},
        {w.Extras1, "E&xtras", {w.MenuItem1, w.Optionen1}},
        {w.Hilfe1, "&Hilfe", {w.Inhalt1, w.Info1, w.mnu_InfoPath}},
    };
    QList<QAction*> menuBar;
    // The expected menu bar is built from each menu's own action in table order.
    for (const auto& m : menus) {
        menuBar.append(m.menu->menuAction());
        EXPECT_EQ(m.menu->title(), m.title);
        QList<QAction*> items;
        // Separators are skipped, so only the order of the commands is compared.
        for (QAction* action : m.menu->actions())
            if (!action->isSeparator())
                items.append(action);
        EXPECT_EQ(items, m.items) << m.title.toStdString();
    }
    // The bar holds exactly these six menus in this order and no other action.
    EXPECT_EQ(w.MainMenu1->actions(), menuBar);

    const struct {
        QAction* item;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {w.MenuItem6, "Über Kolvarent...", ""},   {w.Neu1, "&Neu", ""},
        {w.mnu_Open, "&Öffnen", ""},              {w.mnu_Reopen->menuAction(), "Wieder Öffnen...", ""},
        {w.Drucken1, "Drucken", "Ctrl+P"},        {w.Speichern1, "Speichern", ""},
        {w.Speichernunter1, "Speichern unter...", ""}, {w.Schliessen1, "&Schliessen", ""},
        {w.Exportieren1, "Exportieren...", ""},   {w.mBeenden, "&Beenden", ""},
        {w.mRechNeu, "&Einnahme", "Ctrl+E"},      {w.Bearbeiten1, "&Ausgabe", "Ctrl+A"},
        {w.MenuItem3, "Ausgabe gesplittet", ""},  {w.Bearbeiten2, "Bearbeiten", "Ctrl+B"},
        {w.Lschen1, "Löschen", ""},               {w.Suchen1, "Suchen", "Ctrl+F"},
        {w.Umsatzabfrage1, "Buchungen", ""},      {w.Kategorien1, "Kategorien", ""},
        {w.Empfnger1, "Empfänger", ""},           {w.Auswertung1, "Auswertung", ""},
        {w.MenuItem1, "Personenverwaltung", ""},  {w.Optionen1, "&Optionen", ""},
        {w.Inhalt1, "Inhalt", ""},                {w.Info1, "Info...", ""},
        {w.mnu_InfoPath, "Info über Verzeichnispfade...", ""},
    };
    // An empty shortcut string makes an empty QKeySequence, so items listed with "" must have no
    // shortcut.
    for (const auto& i : items) {
        EXPECT_EQ(i.item->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(i.item->shortcut(), QKeySequence(QString::fromLatin1(i.shortcut))) << i.caption;
    }
    // The separator before "&Beenden" stays hidden.
    EXPECT_FALSE(w.N13->isVisible());
}

TEST_F(MainWindowTest, ViewButtonsKeepTheirWidthWhenStylesAreAppliedAgain) {
    ledger::TFrm_Main& w = createMainWindow();
    const int width = w.bnBuchung->width();
    EXPECT_EQ(width, 90);
    // A style sheet is already in force right after start.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());

    // One style is applied and then the first again. processEvents lets each restyle take effect
    // before the widths are read.
    ledger::ApplyStyle(QStringLiteral("SlateDark.style"));
    QApplication::processEvents();
    ledger::ApplyStyle(QStringLiteral("SlateClassico.style"));
    QApplication::processEvents();

    // All four view buttons keep the width the first one had at start, 90.
    for (QToolButton* button : {w.bnBuchung, w.bnKat, w.bnEmpf, w.bnAusw})
        EXPECT_EQ(button->width(), width) << button->objectName().toStdString();
    EXPECT_EQ(store::StyleFile, QStringLiteral("SlateClassico.style"));
}

// The colour of the text drawn in the menu item: the pixel farthest from its background.
QColor menuItemInk(QMenu* menu, QAction* item) {
    // grab renders the menu into an image. The top-left pixel of the item's rectangle is taken as
    // the item's background.
    const QImage image = menu->grab().toImage();
    const QRect rect = menu->actionGeometry(item);
    const QColor background = image.pixelColor(rect.topLeft());
    QColor ink = background;
    int farthest = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is summed over red, green and blue. For example, black text on
            // (240,240,240) scores 720.
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            // Strict ">" keeps the first pixel among equals. Because farthest starts at -1, an
            // item of one flat colour yields its background.
            if (distance > farthest) {
                farthest = distance;
                ink = c;
            }
        }
    }
    return ink;
}

TEST_F(MainWindowTest, DisabledMenuItemsLookDisabledInEveryStyle) {
    ledger::TFrm_Main& w = createMainWindow();
    // Speichern1 is disabled and Speichernunter1 is enabled in the same menu, so the two inks must
    // differ in each style.
    w.Speichern1->setEnabled(false);
    for (const char* style : {"SlateClassico.style", "SlateDark.style"}) {
        ledger::ApplyStyle(QString::fromLatin1(style));
        // adjustSize lays the menu out under the new style, so actionGeometry gives the item
        // rectangles before the grab.
        w.mDatei->adjustSize();
        EXPECT_NE(menuItemInk(w.mDatei, w.Speichern1), menuItemInk(w.mDatei, w.Speichernunter1)) << style;
    }
}

TEST_F(MainWindowTest, MissingStyleFileOnlyRemembersTheName) {
    createMainWindow();
    const QString before = qApp->styleSheet();
    // When the style file does not exist, only its name is stored and the application's sheet
    // stays as it was.
    ledger::ApplyStyle(QStringLiteral("Missing.style"));
    EXPECT_EQ(store::StyleFile, QStringLiteral("Missing.style"));
    EXPECT_EQ(qApp->styleSheet(), before);
}

TEST_F(MainWindowTest, HelpContentsOpensTheIndexPage) {
    QString shownTopic;
    // The handler records the requested topic instead of showing a help window.
    store::setHelpWindowHandler([&](const QString& topic, QWidget*) { shownTopic = topic; });
    ledger::TFrm_Main& w = createMainWindow();
    w.Inhalt1->trigger();
    // The handler holds shownTopic by reference, so it is removed before that local can go out of
    // scope.
    store::setHelpWindowHandler({});
    EXPECT_EQ(shownTopic, QStringLiteral("index.htm"));
}

TEST_F(MainWindowTest, SavedPrinterBecomesActiveWhenADeviceHasThatName) {
    ledger::TFrm_Main& w = createMainWindow();
    // No printer names are scripted yet, so there is nothing to choose and the result is empty.
    EXPECT_EQ(w.SelectSavedPrinter(), QString());  // no printer at all

    interaction().setPrinterNames({QStringLiteral("Laser"), QStringLiteral("Tinte")});
    // With no saved printer, the first device listed is chosen.
    EXPECT_EQ(w.SelectSavedPrinter(), QStringLiteral("Laser"));

    writeSetting(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter"), QStringLiteral("Tinte"));
    EXPECT_EQ(w.SelectSavedPrinter(), QStringLiteral("Tinte"));
    EXPECT_EQ(ledger::ActivePrinter, QStringLiteral("Tinte"));

    writeSetting(QStringLiteral("Drucken"), QStringLiteral("ActivePrinter"), QStringLiteral("tinte"));
    // The saved name matches a device regardless of case. The saved spelling is returned, but the
    // device's own name "Tinte" becomes the active printer.
    EXPECT_EQ(w.SelectSavedPrinter(), QStringLiteral("tinte"));
    EXPECT_EQ(ledger::ActivePrinter, QStringLiteral("Tinte"));
}

}  // namespace
