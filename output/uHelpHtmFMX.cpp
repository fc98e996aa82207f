/*
 * Builds, shows and keeps a single help window whose pages are read from the help archive.
 * ShowHelpWindow builds the window on the first request through BuildHelpWindow, which restores
 * position and left width, loads the archive index, runs the registered contents builder and sets
 * the captions. It then shows the window modally when there is a parent and modelessly without
 * one. Every page load goes through LoadTopic, which reads an archive entry, sets the viewer's
 * HTML, jumps to the anchor and emits topicLoaded. Link clicks wait for the single-shot jump
 * timer, and each navigation appends to the shared HelpHistory that the back button walks.
 */
#include "output/uHelpHtmFMX.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QShowEvent>

#include "output/help_archive.h"
#include "platform/ini_file.h"
#include "platform/interaction.h"
#include "platform/text_file.h"
#include "platform/text_fit.h"
#include "store/qk_tokens.h"
#include "store/qk_tools_fmx.h"

namespace output {

// Guarded pointer to the window that ownedWindow() holds; it becomes null when that window is
// deleted, and ShowHelpWindow checks this after a modal showing.
QPointer<THelpForm> HelpForm;
QString HelpTopic;
QStringList HelpHistory;
int HistoryPos = 0;
QString PendingPage;
QString PendingAnchor;

namespace {

const QString WinPosSection = QStringLiteral("HelpWinPos");
constexpr int DefaultLeftWidth = 273;

// Owns the window for the run; HelpForm follows it.
std::unique_ptr<THelpForm>& ownedWindow() {
    // Created empty on first use; filled by ShowHelpWindow and emptied by FreeHelpWindow.
    static std::unique_ptr<THelpForm> window;
    return window;
}

// Stays empty until a module registers one, so every caller tests it before calling it.
HelpContentsBuilder& contentsBuilder() {
    static HelpContentsBuilder builder;
    return builder;
}

HelpPrintHandler& printHandler() {
    static HelpPrintHandler handler;
    return handler;
}

// "page#anchor" splits into page and anchor. A "#anchor" history entry has an empty page, which
// bnBackClick uses to tell in-page jumps apart.
QString pageOf(const QString& topic) {
    return store::GetToken(u'#', topic, 1);
}

QString anchorOf(const QString& topic) {
    return store::GetToken(u'#', topic, 2);
}

// The archive may also lie beside the program, but its place is the Resources folder.
QString missingArchiveMessage() {
    return QStringLiteral("Die Hilfedatei „%1“ fehlt; sie gehört in den Ordner „%2“.")
        .arg(QFileInfo(store::HelpFile).fileName(), store::ResourcesDir);
}

}  // namespace

void setHelpContentsBuilder(HelpContentsBuilder builder) {
    contentsBuilder() = std::move(builder);
}

void setHelpPrintHandler(HelpPrintHandler handler) {
    printHandler() = std::move(handler);
}

THelpForm::THelpForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    platform::keepTextsWhole(*this);
    // The help never keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    // Delays the loading of a clicked link by 100 ms. HtmlEditor1UrlClick starts the timer and
    // TimerJumpTimer does the load.
    TimerJump = new QTimer(this);
    TimerJump->setSingleShot(true);
    TimerJump->setInterval(100);

    HtmlEditor1->setImageRequest([this](const QString& address) { return HtmlEditor1GetImage(address); });
    connect(HtmlEditor1, &platform::HtmlViewer::linkClicked, this, &THelpForm::HtmlEditor1UrlClick);
    connect(TimerJump, &QTimer::timeout, this, &THelpForm::TimerJumpTimer);
    // A lambda, because itemClicked passes an item and a column that TVTOCClick does not take.
    connect(TVTOC, &QTreeWidget::itemClicked, this, [this] { TVTOCClick(); });
    connect(bnBack, &QPushButton::clicked, this, &THelpForm::bnBackClick);
    connect(bnCopy, &QPushButton::clicked, this, &THelpForm::bnCopyClick);
    connect(bnPrint, &QPushButton::clicked, this, &THelpForm::bnPrintClick);
    connect(edSearchText, &QLineEdit::textChanged, this, &THelpForm::edSearchTextTracking);
}

