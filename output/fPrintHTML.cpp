/*
 * Previews an HTML text laid out on A4 pages and prints it. The page document is built on the
 * first non-spontaneous show from htm, fetching the HTML's images through PreviewPanelGetImage.
 * PreviewPanel then asks for each page's picture by the address "n" through
 * PreviewPanelGetImageObject. The zoom comes from Zoombox: it is restored from the ini file at
 * creation and stored again with the window position at destruction. A new zoom is applied once
 * the list's popup has hidden. installHtmlPrintPreview hooks this window into the help window's
 * print command.
 */
#include "output/fPrintHTML.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "output/uHelpHtmFMX.h"
#include "platform/bar_icon.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/text_file.h"
#include "store/qk_tools_fmx.h"

namespace output {

namespace {

// The window-position key; the zoom itself is kept under the ini section "Print", key "Zoom".
const QString PositionIdent = QStringLiteral("PrintMail");
const QString ZoomSection = QStringLiteral("Print");
const QString ZoomKey = QStringLiteral("Zoom");

// Uses the window's own screen, else the primary screen; with neither, the window stays where it
// is.
void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace

TF_PrintMail::TF_PrintMail(QWidget* parent) : platform::Form(parent) {
    setupUi(this);
    platform::setBarIcon(*bnPrint, QIcon::fromTheme(QStringLiteral("document-print")));
    platform::setBarIcon(*bnESC, style()->standardIcon(QStyle::SP_DialogCloseButton));

    connect(bnPrint, &QToolButton::clicked, this, platform::guardedSlot(this, &TF_PrintMail::bnPrintClick));
    connect(bnESC, &QToolButton::clicked, this, [this] { setModalResult(platform::mrCancel); });
    // The list's popup closing is the moment a new zoom applies; the chosen item is
    // only set after the popup hides, so the handler runs once events settle.
    Zoombox->view()->window()->installEventFilter(this);
    // PreviewPanel fetches page pictures through this callback by the address "n".
    PreviewPanel->setImageObjectRequest([this](const QString& url) { return PreviewPanelGetImageObject(url); });

    FormCreate();
}

TF_PrintMail::~TF_PrintMail() { FormDestroy(); }

void TF_PrintMail::FormCreate() {
    if (!store::LoadWindowPos(this, PositionIdent))
        centreOnScreen(this);
    // An index past the last item changes nothing; a negative one selects no item but keeps the
    // shown zoom text, as zoomItemIndex stores -1 for a text no item names.
    const int index = store::ReadIniInteger(ZoomSection, ZoomKey, Zoombox->currentIndex());
    if (index <= Zoombox->count() - 1) {
        // No item selected keeps the zoom text, as the list shows it.
        const QString text = Zoombox->currentText();
        Zoombox->setCurrentIndex(index < 0 ? -1 : index);
        if (index < 0)
            Zoombox->setEditText(text);
    }
}

void TF_PrintMail::FormShow() {
    // The document is built once; later shows reuse it along with its pages.
    if (PrintDoc)
        return;
    PrintDoc = std::make_unique<platform::HtmlPageDocument>(
        [this](const QString& url) { return PreviewPanelGetImage(url); });
    PrintDoc->parse(htm);
    // The A4 size in millimetres from PageWidthMm and PageHeightMm.
    PrintDoc->generatePagesForPrint(PageWidthMm, PageHeightMm);
    showZoomedPages();
}

void TF_PrintMail::FormDestroy() {
    store::SaveWindowPos(this, PositionIdent);
    store::WriteIniInteger(ZoomSection, ZoomKey, zoomItemIndex());
}

void TF_PrintMail::ZoomboxClosePopup() {
    platform::guarded(this, [this] { showZoomedPages(); });
}

void TF_PrintMail::showZoomedPages() {
    const QString text = Zoombox->currentText();
    // The text is parsed before PrintDoc is checked, so text that is not a number throws even
    // before the document exists; a number outside 10..400, e.g. "500", only warns and leaves the
    // pages as they were.
    const std::optional<qint64> zoom = platform::parseInt64(text);
    if (!zoom)
        platform::throwNotAnInteger(text);
    if (!PrintDoc)
        return;
    if (*zoom < MinZoom || *zoom > MaxZoom) {
        platform::showError(this, QStringLiteral("Bitte einen Zoom von %1 bis %2 eingeben.").arg(MinZoom).arg(MaxZoom));
        return;
    }
    PreviewPanel->showPages(PrintDoc->pageCount(), PrintDoc->pageSize(), int(*zoom));
}

int TF_PrintMail::zoomItemIndex() const { return Zoombox->findText(Zoombox->currentText(), Qt::MatchExactly); }

void TF_PrintMail::bnPrintClick() {
    if (!PrintDoc)
        return;
    // A new printer for each print: A4 portrait, with the dialog offering pages 1..pageCount.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFromTo(1, PrintDoc->pageCount());
    if (!platform::ui().printDialog(this, printer, 1, PrintDoc->pageCount()))
        return;
    if (!PrintDoc->print(printer))
        platform::showError(this, QStringLiteral("Der Drucker konnte nicht gestartet werden."));
}

QByteArray TF_PrintMail::PreviewPanelGetImage(const QString& url) const {
    // Looks beside the program first; an address that names no file there is read as given, and
    // unreadable bytes come back empty.
    QString path = store::IncludeTrailingSlash(store::ExeDir) + url;
    if (!QFileInfo(path).isFile())
        path = url;
    return platform::readFileBytes(path).value_or(QByteArray());
}

QImage TF_PrintMail::PreviewPanelGetImageObject(const QString& url) const {
    if (!PrintDoc)
        return {};
    const std::optional<qint64> page = platform::parseInt64(url);
    // Pages are numbered from 0, e.g. with 3 pages "0".."2" give pictures while "3", "-1" or "x"
    // give a null image.
    if (!page || *page < 0 || *page >= PrintDoc->pageCount())
        return {};
    return PrintDoc->pageImage(int(*page));
}

void TF_PrintMail::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    // Shows the window system makes by itself, such as a restore after minimizing, do not trigger
    // FormShow.
    if (!event->spontaneous())
        platform::guarded(this, [this] { FormShow(); });
}

bool TF_PrintMail::eventFilter(QObject* watched, QEvent* event) {
    // A zero timer lets the combo box set its chosen item before ZoomboxClosePopup reads it.
    if (event->type() == QEvent::Hide && watched == Zoombox->view()->window())
        QTimer::singleShot(0, this, [this] { ZoomboxClosePopup(); });
    return platform::Form::eventFilter(watched, event);
}

void installHtmlPrintPreview() {
    // Each print from the help window opens a modal preview as its child; it is destroyed when the
    // lambda returns, and its destructor stores the position and zoom.
    setHelpPrintHandler([](THelpForm& window, const QString& html) {
        TF_PrintMail preview(&window);
        preview.setWindowTitle(QStringLiteral("Drucke Hilfetext"));
        preview.htm = html;
        preview.ShowModal();
    });
}

}  // namespace output
