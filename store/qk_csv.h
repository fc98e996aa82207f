#pragma once
// The sectioned record file that holds a ledger: magic line, header with field
// definitions and sections, data marker, one row per line.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "store/row_list.h"

namespace store {

inline constexpr QChar FieldSeparator = QChar(0x0001);  // between the fields of a row
inline constexpr QChar ValueSeparator = QChar(0x0008);  // between a field's number and value

class TCSVFieldDef {
public:
    QString Feldname;
    QString Nr;
    qint64 Minval = 0;
    qint64 MaxVal = 0;
    int Typ = 0;
    int NeedInput = 0;
    int CheckRange = 0;
};

class TcsvList {
public:
    TcsvList(QChar sep1 = FieldSeparator, QChar sep2 = ValueSeparator);

    TCSVFieldDef& AddFieldDef(const QString& fDescr);
    void NewcsvList(const QString& flds);
    QString GetNrStr(const QString& fldName) const;

    QString gfc(const QString& fldName, qint64 idx) const;
    // As gfc, without a copy: a view into the row, valid until DataList changes.
    QStringView gfcView(const QString& fldName, qint64 idx) const;
    QString sfc(const QString& fldName, const QString& newTxt, qint64 idx);
    void SetStr(QString& s, const QString& fldName, const QString& newTxt) const;
    QString GetStr(const QString& txt, const QString& fldName) const;
    QString AListgfc(const QStringList& aList, const QString& fldName, qint64 idx) const;
    QString AListsfc(QStringList& aList, const QString& fldName, const QString& newTxt, qint64 idx) const;

    // True when the file was accepted; a refused, missing or unreadable file leaves the
    // list exactly as it was. A file with the magic line but no data marker is read as
    // a ledger without rows (all its lines kept as header). Blank lines among the rows
    // are dropped: they are no bookings, and a save does not write them back. The file
    // is read into a list of its own, rows typed and all, and taken in whole: memory
    // that runs out throws std::bad_alloc with the list as it was.
    bool ReadcsvFile(const QString& fName, const QString& standard);
    // Everything the lists hold, exchanged whole, without allocating.
    void swap(TcsvList& other) noexcept;
    // Atomic write with one retry after 2 s (user commands held back meanwhile); true
    // only when the file was written. An empty name fails at once.
    bool SavecsvFile(const QString& fname);

    bool AddSection(const QString& secName);
    bool AddSectionKey(const QString& secName, const QString& key, const QString& initData);
    bool SetSectionKeyVal(const QString& secName, const QString& key, const QString& newData);
    QString GetSectionKeyVal(const QString& secName, const QString& key) const;

    void SortDic(const QString& direction);
    bool GetCsvField(TCSVFieldDef& csvField, const QString& fName) const;

    // The bytes SavecsvFile writes: byte-order mark, every line UTF-8 with a line feed.
    QByteArray fileBytes() const;
    // Drops the name-to-number cache; call after changing Fieldlist directly.
    void invalidateFieldCache();
    // Grows with every change of the rows or the field definitions (a definition
    // appended directly to Fieldlist included), so results derived from the list can
    // tell whether they still hold.
    quint64 changeCount() const;

    // Where a field is found, for passes that read one field of many rows: resolve the
    // name once, then read each row with value().
    FieldKey fieldKey(const QString& fldName) const;
    QStringView value(const FieldKey& key, qint64 idx) const;

    // Typed values of row idx (0 <= idx < DataList.size()), derived when the row was set:
    // "Datum" as a Julian day (RowList::NoDay unless it reads "dd.mm.yyyy" as a valid date).
    qint32 dayOf(qint64 idx) const;
    // "Ein" and "Aus" in cents; blanks and texts that are no number give 0.
    qint64 einCents(qint64 idx) const;
    qint64 ausCents(qint64 idx) const;
    // What the booking adds to the balance: "Ein" when it holds more than blanks, else
    // minus "Aus".
    qint64 balanceChange(qint64 idx) const;
    // "Kategorie" and "Person" as ids into the lists' name tables (0: empty).
    quint32 categoryId(qint64 idx) const;
    quint32 personId(qint64 idx) const;
    // Whether "Bestand" holds exactly the text the balance pass writes for these cents;
    // false for any other text, even one of the same amount.
    bool balanceReads(qint64 idx, qint64 cents) const;
    // The tables; an entry's uses() counts the rows that hold it now.
    const NameTable& categoryNames() const;
    const NameTable& personNames() const;
    // The texts of "Kategorie" the rows hold, each once, in the order of its first row.
    QStringList categoriesInRowOrder() const;
    // "Datum" and "Beleg" as one number that orders as the date index does, or -1 (see
    // RowList::plainDateKey).
    qint64 plainDateKey(qint64 idx) const;
    // The largest "Beleg" and "ID" that read as integers; found is false when none does.
    qint64 highestBeleg(bool& found) const;
    qint64 highestId(bool& found) const;

    QString TVHeader;
    RowList DataList;
    QStringList OrgList;
    QStringList sortList;
    QMap<int, QString> SortList2;
    std::vector<std::unique_ptr<TCSVFieldDef>> Fieldlist;
    int Datalistpos = 0;
    QChar tr1;
    QChar tr2;
    QStringList slFilter;

private:
    void refreshFieldCache() const;
    // The cache's entry for the name: valid until the next name is looked up.
    const FieldKey& cachedFieldKey(const QString& fldName) const;
    // The rows with their typed values current for the definitions.
    const RowList& typedRows() const;
    void readFieldDefinitions();
    void addMissingStandardFields(const QString& standard);
    // Index of the first header line of the section, or -1.
    qsizetype findSection(const QString& secName) const;
    // Index of the key's line inside the section that starts at sectionLine, or -1.
    qsizetype findSectionKey(qsizetype sectionLine, const QString& key) const;

    mutable QHash<QString, FieldKey> m_keyCache;   // upper-cased name -> where it is found
    mutable QHash<QString, FieldKey> m_nameCache;  // name as asked for -> same key
    mutable std::size_t m_cachedDefinitions = 0;  // Fieldlist.size() the caches were built for
    mutable bool m_cacheValid = false;
    mutable quint64 m_changeCount = 0;
};

// Appends one field (number, U+0008, value; U+0001 before it unless it is the first)
// to a record line under construction. Empty values and names that no definition has
// are skipped; separators and line breaks inside the value become blanks.
void AddField(const TcsvList& list, QString& line, const QString& fieldName, const QString& value);

// Separators and line breaks never reach a stored value: they become blanks.
QString cleanFieldValue(const QString& value);

// Whether the file's first line is the magic line, the reader's first test of a ledger,
// asked of the file's first bytes only; nullopt when they cannot be read (no regular
// file, no permission).
std::optional<bool> ledgerHead(const QString& path);
// As ledgerHead; false for a file that cannot be read.
bool startsAsLedger(const QString& path);

}  // namespace store