// FreeHelpWindow calls this before destroying the window, so the geometry and splitter sizes are
// read from live widgets.
void THelpForm::FormDestroy() {
    SaveHelpWinPos(this, store::HelpSettingsFile, QStringLiteral("HELP"));
    WriteHelpInteger(QStringLiteral("HELP"), QStringLiteral("THEMES"), leftWidth());
}

int THelpForm::leftWidth() const {
    // A width that is set but not yet applied is reported as it stands, so saving before the first
    // showing keeps the stored width instead of the splitter's default.
    return m_pendingLeftWidth >= 0 ? m_pendingLeftWidth : Splitter1->sizes().value(0);
}

void THelpForm::setLeftWidth(int width) {
    m_pendingLeftWidth = std::max(0, width);
    if (isVisible())
        applyLeftWidth();
}

// The splitter shares out its width by proportion; given the whole width it keeps the
// left side exactly as wide as stored, so the width does not creep from run to run.
void THelpForm::applyLeftWidth() {
    // Example: a splitter 1000 wide with a 5-pixel handle and a stored 273 gets sizes {273, 722}.
    // Their sum is the whole room, so nothing is rescaled; resetting to -1 marks the width as
    // applied.
    const int rest = Splitter1->width() - Splitter1->handleWidth() - m_pendingLeftWidth;
    Splitter1->setSizes({m_pendingLeftWidth, std::max(1, rest)});
    m_pendingLeftWidth = -1;
}

void THelpForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Applied here because the splitter has its real width only once the window is shown.
    if (m_pendingLeftWidth >= 0)
        applyLeftWidth();
    // Restoring a minimised window is no new request.
    if (!event->spontaneous())
        FormShow();
}

void THelpForm::FormShow() {
    // Each new showing adds the requested topic to the history, even when the same window is shown
    // again.
    pushHistory(HelpTopic);
    LoadTopic(HelpTopic);
    edfind->setFocus();
}

void THelpForm::pushHistory(const QString& entry) {
    HelpHistory.append(entry);
    HistoryPos = HelpHistory.size() - 1;
}

void THelpForm::LoadTopic(const QString& topic) {
    QByteArray bytes;
    try {
        // A missing entry or a read error leaves the shown page, m_shownPage and topicLoaded
        // untouched; only the error is reported.
        if (!ReadHelpEntry(topic, bytes))
            return;
    } catch (const HelpArchiveError& error) {
        platform::showError(this, error.text());
        return;
    }
    HtmlEditor1->setPageHtml(platform::decodeText(bytes));
    m_shownPage = pageOf(topic);
    if (const QString anchor = anchorOf(topic); !anchor.isEmpty())
        JumpToAnchor(anchor);
    emit topicLoaded(m_shownPage);
}

void THelpForm::JumpToAnchor(const QString& anchor) {
    HtmlEditor1->scrollAnchorToTop(anchor);
}

void THelpForm::ApplyHelpCaptions() {
    QByteArray bytes;
    if (!ReadHelpEntry(QStringLiteral("CHLanguage.txt"), bytes))
        return;
    const QString text = platform::decodeText(bytes);
    // A text made only of spaces and control characters counts as empty, and the captions from the
    // form stay.
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
    if (blank)
        return;
    // Only the first line is used; its '#' fields 1 to 6 go to print, the contents tab, the search
    // tab, back, copy and full-text search.
    const QString line = platform::splitLines(text).value(0);
    const auto field = [&line](int n) { return store::GetToken(u'#', line, n); };
    bnPrint->setText(field(1));
    // indexOf finds each tab by its page, so the tab order in the form does not matter.
    TabTOC->setTabText(TabTOC->indexOf(TabInhalt), field(2));
    TabTOC->setTabText(TabTOC->indexOf(TabFind), field(3));
    bnBack->setText(field(4));
    bnCopy->setText(field(5));
    bnFullTextSearch->setText(field(6));
}

