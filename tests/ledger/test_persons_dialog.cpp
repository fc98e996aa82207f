// The persons dialog opened from the main window: every change reaches the settings,
// a rename reaches the bookings and the ledger file.

#include <QFile>
#include <gtest/gtest.h>

#include "ledger/fPersonenVerw.h"
#include "ledger/fRenameKonto.h"
#include "ledger_rows.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"

namespace {

using testing_ledger::Field;

// T closes each name in the persons setting, E closes each field of a split part and S joins the
// parts.
const QChar T(0x0003);
const QChar E(0x0005);
const QChar S(0x0006);

// A split part as stored in "Splittbuchung": person, text, category and amount, each followed by
// E.
QString part(const QString& person, const QString& amount) {
    return person + E + "Essen" + E + "Lebensmittel:" + E + amount + E;
}

class PersonsDialogTest : public MainWindowFixture {
protected:
    // Saves a ledger of three bookings, for "Anna", "anna" and a split booking whose parts name
    // Anna and Ben, and stores the persons Anna and Ben; both are in place before createMainWindow
    // runs.
    ledger::TFrm_Main& start() {
        auto list = testing_ledger::emptyLedger();
        testing_ledger::addRecord(*list, {{"Datum", "01.01.2024"}, {"Buchungstext", "Kino"}, {"Person", "Anna"}, {"Aus", "10,00"}, {"ID", "1"}});
        testing_ledger::addRecord(*list, {{"Datum", "02.01.2024"}, {"Buchungstext", "Buch"}, {"Person", "anna"}, {"Aus", "12,00"}, {"ID", "2"}});
        testing_ledger::addRecord(*list, {{"Datum", "03.01.2024"}, {"Buchungstext", "Markt"}, {"Person", "Splitt"},
                                          {"Kategorie", "Splittbuchung"}, {"Aus", "30,00"}, {"ID", "3"},
                                          {"Splittbuchung", part("Anna", "10") + S + part("Ben", "20")}});
        EXPECT_TRUE(list->SavecsvFile(defaultLedgerPath()));
        writeSetting("Personen", "Namen", QString("Anna") + T + "Ben" + T);
        return createMainWindow();
    }

