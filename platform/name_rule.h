#pragma once
// The one rule for the user's names (categories, payees, persons): a list takes two
// names for one when the German collation does, so letter case and the Unicode form
// ("Café" with one letter é or with a combining accent) make no second name, while
// umlauts, blanks and punctuation do. "ß" and "SS" stay two names too: folding them
// would merge "Masse" and "Maße". Every "does this list already hold a name it takes
// for this one, and which is it" asks a NameSet.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

class NameSet {
public:
    NameSet() = default;
    // The names in order; of names it takes for one, the first is held.
    explicit NameSet(const QStringList& names);

    // A position counts every name offered, also one the set took for a name it held:
    // offered a list's names in order, it is the index in that list.
    struct Insertion {
        qsizetype position;  // of the name held for the one inserted
        bool added;          // whether that is the one inserted
    };
    // Holds name at the next position unless the set holds a name it takes for it.
    Insertion insert(const QString& name);
    // The position of the name held for name, or -1.
    qsizetype indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    qsizetype size() const { return m_positions.size(); }

private:
    QHash<QByteArray, qsizetype> m_positions;  // by collation key
    qsizetype m_offered = 0;
};

}  // namespace platform
