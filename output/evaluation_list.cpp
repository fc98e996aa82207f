#include "output/evaluation_list.h"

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

    for (qint64 r = 0; r < Source.DataList.size(); ++r) {
        rows.readSourceRow(r);
        if (rows.value(QStringLiteral("Kategorie")) != SplitCategory) {
            rows.append();
            continue;
        }
        const QString parts = rows.value(SplitCategory);
        rows.set(SplitCategory, QString());
        rows.set(QStringLiteral("Ein"), QString());
        const int partCount = store::TokenCount(PartSeparator, parts);
        for (int j = 1; j <= partCount; ++j) {
            const QString part = store::GetToken(PartSeparator, parts, j);
            rows.set(SplitIdField, QString::number(j));
            rows.set(QStringLiteral("Person"), store::GetToken(PartValueTerminator, part, 1));
            rows.set(QStringLiteral("Buchungstext"), store::GetToken(PartValueTerminator, part, 2));
            rows.set(QStringLiteral("Kategorie"), store::GetToken(PartValueTerminator, part, 3));
            rows.set(QStringLiteral("Aus"), store::GetToken(PartValueTerminator, part, 4));
            rows.append();
        }
    }
    return list;
}

CategoryEntries entriesOnEnteringPage(const QStringList& categories) {
    CategoryEntries entries;
    QStringList held;
    for (const QString& category : categories) {
        const QString name = mainPartOf(category);
        if (category.contains(CategorySeparator) && held.contains(name, Qt::CaseSensitive))
            continue;
        held.append(name);
        entries.push_back({name});
    }
    return entries;
}

CategoryEntries mainCategoryEntries(const QStringList& categories) {
    CategoryEntries entries;
    for (const QString& category : categories)
        if (!category.contains(CategorySeparator))
            entries.push_back({category});
    return entries;
}

CategoryEntries subCategoryEntries(const QStringList& categories, const QString& mainCategory) {
    CategoryEntries entries;
    for (const QString& category : categories)
        if (category.contains(CategorySeparator) && mainPartOf(category) == mainCategory)
            entries.push_back({store::GetToken(CategorySeparator, category, 2)});
    return entries;
}

CategoryEntries chosenCategoryEntries(const QStringList& ticked) {
    CategoryEntries entries;
    for (const QString& category : ticked)
        entries.push_back({category});
    return entries;
}

bool belongsToEntry(const QString& mode, const QString& entryName, const QString& category) {
    if (mode == AllMainCategories)
        return mainPartOf(category) == entryName;
    if (mode == ChosenCategoriesMode)
        return category == entryName;
    return category == mode + CategorySeparator + entryName;
}

}  // namespace output
