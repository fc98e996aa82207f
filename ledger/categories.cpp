#include "ledger/categories.h"

#include <QFileInfo>
#include <QSet>
#include <vector>

#include "ledger/payees.h"
#include "ledger/split_parts.h"
#include "output/evaluation_list.h"
#include "platform/collation.h"
#include "platform/name_rule.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_csv.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

SharedListFile CategoryFile;

namespace {

// Trims characters up to U+0020 at both ends, as the list files always did.
QString trimLow(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// Whether entry lies below prefixEntry ('Auto:Benzin' below 'Auto'): its leading parts
// name prefixEntry by the list's rule.
bool isBelow(const QString& entry, const platform::NameSet& prefixEntry, qsizetype prefixDepth) {
    return entry.count(CategorySeparator) > prefixDepth &&
           prefixEntry.contains(entry.section(CategorySeparator, 0, int(prefixDepth)));
}

void replaceList(const QStringList& lines) {
    store::CategoryList.clear();
    for (const QString& line : lines)
        store::CategoryList.add(line);
}

// Calls visit with each distinct category text the parts of split bookings hold, until
// it returns true; whether one did. Parts repeat few category texts: each is visited once.
template <typename Visit>
bool anySplitPartCategory(const store::TcsvList& bookings, Visit visit) {
    const store::NameTable& names = bookings.categoryNames();
    quint32 split = 0;
    while (split < names.count() && names.name(split) != SplitCategory)
        ++split;
    if (split == names.count())
        return false;
    QSet<QStringView> seen;
    std::vector<output::WorkingRow> parts;
    const qsizetype rows = bookings.DataList.size();
    for (qsizetype row = 0; row < rows; ++row) {
        if (bookings.categoryId(row) != split)
            continue;
        output::readWorkingRows(bookings, row, parts);
        for (const output::WorkingRow& part : parts) {
            if (seen.contains(part.category))
                continue;
            seen.insert(part.category);
            if (visit(part.category))
                return true;
        }
    }
    return false;
}

// The evaluation counts each part of a split booking under the part's own category,
// so those join the list as well.
void addSplitPartCategories(const store::TcsvList& bookings) {
    anySplitPartCategory(bookings, [](QStringView category) {
        const QString entry = output::categoryNamed(category).toString();
        if (!isBlankName(mainPart(entry)))
            store::CategoryList.add(entry);
        return false;
    });
}

CategoryNode& childNamed(QList<CategoryNode>& nodes, const QString& text) {
    for (CategoryNode& node : nodes) {
        if (platform::sameText(node.text, text))
            return node;
    }
    nodes.append(CategoryNode{text, {}});
    return nodes.last();
}

}  // namespace

QString categoryFilePath() {
    return store::IncludeTrailingSlash(store::DataDir) + QStringLiteral("StdKat.dat");
}

QString seedFilePath() {
    return store::IncludeTrailingSlash(store::ResourcesDir) + QStringLiteral("KatVorgabe.dat");
}

void LoadCategories() {
    const QString listPath = categoryFilePath();
    const QString seedPath = seedFilePath();
    if (!QFileInfo::exists(listPath) && QFileInfo::exists(seedPath))
        store::CopyFileKeepAttr(seedPath, listPath);  // a failed copy is read below

    std::optional<QStringList> lines = readListFile(listPath, CategoryFile);
    // The seed stands in only for a missing list, never for one that cannot be read.
    if (!lines && !CategoryFile.unreadable && QFileInfo::exists(seedPath))
        lines = platform::readTextLines(seedPath, platform::ListFileLimit);
    if (lines)
        replaceList(*lines);
    RemoveEmptyCategories();
}

void RemoveEmptyCategories() {
    for (int i = store::CategoryList.count() - 1; i >= 0; --i) {
        if (isBlankName(store::CategoryList.at(i)))
            store::CategoryList.removeAt(i);
    }
}

bool SaveStdCategories(ListWriteTime when) {
    AddBookingCategories();  // also when the file cannot be read and stays unwritten
    return saveListFile(
        categoryFilePath(), CategoryFile, store::CategoryList.items(),
        [](const QStringList& merged) {
            replaceList(merged);
            RemoveEmptyCategories();
            AddBookingCategories();  // also those another copy deleted: the bookings use them
            // A line break inside an entry would split it in two on the next start.
            QStringList lines;
            lines.reserve(store::CategoryList.count());
            for (const QString& entry : store::CategoryList.items())
                lines.append(cleanCategoryEntry(entry));
            return lines;
        },
        QStringLiteral("Die Kategoriendatei %1 konnte nicht gespeichert werden."), when);
}

void AddBookingCategories() {
    if (!store::BookingList)
        return;
    const store::TcsvList& bookings = *store::BookingList;
    // The list ignores the categories it holds already. "Splittbuchung" only marks a
    // split booking, whose parts carry the categories: it is no category to offer.
    for (const QString& category : bookings.categoriesInRowOrder())
        if (category != SplitCategory)
            store::CategoryList.add(category);
    addSplitPartCategories(bookings);
}

bool categoryInBookings(const store::TcsvList& bookings, const QString& category) {
    const bool whole = category.contains(CategorySeparator);
    const platform::NameSet named({category});
    const auto uses = [&](const QString& used) { return named.contains(whole ? used : trimLow(mainPart(used))); };
    // Each distinct text once; "Splittbuchung" marks a split booking, whose parts use
    // their categories as a booking does.
    for (const QString& used : bookings.categoriesInRowOrder())
        if (uses(used))
            return true;
    return anySplitPartCategory(bookings, [&](QStringView used) { return uses(used.toString()); });
}

QString mainPart(const QString& entry) {
    return entry.section(CategorySeparator, 0, 0);
}

QString subPart(const QString& entry) {
    return entry.section(CategorySeparator, 1);
}

QString cleanCategoryEntry(const QString& entry) {
    return cleanListLine(entry);
}

QString cleanCategoryName(const QString& typed) {
    QString name = cleanCategoryEntry(typed);
    for (QChar& c : name) {
        if (c == CategorySeparator || c == TreePathSeparator)
            c = u' ';
    }
    return name;
}

bool isBlankName(const QString& name) {
    return trimLow(name).isEmpty();
}

QString pathToEntry(const QString& path) {
    QString entry = path;
    return entry.replace(TreePathSeparator, CategorySeparator);
}

void renameCategory(store::SortedTextList& list, const QString& path, const QString& newName) {
    const QString oldEntry = pathToEntry(path);
    const qsizetype lastSep = oldEntry.lastIndexOf(CategorySeparator);
    const QString newEntry = lastSep < 0 ? newName : oldEntry.left(lastSep + 1) + newName;

    const platform::NameSet old({oldEntry});
    const qsizetype depth = oldEntry.count(CategorySeparator);
    QStringList moved;
    for (int i = list.count() - 1; i >= 0; --i) {
        const QString entry = list.at(i);
        if (old.contains(entry)) {
            list.removeAt(i);
        } else if (isBelow(entry, old, depth)) {
            moved.append(newEntry + CategorySeparator + entry.section(CategorySeparator, int(depth) + 1));
            list.removeAt(i);
        }
    }
    list.add(newEntry);
    for (const QString& entry : moved)
        list.add(entry);
}

void deleteCategory(store::SortedTextList& list, const QString& path) {
    const QString entry = pathToEntry(path);
    const platform::NameSet deleted({entry});
    const qsizetype depth = entry.count(CategorySeparator);
    for (int i = list.count() - 1; i >= 0; --i) {
        if (deleted.contains(list.at(i)) || isBelow(list.at(i), deleted, depth))
            list.removeAt(i);
    }
}

QList<CategoryNode> buildCategoryTree(const QStringList& entries) {
    QList<CategoryNode> tree;
    for (const QString& entry : entries) {
        if (isBlankName(entry))
            continue;
        // An empty part ends the entry: 'Main:' shows only 'Main', ':Sub' nothing.
        QList<CategoryNode>* level = &tree;
        for (const QString& part : entry.split(CategorySeparator)) {
            if (part.isEmpty())
                break;
            level = &childNamed(*level, part).children;
        }
    }
    return tree;
}

}  // namespace ledger
