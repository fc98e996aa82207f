// The export dialog opened from the main window: the file's bytes in the grid's order,
// values that hold the separator or a quote, replacing a file only after "Ja".

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/fExport.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"
#include "tests/ledger/ledger_rows.h"
#include "platform/regular_file.h"
#include "tests/support/file_faults.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/test_files.h"

namespace {

using testing_ledger::Field;

// Reads the whole file; a file that cannot be opened yields a marker text instead of empty bytes,
// so it never matches an expected export, since every expected export starts with the byte-order
// mark.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Builds the exact bytes an export must have: the UTF-8 byte-order mark, the lines joined by LF,
// and one LF after the last line, e.g. {"a", "b"} becomes the mark followed by "a\nb\n".
QByteArray bytesOf(const QStringList& lines) {
    return QByteArray("\xEF\xBB\xBF") + (lines.join(u'\n') + u'\n').toUtf8();
}

// Each test writes a ledger into the data folder, then opens the main window on it; export targets
// go into m_out unless a test needs them elsewhere.
class CsvExportTest : public MainWindowFixture {
protected:
    // Two bookings stored out of date order; the text of one holds a ";", of the other quotes.
    ledger::TFrm_Main& start() {
        // Beleg 1 is dated 01.02.2024 and Beleg 2 is dated 15.01.2024, so a date sort puts them in
        // the opposite order to how they are stored.
        auto list = testing_ledger::emptyLedger();
        testing_ledger::addRecord(*list, {{"Beleg", "1"}, {"Datum", "01.02.2024"}, {"Buchungstext", "Miete \"Alt\""},
                                          {"Kategorie", "Wohnen"}, {"Aus", "500,00"}, {"ID", "1"}});
        testing_ledger::addRecord(*list, {{"Beleg", "2"}, {"Datum", "15.01.2024"}, {"Buchungstext", "Gehalt; Januar"},
                                          {"Empfänger", "Firma"}, {"Ein", "1500,00"}, {"ID", "2"}, {"Person", "Anna"}});
        // The ledger is saved before createMainWindow, so the window starts with these two
        // bookings.
        EXPECT_TRUE(list->SavecsvFile(store::IncludeTrailingSlash(store::DataDir) + "Kolvarent.kvd"));
        return createMainWindow();
    }

    // Scripts the export dialog: `act` drives it, then "Abbrechen" closes it.
    void expectExportDialog(std::function<void(output::TF_Export&)> act) {
        // The checks on the empty name and the preselected tab run every time the dialog opens, so
        // a loop that exports several times also shows that no name or separator carries over to
        // the next opening.
        interaction().expectModal(
            [act](QDialog& d) {
                // A reference dynamic_cast throws std::bad_cast if the modal dialog shown is of
                // another class, which makes the test fail there.
                auto& dialog = dynamic_cast<output::TF_Export&>(d);
                EXPECT_TRUE(dialog.edFile->text().isEmpty());
                EXPECT_TRUE(dialog.rbTab->isChecked());
                act(dialog);
                dialog.BitBtn2->click();
                return ScriptedInteraction::resultOf(d);
            },
            "TF_Export");
    }

