#pragma once
// The parts of a split booking as stored in its field "Splittbuchung": parts joined
// by U+0006, each part's four values (person, text, category, amount) each followed
// by U+0005; a line break inside a part's text is stored as U+0002.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class TcsvList;
}

namespace ledger {

inline constexpr QChar PartSeparator = QChar(0x0006);
inline constexpr QChar PartValueTerminator = QChar(0x0005);
inline constexpr QChar PartLineBreak = QChar(0x0002);

inline const QString SplitCategory = QStringLiteral("Splittbuchung");
inline const QString SplitPerson = QStringLiteral("Splitt");

struct SplitPart {
    QString person;
    QString text;      // stored form: line breaks as U+0002
    QString category;  // "main:sub", the ":" always present
    QString amount;    // as typed

    QStringList values() const { return {person, text, category, amount}; }
    bool operator==(const SplitPart&) const = default;
};

QList<SplitPart> parseSplitParts(const QString& partsText);
// Values are cleaned on the way in, so no value can break the format.
QString joinSplitParts(const QList<SplitPart>& parts);

// The memo's text in stored form: every line break (CR LF counts as one) becomes
// U+0002; the record and part separators become blanks.
QString partTextFromMemo(const QString& memo);
// The stored text for the memo: U+0002 becomes a line break.
QString memoFromPartText(const QString& partText);
// A person, category or amount of a part: separators and line breaks become blanks.
QString cleanPartValue(const QString& value);

// A total typed by the user: a text that is no number counts as 0.
qint64 lenientCents(const QString& text);

// What the split dialog shows after every change of its parts or its total.
struct PartsRecalc {
    qint64 sumCents = 0;
    QString difference = QStringLiteral("0,00");  // total minus sum, "%.2f"
    QString label;                                  // "75,50 € (Differenz: 24,50)"
};
// amounts: the amount cell of every grid row in order. Throws ConversionError when a
// part's amount is no number.
PartsRecalc recalcParts(const QStringList& amounts, const QString& total, const QString& currency);

// The amount still open, shown in the booking dialog's caption (empty: nothing shown).
QString openRest(const QStringList& amounts, const QString& total);

// Exact amount in units of 1/10000 (half to even), the precision the OK check compares in.
std::optional<qint64> parseTenThousandths(const QString& text);
// Throws ConversionError for a non-number.
qint64 tenThousandthsFromText(const QString& text);
// Shortest form with the decimal comma: 125000 -> "12,5", 1000000 -> "100".
QString formatTenThousandths(qint64 value);

// The head of a split booking as the split dialog holds it.
struct SplitBookingInput {
    QString beleg;
    QDate date;
    QString text;
    QString payee;
    QString total;  // as typed; a text that is no number counts as 0
    QList<SplitPart> parts;
};

// The row of a new split booking, fields in this order: "Beleg", "Datum",
// "Buchungstext", "Empfänger", "Person", "Kategorie", "Aus", "ID", "Splittbuchung";
// empty values are not stored.
QString buildSplitRecord(const store::TcsvList& list, const SplitBookingInput& input, const QString& id);
// Rewrites the split booking in `row`: its "ID" and fields the dialog does not hold stay,
// "Ein" is emptied. Returns the row's new text.
QString updateSplitRecord(store::TcsvList& list, qint64 row, const SplitBookingInput& input);

}  // namespace ledger
