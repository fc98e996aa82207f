/*
 * Keeps each row's derived facts beside its text: locate scans a row once and records, per plainly
 * numbered field, a packed span (field number, value start, value length) in a shared span vector,
 * and type turns the fields named in m_fields into day numbers, cents, receipt and ID numbers,
 * name ids and flags. Every change derives the new row's facts before it touches the list, then
 * countOut and countIn keep the name use counts, the highest-value caches and the blank-row count
 * in step, and a fresh change stamp is taken. Whole-list assignment and a change of fields derive
 * into a separate RowList and swap the results in. Large lists are derived in parts whose span
 * vectors and name tables are merged afterwards.
 */
#include "store/row_list.h"

#include <QDate>
#include <algorithm>
#include <atomic>

#include "platform/formats.h"
#include "platform/parts.h"

namespace store {

namespace {

// Start and length take 12 bits each and the field number takes the top 8. A row of at most 4095
// characters can therefore be indexed, and at most field 255.
constexpr int SpanBits = 12;
constexpr qsizetype SpanLimit = (1 << SpanBits) - 1;
constexpr int HighestNumber = 255;
// The date index pads receipts to this many digits.
constexpr qsizetype PlainReceiptDigits = 8;
// Receipts of up to 8 digits stay below this factor, so day * factor + receipt orders by day first
// and receipt second. For example, day 2460000 with receipt 42 gives 246000000000042.
constexpr qint64 ReceiptFactor = 100'000'000;
// Fewer rows are typed faster on one core than threads start.
constexpr size_t RowsPerPart = 50'000;

// The callers keep start and length at or below SpanLimit. For example, field 3 at start 10 with
// length 5 packs to 3<<24 | 10<<12 | 5 = 50372613.
quint32 packSpan(int number, qsizetype start, qsizetype length)
{
    return quint32(number) << (2 * SpanBits) | quint32(start) << SpanBits | quint32(length);
}
int spanNumber(quint32 span) { return int(span >> (2 * SpanBits)); }
qsizetype spanStart(quint32 span) { return qsizetype((span >> SpanBits) & SpanLimit); }
qsizetype spanLength(quint32 span) { return qsizetype(span & SpanLimit); }

}  // namespace

// The counter is atomic, so stamps taken on different threads stay distinct and increasing. The
// first stamp is 1, leaving 0 for a list that was never changed.
quint64 nextChangeStamp()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// Texts such as "03" (leading zero), "1a", "1000" or "256" give 0. Such fields get no span and can
// only be reached by a text search. For example, "12" gives 12.
int plainFieldNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 3 || text.front() == u'0')
        return 0;
    int number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number <= HighestNumber ? number : 0;
}

namespace {

int digit(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; }

// "dd.mm.yyyy" with a valid date, as the booking dialog writes it.
qint32 plainDay(QStringView text)
{
    // Only the exact form is accepted; "5.3.2024" fails the length check.
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return RowList::NoDay;
    int parts[3] = {0, 0, 0};
    const std::pair<qsizetype, qsizetype> ranges[3] = {{0, 2}, {3, 5}, {6, 10}};
    for (int part = 0; part < 3; ++part) {
        for (qsizetype i = ranges[part].first; i < ranges[part].second; ++i) {
            const int d = digit(text[i]);
            if (d < 0)
                return RowList::NoDay;
            parts[part] = parts[part] * 10 + d;
        }
    }
    // QDate takes year, month, day. "31.02.2024" passes the digit checks but gives an invalid
    // date, and so NoDay.
    const QDate date(parts[2], parts[1], parts[0]);
    return date.isValid() ? qint32(date.toJulianDay()) : RowList::NoDay;
}

// "-1234,50", the form this program writes, without the general parser's copies.
bool plainCents(QStringView text, qint64& cents)
{
    // At most 15 integer digits plus 2 decimals makes 17 digits, well below the qint64 limit.
    constexpr qsizetype MaxDigits = 15;  // far from overflow
    const qsizetype pos = text.startsWith(u'-') ? 1 : 0;
    // Exactly two digits must follow the separator, and at least one must precede it. For example,
    // "-1234,50" has size 8, comma 5 and pos 1, and yields -123450. The text ",50" gives comma 0,
    // which is not above pos 0, and is rejected.
    const qsizetype comma = text.size() - 3;
    if (comma <= pos || comma - pos > MaxDigits || text[comma] != platform::DecimalSeparator)
        return false;
    qint64 value = 0;
    for (qsizetype i = pos; i < text.size(); ++i) {
        if (i == comma)
            continue;
        const int d = digit(text[i]);
        if (d < 0)
            return false;
        value = value * 10 + d;
    }
    cents = pos == 1 ? -value : value;
    return true;
}

// Cents in exactly the text the balance pass writes: no leading zero, no "-0,00".
bool canonicalCents(QStringView text, qint64& cents)
{
    const qsizetype pos = text.startsWith(u'-') ? 1 : 0;
    if (!plainCents(text, cents))
        return false;
    // "05,00" has a superfluous leading zero and is refused, while "0,50" (size 4) passes. "-0,00"
    // is refused through the zero check.
    const bool leadingZero = text[pos] == u'0' && text.size() - pos > 4;
    return !leadingZero && !(pos == 1 && cents == 0);
}

}  // namespace