    // Holds every export target except the hard link, which has to sit beside the ledger.
    QTemporaryDir m_out;
};

// semicolon chooses rbSemi over rbTab, and downSort is written to store::DownSort before the grid
// is sorted by Datum. The expected lines carry no byte-order mark and no line feeds; bytesOf adds
// them.
struct ExportCase {
    const char* name;
    bool semicolon;
    bool downSort;
    QStringList expected;
};

// Separator rules taken from the expected lines: with ";" a field holding ";" or a quote is quoted
// and its quotes doubled; with a tab only the field with quotes is quoted. Each line ends with a
// separator after the 13th field. Bestand is 1500,00 on Gehalt and 1000,00 on Miete in both
// directions (0 + 1500,00, then − 500,00), so the balance follows the dates, not the order of the
// lines.
TEST_F(CsvExportTest, WritesHeaderAndBookingsInTheGridsOrderWithEitherSeparator) {
    const QStringList semiHeader{
        "Beleg;Datum;Buchungstext;Kategorie;Empfänger;Ein;Aus;Bestand;ID;Person;Splittbuchung;Datalink;Bildliste;"};
    const QString semiGehalt = "2;15.01.2024;\"Gehalt; Januar\";;Firma;1500,00;;1500,00;2;Anna;;;;";
    const QString semiMiete = "1;01.02.2024;\"Miete \"\"Alt\"\"\";Wohnen;;;500,00;1000,00;1;;;;;";
    const QString tabHeader =
        "Beleg\tDatum\tBuchungstext\tKategorie\tEmpfänger\tEin\tAus\tBestand\tID\tPerson\tSplittbuchung\tDatalink\tBildliste\t";
    const QString tabGehalt = "2\t15.01.2024\tGehalt; Januar\t\tFirma\t1500,00\t\t1500,00\t2\tAnna\t\t\t\t";
    const QString tabMiete = "1\t01.02.2024\t\"Miete \"\"Alt\"\"\"\tWohnen\t\t\t500,00\t1000,00\t1\t\t\t\t\t";
    const std::vector<ExportCase> cases{
        {"semicolon, top-down", true, true, semiHeader + QStringList{semiGehalt, semiMiete}},
        {"semicolon, bottom-up", true, false, semiHeader + QStringList{semiMiete, semiGehalt}},
        {"tab, top-down", false, true, {tabHeader, tabGehalt, tabMiete}},
        {"tab, bottom-up", false, false, {tabHeader, tabMiete, tabGehalt}},
    };

    ledger::TFrm_Main& w = start();
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-sorting after DownSort changes puts the grid in the order the export must reproduce:
        // top-down lists Gehalt (15.01.) before Miete (01.02.).
        store::DownSort = c.downSort;
        w.SetSortedList("Datum");
        // Each case gets its own file name, e.g. "tab, bottom-up.csv", so no case finds an
        // existing file and no overwrite question comes up.
        const QString path = m_out.filePath(QString("%1.csv").arg(c.name));
        expectExportDialog([&](output::TF_Export& dialog) {
            dialog.edFile->setText(path);
            (c.semicolon ? dialog.rbSemi : dialog.rbTab)->setChecked(true);
            dialog.bnStart->click();
            EXPECT_TRUE(dialog.isVisible());  // stays open for a further file
        });
        // Triggering the menu action runs the scripted dialog to its end before it returns, so the
        // file is complete when it is read.
        w.Exportieren1->trigger();
        EXPECT_EQ(fileBytes(path), bytesOf(c.expected));
    }
}

