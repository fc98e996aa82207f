#include "store/qk_csv.h"

#include "platform/sanitize.h"
#include "platform/text_file.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

#include <QStringView>
#include <algorithm>
#include <optional>
#include <utility>

namespace store {

namespace {

const QString MagicLine = QStringLiteral("@csv-trevanik-file");
const QString DataMarker = QStringLiteral("@csv-datalist");
const QString DefinitionMarker = QStringLiteral("@csv-fielddef");
const QString SectionPrefix = QStringLiteral("@csv-Section:");

constexpr unsigned RetryDelayMs = 2000;

// Any line that starts with this ends a definition block or a section.
bool isControlLine(const QString& line)
{
    return line.startsWith(u"@csv-");
}

bool isDefinitionMarker(const QString& line)
{
    return line.compare(DefinitionMarker, Qt::CaseInsensitive) == 0;
}

// Definition keys are matched with only A to Z folded.
QString asciiLower(const QString& s)
{
    QString lowered = s;
    for (QChar& ch : lowered) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return lowered;
}

struct ValueSpan {
    qsizetype start;
    qsizetype length;
};

// Plain UTF-16 loops: this runs for every field read, and Qt's general string
// compare and search cost more than the few characters of a key or a field.
bool keyAt(const char16_t* text, qsizetype available, QStringView key)
{
    if (available < key.size())
        return false;
    const char16_t* wanted = key.utf16();
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (text[i] != wanted[i])
            return false;
    }
    return true;
}

qsizetype fieldEnd(const char16_t* text, qsizetype from, qsizetype size, char16_t separator)
{
    while (from < size && text[from] != separator)
        ++from;
    return from;
}

// Where the value of the field with sepKey (tr1 + number + tr2) stands in row. The
// key must open the row or follow tr1, so field 3 never matches inside field 13.
std::optional<ValueSpan> locateValue(QStringView row, QStringView sepKey)
{
    const char16_t separator = sepKey.front().unicode();
    const QStringView key = sepKey.mid(1);
    const char16_t* text = row.utf16();
    const qsizetype size = row.size();
    qsizetype field = 0;  // where the field being looked at starts
    while (!keyAt(text + field, size - field, key)) {
        field = fieldEnd(text, field, size, separator) + 1;
        if (field > size)
            return std::nullopt;
    }
    const qsizetype start = field + key.size();
    return ValueSpan{start, fieldEnd(text, start, size, separator) - start};
}

QStringView valueViewIn(QStringView row, const QString& sepKey)
{
    if (sepKey.isEmpty())
        return {};
    const auto span = locateValue(row, sepKey);
    return span ? row.sliced(span->start, span->length) : QStringView();
}

QString valueIn(const QString& row, const QString& sepKey)
{
    return valueViewIn(row, sepKey).toString();
}

// Replaces a stored field's value in place; adds a missing field only for a value.
void setValueIn(QString& row, const QString& sepKey, const QString& newTxt)
{
    const QString value = cleanFieldValue(newTxt);
    if (const auto span = locateValue(row, sepKey)) {
        if (QStringView(row).sliced(span->start, span->length) != value)
            row.replace(span->start, span->length, value);
        return;
    }
    if (value.isEmpty())
        return;
    const QStringView key = row.isEmpty() ? QStringView(sepKey).mid(1) : QStringView(sepKey);
    row.reserve(row.size() + key.size() + value.size());  // one allocation for both parts
    row += key;
    row += value;
}

// The key of a name as asked for, looked up once by its upper-case form. A reference
// into the cache, so that a field read does not copy it; valid until the next lookup.
const QString& cachedKey(QHash<QString, QString>& names, const QHash<QString, QString>& keys,
                         const QString& fldName)
{
    auto known = names.constFind(fldName);
    if (known == names.cend())
        known = names.insert(fldName, keys.value(fldName.toUpper()));
    return *known;
}

bool isRow(const QStringList& rows, qint64 idx)
{
    return idx >= 0 && idx < rows.size();
}

QString definitionLine(QChar tr1, QChar tr2, const QString& name, qint64 number)
{
    return QStringLiteral("Feldname") + tr2 + name + tr1 + QStringLiteral("Nr") + tr2
           + QString::number(number);
}

}  // namespace

QString cleanFieldValue(const QString& value)
{
    // Most values hold none of these: they are kept as they are, without a copy.
    const auto forbidden = [](QChar c) {
        return c == FieldSeparator || c == ValueSeparator || c == u'\r' || c == u'\n';
    };
    if (std::none_of(value.cbegin(), value.cend(), forbidden))
        return value;
    static const QString separators = QString(FieldSeparator) + ValueSeparator;
    return platform::replaceChars(platform::lineBreaksToBlank(value), separators);
}

void AddField(const TcsvList& list, QString& line, const QString& fieldName, const QString& value)
{
    if (value.isEmpty())
        return;
    const QString number = list.GetNrStr(fieldName);
    if (number.isEmpty())
        return;  // a field without a number could never be read back
    if (!line.isEmpty())
        line += list.tr1;
    line += number + list.tr2 + cleanFieldValue(value);
}