// The key (the field number and tr2, without tr1) is compared only at position 0 and right after
// each tr1. For example, searching for "3"+tr2 in "13"+tr2+"a"+tr1+"3"+tr2+"b" fails at 0 and
// finds "b".
ValueSpan findValue(QStringView row, QStringView sepKey)
{
    // Plain UTF-16 loops: Qt's general search costs more than the few characters here.
    const char16_t separator = sepKey.front().unicode();
    const QStringView key = sepKey.mid(1);
    const char16_t* text = row.utf16();
    const qsizetype size = row.size();
    const auto fieldEnd = [&](qsizetype from) {
        while (from < size && text[from] != separator)
            ++from;
        return from;
    };
    qsizetype field = 0;
    while (size - field < key.size() || QStringView(text + field, key.size()) != key) {
        field = fieldEnd(field) + 1;
        // There was no tr1 left to step over, so the row holds no such field.
        if (field > size)
            return {};
    }
    const qsizetype start = field + key.size();
    // The value runs to the next tr1 or to the end of the row.
    return {start, fieldEnd(start) - start};
}

// The fast path handles the form this program writes. Anything else goes to the general parser,
// and text neither accepts yields 0.
qint64 centsOrZero(QStringView text)
{
    qint64 cents = 0;
    if (plainCents(text, cents))
        return cents;
    return platform::parseCents(text.toString()).value_or(0);
}

bool countableNumber(QStringView text, qint64& number)
{
    const std::optional<qint64> value = platform::parseInt64(text);
    // The largest qint64 is refused so that the caller can take number + 1 as the next free number
    // without overflow.
    if (!value || *value == std::numeric_limits<qint64>::max())
        return false;
    number = *value;
    return true;
}

NameTable::NameTable() { clear(); }

// Empty text always gets id 0 without a lookup. A known text keeps its id. A new text takes the
// next id with a use count of 0, since uses are added later by countIn.
quint32 NameTable::idOf(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // This view into the caller's text serves only for the lookup. The map keeps a view into the
    // stored copy instead, so it never depends on the caller's buffer.
    const std::u16string_view key(text.utf16(), size_t(text.size()));
    if (const auto known = m_ids.find(key); known != m_ids.end())
        return known->second;
    // Room in both vectors first, so that neither grows without the other; a map that
    // cannot take the name takes it back out of both: a failure leaves the table as it was.
    const auto roomForOneMore = [](auto& items) {
        // Growing by doubling plus one keeps amortised appends cheap and also works for an empty
        // vector.
        if (items.size() == items.capacity())
            items.reserve(2 * items.size() + 1);
    };
    roomForOneMore(m_names);
    roomForOneMore(m_uses);
    const quint32 id = quint32(m_names.size());
    m_names.push_back(text.toString());
    m_uses.push_back(0);
    const QString& stored = m_names.back();
    try {
        m_ids.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(stored.utf16()), size_t(stored.size())), id);
    } catch (...) {
        m_names.pop_back();
        m_uses.pop_back();
        throw;
    }
    return id;
}

