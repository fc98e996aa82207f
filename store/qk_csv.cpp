/*
 * Keeps a ledger file in three parts: OrgList holds the header lines (the magic line, field
 * definitions and named sections), Fieldlist holds the definitions from field name to number, and
 * DataList holds the rows. Each row is a tr1-separated list of fields, each field a number, tr2
 * and a value. Reading goes through ledgerHead, readTextLines and parsing into a separate
 * TcsvList, which is then swapped in, so a failure leaves this list as it was. Field lookups use a
 * cache keyed by upper-case name; it is rebuilt after invalidateFieldCache or a change in
 * Fieldlist's size, and each rebuild hands the separators and typed-field keys to DataList.
 */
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
    // A case-sensitive prefix test, unlike the compare for the definition marker.
    return line.startsWith(u"@csv-");
}

bool isDefinitionMarker(const QString& line)
{
    return line.compare(DefinitionMarker, Qt::CaseInsensitive) == 0;
}

// Definition keys are matched with only A to Z folded.
QString asciiLower(const QString& s)
{
    // Folds only A to Z, so key matching does not depend on the locale: "FeldName" becomes
    // "feldname", and "Ä" stays as it is.
    QString lowered = s;
    for (QChar& ch : lowered) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return lowered;
}

QStringView valueViewIn(QStringView row, const QString& sepKey)
{
    // An empty key stands for an unknown field, which reads as empty.
    if (sepKey.isEmpty())
        return {};
    const ValueSpan span = findValue(row, sepKey);
    return span.found() ? row.sliced(span.start, span.length) : QStringView();
}

// Replaces a stored field's value in place; adds a missing field only for a value.
void setValueIn(QString& row, const QString& sepKey, const QString& newTxt)
{
    const QString value = cleanFieldValue(newTxt);
    if (const ValueSpan span = findValue(row, sepKey); span.found()) {
        // Only a different value is written; an unchanged row keeps its shared data, and sfc
        // relies on that.
        if (QStringView(row).sliced(span.start, span.length) != value)
            row.replace(span.start, span.length, value);
        return;
    }
    // A missing field is not added to hold nothing, so clearing an absent field leaves the row
    // alone.
    if (value.isEmpty())
        return;
    // sepKey is tr1, the number and tr2. With the separators ';' and '=', key ";3=" adds "3=v" to
    // an empty row and ";3=v" to any other row.
    const QStringView key = row.isEmpty() ? QStringView(sepKey).mid(1) : QStringView(sepKey);
    row.reserve(row.size() + key.size() + value.size());  // one allocation for both parts
    row += key;
    row += value;
}

bool isRow(const QStringList& rows, qint64 idx)
{
    return idx >= 0 && idx < rows.size();
}


QString definitionLine(QChar tr1, QChar tr2, const QString& name, qint64 number)
{
    // With ';' and '=', the name Datum and the number 2 give "Feldname=Datum;Nr=2", which
    // AddFieldDef parses back.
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
    // Line breaks become blanks first, then the two separators are replaced.
    return platform::replaceChars(platform::lineBreaksToBlank(value), separators);
}

void AddField(const TcsvList& list, QString& line, const QString& fieldName, const QString& value)
{
    if (value.isEmpty())
        return;
    const QString number = list.GetNrStr(fieldName);
    // Also the case for an unknown field.
    if (number.isEmpty())
        return;  // a field without a number could never be read back
    // The first field gets no leading separator.
    if (!line.isEmpty())
        line += list.tr1;
    line += number + list.tr2 + cleanFieldValue(value);
}

TcsvList::TcsvList(QChar sep1, QChar sep2) : tr1(sep1), tr2(sep2)
{
    // Run even with no definitions, so that DataList holds the separators from the start.
    refreshFieldCache();  // the rows learn the separators
}

TCSVFieldDef& TcsvList::AddFieldDef(const QString& fDescr)
{
    auto definition = std::make_unique<TCSVFieldDef>();
    const int tokens = TokenCount(tr1, fDescr);
    // Splits each tr1 part at tr2. Keys other than the two known ones are ignored, a key that is
    // not there leaves its member as it was, and a key given twice keeps its last value.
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
    // Each definition sits in its own allocation, so this reference stays valid when more are
    // appended.
    return *Fieldlist.back();
}

