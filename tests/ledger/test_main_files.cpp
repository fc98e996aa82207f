// The ledger file commands of the main window and its recent-files menu.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <new>

#include "ledger/booking_grid_model.h"
#include "ledger_rows.h"
#include "platform/guard.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

using namespace testing_ledger;
using platform::MessageKind;

// The message expected whenever a file is rejected as a ledger.
const QString Refused = QStringLiteral("Datei hat falsches Datenformat!");

// Reads a ledger file back with the standard field names, so the stored rows can be compared with
// the list in memory.
QStringList rowsIn(const QString& path)
{
    store::TcsvList list;
    EXPECT_TRUE(list.ReadcsvFile(path, store::StdFieldNames));
    return list.DataList;
}

// A ledger file whose bookings carry these receipt numbers, IDs and texts.
void writeLedger(const QString& path, const QList<int>& ids, const QString& text = QStringLiteral("Einkauf"))
{
    // Each booking is an expense of 1,00. Its receipt number and date day follow the position, and
    // its ID comes from ids.
    auto list = emptyLedger();
    for (int i = 0; i < ids.size(); ++i)
        addRecord(*list, {{"Beleg", QString::number(i + 1)}, {"Datum", QStringLiteral("0%1.03.2024").arg(i + 1)},
                          {"Buchungstext", text}, {"Aus", "1,00"}, {"ID", QString::number(ids.at(i))}});
    ASSERT_TRUE(list->SavecsvFile(path));
}

// Answers the input dialog by filling in the name and returning OK without clicking, so it works
// for empty names too.
ScriptedInteraction::ModalAnswer typeName(const QString& text)
{
    return [text](QDialog& dialog) {
        dynamic_cast<store::TqkInput&>(dialog).edInput->setText(text);
        return int(platform::mrOk);
    };
}

class MainFilesTest : public MainWindowFixture {
protected:
    // New ledgers are created in the data directory under the typed name.
    QString dataFile(const QString& name) const { return store::IncludeTrailingSlash(store::DataDir) + name; }

    QString firstText()
    {
        const QAbstractItemModel* model = window().sgBill->model();
        // The column is looked up by field name, so the check does not depend on the grid's column
        // order.
        const int column = ledger::BookingGridModel::columnFields().indexOf("Buchungstext");
        return model->data(model->index(0, column)).toString();
    }

    QStringList recentItems()
    {
        QStringList texts;
        // The recent-files entries as shown, each with its "&n " prefix.
        for (const QAction* item : window().mnu_Reopen->actions())
            texts.append(item->text());
        return texts;
    }

    // Every command that needs an open ledger, from the buttons and the menu.
    std::vector<QObject*> ledgerCommands()
    {
        ledger::TFrm_Main& w = window();
        // Menu actions and buttons are mixed in this list, which is why the check reads the
        // "enabled" property that both have.
        return {w.Drucken1, w.Speichern1, w.Speichernunter1, w.mRechNeu, w.Bearbeiten1, w.MenuItem3, w.Bearbeiten2,
                w.Lschen1, w.Suchen1, w.sbIn, w.sbEdit, w.sbDelete, w.bnSplittbuchung, w.sbOut, w.sbPrint, w.sbFind};
    }

    void expectLedgerCommandsEnabled(bool enabled)
    {
        for (QObject* command : ledgerCommands())
            EXPECT_EQ(command->property("enabled").toBool(), enabled) << command->objectName().toStdString();
        // Opening and creating a ledger must stay possible even without a ledger open.
        EXPECT_TRUE(window().mnu_Open->isEnabled());
        EXPECT_TRUE(window().Neu1->isEnabled());
    }
};