QString THelpForm::shownHtml() const {
    return HtmlEditor1->pageHtml();
}

void THelpForm::TVTOCClick() {
    const QTreeWidgetItem* entry = TVTOC->currentItem();
    if (!entry)
        return;
    const QString reference = entry->data(0, TagStringRole).toString();
    if (reference.contains(QStringLiteral("http")))
        return;
    // Example: "sub/page.htm" gives "page.htm". A heading's empty reference gives lastIndexOf -1,
    // so mid(0) is empty and the click is ignored.
    const QString afterSlash = reference.mid(reference.lastIndexOf(u'/') + 1);
    if (afterSlash.isEmpty())
        return;
    const QString page = pageOfReference(afterSlash);
    pushHistory(page);
    LoadTopic(page);
}

void THelpForm::HtmlEditor1UrlClick(const QString& address) {
    // Any address containing "http" goes to the system browser; in the contents tree such entries
    // are ignored instead.
    if (address.contains(QStringLiteral("http"))) {
        store::OpenURL(address);
        return;
    }
    // Only the archive serves help links; the file system is never asked.
    PendingPage = pageOf(address);
    PendingAnchor = anchorOf(address);
    // The history gets the page, or the whole address for an in-page "#anchor" link, so
    // bnBackClick can later jump instead of reloading.
    pushHistory(PendingPage.isEmpty() ? address : PendingPage);
    // A second click within 100 ms restarts the timer and overwrites the pending target, so only
    // the later link loads, though both are in the history.
    TimerJump->start();
}

void THelpForm::TimerJumpTimer() {
    TimerJump->stop();
    LoadTopic(PendingPage);
    // LoadTopic is given the page without its anchor, so the anchor jump happens here.
    if (!PendingAnchor.isEmpty())
        JumpToAnchor(PendingAnchor);
    PendingPage.clear();
    PendingAnchor.clear();
}

// Example: with history [A, B, C] and HistoryPos 2, back moves to 1, shows B and removes C,
// leaving [A, B]. As pushHistory always points at the last entry, only one entry ever follows.
void THelpForm::bnBackClick() {
    if (HistoryPos <= 0)
        return;
    --HistoryPos;
    const QString entry = HelpHistory.at(HistoryPos);
    if (!pageOf(entry).isEmpty())
        LoadTopic(entry);
    else
        JumpToAnchor(anchorOf(entry));
    if (HelpHistory.size() > HistoryPos + 1)
        HelpHistory.removeAt(HistoryPos + 1);
    HtmlEditor1->setFocus();
}

void THelpForm::bnCopyClick() {
    HtmlEditor1->copy();
}

void THelpForm::edSearchTextTracking(const QString& text) {
    // The viewer gets the search text in lower case; the viewport repaint shows the new highlight
    // at once.
    HtmlEditor1->setHighlightText(text.toLower());
    HtmlEditor1->viewport()->update();
}

void THelpForm::bnPrintClick() {
    if (printHandler())
        printHandler()(*this, shownHtml());
}

// A missing entry and a read error both give nullopt.
std::optional<QByteArray> THelpForm::HtmlEditor1GetImage(const QString& address) {
    QByteArray bytes;
    try {
        if (ReadHelpEntry(address, bytes))
            return bytes;
    } catch (const HelpArchiveError&) {
        // A damaged picture is left to the viewer's own loading, like a missing one.
    }
    return std::nullopt;
}

