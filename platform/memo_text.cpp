/*
 * Takes the memo document's raw text and turns Qt's paragraph and line separator characters into
 * line feeds, leaving every other character unchanged.
 */
#include "platform/memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace platform {

QString memoText(const QPlainTextEdit& memo) {
    QString text = memo.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

}  // namespace platform