TcsvList::TcsvList(QChar sep1, QChar sep2) : tr1(sep1), tr2(sep2) {}

TCSVFieldDef& TcsvList::AddFieldDef(const QString& fDescr)
{
    auto definition = std::make_unique<TCSVFieldDef>();
    const int tokens = TokenCount(tr1, fDescr);
    for (int i = 1; i <= tokens; ++i) {
        const QString token = GetToken(tr1, fDescr, i);
        const QString key = asciiLower(GetToken(tr2, token, 1));
        if (key == u"feldname")
            definition->Feldname = GetToken(tr2, token, 2);
        else if (key == u"nr")
            definition->Nr = GetToken(tr2, token, 2);
    }
    Fieldlist.push_back(std::move(definition));
    invalidateFieldCache();
    return *Fieldlist.back();
}

void TcsvList::NewcsvList(const QString& flds)
{
    Fieldlist.clear();
    DataList.clear();
    sortList.clear();
    slFilter.clear();
    OrgList = QStringList{MagicLine, DefinitionMarker};
    const int names = TokenCount(FieldSeparator, flds);
    for (int i = 1; i <= names; ++i) {
        const QString line = definitionLine(tr1, tr2, GetToken(FieldSeparator, flds, i), i);
        AddFieldDef(line);
        OrgList.append(line);
    }
    invalidateFieldCache();
}

void TcsvList::invalidateFieldCache()
{
    m_cacheValid = false;
    noteChange();
}

void TcsvList::refreshFieldCache() const
{
    // Appends made directly to Fieldlist show up as a changed size.
    if (m_cacheValid && m_cachedDefinitions == Fieldlist.size())
        return;
    m_keyCache.clear();
    m_nameCache.clear();
    for (const auto& definition : Fieldlist) {
        const QString upper = definition->Feldname.toUpper();
        if (!m_keyCache.contains(upper))  // the first definition of a name wins
            m_keyCache.insert(upper, tr1 + definition->Nr + tr2);
    }
    m_cachedDefinitions = Fieldlist.size();
    m_cacheValid = true;
}

QString TcsvList::fieldKey(const QString& fldName) const
{
    refreshFieldCache();
    return cachedKey(m_nameCache, m_keyCache, fldName);
}

QString TcsvList::GetNrStr(const QString& fldName) const
{
    const QString key = fieldKey(fldName);
    return key.isEmpty() ? QString() : key.mid(1, key.size() - 2);
}

QString TcsvList::gfc(const QString& fldName, qint64 idx) const
{
    return AListgfc(DataList, fldName, idx);
}

QString TcsvList::sfc(const QString& fldName, const QString& newTxt, qint64 idx)
{
    return AListsfc(DataList, fldName, newTxt, idx);
}

void TcsvList::SetStr(QString& s, const QString& fldName, const QString& newTxt) const
{
    const QString key = fieldKey(fldName);
    if (!key.isEmpty())
        setValueIn(s, key, newTxt);
}

QString TcsvList::GetStr(const QString& txt, const QString& fldName) const
{
    return valueIn(txt, fieldKey(fldName));
}

QString TcsvList::AListgfc(const QStringList& aList, const QString& fldName, qint64 idx) const
{
    if (!isRow(aList, idx))
        return {};
    refreshFieldCache();
    return valueIn(aList.at(idx), cachedKey(m_nameCache, m_keyCache, fldName));
}

QStringView TcsvList::gfcView(const QString& fldName, qint64 idx) const
{
    if (!isRow(DataList, idx))
        return {};
    refreshFieldCache();
    return valueViewIn(DataList.at(idx), cachedKey(m_nameCache, m_keyCache, fldName));
}

QString TcsvList::AListsfc(QStringList& aList, const QString& fldName, const QString& newTxt,
                           qint64 idx) const
{
    if (!isRow(aList, idx))
        return {};
    SetStr(aList[idx], fldName, newTxt);
    if (&aList == &DataList)
        ++m_changeCount;
    return aList.at(idx);
}

bool TcsvList::ReadcsvFile(const QString& fName, const QString& standard)
{
    if (fName.isEmpty())
        return false;
    const std::optional<QStringList> lines = platform::readTextLines(fName);
    if (!lines || lines->isEmpty() || lines->first() != MagicLine)
        return false;

    // Parse into a list of its own, so a failure cannot leave this one half-filled.
    // Without a data marker every line is header: the file's lines are all kept.
    TcsvList parsed(tr1, tr2);
    const qsizetype marker = lines->indexOf(DataMarker);
    parsed.OrgList = marker < 0 ? *lines : lines->mid(0, marker);
    if (marker >= 0)
        parsed.DataList = lines->mid(marker + 1);
    parsed.readFieldDefinitions();
    if (!standard.isEmpty())
        parsed.addMissingStandardFields(standard);
    const QString filter = parsed.GetSectionKeyVal(QStringLiteral("Options"),
                                                   QStringLiteral("TableFilter"));
    parsed.slFilter = platform::splitLines(QString(filter).replace(QChar(0x0002), u'\n'));

    OrgList = std::move(parsed.OrgList);
    DataList = std::move(parsed.DataList);
    Fieldlist = std::move(parsed.Fieldlist);
    slFilter = std::move(parsed.slFilter);
    sortList.clear();
    invalidateFieldCache();
    return true;
}

