/*
 * Turns the contents entry's indented lines into a tree of TocEntry objects and answers lookups
 * over that tree. fromLines parses each line with entryFromContent and hangs it under the chain of
 * open entries according to its indent. The owning unique_ptrs live in m_topLevel and in each
 * entry's children, while parent is a plain back pointer. Every query walks the flat preOrder
 * list, so results come out in contents order.
 */
#include "output/help_contents.h"

#include <utility>

#include "output/help_archive.h"
#include "platform/text_file.h"

namespace output {

namespace {

constexpr int BookImage = 0;
constexpr int PageImage = 1;

// A line containing "<a href" takes its reference from between the first two quotes and its title
// from between the first '>' and the last '<'. <a href="x\p.htm">Title</a> gives the reference
// x\p.htm and the title Title. Other lines keep everything from "<b>" on, or the whole line.
std::unique_ptr<TocEntry> entryFromContent(const QString& content) {
    auto entry = std::make_unique<TocEntry>();
    if (content.contains(QStringLiteral("<a href"))) {
        const qsizetype firstQuote = content.indexOf(u'"');
        const qsizetype secondQuote = firstQuote < 0 ? -1 : content.indexOf(u'"', firstQuote + 1);
        if (secondQuote > firstQuote)
            entry->TagString = content.mid(firstQuote + 1, secondQuote - firstQuote - 1);
        const qsizetype tagEnd = content.indexOf(u'>', 1);
        const qsizetype closing = content.lastIndexOf(u'<');
        if (tagEnd >= 0 && closing > tagEnd)
            entry->Text = content.mid(tagEnd + 1, closing - tagEnd - 1);
    } else {
        const qsizetype bold = content.indexOf(QStringLiteral("<b>"));
        entry->Text = bold < 0 ? content : content.mid(bold);
    }
    return entry;
}

void collectPreOrder(const std::vector<std::unique_ptr<TocEntry>>& entries, std::vector<const TocEntry*>& out) {
    for (const auto& entry : entries) {
        out.push_back(entry.get());
        collectPreOrder(entry->children, out);
    }
}

}  // namespace

int TocEntry::depth() const {
    int d = 1;
    for (const TocEntry* p = parent; p; p = p->parent)
        ++d;
    return d;
}

HelpContents HelpContents::fromLines(const QStringList& lines) {
    HelpContents contents;
    if (lines.isEmpty())
        return contents;

    // The first line's indent is the base, and any later line indented no further starts a new
    // top-level entry.
    const qsizetype base = CountLeading(lines.first(), u' ');
    // The chain of open entries with their indents, outermost first.
    std::vector<std::pair<qsizetype, TocEntry*>> open;
    for (const QString& line : lines) {
        const qsizetype indent = CountLeading(line, u' ');
        auto entry = entryFromContent(trimBlanks(line));
        // The pointer is taken before the move; the object keeps its address inside the
        // unique_ptr, so open can still point at it.
        TocEntry* placed = entry.get();
        if (indent <= base) {
            entry->ImageIndex = BookImage;
            contents.m_topLevel.push_back(std::move(entry));
            open.clear();
        } else {
            // Pops entries indented as far or further but always keeps one. Indents 0, 2, 4, 2 pop
            // the 4 and the first 2, so the last line hangs under the 0 line. open is never empty
            // here because the first line always becomes top-level.
            while (open.size() > 1 && open.back().first >= indent)
                open.pop_back();
            TocEntry* parent = open.back().second;
            entry->ImageIndex = entry->TagString.isEmpty() ? BookImage : PageImage;
            entry->parent = parent;
            parent->children.push_back(std::move(entry));
        }
        open.emplace_back(indent, placed);
    }
    return contents;
}

HelpContents HelpContents::fromArchiveEntry(const QString& entryName) {
    QByteArray bytes;
    if (!ReadHelpEntry(entryName, bytes))
        return {};
    // A HelpArchiveError from ReadHelpEntry is not caught and reaches the caller.
    return fromLines(platform::splitLines(platform::decodeText(bytes)));
}

bool HelpContents::isTopLevel(const TocEntry* entry) const {
    for (const auto& top : m_topLevel)
        if (top.get() == entry)
            return true;
    return false;
}

std::vector<const TocEntry*> HelpContents::preOrder() const {
    std::vector<const TocEntry*> out;
    collectPreOrder(m_topLevel, out);
    return out;
}

const TocEntry* HelpContents::entryOfPage(const QString& page) const {
    for (const TocEntry* entry : preOrder())
        if (pageOfReference(entry->TagString) == page)
            return entry;
    return nullptr;
}

std::vector<const TocEntry*> HelpContents::filter(const QString& text) const {
    const QString wanted = asciiLower(text);
    std::vector<const TocEntry*> found;
    for (const TocEntry* entry : preOrder())
        if (asciiLower(entry->Text).contains(wanted))
            found.push_back(entry);
    return found;
}

std::vector<const TocEntry*> HelpContents::fullTextSearch(const QString& text,
                                                          const PageTextTest& pageContains) const {
    const QString term = asciiLower(text);
    std::vector<const TocEntry*> found;
    for (const TocEntry* entry : preOrder())
        if (!entry->TagString.isEmpty() && pageContains(entry->TagString, term))
            found.push_back(entry);
    return found;
}

std::vector<const TocEntry*> HelpContents::fullTextSearch(const QString& text) const {
    return fullTextSearch(text, PageContainsText);
}

}  // namespace output
