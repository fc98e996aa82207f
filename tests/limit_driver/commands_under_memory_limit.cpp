// Runs the main window's commands on a ledger under an address-space limit that leaves
// little room once the ledger is read: a booking, the evaluation over the whole period,
// a print preview and an export, each through its real handler. Exits 0 when the program
// got through them all; a box that names the memory as the reason is fine.
//
//   commands_under_memory_limit LEDGER ROOM_BYTES EXPORT_FILE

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
QString exportPath;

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
