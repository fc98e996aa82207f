#include "ledger/sort_keys.h"

#include <QStringView>
#include <algorithm>

#include "store/qk_csv.h"
#include "store/qk_tokens.h"

namespace ledger {

namespace {

constexpr int ReceiptWidth = 8;
constexpr int DateKeyWidth = 8;
constexpr int AmountWidth = 12;

bool isAmountField(const QString& field)
{
    return field == u"Ein" || field == u"Aus" || field == u"Netto" || field == u"Bestand";
}

// A minus sign stays in front of the zeros and counts towards the width:
// "-3,10" gives "-00000003,10".
QString amountKey(const QString& value)
{
    if (value.startsWith(u'-'))
        return u'-' + store::PadLeft(value.mid(1), u'0', AmountWidth - 1);
    return store::PadLeft(value, u'0', AmountWidth);
}

// Appends what the text holds of `length` characters from `from` (counted from 0).
void appendPart(QString& to, QStringView text, qsizetype from, qsizetype length)
{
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

}  // namespace

QString dateSortKey(const QString& date)
{
    QString key;
    appendDateKey(key, date);
    return key;
}

void appendRecordDateKey(QString& key, const store::TcsvList& list, qint64 row)
{
    // Read in place: this key is made for every record on every rebuild.
    static const QString datum = QStringLiteral("Datum");
    static const QString beleg = QStringLiteral("Beleg");
    const QStringView receipt = list.gfcView(beleg, row);
    appendDateKey(key, list.gfcView(datum, row));
    for (qsizetype i = receipt.size(); i < ReceiptWidth; ++i)
        key.append(u'0');
    key.append(receipt);
}

QString recordSortKey(const store::TcsvList& list, const QString& field, qint64 row)
{
    if (field == u"Datum") {
        QString key;
        key.reserve(DateKeyWidth + ReceiptWidth);
        appendRecordDateKey(key, list, row);
        return key;
    }
    const QString value = list.gfc(field, row);
    if (isAmountField(field))
        return amountKey(value);
    if (field == u"Beleg")
        return store::PadLeft(value, u'0', ReceiptWidth);
    return value;
}

}  // namespace ledger