TEST_F(MainFilesTest, NewWritesALedgerWithTheOpeningBookingAtOnce)
{
    ledger::TFrm_Main& w = createMainWindow();
    // Starting from MaxID 1 shows that the opening booking takes the next ID, 2, and raises MaxID
    // to it.
    store::MaxID = 1;
    interaction().expectModal(typeName("Konto2022"), "TqkInput");
    w.Neu1Click();

    const QString path = dataFile("Konto2022.kvd");
    EXPECT_EQ(store::CurrentFileName, path);
    EXPECT_EQ(w.osb2->text(), path);
    EXPECT_EQ(w.sgBill->model()->rowCount(), 1);
    EXPECT_EQ(store::MaxID, 2);

    store::TcsvList written;
    ASSERT_TRUE(written.ReadcsvFile(path, store::StdFieldNames));
    ASSERT_EQ(written.DataList.size(), 1);
    EXPECT_EQ(written.gfc("Kategorie", 0), "Anfangsbestand");
    EXPECT_EQ(written.gfc("ID", 0), "2");
    EXPECT_EQ(written.gfc("Datum", 0), "15.06.2024");
    // A newly created ledger is not put into the recent-files menu.
    EXPECT_TRUE(w.mnu_Reopen->actions().isEmpty());
}

TEST_F(MainFilesTest, NewAndCloseLeaveNoLabelOfTheLedgerBefore)
{
    // Large enough to show a file size other than the new ledger's.
    writeLedger(defaultLedgerPath(), {1, 2}, QString(3000, u'x'));
    ledger::TFrm_Main& w = createMainWindow();
    ASSERT_NE(w.osb1->text(), "0 kb");
    // Two expenses of 1,00 give a balance of -2,00.
    ASSERT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): -2,00 €");

    interaction().expectModal(typeName("Neu2024"), "TqkInput");
    w.Neu1->trigger();
    EXPECT_EQ(w.lbBestand->text(), "Saldo (15.06.2024): 0,00 €");
    EXPECT_EQ(w.lbBuchung->text(), "Buchungen - Juni 2024 bis Juni 2024");
    EXPECT_EQ(w.osb0->text(), " Buchung 1 von 1");
    EXPECT_EQ(w.osb1->text(), "0 kb");
    EXPECT_EQ(store::BookingList->gfc("Bestand", 0), "0,00");
    // The new ledger is on disk at once, with the same rows as in memory.
    EXPECT_EQ(rowsIn(dataFile("Neu2024.kvd")), store::BookingList->DataList);

    w.Schliessen1->trigger();
    // After closing, no label may still show the balance, period, count, size or path of the
    // ledger before.
    for (const QLabel* label : std::initializer_list<const QLabel*>{w.lbBestand, w.lbBuchung, w.osb0, w.osb1, w.osb2})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString() << ": " << label->text().toStdString();
}

TEST_F(MainFilesTest, NewAtTheLastIdKeepsItInsteadOfOverflowing)
{
    ledger::TFrm_Main& w = createMainWindow();
    // At the largest ID, incrementing would overflow. The opening booking takes that ID and MaxID
    // stays where it is.
    store::MaxID = std::numeric_limits<qint64>::max();
    interaction().expectModal(typeName("Konto2023"), "TqkInput");
    w.Neu1Click();
    EXPECT_EQ(store::MaxID, std::numeric_limits<qint64>::max());
    EXPECT_EQ(store::BookingList->gfc("ID", 0), QString::number(store::MaxID));
}

TEST_F(MainFilesTest, NewReplacesTheExtensionAndRefusesAnExistingName)
{
    ledger::TFrm_Main& w = createMainWindow();
    // A typed extension is replaced by ".kvd".
    interaction().expectModal(typeName("Haushalt.txt"), "TqkInput");
    w.Neu1Click();
    EXPECT_TRUE(QFileInfo::exists(dataFile("Haushalt.kvd")));

    // An empty name is not refused and creates ".kvd".
    interaction().expectModal(typeName(""), "TqkInput");
    w.Neu1Click();
    EXPECT_TRUE(QFileInfo::exists(dataFile(".kvd")));

    const QByteArray before = fileBytes(dataFile("Haushalt.kvd"));
    interaction().expectModal(typeName("Haushalt"), "TqkInput");
    // An existing name is refused with a message. The ledger stays the one open before and the
    // existing file is not touched.
    interaction().expectMessage(MessageKind::Information, "existiert bereits");
    w.Neu1Click();
    EXPECT_EQ(store::CurrentFileName, dataFile(".kvd"));
    EXPECT_EQ(fileBytes(dataFile("Haushalt.kvd")), before);
}