TEST_F(CsvExportTest, SplitPartsStayInOneFieldOfOneLine) {
    // Parts end in U+0005 per value and U+0006 per part; a line break in a part is U+0002.
    const QString parts = QString("Anna\u0005Kino; Popcorn\u0002mit Ben\u0005Freizeit:Kino\u000512,50\u0005\u0006"
                                  "Ben\u0005Eis\u0005Freizeit:\u00057,50\u0005\u0006");
    // A single split booking of 20,00 out, so its Bestand is -20,00.
    auto list = testing_ledger::emptyLedger();
    testing_ledger::addRecord(*list, {{"Beleg", "1"}, {"Datum", "01.02.2024"}, {"Buchungstext", "Ausflug"},
                                      {"Kategorie", "Splittbuchung"}, {"Aus", "20,00"}, {"ID", "1"},
                                      {"Person", "Splitt"}, {"Splittbuchung", parts}});
    ASSERT_TRUE(list->SavecsvFile(store::IncludeTrailingSlash(store::DataDir) + "Kolvarent.kvd"));
    ledger::TFrm_Main& w = createMainWindow();

    for (const bool semicolon : {true, false}) {
        SCOPED_TRACE(semicolon ? "semicolon" : "tab");
        const QChar sep = semicolon ? u';' : u'\t';
        const QString path = m_out.filePath(semicolon ? "semi.csv" : "tab.csv");
        expectExportDialog([&](output::TF_Export& dialog) {
            dialog.edFile->setText(path);
            (semicolon ? dialog.rbSemi : dialog.rbTab)->setChecked(true);
            dialog.bnStart->click();
        });
        w.Exportieren1->trigger();

        // mid(3) skips the three bytes of the byte-order mark. The final LF leaves an empty third
        // element, which is why three lines are expected.
        const QStringList lines = QString::fromUtf8(fileBytes(path).mid(3)).split(u'\n');
        ASSERT_EQ(lines.size(), 3) << "header, one booking, nothing after the last line feed";
        // The parts hold "Kino; Popcorn", so with ";" the whole field is quoted. It holds no tab
        // or quote, so with a tab it stays bare. In both cases the control characters are written
        // unchanged, so U+0002 does not split the line.
        const QString field = semicolon ? '"' + parts + '"' : parts;
        EXPECT_EQ(lines.at(1), QStringList({"1", "01.02.2024", "Ausflug", "Splittbuchung", "", "", "20,00",
                                            "-20,00", "1", "Splitt", field, "", ""})
                                       .join(sep) +
                                   sep);
        EXPECT_TRUE(lines.at(2).isEmpty());
    }
}

TEST_F(CsvExportTest, ExistingFileIsReplacedOnlyAfterJa) {
    ledger::TFrm_Main& w = start();
    const QString path = m_out.filePath("export.csv");
    QFile old(path);
    // A file already at the target, with content the export can never produce, so a replacement is
    // easy to tell apart.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt\n");
    old.close();

    expectExportDialog([&](output::TF_Export& dialog) {
        dialog.edFile->setText(path);
        // The first click is answered No, and the file must still read "alt\n"; the second click
        // is answered Yes.
        dialog.bnStart->click();
        EXPECT_EQ(fileBytes(path), QByteArray("alt\n"));
        dialog.bnStart->click();
    });
    // Answers are used in the order they are queued: No, then Yes. Both questions must mention the
    // file name.
    interaction().expectQuestion(false, "export.csv").expectQuestion(true, "export.csv");
    w.Exportieren1->trigger();
    // No separator was chosen, so the replacement is a tab export.
    EXPECT_TRUE(fileBytes(path).startsWith("\xEF\xBB\xBF" "Beleg\tDatum\t"));
}

