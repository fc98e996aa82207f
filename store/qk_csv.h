#pragma once
// The sectioned record file that holds a ledger: magic line, header with field
// definitions and sections, data marker, one row per line.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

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
    QString sfc(const QString& fldName, const QString& newTxt, qint64 idx);
    void SetStr(QString& s, const QString& fldName, const QString& newTxt) const;
    QString GetStr(const QString& txt, const QString& fldName) const;
    QString AListgfc(const QStringList& aList, const QString& fldName, qint64 idx) const;
    QString AListsfc(QStringList& aList, const QString& fldName, const QString& newTxt, qint64 idx) const;

    // True when the file was accepted; a refused or unreadable file leaves the list
    // exactly as it was. Never throws.
    bool ReadcsvFile(const QString& fName, const QString& standard);
    // Atomic write with one retry after 2 s; returns the real result.
    bool SavecsvFile(const QString& fname);

    bool AddSection(const QString& secName);
    bool AddSectionKey(const QString& secName, const QString& key, const QString& initData);
    bool SetSectionKeyVal(const QString& secName, const QString& key, const QString& newData);
    QString GetSectionKeyVal(const QString& secName, const QString& key) const;

    void SortDic(const QString& direction);
    bool GetCsvField(TCSVFieldDef& csvField, const QString& fName) const;

    // The lines SavecsvFile writes.
    QStringList fileLines() const;
    // Drops the name-to-number cache; call after changing Fieldlist directly.
    void invalidateFieldCache();

    QString TVHeader;
    QStringList DataList;
    QStringList OrgList;
    QStringList sortList;
    QMap<int, QString> SortList2;
    std::vector<std::unique_ptr<TCSVFieldDef>> Fieldlist;
    int Datalistpos = 0;
    QChar tr1;
    QChar tr2;
    QStringList slFilter;

private:
    // The field's number followed by tr2, or empty when no definition has the name.
    QString fieldKey(const QString& fldName) const;

    mutable QHash<QString, QString> m_keyCache;  // upper-cased name -> number + tr2
};

// Appends one field (number, U+0008, value; U+0001 before it unless it is the first)
// to a record line under construction. Empty values are skipped; separators and line
// breaks inside the value become blanks.
void AddField(const TcsvList& list, QString& line, const QString& fieldName, const QString& value);

// Separators and line breaks never reach a stored value: they become blanks.
QString cleanFieldValue(const QString& value);

}  // namespace store
