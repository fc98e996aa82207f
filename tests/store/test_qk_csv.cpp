/*
 * Tests TcsvList, the ledger list. The file format covered is a magic line, a field-definition
 * section, sections of keys and values, then the data marker followed by rows. Each row joins
 * fields of the form "number, ValueSeparator, value" with FieldSeparator, and fields are looked up
 * by name through their numbers. The helpers let cases write rows with '|' and '^' and build files
 * byte for byte as SavecsvFile writes them. Every RecordFile case starts from NewcsvList with the
 * thirteen StandardNames, numbered 1 to 13 in their order. The cases cover lookup and update of
 * fields, headers that are kept as they were, blank lines, encodings, retries and failed reads or
 * saves.
 */
#include "store/qk_csv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "tests/support/address_space.h"
#include "tests/support/failing_call.h"
#include "tests/support/test_files.h"

using namespace store;

namespace {

using testing_files::fileBytes;
using testing_files::writeBytes;

// Their position gives their number: Beleg is 1, Datum 2, Buchungstext 3, Empfänger 5, Aus 7, ID 9
// and Bildliste 13.
const QStringList StandardNames = {
    "Beleg",  "Datum",         "Buchungstext", "Kategorie", "Empfänger", "Ein",      "Aus",
    "Bestand", "ID",           "Person",       "Splittbuchung", "Datalink", "Bildliste",
};

QString standard(const QStringList& names = StandardNames)
{
    return names.join(FieldSeparator);
}

// Test texts write '|' for U+0001 and '^' for U+0008.
QString seps(QString text)
{
    return text.replace(u'|', FieldSeparator).replace(u'^', ValueSeparator);
}

QString definition(const QString& name, int number)
{
    // For example, definition("Datum", 2) gives "Feldname^Datum|Nr^2" with the real separators.
    return seps(QStringLiteral("Feldname^%1|Nr^%2").arg(name).arg(number));
}

// A file as this program writes it, from lines given in test notation.
QByteArray ledgerBytes(const QStringList& lines)
{
    // The expected files begin with these three bytes, followed by each line in UTF-8 and a line
    // feed.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += seps(line).toUtf8() + '\n';
    return bytes;
}

QStringList standardHeader()
{
    // The two marker lines plus thirteen definitions make the 15 header lines that a freshly read
    // ledger holds in OrgList.
    QStringList lines{"@csv-trevanik-file", "@csv-fielddef"};
    for (int i = 0; i < StandardNames.size(); ++i)
        lines << definition(StandardNames.at(i), i + 1);
    return lines;
}

QStringList fieldNames(const TcsvList& list)
{
    QStringList names;
    for (const auto& definition : list.Fieldlist)
        names << definition->Feldname + u'=' + definition->Nr;
    return names;
}

class RecordFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list.NewcsvList(standard());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TcsvList list;
};

}  // namespace

TEST_F(RecordFile, NewLedgerSavesExactBytesAndReadsBackUnchanged)
{
    const QString file = path("neu.kvd");
    ASSERT_TRUE(list.SavecsvFile(file));
    // A new ledger is written as the standard header and the data marker with no rows, and reading
    // and saving it again must reproduce these bytes exactly.
    const QByteArray expected = ledgerBytes(standardHeader() << "@csv-datalist");
    EXPECT_EQ(fileBytes(file), expected);

    TcsvList reread;
    ASSERT_TRUE(reread.ReadcsvFile(file, standard()));
    EXPECT_EQ(reread.Fieldlist.size(), 13u);
    // OrgList holds the 15 header lines but not the data marker that ends them.
    EXPECT_EQ(reread.OrgList.size(), 15);
    EXPECT_TRUE(reread.DataList.isEmpty());

    const QString again = path("wieder.kvd");
    ASSERT_TRUE(reread.SavecsvFile(again));
    EXPECT_EQ(fileBytes(again), expected);
}