// Use counts are not carried over; the caller counts rows in afterwards. Because idOf maps the
// empty text to 0, the other table's id 0 always maps to 0 here.
std::vector<quint32> NameTable::adopt(const NameTable& other)
{
    std::vector<quint32> ids;
    ids.reserve(other.m_names.size());
    for (const QString& name : other.m_names)
        ids.push_back(idOf(name));
    return ids;
}

// Only the empty text remains, at id 0. It is never put into the map, because idOf answers it
// before any lookup.
void NameTable::clear()
{
    m_ids.clear();
    m_names.assign(1, QString());
    m_uses.assign(1, 0);
}

void NameTable::swap(NameTable& other) noexcept
{
    // The ids' views point into the names' texts, which stay where they are.
    m_names.swap(other.m_names);
    m_uses.swap(other.m_uses);
    m_ids.swap(other.m_ids);
}

RowList& RowList::operator=(const RowList& other)
{
    // The rows are retyped for this list's fields, not for those of `other`.
    if (this != &other)
        *this = other.m_rows;
    return *this;
}

RowList& RowList::operator=(RowList&& other)
{
    if (this != &other) {
        // Clearing `other` derives its empty state and gives it a new stamp. The taken rows are
        // then typed for this list's fields.
        QStringList rows = std::move(other.m_rows);
        other.clear();  // left empty, its derived values with it
        *this = std::move(rows);
    }
    return *this;
}

RowList& RowList::operator=(const QStringList& rows)
{
    // A copy is made, then the move path derives it, so both paths share one way of failing
    // without change.
    return *this = QStringList(rows);
}

RowList& RowList::operator=(QStringList&& rows)
{
    // The derived state is built in `fresh` with this list's fields. Only then are the results and
    // the rows swapped in, so a failure while deriving leaves this list untouched. `fresh` goes
    // away holding the old rows and facts.
    RowList fresh;
    fresh.m_fields = m_fields;
    fresh.m_rows = std::move(rows);
    takeDerived(fresh);
    m_rows.swap(fresh.m_rows);
    m_changes = nextChangeStamp();
    return *this;
}

void RowList::takeDerived(RowList& fresh) const
{
    // The member is const and the derived members are mutable. The fields are not exchanged here;
    // each caller decides about them.
    fresh.deriveAll();
    // Nothing below allocates: the list is whole before and after.
    m_facts.swap(fresh.m_facts);
    m_spans.swap(fresh.m_spans);
    std::swap(m_deadSpans, fresh.m_deadSpans);
    m_categories.swap(fresh.m_categories);
    m_persons.swap(fresh.m_persons);
    std::swap(m_highestBeleg, fresh.m_highestBeleg);
    std::swap(m_highestId, fresh.m_highestId);
    std::swap(m_blankRows, fresh.m_blankRows);
}

void RowList::swap(RowList& other) noexcept
{
    m_rows.swap(other.m_rows);
    m_facts.swap(other.m_facts);
    m_spans.swap(other.m_spans);
    std::swap(m_deadSpans, other.m_deadSpans);
    std::swap(m_fields, other.m_fields);
    m_categories.swap(other.m_categories);
    m_persons.swap(other.m_persons);
    std::swap(m_highestBeleg, other.m_highestBeleg);
    std::swap(m_highestId, other.m_highestId);
    std::swap(m_blankRows, other.m_blankRows);
    // The stamp moves with the rows, so each list keeps the stamp of its own last change.
    std::swap(m_changes, other.m_changes);
}

// Everything is reset first, including the name tables, which go back to just id 0. In the
// single-pass case, derive and countIn alternate row by row, so new names get their ids in the
// order of their first rows.
void RowList::deriveAll() const
{
    m_facts.assign(size_t(m_rows.size()), Facts());
    m_spans.clear();
    m_deadSpans = 0;
    m_categories.clear();
    m_persons.clear();
    m_highestBeleg = Highest();
    m_highestId = Highest();
    m_blankRows = 0;
    // Lists too small for more than one part are derived on the calling thread.
    const size_t parts = platform::partsFor(size_t(m_rows.size()), RowsPerPart);
    if (parts > 1) {
        deriveInParts(parts);
        return;
    }
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        derive(m_facts[size_t(row)], m_rows.at(row));
        countIn(m_facts[size_t(row)]);
    }
}

