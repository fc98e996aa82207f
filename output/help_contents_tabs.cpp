/*
 * Connects the help window's contents, find and full-text tabs to a HelpContents tree. BuildToc
 * fills TVTOC and keeps m_entries, the pre-order entry list, side by side with m_treeItems, so an
 * entry's index in one is its tree item's index in the other; list items store that index under
 * EntryRole. Clicks, and Return, Enter or Space on a list, select the matching tree item and then
 * call the window's TVTOCClick. installHelpContents registers a builder that creates one
 * HelpContentsTabs per window, owned by the window as its QObject parent.
 */
#include "output/help_contents_tabs.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "output/uHelpHtmFMX.h"

namespace output {

namespace {

// List items keep the entry's pre-order index under this role, not a pointer.
constexpr int EntryRole = Qt::UserRole;
// Both the title filter and the full-text search start only from two characters.
constexpr int MinSearchLength = 2;
constexpr int FullTextTab = 1;

// Becomes image index 0 (BookImage); DrawTocIcons returns it first so that m_ilTOC lines up with
// TocEntry::ImageIndex.
QPixmap bookPicture() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(QRect(QPoint(1, 0), QPoint(3, 15)), QColor(51, 51, 51));
    p.fillRect(QRect(QPoint(4, 0), QPoint(14, 15)), QColor(173, 133, 92));
    p.fillRect(QRect(QPoint(4, 1), QPoint(13, 14)), QColor(255, 238, 215));
    p.fillRect(QRect(QPoint(5, 4), QPoint(12, 7)), QColor(160, 159, 157));
    p.fillRect(QRect(QPoint(6, 5), QPoint(11, 6)), Qt::white);
    return picture;
}

QPixmap pagePicture() {
    QPixmap picture(16, 16);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.drawRect(QRect(QPoint(2, 0), QPoint(13, 15)).adjusted(0, 0, -1, -1));
    const QColor bar(144, 157, 185);
    for (const QRect& r : {QRect(4, 4, 4, 1), QRect(4, 6, 4, 1), QRect(4, 8, 8, 1), QRect(4, 10, 8, 1),
                           QRect(4, 12, 8, 1)})
        p.fillRect(r, bar);
    return picture;
}

void listEntries(QListWidget* list, const std::vector<const TocEntry*>& found,
                 const std::vector<const TocEntry*>& all) {
    list->setUpdatesEnabled(false);
    list->clear();
    for (const TocEntry* entry : found) {
        auto* item = new QListWidgetItem(entry->Text, list);
        // An entry that is not in all gets all.size(), which entryOfListItem turns into nullptr;
        // updates stay off while the list is refilled.
        item->setData(EntryRole, int(std::find(all.begin(), all.end(), entry) - all.begin()));
    }
    list->setUpdatesEnabled(true);
}

}  // namespace

HelpContentsTabs::HelpContentsTabs(THelpForm& window) : QObject(&window), m_window(window) {
    for (const QPixmap& picture : DrawTocIcons())
        m_ilTOC.push_back(QIcon(picture));
    m_window.TVTOC->setIconSize(QSize(16, 16));

    connect(m_window.TabTOC, &QTabWidget::currentChanged, this, &HelpContentsTabs::TabTOCPageChange);
    connect(m_window.edfind, &QLineEdit::textChanged, this, &HelpContentsTabs::edfindChangeTracking);
    connect(m_window.bnClear, &QPushButton::clicked, this, &HelpContentsTabs::bnClearClick);
    connect(m_window.lbFind, &QListWidget::itemClicked, this, [this] { lbFindClick(); });
    connect(m_window.bnFullTextSearch, &QPushButton::clicked, this, &HelpContentsTabs::bnFullTextSearchClick);
    connect(m_window.Button1, &QPushButton::clicked, this, &HelpContentsTabs::Button1Click);
    connect(m_window.lbFindAll, &QListWidget::itemClicked, this, [this] { lbFindAllClick(); });
    connect(&m_window, &THelpForm::topicLoaded, this, &HelpContentsTabs::SelectTocEntry);
    m_window.EdFindAll->installEventFilter(this);
    for (QWidget* list : {static_cast<QWidget*>(m_window.TVTOC), static_cast<QWidget*>(m_window.lbFind),
                          static_cast<QWidget*>(m_window.lbFindAll)})
        list->installEventFilter(this);
}

void HelpContentsTabs::BuildToc(const QString& entryName) {
    m_contents = HelpContents::fromArchiveEntry(entryName);
    // m_entries and m_treeItems must be rebuilt together whenever m_contents changes, since both
    // are indexed the same way.
    m_entries.clear();
    m_treeItems.clear();
    m_window.TVTOC->clear();
    addTreeItems(m_contents.topLevel(), nullptr);
    // preOrder visits entries in the same order in which addTreeItems created the items, which
    // keeps the two vectors aligned.
    m_entries = m_contents.preOrder();
}

void HelpContentsTabs::addTreeItems(const std::vector<std::unique_ptr<TocEntry>>& entries,
                                    QTreeWidgetItem* parent) {
    for (const auto& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_window.TVTOC);
        item->setText(0, entry->Text);
        item->setData(0, TagStringRole, entry->TagString);
        item->setIcon(0, m_ilTOC[size_t(entry->ImageIndex)]);
        m_treeItems.push_back(item);
        addTreeItems(entry->children, item);
    }
}

