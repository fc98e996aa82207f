#include "platform/bidi_isolate.h"

namespace platform {

namespace {

constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

// Left-to-right letters, European digits and neutrals never move what stands beside them.
bool movesNeighbours(char32_t c) {
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// Read code point by code point without copying: the result grid asks this of every
// name and text it shows.
bool anyMovesNeighbours(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        if (movesNeighbours(c))
            return true;
    }
    return false;
}

bool opensIsolate(QChar c) {
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
}

}  // namespace

QString isolated(const QString& text) {
    if (!anyMovesNeighbours(text))
        return text;
    // The name's own isolates are balanced, so none of them ends or outlasts the wrapping;
    // a closing mark without its opening one is invisible and is left out.
    QString shown = FirstStrongIsolate;
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c)) {
            ++open;
        } else if (c == PopDirectionalIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        shown += c;
    }
    shown += QString(open + 1, PopDirectionalIsolate);
    return shown;
}

}  // namespace platform