void RowList::deriveInParts(size_t parts) const
{
    // Each part writes into its own span vector and name tables, so no table is shared between
    // parts. Each m_facts entry is written by the one part owning that row.
    struct Part {
        std::vector<quint32> spans;
        NameTable categories;
        NameTable persons;
        std::vector<quint32> categoryIds;  // the part's id -> the list's
        std::vector<quint32> personIds;
        size_t spanOffset = 0;
    };
    std::vector<Part> own(parts);
    // Boundaries come from the row count times the part number. For example, 120000 rows in 3
    // parts start at 0, 40000 and 80000, and the last part ends at 120000.
    const auto firstRow = [&](size_t part) { return size_t(m_rows.size()) * part / parts; };
    platform::forEachPart(parts, [&](size_t part) {
        Part& mine = own[part];
        const Tables tables{mine.spans, mine.categories, mine.persons};
        for (size_t row = firstRow(part); row < firstRow(part + 1); ++row) {
            // Both spanStart and the name ids are still relative to the part's own tables at this
            // point.
            locate(m_facts[row], m_rows.at(qsizetype(row)), mine.spans);
            type(m_facts[row], m_rows.at(qsizetype(row)), tables);
        }
    });
    // Names are taken in part after part, so ids come in the order of first rows, as
    // one pass over all rows gives them.
    size_t spans = 0;
    // The merge runs on one thread in part order. The span offsets are running sums of the parts'
    // span counts.
    for (Part& part : own) {
        part.categoryIds = m_categories.adopt(part.categories);
        part.personIds = m_persons.adopt(part.persons);
        part.spanOffset = spans;
        spans += part.spans.size();
    }
    // Each part copies into its own disjoint range, so the second parallel pass needs no locking.
    m_spans.resize(spans);
    platform::forEachPart(parts, [&](size_t part) {
        const Part& mine = own[part];
        std::copy(mine.spans.begin(), mine.spans.end(), m_spans.begin() + qsizetype(mine.spanOffset));
        for (size_t row = firstRow(part); row < firstRow(part + 1); ++row) {
            Facts& facts = m_facts[row];
            // For example, a row with spanStart 3 in a part whose offset is 500000 now starts at
            // 500003.
            facts.spanStart += quint32(mine.spanOffset);
            facts.category = mine.categoryIds[facts.category];
            facts.person = mine.personIds[facts.person];
        }
    });
    // Counting touches the shared tables and caches, so it runs alone and only after all ids point
    // into the list's tables.
    for (const Facts& facts : m_facts)
        countIn(facts);
}

void RowList::derive(Facts& facts, const QString& row) const
{
    // New names go straight into the list's tables, even before the caller stores the row.
    locate(facts, row, m_spans);
    type(facts, row, Tables{m_spans, m_categories, m_persons});
}

void RowList::locate(Facts& facts, const QString& row, std::vector<quint32>& spans) const
{
    const char16_t tr1 = m_fields.tr1.unicode();
    const char16_t tr2 = m_fields.tr2.unicode();
    const char16_t* text = reinterpret_cast<const char16_t*>(row.utf16());
    const qsizetype size = row.size();
    const size_t first = spans.size();
    // A row longer than SpanLimit skips the loop entirely. It is marked Unindexed, and its values
    // are searched in the text.
    bool indexed = size <= SpanLimit;
    for (qsizetype field = 0; indexed && field < size;) {
        qsizetype end = field;
        qsizetype valueStart = -1;
        while (end < size && text[end] != tr1) {
            if (valueStart < 0 && text[end] == tr2)
                valueStart = end + 1;
            ++end;
        }
        // Only a field holding tr2 has a value. The number is the text between the field's start
        // and that tr2.
        if (valueStart > 0) {
            const int number = plainFieldNumber(QStringView(text + field, valueStart - 1 - field));
            // The first field of a number is the one a search finds.
            const bool known = std::any_of(spans.begin() + qsizetype(first), spans.end(),
                                           [&](quint32 span) { return spanNumber(span) == number; });
            if (number > 0 && !known)
                spans.push_back(packSpan(number, valueStart, end - valueStart));
        }
        field = end + 1;
        indexed = spans.size() - first <= HighestNumber;
    }
    facts.flags = indexed ? 0 : Unindexed;
    // An unindexed row keeps no spans at all, so its spanCount is 0.
    if (!indexed)
        spans.resize(first);
    facts.spanStart = quint32(first);
    facts.spanCount = quint8(spans.size() - first);
    // Looked at only for a row without a field, while its text is at hand.
    if (facts.spanCount == 0 && std::all_of(text, text + size, [](char16_t c) { return QChar::isSpace(c); }))
        facts.flags |= Blank;
}

