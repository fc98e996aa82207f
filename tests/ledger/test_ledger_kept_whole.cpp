// Memory that runs out in the middle of a command that reads a ledger or rebuilds the
// row index, at each of its large allocations in turn: the open ledger stays as it was
// (rows, index, grid, labels, file name), and the next booking goes into its own file.

#include <QByteArrayList>
#include <QHeaderView>
#include <algorithm>
#include <numeric>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

#include "ledger/booking_grid_model.h"
#include "ledger/fBeleg.h"
#include "ledger_rows.h"
#include "platform/guard.h"
#include "store/data.h"
#include "tests/support/failing_allocation.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using platform::MessageKind;
using testing_files::fileBytes;
using testing_memory::FailingAllocation;

// Far above what a small ledger and the window's own steps ask for at once.
constexpr std::size_t Large = 64 * 1024;

// What the window shows of the open ledger, and what it works on.
struct Shown {
    QString file;
    QStringList labels;
    QStringList cells;  // of the first grid rows
    int gridRows = 0;
    QStringList rows;
    std::vector<qint64> index;
    QString sortField;
    bool downSort = true;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.file.toStdString() << ": " << shown.rows.size() << " rows, " << shown.index.size()
         << " in the index, " << shown.gridRows << " in the grid, sorted by " << shown.sortField.toStdString();
}

// Dated before the clock's 15.06.2024, with the balances the program writes: a booking
// made today adds its own line and changes none of these.
const std::vector<Booking> Household{
    {{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Gehalt"}, {"Ein", "2000,00"}, {"Bestand", "2000,00"}, {"ID", "1"}},
    {{"Beleg", "2"}, {"Datum", "03.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"}, {"Bestand", "1500,00"}, {"ID", "2"}},
    {{"Beleg", "3"}, {"Datum", "10.06.2024"}, {"Buchungstext", "Strom"}, {"Aus", "60,00"}, {"Bestand", "1440,00"}, {"ID", "3"}},
};

class LedgerKeptWhole : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (!testing_memory::AllocationFaultsWork)
            GTEST_SKIP() << "AddressSanitizer replaces the allocator";
    }

    Shown shown() {
        ledger::TFrm_Main& w = window();
        Shown now{w.osb2->text(), {w.lbBestand->text(), w.lbBuchung->text(), w.osb0->text(), w.osb1->text()}};
        const QAbstractItemModel& grid = *w.sgBill->model();
        now.gridRows = grid.rowCount();
        for (int row = 0; row < std::min(now.gridRows, 5); ++row) {
            for (int column = 0; column < grid.columnCount(); ++column)
                now.cells.append(grid.index(row, column).data().toString());
        }
        now.rows = store::BookingList->DataList;
        for (const store::RowIndexEntry& entry : store::RowIndex.entries)
            now.index.push_back(entry.row);
        now.sortField = store::SortField;
        now.downSort = store::DownSort;
        return now;
    }

    // The ledger's file holds exactly `before` and the lines of the bookings made since.
    static void expectFileHolds(const QString& path, const QByteArray& before, const QByteArray& booked, int bookings) {
        QByteArrayList lines = fileBytes(path).split('\n');
        const auto ours = std::stable_partition(lines.begin(), lines.end(),
                                                [&](const QByteArray& line) { return !line.contains(booked); });
        EXPECT_EQ(lines.end() - ours, bookings);
        lines.erase(ours, lines.end());
        EXPECT_EQ(lines.join('\n'), before);
    }
};

