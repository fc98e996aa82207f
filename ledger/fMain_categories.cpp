#include "ledger/fMain.h"

namespace ledger {

void TFrm_Main::LoadCategories() {}
void TFrm_Main::Reloadkats() {}
bool TFrm_Main::KatInKonten(const QString& s) const { return false; }
void TFrm_Main::bnAddMainkatClick() {}
void TFrm_Main::bnAddSubKatClick() {}
void TFrm_Main::bnKatEditClick() {}
void TFrm_Main::bnKatDeleteClick() {}
void TFrm_Main::bnNewEmpfClick() {}
void TFrm_Main::bnEditEmpfClick() {}
void TFrm_Main::bnDelEmpfClick() {}

void RemoveEmptyCategories() {}
bool SaveStdCategories() { return true; }
void AddBookingCategories() {}
QString TreeItemPath(const QTreeWidgetItem* Item) { return {}; }
QTreeWidgetItem* NextTreeItem(QTreeWidgetItem* Item) { return nullptr; }
QTreeWidgetItem* FindTreeItem(QTreeWidget* Tree, const QString& Text) { return nullptr; }

}  // namespace ledger
