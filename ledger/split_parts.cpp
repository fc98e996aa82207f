/*
 * Converts split-booking parts between their stored text and SplitPart values, cleaning each value
 * of the record and part separators. It also does the split dialog's arithmetic: amounts are
 * parsed in 1/10000 with half-to-even rounding, summed, and rounded once to cents. The build and
 * update functions write the booking head with the fixed split person and category, plus the
 * joined parts.
 */
#include "ledger/split_parts.h"

#include <limits>

#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/sanitize.h"
#include "store/qk_csv.h"
#include "store/qk_tokens.h"

namespace ledger {

namespace {

// Never part of a stored value: the record's separators and the parts' own.
const QString valueSeparators = QString(store::FieldSeparator) + store::ValueSeparator + PartSeparator
                                + PartValueTerminator;

// One empty amount cell counts as no part; two or more rows count even when empty.
bool gridHoldsPart(const QStringList& amounts) {
    return amounts.size() > 1 || (amounts.size() == 1 && !amounts.first().isEmpty());
}

// From 1/10000 to cents, half to even: the one rounding of a sum or difference.
qint64 centsFromTenThousandths(qint64 value) {
    // Division truncates toward zero, so rest carries the sign and the step goes away from zero.
    // Example: -12350 gives -123, rest -50, which is odd, so -124. Example: 12250 gives 122, rest
    // 50, which is even, so it stays 122.
    qint64 cents = value / 100;
    const qint64 rest = value % 100;
    const qint64 restMagnitude = rest < 0 ? -rest : rest;
    if (restMagnitude > 50 || (restMagnitude == 50 && cents % 2 != 0))
        cents += value < 0 ? -1 : 1;
    return cents;
}

}  // namespace

QList<SplitPart> parseSplitParts(const QString& partsText) {
    QList<SplitPart> parts;
    const int count = store::TokenCount(PartSeparator, partsText);
    // GetToken counts from 1, hence the loop bounds and positions 1 to 4 for person, text,
    // category and amount.
    for (int i = 1; i <= count; ++i) {
        const QString part = store::GetToken(PartSeparator, partsText, i);
        parts.append({store::GetToken(PartValueTerminator, part, 1), store::GetToken(PartValueTerminator, part, 2),
                      store::GetToken(PartValueTerminator, part, 3), store::GetToken(PartValueTerminator, part, 4)});
    }
    return parts;
}

QString joinSplitParts(const QList<SplitPart>& parts) {
    QString partsText;
    for (const SplitPart& part : parts) {
        QString partText;
        const QStringList values = {cleanPartValue(part.person), partTextFromMemo(part.text),
                                    cleanPartValue(part.category), cleanPartValue(part.amount)};
        for (const QString& value : values)
            store::AppendTerminatedToken(PartValueTerminator, partText, value);
        if (!partsText.isEmpty())
            partsText += PartSeparator;
        partsText += partText;
    }
    return partsText;
}

QString partTextFromMemo(const QString& memo) {
    QString text = memo;
    // CR LF is replaced first so that it gives one PartLineBreak, not two.
    text.replace(QStringLiteral("\r\n"), QString(PartLineBreak));
    text.replace(u'\r', PartLineBreak);
    text.replace(u'\n', PartLineBreak);
    return platform::replaceChars(text, valueSeparators);
}

QString memoFromPartText(const QString& partText) {
    QString memo = partText;
    memo.replace(PartLineBreak, u'\n');
    return memo;
}

QString cleanPartValue(const QString& value) {
    // PartLineBreak is replaced as well, as only the text value may carry it.
    return platform::replaceChars(platform::lineBreaksToBlank(value), valueSeparators + PartLineBreak);
}

qint64 lenientCents(const QString& text) {
    return platform::parseCents(text).value_or(0);
}

PartsRecalc recalcParts(const QStringList& amounts, const QString& total, const QString& currency) {
    PartsRecalc result;
    // An empty first cell means no parts: the sum stays 0 and the difference keeps its default
    // "0,00", even if later cells hold amounts.
    if (!amounts.isEmpty() && !amounts.first().isEmpty()) {
        // Added as exactly as the OK check compares, and rounded once: 0,005 + 0,005 is 0,01.
        qint64 sum = 0;
        for (const QString& amount : amounts)
            sum = platform::addCents(sum, tenThousandthsFromText(amount));
        result.sumCents = centsFromTenThousandths(sum);
        if (!total.isEmpty()) {
            // A total that is no number counts as 0 here, while a part's amount that is no number
            // throws. Example: total "100" and one part "75,5" give 1000000 - 755000 = 245000,
            // that is 2450 cents, so "24,50".
            const qint64 given = parseTenThousandths(total).value_or(0);
            result.difference = platform::formatCents(centsFromTenThousandths(platform::addCents(given, -sum)));
        }
    }
    result.label = platform::formatCents(result.sumCents) + u' ' + currency;
    if (!total.isEmpty())
        result.label += QStringLiteral(" (Differenz: ") + result.difference + u')';
    return result;
}

QString openRest(const QStringList& amounts, const QString& total) {
    if (gridHoldsPart(amounts))
        return total.isEmpty() ? QString() : recalcParts(amounts, total, {}).difference;
    return total.isEmpty() ? QStringLiteral("0,00") : platform::formatCents(lenientCents(total));
}

std::optional<qint64> parseTenThousandths(const QString& text) {
    const std::optional<qint64> cents = platform::parseCents(text);
    if (!cents)
        return std::nullopt;
    // The text is a valid number: read its digits once more at four places.
    QString digits = text.trimmed();
    digits.remove(platform::ThousandSeparator);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits.remove(0, 1);
    const qsizetype comma = digits.indexOf(platform::DecimalSeparator);
    const QString whole = comma < 0 ? digits : digits.left(comma);
    QString fraction = comma < 0 ? QString() : digits.mid(comma + 1);
    bool wholeOk = whole.isEmpty();
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong(&wholeOk);
    // Four fraction digits are kept and padded: "12,5" gives whole 12 and fraction 5000, so value
    // 125000.
    const QString kept = fraction.left(4).leftJustified(4, u'0');
    bool fractionOk = false;
    const qint64 fractionValue = kept.toLongLong(&fractionOk);
    // The bound leaves room for value * 10000 plus a fraction of up to 9999.
    if (!wholeOk || !fractionOk || value > (std::numeric_limits<qint64>::max() - 10000) / 10000)
        return std::nullopt;  // beyond four places in 64 bits
    value = value * 10000 + fractionValue;
    // Half to even on the digits beyond the fourth place.
    const QString rest = fraction.mid(4);
    if (!rest.isEmpty() && rest.at(0) >= u'5') {
        // Exactly half means "5" followed only by zeros. Example: "0,00005" gives 0, which is
        // even, so it stays 0. Example: "0,00015" gives 1, which is odd, so it becomes 2.
        const bool exactHalf = rest.at(0) == u'5' && rest.mid(1).count(u'0') == rest.size() - 1;
        if (!exactHalf || value % 2 != 0)
            ++value;
    }
    return negative ? -value : value;
}

qint64 tenThousandthsFromText(const QString& text) {
    const std::optional<qint64> value = parseTenThousandths(text);
    if (!value)
        platform::throwNotAFloat(text);
    return *value;
}

QString formatTenThousandths(qint64 value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QChar(u'0'));
    // Trailing zeros go, and the comma too when nothing is left: -50000 gives "-5".
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += platform::DecimalSeparator + fraction;
    return negative ? u'-' + text : text;
}