void TcsvList::readFieldDefinitions()
{
    const auto marker = std::find_if(OrgList.cbegin(), OrgList.cend(), isDefinitionMarker);
    if (marker == OrgList.cend())
        return;
    for (auto line = marker + 1; line != OrgList.cend() && !isControlLine(*line); ++line)
        AddFieldDef(*line);
}

void TcsvList::addMissingStandardFields(const QString& standard)
{
    const int names = TokenCount(FieldSeparator, standard);
    for (int i = 1; i <= names; ++i) {
        const QString name = GetToken(FieldSeparator, standard, i);
        const QString lowered = name.toLower();
        qint64 highest = 0;
        bool defined = false;
        for (const auto& definition : Fieldlist) {
            defined = defined || definition->Feldname.toLower() == lowered;
            bool isNumber = false;
            const qint64 number = definition->Nr.toLongLong(&isNumber);
            highest = std::max(highest, isNumber ? number : 0);
        }
        if (defined)
            continue;
        const QString line = definitionLine(tr1, tr2, name, highest + 1);
        AddFieldDef(line);
        const auto marker = std::find_if(OrgList.cbegin(), OrgList.cend(), isDefinitionMarker);
        if (marker != OrgList.cend())
            OrgList.insert(marker - OrgList.cbegin() + 1, line);
    }
}

QStringList TcsvList::fileLines() const
{
    QStringList lines;
    lines.reserve(OrgList.size() + 1 + DataList.size());
    lines << OrgList << DataMarker << DataList;
    return lines;
}

bool TcsvList::SavecsvFile(const QString& fname)
{
    if (fname.isEmpty())
        return false;
    const QStringList lines = fileLines();
    if (platform::writeTextLines(fname, lines))
        return true;
    // A file briefly held by another program often frees up: one more try.
    Delay(RetryDelayMs, true);
    return platform::writeTextLines(fname, lines);
}

qsizetype TcsvList::findSection(const QString& secName) const
{
    const QString sectionLine = SectionPrefix + secName;
    for (qsizetype i = 0; i < OrgList.size(); ++i) {
        if (OrgList.at(i).compare(sectionLine, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype TcsvList::findSectionKey(qsizetype sectionLine, const QString& key) const
{
    const QString keyPrefix = key + u'=';
    for (qsizetype i = sectionLine + 1; i < OrgList.size() && !isControlLine(OrgList.at(i)); ++i) {
        if (OrgList.at(i).startsWith(keyPrefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool TcsvList::AddSection(const QString& secName)
{
    OrgList.append(SectionPrefix + cleanFieldValue(secName));
    return false;
}

bool TcsvList::AddSectionKey(const QString& secName, const QString& key, const QString& initData)
{
    const QString keyLine = cleanFieldValue(key) + u'=' + cleanFieldValue(initData);
    const qsizetype section = findSection(cleanFieldValue(secName));
    if (section < 0) {
        AddSection(secName);
        OrgList.append(keyLine);
    } else {
        OrgList.insert(section + 1, keyLine);
    }
    return true;
}

bool TcsvList::SetSectionKeyVal(const QString& secName, const QString& key, const QString& newData)
{
    const QString cleanKey = cleanFieldValue(key);
    const qsizetype section = findSection(cleanFieldValue(secName));
    const qsizetype keyLine = section < 0 ? -1 : findSectionKey(section, cleanKey);
    if (keyLine < 0)
        return AddSectionKey(secName, cleanKey, newData);
    OrgList[keyLine] = cleanKey + u'=' + cleanFieldValue(newData);
    return true;
}

QString TcsvList::GetSectionKeyVal(const QString& secName, const QString& key) const
{
    const qsizetype section = findSection(secName);
    const qsizetype keyLine = section < 0 ? -1 : findSectionKey(section, key);
    return keyLine < 0 ? QString() : OrgList.at(keyLine).mid(key.size() + 1);
}

void TcsvList::SortDic(const QString& /*direction*/)
{
    // SortList2 iterates in key order whatever the order of insertion, so putting its
    // pairs back sorted by value leaves it exactly as it is.
}

bool TcsvList::GetCsvField(TCSVFieldDef& csvField, const QString& fName) const
{
    const auto found = std::find_if(Fieldlist.cbegin(), Fieldlist.cend(),
                                    [&](const auto& definition) { return definition->Feldname == fName; });
    if (found == Fieldlist.cend())
        return false;
    csvField = **found;
    return true;
}

}  // namespace store
