#include "ledger/booking_match.h"

#include <algorithm>

#include "ledger/booking_grid_model.h"
#include "ledger/split_parts.h"
#include "platform/collation.h"

namespace ledger {

namespace {

const QString CategoryField = QStringLiteral("Kategorie");

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A value is shown as stored but for blanks (around a category's ":", for a split part's
// line break): a text without blanks and colons that the stored row lacks is in no value.
bool foundInStoredRowFirst(QStringView needle) {
    return !needle.contains(u' ') && !needle.contains(u':');
}

// As the split dialog's grid shows a part's text: its line breaks as blanks.
QString shownPartText(const QString& stored) {
    return QString(stored).replace(PartLineBreak, u' ');
}

}  // namespace

BookingMatcher::BookingMatcher(const store::TcsvList& list, const QString& text)
    : m_list(list),
      m_needle(platform::searchForm(text)),
      m_needleIsAscii(isAscii(m_needle)),
      m_storedRowFirst(m_needleIsAscii && foundInStoredRowFirst(m_needle)),
      m_parts(list.fieldKey(QStringLiteral("Splittbuchung"))) {
    for (const QString& field : BookingGridModel::columnFields())
        m_shownFields.emplace_back(field, list.fieldKey(field));
}

bool BookingMatcher::holds(const QString& value) const {
    if (value.isEmpty())
        return false;
    // Plain ASCII is neither changed by normalising nor lower-cased otherwise by the
    // locale: the same answer without the locale's costly lower-casing of every value.
    if (isAscii(value))
        return m_needleIsAscii && value.contains(m_needle, Qt::CaseInsensitive);
    return platform::searchForm(value).contains(m_needle);
}

// A category is found as the grid shows it ("Wohnen : Miete") and as it is typed.
bool BookingMatcher::holdsCategory(const QString& stored) const {
    return holds(stored) || holds(BookingGridModel::shownText(CategoryField, stored));
}

bool BookingMatcher::matches(qint64 row) const {
    if (m_needle.isEmpty())
        return false;
    // Most rows lack a searched text: one look at the stored row, when it is plain ASCII,
    // turns them away without taking each value apart.
    if (m_storedRowFirst) {
        const QString& stored = m_list.DataList.at(row);
        if (isAscii(stored) && !stored.contains(m_needle, Qt::CaseInsensitive))
            return false;
    }
    for (const auto& [field, key] : m_shownFields) {
        const QStringView stored = m_list.value(key, row);
        if (stored.isEmpty())
            continue;
        if (field == CategoryField ? holdsCategory(stored.toString())
                                   : holds(BookingGridModel::shownText(field, stored.toString())))
            return true;
    }
    const QStringView parts = m_list.value(m_parts, row);
    if (parts.isEmpty())
        return false;
    for (const SplitPart& part : parseSplitParts(parts.toString())) {
        if (holds(part.person) || holds(shownPartText(part.text)) || holdsCategory(part.category) ||
            holds(part.amount))
            return true;
    }
    return false;
}

}  // namespace ledger
