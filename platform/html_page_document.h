#pragma once
// An off-screen HTML document laid out on paper pages: it paginates for a page size
// in millimetres, renders each page as a picture and prints one sheet per page.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace platform {

class HtmlPageDocument {
public:
    // Asked for the bytes of every image the HTML refers to; empty bytes: no picture.
    using ImageRequest = std::function<QByteArray(const QString& url)>;

    explicit HtmlPageDocument(ImageRequest imageRequest = {});
    ~HtmlPageDocument();
    HtmlPageDocument(const HtmlPageDocument&) = delete;
    HtmlPageDocument& operator=(const HtmlPageDocument&) = delete;

    void parse(const QString& html);
    // Lays the document out on pages of widthMm x heightMm.
    void generatePagesForPrint(double widthMm, double heightMm);

    int pageCount() const;
    // One page in layout pixels (96 per inch).
    QSizeF pageSize() const;
    // Page `page` (from 0) on white, `scale` times the layout size.
    QImage pageImage(int page, double scale = 1.0) const;
    // Draws page `page` with its top left corner at the painter's origin, in layout pixels.
    void paintPage(QPainter& painter, int page) const;
    // The colour the first occurrence of `text` is printed in; invalid when there is none.
    QColor colourOf(const QString& text) const;
    // One sheet per page, scaled to the sheet, within the printer's page range.
    // False when the printer could not be started.
    bool print(QPrinter& printer) const;

    static constexpr double LayoutDpi = 96.0;
    static constexpr double PageMarginMm = 15.0;
    // Paper is white whatever style the program wears, so its colours are fixed.
    static inline const QColor PaperText{0x00, 0x00, 0x00};
    static inline const QColor PaperLink{0x0b, 0x57, 0xd0};

private:
    class Document;
    std::unique_ptr<Document> m_document;
};

}  // namespace platform
