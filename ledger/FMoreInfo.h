#pragma once
// Folder information: a grid of the program's folders and files; its context menu
// shows the folder of the selected row on the desktop.

#include "platform/form.h"
#include "ui_TF_MoreInfo.h"

class QMenu;

namespace ledger {

class TF_MoreInfo : public platform::Form, public Ui::TF_MoreInfo {
    Q_OBJECT
public:
    explicit TF_MoreInfo(QWidget* parent = nullptr);
    // Saves the window position (FormDestroy).
    ~TF_MoreInfo() override;

    // One row of GridInfo: the property and its content.
    void SetInfo(int row, const QString& property, const QString& content);

    void FormCreate();
    void FormResize();
    // Opens the selected row's folder, or the folder that holds its file.
    void popShowFolderClick();
    void FormDestroy();

    QMenu* popMoreInfo;
    QAction* popShowFolder;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace ledger
