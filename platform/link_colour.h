#pragma once
// Links of a rich-text document in one colour, whatever colour the HTML gave them.

#include <QColor>

class QTextDocument;

namespace platform {

// Every anchor with an address takes `colour`; anchors that only name a place keep theirs.
void colourLinks(QTextDocument& document, const QColor& colour);

}  // namespace platform