std::unique_ptr<THelpForm> BuildHelpWindow() {
    auto window = std::make_unique<THelpForm>();
    // Centring happens only when no position was stored. A stored value that cannot be parsed
    // still returns true and keeps the built geometry.
    if (!LoadHelpWinPos(window.get(), store::HelpSettingsFile, QStringLiteral("HELP"))) {
        if (const QScreen* screen = window->screen()) {
            QRect bounds = window->geometry();
            bounds.moveCenter(screen->availableGeometry().center());
            window->setGeometry(bounds);
        }
    }
    const int left = ReadHelpInteger(QStringLiteral("HELP"), QStringLiteral("THEMES"), DefaultLeftWidth);
    // Not visible yet, so the width waits in m_pendingLeftWidth until showEvent applies it.
    window->setLeftWidth(left);

    HelpArchivePath = store::HelpFile;
    window->setWindowTitle(QStringLiteral("HELP FMX Demo"));
    HelpIndex.clear();
    // Cleared first, so rebuilding the window after a failed attempt starts from an empty index.
    LoadHelpIndex(HelpIndex);
    if (contentsBuilder())
        contentsBuilder()(*window, store::GetToken(QChar(0x0001), HelpIndex.value(0), 1));
    window->ApplyHelpCaptions();
    window->edfind->setFocus();
    return window;
}

void ShowHelpWindow(const QString& topic, QWidget* parentForm) {
    // A failed build throws before the assignment, so ownedWindow and HelpForm stay null and the
    // next request builds again.
    if (!HelpForm) {
        try {
            ownedWindow() = BuildHelpWindow();
        } catch (const HelpArchiveError& error) {
            // Nothing was shown, so nothing of the window is stored either.
            platform::showError(parentForm, QFileInfo::exists(store::HelpFile) ? error.text() : missingArchiveMessage());
            return;
        }
        HelpForm = ownedWindow().get();
        // Set before showing, because showEvent runs FormShow, which loads HelpTopic.
        HelpTopic = topic;
        if (parentForm)
            platform::ui().showModal(*HelpForm);
        else
            HelpForm->show();
        return;
    }
    HelpTopic = topic;
    if (parentForm) {
        const Qt::WindowFlags flags = HelpForm->windowFlags();
        // Reparented with its own flags so the modal showing belongs to the calling dialog while
        // staying a separate window. HelpForm is tested afterwards because the window can be
        // destroyed during the modal loop.
        HelpForm->setParent(parentForm, flags);
        platform::ui().showModal(*HelpForm);
        if (HelpForm)
            HelpForm->setParent(nullptr, flags);
    } else {
        HelpForm->show();
        HelpForm->raise();
        HelpForm->activateWindow();
    }
}

void FreeHelpWindow() {
    // A second call finds no window and does nothing.
    if (ownedWindow())
        ownedWindow()->FormDestroy();
    ownedWindow().reset();
}

void installHelpWindow() {
    store::setHelpWindowHandler(&ShowHelpWindow);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &FreeHelpWindow);
}

// The stored value has the form "left^top^width^height^". It returns false only when nothing is
// stored, which tells the caller to centre the window. A field that is not a number stops with
// true, and a zero or negative width or height leaves the geometry unchanged.
bool LoadHelpWinPos(QWidget* window, const QString& fileName, const QString& ident) {
    const QString value = platform::IniFile(fileName).readString(WinPosSection, ident, QString());
    if (value.isEmpty())
        return false;
    int bounds[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        bounds[i] = store::GetToken(u'^', value, i + 1).toInt(&ok, 10);
        if (!ok)
            return true;  // kept as built, and not centred either
    }
    if (bounds[2] > 0 && bounds[3] > 0)
        window->setGeometry(bounds[0], bounds[1], bounds[2], bounds[3]);
    return true;
}

void SaveHelpWinPos(QWidget* window, const QString& fileName, const QString& ident) {
    // A minimised, maximised or full-screen window is not saved, so the last normal bounds stay
    // stored.
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect r = window->geometry();
    platform::IniFile file(fileName);
    file.writeString(WinPosSection, ident,
                     QStringLiteral("%1^%2^%3^%4^").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    file.updateFile();  // a failed write only loses the position
}

int ReadHelpInteger(const QString& section, const QString& ident, int defaultValue) {
    return platform::IniFile(store::HelpSettingsFile).readInteger(section, ident, defaultValue);
}

void WriteHelpInteger(const QString& section, const QString& ident, int value) {
    platform::IniFile file(store::HelpSettingsFile);
    file.writeInteger(section, ident, value);
    file.updateFile();
}

}  // namespace output
