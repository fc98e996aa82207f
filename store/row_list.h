#pragma once
// The data rows of a record file, read once: every change of a row records where its
// fields' values lie and keeps the values the passes over all bookings need in typed
// form (date as day number, amounts as cents, category and person as small ids). The
// row texts stay the truth; everything else is derived from them and never stale.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

namespace store {

// Where a field is found in a row: its number as an integer (0 when the definition's
// number is not a plain decimal of 1 to 255) and as the text tr1 + number + tr2.
struct FieldKey {
    int number = 0;
    QString sepKey;
    bool isValid() const { return !sepKey.isEmpty(); }
};

// The separators of the rows and the fields the typed values come from.
struct TypedFields {
    QChar tr1 = QChar(0x0001);
    QChar tr2 = QChar(0x0008);
    FieldKey datum, ein, aus, kategorie, person, beleg, id, bestand;
};

// Where the value of the field with sepKey (tr1 + number + tr2) stands in row: start
// and length, or a start of -1. The key must open the row or follow tr1, so field 3
// never matches inside field 13.
struct ValueSpan {
    qsizetype start = -1;
    qsizetype length = 0;
    bool found() const { return start >= 0; }
};
ValueSpan findValue(QStringView row, QStringView sepKey);

// A number taken from one counter for the whole run: a later change always gets a
// larger stamp, also when a list is replaced by another one.
quint64 nextChangeStamp();

// A field number as the rows' span tables keep it: plain decimal 1 to 255, else 0.
int plainFieldNumber(QStringView text);

// An amount as the process format writes it, in cents; 0 when it is no number.
qint64 centsOrZero(QStringView text);
// A stored ID or receipt number as an integer: false for empty texts, texts that are
// not integers and numbers whose successor would overflow.
bool countableNumber(QStringView text, qint64& number);

// Distinct texts of one field, each with a small id; id 0 is the empty text.
class NameTable {
public:
    NameTable();
    quint32 idOf(QStringView text);
    const QString& name(quint32 id) const { return m_names.at(id); }
    quint32 count() const { return quint32(m_names.size()); }
    // Takes in the names of `other` in its id order; for each of its ids, the id here.
    std::vector<quint32> adopt(const NameTable& other);
    qint64 uses(quint32 id) const { return m_uses.at(id); }
    void use(quint32 id, qint64 delta) { m_uses[id] += delta; }
    void clear();
    void swap(NameTable& other) noexcept;

private:
    std::vector<QString> m_names;  // QString data does not move when the vector grows
    std::vector<qint64> m_uses;    // rows holding each text
    std::unordered_map<std::u16string_view, quint32> m_ids;  // views into m_names
};

class RowList {
public:
    using const_iterator = QStringList::const_iterator;
    using iterator = const_iterator;
    using value_type = QString;
    using size_type = qsizetype;

    RowList() = default;
    RowList(const QStringList& rows) { *this = rows; }  // NOLINT: stands in for a QStringList
    RowList(const RowList& other) : m_fields(other.m_fields) { *this = other.m_rows; }
    RowList(RowList&&) noexcept = default;
    // Assigned rows are typed for this list's fields, which its owner set, and count as
    // a change now. Memory that runs out while they are typed leaves the list as it was.
    RowList& operator=(const RowList& other);
    RowList& operator=(RowList&& other);
    RowList& operator=(const QStringList& rows);
    RowList& operator=(QStringList&& rows);

    operator const QStringList&() const { return m_rows; }  // NOLINT: reads as the rows
    const QStringList& rows() const { return m_rows; }
    bool operator==(const QStringList& rows) const { return m_rows == rows; }
    bool operator!=(const QStringList& rows) const { return m_rows != rows; }
    bool operator==(const RowList& other) const { return m_rows == other.m_rows; }

    qsizetype size() const { return m_rows.size(); }
    qsizetype count() const { return m_rows.size(); }
    qsizetype length() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool empty() const { return m_rows.isEmpty(); }
    const QString& at(qsizetype row) const { return m_rows.at(row); }
    const QString& operator[](qsizetype row) const { return m_rows.at(row); }
    const QString& first() const { return m_rows.first(); }
    const QString& last() const { return m_rows.last(); }
    const QString& constFirst() const { return m_rows.constFirst(); }
    const QString& constLast() const { return m_rows.constLast(); }
    const_iterator begin() const { return m_rows.cbegin(); }
    const_iterator end() const { return m_rows.cend(); }
    const_iterator cbegin() const { return m_rows.cbegin(); }
    const_iterator cend() const { return m_rows.cend(); }
    const_iterator constBegin() const { return m_rows.cbegin(); }
    const_iterator constEnd() const { return m_rows.cend(); }
    bool contains(const QString& row) const { return m_rows.contains(row); }
    qsizetype indexOf(const QString& row) const { return m_rows.indexOf(row); }

    void append(const QString& row) { insert(size(), row); }
    void append(const QStringList& rows);
    RowList& operator<<(const QString& row) { append(row); return *this; }
    RowList& operator<<(const QStringList& rows) { append(rows); return *this; }
    RowList& operator+=(const QString& row) { append(row); return *this; }
    void prepend(const QString& row) { insert(0, row); }
    void insert(qsizetype position, const QString& row);
    void replace(qsizetype row, const QString& text);
    void removeAt(qsizetype row);
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(size() - 1); }
    void clear() { *this = QStringList(); }
    void reserve(qsizetype rows);
    // The rows in the given order (each row once): rows move with what was derived.
    void reorder(const std::vector<qint64>& order);
    // Moves one row to another position, the rows between shifting by one.
    void move(qsizetype from, qsizetype to);
    // Removes the rows that hold nothing but blanks, the empty ones included; the others
    // keep their order. Costs nothing when there are none.
    void removeBlankRows();
    // Rows, fields and everything derived, exchanged whole: a list built apart goes in
    // at once.
    void swap(RowList& other) noexcept;