TEST_F(MainFilesTest, OpenShowsTheLedgerByDateKeepsTheHighestIdAndRemembersTheFile)
{
    const QString high = homeDir() + "/hoch.kvd";
    const QString low = homeDir() + "/niedrig.kvd";
    // high carries ID 50, higher than anything in low.
    writeLedger(high, {50, 7});
    writeLedger(low, {10, 3, 4}, "Brot");
    ledger::TFrm_Main& w = createMainWindow();

    interaction().expectOpenFile(high);
    w.mnu_OpenClick();
    interaction().expectOpenFile(low);
    w.mnu_OpenClick();

    EXPECT_EQ(interaction().fileRequests().at(0).filter, "Kolvarent (*.kvd)");
    EXPECT_EQ(store::CurrentFileName, low);
    EXPECT_EQ(w.osb2->text(), low);
    EXPECT_EQ(w.sgBill->model()->rowCount(), 3);
    EXPECT_EQ(firstText(), "Brot");
    // MaxID keeps the highest ID seen, 50, even though the ledger now open only goes up to 10.
    // That keeps new IDs from repeating ones already handed out.
    EXPECT_EQ(store::MaxID, 50);
    EXPECT_EQ(w.osb0->text(), " Buchung 1 von 3");
    // The last opened file comes first in the menu.
    EXPECT_EQ(recentItems(), (QStringList{"&1 " + low, "&2 " + high}));

    closeMainWindow();
    // The recent files are saved as Name1, Name2 … in menu order on closing.
    EXPECT_EQ(readSetting("Files", "Name1"), low);
    EXPECT_EQ(readSetting("Files", "Name2"), high);
}

TEST_F(MainFilesTest, RefusedFileLeavesTheOpenLedgerAndIsNotWritten)
{
    const QString good = homeDir() + "/gut.kvd";
    const QString bad = homeDir() + "/kaputt.kvd";
    writeLedger(good, {1, 2});
    writeBytes(bad, "kein Kassenbuch\n");
    ledger::TFrm_Main& w = createMainWindow();
    interaction().expectOpenFile(good);
    w.mnu_OpenClick();
    // Snapshot of the good ledger's rows, to show the refused file replaces none of them.
    const QStringList rows = store::BookingList->DataList;

    interaction().expectOpenFile(bad);
    interaction().expectMessage(MessageKind::Information, Refused);
    w.mnu_OpenClick();
    EXPECT_EQ(store::CurrentFileName, good);
    EXPECT_EQ(store::BookingList->DataList, rows);
    EXPECT_EQ(w.sgBill->model()->rowCount(), 2);

    // The refused file is added to the menu directly, so that reopening it can be refused as well.
    w.HandleReopenMenu(bad);
    interaction().expectMessage(MessageKind::Information, Refused);
    w.mnu_Reopen->actions().first()->trigger();
    EXPECT_EQ(store::CurrentFileName, good);

    // Saving goes to the ledger still open, so the refused file keeps its bytes.
    w.Speichern1Click();
    EXPECT_EQ(fileBytes(bad), QByteArray("kein Kassenbuch\n"));
}

