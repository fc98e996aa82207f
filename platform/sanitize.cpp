/*
 * Rewrites strings one character at a time: forbidden characters become a replacement, and each
 * line break becomes one blank.
 */
#include "platform/sanitize.h"

namespace platform {

QString replaceChars(const QString& text, const QString& forbidden, QChar with) {
    QString result = text;
    for (QChar& c : result) {
        if (forbidden.contains(c))
            c = with;
    }
    return result;
}

QString lineBreaksToBlank(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // A CR followed by LF is one break, so "a\r\nb" becomes "a b", while "a\n\rb" gives
            // two blanks.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += u' ';
        } else if (c == u'\n') {
            result += u' ';
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace platform
