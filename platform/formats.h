#pragma once
// Fixed process formats, independent of the machine's locale:
// "," decimal, "." thousands, dates "dd.MM.yyyy", times "hh:mm",
// two-digit years within 50 years back and 49 years ahead.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline constexpr QChar DateSeparator = u'.';

// Strict parse of a decimal number in the process format ("1234,5", "-3", "1.234,50",
// ",5"): optional sign, digits with optional "." groups of three, optional "," and
// digits; blanks around are ignored. Returns the exact number of cents, rounded half
// to even on the decimal digits; nullopt for anything else and on overflow.
std::optional<qint64> parseCents(const QString& text);
// The same on a view, for fields read in place.
std::optional<qint64> parseCents(QStringView text);
// Like parseCents but throws ConversionError ("'x' ist kein gültiger Gleitkommawert.").
qint64 centsFromText(const QString& text);
// a + b for sums and balances: stops at the ends of the range instead of wrapping round;
// the range is kept symmetric, so every result can be negated.
qint64 addCents(qint64 a, qint64 b);
// "1234,50" (no thousands separator), "-5,00".
QString formatCents(qint64 cents);
// "1.234,50" with thousands separators.
QString formatCentsGrouped(qint64 cents);
// False when a number's text holds a digit other than 0 beyond the second decimal
// ("10,125"), which cents cannot hold; "10,120" is whole cents. Says nothing of whether
// the text is a number: parse it first.
bool isWholeCents(QStringView text);

// Strict parse of an integer (optional sign, digits only, blanks around ignored);
// nullopt on overflow.
std::optional<qint64> parseInt64(const QString& text);
// The same on a view, for fields read in place.
std::optional<qint64> parseInt64(QStringView text);

// Parses "d.m.yyyy", "d.m.yy", "d.m" (current year of `today`), with spaces around
// numbers and separators and one optional trailing "."; nullopt when not a date.
std::optional<QDate> parseDate(const QString& text, const QDate& today);
std::optional<QDate> parseDate(QStringView text, const QDate& today);
// Like parseDate with today's date from the interaction seam; throws ConversionError.
QDate dateFromText(const QString& text);
// The same with `today` given, for passes over many rows that ask the clock once.
QDate dateFromText(QStringView text, const QDate& today);
QString formatDate(const QDate& date);     // "dd.MM.yyyy"
QString formatTime(const QTime& time);     // "hh:mm"

}  // namespace platform