// 200,000 bookings: enough for the parts of a read on several threads.
void writeLargeLedger(const QString& path) {
    ASSERT_TRUE(saveLedger(path, {}));
    QByteArray bytes = fileBytes(path);
    for (int i = 0; i < 200'000; ++i)
        bytes += storedRow({{1, QString::number(i + 1)},
                            {2, QString("%1.%2.2023").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0'))},
                            {3, "Einkauf"},
                            {7, "1,00"},
                            {9, QString::number(i + 1)}})
                     .toUtf8()
                 + '\n';
    testing_files::writeBytes(path, bytes);
}

TEST_F(LedgerKeptWhole, AnOpenThatRunsOutOfMemoryAtAnyStepKeepsTheOpenLedger) {
    const QString open = defaultLedgerPath();
    ASSERT_TRUE(saveLedger(open, Household));
    const QByteArray before = fileBytes(open);
    const QString large = homeDir() + "/Gross.kvd";
    writeLargeLedger(large);
    writeSetting("Files", "Name1", large);
    writeSetting("Files", "Name2", open);
    ledger::TFrm_Main& w = createMainWindow();
    interaction().allowMessage(MessageKind::Error, platform::OutOfMemoryReason);
    interaction().allowMessage(MessageKind::Error, platform::OutOfMemoryMessage);

    const auto reopen = [&](const QString& file) {
        for (QAction* item : w.mnu_Reopen->actions()) {
            if (item->text().mid(3) == file)
                return item->trigger();
        }
        ADD_FAILURE() << "not in the recent files: " << file.toStdString();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Öffnen",
         [&] {
             interaction().expectOpenFile(large);
             w.mnu_Open->trigger();
         }},
        {"Wieder Öffnen", [&] { reopen(large); }},
    };
    const auto expectLargeOpen = [&] {
        EXPECT_EQ(store::CurrentFileName, large);
        EXPECT_EQ(store::BookingList->DataList.size(), 200'000);
        EXPECT_EQ(store::RowIndex.count(), 200'000);
        EXPECT_EQ(w.sgBill->model()->rowCount(), 200'000);
    };
    int bookings = 0;
    for (const auto& [way, read] : ways) {
        SCOPED_TRACE(way);
        int step = 1;
        int kept = 0;
        for (;; ++step) {
            SCOPED_TRACE(step);
            const Shown was = shown();
            bool failed = false;
            {
                FailingAllocation fault(Large, step);
                read();
                failed = fault.failed() > 0;
            }
            if (!failed)
                break;  // no large step left to fail: the other ledger is read
            if (store::CurrentFileName == large) {
                // Some allocations only ask (Qt's reserve): the read went on without the room.
                expectLargeOpen();
                reopen(open);
                ASSERT_EQ(store::CurrentFileName, open);
                continue;
            }
            ++kept;
            ASSERT_EQ(store::CurrentFileName, open);
            EXPECT_EQ(shown(), was);
            EXPECT_EQ(w.mnu_Reopen->actions().value(0)->text().mid(3), large);  // to be tried again

            const QString text = QString("Bäcker %1").arg(++bookings);
            expectExpense(text, "5");
            w.sbOut->click();
            EXPECT_FALSE(store::ChangesOnlyInMemory);
            expectFileHolds(open, before, "Bäcker", bookings);
        }
        EXPECT_GT(kept, 5) << "the read has few large steps";
        expectLargeOpen();
        EXPECT_EQ(fileBytes(open).count("Bäcker"), bookings);
        reopen(open);
        ASSERT_EQ(store::CurrentFileName, open);
    }
}

// The heap's bytes in use, in every arena and in mappings of their own.
std::size_t heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The part of a ledger read before the memory ran out is let go before the box says so:
// while the user reads it, that memory is free for whatever the user closes or retries.
TEST_F(LedgerKeptWhole, AReadThatRunsOutOfMemoryHoldsNoPartOfTheLedgerWhileTheBoxShows) {
    const QString large = homeDir() + "/Gross.kvd";
    writeLargeLedger(large);
    ledger::TFrm_Main& w = createMainWindow();
    // Some steps fail after the ledger is taken in: the handler's box, not the read's.
    interaction().allowMessage(MessageKind::Error, platform::OutOfMemoryMessage);
    // The ledger's rows alone take several times this.
    constexpr std::size_t Leftover = 8 << 20;
    int boxes = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        const std::size_t before = heapInUse();
        std::size_t whileShown = 0;
        interaction().expectOpenFile(large);
        interaction().expectMessage(MessageKind::Error, platform::OutOfMemoryReason, [&] { whileShown = heapInUse(); });
        bool failed = false;
        {
            FailingAllocation fault(Large, step);
            w.mnu_Open->trigger();
            failed = fault.failed() > 0;
        }
        interaction().dropPendingSteps();
        if (!failed)
            break;
        if (store::CurrentFileName == large) {
            w.Schliessen1Click();
            continue;
        }
        ++boxes;
        EXPECT_LT(whileShown, before + Leftover) << (whileShown - before) / 1024 << " KiB more";
    }
    EXPECT_GT(boxes, 5) << "the read has few large steps";
}

// A command whose new index does not fit: the memory box, and everything as it was.
TEST_F(LedgerKeptWhole, ACommandWhoseIndexDoesNotFitChangesNothing) {
    std::vector<Booking> bookings;
    for (int i = 0; i < 10'000; ++i)  // an index larger than the allocations that fail
        bookings.push_back({{"Beleg", QString::number(i + 1)},
                            {"Datum", QString("%1.05.2024").arg(i % 28 + 1, 2, 10, QChar('0'))},
                            {"Buchungstext", QString("Posten %1").arg(i % 97)},
                            {"Aus", "1,00"},
                            {"ID", QString::number(i + 1)}});
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), bookings));
    ledger::TFrm_Main& w = createMainWindow();
    w.Speichern1->trigger();  // with the balances the start computed
    const QByteArray file = fileBytes(defaultLedgerPath());
    QHeaderView& header = *w.sgBill->horizontalHeader();
    const auto column = [](const char* field) { return ledger::BookingGridModel::columnFields().indexOf(field); };

    struct Command {
        const char* name;
        std::function<void()> run;
        const char* question;  // asked first, answered Ja
    };
    const std::vector<Command> commands{
        {"Löschen", [&] { w.sbDelete->click(); }, "Wollen Sie die gewählte Buchung wirklich löschen?"},
        {"the sorted column's header", [&] { emit header.sectionClicked(column("Datum")); }, nullptr},
        {"another column's header", [&] { emit header.sectionClicked(column("Buchungstext")); }, nullptr},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const Shown was = shown();
        ASSERT_EQ(was.gridRows, 10'000);
        ASSERT_EQ(was.sortField, "Datum");
        if (command.question)
            interaction().expectQuestion(true, command.question);
        interaction().expectMessage(MessageKind::Error, platform::OutOfMemoryMessage);
        {
            FailingAllocation fault(Large);
            command.run();
            EXPECT_GT(fault.failed(), 0);
        }
        EXPECT_EQ(shown(), was);
        EXPECT_EQ(fileBytes(defaultLedgerPath()), file);
        EXPECT_FALSE(store::ChangesOnlyInMemory);
    }
}

// A booking that runs out of memory at any of its large steps (the new row, its place in
// the index, the date order, the balances, the rebuilt index, the save): the booking is
// either made or not, and rows, index and grid always agree with each other and show it.
TEST_F(LedgerKeptWhole, ABookingThatRunsOutOfMemoryAtAnyStepLeavesRowsIndexAndGridInStep) {
    std::vector<Booking> bookings;
    for (int i = 0; i < 10'000; ++i)
        bookings.push_back({{"Beleg", QString::number(i + 1)},
                            {"Datum", QString("%1.05.2024").arg(i % 28 + 1, 2, 10, QChar('0'))},
                            {"Buchungstext", QString("Posten %1").arg(i)},
                            {"Aus", "1,00"},
                            {"ID", QString::number(i + 1)}});
    ASSERT_TRUE(saveLedger(defaultLedgerPath(), bookings));
    ledger::TFrm_Main& w = createMainWindow();
    interaction().allowMessage(MessageKind::Error, platform::OutOfMemoryMessage);
    interaction().allowMessage(MessageKind::Error, "konnte nicht gespeichert werden");

    int step = 1;
    int booked = 0;
    for (;; ++step) {
        SCOPED_TRACE(step);
        const qint64 rowsBefore = store::BookingList->DataList.size();
        bool failed = false;
        // Armed for OK alone: the dialog's own drawing is Qt's.
        interaction().expectModal(
            [&](QDialog& shown) {
                auto& dialog = dynamic_cast<ledger::TF_Beleg&>(shown);
                dialog.edBuchung->setPlainText(QString("Bäcker %1").arg(step));
                dialog.edBetrag->setText("5");
                FailingAllocation fault(Large, step);
                dialog.bnOK->click();
                failed = fault.failed() > 0;
                return int(platform::mrCancel);  // left open by the memory box: closed
            },
            "TF_Beleg");
        w.sbOut->click();
        const qint64 rows = store::BookingList->DataList.size();
        EXPECT_TRUE(rows == rowsBefore || rows == rowsBefore + 1);
        booked += int(rows - rowsBefore);
        // Every record once in the index, and the grid as long as both.
        std::vector<qint64> indexed;
        for (const store::RowIndexEntry& entry : store::RowIndex.entries)
            indexed.push_back(entry.row);
        std::sort(indexed.begin(), indexed.end());
        std::vector<qint64> all(static_cast<size_t>(rows));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(indexed, all);
        EXPECT_EQ(w.sgBill->model()->rowCount(), rows);
        EXPECT_TRUE(gridShows(QString("Bäcker %1").arg(step)) == (rows > rowsBefore));
        if (!failed)
            break;
    }
    EXPECT_GT(step, 3) << "the booking has few large steps";
    // What is in memory reaches the file with the next save.
    w.Speichern1->trigger();
    EXPECT_EQ(fileBytes(defaultLedgerPath()).count("Bäcker"), booked);
}

}  // namespace