QStringView RowList::valueIn(const Facts& facts, const QString& row, const FieldKey& key) const
{
    return valueIn(facts, row, key, m_spans);
}

QStringView RowList::valueIn(const Facts& facts, const QString& row, const FieldKey& key,
                             const std::vector<quint32>& spans) const
{
    // An indexed row answers plainly numbered keys from its span table alone. A number without a
    // span means the field is missing, and the text is not searched.
    if (key.number > 0 && !(facts.flags & Unindexed)) {
        const auto begin = spans.begin() + facts.spanStart;
        const auto end = begin + facts.spanCount;
        const auto span = std::find_if(begin, end, [&](quint32 s) { return spanNumber(s) == key.number; });
        return span == end ? QStringView() : QStringView(row).sliced(spanStart(*span), spanLength(*span));
    }
    // Keys without a plain number, and unindexed rows, fall back to the text search. An empty
    // sepKey yields an empty value.
    if (!key.isValid())
        return {};
    const ValueSpan span = findValue(row, key.sepKey);
    return span.found() ? QStringView(row).sliced(span.start, span.length) : QStringView();
}

QStringView RowList::value(qint64 row, const FieldKey& key) const
{
    return valueIn(m_facts[size_t(row)], m_rows.at(row), key);
}

void RowList::type(Facts& facts, const QString& row, const Tables& tables) const
{
    // Only the flags set by locate survive, so retyping a row never keeps stale typed flags.
    facts.flags &= Unindexed | Blank;
    const QStringView date = valueIn(facts, row, m_fields.datum, tables.spans);
    facts.day = plainDay(date);
    if (facts.day != NoDay)
        facts.flags |= PlainDate;
    // "Ein" is trimmed, so a value of only blanks neither decides the balance nor counts as an
    // amount. "Aus" goes untrimmed to centsOrZero.
    const QStringView ein = valueIn(facts, row, m_fields.ein, tables.spans).trimmed();
    if (!ein.isEmpty())
        facts.flags |= EinNotBlank;
    facts.ein = ein.isEmpty() ? 0 : centsOrZero(ein);
    const QStringView aus = valueIn(facts, row, m_fields.aus, tables.spans);
    facts.aus = aus.isEmpty() ? 0 : centsOrZero(aus);
    facts.category = tables.categories.idOf(valueIn(facts, row, m_fields.kategorie, tables.spans));
    facts.person = tables.persons.idOf(valueIn(facts, row, m_fields.person, tables.spans));
    facts.beleg = 0;
    facts.id = 0;
    const QStringView beleg = valueIn(facts, row, m_fields.beleg, tables.spans);
    if (countableNumber(beleg, facts.beleg))
        facts.flags |= HasBeleg;
    // An empty "Beleg" also counts as plain and keeps beleg 0. For example, "00000042" sets both
    // flags with 42, while "123456789" sets only HasBeleg.
    if (beleg.size() <= PlainReceiptDigits && std::all_of(beleg.begin(), beleg.end(), [](QChar c) { return digit(c) >= 0; }))
        facts.flags |= PlainReceipt;
    if (countableNumber(valueIn(facts, row, m_fields.id, tables.spans), facts.id))
        facts.flags |= HasId;
    facts.bestand = 0;
    // Only the exact text the balance pass writes counts, so a "Bestand" written any other way is
    // rewritten by that pass.
    if (canonicalCents(valueIn(facts, row, m_fields.bestand, tables.spans), facts.bestand))
        facts.flags |= PlainBestand;
}

void RowList::countIn(const Facts& facts) const
{
    m_categories.use(facts.category, 1);
    m_persons.use(facts.person, 1);
    const auto raise = [](Highest& highest, bool has, qint64 value) {
        // An invalid cache is left alone here, because highest() recounts every row the next time
        // it is asked. For example, a valid cache at 40 and a new row with 41 gives 41.
        if (has && highest.valid && (!highest.found || value > highest.value))
            highest = {value, true, true};
    };
    raise(m_highestBeleg, facts.flags & HasBeleg, facts.beleg);
    raise(m_highestId, facts.flags & HasId, facts.id);
    if (facts.flags & Blank)
        ++m_blankRows;
}

