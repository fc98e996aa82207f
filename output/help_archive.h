#pragma once
// The help archive: entries (pages, pictures, contents, captions) side by side, an
// index of "name U+0001 offset U+0001 size" lines in UTF-16LE after them, and the
// index position as a little-endian 64-bit number in the last 8 bytes. Positions
// count from 1. Entries starting with 78 DA are zlib streams.
// Also the page-to-text routines of the full-text search.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace output {

// The archive that the readers open, and its index lines (set when the help window
// is built).
extern QString HelpArchivePath;
extern QStringList HelpIndex;

// A missing, truncated or damaged archive; text() is one German sentence.
class HelpArchiveError : public std::runtime_error {
public:
    explicit HelpArchiveError(const QString& germanMessage);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Replaces list with the index lines of the archive at HelpArchivePath.
// Throws HelpArchiveError when the file is missing or its trailer or index is out of range.
void LoadHelpIndex(QStringList& list);
// The entry whose name stands as a whole word (ignoring case) at the start of the last
// path part of `name` ("index.htm#x" finds "index.htm"). False when no index line
// matches or the first match has size 0; bytes are then left alone. Compressed
// entries come back inflated. Throws HelpArchiveError for an unreadable archive, a
// bad index line, an entry beyond the file's end or damaged zlib data.
bool ReadHelpEntry(const QString& name, QByteArray& bytes);
// Inflates a zlib stream; the result never grows beyond `limit` bytes.
// Throws HelpArchiveError for damaged or oversized data.
QByteArray InflateStream(const QByteArray& zlibData, qint64 limit = 64 * 1024 * 1024);

// Position (from 1) of word's first occurrence in text when it stands as a whole
// word (both lower-cased), else 0.
int WholeWordPos(const QString& word, const QString& text);
// The character an entity ("&amp;" … ";") stands for; a blank for unknown ones.
QString DecodeEntity(const QString& entity);
// Plain text of an HTML page: scripts removed, tags dropped, entities decoded.
QString HtmlToText(const QString& html);
// The page a contents link names contains term (ASCII letters compared without case).
// A page that is missing or damaged contains nothing.
bool PageContainsText(const QString& link, const QString& term);
// Position (from 1) of sub in text at or after start; 0 if none.
int PosFrom(int start, const QString& text, const QString& sub);
// Position (from 1) of the last occurrence of sub in text; 0 if none or either is empty.
int LastPos(const QString& sub, const QString& text);
// Number of characters at the start of text equal to ch.
int CountLeading(const QString& text, QChar ch);
// A to Z lowered, everything else as it is.
QString asciiLower(const QString& text);
// text without the blanks and control characters (up to U+0020) at both ends.
QString trimBlanks(const QString& text);
// The part of a contents reference after its first "\" (the reference itself without one).
QString pageOfReference(const QString& reference);

}  // namespace output
