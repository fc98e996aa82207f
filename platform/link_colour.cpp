/*
 * Collects the character range of every anchor fragment that has an address, then merges a
 * foreground colour over each range with a cursor, leaving every other format of the text as it
 * was.
 */
#include "platform/link_colour.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

namespace platform {

void colourLinks(QTextDocument& document, const QColor& colour) {
    std::vector<std::pair<int, int>> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Anchors with an empty href only name a place and keep their colour.
            if (fragment.charFormat().isAnchor() && !fragment.charFormat().anchorHref().isEmpty())
                links.emplace_back(fragment.position(), fragment.position() + fragment.length());
        }
    }
    // Formats change after the walk, so the walk never sees fragments it changed.
    QTextCharFormat format;
    format.setForeground(colour);
    for (const auto& [start, end] : links) {
        QTextCursor cursor(&document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Merging sets only the foreground, so bold, underline and the link itself stay.
        cursor.mergeCharFormat(format);
    }
}

}  // namespace platform
