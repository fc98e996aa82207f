/*
 * Reads and edits lists of fields joined by one separator character, where a separator at the very
 * end ends the last field instead of opening an empty one. GetToken and TokenCount read; SetToken,
 * AppendToken and AppendTerminatedToken edit the list in place.
 */
#include "store/qk_tokens.h"

#include <QStringList>

namespace store {

namespace {

bool endsWithSeparator(QChar sep, const QString& s)
{
    return !s.isEmpty() && s.back() == sep;
}

// The fields of s in order; a terminator opens no further field.
QStringList fieldsOf(QChar sep, const QString& s)
{
    if (s.isEmpty())
        return {};
    QStringList fields = s.split(sep);
    if (endsWithSeparator(sep, s))
        fields.removeLast();
    return fields;
}

}  // namespace

// Returns field n once its closing separator is seen; with "," as separator, "a,b" and n=2 see one
// separator, then return the unterminated "b".
QString GetToken(QChar sep, const QString& s, int n)
{
    if (n < 1)
        return {};
    int seen = 0;
    qsizetype fieldStart = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != sep)
            continue;
        if (++seen == n)
            return s.mid(fieldStart, i - fieldStart);
        fieldStart = i + 1;
    }
    // Only an unterminated last field is left to return.
    if (s.isEmpty() || endsWithSeparator(sep, s) || n != seen + 1)
        return {};
    return s.mid(fieldStart);
}

int TokenCount(QChar sep, const QString& s)
{
    const int separators = int(s.count(sep));
    // With ",", both "a,b" and "a,b," hold two fields.
    return (s.isEmpty() || endsWithSeparator(sep, s)) ? separators : separators + 1;
}

void SetToken(QChar sep, QString& list, const QString& value, int index)
{
    const int count = TokenCount(sep, list);
    if (index > count) {
        if (list.isEmpty() && index == 1) {
            list = value;
            return;
        }
        // With ",": "a" (one field) and index 3 gets padding 2, giving "a,,v"; "a," gets padding
        // 1, also giving "a,,v".
        const int padding = (list.isEmpty() || endsWithSeparator(sep, list)) ? index - count - 1
                                                                              : index - count;
        list += QString(padding, sep) + value;
        return;
    }
    // Rebuilding drops a terminator; the fields keep their order.
    QStringList fields = fieldsOf(sep, list);
    // An index below 1 changes no field but still drops a terminator.
    if (index >= 1)
        fields[index - 1] = value;
    list = fields.join(sep);
}

void AppendToken(QChar sep, QString& s, const QString& t)
{
    if (!s.isEmpty() && !endsWithSeparator(sep, s))
        s += sep;
    s += t;
}

void AppendTerminatedToken(QChar sep, QString& list, const QString& item)
{
    if (!list.isEmpty() && !endsWithSeparator(sep, list))
        list += sep;
    list += item;
    // The list stays terminated after each item.
    list += sep;
}

QString PadLeft(const QString& s, QChar ch, int len)
{
    return s.size() < len ? QString(len - s.size(), ch) + s : s;
}

}  // namespace store
