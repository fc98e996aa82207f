#include "output/csv_export.h"

#include <algorithm>
#include <vector>

#include "store/data.h"

namespace output {

namespace {

// Writes the value as a CSV field and the separator after it, quoted only when it
// must be; returns the end. Room needed: twice the value's length plus three.
char16_t* writeCsvValue(char16_t* out, QStringView value, char16_t separator) {
    const char16_t* begin = value.utf16();
    const char16_t* end = begin + value.size();
    const bool needsQuotes = std::any_of(begin, end, [separator](char16_t c) {
        return c == separator || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (!needsQuotes) {
        out = std::copy(begin, end, out);
    } else {
        *out++ = u'"';
        for (const char16_t* c = begin; c != end; ++c) {
            if (*c == u'"')
                *out++ = u'"';
            *out++ = *c;
        }
        *out++ = u'"';
    }
    *out++ = separator;
    return out;
}

// Builds each line in a buffer kept for all lines, so that a line costs one allocation
// of its own size.
class LineWriter {
public:
    explicit LineWriter(QChar separator) : m_separator(separator.unicode()) {}

    QString line(const std::vector<QStringView>& values) {
        size_t room = 0;
        for (const QStringView value : values)
            room += size_t(2 * value.size() + 3);
        if (m_buffer.size() < room)
            m_buffer.resize(room);
        char16_t* end = m_buffer.data();
        for (const QStringView value : values)
            end = writeCsvValue(end, value, m_separator);
        return QString(reinterpret_cast<const QChar*>(m_buffer.data()), end - m_buffer.data());
    }

private:
    char16_t m_separator;
    std::vector<char16_t> m_buffer;
};

}  // namespace

QStringList BookingExportLines(QChar separator) {
    QStringList lines;
    if (!store::BookingList)
        return lines;
    const store::TcsvList& list = *store::BookingList;
    LineWriter writer(separator);

    std::vector<QStringView> values;
    std::vector<store::FieldKey> keys;
    for (const auto& field : list.Fieldlist) {
        values.push_back(field->Feldname);
        keys.push_back(list.fieldKey(field->Feldname));
    }
    lines << writer.line(values);

    const qint64 rows = store::RowIndex.count();
    lines.reserve(rows + 1);
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 record = store::RowIndex.rowAt(store::MapRow(row));
        for (size_t field = 0; field < keys.size(); ++field)
            values[field] = list.value(keys[field], record);
        lines << writer.line(values);
    }
    return lines;
}

}  // namespace output
