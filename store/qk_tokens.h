#pragma once
// Lists of values joined by one separator character (rows, window positions,
// split parts, persons). Fields count from 1; nothing here ever fails.

#include <QString>

namespace store {

QString GetToken(QChar sep, const QString& s, int n);
int TokenCount(QChar sep, const QString& s);
void SetToken(QChar sep, QString& list, const QString& value, int index);
void AppendToken(QChar sep, QString& s, const QString& t);
void AppendTerminatedToken(QChar sep, QString& list, const QString& item);
QString PadLeft(const QString& s, QChar ch, int len);

}  // namespace store
