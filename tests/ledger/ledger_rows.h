#pragma once
// Small in-memory ledgers for the tests of the grid, index and balance routines.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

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

inline std::unique_ptr<store::TcsvList> emptyLedger()
{
    auto list = std::make_unique<store::TcsvList>();
    list->NewcsvList(standardFieldNames());
    return list;
}

inline void addRecord(store::TcsvList& list, std::initializer_list<Field> fields)
{
    list.DataList.append(recordLine(list, fields));
}

}  // namespace testing_ledger