void RowList::countOut(const Facts& facts) const
{
    m_categories.use(facts.category, -1);
    m_persons.use(facts.person, -1);
    // Losing the highest value: the next question counts again.
    if ((facts.flags & HasBeleg) && m_highestBeleg.found && facts.beleg == m_highestBeleg.value)
        m_highestBeleg.valid = false;
    if ((facts.flags & HasId) && m_highestId.found && facts.id == m_highestId.value)
        m_highestId.valid = false;
    // The row's spans stay in m_spans until compactSpans copies the live ones together.
    m_deadSpans += facts.spanCount;
    if (facts.flags & Blank)
        --m_blankRows;
}

qint64 RowList::highest(Highest& cache, Flag flag, qint64 Facts::*value, bool& found) const
{
    // The recount covers every row. On an empty list, or when no row has the flag, `found` comes
    // back false and the value is 0.
    if (!cache.valid) {
        cache = Highest();
        for (const Facts& facts : m_facts) {
            if ((facts.flags & flag) && (!cache.found || facts.*value > cache.value))
                cache = {facts.*value, true, true};
        }
    }
    found = cache.found;
    return cache.value;
}

qint64 RowList::highestBeleg(bool& found) const
{
    return highest(m_highestBeleg, HasBeleg, &Facts::beleg, found);
}

qint64 RowList::highestId(bool& found) const
{
    return highest(m_highestId, HasId, &Facts::id, found);
}

qint64 RowList::plainDateKey(qint64 row) const
{
    const Facts& facts = m_facts[size_t(row)];
    if ((facts.flags & (PlainDate | PlainReceipt)) != (PlainDate | PlainReceipt))
        return -1;
    // For example, "05.03.2024" with "42" gives day * 10^8 + 42. Because beleg has at most 8
    // digits, it never reaches the day's place.
    return qint64(facts.day) * ReceiptFactor + facts.beleg;
}

std::vector<quint32> RowList::categoriesInRowOrder() const
{
    std::vector<bool> seen(m_categories.count(), false);
    // Ids no row uses any longer stay in the table, but they are never listed because no facts
    // refer to them.
    seen[0] = true;  // the empty text
    std::vector<quint32> order;
    for (const Facts& facts : m_facts) {
        if (!seen[facts.category]) {
            seen[facts.category] = true;
            order.push_back(facts.category);
        }
    }
    return order;
}

void RowList::setTypedFields(const TypedFields& fields) const
{
    // Keys are compared only by sepKey, the text the field number is taken from.
    const auto same = [](const FieldKey& a, const FieldKey& b) { return a.sepKey == b.sepKey; };
    if (fields.tr1 == m_fields.tr1 && fields.tr2 == m_fields.tr2 && same(fields.datum, m_fields.datum)
        && same(fields.ein, m_fields.ein) && same(fields.aus, m_fields.aus)
        && same(fields.kategorie, m_fields.kategorie) && same(fields.person, m_fields.person)
        && same(fields.beleg, m_fields.beleg) && same(fields.id, m_fields.id)
        && same(fields.bestand, m_fields.bestand))
        return;
    RowList fresh;
    fresh.m_fields = fields;
    // The change stamp is not renewed, because the row texts are unchanged. The new fields are
    // swapped in last, so a failure keeps the old fields and facts together.
    fresh.m_rows = m_rows;  // shared, not copied
    takeDerived(fresh);
    std::swap(m_fields, fresh.m_fields);
}

void RowList::compactSpans() const
{
    // Replaced and removed rows leave their spans behind; once they are the most, copy
    // the live ones together.
    if (m_deadSpans * 2 <= m_spans.size())
        return;
    std::vector<quint32> live;
    try {
        live.reserve(m_spans.size() - m_deadSpans);
    } catch (const std::bad_alloc&) {
        return;  // only room is lost; the next change tries again
    }
    // The live spans are packed together in row order. Unindexed and blank rows copy nothing,
    // since their spanCount is 0.
    for (Facts& facts : m_facts) {
        const auto begin = m_spans.begin() + facts.spanStart;
        facts.spanStart = quint32(live.size());
        live.insert(live.end(), begin, begin + facts.spanCount);
    }
    m_spans = std::move(live);
    m_deadSpans = 0;
}

