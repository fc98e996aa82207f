// Runs the main window's commands on a ledger under an address-space limit that leaves
// little room once the ledger is read: a booking, the evaluation over the whole period,
// a print preview and an export, each through its real handler. Exits 0 when the program
// got through them all; a box that names the memory as the reason is fine.
//
//   commands_under_memory_limit LEDGER ROOM_BYTES EXPORT_FILE
//
// With --gtest_filter=OpenUnderMemoryLimit.*: LEDGER is open when the limit is set, the
// third argument is another, large ledger that "Öffnen" or "Wieder Öffnen..." tries to
// read under it, and then one booking is made.
//
//   commands_under_memory_limit LEDGER ROOM_BYTES OTHER_LEDGER

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

#include "output/fDrucken.h"
#include "output/fExport.h"
#include "platform/guard.h"
#include "platform/malloc_arenas.h"
#include "platform/pool_threads.h"
#include "platform/qt_translation.h"
#include "store/data.h"
#include "tests/support/address_space.h"
#include "tests/support/main_window_fixture.h"

namespace {

QString ledgerPath;
quint64 room = 0;
QString exportPath;  // or the other ledger

class CommandsUnderMemoryLimit : public MainWindowFixture {
protected:
    // Runs one command; when memory ran out in it, the steps it never reached are dropped.
    void run(const char* command, const std::function<void()>& work) {
        SCOPED_TRACE(command);
        const size_t boxesBefore = interaction().messages().size();
        work();
        if (interaction().messages().size() > boxesBefore)
            interaction().dropPendingSteps();
        EXPECT_EQ(interaction().pendingSteps(), 0u);
        EXPECT_TRUE(window().isVisible());
    }
};

TEST_F(CommandsUnderMemoryLimit, EndNothing) {
    writeSetting("Optionen", "Lastfile", ledgerPath);
    createMainWindow();
    ASSERT_EQ(store::CurrentFileName, ledgerPath);
    // The box of the command, or of the save that the memory stopped.
    interaction().allowMessage(platform::MessageKind::Error, platform::OutOfMemoryMessage);
    interaction().allowMessage(platform::MessageKind::Error, platform::OutOfMemoryReason);
    ASSERT_TRUE(limitAddressSpaceRoom(room));

    run("booking", [&] {
        expectExpense("Bäcker", "5");
        window().sbOut->click();
    });
    run("evaluation", [&] {
        window().nbAktion->setCurrentWidget(window().Auswertung);
        const int whole = window().cbTime->findText("Ganzer Zeitraum");
        window().cbTime->setCurrentIndex(whole);
        emit window().cbTime->activated(whole);
        window().bnUpdate->click();
    });
    run("print preview", [&] {
        interaction().expectModal(
            [](QDialog& dialog) {
                auto& period = dynamic_cast<output::TF_Drucken&>(dialog);
                period.dtVon->setDate(QDate(2000, 1, 1));
                period.dtBis->setDate(QDate(2030, 12, 31));
                period.bnOK->click();
                return ScriptedInteraction::resultOf(dialog);
            },
            "TF_Drucken");
        interaction().expectModalClick("bnESC", "TF_Preview");
        window().sbPrint->click();
    });
    run("export", [&] {
        interaction().expectModal(
            [](QDialog& shown) {
                auto& dialog = dynamic_cast<output::TF_Export&>(shown);
                dialog.edFile->setText(exportPath);
                dialog.bnStart->click();
                dialog.BitBtn2->click();
                return ScriptedInteraction::resultOf(dialog);
            },
            "TF_Export");
        window().Exportieren1->trigger();
    });

    // The shut-down is not under test here; a booking kept in memory is let go.
    ASSERT_TRUE(limitAddressSpaceRoom(quint64(1) << 30));
    if (store::ChangesOnlyInMemory)
        interaction().expectYesNoCancel(platform::Answer::No, "nicht gespeichert");
    closeMainWindow();
}

// What the window shows of the open ledger.
struct Shown {
    QString file;
    QString title;
    QStringList labels;
    QStringList cells;
    QStringList rows;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.file.toStdString() << ", " << shown.rows.size() << " rows, " << shown.cells.size() << " cells";
}

class OpenUnderMemoryLimit : public CommandsUnderMemoryLimit {
protected:
    Shown shown() {
        ledger::TFrm_Main& w = window();
        Shown now{w.osb2->text(), w.windowTitle(),
                  {w.lbBestand->text(), w.lbBuchung->text(), w.osb0->text(), w.osb1->text()}, {},
                  store::BookingList->DataList};
        const QAbstractItemModel& grid = *w.sgBill->model();
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 0; column < grid.columnCount(); ++column)
                now.cells.append(grid.index(row, column).data().toString());
        }
        return now;
    }

    // The other ledger cannot be read in the room left: the open one stays as it was,
    // and a booking goes into its file, with the limit still set.
    void openOtherThenBook(const std::function<void()>& open) {
        writeSetting("Optionen", "Lastfile", ledgerPath);
        writeSetting("Files", "Name1", exportPath);
        createMainWindow();
        ASSERT_EQ(store::CurrentFileName, ledgerPath);
        const Shown before = shown();
        const QStringList recentBefore = recentFiles();
        interaction().allowMessage(platform::MessageKind::Error, platform::OutOfMemoryMessage);
        interaction().allowMessage(platform::MessageKind::Error, platform::OutOfMemoryReason);
        ASSERT_TRUE(limitAddressSpaceRoom(room));

        open();
        EXPECT_EQ(store::CurrentFileName, ledgerPath);
        EXPECT_EQ(shown(), before);
        // The other file stays listed to be tried again, and the open one with it.
        EXPECT_EQ(recentFiles().value(0), exportPath);
        for (const QString& file : recentBefore)
            EXPECT_TRUE(recentFiles().contains(file)) << file.toStdString();
        EXPECT_FALSE(window().mnu_Reopen->actions().isEmpty());

        run("booking", [&] {
            expectExpense("Bäcker", "5");
            window().sbOut->click();
        });
        EXPECT_FALSE(store::ChangesOnlyInMemory);
        EXPECT_TRUE(gridShows("Bäcker"));

        ASSERT_TRUE(limitAddressSpaceRoom(quint64(1) << 30));
        closeMainWindow();
    }

    QStringList recentFiles() {
        QStringList files;
        for (const QAction* item : window().mnu_Reopen->actions())
            files.append(item->text().mid(3));
        return files;
    }
};

TEST_F(OpenUnderMemoryLimit, Oeffnen) {
    openOtherThenBook([&] {
        interaction().expectOpenFile(exportPath);
        window().mnu_Open->trigger();
    });
}

TEST_F(OpenUnderMemoryLimit, WiederOeffnen) {
    openOtherThenBook([&] {
        for (QAction* item : window().mnu_Reopen->actions()) {
            if (item->text().mid(3) == exportPath) {
                item->trigger();
                return;
            }
        }
        ADD_FAILURE() << "not in the recent files";
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Started under a limit as by `ulimit -v`, with the program's own start-up steps; the
    // test narrows it once the ledger is read.
    if (!limitAddressSpaceRoom(quint64(4) << 30))
        return 3;
    platform::shareMallocArenaUnderAddressSpaceLimit();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::startPoolThreadsUnderAddressSpaceLimit();
    platform::installGermanQtTranslation(app);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4)
        return 2;
    ledgerPath = QString::fromLocal8Bit(argv[1]);
    room = QByteArray(argv[2]).toULongLong();
    exportPath = QString::fromLocal8Bit(argv[3]);
    return RUN_ALL_TESTS();
}
