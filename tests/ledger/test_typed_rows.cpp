// The rows' field positions and typed values against the row texts themselves.

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "ledger/persons.h"
#include "ledger/row_index_build.h"
#include "ledger/sort_keys.h"
#include "ledger_rows.h"
#include "platform/formats.h"

namespace {

using namespace testing_ledger;

// Thirteen names, every one compared per row between the in-place read and the slow text read.
const QStringList FieldNames = {"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein",   "Aus",
                                "Bestand", "ID",  "Person",       "Splittbuchung", "Datalink", "Bildliste"};

// Every field read in place and every typed value must equal what the row's text says,
// read the slow way from a plain copy of the rows.
void expectTrueToText(const store::TcsvList& list)
{
    // A plain copy of the row texts, so AListgfc and GetStr read the text itself rather than any
    // cached places or typed values.
    const QStringList texts = list.DataList.rows();
    for (qint64 row = 0; row < texts.size(); ++row) {
        for (const QString& name : FieldNames)
            ASSERT_EQ(list.gfc(name, row), list.AListgfc(QStringList(texts), name, row)) << name.toStdString() << row;

        const QString date = list.GetStr(texts.at(row), "Datum");
        const QDate plain = QDate::fromString(date, "dd.MM.yyyy");
        // A day is given only for dd.MM.yyyy dates of exactly ten characters that are valid.
        // "1.2.24" and "31.02.2024" both give NoDay.
        EXPECT_EQ(list.dayOf(row), plain.isValid() && date.size() == 10 ? plain.toJulianDay()
                                                                         : store::RowList::NoDay);
        const QString ein = list.GetStr(texts.at(row), "Ein").trimmed();
        // An unreadable Aus counts as zero cents.
        const qint64 aus = platform::parseCents(list.GetStr(texts.at(row), "Aus")).value_or(0);
        EXPECT_EQ(list.ausCents(row), aus);
        // A nonblank Ein decides alone, even when Aus is set too: " 2000,5 " gives 200050. A blank
        // Ein uses minus Aus, so "-1.234,5" becomes +123450.
        EXPECT_EQ(list.balanceChange(row), ein.isEmpty() ? -aus : platform::parseCents(ein).value_or(0));
        // Category and person ids must lead back through their name tables to exactly the row's
        // text.
        EXPECT_EQ(list.categoryNames().name(list.categoryId(row)), list.GetStr(texts.at(row), "Kategorie"));
        EXPECT_EQ(list.personNames().name(list.personId(row)), list.GetStr(texts.at(row), "Person"));
        const QString bestand = list.GetStr(texts.at(row), "Bestand");
        if (const auto cents = platform::parseCents(bestand)) {
            // balanceReads must hold only when formatCents of the value gives back the stored text
            // exactly, so another writing of the same cents need not match. One cent more must
            // never match.
            EXPECT_EQ(list.balanceReads(row, *cents), platform::formatCents(*cents) == bestand) << bestand.toStdString();
            EXPECT_FALSE(list.balanceReads(row, *cents + 1));
        }
    }
    // The tables count exactly the rows that hold each name.
    for (quint32 id = 1; id < list.categoryNames().count(); ++id) {
        const QString& name = list.categoryNames().name(id);
        EXPECT_EQ(list.categoryNames().uses(id),
                  std::count_if(texts.cbegin(), texts.cend(), [&](const QString& row) { return list.GetStr(row, "Kategorie") == name; }))
            << name.toStdString();
    }
    bool found = false;
    qint64 highest = 0;
    for (const QString& row : texts) {
        bool isNumber = false;
        // Only Beleg texts that toLongLong reads after trimming count, so "x" is skipped and "007"
        // is 7.
        const qint64 beleg = list.GetStr(row, "Beleg").trimmed().toLongLong(&isNumber);
        if (isNumber && (!found || beleg > highest)) {
            highest = beleg;
            found = true;
        }
    }
    bool listFound = false;
    const qint64 listHighest = list.highestBeleg(listFound);
    // With no numeric Beleg at all, highestBeleg must report not found.
    EXPECT_EQ(listFound, found);
    if (found)
        EXPECT_EQ(listHighest, highest);
}

// Rows chosen to be awkward: a short date, an impossible date, a blank Ein, a negative Aus with a
// thousands dot, Bestand texts "-0,00" and "0012,00", and a row whose fields are out of order.
std::unique_ptr<store::TcsvList> sampleLedger()
{
    auto list = emptyLedger();
    addRecord(*list, {{"Beleg", "7"}, {"Datum", "03.02.2024"}, {"Kategorie", "Wohnen:Miete"}, {"Aus", "750,00"},
                      {"Person", "Anna"}, {"ID", "2"}, {"Bestand", "-750,00"}});
    addRecord(*list, {{"Beleg", "12"}, {"Datum", "1.2.24"}, {"Kategorie", "Gehalt"}, {"Ein", " 2000,5 "},
                      {"Aus", "3,00"}, {"Person", "Ben"}, {"ID", "3"}, {"Bestand", "-0,00"}});
    addRecord(*list, {{"Beleg", "x"}, {"Datum", "31.02.2024"}, {"Kategorie", "Wohnen:Miete"}, {"Ein", "  "},
                      {"Aus", "-1.234,5"}, {"ID", "4"}, {"Bestand", "0012,00"}});
    // Appended as raw text without addRecord. It holds both field 13 and field 3, so reading one
    // must not pick up the other, plus an unreadable number-7 value.
    list->DataList.append(storedRow({{13, "bild"}, {3, "dreizehn nicht drei"}, {2, "05.05.2025"}, {7, "abc"}}));
    // An empty row must read as all fields empty.
    list->DataList.append(QString());
    return list;
}

TEST(TypedRows, StayTrueThroughEveryKindOfChange)
{
    auto list = sampleLedger();
    expectTrueToText(*list);

    // The changes apply one after another to the same list, so each works on what the earlier ones
    // left.
    const struct {
        const char* change;
        std::function<void(store::TcsvList&)> apply;
    } changes[] = {
        {"sfc of a stored field", [](store::TcsvList& l) { l.sfc("Aus", "12,50", 0); }},
        {"sfc of a missing field", [](store::TcsvList& l) { l.sfc("Person", "Cleo", 2); }},
        {"sfc of the balance", [](store::TcsvList& l) { l.sfc("Bestand", "1234,05", 1); }},
        {"sfc emptying a field", [](store::TcsvList& l) { l.sfc("Kategorie", "", 1); }},
        {"sfc on the empty row", [](store::TcsvList& l) { l.sfc("Datum", "06.06.2026", 4); }},
        {"SetStr, then the row replaced",
         [](store::TcsvList& l) {
             QString row = l.DataList.at(3);
             // Row 3 gets Beleg 99, the highest, which the deletion below then removes, so the
             // highest must be found again.
             l.SetStr(row, "Beleg", "99");
             l.DataList.replace(3, row);
         }},
        {"edit replacing the whole row",
         [](store::TcsvList& l) { l.DataList.replace(0, storedRow({{2, "09.09.2029"}, {6, "1,00"}, {4, "Neu"}})); }},
        {"delete of the highest receipt number", [](store::TcsvList& l) { l.DataList.removeAt(3); }},
        {"person renamed", [](store::TcsvList& l) { ledger::renamePersonInBookings(l, "Ben", "Bert"); }},
        {"category renamed in a booking", [](store::TcsvList& l) { l.sfc("Kategorie", "Wohnen:Nebenkosten", 2); }},
        {"reorder", [](store::TcsvList& l) { l.DataList.reorder(ledger::dateOrder(l)); }},
        {"rows assigned", [](store::TcsvList& l) { l.DataList = QStringList(l.DataList.rows()).mid(1); }},
        // Rows typed for other definitions, or for none, are typed anew for this list's.
        {"rows of a list numbered otherwise copied in",
         [](store::TcsvList& l) {
             // A list whose field numbers run in reverse order. Its rows are then assigned to l,
             // whose own numbering must be used to type them.
             store::TcsvList other;
             QStringList reversed = FieldNames;
             std::reverse(reversed.begin(), reversed.end());
             other.NewcsvList(reversed.join(store::FieldSeparator));
             other.DataList = l.DataList.rows();
             l.DataList = other.DataList;
         }},
        {"rows made on their own moved in",
         [](store::TcsvList& l) {
             // A RowList built on its own from texts, moved in.
             store::RowList rows = l.DataList.rows();
             l.DataList = std::move(rows);
         }},
        {"prepend and insert",
         [](store::TcsvList& l) {
             l.DataList.prepend(storedRow({{1, "100"}, {4, "Auto"}}));
             l.DataList.insert(1, storedRow({{1, "5"}, {10, "Anna"}}));
         }},
    };
    for (const auto& c : changes) {
        c.apply(*list);
        // Set after the change, so the trace labels only the checks.
        SCOPED_TRACE(c.change);
        expectTrueToText(*list);
    }

    // Many changes to one row leave spans behind; they are given back, values stay true.
    for (int i = 0; i < 200; ++i)
        list->sfc("Buchungstext", QString(i % 7 + 1, u'x'), 0);
    expectTrueToText(*list);
}

TEST(TypedRows, OddValuesAreTypedAsTheirTextsRead)
{
    auto list = emptyLedger();
    // 29.02.2024 is a valid leap day, and the category holds a character outside the basic plane,
    // two UTF-16 units long.
    addRecord(*list, {{"Beleg", "007"}, {"Datum", "29.02.2024"}, {"Kategorie", QString::fromUtf16(u"Bücher:\U0001F4DA")},
                      {"Ein", "-0,00"}, {"Aus", "99999999999999999999,99"}, {"Person", QString::fromUtf16(u"Jürgen")},
                      {"Bestand", "-0,05"}});
    // Largest qint64 values as Aus and ID, a year 9999 date, and an unreadable Ein.
    addRecord(*list, {{"Beleg", "123456789"}, {"Datum", "31.12.9999"}, {"Ein", "abc"}, {"Aus", "9223372036854775807"},
                      {"ID", "9223372036854775807"}, {"Bestand", "1234567890,12"}});
    // Field 6 appears twice and field 1 is present but empty.
    list->DataList.append(storedRow({{6, "1,00"}, {6, "2,00"}, {1, ""}, {2, "1.1.24"}, {8, "0,00"}}));
    // Rows up to 4095 characters keep their fields' places; longer ones are searched.
    for (const qsizetype text : {4066, 4067})
        list->DataList.append(storedRow({{3, QString(text, u'x')}, {2, "05.05.2024"}, {4, "Lang"}, {7, "1,00"}}));
    EXPECT_EQ(list->DataList.last().size(), 4096);
    expectTrueToText(*list);
    // The change goes to the 4096-character row, which is then moved to the front.
    list->sfc("Aus", "2,00", 4);
    list->DataList.move(4, 0);
    // The highest receipt goes: the next highest is found again.
    list->DataList.removeAt(1);
    expectTrueToText(*list);
}

TEST(TypedRows, AreTrueAfterAReadAndAfterTheDefinitionsChange)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("typed.kvd");
    auto list = sampleLedger();
    // Saved and read back, the rows must still match their texts.
    ASSERT_TRUE(list->SavecsvFile(path));