QString buildSplitRecord(const store::TcsvList& list, const SplitBookingInput& input, const QString& id) {
    QString line;
    store::AddField(list, line, QStringLiteral("Beleg"), input.beleg);
    store::AddField(list, line, QStringLiteral("Datum"), platform::formatDate(input.date));
    store::AddField(list, line, QStringLiteral("Buchungstext"), input.text);
    store::AddField(list, line, QStringLiteral("Empfänger"), input.payee);
    store::AddField(list, line, QStringLiteral("Person"), SplitPerson);
    store::AddField(list, line, QStringLiteral("Kategorie"), SplitCategory);
    store::AddField(list, line, QStringLiteral("Aus"), platform::formatCents(lenientCents(input.total)));
    store::AddField(list, line, QStringLiteral("ID"), id);
    store::AddField(list, line, QStringLiteral("Splittbuchung"), joinSplitParts(input.parts));
    return line;
}

QString updateSplitRecord(store::TcsvList& list, qint64 row, const SplitBookingInput& input) {
    list.sfc(QStringLiteral("Beleg"), input.beleg, row);
    list.sfc(QStringLiteral("Datum"), platform::formatDate(input.date), row);
    list.sfc(QStringLiteral("Buchungstext"), input.text, row);
    list.sfc(QStringLiteral("Empfänger"), input.payee, row);
    list.sfc(QStringLiteral("Kategorie"), SplitCategory, row);
    list.sfc(QStringLiteral("Person"), SplitPerson, row);
    list.sfc(QStringLiteral("Aus"), platform::formatCents(lenientCents(input.total)), row);
    // Unlike buildSplitRecord, which never writes "Ein", the update clears it, so an earlier
    // income value does not stay beside the total in "Aus".
    list.sfc(QStringLiteral("Ein"), QString(), row);
    list.sfc(QStringLiteral("Splittbuchung"), joinSplitParts(input.parts), row);
    return list.DataList.at(row);
}

}  // namespace ledger
