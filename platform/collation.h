#pragma once
// One German, case-insensitive collation shared by every list and sort.

#include <QByteArray>
#include <QString>

namespace platform {

// <0, 0, >0 like QString::compare, by the German collation ignoring case.
int compareText(const QString& a, const QString& b);
bool sameText(const QString& a, const QString& b);
// A key whose byte order equals compareText order, for sorting large lists fast.
QByteArray collationKey(const QString& text);
QString lowerText(const QString& text);
// Lower case in composed form (NFC): what a search compares, so that "Café" typed with
// one letter é finds a "Café" stored with a combining accent, as "café" finds "CAFÉ".
QString searchForm(const QString& text);

}  // namespace platform
