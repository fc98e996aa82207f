// Two copies of the program on one data folder: before either writes the payee file or
// the category file, it takes in the names the other copy wrote there since, so that
// neither drops the other's names.

#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

#include "ledger/fBeleg.h"
#include "platform/file_stamp.h"
#include "platform/form.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

QByteArray listFile(const QStringList& lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

class SharedListFiles : public MainWindowFixture {
protected:
    static QString payeeFile() { return store::IncludeTrailingSlash(store::DataDir) + "Empfaenger.dat"; }
    static QString categoryFile() { return store::IncludeTrailingSlash(store::DataDir) + "StdKat.dat"; }

    // The names in the file, read without this program's reader (which would note them
    // as seen).
    static QStringList namesIn(const QString& path) {
        return platform::decodeLines(fileBytes(path), 1);
    }

    void expectInput(const QString& text) {
        interaction().expectModal(
            [text](QDialog& d) {
                dynamic_cast<store::TqkInput&>(d).edInput->setText(text);
                return int(platform::mrOk);
            },
            "TqkInput");
    }

    void bookWithPayee(const QString& payee) {
        interaction().expectModal(
            [payee](QDialog& d) {
                auto& dialog = dynamic_cast<ledger::TF_Beleg&>(d);
                dialog.edBuchung->setPlainText("Einkauf");
                dialog.cbEmpfaenger->setEditText(payee);
                dialog.edBetrag->setText("5");
                dialog.bnOK->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Beleg");
        window().sbOutClick();
    }
};

TEST_F(SharedListFiles, NamesTheOtherCopyWroteAreKeptWhenThisOneWrites) {
    const struct {
        const char* command;
        bool payees;                  // else categories
        QStringList atStart;          // the file when this copy starts; none when empty
        QStringList writtenElsewhere;  // the file as the other copy then writes it
        std::function<void()> run;
        QStringList expected;  // in the file afterwards (among others)
    } commands[] = {
        {"booking with a new payee", true, {"Amt"}, {"Amt", "Bäckerei"},
         [this] { bookWithPayee("Firma"); }, {"Amt", "Bäckerei", "Firma"}},
        {"booking with a new payee, the file made by the other copy", true, {}, {"Bäckerei"},
         [this] { bookWithPayee("Firma"); }, {"Bäckerei", "Firma"}},
        {"\"Neuer Empfänger\"", true, {"Amt"}, {"Amt", "Bäckerei"},
         [this] {
             window().bnEmpfClick();
             expectInput("Firma");
             window().bnNewEmpfClick();
             // The list box shows it too: the next payee command takes the list from there.
             EXPECT_EQ(window().lbEmpfaenger->findItems("Bäckerei", Qt::MatchExactly).size(), 1);
             EXPECT_EQ(window().lbEmpfaenger->currentItem()->text(), "Firma");
         },
         {"Amt", "Bäckerei", "Firma"}},
        {"\"Neue Hauptkategorie\"", false, {"Auto", "Wohnen:Miete"}, {"Auto", "Reisen:Bahn", "Wohnen:Miete"},
         [this] {
             window().bnKatClick();
             expectInput("Garten");
             window().bnAddMainkatClick();
         },
         {"Auto", "Garten", "Reisen:Bahn", "Wohnen:Miete"}},
        {"closing the window", false, {"Auto", "Wohnen:Miete"}, {"Auto", "Reisen:Bahn", "Wohnen:Miete"},
         [this] { closeMainWindow(); }, {"Auto", "Reisen:Bahn", "Wohnen:Miete"}},
    };
    for (const auto& [command, payees, atStart, writtenElsewhere, run, expected] : commands) {
        SCOPED_TRACE(command);
        closeMainWindow();
        // This copy starts afresh: nothing read or written before.
        for (const QString& file : {payeeFile(), categoryFile()}) {
            QFile::remove(file);
            platform::forgetFileStamp(file);
        }
        store::PayeeList.clear();
        const QString path = payees ? payeeFile() : categoryFile();
        if (!atStart.isEmpty())
            writeBytes(path, listFile(atStart));
        createMainWindow();
        writeBytes(path, listFile(writtenElsewhere));

        run();
        const QStringList names = namesIn(path);
        for (const QString& name : expected)
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " missing from " << names.join(", ").toStdString();
        if (payees) {
            for (const QString& name : expected)
                EXPECT_TRUE(store::PayeeList.contains(name)) << name.toStdString();
        }
    }
}

}  // namespace
