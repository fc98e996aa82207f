/*
 * Maps each collation key to the position of the first name offered with it; m_offered counts
 * every offer, so positions match list indices.
 */
#include "platform/name_rule.h"

#include "platform/collation.h"

namespace platform {

NameSet::NameSet(const QStringList& names) {
    m_positions.reserve(names.size());
    for (const QString& name : names)
        insert(name);
}

NameSet::Insertion NameSet::insert(const QString& name) {
    // The position is taken before the duplicate check: offering "a", "A", "b" gives 0, 0 (not
    // added), then 2.
    const qsizetype position = m_offered++;
    QByteArray key = collationKey(name);
    if (const auto held = m_positions.constFind(key); held != m_positions.cend())
        return {held.value(), false};
    m_positions.insert(std::move(key), position);
    return {position, true};
}

qsizetype NameSet::indexOf(const QString& name) const {
    return m_positions.value(collationKey(name), -1);
}

}  // namespace platform