TEST_F(MainFilesTest, ReopenLoadsTheClickedFileSortedAsBeforeAndMovesItUp)
{
    const QString first = homeDir() + "/eins.kvd";
    const QString second = homeDir() + "/zwei.kvd";
    writeLedger(first, {1});
    writeLedger(second, {1, 2}, "Zwei");
    // With the sort field set to "Beleg", a reopened ledger has to come back sorted the same way.
    writeSetting("Sort", "SortBy", "Beleg");
    ledger::TFrm_Main& w = createMainWindow();
    w.HandleReopenMenu(second);
    w.HandleReopenMenu(first);
    ASSERT_EQ(recentItems(), (QStringList{"&1 " + first, "&2 " + second}));

    // Entry 2 is the file opened earlier. Triggering it moves it to the top, and processEvents
    // lets work queued by the trigger finish before the checks.
    w.mnu_Reopen->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(store::CurrentFileName, second);
    EXPECT_EQ(store::SortField, "Beleg");
    EXPECT_EQ(w.sgBill->model()->rowCount(), 2);
    EXPECT_EQ(firstText(), "Zwei");
    EXPECT_EQ(recentItems(), (QStringList{"&1 " + second, "&2 " + first}));

    // A vanished file: nothing happens and the entry stays.
    QFile::remove(first);
    // Entry 2 now points at the removed file. The current ledger and the menu stay as they were.
    w.mnu_Reopen->actions().at(1)->trigger();
    EXPECT_EQ(store::CurrentFileName, second);
    EXPECT_EQ(recentItems().size(), 2);
}

TEST_F(MainFilesTest, RecentFilesKeepNineAndCompareOnlyAsciiCase)
{
    ledger::TFrm_Main& w = createMainWindow();
    // Ten files are added, so the oldest, "/d/1.kvd", falls out of the nine entries.
    for (int i = 1; i <= 10; ++i)
        w.HandleReopenMenu(QStringLiteral("/d/%1.kvd").arg(i));
    QStringList items = recentItems();
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items.first(), "&1 /d/10.kvd");
    EXPECT_EQ(items.last(), "&9 /d/2.kvd");

    // Differs from "/d/5.kvd" only in ASCII case, so it replaces that entry and moves to the top.
    // The count stays at 9.
    w.HandleReopenMenu("/D/5.KVD");
    items = recentItems();
    EXPECT_EQ(items.size(), 9);
    EXPECT_EQ(items.first(), "&1 /D/5.KVD");
    EXPECT_FALSE(items.contains("&6 /d/5.kvd"));

    // "ä" and "Ä" are not folded together, so both are kept as separate entries.
    w.HandleReopenMenu("/d/ä.kvd");
    w.HandleReopenMenu("/d/Ä.kvd");
    EXPECT_EQ(recentItems().mid(0, 2), (QStringList{"&1 /d/Ä.kvd", "&2 /d/ä.kvd"}));
}

TEST_F(MainFilesTest, CloseLeavesNoLedgerToBookIntoAndOpenWorksAgain)
{
    const QString path = homeDir() + "/konto.kvd";
    writeLedger(path, {1, 2});
    ledger::TFrm_Main& w = createMainWindow();
    expectLedgerCommandsEnabled(true);

    w.Schliessen1Click();
    EXPECT_TRUE(store::CurrentFileName.isEmpty());
    EXPECT_TRUE(w.osb2->text().isEmpty());
    EXPECT_EQ(w.sgBill->model()->rowCount(), 0);
    // Closing empties the row index as well as the grid, leaving no rows to act on.
    EXPECT_EQ(store::RowIndex.count(), 0);
    expectLedgerCommandsEnabled(false);
    // Export stays enabled with no ledger open.
    EXPECT_TRUE(w.Exportieren1->isEnabled());

    interaction().expectOpenFile(path);
    w.mnu_OpenClick();
    EXPECT_EQ(store::CurrentFileName, path);
    EXPECT_EQ(w.sgBill->model()->rowCount(), 2);
    expectLedgerCommandsEnabled(true);
}

TEST_F(MainFilesTest, RefusedOpenAfterCloseKeepsTheCommandsDisabled)
{
    const QString bad = homeDir() + "/kaputt.kvd";
    // Content that is refused as a ledger.
    writeBytes(bad, "x\n");
    ledger::TFrm_Main& w = createMainWindow();
    w.Schliessen1Click();

    interaction().expectOpenFile(bad);
    interaction().expectMessage(MessageKind::Information, Refused);
    w.mnu_OpenClick();
    // A refused open must not enable the commands, because there is still no ledger.
    expectLedgerCommandsEnabled(false);
}