    store::TcsvList read;
    ASSERT_TRUE(read.ReadcsvFile(path, standardFieldNames()));
    // The empty row is no booking: it is not read back.
    EXPECT_EQ(read.DataList, QStringList(list->DataList.rows()).mid(0, 4));
    expectTrueToText(read);

    // "Ein" now numbered 13: the values follow the definitions.
    for (auto& definition : read.Fieldlist) {
        if (definition->Feldname == "Ein")
            definition->Nr = "13";
        else if (definition->Feldname == "Bildliste")
            definition->Nr = "6";
    }
    // Called after the definitions are edited in place, so that reads use the new numbers.
    read.invalidateFieldCache();
    expectTrueToText(read);
    // Row 3 holds "bild" under field 13, which now reads as Ein.
    EXPECT_EQ(read.gfc("Ein", 3), "bild");
}

// Many rows assigned at once are typed in parts on several cores: ids, places and values
// must be those that typing the rows one by one gives.
TEST(TypedRows, RowsTypedInPartsEqualRowsTypedOneByOne)
{
    const QStringList sample = sampleLedger()->DataList.rows();
    QStringList rows;
    // Every thousandth row is a sample row, cycled, to bring in odd texts. The other rows are
    // generated.
    for (int i = 0; i < 120'000; ++i) {
        if (i % 1000 == 0) {
            rows << sample.at((i / 1000) % sample.size());
            continue;
        }
        // Categories and persons first met in later parts, amid ones met before.
        const int categories = i < 60'000 ? 40 : 90;
        rows << storedRow({{1, QString::number(i % 9000)},
                           {2, QStringLiteral("%1.%2.2024").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i % 12 + 1, 2, 10, QChar(u'0'))},
                           {4, "K" + QString::number(i % categories)},
                           {7, QString::number(i % 500) + ",25"},
                           {9, QString::number(i)},
                           {10, i % 3 ? "P" + QString::number(i / 20'000) : QString()}});
    }
    // Over 5000 characters, beyond the length whose field places are kept.
    rows[90'001] = storedRow({{3, QString(5000, u'x')}, {4, "Lang"}, {10, "Zuletzt"}});  // searched, not indexed

    auto whole = emptyLedger();
    whole->DataList = rows;
    auto oneByOne = emptyLedger();
    oneByOne->categoryNames();  // the fields made known before the first row comes
    for (const QString& row : rows)
        oneByOne->DataList.append(row);

    // Ids must match one by one, id 0 included, not just the set of names.
    const auto expectSameTable = [](const store::NameTable& parts, const store::NameTable& serial) {
        ASSERT_EQ(parts.count(), serial.count());
        for (quint32 id = 0; id < serial.count(); ++id) {
            EXPECT_EQ(parts.name(id), serial.name(id)) << id;
            EXPECT_EQ(parts.uses(id), serial.uses(id)) << id;
        }
    };
    expectSameTable(whole->categoryNames(), oneByOne->categoryNames());
    expectSameTable(whole->personNames(), oneByOne->personNames());
    for (qint64 row = 0; row < rows.size(); ++row) {
        ASSERT_EQ(whole->categoryId(row), oneByOne->categoryId(row)) << row;
        ASSERT_EQ(whole->personId(row), oneByOne->personId(row)) << row;
        ASSERT_EQ(whole->dayOf(row), oneByOne->dayOf(row)) << row;
        ASSERT_EQ(whole->balanceChange(row), oneByOne->balanceChange(row)) << row;
        ASSERT_EQ(whole->plainDateKey(row), oneByOne->plainDateKey(row)) << row;
        for (const QString& name : FieldNames)
            ASSERT_EQ(whole->gfc(name, row), oneByOne->gfc(name, row)) << name.toStdString() << row;
    }
    bool wholeFound = false;
    bool serialFound = false;
    // The two found flags are filled in separately, and both must end true, since many rows have
    // numeric Beleg and ID values.
    EXPECT_EQ(whole->highestBeleg(wholeFound), oneByOne->highestBeleg(serialFound));
    EXPECT_EQ(whole->highestId(wholeFound), oneByOne->highestId(serialFound));
    EXPECT_TRUE(wholeFound && serialFound);
}

TEST(TypedRows, ChangeCountGrowsWithEveryChangeOfTheRows)
{
    auto list = sampleLedger();
    // Each change must raise changeCount, including changes to the field definitions alone,
    // whether made through AddFieldDef or by pushing a definition directly.
    const std::function<void(store::TcsvList&)> changes[] = {
        [](store::TcsvList& l) { l.sfc("Aus", "1,00", 0); },
        [](store::TcsvList& l) { l.DataList.append(QString()); },
        [](store::TcsvList& l) { l.DataList.removeAt(0); },
        [](store::TcsvList& l) { l.DataList.replace(0, QString()); },
        [](store::TcsvList& l) { l.DataList.reorder({1, 0, 2, 3, 4}); },
        [](store::TcsvList& l) { l.DataList = QStringList(); },
        [](store::TcsvList& l) { l.AddFieldDef("Feldname\bNeu\x01Nr\b14"); },
        [](store::TcsvList& l) {
            l.Fieldlist.push_back(std::make_unique<store::TCSVFieldDef>());
            l.Fieldlist.back()->Feldname = "Direkt";
            l.Fieldlist.back()->Nr = "15";
        },
        // Rows made before the last change (as a read parses into a list of its own)
        // must not bring back a count a cached result was taken at.
        [](store::TcsvList& l) {
            // Built before the three sfc calls raise the count, then moved in afterwards.
            store::RowList older = QStringList{QString()};
            for (int i = 0; i < 3; ++i)
                l.sfc("Aus", "2,00", 0);
            l.DataList = std::move(older);
        },
    };
    for (const auto& change : changes) {
        const quint64 before = list->changeCount();
        change(*list);
        EXPECT_GT(list->changeCount(), before);
    }
}

TEST(SortKeys, NegativeAmountsSortAsNumbers)
{
    const struct {
        const char* field;
        QStringList ascending;
    } cases[] = {
        {"Ein", {"-12,50", "-3,10", "0,00", "2,00"}},
        {"Aus", {"-100,00", "-99,99", "-0,01", "0,01", "12,50"}},
        {"Bestand", {"-1234567,89", "-1,00", "-0,50", "3,10", "1234567,89"}},
    };
    for (const auto& c : cases) {
        auto list = emptyLedger();
        // Stored in reverse, so that only the keys can put them in order.
        for (auto value = c.ascending.crbegin(); value != c.ascending.crend(); ++value)
            addRecord(*list, {{c.field, *value}});
        store::TRowIndex index;
        ledger::buildRowIndex(index, *list, c.field);
        QStringList sorted;
        for (const store::RowIndexEntry& entry : index.entries)
            sorted.append(list->gfc(c.field, entry.row));
        EXPECT_EQ(sorted, c.ascending) << c.field;

        // A single booking added goes to the same place.
        addRecord(*list, {{c.field, "-5,00"}});
        // Added without a rebuild, -5,00 must land where a full build puts it: between -12,50 and
        // -3,10 for Ein.
        ledger::addToRowIndex(index, *list, c.field, list->DataList.size() - 1);
        store::TRowIndex rebuilt;
        ledger::buildRowIndex(rebuilt, *list, c.field);
        for (qint64 position = 0; position < index.count(); ++position)
            EXPECT_EQ(index.rowAt(position), rebuilt.rowAt(position)) << c.field;
    }
}

// A new or edited booking among rows in date order is put in the place the sort gives it.
TEST(RowIndex, OneChangedRecordAmongSortedRowsGetsTheSortsPlace)
{
    // Date-sorted records include a duplicate and an empty date. The changed record is put at
    // every position from 0 to 5, and dateOrderOfSortedRows told only that position must agree
    // with a full dateOrder.
    const std::vector<std::pair<QString, QString>> records = {
        {"01.01.2024", "1"}, {"02.01.2024", "5"}, {"02.01.2024", "5"}, {"03.01.2024", "2"}, {"", "4"}};
    const std::pair<QString, QString> changed[] = {
        {"02.01.2024", "5"}, {"01.01.2023", "9"}, {"31.12.2024", "1"}, {"03.01.2024", "2"}, {"", "1"}, {"1.1.24", "A"}};
    for (const auto& [date, receipt] : changed) {
        for (qint64 at = 0; at <= qint64(records.size()); ++at) {
            auto list = emptyLedger();
            for (const auto& [d, r] : records)
                addRecord(*list, {{"Datum", d}, {"Beleg", r}});
            list->DataList.reorder(ledger::dateOrder(*list));
            addRecord(*list, {{"Datum", date}, {"Beleg", receipt}});
            list->DataList.move(list->DataList.size() - 1, at);
            EXPECT_EQ(ledger::dateOrderOfSortedRows(*list, {}, at), ledger::dateOrder(*list))
                << date.toStdString() << " " << receipt.toStdString() << " at " << at;
        }
    }
}

}  // namespace
