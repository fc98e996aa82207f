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

std::string joined(const QStringList& names) { return names.join(u", ").toStdString(); }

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

    QStringList payeesShown() {
        QStringList shown;
        for (int i = 0; i < window().lbEmpfaenger->count(); ++i)
            shown.append(window().lbEmpfaenger->item(i)->text());
        return shown;
    }
    void selectPayee(const QString& name) {
        const QList<QListWidgetItem*> found = window().lbEmpfaenger->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        window().lbEmpfaenger->setCurrentItem(found.first());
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

// A booking made while the payee view is shown adds its payee, and the names the other
// copy wrote, to the payee list but not to the view. Renaming or deleting another payee
// must keep them all the same.
TEST_F(SharedListFiles, PayeeCommandsKeepPayeesTheViewDidNotShowYet) {
    const struct {
        const char* command;
        std::function<void()> run;
        QStringList expected;  // in the file and in the view afterwards, in this order
    } commands[] = {
        {"\"Empfänger löschen\"",
         [this] {
             selectPayee("Amt");
             interaction().expectQuestion(true, "Amt", platform::QuestionIcon::Warning);
             window().bnDelEmpfClick();
             EXPECT_EQ(window().lbEmpfaenger->currentItem()->text(), "Bäckerei");
         },
         {"Bäckerei", "Firma", "Zoo"}},
        {"\"Empfänger bearbeiten\"",
         [this] {
             selectPayee("Amt");
             expectInput("Post");
             window().bnEditEmpfClick();
             EXPECT_EQ(window().lbEmpfaenger->currentItem()->text(), "Post");
         },
         {"Bäckerei", "Firma", "Post", "Zoo"}},
    };
    for (const auto& [command, run, expected] : commands) {
        SCOPED_TRACE(command);
        closeMainWindow();
        QFile::remove(payeeFile());
        platform::forgetFileStamp(payeeFile());
        store::PayeeList.clear();
        writeBytes(payeeFile(), listFile({"Amt", "Zoo"}));
        createMainWindow();
        window().Empfnger1Click();
        writeBytes(payeeFile(), listFile({"Amt", "Zoo", "Bäckerei"}));
        bookWithPayee("Firma");
        ASSERT_EQ(joined(namesIn(payeeFile())), "Amt, Zoo, Firma, Bäckerei");
        ASSERT_EQ(joined(payeesShown()), "Amt, Bäckerei, Firma, Zoo");

        run();
        EXPECT_EQ(joined(namesIn(payeeFile())), joined(expected));
        EXPECT_EQ(joined(store::PayeeList), joined(expected));
        EXPECT_EQ(joined(payeesShown()), joined(expected));
    }
}

}  // namespace
