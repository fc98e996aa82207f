// A ledger with blank lines among its rows, as a text editor leaves it: opened by the
// start-up or by "Öffnen", the blank lines are no bookings, and "Speichern" writes the
// file back without them and otherwise unchanged.

#include <gtest/gtest.h>

#include "ledger/balances.h"
#include "ledger_rows.h"
#include "store/data.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using namespace testing_ledger;
using testing_files::fileBytes;
using testing_files::writeBytes;

class LedgerBlankLines : public MainWindowFixture {
protected:
    // The ledger as this program writes it: two bookings, balances right.
    static QByteArray cleanLedger(const QString& path) {
        EXPECT_TRUE(saveLedger(path, {{{"Beleg", "1"}, {"Datum", "05.01.2024"}, {"Ein", "100,00"}, {"Bestand", "100,00"},
                                       {"ID", "1"}},
                                      {{"Beleg", "2"}, {"Datum", "01.02.2024"}, {"Aus", "30,00"}, {"Bestand", "70,00"},
                                       {"ID", "2"}}}));
        return fileBytes(path);
    }
};

TEST_F(LedgerBlankLines, AreNoBookingsAndAreNotWrittenBack) {
    const struct {
        const char* command;
        bool throughOpen;  // else the start-up opens the ledger as the last one used
    } commands[] = {{"start-up", false}, {"Öffnen", true}};
    for (const auto& [command, throughOpen] : commands) {
        SCOPED_TRACE(command);
        const QString path = throughOpen ? homeDir() + "/leer.kvd" : defaultLedgerPath();
        const QByteArray clean = cleanLedger(path);
        // A blank line between the two records, one of blanks, and an empty last line.
        QByteArray edited = clean;
        const qsizetype secondRow = edited.lastIndexOf("\n", edited.size() - 2) + 1;
        edited.insert(secondRow, "\n  \n");
        edited.append("\n");
        writeBytes(path, edited);

        createMainWindow();
        if (throughOpen) {
            interaction().expectOpenFile(path);
            window().mnu_OpenClick();
        }
        ASSERT_EQ(store::CurrentFileName, path);
        EXPECT_EQ(window().sgBill->model()->rowCount(), 2);
        EXPECT_TRUE(window().osb0->text().endsWith(" von 2")) << window().osb0->text().toStdString();
        // No empty booking dated today stretches the period.
        EXPECT_EQ(window().lbBuchung->text(), ledger::periodLabelText(QDate(2024, 1, 5), QDate(2024, 2, 1)));

        window().Speichern1Click();
        EXPECT_EQ(fileBytes(path), clean);
        closeMainWindow();
    }
}

}  // namespace