void TcsvList::NewcsvList(const QString& flds)
{
    Fieldlist.clear();
    DataList.clear();
    sortList.clear();
    slFilter.clear();
    // Every new list starts with the magic line and the definition marker, the header that reading
    // expects.
    OrgList = QStringList{MagicLine, DefinitionMarker};
    const int names = TokenCount(FieldSeparator, flds);
    for (int i = 1; i <= names; ++i) {
        const QString line = definitionLine(tr1, tr2, GetToken(FieldSeparator, flds, i), i);
        AddFieldDef(line);
        // OrgList gets the same lines, so a saved file reads back the same definitions.
        OrgList.append(line);
    }
    // With no names AddFieldDef never runs, and this call alone drops the old cache.
    invalidateFieldCache();
}

void TcsvList::invalidateFieldCache()
{
    m_cacheValid = false;
    m_changeCount = nextChangeStamp();
}

void TcsvList::refreshFieldCache() const
{
    // Appends made directly to Fieldlist show up as a changed size.
    if (m_cacheValid && m_cachedDefinitions == Fieldlist.size())
        return;
    if (m_cacheValid)
        m_changeCount = nextChangeStamp();
    m_keyCache.clear();
    m_nameCache.clear();
    for (const auto& definition : Fieldlist) {
        const QString upper = definition->Feldname.toUpper();
        // Names are matched by their upper-case form, so "datum" and "Datum" share one entry.
        if (!m_keyCache.contains(upper))  // the first definition of a name wins
            m_keyCache.insert(upper, {plainFieldNumber(definition->Nr), tr1 + definition->Nr + tr2});
    }
    m_cachedDefinitions = Fieldlist.size();
    m_cacheValid = true;

    TypedFields typed;
    typed.tr1 = tr1;
    typed.tr2 = tr2;
    // A name without a definition gives a default FieldKey, whose empty key reads as a missing
    // field.
    const auto key = [this](const char16_t* name) { return m_keyCache.value(QString::fromUtf16(name).toUpper()); };
    typed.datum = key(u"Datum");
    typed.ein = key(u"Ein");
    typed.aus = key(u"Aus");
    typed.kategorie = key(u"Kategorie");
    typed.person = key(u"Person");
    typed.beleg = key(u"Beleg");
    typed.id = key(u"ID");
    typed.bestand = key(u"Bestand");
    DataList.setTypedFields(typed);
}

FieldKey TcsvList::fieldKey(const QString& fldName) const
{
    return cachedFieldKey(fldName);
}

const FieldKey& TcsvList::cachedFieldKey(const QString& fldName) const
{
    refreshFieldCache();
    // Looked up once by its upper-case form; a reference into the cache, so that a
    // field read does not copy it.
    auto known = m_nameCache.constFind(fldName);
    if (known == m_nameCache.cend())
        known = m_nameCache.insert(fldName, m_keyCache.value(fldName.toUpper()));
    return *known;
}

quint64 TcsvList::changeCount() const
{
    refreshFieldCache();
    // The later of this list's own stamp and the rows' stamp.
    return std::max(m_changeCount, DataList.changeCount());
}

const RowList& TcsvList::typedRows() const
{
    refreshFieldCache();
    return DataList;
}

QString TcsvList::GetNrStr(const QString& fldName) const
{
    const QString& key = cachedFieldKey(fldName).sepKey;
    // Strips the leading tr1 and the trailing tr2: ";3=" gives "3"; an unknown field gives an
    // empty string.
    return key.isEmpty() ? QString() : key.mid(1, key.size() - 2);
}

QStringView TcsvList::value(const FieldKey& key, qint64 idx) const
{
    return DataList.value(idx, key);
}

QString TcsvList::gfc(const QString& fldName, qint64 idx) const
{
    return gfcView(fldName, idx).toString();
}