// A step after the read ledger is taken in fails (here the box about its cut last line
// runs out of memory): the window names the ledger now open and lets the user book into it.
TEST_F(MainFilesTest, ALoadThatFailsAfterTakingTheLedgerInShowsTheLedgerNowOpen)
{
    const QString path = homeDir() + "/konto.kvd";
    writeLedger(path, {1, 2});
    // Dropping the last byte cuts the last line, which makes the load warn about it.
    writeBytes(path, fileBytes(path).chopped(1));
    // Puts the ledger into the recent-files menu when the window starts.
    writeSetting("Files", "Name1", path);
    ledger::TFrm_Main& w = createMainWindow();
    const auto expectFailingWarning = [&] {
        // The warning box throws std::bad_alloc, and the error box with the out-of-memory message
        // is expected afterwards.
        interaction().expectMessage(MessageKind::Warning, "abgeschnitten", [] { throw std::bad_alloc(); });
        interaction().expectMessage(MessageKind::Error, platform::OutOfMemoryMessage);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Öffnen",
         [&] {
             interaction().expectOpenFile(path);
             expectFailingWarning();
             w.mnu_Open->trigger();
         }},
        {"Wieder Öffnen",
         [&] {
             expectFailingWarning();
             w.mnu_Reopen->actions().value(0)->trigger();
         }},
    };
    for (const auto& [way, load] : ways) {
        SCOPED_TRACE(way);
        // Each way starts with no ledger open, so the checks show that the failed load still took
        // the ledger in.
        w.Schliessen1Click();
        load();
        EXPECT_EQ(store::CurrentFileName, path);
        EXPECT_EQ(w.osb2->text(), path);
        expectLedgerCommandsEnabled(true);
    }
}

TEST_F(MainFilesTest, SaveAsAddsTheSuffixAndReplacesAFileOnlyOnJa)
{
    const QString path = homeDir() + "/konto.kvd";
    writeLedger(path, {1, 2});
    const QString other = homeDir() + "/anderes.kvd";
    writeLedger(other, {9});
    const QByteArray otherBytes = fileBytes(other);
    ledger::TFrm_Main& w = createMainWindow();

    // A name without a suffix gets ".kvd" added.
    interaction().expectSaveFile(homeDir() + "/kopie");
    w.Speichernunter1Click();
    EXPECT_EQ(interaction().fileRequests().back().defaultSuffix, "kvd");
    EXPECT_EQ(interaction().fileRequests().back().filter, "Kolvarent (*.kvd)");
    EXPECT_EQ(store::CurrentFileName, homeDir() + "/kopie.kvd");
    EXPECT_EQ(w.osb2->text(), homeDir() + "/kopie.kvd");
    EXPECT_EQ(rowsIn(homeDir() + "/kopie.kvd"), store::BookingList->DataList);

    // "anderes.txt" is saved as anderes.kvd, which exists. Answering no to the question leaves the
    // existing file and the current path unchanged.
    interaction().expectSaveFile(homeDir() + "/anderes.txt");
    interaction().expectQuestion(false, "existiert bereits");
    w.Speichernunter1Click();
    EXPECT_EQ(fileBytes(other), otherBytes);
    EXPECT_EQ(store::CurrentFileName, homeDir() + "/kopie.kvd");

    interaction().expectSaveFile(other);
    // Only a yes replaces the existing file with the ledger in memory, which then becomes the
    // current ledger.
    interaction().expectQuestion(true, "existiert bereits");
    w.Speichernunter1Click();
    EXPECT_EQ(rowsIn(other), store::BookingList->DataList);
    EXPECT_EQ(store::CurrentFileName, other);

    // An empty path from the save dialog changes nothing.
    interaction().expectSaveFile("");
    w.Speichernunter1Click();
    EXPECT_EQ(store::CurrentFileName, other);
}

}  // namespace