TEST_F(CsvExportTest, EmptyNameOrUnwritablePathIsReportedAndWritesNothing) {
    ledger::TFrm_Main& w = start();
    const QString missingFolder = m_out.filePath("fehlt/export.csv");
    expectExportDialog([&](output::TF_Export& dialog) {
        // An empty name is clicked first, then a path inside a folder that does not exist; each
        // click must give its own message, in that order.
        dialog.bnStart->click();
        dialog.edFile->setText(missingFolder);
        dialog.bnStart->click();
    });
    interaction()
        .expectMessage(platform::MessageKind::Warning, "Dateinamen")
        .expectMessage(platform::MessageKind::Error, "konnte nicht geschrieben werden");
    w.Exportieren1->trigger();
    // Neither attempt may leave a file behind, and no file may appear directly in m_out.
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(CsvExportTest, TheOpenLedgerIsRefusedUnderAnyNameAndAnotherLedgerIsAskedForOnItsOwn) {
    ledger::TFrm_Main& w = start();
    const QString ledger = store::CurrentFileName;
    const QString folder = QFileInfo(ledger).absolutePath();
    const QByteArray ledgerBytes = fileBytes(ledger);
    const QString symbolicLink = m_out.filePath("verweis.csv");
    const QString folderLink = m_out.filePath("ordner");
    const QString hardLink = folder + "/hart.csv";
    ASSERT_TRUE(QFile::link(ledger, symbolicLink));
    ASSERT_TRUE(QFile::link(folder, folderLink));
    // A hard link must stay on the ledger's file system, so it is made in the ledger's folder and
    // not in m_out. ::link returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(hardLink).constData()), 0);

    // Five names for the same ledger file: its plain path, a path that leaves its folder via ".."
    // and comes back with ".", a symbolic link to the file, a path through a linked folder, and a
    // hard link.
    const QString openLedgerTargets[] = {
        ledger,
        folder + "/../" + QFileInfo(folder).fileName() + "/./Kolvarent.kvd",
        symbolicLink,
        folderLink + "/Kolvarent.kvd",
        hardLink,
    };
    for (const QString& target : openLedgerTargets) {
        SCOPED_TRACE(qPrintable(target));
        expectExportDialog([&](output::TF_Export& dialog) {
            dialog.edFile->setText(target);
            EXPECT_FALSE(dialog.bnStartClick());
        });
        interaction().expectMessage(platform::MessageKind::Warning, "ist die geöffnete Buchungsdatei");
        w.Exportieren1->trigger();
        // After each refusal the ledger and its hard link still hold the original bytes, and the
        // symbolic link has not been replaced by a plain file.
        EXPECT_EQ(fileBytes(ledger), ledgerBytes);
        EXPECT_EQ(fileBytes(hardLink), ledgerBytes);
        EXPECT_TRUE(QFileInfo(symbolicLink).isSymLink());
    }

    // Another file is a ledger when its first line is the ledger's, however the line ends.
    struct Other {
        const char* name;
        QByteArray bytes;
        bool ledger;
    };
    // The first case copies the open ledger, mark and all. The others show that only a first line
    // exactly equal to "@csv-trevanik-file" counts, ended by LF, CR LF or by the end of the file;
    // a longer first line does not.
    const Other others[] = {
        {"ledger with byte-order mark", fileBytes(ledger), true},
        {"ledger without mark, CR LF", "@csv-trevanik-file\r\n@csv-fielddef\r\n", true},
        {"magic line only", "@csv-trevanik-file", true},
        {"longer first line", "@csv-trevanik-files\n", false},
        {"CSV", "Beleg;Datum\n", false},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.name);
        // All cases reuse one path; writeBytes replaces its content each time.
        const QString path = m_out.filePath("anderes.kvd");
        testing_files::writeBytes(path, other.bytes);
        const QString question = other.ledger ? "ist eine Buchungsdatei" : "existiert bereits";
        const auto icon = other.ledger ? platform::QuestionIcon::Warning : platform::QuestionIcon::Question;
        expectExportDialog([&](output::TF_Export& dialog) {
            dialog.edFile->setText(path);
            // The same No-then-Yes pattern as the plain overwrite: after No the bytes are
            // untouched, and after Yes they are replaced.
            dialog.bnStart->click();
            EXPECT_EQ(fileBytes(path), other.bytes);
            dialog.bnStart->click();
        });
        interaction().expectQuestion(false, question, icon).expectQuestion(true, question, icon);
        w.Exportieren1->trigger();
        // The preselected button of the last question must be No, for ledgers and plain files
        // alike.
        EXPECT_EQ(interaction().questions().back().defaultButton, platform::DefaultButton::No);
        EXPECT_TRUE(fileBytes(path).startsWith("\xEF\xBB\xBF" "Beleg\tDatum\t"));
    }
}

// prepare is empty when nothing has to be set up in advance; reason may hold %1 for the export
// folder.
struct ExportFault {
    const char* name;
    QString target;  // in the export folder
    std::function<void(const QString& folder)> prepare;
    QString reason;  // %1: the export folder
};

