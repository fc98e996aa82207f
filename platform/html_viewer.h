#pragma once
// Read-only HTML viewer: links and images go to the owner through callbacks, named
// anchors and texts can be scrolled to the top, a search text is highlighted.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextBrowser>
#include <functional>
#include <optional>

namespace platform {

class HtmlViewer : public QTextBrowser {
    Q_OBJECT
    // Colours of links and of the search highlight; the style sheet sets them
    // ("qproperty-linkColor"), so they stay readable on the style's background.
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)
    Q_PROPERTY(QColor highlightTextColor READ highlightTextColor WRITE setHighlightTextColor)
public:
    // Bytes of the image at an address, or nullopt when the owner does not serve it
    // (the viewer then loads a local file itself).
    using ImageRequest = std::function<std::optional<QByteArray>(const QString& address)>;

    explicit HtmlViewer(QWidget* parent = nullptr);

    void setImageRequest(ImageRequest request) { m_imageRequest = std::move(request); }
    // Replaces the page. Every image the owner serves is put inline as
    // "data:image/bitmap;base64,…", so pageHtml() carries it along.
    void setPageHtml(const QString& html);
    // The shown page as HTML (UTF-8 when written out), inline images included.
    QString pageHtml() const;

    // Scrolls the element <a name="…"> to the top; false when the page has no such anchor.
    bool scrollAnchorToTop(const QString& name);
    // Scrolls the first line holding `text` (any letter case) to the top; false when none.
    bool scrollTextToTop(const QString& text);
    // Marks every occurrence of `text` (any letter case); the empty text clears the marks.
    void setHighlightText(const QString& text);
    QString highlightText() const { return m_highlight; }
    // The addresses that setPageHtml put inline, in document order.
    QStringList inlinedImages() const { return m_inlined; }

    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& colour);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& colour);
    QColor highlightTextColor() const { return m_highlightTextColor; }
    void setHighlightTextColor(const QColor& colour);

signals:
    // A link was clicked; the address as written in the page.
    void linkClicked(const QString& address);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void inlineServedImages();

    ImageRequest m_imageRequest;
    QString m_highlight;
    QStringList m_inlined;
    QColor m_linkColor;
    QColor m_highlightColor{0xff, 0xeb, 0x3b};
    QColor m_highlightTextColor{0x1a, 0x1a, 0x1a};
};

// Base64 with padding in lines of 76 characters separated by CR LF.
QString base64Lines(const QByteArray& bytes);

}  // namespace platform
