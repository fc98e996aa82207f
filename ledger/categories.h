#pragma once
// The category list: its file "StdKat.dat", the seed "KatVorgabe.dat", the merge with
// the categories the bookings use, the list edits of the category commands and the
// category tree as plain data.

#include <QList>
#include <QString>
#include <QStringList>

#include "ledger/list_files.h"
#include "store/sorted_text_list.h"

namespace store {
class TcsvList;
}

namespace ledger {

inline constexpr QChar CategorySeparator = u':';  // 'Main:Sub'
inline constexpr QChar TreePathSeparator = u'\\';  // 'Main\Sub'

// What this copy of the program knows of "StdKat.dat".
extern SharedListFile CategoryFile;

QString categoryFilePath();  // DataDir + "StdKat.dat"
QString seedFilePath();      // ResourcesDir + "KatVorgabe.dat"

// Fills CategoryList from "StdKat.dat" (strict UTF-8, else windows-1252); copies the
// seed first when the file is missing, and reads the seed itself when the copy failed.
// A "StdKat.dat" that cannot be read is named to the user and leaves the list empty.
void LoadCategories();
// Deletes entries that are empty or hold only characters up to U+0020.
void RemoveEmptyCategories();
// Merges CategoryList with what other copies of the program wrote to "StdKat.dat" since
// (see list_files.h), adds the bookings' categories and writes the file. False when the
// file was not written: a failed write is reported to the user, and the list keeps
// everything then, for the next write.
bool SaveStdCategories(ListWriteTime when = ListWriteTime::Command);
// Merges the bookings' categories into CategoryList without writing.
void AddBookingCategories();
// Whether a booking or a split booking's part uses the category: a 'Main:Sub' is
// compared with the whole "Kategorie", a main category with its trimmed main part;
// by the list's rule for names (see name_rule.h), so letter case and the Unicode form
// make no other category.
bool categoryInBookings(const store::TcsvList& bookings, const QString& category);

// The text before the first ":" (the whole entry when it has none).
QString mainPart(const QString& entry);
// The text after the first ":" (empty when there is none); a sub-category may hold ":".
QString subPart(const QString& entry);
// A category entry ('Main' or 'Main:Sub') as bookings and "StdKat.dat" store it:
// control characters, line breaks included, become blanks.
QString cleanCategoryEntry(const QString& entry);
// A typed name made fit for the category file and a tree path: cleaned as an entry,
// and ":" and "\" become blanks.
QString cleanCategoryName(const QString& typed);
bool isBlankName(const QString& name);

// The list edits of the category commands. A path is 'Main' or 'Main\Sub'.
// Renames the item at path; a main category takes its sub-categories along.
void renameCategory(store::SortedTextList& list, const QString& path, const QString& newName);
// Removes the entry of path; a main category takes its sub-categories along.
void deleteCategory(store::SortedTextList& list, const QString& path);
// 'Main\Sub' -> 'Main:Sub'.
QString pathToEntry(const QString& path);

// One item of the category tree.
struct CategoryNode {
    QString text;
    QList<CategoryNode> children;
};

// One top-level item per main category (also for a main category that only occurs
// in 'Main:Sub' entries), its sub-categories below it. Parts are matched exactly,
// ignoring case as the list does, never by prefix.
QList<CategoryNode> buildCategoryTree(const QStringList& entries);

}  // namespace ledger
