/*
 * Parses and formats money as integer cents, plain 64-bit integers and day-month-year dates, using
 * ThousandSeparator, DecimalSeparator and DateSeparator. parseCents reads a sign, an integer part
 * that may be grouped, and a fraction; the first two fraction digits become cents and the rest
 * round half to even, and any overflow yields nullopt. Formatting writes digits backwards into a
 * fixed buffer. centsFromText and dateFromText throw where the parse fails.
 */
#include "platform/formats.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/guard.h"
#include "platform/interaction.h"

namespace platform {

namespace {

constexpr qint64 MaxCents = std::numeric_limits<qint64>::max();

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// value = value * 10 + digit, false on overflow.
bool appendDigit(qint64& value, QChar digit) {
    // The check is exact at the limit: with value 922337203685477580, digit 7 gives the maximum
    // itself, while digit 8 fails because (max - 8) / 10 is 922337203685477579.
    const qint64 d = digit.unicode() - u'0';
    if (value > (MaxCents - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

// Integer part: plain digits, or groups of three after a first group of one to three
// digits, joined by the thousands separator; its digits go into cents. Returns the
// position after it, -1 when malformed, -2 on overflow.
qsizetype scanIntegerPart(QStringView s, qsizetype pos, qint64& cents, qsizetype& digitCount) {
    const qsizetype start = pos;
    for (; pos < s.size() && isDigit(s[pos]); ++pos, ++digitCount)
        if (!appendDigit(cents, s[pos]))
            return -2;
    // Without a separator after the leading digits the part is plain digits, possibly none at all.
    if (pos >= s.size() || s[pos] != ThousandSeparator)
        return pos;
    // Grouping needs a first group of one to three digits, so four digits followed by a separator
    // are malformed.
    if (pos - start < 1 || pos - start > 3)
        return -1;
    while (pos < s.size() && s[pos] == ThousandSeparator) {
        ++pos;
        for (int i = 0; i < 3; ++i, ++pos, ++digitCount) {
            if (pos >= s.size() || !isDigit(s[pos]))
                return -1;
            if (!appendDigit(cents, s[pos]))
                return -2;
        }
        // A fourth digit right after a group is malformed. One, then groups 234 and 567, scans to
        // 1234567.
        if (pos < s.size() && isDigit(s[pos]))
            return -1;
    }
    return pos;
}

// Rounds the fraction digits beyond the cents half to even; true when the cent goes up.
bool roundsUp(QStringView beyondCents, qint64 cents) {
    // Only the first digit past the cents decides, unless it is exactly 5: then any nonzero digit
    // after it rounds up, and a bare 5 rounds to even. A fraction of 125 stays at 12 cents, while
    // 135 becomes 14.
    if (beyondCents.isEmpty())
        return false;
    const QChar first = beyondCents[0];
    if (first > u'5')
        return true;
    if (first < u'5')
        return false;
    for (qsizetype i = 1; i < beyondCents.size(); ++i) {
        if (beyondCents[i] != u'0')
            return true;
    }
    return cents % 2 != 0;
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

QString formatMagnitude(quint64 magnitude, bool grouped) {
    // Written from the last digit backwards into one buffer: lists and balances format
    // an amount per row, and number(), insert() and arg() cost more than the digits.
    std::array<char16_t, 32> text;  // 20 digits, 6 group marks, the decimal separator
    auto digit = text.end();
    const auto putDigit = [&] {
        *--digit = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    };
    putDigit();
    putDigit();
    *--digit = DecimalSeparator.unicode();
    // Runs at least once so that a zero integer part prints as 0. For 123456789 cents: 89 and the
    // decimal separator, then 7, 6, 5, a group mark, 4, 3, 2, a group mark, and 1.
    for (int inGroup = 0; inGroup == 0 || magnitude > 0; ++inGroup) {
        if (grouped && inGroup > 0 && inGroup % 3 == 0)
            *--digit = ThousandSeparator.unicode();
        putDigit();
    }
    return QString(reinterpret_cast<const QChar*>(&*digit), text.end() - digit);
}

QString formatAmount(qint64 cents, bool grouped) {
    if (cents < 0)
        return u'-' + formatMagnitude(0 - quint64(cents), grouped);
    return formatMagnitude(quint64(cents), grouped);
}

// Reads one to four digits after optional blanks; -1 when there are none or more.
int readDateNumber(QStringView s, qsizetype& pos, int& digitCount) {
    // Leading blanks are skipped. digitCount is reported so that a caller can tell a short year
    // from a long one.
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    int value = 0;
    digitCount = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        if (++digitCount > 4)
            return -1;
        value = value * 10 + (s[pos++].unicode() - u'0');
    }
    return digitCount == 0 ? -1 : value;
}

// Skips blanks and one date separator; false when the separator is missing.
bool readDateSeparator(QStringView s, qsizetype& pos) {
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    if (pos >= s.size() || s[pos] != DateSeparator)
        return false;
    ++pos;
    return true;
}

bool onlyBlanksFrom(QStringView s, qsizetype pos) {
    for (; pos < s.size(); ++pos) {
        if (s[pos] != u' ')
            return false;
    }
    return true;
}

// Two-digit years fall within 50 years back and 49 years ahead of the current year.
int expandShortYear(int year, int currentYear) {
    // For the current year 2024 the pivot is 1974 and full is year plus 1900. So 73 becomes 2073
    // and 74 becomes 1974.
    const int pivot = currentYear - 50;
    int full = year + pivot / 100 * 100;
    if (full < pivot)
        full += 100;
    return full;
}

}  // namespace

std::optional<qint64> parseCents(const QString& text) { return parseCents(QStringView(text)); }

std::optional<qint64> parseCents(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+'))
        negative = s[pos++] == u'-';

    qint64 cents = 0;
    qsizetype integerDigits = 0;
    pos = scanIntegerPart(s, pos, cents, integerDigits);
    if (pos < 0)
        return std::nullopt;

    QStringView fractionDigits;
    if (pos < s.size() && s[pos] == DecimalSeparator) {
        const qsizetype start = ++pos;
        while (pos < s.size() && isDigit(s[pos]))
            ++pos;
        fractionDigits = s.sliced(start, pos - start);
        if (fractionDigits.isEmpty())
            return std::nullopt;
    }
    // Rejects trailing text and text with no digit on either side of the separator, such as a bare
    // sign. A fraction alone is accepted.
    if (pos != s.size() || (integerDigits == 0 && fractionDigits.isEmpty()))
        return std::nullopt;

    // The first two fraction digits are appended, padded with zeros, so 3 with a fraction of 5
    // gives 350 cents.
    for (qsizetype i = 0; i < 2; ++i) {
        if (!appendDigit(cents, i < fractionDigits.size() ? fractionDigits[i] : QChar(u'0')))
            return std::nullopt;
    }
    // With fewer than two fraction digits the rest is empty and nothing rounds.
    if (roundsUp(fractionDigits.mid(qMin<qsizetype>(2, fractionDigits.size())), cents)) {
        if (cents == MaxCents)
            return std::nullopt;
        ++cents;
    }
    // Negation cannot overflow because cents never exceeds MaxCents.
    return negative ? -cents : cents;
}

qint64 centsFromText(const QString& text) {
    const auto cents = parseCents(text);
    if (!cents)
        throwNotAFloat(text);
    return *cents;
}

qint64 addCents(qint64 a, qint64 b) {
    qint64 sum = 0;
    // Overflow needs both operands to share a sign, so b's sign picks the bound. The clamp also
    // keeps an exact sum of the smallest qint64 (for example -MaxCents plus -1) at -MaxCents.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? MaxCents : -MaxCents;
    return std::clamp(sum, -MaxCents, MaxCents);
}

QString formatCents(qint64 cents) { return formatAmount(cents, false); }

QString formatCentsGrouped(qint64 cents) { return formatAmount(cents, true); }

bool isWholeCents(QStringView text) {
    const QStringView s = text.trimmed();
    const qsizetype comma = s.indexOf(DecimalSeparator);
    if (comma < 0)
        return true;
    // Does not validate the number: it only checks that every character from the third after the
    // separator on is 0. A fraction of 2500 passes and 251 does not.
    for (qsizetype pos = comma + 3; pos < s.size(); ++pos) {
        if (s[pos] != u'0')
            return false;
    }
    return true;
}

std::optional<qint64> parseInt64(const QString& text) { return parseInt64(QStringView(text)); }

std::optional<qint64> parseInt64(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+'))
        negative = s[pos++] == u'-';
    // A sign alone, or empty text, has no digit and is rejected. Grouping and fractions are not
    // accepted here.
    if (pos >= s.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < s.size(); ++pos) {
        if (!isDigit(s[pos]) || !appendDigit(value, s[pos]))
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<QDate> parseDate(const QString& text, const QDate& today) {
    return parseDate(QStringView(text), today);
}

// Reads day, separator and month, then optionally a separator, a year and one trailing separator.
// Blanks are allowed around each part, and a missing year takes today's.
std::optional<QDate> parseDate(QStringView s, const QDate& today) {
    qsizetype pos = 0;
    int digits = 0;
    const int day = readDateNumber(s, pos, digits);
    if (day < 0 || !readDateSeparator(s, pos))
        return std::nullopt;
    const int month = readDateNumber(s, pos, digits);
    if (month < 0)
        return std::nullopt;

    int year = today.year();
    if (!onlyBlanksFrom(s, pos)) {
        if (!readDateSeparator(s, pos))
            return std::nullopt;
        year = readDateNumber(s, pos, digits);
        if (year < 0)
            return std::nullopt;  // "d.m." without a year
        // Three- and four-digit years are taken as written.
        if (digits <= 2)
            year = expandShortYear(year, today.year());
        qsizetype rest = pos;
        while (rest < s.size() && s[rest] == u' ')
            ++rest;
        if (rest < s.size() && s[rest] == DateSeparator)
            ++rest;
        if (!onlyBlanksFrom(s, rest))
            return std::nullopt;
    }
    // QDate::isValid rejects impossible days, such as a 30th of month 2, and rejects the 29th of
    // month 2 outside leap years.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

QDate dateFromText(const QString& text) { return dateFromText(text, ui().today()); }

QDate dateFromText(QStringView text, const QDate& today) {
    const auto date = parseDate(text, today);
    if (!date)
        throwNotADate(text.toString());
    return *date;
}

QString formatDate(const QDate& date) {
    if (!date.isValid())
        return {};
    // Day and month are padded to two digits and the year to four, so every valid date comes out
    // the same length.
    return twoDigits(date.day()) + DateSeparator + twoDigits(date.month()) + DateSeparator
           + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
}

QString formatTime(const QTime& time) {
    if (!time.isValid())
        return {};
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

}  // namespace platform
