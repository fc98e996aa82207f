#include "output/csv_export.h"

#include <algorithm>

#include "store/data.h"

namespace output {

namespace {

// Appends the value as a CSV field, quoted only when it must be.
void appendCsvValue(QString& line, QStringView value, QChar separator) {
    const bool needsQuotes = std::any_of(value.cbegin(), value.cend(), [separator](QChar c) {
        return c == separator || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (!needsQuotes) {
        line += value;
        return;
    }
    line += u'"';
    for (const QChar c : value) {
        if (c == u'"')
            line += u'"';
        line += c;
    }
    line += u'"';
}

}  // namespace

QString csvValue(const QString& value, QChar separator) {
    QString field;
    appendCsvValue(field, value, separator);
    return field;
}

QStringList BookingExportLines(QChar separator) {
    QStringList lines;
    if (!store::BookingList)
        return lines;
    const store::TcsvList& list = *store::BookingList;

    QStringList names;
    QString header;
    for (const auto& field : list.Fieldlist) {
        names << field->Feldname;
        appendCsvValue(header, field->Feldname, separator);
        header += separator;
    }
    lines << header;

    const qint64 rows = store::RowIndex.count();
    lines.reserve(rows + 1);
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 record = store::RowIndex.rowAt(store::MapRow(row));
        // The row's text with one separator per field is as long as the line mostly gets.
        QString line;
        line.reserve(list.DataList.at(record).size() + names.size() + 8);
        for (const QString& name : names) {
            appendCsvValue(line, list.gfcView(name, record), separator);
            line += separator;
        }
        lines << line;
    }
    return lines;
}

}  // namespace output