QStringView TcsvList::gfcView(const QString& fldName, qint64 idx) const
{
    // An index out of range reads as empty instead of failing.
    if (!isRow(DataList, idx))
        return {};
    return DataList.value(idx, cachedFieldKey(fldName));
}

QString TcsvList::sfc(const QString& fldName, const QString& newTxt, qint64 idx)
{
    if (!isRow(DataList, idx))
        return {};
    const QString& key = cachedFieldKey(fldName).sepKey;
    if (!key.isEmpty()) {
        // A shared copy: setValueIn detaches it only when it writes.
        QString row = DataList.at(idx);
        setValueIn(row, key, newTxt);
        // The row is replaced only when its data changed, so a write of the same value leaves
        // DataList untouched.
        if (row.constData() != DataList.at(idx).constData())
            DataList.replace(idx, row);
    }
    // Returns the row's whole text; an unknown field leaves the row as it was.
    return DataList.at(idx);
}

void TcsvList::SetStr(QString& s, const QString& fldName, const QString& newTxt) const
{
    const QString& key = cachedFieldKey(fldName).sepKey;
    if (!key.isEmpty())
        setValueIn(s, key, newTxt);
}

QString TcsvList::GetStr(const QString& txt, const QString& fldName) const
{
    return valueViewIn(txt, cachedFieldKey(fldName).sepKey).toString();
}

QString TcsvList::AListgfc(const QStringList& aList, const QString& fldName, qint64 idx) const
{
    // The list's own rows are read through gfc and the field cache instead of a second parse.
    if (&aList == &DataList.rows())
        return gfc(fldName, idx);
    if (!isRow(aList, idx))
        return {};
    return valueViewIn(aList.at(idx), cachedFieldKey(fldName).sepKey).toString();
}

QString TcsvList::AListsfc(QStringList& aList, const QString& fldName, const QString& newTxt,
                           qint64 idx) const
{
    if (!isRow(aList, idx))
        return {};
    SetStr(aList[idx], fldName, newTxt);
    return aList.at(idx);
}

qint32 TcsvList::dayOf(qint64 idx) const { return typedRows().day(idx); }
qint64 TcsvList::einCents(qint64 idx) const { return typedRows().einCents(idx); }
qint64 TcsvList::ausCents(qint64 idx) const { return typedRows().ausCents(idx); }
qint64 TcsvList::balanceChange(qint64 idx) const
{
    const RowList& rows = typedRows();
    // Income counts as positive, spending as negative: a booking with 1250 cents in Aus gives
    // -1250.
    return rows.einDecides(idx) ? rows.einCents(idx) : -rows.ausCents(idx);
}
quint32 TcsvList::categoryId(qint64 idx) const { return typedRows().categoryId(idx); }
quint32 TcsvList::personId(qint64 idx) const { return typedRows().personId(idx); }
bool TcsvList::balanceReads(qint64 idx, qint64 cents) const { return typedRows().balanceReads(idx, cents); }
const NameTable& TcsvList::categoryNames() const { return typedRows().categories(); }
const NameTable& TcsvList::personNames() const { return typedRows().persons(); }
QStringList TcsvList::categoriesInRowOrder() const
{
    const RowList& rows = typedRows();
    QStringList categories;
    for (const quint32 id : rows.categoriesInRowOrder())
        categories.append(rows.categories().name(id));
    return categories;
}

qint64 TcsvList::plainDateKey(qint64 idx) const { return typedRows().plainDateKey(idx); }
qint64 TcsvList::highestBeleg(bool& found) const { return typedRows().highestBeleg(found); }
qint64 TcsvList::highestId(bool& found) const { return typedRows().highestId(found); }

