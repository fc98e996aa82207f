/*
 * Shows a two-column grid of properties and their contents, which callers fill through SetInfo,
 * with a context menu whose one action opens the selected row's folder. The window position is
 * loaded under PositionKey on creation and saved when the window is destroyed. Without a stored
 * position, and when there is a parent, the window is centred on the parent's window. On every
 * resize the content column is kept at the grid width minus ContentMargin.
 */
#include "ledger/FMoreInfo.h"

#include <QFileInfo>
#include <QMenu>

#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {
const QString PositionKey = QStringLiteral("F_MoreInfo");
constexpr int PropertyWidth = 300;
// This is the 300-pixel property column plus 5: a 905-pixel-wide grid gives the content column 600
// pixels.
constexpr int ContentMargin = 305;
enum Column { PropertyColumn = 0, ContentColumn = 1 };
}  // namespace

TF_MoreInfo::TF_MoreInfo(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    popMoreInfo = new QMenu(this);
    popShowFolder = popMoreInfo->addAction(QStringLiteral("Verzeichnis anzeigen"));
    connect(popShowFolder, &QAction::triggered, this, [this] { popShowFolderClick(); });
    connect(GridInfo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popMoreInfo->popup(GridInfo->viewport()->mapToGlobal(pos)); });
    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    FormCreate();
}

TF_MoreInfo::~TF_MoreInfo() {
    FormDestroy();
}

void TF_MoreInfo::SetInfo(int row, const QString& property, const QString& content) {
    // Ownership of both new items passes to the grid.
    GridInfo->setItem(row, PropertyColumn, new QTableWidgetItem(property));
    GridInfo->setItem(row, ContentColumn, new QTableWidgetItem(content));
}

void TF_MoreInfo::FormCreate() {
    if (!store::LoadWindowPos(this, PositionKey) && parentWidget()) {
        const QWidget* main = parentWidget()->window();
        move(main->geometry().center() - rect().center());
    }
    GridInfo->setColumnWidth(PropertyColumn, PropertyWidth);
    FormResize();
}

void TF_MoreInfo::FormResize() {
    GridInfo->setColumnWidth(ContentColumn, GridInfo->width() - ContentMargin);
}

void TF_MoreInfo::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    FormResize();
}

void TF_MoreInfo::popShowFolderClick() {
    const QTableWidgetItem* cell = GridInfo->item(GridInfo->currentRow(), ContentColumn);
    QString path = cell ? cell->text() : QString();
    // A path that is not a folder is cut after its last slash, so "/data/book.csv" becomes
    // "/data/". A text without a slash becomes empty, and the check below then skips it.
    if (!QFileInfo(path).isDir())
        path = path.left(path.lastIndexOf(u'/') + 1);
    // The cells can be edited: only an existing folder goes to the desktop.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        store::OpenURL(path);
}

void TF_MoreInfo::FormDestroy() {
    // A position that could not be stored only costs the window's place next time.
    store::SaveWindowPos(this, PositionKey);
}

}  // namespace ledger
