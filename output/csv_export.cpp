#include "output/csv_export.h"

#include "store/data.h"

namespace output {

QString csvValue(const QString& value, QChar separator) {
    const bool needsQuotes = value.contains(separator) || value.contains(u'"') || value.contains(u'\n') ||
                             value.contains(u'\r');
    if (!needsQuotes)
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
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
        header += csvValue(field->Feldname, separator) + separator;
    }
    lines << header;

    const qint64 rows = store::RowIndex.count();
    lines.reserve(rows + 1);
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 record = store::RowIndex.rowAt(store::MapRow(row));
        QString line;
        for (const QString& name : names)
            line += csvValue(list.gfc(name, record), separator) + separator;
        lines << line;
    }
    return lines;
}

}  // namespace output