TEST_F(RecordFile, ReadsFieldsByNumberAndNameIgnoringCase)
{
    list.DataList = QStringList{seps("13^bild|3^drei|1^7"), QString(), seps("2^01.02.2024"), seps("1^3^x|3^y|")};
    struct Case {
        const char* name;
        qint64 row;
        const char* expected;
    } const cases[] = {
        {"Buchungstext", 0, "drei"},  // field 3 is not found inside field 13
        {"Bildliste", 0, "bild"},
        {"BELEG", 0, "7"},
        {"datum", 2, "01.02.2024"},
        {"Datum", 0, ""},            // not stored in the row
        {"Datum", 1, ""},            // empty row
        {"Unbekannt", 0, ""},
        {"Buchungstext", 3, "y"},    // a key inside a value is no field
        {"Datum", 3, ""},            // row ending in U+0001
        {"Beleg", -1, ""},
        {"Beleg", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.row));
        EXPECT_EQ(list.gfc(c.name, c.row), QString::fromUtf8(c.expected));
        // gfc, AListgfc and gfcView must agree on every case, so a change to one lookup path shows
        // up against the others.
        EXPECT_EQ(list.AListgfc(list.DataList, c.name, c.row), QString::fromUtf8(c.expected));
        EXPECT_EQ(list.gfcView(c.name, c.row), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(list.GetStr(list.DataList.at(0), "Bildliste"), u"bild");
    // GetNrStr returns the field's number as text, here 5 for Empfänger, and an empty string for
    // an unknown name.
    EXPECT_EQ(list.GetNrStr("empfänger"), u"5");
    EXPECT_EQ(list.GetNrStr("Unbekannt"), QString());
}

TEST_F(RecordFile, SettingAFieldWorksTheSameForEveryRowForm)
{
    struct Case {
        const char* row;
        const char* name;
        const char* value;
        const char* expected;
    } const cases[] = {
        {"", "Datum", "01.01.2024", "2^01.01.2024"},  // no leading U+0001 on an empty row
        {"1^5", "Datum", "", "1^5"},                    // empty value adds no field
        {"1^5|2^x|3^t", "Datum", "", "1^5|2^|3^t"},     // stored field keeps an empty value
        {"1^5|2^x|3^t", "Datum", "y", "1^5|2^y|3^t"},
        {"13^b|1^5", "Buchungstext", "t", "13^b|1^5|3^t"},
        {"1^5", "Unbekannt", "y", "1^5"},
        {"1^5", "Buchungstext", "a\x01" "b\x08" "c\r\nd\re\nf", "1^5|3^a b c d e f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " / " + c.name);
        const QString expected = seps(QString::fromUtf8(c.expected));

        list.DataList = QStringList{seps(QString::fromUtf8(c.row))};
        // sfc changes DataList in place and also returns the new line, while AListsfc and SetStr
        // work on a list or a line the caller passes in.
        EXPECT_EQ(list.sfc(c.name, QString::fromUtf8(c.value), 0), expected);
        EXPECT_EQ(list.DataList.at(0), expected);

        QStringList other{seps(QString::fromUtf8(c.row))};
        EXPECT_EQ(list.AListsfc(other, c.name, QString::fromUtf8(c.value), 0), expected);

        QString text = seps(QString::fromUtf8(c.row));
        list.SetStr(text, c.name, QString::fromUtf8(c.value));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(RecordFile, SettingOutsideTheRowsChangesNothing)
{
    list.DataList = QStringList{seps("1^5")};
    // The list holds one row, so both -1 and 1 lie outside it: nothing is written and an empty
    // string comes back.
    for (const qint64 row : {qint64(-1), qint64(1)}) {
        EXPECT_EQ(list.sfc("Datum", "x", row), QString());
        QStringList other = list.DataList;
        EXPECT_EQ(list.AListsfc(other, "Datum", "x", row), QString());
        EXPECT_EQ(other, list.DataList);
    }
    EXPECT_EQ(list.DataList, QStringList{seps("1^5")});
}

TEST_F(RecordFile, AddFieldBuildsACleanRecordLine)
{
    QString line;
    AddField(list, line, "Beleg", "7");
    AddField(list, line, "Datum", "");
    AddField(list, line, "Unbekannt", "x");
    AddField(list, line, "Buchungstext", QString("zwei\nZeilen") + FieldSeparator);
    // The empty value and the unknown name add nothing, and both the line break and the trailing
    // FieldSeparator in the value become blanks.
    EXPECT_EQ(line, seps("1^7|3^zwei Zeilen "));
}

TEST_F(RecordFile, FieldLookupFollowsEveryChangeOfTheDefinitions)
{
    list.DataList = QStringList{seps("2^datum|14^extra|20^direkt|5^neu")};
    // Field 14 is not defined yet, so Extra has no number and reads as empty even though the row
    // holds "14^extra".
    EXPECT_EQ(list.gfc("Extra", 0), QString());  // remembered as unknown

    // Adding the definition has to replace the remembered miss, or Extra would stay empty.
    list.AddFieldDef(definition("Extra", 14));
    EXPECT_EQ(list.gfc("Extra", 0), u"extra");

    EXPECT_EQ(list.gfc("Direkt", 0), QString());
    auto direct = std::make_unique<TCSVFieldDef>();
    direct->Feldname = "Direkt";
    direct->Nr = "20";
    // A definition pushed straight onto Fieldlist is found too, under a name that differs in case.
    list.Fieldlist.push_back(std::move(direct));
    EXPECT_EQ(list.gfc("direkt", 0), u"direkt");

    EXPECT_EQ(list.gfc("Datum", 0), u"datum");
    // Renumbering Datum from 2 to 5 makes it read the value stored under 5, "neu".
    list.Fieldlist.at(1)->Nr = "5";
    list.invalidateFieldCache();
    EXPECT_EQ(list.gfc("Datum", 0), u"neu");

    // A file with as many definitions, numbered otherwise.
    QStringList lines{"@csv-trevanik-file", "@csv-fielddef"};
    // The file has the same number of definitions as the list, but numbered from 40, with Datum
    // first at 40. A lookup that kept its old numbers would still read field 2.
    for (int i = 0; i < int(list.Fieldlist.size()); ++i)
        lines << definition(i == 0 ? QStringLiteral("Datum") : QStringLiteral("F%1").arg(i), i + 40);
    lines << "@csv-datalist" << "40^gelesen";
    writeBytes(path("anders.kvd"), ledgerBytes(lines));
    ASSERT_TRUE(list.ReadcsvFile(path("anders.kvd"), QString()));
    EXPECT_EQ(list.gfc("Datum", 0), u"gelesen");

    // NewcsvList restores the standard numbering, so Datum reads field 2 again.
    list.NewcsvList(standard());
    list.DataList = QStringList{seps("2^wieder")};
    EXPECT_EQ(list.gfc("Datum", 0), u"wieder");
}

TEST_F(RecordFile, MissingStandardFieldsAreNumberedAboveTheHighest)
{
    struct Case {
        const char* what;
        QStringList present;
        QList<int> numbers;
        QStringList addedAfterMarker;  // in header order
    };
    QStringList withoutPersonAndImages = StandardNames;
    withoutPersonAndImages.removeAll("Person");
    withoutPersonAndImages.removeAll("Bildliste");
    QStringList withoutImages = StandardNames;
    withoutImages.removeAll("Bildliste");
    withoutImages << "Extra";

    // With fields up to 11, the missing Person and Bildliste get 12 and 13. When Extra holds 14,
    // Bildliste gets 15. The added definitions go right after the field-definition marker, with
    // Bildliste before Person.
    const Case cases[] = {
        {"1 to 11", withoutPersonAndImages, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {definition("Bildliste", 13), definition("Person", 12)}},
        {"1 to 12 and 14", withoutImages, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14},
         {definition("Bildliste", 15)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines{"@csv-trevanik-file", "@csv-fielddef"};
        for (int i = 0; i < c.present.size(); ++i)
            lines << definition(c.present.at(i), c.numbers.at(i));
        lines << "@csv-datalist";
        writeBytes(path("alt.kvd"), ledgerBytes(lines));

        TcsvList read;
        ASSERT_TRUE(read.ReadcsvFile(path("alt.kvd"), standard()));
        // The last line is the data marker, which OrgList does not keep.
        QStringList expectedHeader = lines.mid(0, lines.size() - 1);
        for (qsizetype i = 0; i < c.addedAfterMarker.size(); ++i)
            expectedHeader.insert(2 + i, c.addedAfterMarker.at(i));
        EXPECT_EQ(read.OrgList, expectedHeader);
        EXPECT_EQ(read.Fieldlist.size(), std::size_t(c.present.size() + c.addedAfterMarker.size()));
    }
}

TEST_F(RecordFile, RefusedOrUnreadableFilesLeaveTheListAsItWas)
{
    list.DataList = QStringList{seps("1^7|3^offen")};
    list.SetSectionKeyVal("Personen", "Namen", "Anna");
    const QStringList rowsBefore = list.DataList;
    const QStringList headerBefore = list.OrgList;
    const QStringList fieldsBefore = fieldNames(list);

    struct Case {
        const char* what;
        const char* bytes;  // nullptr: no file at all
    } const cases[] = {
        {"magic line in capitals", "@CSV-TREVANIK-FILE\n@csv-fielddef\n@csv-datalist\n1\x08x\n"},
        {"foreign file", "Datum;Betrag\n01.01.2024;5\n"},
        {"empty file", ""},
        {"missing file", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString::fromUtf8(c.what) + ".kvd");
        if (c.bytes != nullptr)
            writeBytes(file, QByteArray(c.bytes));
        EXPECT_FALSE(list.ReadcsvFile(file, standard()));
        EXPECT_EQ(list.DataList, rowsBefore);
        EXPECT_EQ(list.OrgList, headerBefore);
        EXPECT_EQ(fieldNames(list), fieldsBefore);
        EXPECT_EQ(list.gfc("Buchungstext", 0), u"offen");
    }
}

TEST_F(RecordFile, DefinitionMarkerInCapitalsIsAccepted)
{
    writeBytes(path("gross.kvd"),
               ledgerBytes({"@csv-trevanik-file", "@CSV-FIELDDEF", definition("Datum", 1),
                            "@csv-datalist", "1^24.12.2023"}));
    // Unlike the magic line, the field-definition marker is accepted in capitals.
    ASSERT_TRUE(list.ReadcsvFile(path("gross.kvd"), QString()));
    EXPECT_EQ(fieldNames(list), QStringList{"Datum=1"});
    EXPECT_EQ(list.gfc("Datum", 0), u"24.12.2023");
}

TEST_F(RecordFile, FileWithoutDataMarkerKeepsAllItsLinesAsHeader)
{
    const QStringList lines{"@csv-trevanik-file", "@csv-fielddef", definition("Datum", 1),
                            "Notiz ohne Daten"};
    writeBytes(path("ohne.kvd"), ledgerBytes(lines));
    ASSERT_TRUE(list.ReadcsvFile(path("ohne.kvd"), QString()));
    EXPECT_TRUE(list.DataList.isEmpty());
    // Without a data marker, every line stays in the header and the list has no rows. Saving then
    // adds the marker after the header.
    EXPECT_EQ(list.OrgList, lines);

    ASSERT_TRUE(list.SavecsvFile(path("ohne.kvd")));
    EXPECT_EQ(fileBytes(path("ohne.kvd")), ledgerBytes(QStringList(lines) << "@csv-datalist"));
}

TEST_F(RecordFile, UnknownHeaderLinesStayInPlace)
{
    QStringList lines = standardHeader();
    // A line the reader does not know, placed between the magic line and the definitions, must
    // come back at the same place and with the same bytes.
    lines.insert(1, "Erstellt mit einer anderen Version");
    lines << "@csv-Section:Personen" << "Namen=Anna" << "@csv-datalist" << "1^1|2^01.01.2024";
    const QByteArray original = ledgerBytes(lines);
    writeBytes(path("fremd.kvd"), original);

    ASSERT_TRUE(list.ReadcsvFile(path("fremd.kvd"), standard()));
    EXPECT_EQ(list.DataList.size(), 1);
    ASSERT_TRUE(list.SavecsvFile(path("fremd.kvd")));
    EXPECT_EQ(fileBytes(path("fremd.kvd")), original);
}

// A blank line among the rows (an editor's empty last line, a line of blanks) is no
// booking: it is not read as a row and not written back; every other line stays.
TEST_F(RecordFile, BlankLinesAmongTheRowsAreNoRows)
{
    const struct {
        const char* name;
        QByteArray data;  // the lines after the data marker, '|' and '^' as separators
        QStringList rows;
    } cases[] = {
        {"between two rows", "1^a\n\n1^b\n", {"1^a", "1^b"}},
        {"empty last line", "1^a\n1^b\n\n", {"1^a", "1^b"}},
        {"first line and several in a row", "\n1^a\n\n\n\n1^b\n", {"1^a", "1^b"}},
        {"CR LF line ends", "1^a\r\n\r\n1^b\r\n\r\n", {"1^a", "1^b"}},
        {"blanks, tabs and a no-break space", "1^a\n   \n\t\n\xC2\xA0\n1^b\n", {"1^a", "1^b"}},
        {"a row that begins with a blank stays", "1^a\n 1^b\n", {"1^a", " 1^b"}},
        {"a row of separators only stays", "|\n1^a\n", {"|", "1^a"}},
        {"nothing but blank lines", "\n\n \n", {}},
    };
    QStringList header = standardHeader();
    header.insert(1, "");  // a blank header line is kept where it is
    header << "@csv-datalist";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("leer.kvd"), ledgerBytes(header) + seps(QString::fromUtf8(c.data)).toUtf8());
        TcsvList read;
        ASSERT_TRUE(read.ReadcsvFile(path("leer.kvd"), standard()));
        QStringList expected;
        for (const QString& row : c.rows)
            expected << seps(row);
        EXPECT_EQ(read.DataList.rows(), expected);
        ASSERT_TRUE(read.SavecsvFile(path("leer.kvd")));
        // The saved file holds the header, blank header line included, and only the rows that were
        // kept.
        EXPECT_EQ(fileBytes(path("leer.kvd")), ledgerBytes(QStringList(header) << c.rows));
    }
}

// A large file is decoded in parts cut at line feeds and its rows typed in parts: the
// blank lines must go wherever the cuts fall, and the rows keep their order.
TEST_F(RecordFile, BlankLinesGoAlsoFromALargeFileReadInParts)
{
    QStringList lines = standardHeader();
    lines << "@csv-datalist";
    QStringList rows;
    for (int i = 0; i < 150'000; ++i) {
        // Field 7 is Aus, so row i stores (i % 100) as whole units. For example, i = 123 stores
        // "23,00", which ausCents must turn into 2300.
        rows << QStringLiteral("1^%1|7^%2,00").arg(i).arg(i % 100);
        lines << rows.last();
        // Blank lines of every kind, alone and in runs, so that some lie at each cut.
        if (i % 2 == 0)
            lines << "";
        if (i % 3 == 0)
            lines << "  ";
        if (i % 5 == 0)
            lines << "" << "\t";
    }
    writeBytes(path("gross.kvd"), ledgerBytes(lines));
    ASSERT_TRUE(list.ReadcsvFile(path("gross.kvd"), standard()));
    ASSERT_EQ(list.DataList.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(list.DataList.at(i), seps(rows.at(i))) << i;
        ASSERT_EQ(list.ausCents(i), (i % 100) * 100) << i;
    }
}

TEST_F(RecordFile, SectionKeysAreSetOnceAndFoundIgnoringCase)
{
    const qsizetype headerLines = list.OrgList.size();
    // The first call appends the section line and the key line to the header and returns true.
    EXPECT_TRUE(list.SetSectionKeyVal("Personen", "Namen", "Anna"));
    ASSERT_EQ(list.OrgList.size(), headerLines + 2);
    EXPECT_EQ(list.OrgList.mid(headerLines), (QStringList{"@csv-Section:Personen", "Namen=Anna"}));

    // Setting the key again replaces its value without adding lines. The line break and the U+0001
    // in the value become blanks.
    list.SetSectionKeyVal("Personen", "Namen", "Bert\nCarla\x01");
    EXPECT_EQ(list.OrgList.size(), headerLines + 2);
    // Section and key names are matched ignoring case, and a missing key or section gives an empty
    // string.
    EXPECT_EQ(list.GetSectionKeyVal("PERSONEN", "namen"), u"Bert Carla ");
    EXPECT_EQ(list.GetSectionKeyVal("Personen", "Fehlt"), QString());
    EXPECT_EQ(list.GetSectionKeyVal("Fehlt", "Namen"), QString());
}

TEST_F(RecordFile, TableFilterOptionIsReadAsLines)
{
    QStringList lines = standardHeader();
    // The TableFilter value holds its entries separated by U+0002, and the read splits them into
    // slFilter.
    lines << "@csv-Section:Options" << QString("TableFilter=Miete") + QChar(0x0002) + "Strom"
          << "@csv-datalist";
    writeBytes(path("filter.kvd"), ledgerBytes(lines));
    ASSERT_TRUE(list.ReadcsvFile(path("filter.kvd"), standard()));
    EXPECT_EQ(list.slFilter, (QStringList{"Miete", "Strom"}));
}

TEST_F(RecordFile, FileThatIsNotUtf8IsReadAsWindows1252)
{
    QByteArray bytes = "@csv-trevanik-file\n@csv-fielddef\n";
    // toLatin1 keeps the whole file in single bytes, so it is not valid UTF-8 and the read has to
    // use the other decoding the test name names.
    bytes += definition("Empfänger", 1).toLatin1() + "\n@csv-datalist\n";
    bytes += "1\x08M\xFCller \x80\n";
    writeBytes(path("alt.kvd"), bytes);

    ASSERT_TRUE(list.ReadcsvFile(path("alt.kvd"), QString()));
    EXPECT_EQ(list.gfc("Empfänger", 0), u"Müller €");
}

TEST_F(RecordFile, SaveWithoutNameFailsWithoutWaiting)
{
    bool waited = false;
    QObject scope;  // the timer ends with the test, fired or not
    // The zero-delay timer can fire only if the save processes events, which the wait before a
    // retry would do.
    QTimer::singleShot(0, &scope, [&] { waited = true; });  // fires only if the save pumps events
    EXPECT_FALSE(list.SavecsvFile(QString()));
    EXPECT_FALSE(waited);
}

// Each of these waits once for the 2-second retry.
class FailedSave : public RecordFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedSave, ReportsFailureAndKeepsTheOldFile)
{
    QString target;
    QString untouched;  // a file whose bytes must survive
    std::optional<testing_files::FailingCall> failing;
    // In this case the rename fails with EIO while failing is set, and it is reset before the
    // checks read the disk.
    if (QByteArray(GetParam()) == "rename fails") {
        // The temporary file is written whole, but cannot be put in the old one's place.
        target = path("ledger.kvd");
        untouched = target;
        failing.emplace(testing_files::Call::Rename, EIO);
    } else {
        // In the other case a file named kein_ordner stands where the target's folder should be,
        // so the save cannot even create its file.
        untouched = path("kein_ordner");
        target = untouched + "/ledger.kvd";
    }
    writeBytes(untouched, "alte Daten\n");

    EXPECT_FALSE(list.SavecsvFile(target));
    failing.reset();
    EXPECT_EQ(fileBytes(untouched), QByteArray("alte Daten\n"));
    // The folder must hold exactly one file, hidden ones included, so a failed save leaves no
    // temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(RecordFile, FailedSave,
                         ::testing::Values("rename fails", "folder is a file"));

TEST_F(RecordFile, SaveRetriesOnceAfterTheWait)
{
    const QString blocker = path("ordner");
    // A file named ordner blocks the target folder, so the first try fails.
    writeBytes(blocker, "kein Ordner");
    // Clear the way while the save waits before its second try.
    QTimer::singleShot(200, [&] {
        QFile::remove(blocker);
        QDir(dir.path()).mkdir("ordner");
    });

    EXPECT_TRUE(list.SavecsvFile(blocker + "/ledger.kvd"));
    EXPECT_EQ(fileBytes(blocker + "/ledger.kvd"), ledgerBytes(standardHeader() << "@csv-datalist"));
}

namespace {

// Memory that runs out anywhere in a read (the bytes, the lines, the rows' typed values,
// on several threads) leaves the list holding the ledger it held, typed values and all.
TEST_F(RecordFile, ReadThatRunsOutOfMemoryLeavesTheListAsItWas)
{
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    const QString small = path("Haushalt.kvd");
    // The row stores Beleg 1, the date, Buchungstext Miete, 500,00 in Aus and ID 2, which the
    // unchanged check reads back as 50000 cents, day and highest id.
    writeBytes(small, ledgerBytes(standardHeader() << "@csv-datalist" << "1^1|2^03.06.2024|3^Miete|7^500,00|9^2"));
    // Rows of four bytes: the reader tries the file, yet its rows take a hundred times that.
    QByteArray rows = ledgerBytes(standardHeader() << "@csv-datalist");
    for (int i = 0; i < 500'000; ++i)
        rows += QByteArray("1\x08") + char('0' + i % 10) + '\n';
    const QString large = path("Gross.kvd");
    writeBytes(large, rows);
    ASSERT_TRUE(list.ReadcsvFile(small, standard()));
    const QByteArray before = list.fileBytes();

    // Changed is a separate bit, so a changed list gives 8 after a throw and 9 after a refusal,
    // and either fails the check below, while 2 marks a read that fit.
    enum Outcome { Threw, Refused, Read, Changed = 8 };
    constexpr quint64 MiB = quint64(1) << 20;
    int failed = 0;
    // Each room is the address space given to one attempt at the large read, from 40 to 80 MiB.
    // The lambda's result comes back as the outcome.
    for (const quint64 room : {40 * MiB, 48 * MiB, 56 * MiB, 64 * MiB, 80 * MiB}) {
        SCOPED_TRACE(room / MiB);
        const int outcome = exitCodeWithAddressSpaceRoom(room, [&] {
            int result = Threw;
            try {
                result = list.ReadcsvFile(large, standard()) ? Read : Refused;
            } catch (const std::bad_alloc&) {
            }
            if (result == Read)
                return result;
            bool found = false;
            // "Unchanged" means the same file bytes, one row and the same typed values for text,
            // cents, day and highest id, so a partly replaced row cache would be caught.
            const bool unchanged = list.fileBytes() == before && list.DataList.size() == 1
                                   && list.gfc("Buchungstext", 0) == "Miete" && list.ausCents(0) == 50000
                                   && list.dayOf(0) == QDate(2024, 6, 3).toJulianDay()
                                   && list.highestId(found) == 2 && found;
            return unchanged ? result : result | Changed;
        });
        EXPECT_TRUE(outcome == Threw || outcome == Refused || outcome == Read) << outcome;
        failed += outcome == Threw || outcome == Refused;
    }
    // At least two of the five rooms must really fail, so the case tests failed reads rather than
    // only reads that fit.
    EXPECT_GE(failed, 2);
}

}  // namespace