QTreeWidgetItem* HelpContentsTabs::treeItem(const TocEntry* entry) const {
    const auto at = std::find(m_entries.begin(), m_entries.end(), entry);
    // Relies on that alignment: an entry's position in m_entries is its item's position in
    // m_treeItems.
    return at == m_entries.end() ? nullptr : m_treeItems[size_t(at - m_entries.begin())];
}

const TocEntry* HelpContentsTabs::entryOfListItem(int preOrderIndex) const {
    return preOrderIndex >= 0 && size_t(preOrderIndex) < m_entries.size() ? m_entries[size_t(preOrderIndex)]
                                                                          : nullptr;
}

void HelpContentsTabs::selectInTree(const TocEntry* entry) {
    if (QTreeWidgetItem* item = treeItem(entry))
        m_window.TVTOC->setCurrentItem(item);
}

void HelpContentsTabs::SelectTocEntry(const QString& page) {
    if (const TocEntry* entry = m_contents.entryOfPage(page))
        selectInTree(entry);
}

void HelpContentsTabs::ScrollToText(const QString& text) { m_window.HtmlEditor1->scrollTextToTop(text); }

void HelpContentsTabs::TabTOCPageChange(int index) {
    if (index == FullTextTab)
        m_window.EdFindAll->setFocus();
    else if (index == 0)
        m_window.edfind->setFocus();
}

void HelpContentsTabs::edfindChangeTracking(const QString& text) {
    // Two or more characters swap the tree for the filtered list, and a single character changes
    // nothing. Clearing the field goes back to the tree and selects the chosen list entry only if
    // it is top-level.
    if (text.size() >= MinSearchLength) {
        m_window.TVTOC->hide();
        m_window.lbFind->show();
        listEntries(m_window.lbFind, m_contents.filter(text), m_entries);
    } else if (text.isEmpty()) {
        const QListWidgetItem* chosen = m_window.lbFind->currentItem();
        const TocEntry* entry = chosen ? entryOfListItem(chosen->data(EntryRole).toInt()) : nullptr;
        m_window.lbFind->hide();
        m_window.TVTOC->show();
        if (entry && m_contents.isTopLevel(entry))
            selectInTree(entry);
    }
}

void HelpContentsTabs::bnClearClick() { m_window.edfind->clear(); }

void HelpContentsTabs::lbFindClick() {
    const QListWidgetItem* chosen = m_window.lbFind->currentItem();
    if (!chosen)
        return;
    // The tree's current item is set first so that TVTOCClick runs with the entry chosen in the
    // list.
    selectInTree(entryOfListItem(chosen->data(EntryRole).toInt()));
    m_window.TVTOCClick();
}

void HelpContentsTabs::bnFullTextSearchClick() {
    const QString text = m_window.EdFindAll->text();
    // Shorter text keeps the previous results; either way, the first listed result is opened.
    if (text.size() >= MinSearchLength)
        listEntries(m_window.lbFindAll, m_contents.fullTextSearch(text), m_entries);
    if (m_window.lbFindAll->count() > 0) {
        m_window.lbFindAll->setCurrentRow(0);
        lbFindAllClick();
    }
}

bool HelpContentsTabs::edFindAllKeyUp(int key) {
    // Returns true for Return or Enter, so eventFilter swallows that key release after starting
    // the search.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    bnFullTextSearchClick();
    return true;
}

void HelpContentsTabs::Button1Click() {
    m_window.EdFindAll->clear();
    m_window.lbFindAll->clear();
}

void HelpContentsTabs::lbFindAllClick() {
    const QListWidgetItem* chosen = m_window.lbFindAll->currentItem();
    if (!chosen)
        return;
    const QString text = m_window.EdFindAll->text();
    selectInTree(entryOfListItem(chosen->data(EntryRole).toInt()));
    // The text is read before the search field is cleared; the field stays empty while TVTOCClick
    // runs, is set again afterwards, and then the view scrolls to the text.
    m_window.edSearchText->clear();
    m_window.TVTOCClick();
    m_window.edSearchText->setText(text);
    ScrollToText(text);
}

bool HelpContentsTabs::openChosenEntry(QObject* list) {
    if (list == m_window.TVTOC && m_window.TVTOC->currentItem())
        m_window.TVTOCClick();
    else if (list == m_window.lbFind && m_window.lbFind->currentItem())
        lbFindClick();
    else if (list == m_window.lbFindAll && m_window.lbFindAll->currentItem())
        lbFindAllClick();
    else
        return false;
    return true;
}

bool HelpContentsTabs::eventFilter(QObject* watched, QEvent* event) {
    // A Return that started the search is not the edit's to see.
    if (watched == m_window.EdFindAll && event->type() == QEvent::KeyRelease &&
        edFindAllKeyUp(static_cast<QKeyEvent*>(event)->key()))
        return true;
    // Return and Space open the chosen entry of a list as a click does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // openChosenEntry returns false for EdFindAll and for a list without a current item, so
        // those keys pass on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && openChosenEntry(watched))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

std::vector<QPixmap> DrawTocIcons() { return {bookPicture(), pagePicture()}; }

void installHelpContents() {
    // The created tabs are not kept here; the window, as their QObject parent, owns and deletes
    // them.
    setHelpContentsBuilder([](THelpForm& window, const QString& contentsEntry) {
        auto* tabs = new HelpContentsTabs(window);
        tabs->BuildToc(contentsEntry);
    });
}

}  // namespace output