    // Scripts the persons dialog: `act` drives it, then "Schließen" closes it. The dialogs
    // it opens are scripted after this.
    void expectPersonsDialog(std::function<void(ledger::TF_Personen&)> act) {
        interaction().expectModal(
            [act](QDialog& d) {
                // A reference dynamic_cast throws std::bad_cast if a different dialog was opened,
                // so the wrong dialog fails the test.
                auto& persons = dynamic_cast<ledger::TF_Personen&>(d);
                act(persons);
                persons.bnClose->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Personen");
    }

    // Reads the list's entries in row order, as the dialog shows them.
    static QStringList names(const ledger::TF_Personen& persons) {
        QStringList result;
        for (int i = 0; i < persons.lbPersonen->count(); ++i)
            result << persons.lbPersonen->item(i)->text();
        return result;
    }
};

TEST_F(PersonsDialogTest, RenameRewritesOrdinaryBookingsAndSplitPartsInTheLedgerFile) {
    ledger::TFrm_Main& w = start();
    expectPersonsDialog([](ledger::TF_Personen& persons) {
        // Row 0 is Anna; the rename dialog scripted next supplies the new name, so the list reads
        // Berta after the click.
        persons.lbPersonen->setCurrentRow(0);
        persons.bnRenamePerson->click();
        EXPECT_EQ(names(persons), (QStringList{"Berta", "Ben"}));
    });
    interaction().expectModal(
        [](QDialog& d) {
            auto& rename = dynamic_cast<ledger::TF_RenameKonto&>(d);
            // The rename dialog opens with the selected name as the old one.
            EXPECT_EQ(rename.edOld->text(), "Anna");
            rename.edNew->setText("Berta");
            rename.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_RenameKonto");
    // MenuItem1 opens the persons dialog, whose button clicks open the dialogs scripted above.
    w.MenuItem1->trigger();

    store::TcsvList file;
    // The ledger is read back from disk, so the checks below see what the rename saved rather than
    // the rows in memory.
    ASSERT_TRUE(file.ReadcsvFile(defaultLedgerPath(), store::StdFieldNames));
    ASSERT_EQ(file.DataList.size(), 3);
    QStringList persons;
    for (qint64 row = 0; row < file.DataList.size(); ++row)
        persons << file.gfc("Person", row);
    // Only the exact match changes: "anna" differs in case, and "Splitt" is the split booking's
    // own person field.
    EXPECT_EQ(persons, (QStringList{"Berta", "anna", "Splitt"}));
    // Within the split booking only the Anna part is rewritten; Ben's part and both amounts stay.
    EXPECT_EQ(file.gfc("Splittbuchung", 2), part("Berta", "10") + S + part("Ben", "20"));
    // The new names reach the ledger file's Personen section, the settings and store::PersonNames
    // alike.
    EXPECT_EQ(file.GetSectionKeyVal("Personen", "Namen"), QString("Berta") + T + "Ben" + T);
    EXPECT_EQ(readSetting("Personen", "Namen"), QString("Berta") + T + "Ben" + T);
    EXPECT_EQ(store::PersonNames, QString("Berta") + T + "Ben" + T);
}

TEST_F(PersonsDialogTest, BlankNewNameRenamesNothing) {
    ledger::TFrm_Main& w = start();
    // The file's bytes before the dialog, for a byte-for-byte comparison afterwards.
    const QByteArray before = [] {
        QFile f(defaultLedgerPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    expectPersonsDialog([](ledger::TF_Personen& persons) {
        persons.lbPersonen->setCurrentRow(0);
        persons.bnRenamePerson->click();
        // A new name made only of spaces leaves the list as it was.
        EXPECT_EQ(names(persons), (QStringList{"Anna", "Ben"}));
    });
    interaction().expectModal(
        [](QDialog& d) {
            auto& rename = dynamic_cast<ledger::TF_RenameKonto&>(d);
            rename.edNew->setText("   ");
            rename.bnOK->click();
            return ScriptedInteraction::resultOf(d);
        },
        "TF_RenameKonto");
    w.MenuItem1->trigger();
    QFile f(defaultLedgerPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Identical bytes show that neither the bookings nor the names section changed in the file.
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PersonsDialogTest, AddRefusesKnownNamesAndDeleteActsOnlyOnJa) {
    ledger::TFrm_Main& w = start();
    // Scripts one input dialog titled "Neue Person" that enters the given name and confirms.
    const auto typeName = [this](const QString& name) {
        interaction().expectModal(
            [name](QDialog& d) {
                auto& input = dynamic_cast<store::TqkInput&>(d);
                EXPECT_EQ(input.windowTitle(), "Neue Person");
                input.edInput->setText(name);
                input.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TqkInput");
    };
    expectPersonsDialog([](ledger::TF_Personen& persons) {
        persons.bnNewPerson->click();
        // The first add offers "ben", which matches Ben apart from case, so nothing is added.
        EXPECT_EQ(names(persons), (QStringList{"Anna", "Ben"}));
        persons.bnNewPerson->click();
        // The second name arrives with T and a newline, each cleaned to a space without trimming,
        // giving "Cl ara ".
        EXPECT_EQ(names(persons), (QStringList{"Anna", "Ben", "Cl ara "}));
        persons.lbPersonen->setCurrentRow(0);
        persons.bnDelPerson->click();
        // The first delete question is answered no, so Anna stays; the second is answered yes.
        EXPECT_EQ(names(persons), (QStringList{"Anna", "Ben", "Cl ara "}));
        persons.bnDelPerson->click();
        EXPECT_EQ(names(persons), (QStringList{"Ben", "Cl ara "}));
    });
    // The dialogs and questions are answered in the order they are queued here: two names, then
    // no, then yes.
    typeName("ben");
    typeName(QString("Cl") + T + "ara\n");
    interaction().expectQuestion(false, "Wollen Sie die gewählte Person Anna wirklich löschen?",
                                  platform::QuestionIcon::Warning);
    interaction().expectQuestion(true, "Wollen Sie die gewählte Person Anna wirklich löschen?",
                                  platform::QuestionIcon::Warning);
    w.MenuItem1->trigger();
    EXPECT_EQ(readSetting("Personen", "Namen"), QString("Ben") + T + "Cl ara " + T);
    // The delete question offers No as its default button.
    EXPECT_EQ(interaction().questions().front().defaultButton, platform::DefaultButton::No);
    // Bookings keep the name of a deleted person.
    EXPECT_EQ(store::BookingList->gfc("Person", 0), "Anna");
}

// A persons list edited by hand may hold an empty name. It stands for nobody: bookings
// and split parts without a person are no bookings of "", whatever happens to it.
TEST_F(PersonsDialogTest, AnEmptyEntryNamesNoBookingWhenRenamedOrDeleted) {
    // Each command runs on a freshly saved ledger and a new main window, with the empty entry
    // selected.
    const struct {
        const char* command;
        bool rename;  // else delete
        QStringList namesAfter;
    } commands[] = {
        {"rename to Carla", true, {"Anna", "Carla", "Ben"}},
        {"delete", false, {"Anna", "Ben"}},
    };
    for (const auto& [command, rename, namesAfter] : commands) {
        SCOPED_TRACE(command);
        auto list = testing_ledger::emptyLedger();
        // A booking with no person field at all, beside the next one, whose person is stored
        // empty.
        testing_ledger::addRecord(*list, {{"Datum", "01.01.2024"}, {"Buchungstext", "ohne"}, {"Aus", "1,00"}, {"ID", "1"}});
        // "Person" stored with an empty value.
        list->DataList.append(testing_ledger::recordLine(*list, {{"Datum", "02.01.2024"}, {"Aus", "2,00"}, {"ID", "2"}})
                              + store::FieldSeparator + list->GetNrStr("Person") + store::ValueSeparator);
        testing_ledger::addRecord(*list, {{"Datum", "03.01.2024"}, {"Person", "Anna"}, {"Aus", "3,00"}, {"ID", "3"}});
        testing_ledger::addRecord(*list, {{"Datum", "04.01.2024"}, {"Person", "Splitt"}, {"Kategorie", "Splittbuchung"},
                                          {"Aus", "30,00"}, {"ID", "4"},
                                          {"Splittbuchung", part("", "10") + S + part("Anna", "20")}});
        ASSERT_TRUE(list->SavecsvFile(defaultLedgerPath()));
        // The names setting holds an empty entry between Anna and Ben.
        writeSetting("Personen", "Namen", QString("Anna") + T + T + "Ben" + T);
        ledger::TFrm_Main& w = createMainWindow();
        // The rows in memory before the command, compared afterwards to show that no booking took
        // the new name.
        const QStringList before = store::BookingList->DataList.rows();

        expectPersonsDialog([&](ledger::TF_Personen& persons) {
            ASSERT_EQ(names(persons), (QStringList{"Anna", "", "Ben"}));
            persons.lbPersonen->setCurrentRow(1);
            (rename ? persons.bnRenamePerson : persons.bnDelPerson)->click();
            EXPECT_EQ(names(persons), namesAfter);
        });
        if (rename) {
            interaction().expectModal(
                [](QDialog& d) {
                    auto& dialog = dynamic_cast<ledger::TF_RenameKonto&>(d);
                    dialog.edNew->setText("Carla");
                    dialog.bnOK->click();
                    return ScriptedInteraction::resultOf(d);
                },
                "TF_RenameKonto");
        } else {
            // The empty name leaves two spaces between "Person" and "wirklich" in the question.
            interaction().expectQuestion(true, "Wollen Sie die gewählte Person  wirklich löschen?",
                                          platform::QuestionIcon::Warning);
        }
        w.MenuItem1->trigger();

        // Neither rename nor delete touched a booking in memory.
        EXPECT_EQ(store::BookingList->DataList.rows(), before);
        store::TcsvList file;
        ASSERT_TRUE(file.ReadcsvFile(defaultLedgerPath(), store::StdFieldNames));
        // Every booking's person and split parts in the file still match the ledger as first
        // saved.
        for (qint64 row = 0; row < file.DataList.size(); ++row) {
            EXPECT_EQ(file.gfc("Person", row), list->gfc("Person", row)) << row;
            EXPECT_EQ(file.gfc("Splittbuchung", row), list->gfc("Splittbuchung", row)) << row;
        }
        // The settings keep T after every name, including in the renamed or shortened list.
        EXPECT_EQ(readSetting("Personen", "Namen"), namesAfter.join(T) + T);
    }
}

}  // namespace
