/*
 * Builds text sort keys whose plain comparison orders the records. Dates become year, month and
 * day followed by the receipt number; amounts and receipt numbers are zero-padded to fixed widths;
 * other fields are used as stored. SortKeyWriter classifies the field and resolves its field keys
 * once, then fills a caller's buffer for each record.
 */
#include "ledger/sort_keys.h"

#include <QStringView>
#include <algorithm>

#include "store/qk_csv.h"

namespace ledger {

namespace {

constexpr int ReceiptWidth = 8;
constexpr int AmountWidth = 12;

// Appends what the text holds of `length` characters from `from` (counted from 0).
void appendPart(QString& to, QStringView text, qsizetype from, qsizetype length)
{
    // A text ending before `from` adds nothing, and a short tail is cut to what exists: "01.02.20"
    // gives year "20", month "02", day "01", so "200201".
    if (from < text.size())
        to.append(text.sliced(from, std::min(length, text.size() - from)));
}

// Year, month and day into `key`: positions 7-10, 4-5 and 1-2, counted from 1.
void appendDateKey(QString& key, QStringView date)
{
    appendPart(key, date, 6, 4);
    appendPart(key, date, 3, 2);
    appendPart(key, date, 0, 2);
}

void appendPadded(QString& key, QStringView value, qsizetype width)
{
    // A value of `width` characters or more gets no zeros and is not cut.
    for (qsizetype i = value.size(); i < width; ++i)
        key.append(u'0');
    key.append(value);
}

// "12,50" gives "000000012,50"; "-3,10" gives "-99999996,89": the larger the
// amount below zero, the smaller its key.
void appendAmountKey(QString& key, QStringView value)
{
    if (!value.startsWith(u'-')) {
        appendPadded(key, value, AmountWidth);
        return;
    }
    key.append(u'-');
    const qsizetype digitsFrom = key.size();
    appendPadded(key, value.mid(1), AmountWidth - 1);
    // Only the digits after the minus are turned round; the comma stays. So "-3,10", padded to
    // "-00000003,10", becomes "-99999996,89".
    for (qsizetype i = digitsFrom; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c >= u'0' && c <= u'9')
            key[i] = QChar(u'9' - (c.unicode() - u'0'));
    }
}

}  // namespace

QString dateSortKey(const QString& date)
{
    QString key;
    appendDateKey(key, date);
    return key;
}

SortKeyWriter::SortKeyWriter(const store::TcsvList& list, const QString& field) : m_list(list)
{
    if (field == u"Datum")
        m_kind = Kind::Date;
    else if (field == u"Ein" || field == u"Aus" || field == u"Netto" || field == u"Bestand")
        m_kind = Kind::Amount;
    else if (field == u"Beleg")
        m_kind = Kind::Receipt;
    else
        m_kind = Kind::Plain;
    m_field = list.fieldKey(field);
    m_receipt = list.fieldKey(QStringLiteral("Beleg"));
}

void SortKeyWriter::write(QString& key, qint64 row) const
{
    // Clears what the previous row left in the reused buffer.
    key.truncate(0);
    const QStringView value = m_list.value(m_field, row);
    switch (m_kind) {
    case Kind::Date:
        appendDateKey(key, value);
        // The receipt number follows the date, so bookings of one day order by receipt.
        appendPadded(key, m_list.value(m_receipt, row), ReceiptWidth);
        break;
    case Kind::Amount:
        appendAmountKey(key, value);
        break;
    case Kind::Receipt:
        appendPadded(key, value, ReceiptWidth);
        break;
    case Kind::Plain:
        key.append(value);
        break;
    }
}

QString recordSortKey(const store::TcsvList& list, const QString& field, qint64 row)
{
    QString key;
    SortKeyWriter(list, field).write(key, row);
    return key;
}

}  // namespace ledger
