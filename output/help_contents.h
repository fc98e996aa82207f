#pragma once
// The help's table of contents as plain data: built from the archive's contents
// entry, filtered by title and searched through the pages' plain text.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace output {

// One line of the contents entry: a heading (no reference) or a linked page.
struct TocEntry {
    QString Text;       // title as shown
    QString TagString;  // reference of a linked entry; empty for a heading
    int ImageIndex = 0; // 0 book, 1 page
    TocEntry* parent = nullptr;
    std::vector<std::unique_ptr<TocEntry>> children;

    int depth() const;  // top level 1, their children 2, ...
};

// Does the page that a reference names contain the (lower-cased) term?
using PageTextTest = std::function<bool(const QString& link, const QString& term)>;

class HelpContents {
public:
    // Every line, a blank one too, gives one entry; indent is the count of leading
    // blanks, and a line hangs below the nearest line above it that is less indented.
    static HelpContents fromLines(const QStringList& lines);
    // Reads the named archive entry (text file rules); a missing entry gives no entries.
    static HelpContents fromArchiveEntry(const QString& entryName);

    const std::vector<std::unique_ptr<TocEntry>>& topLevel() const { return m_topLevel; }
    bool isTopLevel(const TocEntry* entry) const;
    // Every entry, each right before the entries below it.
    std::vector<const TocEntry*> preOrder() const;

    // The first entry whose reference, without anything up to its first "\", is page.
    const TocEntry* entryOfPage(const QString& page) const;
    // Entries whose titles contain text, A to Z compared without case.
    std::vector<const TocEntry*> filter(const QString& text) const;
    // Linked entries whose pages contain text, in contents order.
    std::vector<const TocEntry*> fullTextSearch(const QString& text, const PageTextTest& pageContains) const;
    // Same, through the help archive's page reader.
    std::vector<const TocEntry*> fullTextSearch(const QString& text) const;

private:
    std::vector<std::unique_ptr<TocEntry>> m_topLevel;
};

}  // namespace output
