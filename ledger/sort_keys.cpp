#include "ledger/sort_keys.h"

#include "store/qk_csv.h"
#include "store/qk_tokens.h"

namespace ledger {

namespace {

constexpr int ReceiptWidth = 8;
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

}  // namespace

QString dateSortKey(const QString& date)
{
    // Positions 7-10, 4-5 and 1-2, counted from 1.
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

QString recordSortKey(const store::TcsvList& list, const QString& field, qint64 row)
{
    if (field == u"Datum") {
        return dateSortKey(list.gfc(QStringLiteral("Datum"), row))
               + store::PadLeft(list.gfc(QStringLiteral("Beleg"), row), u'0', ReceiptWidth);
    }
    const QString value = list.gfc(field, row);
    if (isAmountField(field))
        return amountKey(value);
    if (field == u"Beleg")
        return store::PadLeft(value, u'0', ReceiptWidth);
    return value;
}

}  // namespace ledger
