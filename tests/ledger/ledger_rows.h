#pragma once
// Small ledgers for the ledger tests: in memory, as stored rows, or written to a file.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "store/qk_csv.h"

namespace testing_ledger {

using Field = std::pair<QString, QString>;

inline QString standardFieldNames()
{
    return QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand",
                       "ID", "Person", "Splittbuchung", "Datalink", "Bildliste"}
        .join(store::FieldSeparator);
}

inline QString recordLine(const store::TcsvList& list, std::initializer_list<Field> fields)
{
    QString line;
    for (const Field& field : fields)
        store::AddField(list, line, field.first, field.second);
    return line;
}

// The standard ledger: Beleg=1, Datum=2, Buchungstext=3, Kategorie=4, Empfänger=5,
// Ein=6, Aus=7, Bestand=8, ID=9, Person=10, Splittbuchung=11, Datalink=12, Bildliste=13.
inline store::TcsvList standardLedger()
{
    store::TcsvList list;
    list.NewcsvList(standardFieldNames());
    return list;
}

inline std::unique_ptr<store::TcsvList> emptyLedger()
{
    return std::make_unique<store::TcsvList>(standardLedger());
}

// A row exactly as stored: field numbers of the standard ledger and values, in this order.
inline QString storedRow(std::initializer_list<std::pair<int, QString>> fields)
{
    QStringList parts;
    for (const auto& [number, value] : fields)
        parts << QString::number(number) + store::ValueSeparator + value;
    return parts.join(store::FieldSeparator);
}

inline void addRecord(store::TcsvList& list, std::initializer_list<Field> fields)
{
    list.DataList.append(recordLine(list, fields));
}

using Booking = std::vector<Field>;

// Writes a standard ledger with these bookings to path.
inline bool saveLedger(const QString& path, const std::vector<Booking>& bookings)
{
    store::TcsvList list = standardLedger();
    for (const Booking& fields : bookings) {
        QString line;
        for (const Field& field : fields)
            store::AddField(list, line, field.first, field.second);
        list.DataList.append(line);
    }
    return list.SavecsvFile(path);
}

}  // namespace testing_ledger
