#pragma once
// A modal folder chooser: a tree of the file system that fills itself as folders are
// opened and, one folder at a time, in the background. After OK the chosen folder is
// the text of lbPath.

#include <QString>

#include "platform/form.h"
#include "ui_TF_SelectADir.h"

class QTimer;
class QTreeWidgetItem;

namespace store {

// Set by the caller before creating the dialog; they outlive it.
extern QString SelectDirLanguage;  // "EN": English captions
extern QString SelectDirRoot;      // the folder the tree starts from; empty: "/"
extern QString SelectDirStart;     // selected after the tree is built; empty: none
extern bool SelectDirHideSystem;   // leave system folders out, below the top also hidden ones

// Folders a user has no business choosing (by name pattern, not by permissions).
bool IsSystemDir(const QString& path);
bool HasSubDirs(const QString& path);

class TF_SelectADir : public platform::Form, public Ui::TF_SelectADir {
    Q_OBJECT
public:
    explicit TF_SelectADir(QWidget* parent = nullptr);
    ~TF_SelectADir() override;

    // The folder an item stands for: the texts from the root item down joined by "/".
    QString itemPath(const QTreeWidgetItem* item) const;

    void FormCreate();
    void FormDestroy();
    void UpdateDrives();
    void ReadAllDirs();
    // Replaces the item's "..." placeholder by its subfolders.
    void AddDirs(QTreeWidgetItem* item);
    void TVItemDirMouseDown(QTreeWidgetItem* item);
    void TVItemDirClick();
    // Fills the first placeholder of the tree; symbolic links are left to the user,
    // so a link back up the tree cannot keep the timer busy for ever.
    void Timer1Timer();
    void SelectStartDir();
    void cbDrivesClosePopup();

    QTimer* Timer1;

private:
    QTreeWidgetItem* addFolderItem(QTreeWidgetItem* parent, const QString& parentPath, const QString& name);
};

}  // namespace store
