#include "output/evaluation_list.h"

#include "platform/name_rule.h"
#include "store/data.h"
#include "store/qk_tokens.h"

namespace output {

namespace {

constexpr QChar PartSeparator = QChar(0x0006);
constexpr QChar PartValueTerminator = QChar(0x0005);
constexpr QChar CategorySeparator = u':';
const QString SplitCategory = QStringLiteral("Splittbuchung");

QString mainPartOf(const QString& category) {
    return category.section(CategorySeparator, 0, 0);
}

// The fields of a token list as GetToken and TokenCount see them: a separator at the
// very end closes the last field, and the empty text has none.
template <typename Visit>
void forEachToken(QChar separator, QStringView list, Visit visit) {
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf(separator, start);
        if (end < 0)
            end = list.size();
        visit(list.sliced(start, end - start));
        start = end + 1;
    }
}

WorkingRow splitPart(QStringView part) {
    WorkingRow row;
    QStringView* values[] = {&row.person, &row.text, &row.category, &row.aus};
    size_t value = 0;
    forEachToken(PartValueTerminator, part, [&](QStringView token) {
        if (value < std::size(values))
            *values[value++] = token;
    });
    return row;
}

// Each row is rebuilt field by field from the source's values, so the working list
// reads right whatever numbers the source gave its fields.
class WorkingRows {
public:
    WorkingRows(const store::TcsvList& source, store::TcsvList& target)
        : m_source(source), m_target(target), m_names(store::StdFieldNames.split(store::FieldSeparator)) {
        m_names.append(SplitIdField);
        m_values.resize(m_names.size());
    }

    void readSourceRow(qint64 row) {
        for (qsizetype i = 0; i < m_names.size(); ++i)
            m_values[i] = m_source.gfc(m_names.at(i), row);
        set(QStringLiteral("Datalink"), QString::number(row));
        set(SplitIdField, QString());  // never taken from the source
    }

    QString value(const QString& name) const { return m_values.at(m_names.indexOf(name)); }
    void set(const QString& name, const QString& value) { m_values[m_names.indexOf(name)] = value; }

    void append() {
        QString line;
        for (qsizetype i = 0; i < m_names.size(); ++i)
            store::AddField(m_target, line, m_names.at(i), m_values.at(i));
        m_target.DataList.append(line);
    }

private:
    const store::TcsvList& m_source;
    store::TcsvList& m_target;
    QStringList m_names;
    QStringList m_values;
};

}  // namespace

std::unique_ptr<store::TcsvList> ExpandSplitBookings(const store::TcsvList& Source) {
    auto list = std::make_unique<store::TcsvList>(store::FieldSeparator, store::ValueSeparator);
    list->NewcsvList(store::StdFieldNames + store::FieldSeparator + SplitIdField);
    WorkingRows rows(Source, *list);
    std::vector<WorkingRow> parts;

    for (qint64 r = 0; r < Source.DataList.size(); ++r) {
        rows.readSourceRow(r);
        if (rows.value(QStringLiteral("Kategorie")) != SplitCategory) {
            rows.append();
            continue;
        }
        rows.set(SplitCategory, QString());
        rows.set(QStringLiteral("Ein"), QString());
        readWorkingRows(Source, r, parts);
        for (size_t j = 0; j < parts.size(); ++j) {
            const WorkingRow& part = parts.at(j);
            rows.set(SplitIdField, QString::number(j + 1));
            rows.set(QStringLiteral("Person"), part.person.toString());
            rows.set(QStringLiteral("Buchungstext"), part.text.toString());
            rows.set(QStringLiteral("Kategorie"), part.category.toString());
            rows.set(QStringLiteral("Aus"), part.aus.toString());
            rows.append();
        }
    }
    return list;
}

void readWorkingRows(const store::TcsvList& ledger, qint64 row, std::vector<WorkingRow>& rows) {
    static const QString person = QStringLiteral("Person");
    static const QString text = QStringLiteral("Buchungstext");
    static const QString category = QStringLiteral("Kategorie");
    static const QString ein = QStringLiteral("Ein");
    static const QString aus = QStringLiteral("Aus");
    rows.clear();
    const QStringView kategorie = ledger.gfcView(category, row);
    if (kategorie != SplitCategory) {
        rows.push_back({ledger.gfcView(person, row), ledger.gfcView(text, row), kategorie, ledger.gfcView(ein, row),
                        ledger.gfcView(aus, row)});
        return;
    }
    forEachToken(PartSeparator, ledger.gfcView(SplitCategory, row),
                 [&](QStringView part) { rows.push_back(splitPart(part)); });
}