bool TcsvList::ReadcsvFile(const QString& fName, const QString& standard)
{
    // Only a file that begins as a ledger is read whole: a large file of another
    // kind is refused after its first bytes.
    if (fName.isEmpty() || ledgerHead(fName) != true)
        return false;
    std::optional<QStringList> lines = platform::readTextLines(fName);
    // The first line must be exactly the magic line.
    if (!lines || lines->isEmpty() || lines->first() != MagicLine)
        return false;

    // Parse into a list of its own, so a failure cannot leave this one half-filled.
    // Without a data marker every line is header: the file's lines are all kept.
    // The lines are moved, not copied: Qt's copy of a part of a list (mid, sliced) writes
    // through a null pointer when the memory runs out, where an append throws.
    QStringList fileRows = std::move(*lines);
    TcsvList parsed(tr1, tr2);
    // An exact, case-sensitive match; the first occurrence splits header from data.
    const qsizetype marker = fileRows.indexOf(DataMarker);
    if (marker < 0) {
        parsed.OrgList.swap(fileRows);
    } else {
        for (qsizetype line = 0; line < marker; ++line)
            parsed.OrgList.append(fileRows.at(line));
        fileRows.remove(0, marker + 1);
    }
    parsed.readFieldDefinitions();
    if (!standard.isEmpty())
        parsed.addMissingStandardFields(standard);
    // Definitions come first, so that the standard fields are numbered after those already in the
    // file.
    const QString filter = parsed.GetSectionKeyVal(QStringLiteral("Options"),
                                                   QStringLiteral("TableFilter"));
    // The stored filter keeps its line breaks as that control character; they are restored here
    // before the split.
    parsed.slFilter = platform::splitLines(QString(filter).replace(QChar(0x0002), u'\n'));

    // The rows are typed for the definitions just read, still apart from this list.
    parsed.refreshFieldCache();
    parsed.DataList = std::move(fileRows);
    // A blank line (a text editor's last line, say) is no booking.
    parsed.DataList.removeBlankRows();
    // This list takes over the parsed contents, and its old contents leave with parsed.
    swap(parsed);
    // A new stamp, so readers of changeCount see that the ledger was replaced.
    m_changeCount = nextChangeStamp();
    return true;
}

void TcsvList::swap(TcsvList& other) noexcept
{
    // The caches and the separators move together with the definitions, so cached keys keep
    // matching the rows.
    TVHeader.swap(other.TVHeader);
    DataList.swap(other.DataList);
    OrgList.swap(other.OrgList);
    sortList.swap(other.sortList);
    SortList2.swap(other.SortList2);
    Fieldlist.swap(other.Fieldlist);
    std::swap(Datalistpos, other.Datalistpos);
    std::swap(tr1, other.tr1);
    std::swap(tr2, other.tr2);
    slFilter.swap(other.slFilter);
    m_keyCache.swap(other.m_keyCache);
    m_nameCache.swap(other.m_nameCache);
    std::swap(m_cachedDefinitions, other.m_cachedDefinitions);
    std::swap(m_cacheValid, other.m_cacheValid);
    std::swap(m_changeCount, other.m_changeCount);
}

void TcsvList::readFieldDefinitions()
{
    // The first marker, in any case. Definitions run up to the next control line or the end;
    // without a marker there are none.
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
            // Names are compared in lower case; a number that does not parse counts as 0 for the
            // highest.
            defined = defined || definition->Feldname.toLower() == lowered;
            bool isNumber = false;
            const qint64 number = definition->Nr.toLongLong(&isNumber);
            highest = std::max(highest, isNumber ? number : 0);
        }
        if (defined)
            continue;
        // With numbers 1 to 12 defined, a missing name gets 13, and the next gets 14, since the
        // new definition now counts too.
        const QString line = definitionLine(tr1, tr2, name, highest + 1);
        AddFieldDef(line);
        const auto marker = std::find_if(OrgList.cbegin(), OrgList.cend(), isDefinitionMarker);
        // Each new line goes directly below the marker, so later additions stand above earlier
        // ones. Without a marker, the definition exists only in Fieldlist.
        if (marker != OrgList.cend())
            OrgList.insert(marker - OrgList.cbegin() + 1, line);
    }
}

QByteArray TcsvList::fileBytes() const
{
    const QStringList marker{DataMarker};
    // The file is the header, the data marker and the rows, in that order.
    return platform::textFileBytes({OrgList, marker, DataList.rows()});
}

