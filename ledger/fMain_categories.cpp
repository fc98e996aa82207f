// The "Kategorien" and "Empfaenger" views: the category tree and its commands, the
// payee list and its commands.

#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

#include "ledger/categories.h"
#include "ledger/fMain.h"
#include "ledger/payees.h"
#include "platform/collation.h"
#include "platform/interaction.h"
#include "store/data.h"
#include "store/qk_Input_fmx.h"
#include "store/qk_tokens.h"

namespace ledger {

namespace {

const QString CategoryPrompt = QStringLiteral("Bitte Kategorienamen eingeben");
const QString EmptyNameMessage = QStringLiteral("Bitte geben Sie einen Namen ein.");

// Returns the current item only while it is also selected, so a current item left over after
// clearSelection() counts as no selection and the commands do nothing.
QTreeWidgetItem* selectedItem(const QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QListWidgetItem* selectedItem(const QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// Recursive: each node becomes a child item of parent, and its own children are added under that
// item, so the tree is as deep as the node list.
void addNodes(QTreeWidgetItem* parent, const QList<CategoryNode>& nodes) {
    for (const CategoryNode& node : nodes) {
        auto* item = new QTreeWidgetItem(parent, QStringList{node.text});
        addNodes(item, node.children);
    }
}

// The selection is cleared even when item is null, so a path that FindTreeItem did not find leaves
// nothing selected for the next command.
void selectItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->clearSelection();
    if (!item)
        return;
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
}

// A new main category typed as "Main:Sub" makes that pair; only its first ":" separates.
QString newCategoryEntry(const QString& typed) {
    // With "A:B:C", the part before the first separator is cleaned as "A" and everything after it
    // is cleaned as the single piece "B:C".
    const qsizetype separator = typed.indexOf(CategorySeparator);
    if (separator < 0)
        return cleanCategoryName(typed);
    return cleanCategoryName(typed.left(separator)) + CategorySeparator + cleanCategoryName(typed.mid(separator + 1));
}

// Writes the payee file. What another copy added or deleted meanwhile changes
// PayeeList, and the list box shows it too.
bool savePayeesShown(TFrm_Main& main) {
    // A copy taken before the write, so that any change savePayees makes to PayeeList can be
    // detected by comparing against it.
    const QStringList held = store::PayeeList;
    const bool saved = savePayees();
    if (store::PayeeList != held)
        main.payeesChanged();
    return saved;
}

// Writes the category file. What another copy added or deleted meanwhile changes
// CategoryList, and the tree shows it too; the bookings' categories alone, which the
// write adds, do not reload it.
void saveCategoriesShown(TFrm_Main& main) {
    // The bookings' categories are merged before the copy is taken, so that they alone never count
    // as a change that triggers a reload.
    AddBookingCategories();
    const QStringList held = store::CategoryList.items();
    SaveStdCategories();
    if (store::CategoryList.items() != held)
        main.Reloadkats();
}

}  // namespace

// Walks up from the item to the top, prepending each text. For "Strom" under "Haus" it yields
// "Haus", TreePathSeparator, "Strom". A null item yields an empty string.
QString TreeItemPath(const QTreeWidgetItem* Item) {
    QStringList parts;
    for (const QTreeWidgetItem* item = Item; item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join(TreePathSeparator);
}

// An empty path gives the first top-level item, or null when the tree is empty. Otherwise each
// part is matched level by level with platform::sameText, and the first match at a level wins. A
// part with no match at its level returns null.
QTreeWidgetItem* FindTreeItem(QTreeWidget* Tree, const QString& Text) {
    if (Text.isEmpty())
        return Tree->topLevelItem(0);
    const QStringList parts = Text.split(TreePathSeparator);
    QTreeWidgetItem* found = nullptr;
    for (const QString& part : parts) {
        const int count = found ? found->childCount() : Tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* candidate = found ? found->child(i) : Tree->topLevelItem(i);
            if (platform::sameText(candidate->text(0), part))
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

void TFrm_Main::LoadCategories() {
    ledger::LoadCategories();
    pnKatFileName->setText(categoryFilePath());
}

void TFrm_Main::Reloadkats() {
    // Painting is held off while the tree is cleared and rebuilt. Empty categories are removed
    // before the tree is built from the list.
    TVKat->setUpdatesEnabled(false);
    TVKat->clear();
    RemoveEmptyCategories();
    const QList<CategoryNode> tree = buildCategoryTree(store::CategoryList.items());
    for (const CategoryNode& node : tree) {
        auto* item = new QTreeWidgetItem(TVKat, QStringList{node.text});
        addNodes(item, node.children);
    }
    TVKat->expandAll();
    TVKat->setUpdatesEnabled(true);
}

bool TFrm_Main::KatInKonten(const QString& s) const {
    return store::BookingList && categoryInBookings(*store::BookingList, s);
}

void TFrm_Main::bnAddMainkatClick() {
    QString name;
    if (!store::InputBox(QStringLiteral("Neue Hauptkategorie"), CategoryPrompt, name, false))
        return;
    const QString entry = newCategoryEntry(name);
    const QString main = mainPart(entry);
    // When add refuses the entry, the tree is not reloaded and nothing is saved.
    if (isBlankName(main) || !store::CategoryList.add(entry))
        return;
    Reloadkats();
    saveCategoriesShown(*this);
    const QString sub = store::GetToken(CategorySeparator, entry, 2);
    selectItem(TVKat, FindTreeItem(TVKat, sub.isEmpty() ? main : main + TreePathSeparator + sub));
}

void TFrm_Main::bnAddSubKatClick() {
    // Only the main part of the selected path is used, so a selected subcategory adds a sibling
    // under its main category. With nothing selected, the path is empty and FindTreeItem returns
    // the first top-level item, which then receives the new subcategory.
    const QString main = store::GetToken(TreePathSeparator, TreeItemPath(selectedItem(TVKat)), 1);
    const QTreeWidgetItem* mainItem = FindTreeItem(TVKat, main);
    if (!mainItem)
        return;
    const QString mainName = mainItem->text(0);
    QString name;
    if (!store::InputBox(mainName, CategoryPrompt, name, false))
        return;
    name = cleanCategoryName(name);
    // A blank name adds 'Main:', which shows no new item.
    if (isBlankName(name))
        name.clear();
    // The result of add is not checked: the tree is reloaded and the file is saved in either case.
    store::CategoryList.add(mainName + CategorySeparator + name);
    Reloadkats();
    saveCategoriesShown(*this);
    selectItem(TVKat, FindTreeItem(TVKat, mainName + TreePathSeparator + name));
}

void TFrm_Main::bnKatEditClick() {
    const QTreeWidgetItem* item = selectedItem(TVKat);
    if (!item)
        return;
    // Path, kind and parent path are all read before renameCategory and Reloadkats run, because
    // Reloadkats clears the tree and deletes the item they come from.
    const QString path = TreeItemPath(item);
    const bool isSub = item->parent() != nullptr;
    QString name = item->text(0);
    const QString prompt = isSub ? QStringLiteral("Bitte Kategorienamen (Unterkategorie) ändern")
                                 : QStringLiteral("Bitte Kategorienamen (Hauptkategorie) ändern");
    if (!store::InputBox(item->text(0), prompt, name, false))
        return;
    name = cleanCategoryName(name);
    if (isBlankName(name)) {
        platform::showWarning(this, EmptyNameMessage);
        return;
    }
    const QString parentPath = TreeItemPath(item->parent());
    renameCategory(store::CategoryList, path, name);
    Reloadkats();
    saveCategoriesShown(*this);
    selectItem(TVKat, FindTreeItem(TVKat, isSub ? parentPath + TreePathSeparator + name : name));
}

void TFrm_Main::bnKatDeleteClick() {
    QTreeWidgetItem* item = selectedItem(TVKat);
    if (!item)
        return;
    const QString path = TreeItemPath(item);
    // For a top-level item, this is the index of the item before it; for a subcategory it is -1.
    // Example: deleting the top-level item at index 2 selects index 1 after the reload. Deleting
    // index 0 or any subcategory leaves nothing selected.
    const int previousTop = item->parent() ? -1 : TVKat->indexOfTopLevelItem(item) - 1;
    if (!platform::askYesNo(this, QStringLiteral("Wollen Sie die gewählte Kategorie %1 wirklich löschen?")
                                      .arg(item->text(0)),
                            platform::QuestionIcon::Warning, platform::DefaultButton::No))
        return;
    // The tree path is converted to the entry form used by the list, so it can be looked up among
    // the bookings.
    const QString category = pathToEntry(path);
    if (KatInKonten(category)) {
        platform::showWarning(this, QStringLiteral("Die Kategorie \n\n%1\n\nkann nicht gelöscht werden, da sie noch in "
                                                   "Buchungen vorhanden ist. Versehen Sie zunächst diese Buchungen "
                                                   "mit anderen Kategorien.")
                                        .arg(category));
        return;
    }
    deleteCategory(store::CategoryList, path);
    Reloadkats();
    saveCategoriesShown(*this);
    selectItem(TVKat, previousTop >= 0 ? TVKat->topLevelItem(previousTop) : nullptr);
}

void TFrm_Main::showPayees(const QString& select) {
    // Qt's own list sorting is case-sensitive and puts umlauts last: the list box is
    // filled in German order instead.
    lbEmpfaenger->clear();
    lbEmpfaenger->addItems(collatedPayees(store::PayeeList));
    // Only a null string skips the selection. An empty but non-null string still looks for an
    // exact match.
    if (select.isNull())
        return;
    const QList<QListWidgetItem*> found = lbEmpfaenger->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty())
        lbEmpfaenger->setCurrentItem(found.first());
}

void TFrm_Main::payeesChanged() {
    // The selected payee's text is kept and selected again after the list is refilled.
    const QListWidgetItem* current = selectedItem(lbEmpfaenger);
    showPayees(current ? current->text() : QString());
}

void TFrm_Main::bnNewEmpfClick() {
    QString name;
    if (!store::InputBox(QStringLiteral("Neuer Empfänger"), QStringLiteral("Bitte Namen eingeben"), name, false))
        return;
    // Taken as typed, also empty: the list refuses no name.
    name = cleanListLine(name);
    store::PayeeList.append(name);
    showPayees(name);
    // The payee file label is updated only when the write succeeds.
    if (savePayeesShown(*this))
        pnRecFileName->setText(payeeFilePath());
}

void TFrm_Main::bnEditEmpfClick() {
    QListWidgetItem* item = selectedItem(lbEmpfaenger);
    if (!item)
        return;
    QString name = item->text();
    if (!store::InputBox(QStringLiteral("Empfänger ändern"), QStringLiteral("Bitte Namen ändern"), name, false))
        return;
    name = cleanListLine(name);
    if (isBlankName(name)) {
        platform::showWarning(this, EmptyNameMessage);
        return;
    }
    // The old name is read from the item before showPayees clears the list, since clearing the
    // list deletes the item.
    renamePayee(store::PayeeList, item->text(), name);
    showPayees(name);
    savePayeesShown(*this);
}

void TFrm_Main::bnDelEmpfClick() {
    QListWidgetItem* item = selectedItem(lbEmpfaenger);
    if (!item)
        return;
    if (!platform::askYesNo(this, QStringLiteral("Wollen Sie den gewählten Empfänger %1 wirklich löschen?")
                                      .arg(item->text()),
                            platform::QuestionIcon::Warning, platform::DefaultButton::No))
        return;
    // The row is kept so the selection can be placed after the refill. Clamping to the new count
    // selects the previous row when the last one went: in a list of three, deleting row 2 leaves a
    // count of two, and clamp(2, 0, 1) gives 1. A negative row becomes 0.
    const qsizetype row = deletePayee(store::PayeeList, item->text());
    // The payee that followed takes the selection, the one before when it was the last.
    showPayees();
    if (lbEmpfaenger->count() > 0)
        lbEmpfaenger->setCurrentRow(int(std::clamp<qsizetype>(row, 0, lbEmpfaenger->count() - 1)));
    savePayeesShown(*this);
}

}  // namespace ledger