    // The stamp of the last change of the rows (see nextChangeStamp).
    quint64 changeCount() const { return m_changes; }

    // The value of a field in a row, in place; empty when missing.
    QStringView value(qint64 row, const FieldKey& key) const;

    // Tells the list which fields the typed values come from; rederives them all when
    // that changed, apart, so that memory running out leaves the list as it was. Called
    // by the record list whenever its definitions may have changed.
    void setTypedFields(const TypedFields& fields) const;

    // Typed values, valid for the fields last set (see TcsvList's accessors).
    static constexpr qint32 NoDay = std::numeric_limits<qint32>::min();
    qint32 day(qint64 row) const { return m_facts[size_t(row)].day; }
    bool dateIsPlain(qint64 row) const { return m_facts[size_t(row)].flags & PlainDate; }
    qint64 einCents(qint64 row) const { return m_facts[size_t(row)].ein; }
    qint64 ausCents(qint64 row) const { return m_facts[size_t(row)].aus; }
    bool einDecides(qint64 row) const { return m_facts[size_t(row)].flags & EinNotBlank; }
    quint32 categoryId(qint64 row) const { return m_facts[size_t(row)].category; }
    quint32 personId(qint64 row) const { return m_facts[size_t(row)].person; }
    // Whether "Bestand" reads exactly as these cents are written ("-1234,50").
    bool balanceReads(qint64 row, qint64 cents) const
    {
        const Facts& facts = m_facts[size_t(row)];
        return (facts.flags & PlainBestand) && facts.bestand == cents;
    }
    const NameTable& categories() const { return m_categories; }
    // Each category id the rows hold, in the order of its first row.
    std::vector<quint32> categoriesInRowOrder() const;
    const NameTable& persons() const { return m_persons; }
    // "Datum" and "Beleg" as one number ordered as the date index orders their texts:
    // day * 10^8 + receipt, where the date is plain and the receipt has at most 8 digits
    // and nothing else; -1 otherwise.
    qint64 plainDateKey(qint64 row) const;
    // The largest countable receipt number and ID; nullopt-like `found` false when none.
    qint64 highestBeleg(bool& found) const;
    qint64 highestId(bool& found) const;

private:
    enum Flag : quint8 {
        Unindexed = 1,     // a field outside the span table: values are searched in the text
        PlainDate = 2,     // "dd.mm.yyyy", a valid date
        EinNotBlank = 4,   // "Ein" holds more than blanks: it decides the balance
        HasBeleg = 8,
        HasId = 16,
        PlainReceipt = 32,  // "Beleg" holds 0 to 8 digits and nothing else
        PlainBestand = 64,  // "Bestand" is cents as the balance pass writes them
        Blank = 128,       // nothing but blanks, so no field
    };
    struct Facts {
        qint64 ein = 0;
        qint64 aus = 0;
        qint64 beleg = 0;
        qint64 id = 0;
        qint64 bestand = 0;
        qint32 day = NoDay;
        quint32 category = 0;
        quint32 person = 0;
        quint32 spanStart = 0;  // first entry in m_spans
        quint8 spanCount = 0;
        quint8 flags = 0;
    };
    struct Highest {
        qint64 value = 0;
        bool found = false;
        bool valid = true;
    };

    // Where deriving rows puts field places and names: the list's own tables, or those
    // of one part while several parts of the rows are derived at once.
    struct Tables {
        std::vector<quint32>& spans;
        NameTable& categories;
        NameTable& persons;
    };

    // Derives every row of `fresh`, a list of its own, and takes the result in: this list
    // changes only once all is derived.
    void takeDerived(RowList& fresh) const;
    void deriveAll() const;
    void deriveInParts(size_t parts) const;
    // Places and typed values of one row, in the list's own tables; counted apart.
    void derive(Facts& facts, const QString& row) const;
    void locate(Facts& facts, const QString& row, std::vector<quint32>& spans) const;
    void type(Facts& facts, const QString& row, const Tables& tables) const;
    void countIn(const Facts& facts) const;
    void countOut(const Facts& facts) const;
    QStringView valueIn(const Facts& facts, const QString& row, const FieldKey& key) const;
    QStringView valueIn(const Facts& facts, const QString& row, const FieldKey& key,
                        const std::vector<quint32>& spans) const;
    qint64 highest(Highest& cache, Flag flag, qint64 Facts::*value, bool& found) const;
    void compactSpans() const;

    QStringList m_rows;
    mutable std::vector<Facts> m_facts;
    mutable std::vector<quint32> m_spans;  // per stored field: number (8 bits), start, length (12 bits each)
    mutable size_t m_deadSpans = 0;
    mutable TypedFields m_fields;
    mutable NameTable m_categories;
    mutable NameTable m_persons;
    mutable Highest m_highestBeleg;
    mutable Highest m_highestId;
    mutable qsizetype m_blankRows = 0;
    quint64 m_changes = 0;
};

}  // namespace store