bool TcsvList::SavecsvFile(const QString& fname)
{
    if (fname.isEmpty())
        return false;
    // The bytes are built once and reused for the retry.
    const QByteArray bytes = fileBytes();
    if (platform::writeFileBytes(fname, bytes))
        return true;
    // A file briefly held by another program often frees up: one more try.
    Delay(RetryDelayMs, true);
    return platform::writeFileBytes(fname, bytes);
}

qsizetype TcsvList::findSection(const QString& secName) const
{
    const QString sectionLine = SectionPrefix + secName;
    // The whole line is compared without regard to case; the first match wins, and -1 means none.
    for (qsizetype i = 0; i < OrgList.size(); ++i) {
        if (OrgList.at(i).compare(sectionLine, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype TcsvList::findSectionKey(qsizetype sectionLine, const QString& key) const
{
    const QString keyPrefix = key + u'=';
    // Only the section's own lines are searched, up to the next control line. The prefix "key=" is
    // matched without regard to case.
    for (qsizetype i = sectionLine + 1; i < OrgList.size() && !isControlLine(OrgList.at(i)); ++i) {
        if (OrgList.at(i).startsWith(keyPrefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

bool TcsvList::AddSection(const QString& secName)
{
    // Appended at the end without checking for an existing section of the same name.
    OrgList.append(SectionPrefix + cleanFieldValue(secName));
    return false;
}

bool TcsvList::AddSectionKey(const QString& secName, const QString& key, const QString& initData)
{
    const QString keyLine = cleanFieldValue(key) + u'=' + cleanFieldValue(initData);
    const qsizetype section = findSection(cleanFieldValue(secName));
    if (section < 0) {
        // AddSection cleans the name itself, so the raw name is passed on.
        AddSection(secName);
        OrgList.append(keyLine);
    } else {
        // The new key goes directly below the section line, ahead of the keys already there.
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
    // The key is written as cleaned, and the rest of the old line is replaced.
    OrgList[keyLine] = cleanKey + u'=' + cleanFieldValue(newData);
    return true;
}

QString TcsvList::GetSectionKeyVal(const QString& secName, const QString& key) const
{
    const qsizetype section = findSection(secName);
    const qsizetype keyLine = section < 0 ? -1 : findSectionKey(section, key);
    // The value is what follows "key=": "TableFilter=abc" gives "abc". A missing section or key
    // gives an empty string.
    return keyLine < 0 ? QString() : OrgList.at(keyLine).mid(key.size() + 1);
}

void TcsvList::SortDic(const QString& /*direction*/)
{
    // SortList2 iterates in key order whatever the order of insertion, so putting its
    // pairs back sorted by value leaves it exactly as it is.
}

bool TcsvList::GetCsvField(TCSVFieldDef& csvField, const QString& fName) const
{
    // An exact, case-sensitive match on the name, unlike the cached lookups; the first definition
    // found is copied out.
    const auto found = std::find_if(Fieldlist.cbegin(), Fieldlist.cend(),
                                    [&](const auto& definition) { return definition->Feldname == fName; });
    if (found == Fieldlist.cend())
        return false;
    csvField = **found;
    return true;
}

std::optional<bool> ledgerHead(const QString& path)
{
    // Enough for a byte-order mark, the magic line and the byte after it.
    const QByteArray magic = MagicLine.toLatin1();
    // Unreadable gives nullopt. A UTF-8 byte-order mark is skipped. After the magic line, the head
    // must end or go on with a line break; a longer word that begins with the magic text is
    // rejected.
    std::optional<QByteArray> start = platform::readFileHead(path, 3 + magic.size() + 1);
    if (!start)
        return std::nullopt;
    if (start->startsWith("\xEF\xBB\xBF"))
        start->remove(0, 3);
    if (!start->startsWith(magic))
        return false;
    return start->size() == magic.size() || start->at(magic.size()) == '\n' || start->at(magic.size()) == '\r';
}

bool startsAsLedger(const QString& path)
{
    // A file that cannot be read counts as no ledger.
    return ledgerHead(path).value_or(false);
}

}  // namespace store
