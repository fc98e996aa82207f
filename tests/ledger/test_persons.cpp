#include <gtest/gtest.h>

#include "ledger/persons.h"
#include "store/qk_csv.h"

namespace {

const QChar F(0x0001);
const QChar V(0x0008);
const QChar E(0x0005);
const QChar S(0x0006);
const QChar T(0x0003);  // after every person's name

store::TcsvList standardLedger() {
    store::TcsvList list;
    list.NewcsvList(QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus",
                                "Bestand", "ID", "Person", "Splittbuchung", "Datalink", "Bildliste"}
                        .join(F));
    return list;
}

QString row(std::initializer_list<std::pair<int, QString>> fields) {
    QStringList parts;
    for (const auto& [nr, value] : fields)
        parts << QString::number(nr) + V + value;
    return parts.join(F);
}

QString part(const QString& person, const QString& amount) {
    return person + E + "Text" + E + "Essen:" + E + amount + E;
}

TEST(Persons, TextHasATerminatorAfterEveryName) {
    EXPECT_EQ(ledger::personsTextFromNames({"Anna", "", "Ben"}), QString("Anna") + T + T + "Ben" + T);
    EXPECT_EQ(ledger::personNamesFromText(QString("Anna") + T + T + "Ben" + T), (QStringList{"Anna", "", "Ben"}));
    EXPECT_EQ(ledger::personsTextFromNames({}), "");
    EXPECT_TRUE(ledger::personNamesFromText("").isEmpty());
}

TEST(Persons, TypedNameLosesEverySeparator) {
    EXPECT_EQ(ledger::cleanPersonName(QString("An") + T + "na\r\nB" + E + S + F + V), "An na B    ");
    EXPECT_EQ(ledger::cleanPersonName("  Anna "), "  Anna ");
}

TEST(Persons, RenameRewritesExactMatchesInBookingsAndSplitParts) {
    store::TcsvList list = standardLedger();
    list.DataList << row({{1, "1"}, {10, "Anna"}, {7, "5,00"}})
                  << row({{1, "2"}, {10, "anna"}, {7, "6,00"}})
                  << row({{1, "3"}, {10, "Splitt"}, {4, "Splittbuchung"},
                          {11, part("Anna", "1") + S + part("Ben", "2") + S + part("Anna", "3")}, {9, "8"}})
                  << row({{1, "4"}, {10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Ben", "4")}});
    const QStringList untouched = {list.DataList.at(1), list.DataList.at(3)};

    EXPECT_EQ(ledger::renamePersonInBookings(list, "Anna", "Berta"), 2);

    EXPECT_EQ(list.DataList.at(0), row({{1, "1"}, {10, "Berta"}, {7, "5,00"}}));
    EXPECT_EQ(list.DataList.at(2),
              row({{1, "3"}, {10, "Splitt"}, {4, "Splittbuchung"},
                   {11, part("Berta", "1") + S + part("Ben", "2") + S + part("Berta", "3")}, {9, "8"}}));
    EXPECT_EQ(QStringList({list.DataList.at(1), list.DataList.at(3)}), untouched);
}

TEST(Persons, RenamingAPersonCalledSplittLeavesSplitBookingsSplit) {
    store::TcsvList list = standardLedger();
    list.DataList << row({{10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Splitt", "1")}});
    ledger::renamePersonInBookings(list, "Splitt", "Sam");
    EXPECT_EQ(list.DataList.at(0), row({{10, "Splitt"}, {4, "Splittbuchung"}, {11, part("Sam", "1")}}));
}

}  // namespace
