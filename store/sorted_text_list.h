#pragma once
// A sorted list of texts compared by the German collation ignoring case; an entry
// equal to one already held is ignored.

#include <QString>
#include <QStringList>

namespace store {

class SortedTextList {
public:
    // Inserts in order; returns false when an equal entry is already held.
    bool add(const QString& text);
    int indexOf(const QString& text) const;  // -1 when missing
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    void removeAt(int index);
    void clear() { m_items.clear(); }
    int count() const { return int(m_items.size()); }
    const QString& at(int index) const { return m_items.at(index); }
    const QStringList& items() const { return m_items; }

private:
    // Binary search: index of an equal entry or of the insert position.
    bool find(const QString& text, int& index) const;

    QStringList m_items;
};

}  // namespace store
