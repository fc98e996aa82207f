/*
 * Shows the booking list page by page on a sheet-sized bitmap and prints it through a QPrinter.
 * The same drawing code serves screen and paper: PrintPage paints in sheet pixels, and printPages
 * scales the printer's painter to those pixels. On creation FormCreate sizes the bitmap, counts
 * the pages and draws page 1, then starts Timer1. When Timer1 fires, the first page is shown again
 * and, after a second short delay, the page is fitted into the window. The page buttons move
 * PreviewPage within 1..PreviewPageCount, and each move redraws the bitmap through showPage.
 */
#include "output/fPreview.h"

#include <QIcon>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "platform/bar_icon.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace output {

namespace {

// The key under which LoadWindowPos and SaveWindowPos keep this window's position.
const QString WindowPosName = QStringLiteral("PrintPrev");
const QString JobTitle = QStringLiteral("Kolvarent-Ausruck");
// Timer1's single-shot interval after creation.
constexpr int StartDelayMs = 200;
// Lets the window reach its final size before the page is fitted into it.
constexpr int FitDelayMs = 40;
// Taken off each fitted scale so the page stays a little smaller than the view, e.g. a best fit of
// 0.85 becomes 0.84.
constexpr double ScaleMargin = 0.01;

}  // namespace

TF_Preview::TF_Preview(QWidget* parent) : platform::Form(parent), Timer1(new QTimer(this)) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    const QIcon printIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    platform::setBarIcon(*bnPrint, printIcon);
    platform::setBarIcon(*bnPrintDirect, printIcon);
    if (printIcon.isNull())
        bnPrintDirect->setText(QStringLiteral("Drucken"));  // a button without icon must still say what it does
    Timer1->setInterval(StartDelayMs);
    Timer1->setSingleShot(true);

    // Every button handler is wrapped the same way as the slider and timer below, through
    // platform::guardedSlot.
    const auto bind = [this](QAbstractButton* button, void (TF_Preview::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, platform::guardedSlot(this, handler));
    };
    bind(bnFirstPage, &TF_Preview::bnFirstPageClick);
    bind(bnDecPage, &TF_Preview::bnDecPageClick);
    bind(bnIncPage, &TF_Preview::bnIncPageClick);
    bind(bnLastPage, &TF_Preview::bnLastPageClick);
    bind(bnUnzoom, &TF_Preview::bnUnzoomClick);
    bind(bnZoom, &TF_Preview::bnZoomClick);
    bind(bnPrint, &TF_Preview::bnPrintClick);
    bind(bnPrintDirect, &TF_Preview::bnPrintDirectClick);
    bind(bnESC, &TF_Preview::bnESCClick);
    connect(TrackBar1, &QSlider::valueChanged, this, platform::guardedSlot(this, &TF_Preview::TrackBar1Change));
    connect(Timer1, &QTimer::timeout, this, [this] { platform::guarded(this, [this] { Timer1Timer(); }); });
    FormCreate();
}

TF_Preview::~TF_Preview() { FormDestroy(); }

void TF_Preview::FormCreate() {
    PreviewPage = 1;
    const QDateTime now = platform::ui().now();
    PrintStamp = QStringLiteral("Ausdruck vom ") + platform::formatDate(now.date()) + QStringLiteral(", ") +
                 platform::formatTime(now.time());
    lbPaperSize->setText(QStringLiteral("Papierformat: ") + store::PaperName);

    // An empty name leaves QPrinter on its default printer.
    if (!store::ActivePrinter.isEmpty())
        m_printer.setPrinterName(store::ActivePrinter);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    // Only the booking list turns the sheet to landscape; other print types keep the printer's
    // default orientation.
    if (store::PrintType == store::TPrintType::Buchungsliste)
        m_printer.setPageOrientation(QPageLayout::Landscape);

    // The slider holds a percentage, e.g. 100 gives scale 1.0.
    ScrollBox1->setScale(TrackBar1->value() / 100.0);
    // The bitmap must exist at sheet size before countPages draws page 1 on it.
    BlattAnpassen();
    countPages();
    Timer1->start();

    // With no stored position, or a restored minimized state, the preview opens maximized.
    if (!store::LoadWindowPos(this, WindowPosName) || windowState().testFlag(Qt::WindowMinimized))
        setWindowState(Qt::WindowMaximized);
}

// Runs from the destructor, so the position is saved however the window closes.
void TF_Preview::FormDestroy() { store::SaveWindowPos(this, WindowPosName); }

void TF_Preview::Timer1Timer() {
    Timer1->stop();
    // The pages were counted at creation; nothing can change them while the preview is open.
    PreviewPage = 1;
    showPage(PreviewPage);
    QTimer::singleShot(FitDelayMs, this, [this] { bnUnzoomClick(); });
}

void TF_Preview::bnFirstPageClick() {
    PreviewPage = 1;
    showPage(PreviewPage);
}

