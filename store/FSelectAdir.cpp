/*
 * Builds the folder chooser's tree lazily. The constructor connects the signals and then runs
 * FormCreate, which lists the drives, sets the captions, places the window, builds the root level
 * and selects the start folder before starting the timer. Every folder item that has subfolders
 * gets one "..." placeholder child. AddDirs swaps that placeholder for the real subfolders when
 * the item is pressed or expanded, when SelectStartDir walks through it, or when the timer reaches
 * it. Paths are rebuilt from the item texts, so the root item's text must be the root folder's
 * path.
 */
#include "store/FSelectAdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <memory>

#include "platform/collation.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

namespace store {

QString SelectDirLanguage;
QString SelectDirRoot;
QString SelectDirStart;
bool SelectDirHideSystem = false;

namespace {

// An unfilled item is recognised by this child text alone, by holdsPlaceholder and by Timer1Timer.
const QString placeholder = QStringLiteral("...");
const QString windowPosName = QStringLiteral("F_SelectADir");
// Holds whether the folder is a symbolic link; Timer1Timer reads it to leave links unfilled.
constexpr int linkedRole = Qt::UserRole;
// Milliseconds between background fills; each tick fills at most one folder.
constexpr int timerInterval = 200;

// Hidden and system entries are listed here; subFolders drops them afterwards, and only when
// SelectDirHideSystem is set.
const QDir::Filters folderFilter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

QString joinPath(const QString& folder, const QString& name) {
    // Collapses every "//", so the root "/" plus "usr" gives "/usr" and not "//usr".
    return QString(folder + u'/' + name).replace(QStringLiteral("//"), QStringLiteral("/"));
}

QString lastPart(const QString& path) {
    // The part after the last '/', as TokenCount and GetToken count the parts; for "/Volumes" it
    // is "Volumes".
    return GetToken(u'/', path, TokenCount(u'/', path));
}

// Subfolder names in the tree's order; a folder that cannot be listed has none.
QStringList subFolders(const QString& path, bool topLevel) {
    // An unreadable folder yields an empty list, so its item ends up with no children.
    QStringList names = QDir(path).entryList(folderFilter);
    if (SelectDirHideSystem) {
        // Below the top level, any path that contains "/." is dropped, for example
        // "/Users/a/.cache". Directly under the root, hidden folders are removed only by
        // IsSystemDir.
        names.removeIf([&](const QString& name) {
            const QString full = joinPath(path, name);
            return IsSystemDir(full) || (!topLevel && full.contains(QStringLiteral("/.")));
        });
    }
    // The tree shows this order; SelectStartDir matches children by text, not by position.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return platform::compareText(a, b) < 0; });
    return names;
}

bool holdsPlaceholder(const QTreeWidgetItem* item) {
    // Null-safe; a filled item's first child is a real folder, so this is false for it.
    return item && item->childCount() > 0 && item->child(0)->text(0) == placeholder;
}

}  // namespace

bool IsSystemDir(const QString& path) {
    // Every test matches a substring anywhere in the path, so "/Users/a/Music" counts as well as
    // "/Music".
    if (path.contains(QStringLiteral("/Applications")))
        return true;
    if (lastPart(path) == QStringLiteral("Volumes") && TokenCount(u'/', path) >= 3)
        return true;
    static const char* const systemParts[] = {"/bin",     "/Downloads", "/cores", "/dev",  "/Developer",
                                              "/etc",     "/Library",   "/sbin",  "/System", "/Movies",
                                              "/Music",   "/tmp",       "/usr",   "/var",  "/private"};
    for (const char* part : systemParts)
        if (path.contains(QLatin1String(part)))
            return true;
    // Hidden folders directly under "/".
    if (path.startsWith(QStringLiteral("/.")))
        return true;
    for (const char* part : {"/home", "/net", "/Network"})
        if (path.contains(QLatin1String(part)))
            return true;
    // A relative path that begins with a dot.
    return path.startsWith(u'.');
}

bool HasSubDirs(const QString& path) {
    // Stops at the first matching entry instead of listing them all; an unreadable folder gives
    // false and so gets no placeholder.
    return QDirIterator(path, folderFilter).hasNext();
}

TF_SelectADir::TF_SelectADir(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(timerInterval);

    connect(bnOK, &QPushButton::clicked, this, [this] { setModalResult(platform::mrOk); });
    connect(bnCancel, &QPushButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    // Connected before FormCreate, so that ReadAllDirs' setCurrentItem already fills lbPath and
    // sets bnOK.
    connect(TVDir, &QTreeWidget::currentItemChanged, this, &TF_SelectADir::TVItemDirClick);
    connect(TVDir, &QTreeWidget::itemPressed, this, &TF_SelectADir::TVItemDirMouseDown);
    // The expand arrow does not press the item; opening it must fill it all the same.
    connect(TVDir, &QTreeWidget::itemExpanded, this, &TF_SelectADir::AddDirs);
    connect(Timer1, &QTimer::timeout, this, &TF_SelectADir::Timer1Timer);
    connect(cbDrives, &QComboBox::activated, this, &TF_SelectADir::cbDrivesClosePopup);
    FormCreate();
}

// Stores the window position under the same name that FormCreate loads it from.
TF_SelectADir::~TF_SelectADir() {
    FormDestroy();
}

void TF_SelectADir::FormCreate() {
    UpdateDrives();
    // Any other value keeps the captions from the form file.
    if (SelectDirLanguage == QStringLiteral("EN")) {
        lbDir->setText(QStringLiteral("Directory:"));
        bnCancel->setText(QStringLiteral("Cancel"));
    }
    if (!LoadWindowPos(this, windowPosName) && parentWidget()) {
        const QRect main = parentWidget()->window()->geometry();
        // Centres the dialog over the parent's window; for a 1000-wide main window at left 100 and
        // a 400-wide dialog, the left edge becomes 100 + 300 = 400.
        move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
    }
    // Must come before SelectStartDir, which starts from the top-level item.
    ReadAllDirs();
    cbDrives->hide();
    if (!SelectDirStart.isEmpty())
        SelectStartDir();
    // Started last, so background filling begins only after the start folder has been selected.
    Timer1->start();
}

void TF_SelectADir::FormDestroy() {
    SaveWindowPos(this, windowPosName);
}

void TF_SelectADir::UpdateDrives() {
    cbDrives->clear();
    for (const QFileInfo& drive : QDir::drives())
        cbDrives->addItem(drive.absoluteFilePath());
}

QString TF_SelectADir::itemPath(const QTreeWidgetItem* item) const {
    QStringList texts;
    for (; item; item = item->parent())
        texts.prepend(item->text(0));
    // Joining "/" and "usr" gives "//usr", which the replace turns into "/usr"; a root of
    // "/Users/a" with a child "docs" gives "/Users/a/docs".
    return texts.join(u'/').replace(QStringLiteral("//"), QStringLiteral("/"));
}

QTreeWidgetItem* TF_SelectADir::addFolderItem(QTreeWidgetItem* parent, const QString& parentPath,
                                              const QString& name) {
    const QString path = joinPath(parentPath, name);
    auto* item = new QTreeWidgetItem(parent, QStringList{name});
    item->setData(0, linkedRole, QFileInfo(path).isSymLink());
    // HasSubDirs ignores SelectDirHideSystem, so a folder whose subfolders are all hidden still
    // gets an arrow and becomes empty once it is opened.
    if (HasSubDirs(path))
        new QTreeWidgetItem(item, QStringList{placeholder});
    return item;
}

void TF_SelectADir::ReadAllDirs() {
    TVDir->clear();
    // A trailing slash is dropped: "/Users/a/" becomes "/Users/a".
    const QString root = SelectDirRoot.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(SelectDirRoot);
    const QStringList folders = subFolders(root, true);
    // With no subfolders the tree stays empty, nothing is selected, and SelectStartDir then finds
    // no top-level item.
    if (folders.isEmpty())
        return;
    auto* rootItem = new QTreeWidgetItem(TVDir, QStringList{root});
    for (const QString& name : folders)
        addFolderItem(rootItem, root, name);
    // This fires itemExpanded, but the root holds no placeholder, so AddDirs returns at once.
    rootItem->setExpanded(true);
    TVDir->setCurrentItem(rootItem);
}

void TF_SelectADir::AddDirs(QTreeWidgetItem* item) {
    if (!holdsPlaceholder(item))
        return;
    // takeChild hands over the placeholder, and the unique_ptr deletes it. It is removed before
    // the listing, so an empty folder ends with no children at all.
    std::unique_ptr<QTreeWidgetItem> removed(item->takeChild(0));
    const QString path = itemPath(item);
    for (const QString& name : subFolders(path, false))
        addFolderItem(item, path, name);
}

void TF_SelectADir::TVItemDirMouseDown(QTreeWidgetItem* item) {
    AddDirs(item);
}

void TF_SelectADir::TVItemDirClick() {
    const QTreeWidgetItem* item = TVDir->currentItem();
    if (!item)
        return;
    const QString path = itemPath(item);
    lbPath->setText(path);
    // A folder named "Volumes" holds mount points and cannot be chosen itself.
    bnOK->setEnabled(lastPart(path) != QStringLiteral("Volumes"));
}

// Filling does not select anything: the user's choice stays where it is.
void TF_SelectADir::Timer1Timer() {
    // The timer stays stopped during the walk, so the interval counts from the end of a fill.
    Timer1->stop();
    // The walk is pre-order and includes collapsed items, so the first placeholder from the top is
    // filled first. Once none remain, each tick walks the whole tree and finds nothing.
    for (QTreeWidgetItemIterator it(TVDir); *it; ++it) {
        QTreeWidgetItem* parent = (*it)->parent();
        if ((*it)->text(0) == placeholder && parent && !parent->data(0, linkedRole).toBool()) {
            AddDirs(parent);
            // AddDirs changes the tree under the iterator, so the walk ends after one fill.
            break;
        }
    }
    Timer1->start();
}

// An absolute start folder must lie in the root folder; any other is taken from the root.
void TF_SelectADir::SelectStartDir() {
    QTreeWidgetItem* item = TVDir->topLevelItem(0);
    if (!item)
        return;
    QString start = QDir::cleanPath(SelectDirStart);
    if (start.startsWith(u'/')) {
        const QString rootPath = itemPath(item);
        const QString prefix = rootPath.endsWith(u'/') ? rootPath : rootPath + u'/';
        // The test ignores case: with the root "/Users/a", the start "/users/a/Docs/x" passes and
        // becomes "Docs/x".
        if (start != rootPath && !platform::lowerText(start).startsWith(platform::lowerText(prefix)))
            return;
        // A start equal to the root leaves an empty remainder, and then the root itself is
        // selected.
        start = start.mid(std::min(prefix.size(), start.size()));
    }
    // Each part fills the current item and then matches its children without regard to case. The
    // first part without a match ends the walk, so the deepest folder found is selected.
    for (const QString& part : start.split(u'/', Qt::SkipEmptyParts)) {
        AddDirs(item);
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < item->childCount() && !match; ++i)
            if (platform::lowerText(item->child(i)->text(0)) == platform::lowerText(part))
                match = item->child(i);
        if (!match)
            break;
        item = match;
    }
    TVDir->setCurrentItem(item);
    TVDir->scrollToItem(item);
}

void TF_SelectADir::cbDrivesClosePopup() {
    // The tree is rebuilt from SelectDirRoot, not from the chosen drive text.
    ReadAllDirs();
    TVDir->setFocus();
}

}  // namespace store
