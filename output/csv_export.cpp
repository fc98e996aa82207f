#include "output/csv_export.h"

#include <QHash>
#include <algorithm>
#include <vector>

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

// The values of one row for every field definition, in definition order. The row is
// walked once; of two fields with one number the first counts, as when reading by name.
class RowValues {
public:
    explicit RowValues(const store::TcsvList& list) : m_list(list) {
        for (const auto& field : list.Fieldlist)
            m_numbers << list.GetNrStr(field->Feldname);
        for (qsizetype column = 0; column < m_numbers.size(); ++column)
            if (!m_numbers.at(column).isEmpty())
                m_columnsOf[QStringView(m_numbers.at(column))].push_back(size_t(column));
        m_values.resize(size_t(m_numbers.size()));
    }

    const std::vector<QStringView>& read(QStringView row) {
        std::fill(m_values.begin(), m_values.end(), QStringView());
        std::vector<bool> seen(m_values.size());
        for (const QStringView field : row.tokenize(m_list.tr1)) {
            const qsizetype split = field.indexOf(m_list.tr2);
            if (split < 0)
                continue;
            const auto columns = m_columnsOf.constFind(field.first(split));
            if (columns == m_columnsOf.cend())
                continue;
            for (const size_t column : *columns) {
                if (!seen[column])
                    m_values[column] = field.sliced(split + 1);
                seen[column] = true;
            }
        }
        return m_values;
    }

private:
    const store::TcsvList& m_list;
    QStringList m_numbers;
    QHash<QStringView, std::vector<size_t>> m_columnsOf;
    std::vector<QStringView> m_values;
};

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

    QString header;
    for (const auto& field : list.Fieldlist) {
        appendCsvValue(header, field->Feldname, separator);
        header += separator;
    }
    lines << header;

    const qint64 rows = store::RowIndex.count();
    lines.reserve(rows + 1);
    RowValues values(list);
    for (qint64 row = 0; row < rows; ++row) {
        const QString& text = list.DataList.at(store::RowIndex.rowAt(store::MapRow(row)));
        // The row's text with one separator per field is as long as the line mostly gets.
        QString line;
        line.reserve(text.size() + qsizetype(list.Fieldlist.size()) + 8);
        for (const QStringView value : values.read(text)) {
            appendCsvValue(line, value, separator);
            line += separator;
        }
        lines << line;
    }
    return lines;
}

}  // namespace output
