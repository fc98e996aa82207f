#pragma once
// What the evaluation works on: the ledger with every split booking replaced by its
// parts, and the category entries it sums per, built for the filter mode in cbKat.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

#include "platform/name_rule.h"
#include "store/qk_csv.h"

namespace output {

// The filter modes besides a main category's name.
inline const QString AllMainCategories = QStringLiteral("Alle Hauptkategorien");
inline const QString ChosenCategoriesMode = QStringLiteral("Auswahl...");

// The field that numbers the parts of a split booking, from 1.
inline const QString SplitIdField = QStringLiteral("SplittID");

// A new working list: the standard fields and "SplittID"; one row per ordinary
// booking and one per part of a split booking, in ledger order. "Datalink" holds the
// source row (from 0). Source is only read.
std::unique_ptr<store::TcsvList> ExpandSplitBookings(const store::TcsvList& Source);

// One row of the working list read in place: views into the ledger row, or into one
// part of its split booking. Valid while the ledger's rows stay as they are.
struct WorkingRow {
    QStringView person;
    QStringView text;
    QStringView category;
    QStringView ein;  // always empty for a split part
    QStringView aus;
};

// Replaces rows by the working rows of ledger row `row`: the row itself for an
// ordinary booking, one per part of a split booking (none when it has no parts).
void readWorkingRows(const store::TcsvList& ledger, qint64 row, std::vector<WorkingRow>& rows);

// One category the evaluation sums per; its amount is that of the last run.
struct CategoryEntry {
    QString name;
    qint64 cents = 0;
    bool active = true;
    // In a main category's mode: the entry of what is booked on the main category itself.
    bool own = false;

    bool operator==(const CategoryEntry&) const = default;
};
using CategoryEntries = std::vector<CategoryEntry>;

// The category a stored "Kategorie" names: "Wohnen:" (a main category with an empty
// sub-category, as a split part may hold it) names "Wohnen".
QStringView categoryNamed(QStringView stored);

// Each builder makes one entry of names the category list takes for one another.
// On entering the page and for "Alle Hauptkategorien": every main category once, also
// one that occurs only with sub-categories.
CategoryEntries mainCategoryEntries(const QStringList& categories);
// A main category chosen in the filter: first the entry of what is booked on it without
// a sub-category (see ownBookingsName), then the names of its sub-categories.
CategoryEntries subCategoryEntries(const QStringList& categories, const QString& mainCategory);
// "Garten (ohne Unterkategorie)"
QString ownBookingsName(const QString& mainCategory);
// "Auswahl...": the categories ticked in the chooser, as they name them.
CategoryEntries chosenCategoryEntries(const QStringList& ticked);
// The entries built anew, each keeping the active flag of the former entry the category
// list takes it for; new ones are active.
CategoryEntries withActiveFlagsOf(CategoryEntries rebuilt, const CategoryEntries& former);

// Which entries a booking's "Kategorie" counts for under the filter mode (the text of
// cbKat): under "Alle Hauptkategorien" those named as its main part, under "Auswahl..."
// those named as the category it names (see categoryNamed), under a main category M
// the one whose "M:name" begins it up to a further ":", or M's own entry when it names M
// itself. So under M every booking of M counts once, as under "Alle Hauptkategorien".
// Named means: taken for one by the category list's rule. Inactive entries count for
// nothing. One collation key per active entry, and one per distinct category text
// asked, however often it is asked.
class EntryFinder {
public:
    EntryFinder(const CategoryEntries& entries, const QString& mode);

    // The positions of the entries in the order given. The category's text must stay
    // where it is while the finder lives: it is remembered by its view.
    const std::vector<size_t>& entriesOf(QStringView category);

private:
    QString m_mode;
    platform::NameSet m_names;  // what the active entries stand for under the mode
    std::vector<std::vector<size_t>> m_entriesOfName;
    QHash<QStringView, qsizetype> m_known;  // a position in m_names, or -1
};

}  // namespace output