namespace {

// Entries that the category list would take for one are one entry: a booking must not
// count twice because two names differ only in letter case or Unicode form. The own
// entry matches the main category itself, so a sub-category that bears its name is an
// entry of its own.
class EntryBuilder {
public:
    void add(const QString& name, bool own = false) {
        if (own || m_held.insert(name).added)
            m_entries.push_back({name, 0, true, own});
    }
    CategoryEntries entries() && { return std::move(m_entries); }

private:
    platform::NameSet m_held;
    CategoryEntries m_entries;
};

// What of a booking's "Kategorie" is compared under mode: its main part for all main
// categories, the category it names for the chosen ones, and under a main category its
// main and sub-category ("Auto:Tank" of "Auto:Tank:Super", "Auto" of "Auto:").
QString comparedCategory(const QString& mode, QStringView category) {
    if (mode == AllMainCategories)
        return mainPartOf(category.toString());
    if (mode != ChosenCategoriesMode) {
        const qsizetype sub = category.indexOf(CategorySeparator);
        const qsizetype further = sub < 0 ? -1 : category.indexOf(CategorySeparator, sub + 1);
        if (further >= 0)
            category = category.first(further);
    }
    return categoryNamed(category).toString();
}

// What an entry stands for under mode: "M:name" under a main category M, and M for
// M's own entry.
QString comparedEntry(const QString& mode, const CategoryEntry& entry) {
    if (mode == AllMainCategories || mode == ChosenCategoriesMode)
        return entry.name;
    return entry.own ? mode : mode + CategorySeparator + entry.name;
}

}  // namespace

QStringView categoryNamed(QStringView stored) {
    return stored.endsWith(CategorySeparator) ? stored.chopped(1) : stored;
}

CategoryEntries mainCategoryEntries(const QStringList& categories) {
    EntryBuilder entries;
    for (const QString& category : categories)
        entries.add(mainPartOf(category));
    return std::move(entries).entries();
}

CategoryEntries subCategoryEntries(const QStringList& categories, const QString& mainCategory) {
    const platform::NameSet chosen({mainCategory});
    EntryBuilder entries;
    entries.add(ownBookingsName(mainCategory), true);
    for (const QString& category : categories)
        if (category.contains(CategorySeparator) && chosen.contains(mainPartOf(category)))
            entries.add(store::GetToken(CategorySeparator, category, 2));
    return std::move(entries).entries();
}

QString ownBookingsName(const QString& mainCategory) {
    return mainCategory + QStringLiteral(" (ohne Unterkategorie)");
}

CategoryEntries chosenCategoryEntries(const QStringList& ticked) {
    EntryBuilder entries;
    for (const QString& category : ticked)
        entries.add(categoryNamed(category).toString());
    return std::move(entries).entries();
}

CategoryEntries withActiveFlagsOf(CategoryEntries rebuilt, const CategoryEntries& former) {
    // Own entries and sub-categories apart: a sub-category may bear the own entry's name.
    platform::NameSet formerNames[2];
    std::vector<size_t> formerAt[2];
    for (size_t i = 0; i < former.size(); ++i) {
        formerNames[former[i].own].insert(former[i].name);
        formerAt[former[i].own].push_back(i);
    }
    for (CategoryEntry& entry : rebuilt)
        if (const qsizetype held = formerNames[entry.own].indexOf(entry.name); held >= 0)
            entry.active = former[formerAt[entry.own][size_t(held)]].active;
    return rebuilt;
}

EntryFinder::EntryFinder(const CategoryEntries& entries, const QString& mode) : m_mode(mode) {
    for (size_t j = 0; j < entries.size(); ++j) {
        if (!entries[j].active)
            continue;
        const auto name = m_names.insert(comparedEntry(mode, entries[j]));
        m_entriesOfName.emplace_back();  // one slot per name offered: positions count them all
        m_entriesOfName[size_t(name.position)].push_back(j);
    }
}

const std::vector<size_t>& EntryFinder::entriesOf(QStringView category) {
    static const std::vector<size_t> none;
    auto known = m_known.constFind(category);
    if (known == m_known.cend())
        known = m_known.insert(category, m_names.indexOf(comparedCategory(m_mode, category)));
    return *known < 0 ? none : m_entriesOfName[size_t(*known)];
}

}  // namespace output
