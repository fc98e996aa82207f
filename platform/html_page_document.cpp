/*
 * Lays HTML out on paper-sized pages in 96-dpi layout pixels and draws those pages to images or to
 * a printer. parse loads the HTML and recolours its links for paper. generatePagesForPrint must
 * follow it: until a page height is set, pageCount reports 0, so pageImage returns null and print
 * prints nothing. Every drawing path goes through paintPage, which shows one page by clipping and
 * shifting the single continuous layout. Images are fetched only through the owner's ImageRequest.
 */
#include "platform/html_page_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/link_colour.h"

namespace platform {

namespace {

// 25.4 mm make one inch, so A4's 210 mm gives 210 / 25.4 * 96 ≈ 793.7 layout pixels.
double mmToLayout(double mm) { return mm / 25.4 * HtmlPageDocument::LayoutDpi; }

}  // namespace

// Images come from the owner's request, never from wherever Qt would look.
class HtmlPageDocument::Document : public QTextDocument {
public:
    explicit Document(ImageRequest request) : m_request(std::move(request)) {}

protected:
    // Non-image resources and "data:" addresses go to the base class. Any other image is asked of
    // the request. No request, empty bytes or bytes that do not decode all give an empty variant,
    // so that picture is simply left out.
    QVariant loadResource(int type, const QUrl& name) override {
        // Inline pictures ("data:") are the document's own business.
        if (type != QTextDocument::ImageResource || name.scheme() == QLatin1String("data"))
            return QTextDocument::loadResource(type, name);
        if (!m_request)
            return {};
        const QByteArray bytes = m_request(name.toString());
        if (bytes.isEmpty())
            return {};
        QImage image;
        if (!image.loadFromData(bytes))
            return {};
        return image;
    }

private:
    ImageRequest m_request;
};

HtmlPageDocument::HtmlPageDocument(ImageRequest imageRequest)
    : m_document(std::make_unique<Document>(std::move(imageRequest))) {
    // setHtml and the link recolouring then leave no undo history behind.
    m_document->setUndoRedoEnabled(false);
}

HtmlPageDocument::~HtmlPageDocument() = default;

void HtmlPageDocument::parse(const QString& html) {
    m_document->setHtml(html);
    // The HTML may carry the link colour of a dark screen; on paper it would fade.
    colourLinks(*m_document, PaperLink);
}

void HtmlPageDocument::generatePagesForPrint(double widthMm, double heightMm) {
    // The root frame's margin is kept free at the top and bottom of every page.
    m_document->setDocumentMargin(mmToLayout(PageMarginMm));
    // For A4 (210 x 297 mm) this gives about 793.7 x 1122.5 layout pixels, and the document splits
    // its layout into pages of that height.
    m_document->setPageSize(QSizeF(mmToLayout(widthMm), mmToLayout(heightMm)));
}

int HtmlPageDocument::pageCount() const {
    // Before generatePagesForPrint the page height is not positive, and the count is then reported
    // as 0 whatever the document itself would count.
    return m_document->pageSize().height() > 0 ? m_document->pageCount() : 0;
}

QSizeF HtmlPageDocument::pageSize() const { return m_document->pageSize(); }

void HtmlPageDocument::paintPage(QPainter& painter, int page) const {
    const QSizeF size = pageSize();
    // Page n occupies the band that starts at n times the page height in the continuous layout,
    // e.g. page 2 of an A4 layout starts at about 2245.
    const QRectF pageRect(QPointF(0, page * size.height()), size);
    painter.save();
    // The clip is set in page coordinates before the translate, so only one page-sized area at the
    // origin receives paint.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    // Shifting up by the band's top puts that page's top edge at the painter's origin.
    painter.translate(0, -pageRect.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = pageRect;
    // Text with no colour of its own is drawn black, whatever palette the program's style uses.
    context.palette.setColor(QPalette::Text, PaperText);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

// Finds the first occurrence of text; without an explicit foreground the result is PaperText, the
// colour such text is painted in.
QColor HtmlPageDocument::colourOf(const QString& text) const {
    const QTextCursor found = m_document->find(text);
    if (found.isNull())
        return {};
    QTextCursor at(m_document.get());
    // A cursor's charFormat is that of the character before its position, so +1 reads the found
    // text's first character.
    at.setPosition(found.selectionStart() + 1);
    const QBrush brush = at.charFormat().foreground();
    return brush.style() == Qt::NoBrush ? PaperText : brush.color();
}

QImage HtmlPageDocument::pageImage(int page, double scale) const {
    // An index outside 0..pageCount()-1 or a non-positive scale yields a null image.
    if (page < 0 || page >= pageCount() || scale <= 0)
        return {};
    // At scale 2 an A4 page becomes about 1587 x 2245 pixels.
    const QSize pixels = (pageSize() * scale).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The fresh image holds undefined pixels; the page is drawn on white paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling first lets paintPage keep working in layout pixels while filling the whole picture.
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}

bool HtmlPageDocument::print(QPrinter& printer) const {
    const int count = pageCount();
    if (count == 0)
        return true;
    int first = 1;
    int last = count;
    // Printer page numbers start at 1 and 0 means unset: an unset fromPage prints everything, and
    // an unset toPage runs to the end. With 3 pages and a range of 2 to 9, pages 2 and 3 print.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    // A range that lies entirely beyond the document prints nothing and is not reported as a
    // failure.
    if (first > last)
        return true;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size = pageSize();
    // The smaller ratio fits the whole page on the sheet and keeps its proportions.
    const double scale = std::min(sheet.width() / size.width(), sheet.height() / size.height());
    for (int page = first; page <= last; ++page) {
        // The painter already starts on the first sheet, so a new sheet is started only between
        // pages.
        if (page > first)
            printer.newPage();
        painter.save();
        // The painter's origin is the printable area's corner; the page covers the sheet.
        painter.translate(sheet.left() - printable.left(), sheet.top() - printable.top());
        painter.scale(scale, scale);
        // Printer pages count from 1, paintPage's from 0.
        paintPage(painter, page - 1);
        painter.restore();
    }
    // A failure to finish the print job also shows up in the result.
    return painter.end();
}

}  // namespace platform