void RowList::insert(qsizetype position, const QString& row)
{
    // The facts' room is taken first, so memory that runs out leaves the rows and their
    // facts in step: once the row is in, its facts go in without allocating.
    if (m_facts.size() == m_facts.capacity())
        m_facts.reserve(std::max<size_t>(16, 2 * m_facts.size()));
    Facts facts;
    derive(facts, row);
    m_rows.insert(position, row);
    m_facts.insert(m_facts.begin() + position, facts);
    countIn(facts);
    m_changes = nextChangeStamp();
}

void RowList::append(const QStringList& rows)
{
    // Reserving both the rows and the facts once avoids growing them at each appended row.
    reserve(size() + rows.size());
    for (const QString& row : rows)
        append(row);
}

void RowList::replace(qsizetype row, const QString& text)
{
    // Everything that allocates comes first: memory that runs out leaves the row as it was.
    Facts facts;
    // The new row's names enter the tables here, before anything else changes. The old row's spans
    // become dead once its facts are replaced.
    derive(facts, text);
    QString& stored = m_rows[row];
    countOut(m_facts[size_t(row)]);
    stored = text;
    m_facts[size_t(row)] = facts;
    countIn(facts);
    m_changes = nextChangeStamp();
    compactSpans();
}

void RowList::removeAt(qsizetype row)
{
    m_rows.removeAt(row);  // first: it may need memory of its own, when the rows are shared
    countOut(m_facts[size_t(row)]);
    m_facts.erase(m_facts.begin() + row);
    m_changes = nextChangeStamp();
    compactSpans();
}

void RowList::reserve(qsizetype rows)
{
    m_rows.reserve(rows);
    m_facts.reserve(size_t(rows));
}

void RowList::reorder(const std::vector<qint64>& order)
{
    // Rows kept in order move little: only the stretch between the first and the last
    // moved row is rebuilt.
    qsizetype first = 0;
    // order[i] is the old position of the row that goes to position i. For example, {0,1,3,2,4}
    // gives first 2 and end 4, so only positions 2 and 3 are rewritten.
    while (first < qsizetype(order.size()) && order[size_t(first)] == first)
        ++first;
    qsizetype end = qsizetype(order.size());
    while (end > first && order[size_t(end - 1)] == end - 1)
        --end;
    QStringList rows;
    rows.reserve(end - first);
    std::vector<Facts> facts;
    facts.reserve(size_t(end - first));
    // The whole stretch is moved out before anything is written back, so no row is overwritten
    // before it is read. Counts stay as they are, because the same rows remain.
    for (qsizetype i = first; i < end; ++i) {
        rows.append(std::move(m_rows[order[size_t(i)]]));
        facts.push_back(m_facts[size_t(order[size_t(i)])]);
    }
    for (qsizetype i = first; i < end; ++i) {
        m_rows[i] = std::move(rows[i - first]);
        m_facts[size_t(i)] = facts[size_t(i - first)];
    }
    m_changes = nextChangeStamp();
}

void RowList::removeBlankRows()
{
    if (m_blankRows == 0)
        return;
    QStringList rows;
    rows.reserve(m_rows.size() - m_blankRows);
    std::vector<Facts> facts;
    facts.reserve(m_facts.size() - size_t(m_blankRows));
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const Facts& held = m_facts[size_t(row)];
        if (held.flags & Blank) {
            // countOut also lowers m_blankRows and marks the removed row's spans as dead.
            countOut(held);
            continue;
        }
        rows.append(std::move(m_rows[row]));
        facts.push_back(held);
    }
    // Unlike replace and removeAt, this does not call compactSpans, so the blank rows' spans stay
    // until a later replace or removeAt compacts them.
    m_rows = std::move(rows);
    m_facts = std::move(facts);
    m_changes = nextChangeStamp();
}

void RowList::move(qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    m_rows.move(from, to);
    const auto first = m_facts.begin();
    // The facts are rotated the same way QStringList::move shifts the rows. For example, moving 1
    // to 3 turns a,b,c,d into a,c,d,b.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    m_changes = nextChangeStamp();
}

}  // namespace store