void TF_Preview::bnDecPageClick() {
    // Page 1 is the lower bound; a click there does nothing.
    if (PreviewPage < 2)
        return;
    --PreviewPage;
    showPage(PreviewPage);
}

void TF_Preview::bnIncPageClick() {
    if (PreviewPage + 1 > PreviewPageCount)
        return;
    ++PreviewPage;
    showPage(PreviewPage);
}

void TF_Preview::bnLastPageClick() {
    PreviewPage = PreviewPageCount;
    showPage(PreviewPage);
}

void TF_Preview::bnUnzoomClick() {
    // bestFitScale comes from ScrollBox1 and fits the whole sheet into the view.
    ScrollBox1->setScale(ScrollBox1->bestFitScale() - ScaleMargin);
    ScrollBox1->scrollToTopLeft();
}

void TF_Preview::bnZoomClick() {
    // Fits the sheet's width only, e.g. a 800-pixel view and 1600-pixel sheet give 0.5 - 0.01 =
    // 0.49.
    ScrollBox1->setScale(double(ScrollBox1->width()) / ScrollBox1->bitmap().width() - ScaleMargin);
    ScrollBox1->scrollToTopLeft();
}

void TF_Preview::TrackBar1Change() { ScrollBox1->setScale(TrackBar1->value() / 100.0); }

void TF_Preview::bnPrintClick() {
    // The dialog opens offering all pages 1..PreviewPageCount.
    m_printer.setPrintRange(QPrinter::AllPages);
    m_printer.setFromTo(1, PreviewPageCount);
    if (!platform::ui().printDialog(this, m_printer, 1, PreviewPageCount))
        return;
    int first = 1;
    int last = PreviewPageCount;
    // A range counts only when the dialog reports one with a positive first page; otherwise every
    // page is printed.
    if (m_printer.printRange() != QPrinter::AllPages && m_printer.fromPage() > 0) {
        first = m_printer.fromPage();
        last = m_printer.toPage();
    }
    printPages(first, last);
}

void TF_Preview::bnPrintDirectClick() {
    // Prints every page without a dialog; the preview closes only when printPages returns true.
    m_printer.setCopyCount(1);
    m_printer.setPrintRange(QPrinter::AllPages);
    if (printPages(1, PreviewPageCount))
        setModalResult(platform::mrCancel);
}

void TF_Preview::bnESCClick() { setModalResult(platform::mrCancel); }

void TF_Preview::BlattAnpassen() {
    // A fresh white sheet at SheetWidth × SheetHeight, the pixel size that PrintPage draws in.
    ScrollBox1->bitmap() = QImage(SheetWidth, SheetHeight, QImage::Format_RGB32);
    ScrollBox1->bitmap().fill(Qt::white);
    ScrollBox1->refresh();
}

void TF_Preview::PrintPage(QPainter& Ziel, int Nr) {
    // Any other print type draws nothing, leaving the sheet blank.
    if (store::PrintType == store::TPrintType::Buchungsliste)
        PrintBuchungsListe(Ziel, Nr);
}

void TF_Preview::PrintBuchungsListe(QPainter& Ziel, int Nr) { m_layout.drawPage(Ziel, Nr, PrintStamp); }

void TF_Preview::countPages() {
    // Other print types draw nothing: one blank page.
    PreviewPageCount = store::PrintType == store::TPrintType::Buchungsliste ? m_layout.countPages() : 1;
    PreviewPage = 1;
    showPage(PreviewPage);
}

void TF_Preview::showPage(int Nr) {
    {
        // The painter lives only in this block, so it has finished with the bitmap before refresh
        // shows it.
        QPainter painter(&ScrollBox1->bitmap());
        PrintPage(painter, Nr);
    }
    ScrollBox1->refresh();
    lbStatus->setText(QStringLiteral("Seite %1 von %2").arg(Nr).arg(PreviewPageCount));
}

bool TF_Preview::printPages(int first, int last) {
    // Clamping, e.g. with 5 pages, 0..9 becomes 1..5; 7..9 becomes 7..5 and returns true without a
    // job.
    first = std::max(first, 1);
    last = std::min(last, PreviewPageCount);
    if (first > last)
        return true;  // nothing in the range: no empty sheet goes to the printer
    m_printer.setDocName(JobTitle);
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        platform::showError(this, QStringLiteral("Der Ausdruck konnte nicht gestartet werden."));
        return false;
    }
    const QRect page = painter.viewport();
    // Maps sheet pixels onto the printer's viewport, so PrintPage draws the same page on paper as
    // on screen.
    painter.scale(double(page.width()) / SheetWidth, double(page.height()) / SheetHeight);
    for (int i = first; i <= last; ++i) {
        showPage(i);  // the preview follows the job, as it does on screen
        PrintPage(painter, i);
        // Only between pages, so no blank sheet follows the last one.
        if (i < last)
            m_printer.newPage();
    }
    // The result of end() is what tells bnPrintDirectClick whether to close.
    return painter.end();
}

}  // namespace output
