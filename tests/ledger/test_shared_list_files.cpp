// Two copies of the program on one data folder: before either writes the payee file or
// the category file, it takes in the names the other copy added there since and drops
// those it deleted, so that neither drops the other's names nor brings back a name the
// other deleted; and the two take turns to write.

#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "ledger/categories.h"
#include "ledger/list_files.h"
#include "ledger/payees.h"
#include "platform/collation.h"
#include "platform/file_stamp.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/support/file_faults.h"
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

    void bookWithPayee(const QString& payee) {
        expectExpense("Einkauf", "5", payee);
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
    void selectCategory(const QString& name) {
        QTreeWidgetItem* item = ledger::FindTreeItem(window().TVKat, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        window().TVKat->setCurrentItem(item);
    }
};

// The other copy of the program on the same data folder: its own lists and what it knows
// of their files, swapped in while it runs one of its steps. Both copies share the
// bookings, which only the category file takes in (the opening booking's category).
class OtherCopy {
public:
    void run(const std::function<void()>& step) {
        swapIn();
        step();
        swapIn();
    }
    const QStringList& payees() const { return m_payees; }
    const QStringList& categories() const { return m_categories.items(); }

private:
    void swapIn() {
        std::swap(store::PayeeList, m_payees);
        std::swap(ledger::PayeeFile, m_payeeFile);
        std::swap(store::CategoryList, m_categories);
        std::swap(ledger::CategoryFile, m_categoryFile);
    }

    QStringList m_payees;
    ledger::SharedListFile m_payeeFile;
    store::SortedTextList m_categories;
    ledger::SharedListFile m_categoryFile;
};

// Order does not matter for these checks: the payee file keeps list order, the category
// file is sorted.
std::string sortedNames(QStringList names) {
    std::sort(names.begin(), names.end());
    return joined(names);
}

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
        for (const QString& file : {payeeFile(), categoryFile()})
            QFile::remove(file);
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

TEST(ListMerge, NamesFollowWhatEachCopyAddedAndDeleted) {
    const struct {
        const char* what;
        QStringList base;  // what this copy last read or wrote
        QStringList mine;
        QStringList file;  // the file as the other copy left it
        QStringList merged;
    } cases[] = {
        {"nothing changed", {"Amt", "Zoo"}, {"Amt", "Zoo"}, {"Amt", "Zoo"}, {"Amt", "Zoo"}},
        {"added elsewhere", {"Amt", "Zoo"}, {"Amt", "Zoo"}, {"Amt", "Zoo", "Bäckerei Neu"}, {"Amt", "Zoo", "Bäckerei Neu"}},
        {"deleted here while added elsewhere", {"Amt", "Zoo"}, {"Zoo"}, {"Amt", "Zoo", "Bäckerei Neu"}, {"Zoo", "Bäckerei Neu"}},
        {"renamed here", {"Amt", "Zoo"}, {"Zoo", "Post"}, {"Amt", "Zoo"}, {"Zoo", "Post"}},
        {"deleted elsewhere while added here", {"Amt", "Zoo"}, {"Amt", "Zoo", "Firma"}, {"Zoo"}, {"Zoo", "Firma"}},
        {"renamed elsewhere", {"Amt", "Zoo"}, {"Amt", "Zoo"}, {"Post", "Zoo"}, {"Zoo", "Post"}},
        {"deleted on both sides", {"Amt", "Zoo"}, {"Zoo"}, {"Zoo"}, {"Zoo"}},
        {"added on both sides in another letter case", {"Zoo"}, {"Zoo", "bäckerei"}, {"Zoo", "Bäckerei"}, {"Zoo", "bäckerei"}},
        {"emptied elsewhere while added here", {"Amt"}, {"Amt", "Firma"}, {}, {"Firma"}},
        {"never read", {}, {"Firma"}, {"Amt", "firma"}, {"Firma", "Amt"}},
        {"respelled elsewhere", {"aldi", "Zoo"}, {"aldi", "Zoo"}, {"Aldi", "Zoo"}, {"Aldi", "Zoo"}},
        {"respelled here", {"aldi", "Zoo"}, {"Zoo", "Aldi"}, {"aldi", "Zoo"}, {"Zoo", "Aldi"}},
        {"respelled on both sides", {"aldi"}, {"Aldi"}, {"ALDI"}, {"Aldi"}},
        {"composed elsewhere", {"Cafe\u0301"}, {"Cafe\u0301"}, {"Café"}, {"Café"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(ledger::mergeListNames(c.base, c.mine, c.file)), joined(c.merged)) << c.what;
}

// Both copies read "Amt" and "Zoo"; the other one adds "Bäckerei Neu", then this one
// deletes or renames "Amt". Neither the other copy's next write nor its exit, nor this
// copy's exit, brings "Amt" back.
TEST_F(SharedListFiles, DeletesAndRenamesStayWhileTheOtherCopyAddsNames) {
    const struct {
        const char* command;
        bool payees;  // else categories
        std::function<void()> run;
        QStringList expected;  // in the file and in this copy's list afterwards
    } commands[] = {
        {"\"Empfänger löschen\"", true,
         [this] {
             window().bnEmpfClick();
             selectPayee("Amt");
             interaction().expectQuestion(true, "Amt", platform::QuestionIcon::Warning);
             window().bnDelEmpfClick();
         },
         {"Bäckerei Neu", "Zoo"}},
        {"\"Empfänger bearbeiten\"", true,
         [this] {
             window().bnEmpfClick();
             selectPayee("Amt");
             expectInput("Post");
             window().bnEditEmpfClick();
         },
         {"Bäckerei Neu", "Post", "Zoo"}},
        {"\"Kategorie löschen\"", false,
         [this] {
             window().bnKatClick();
             selectCategory("Amt");
             interaction().expectQuestion(true, "Amt", platform::QuestionIcon::Warning);
             window().bnKatDeleteClick();
         },
         {"Anfangsbestand", "Bäckerei Neu", "Zoo"}},
        {"\"Kategorie bearbeiten\"", false,
         [this] {
             window().bnKatClick();
             selectCategory("Amt");
             expectInput("Post");
             window().bnKatEditClick();
         },
         {"Anfangsbestand", "Bäckerei Neu", "Post", "Zoo"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const bool payees = c.payees;
        closeMainWindow();
        const QString path = payees ? payeeFile() : categoryFile();
        writeBytes(path, listFile({"Amt", "Zoo"}));
        createMainWindow();
        OtherCopy other;
        const auto otherAdds = [&](const QString& name) {
            other.run([&] {
                if (payees) {
                    store::PayeeList.append(name);  // as its booking dialog does
                    ledger::savePayees();
                } else {
                    store::CategoryList.add(name);
                    ledger::SaveStdCategories();
                }
            });
        };
        other.run([] {
            ledger::loadPayees();
            ledger::LoadCategories();
        });
        otherAdds("Bäckerei Neu");

        c.run();
        const auto thisCopysList = [&] { return payees ? store::PayeeList : store::CategoryList.items(); };
        EXPECT_EQ(sortedNames(namesIn(path)), sortedNames(c.expected));
        EXPECT_EQ(sortedNames(thisCopysList()), sortedNames(c.expected));

        otherAdds("Café");
        const QStringList withCafe = QStringList(c.expected) << "Café";
        EXPECT_EQ(sortedNames(namesIn(path)), sortedNames(withCafe));
        EXPECT_EQ(sortedNames(payees ? other.payees() : other.categories()), sortedNames(withCafe));

        other.run([] { ledger::SaveStdCategories(); });  // its exit
        closeMainWindow();
        EXPECT_EQ(sortedNames(namesIn(path)), sortedNames(withCafe));
    }
}

// The other copy renames a payee while this one shows the payee view; this copy's next
// payee command takes the rename into its list and its view.
TEST_F(SharedListFiles, ARenameByTheOtherCopyReachesThisCopysView) {
    writeBytes(payeeFile(), listFile({"Amt", "Zoo"}));
    createMainWindow();
    window().bnEmpfClick();
    OtherCopy other;
    other.run([] {
        ledger::loadPayees();
        ledger::renamePayee(store::PayeeList, "Zoo", "Tierpark");
        ledger::savePayees();
    });

    expectInput("Firma");
    window().bnNewEmpfClick();
    EXPECT_EQ(joined(namesIn(payeeFile())), "Amt, Firma, Tierpark");
    EXPECT_EQ(joined(payeesShown()), "Amt, Firma, Tierpark");
    EXPECT_EQ(window().lbEmpfaenger->currentItem()->text(), "Firma");
}

// The same for the category view: the other copy's rename shows after this copy's next
// category command, and the entry it added stays selected.
TEST_F(SharedListFiles, ARenameByTheOtherCopyReachesThisCopysCategoryView) {
    writeBytes(categoryFile(), listFile({"Amt", "Zoo"}));
    createMainWindow();
    window().bnKatClick();
    OtherCopy other;
    other.run([] {
        ledger::LoadCategories();
        ledger::renameCategory(store::CategoryList, "Zoo", "Tierpark");
        ledger::SaveStdCategories();
    });

    expectInput("Garten");
    window().bnAddMainkatClick();
    QStringList shown;
    for (int i = 0; i < window().TVKat->topLevelItemCount(); ++i)
        shown.append(window().TVKat->topLevelItem(i)->text(0));
    EXPECT_EQ(joined(shown), "Amt, Anfangsbestand, Garten, Tierpark");
    EXPECT_EQ(sortedNames(namesIn(categoryFile())), sortedNames(shown));
    ASSERT_NE(window().TVKat->currentItem(), nullptr);
    EXPECT_EQ(window().TVKat->currentItem()->text(0), "Garten");
}

// This copy respells a name ("aldi" to "Aldi"); the other copy's next write takes the new
// spelling instead of writing the old one back, and this copy's next write keeps it.
TEST_F(SharedListFiles, ARespellingSurvivesTheOtherCopysNextWrite) {
    const struct {
        const char* command;
        bool payees;  // else categories
        QString before, after, addedElsewhere, addedHere;
    } commands[] = {
        {"\"Empfänger bearbeiten\"", true, "aldi", "Aldi", "Firma", "Post"},
        {"\"Kategorie bearbeiten\"", false, "hobby", "Hobby", "Garten", "Reisen"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        closeMainWindow();
        const QString path = c.payees ? payeeFile() : categoryFile();
        writeBytes(path, listFile({c.before, "Zoo"}));
        createMainWindow();
        OtherCopy other;
        other.run([] {
            ledger::loadPayees();
            ledger::LoadCategories();
        });
        const auto add = [&](const QString& name) {
            if (c.payees) {
                store::PayeeList.append(name);  // as the booking dialog does
                ledger::savePayees();
            } else {
                store::CategoryList.add(name);
                ledger::SaveStdCategories();
            }
        };

        if (c.payees) {
            window().bnEmpfClick();
            selectPayee(c.before);
            expectInput(c.after);
            window().bnEditEmpfClick();
        } else {
            window().bnKatClick();
            selectCategory(c.before);
            expectInput(c.after);
            window().bnKatEditClick();
        }
        other.run([&] { add(c.addedElsewhere); });
        EXPECT_TRUE(namesIn(path).contains(c.after)) << joined(namesIn(path));
        EXPECT_FALSE(namesIn(path).contains(c.before)) << joined(namesIn(path));
        EXPECT_TRUE((c.payees ? other.payees() : other.categories()).contains(c.after));

        add(c.addedHere);
        EXPECT_TRUE(namesIn(path).contains(c.after)) << joined(namesIn(path));
        EXPECT_FALSE(namesIn(path).contains(c.before)) << joined(namesIn(path));
    }
}

// The other copy adds "Y"; this copy's write fails (a full disk) after it took "Y" in; the
// other copy deletes "Y". This copy knows the file held "Y", so its next write does not
// take "Y" for its own addition and bring it back.
TEST_F(SharedListFiles, ANameDeletedElsewhereAfterAFailedWriteStaysDeleted) {
    writeBytes(payeeFile(), listFile({"Amt"}));
    createMainWindow();
    OtherCopy other;
    other.run([] {
        ledger::loadPayees();
        store::PayeeList.append("Y");
        ledger::savePayees();
    });

    window().bnEmpfClick();
    expectInput("Firma");
    interaction().expectMessage(platform::MessageKind::Error, "Die Empfängerliste " + payeeFile() + " konnte nicht gespeichert werden.");
    {
        testing_files::FileSizeLimit fullDisk(2);
        window().bnNewEmpfClick();
    }
    ASSERT_EQ(joined(store::PayeeList), "Amt, Firma, Y");

    other.run([] {
        ledger::deletePayee(store::PayeeList, "Y");
        ledger::savePayees();
    });
    expectInput("Garage");
    window().bnNewEmpfClick();
    EXPECT_EQ(joined(namesIn(payeeFile())), "Amt, Firma, Garage");
    EXPECT_EQ(joined(store::PayeeList), "Amt, Firma, Garage");
}

// A payee added while its file could not be read (it was a folder for a while) is written
// at exit, once the file can be read again, beside the names the other copy wrote.
TEST_F(SharedListFiles, APayeeAddedWhileTheFileCouldNotBeReadIsWrittenAtExit) {
    writeBytes(payeeFile(), listFile({"Amt"}));
    createMainWindow();
    const QString away = payeeFile() + ".weg";
    ASSERT_TRUE(QFile::rename(payeeFile(), away));
    ASSERT_TRUE(QDir().mkdir(payeeFile()));

    window().bnEmpfClick();
    expectInput("Firma");
    interaction().expectMessage(platform::MessageKind::Error, "kann nicht gelesen werden und wird daher nicht überschrieben.");
    window().bnNewEmpfClick();
    ASSERT_TRUE(QDir().rmdir(payeeFile()));
    writeBytes(payeeFile(), listFile({"Amt", "Bäckerei"}));  // the other copy's write meanwhile
    QFile::remove(away);

    closeMainWindow();
    EXPECT_EQ(joined(namesIn(payeeFile())), "Amt, Firma, Bäckerei");
}

// Whether another copy could take the list file's lock right now.
bool lockIsFree(const QString& listPath) {
    const int fd = ::open(QFile::encodeName(listPath + ".lock").constData(), O_RDWR | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return free;
}

// While a message about the payee file waits for the user, the other copy's payee
// commands, bookings and exit must not wait for this copy's lock.
TEST_F(SharedListFiles, NoLockIsHeldWhileAMessageWaitsForTheUser) {
    const struct {
        const char* fault;
        QString message;
        std::function<void()> addPayee;
    } faults[] = {
        {"the file became a folder", "kann nicht gelesen werden und wird daher nicht überschrieben.",
         [this] {
             QFile::remove(payeeFile());
             ASSERT_TRUE(QDir().mkdir(payeeFile()));
             window().bnNewEmpfClick();
             ASSERT_TRUE(QDir().rmdir(payeeFile()));
         }},
        {"the write failed", "konnte nicht gespeichert werden.",
         [this] {
             testing_files::FileSizeLimit fullDisk(2);
             window().bnNewEmpfClick();
         }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        closeMainWindow();
        writeBytes(payeeFile(), listFile({"Amt"}));
        createMainWindow();
        window().bnEmpfClick();
        expectInput("Firma");
        bool freeWhileShown = false;
        interaction().expectMessage(platform::MessageKind::Error, f.message,
                                    [&] { freeWhileShown = lockIsFree(payeeFile()); });
        f.addPayee();
        EXPECT_TRUE(freeWhileShown);
    }
}

// Whether the thread is blocked in flock(2) right now.
bool waitsForLock(pid_t thread) {
    QFile status(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
    if (thread == 0 || !status.open(QIODevice::ReadOnly))
        return false;
    return status.readAll().split(' ').value(0) == QByteArray::number(SYS_flock);
}

// This copy writes while the other one is between reading the file for its merge and
// replacing it: this copy waits for the lock, and its merge then sees the other's name.
TEST_F(SharedListFiles, AWriterWaitsForTheOtherCopysReplaceAndKeepsItsName) {
    writeBytes(payeeFile(), listFile({"Amt", "Zoo"}));
    ASSERT_TRUE(ledger::loadPayees());
    store::PayeeList.append("Firma");

    std::atomic<pid_t> writerThread{0};
    std::atomic<bool> written{false};
    std::thread writer;
    {
        const ledger::ListFileLock otherCopyWrites(payeeFile());
        writer = std::thread([&] {
            writerThread = pid_t(::syscall(SYS_gettid));
            ledger::savePayees();
            written = true;
        });
        while (!written && !waitsForLock(writerThread))
            std::this_thread::yield();
        EXPECT_FALSE(written) << "wrote while the other copy held the lock";
        writeBytes(payeeFile(), listFile({"Amt", "Zoo", "Bäckerei Neu"}));
    }
    writer.join();
    EXPECT_EQ(joined(namesIn(payeeFile())), "Amt, Zoo, Firma, Bäckerei Neu");
    EXPECT_EQ(joined(store::PayeeList), "Amt, Zoo, Firma, Bäckerei Neu");
}

}  // namespace
