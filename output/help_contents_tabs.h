#pragma once
// The help window's left side: the contents tree with its title filter ("Inhalt") and
// the full-text search over the pages ("Volltextsuche").

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

#include "output/help_contents.h"

class QTreeWidgetItem;

namespace output {

class THelpForm;

// Runs both tabs of one help window; a child of that window.
class HelpContentsTabs : public QObject {
    Q_OBJECT
public:
    explicit HelpContentsTabs(THelpForm& window);

    // Fills TVTOC from the contents entry of the archive.
    void BuildToc(const QString& entryName);
    // Selects the first contents entry that refers to page; none: the selection stays.
    void SelectTocEntry(const QString& page);
    // Scrolls the viewer to the first text holding text.
    void ScrollToText(const QString& text);

    const HelpContents& contents() const { return m_contents; }
    QTreeWidgetItem* treeItem(const TocEntry* entry) const;

    // --- handlers ---
    void TabTOCPageChange(int index);
    void edfindChangeTracking(const QString& text);
    void bnClearClick();
    void lbFindClick();
    void bnFullTextSearchClick();
    // Return starts the search; true when the key was used.
    bool edFindAllKeyUp(int key);
    void Button1Click();
    void lbFindAllClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addTreeItems(const std::vector<std::unique_ptr<TocEntry>>& entries, QTreeWidgetItem* parent);
    const TocEntry* entryOfListItem(int preOrderIndex) const;
    // Runs the click handler of list for its current entry; false when it has none.
    bool openChosenEntry(QObject* list);
    void selectInTree(const TocEntry* entry);

    THelpForm& m_window;
    std::vector<QIcon> m_ilTOC;
    HelpContents m_contents;
    std::vector<const TocEntry*> m_entries;        // pre-order
    std::vector<QTreeWidgetItem*> m_treeItems;     // same order
};

// The contents pictures: 0 a book, 1 a page, 16 x 16 each.
std::vector<QPixmap> DrawTocIcons();

// Lets every help window build its contents and search tabs through this module.
void installHelpContents();

}  // namespace output
