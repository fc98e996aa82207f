#include "platform/bidi_isolate.h"

#include <QList>
#include <algorithm>

namespace platform {

namespace {

constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

// Left-to-right letters, European digits and neutrals never move what stands beside them.
bool movesNeighbours(uint c) {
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

bool opensIsolate(QChar c) {
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
}

}  // namespace

QString isolated(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    if (std::none_of(codePoints.cbegin(), codePoints.cend(), movesNeighbours))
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
