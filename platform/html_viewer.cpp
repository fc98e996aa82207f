/*
 * Shows a read-only HTML page in a text browser and hands links and images to the owner.
 * setPageHtml loads the page and puts every image the owner serves inline as a data address backed
 * by a document resource. It then recolours the links and reapplies the search highlight to the
 * new text. loadResource serves images from the same callback and refuses every other kind of
 * resource. m_highlight outlives page changes, so each new page, and each change of a highlight
 * colour, rebuilds the marks.
 */
#include "platform/html_viewer.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QBuffer>

#include "platform/link_colour.h"

namespace platform {

namespace {

const QString inlinePrefix = QStringLiteral("data:image/bitmap;base64,");

// Calls f(cursor selecting the fragment, its format) for every image of the document.
template <typename F>
void forEachImage(QTextDocument* document, F&& f) {
    // Image formats are found fragment by fragment, block by block, in document order.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            // The cursor spans exactly the fragment, so its start and end give that image's range.
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            f(cursor, fragment.charFormat().toImageFormat());
        }
    }
}

}  // namespace

// 100 bytes encode to 136 characters, which become a line of 76, a CR LF and a line of 60.
QString base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QString result;
    // Room for the text plus two characters per full 76-character line: 136 + 1 * 2 = 138 for the
    // example above.
    result.reserve(encoded.size() + encoded.size() / 76 * 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            result += QStringLiteral("\r\n");
        result += QString::fromLatin1(encoded.mid(at, 76));
    }
    return result;
}

// The link colour starts as the palette's link colour until the style sheet's property sets
// another.
HtmlViewer::HtmlViewer(QWidget* parent) : QTextBrowser(parent), m_linkColor(palette().color(QPalette::Link)) {
    setReadOnly(true);
    // Links are the owner's business: nothing is followed or opened here.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit linkClicked(url.toString()); });
}

void HtmlViewer::setPageHtml(const QString& html) {
    // Repaints stay off while the page is loaded, inlined, recoloured and marked, so no half-built
    // state is drawn.
    setUpdatesEnabled(false);
    setHtml(html);
    inlineServedImages();
    colourLinks(*document(), m_linkColor);
    // Marks found in the old page do not apply to the new text, so the kept search text is looked
    // up again.
    setHighlightText(m_highlight);
    setUpdatesEnabled(true);
    viewport()->update();
}

void HtmlViewer::inlineServedImages() {
    // The list is emptied even when no request is set, so it never names images of an earlier
    // page.
    m_inlined.clear();
    if (!m_imageRequest)
        return;
    QTextDocument* doc = document();
    struct Change {
        int start;
        int end;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    forEachImage(doc, [&](const QTextCursor& cursor, QTextImageFormat format) {
        const QString address = format.name();
        // Pictures that are already inline are left as they are.
        if (address.startsWith(QStringLiteral("data:")))
            return;
        const std::optional<QByteArray> bytes = m_imageRequest(address);
        // An address the owner does not serve keeps its name, and loadResource later falls back to
        // the base class for it.
        if (!bytes)
            return;
        const QString inlineName = inlinePrefix + base64Lines(*bytes);
        // Registering the image under the data address lets the document show it without decoding
        // the address.
        doc->addResource(QTextDocument::ImageResource, QUrl(inlineName), QImage::fromData(*bytes));
        format.setName(inlineName);
        changes.push_back({cursor.selectionStart(), cursor.selectionEnd(), format});
        m_inlined.append(address);
    });
    // Formats change after the walk, so the walk never sees fragments it changed.
    for (const Change& change : changes) {
        QTextCursor cursor(doc);
        cursor.setPosition(change.start);
        cursor.setPosition(change.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

// Owner-served bytes are decoded here. Both "data:" addresses and addresses the owner declines
// fall through to the base class, but only for images.
QVariant HtmlViewer::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource && m_imageRequest) {
        const QString address = name.toString();
        if (!address.startsWith(QStringLiteral("data:"))) {
            if (const std::optional<QByteArray> bytes = m_imageRequest(address))
                return QImage::fromData(*bytes);
        }
    }
    // Only pictures are fetched; style sheets or pages named by a page are not read.
    if (type != QTextDocument::ImageResource)
        return {};
    return QTextBrowser::loadResource(type, name);
}

QString HtmlViewer::pageHtml() const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The document is written back as HTML into memory, and the bytes are read as UTF-8.
    QTextDocumentWriter writer(&buffer, "HTML");
    writer.write(document());
    return QString::fromUtf8(buffer.data());
}

bool HtmlViewer::scrollAnchorToTop(const QString& name) {
    if (name.isEmpty())
        return false;
    // The anchor is looked for first because scrollToAnchor returns no result, and the caller
    // needs false for a missing name.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                scrollToAnchor(name);
                return true;
            }
        }
    }
    return false;
}

bool HtmlViewer::scrollTextToTop(const QString& text) {
    if (text.isEmpty())
        return false;
    const QTextCursor found = document()->find(text);
    if (found.isNull())
        return false;
    QTextCursor start(document());
    start.setPosition(found.selectionStart());
    document()->documentLayout();  // lays the page out when it is not yet
    const QRect line = cursorRect(start);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + line.top());
    return true;
}

void HtmlViewer::setHighlightText(const QString& text) {
    m_highlight = text;
    QList<ExtraSelection> marks;
    if (!text.isEmpty()) {
        QTextCharFormat mark;
        mark.setBackground(m_highlightColor);
        mark.setForeground(m_highlightTextColor);
        // Each search starts after the previous match and the loop ends when nothing more is
        // found. find with no flags ignores letter case.
        for (QTextCursor at = document()->find(text); !at.isNull(); at = document()->find(text, at)) {
            marks.append({at, mark});
        }
    }
    // The marks replace any earlier ones; an empty list removes them all.
    setExtraSelections(marks);
}

void HtmlViewer::setLinkColor(const QColor& colour) {
    m_linkColor = colour;
    // Links of the page already shown take the new colour straight away.
    colourLinks(*document(), m_linkColor);
}

void HtmlViewer::setHighlightColor(const QColor& colour) {
    // The marks are rebuilt so the new colour appears at once; setHighlightTextColor does the
    // same.
    m_highlightColor = colour;
    setHighlightText(m_highlight);
}

void HtmlViewer::setHighlightTextColor(const QColor& colour) {
    m_highlightTextColor = colour;
    setHighlightText(m_highlight);
}

}  // namespace platform