// A pipe is not asked about nor looked into, a folder not replaced; every failed export
// says why, in the words "Neu" uses.
TEST_F(CsvExportTest, FailedExportSaysWhyAndLeavesWhatStandsThere) {
    ledger::TFrm_Main& w = start();
    // The obstacles are a FIFO made with mkfifo and mode 0600, a folder named like the target, no
    // obstacle at all with the size limit set below, and a folder the owner may only read and
    // enter.
    const ExportFault faults[] = {
        {"named pipe", "pipe.csv",
         [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f + "/pipe.csv").constData(), 0600), 0); },
         "„%1/pipe.csv“ ist keine gewöhnliche Datei, sondern eine benannte Pipe."},
        {"folder", "ordner.csv", [](const QString& f) { QDir(f).mkdir("ordner.csv"); },
         "„%1/ordner.csv“ ist ein Ordner, keine Datei."},
        {"full disk", "voll.csv", {}, "Die Datei ließ sich nicht vollständig auf den Datenträger schreiben."},
        {"read-only folder", "gesperrt/x.csv",
         [](const QString& f) {
             QDir(f).mkdir("gesperrt");
             QFile::setPermissions(f + "/gesperrt", QFile::ReadOwner | QFile::ExeOwner);
         },
         "Im Ordner „%1/gesperrt“ fehlt die Berechtigung, Dateien anzulegen."},
    };
    for (const ExportFault& f : faults) {
        SCOPED_TRACE(f.name);
        // Obstacles are built inside m_out just before their case, so the earlier cases do not see
        // them.
        if (f.prepare)
            f.prepare(m_out.path());
        const QString path = m_out.filePath(f.target);
        const platform::FileKind kind = platform::fileKind(path);
        // QString::arg on a text without a placeholder prints a Qt warning, so it is only called
        // when %1 is present; "full disk" has none.
        const QString reason = f.reason.contains("%1") ? f.reason.arg(m_out.path()) : f.reason;
        expectExportDialog([&](output::TF_Export& dialog) {
            dialog.edFile->setText(path);
            // Both objects are destroyed when the lambda returns, right after the click, so they
            // do not reach the checks that follow.
            testing_files::FileModesApply asAUser;
            testing_files::FileSizeLimit fullDisk(64);
            EXPECT_FALSE(dialog.bnStartClick());
        });
        interaction().expectMessage(platform::MessageKind::Error,
                                    "Die Datei " + path + " konnte nicht geschrieben werden. " + reason);
        w.Exportieren1->trigger();
        EXPECT_EQ(platform::fileKind(path), kind);
    }
    // None of the obstacles may bring up an overwrite question, not even the pipe or the folder
    // that already exist.
    EXPECT_TRUE(interaction().questions().empty());
}

// A ledger begun at start and not yet written, reached through a chain of two links.
TEST_F(CsvExportTest, TheOpenLedgerNotYetWrittenIsRefusedThroughAChainOfLinks) {
    const QString late = m_out.filePath("Spaet.kvd");
    // Lastfile names a ledger that does not exist yet, so the window starts on a ledger that has
    // not been written.
    writeSetting("Optionen", "Lastfile", late);
    ledger::TFrm_Main& w = createMainWindow();
    // QFile::link(target, name): zweiter.csv points at the missing Spaet.kvd, and erster.csv
    // points at zweiter.csv, giving a chain of two links ending in nothing.
    ASSERT_TRUE(QFile::link(late, m_out.filePath("zweiter.csv")));
    ASSERT_TRUE(QFile::link(m_out.filePath("zweiter.csv"), m_out.filePath("erster.csv")));
    expectExportDialog([&](output::TF_Export& dialog) {
        dialog.edFile->setText(m_out.filePath("erster.csv"));
        EXPECT_FALSE(dialog.bnStartClick());
    });
    interaction().expectMessage(platform::MessageKind::Warning, "ist die geöffnete Buchungsdatei");
    w.Exportieren1->trigger();
    // The refusal must also keep the export from creating the ledger file through the links.
    EXPECT_FALSE(QFileInfo::exists(late));
}

}  // namespace
