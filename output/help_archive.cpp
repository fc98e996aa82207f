/*
 * Reads the single-file help archive and turns its HTML pages into plain text for searching.
 * LoadHelpIndex checks the trailer and decodes the UTF-16LE index lines. ReadHelpEntry searches
 * HelpIndex, so the lines LoadHelpIndex returns must be stored there first; it then reopens the
 * file at HelpArchivePath and reads the entry, inflating it when needed. Every read goes through
 * readRange, so an offset, size or zlib stream that does not fit the file ends in a
 * HelpArchiveError with a German message. HtmlToText, the entity table and the 1-based position
 * helpers serve PageContainsText, which the contents search calls once for each linked page.
 */
#include "output/help_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <zlib.h>

#include "platform/text_file.h"
#include "store/qk_tokens.h"

namespace output {

// Each reader reopens this path, and an empty path is reported as a missing archive.
QString HelpArchivePath;
QStringList HelpIndex;

HelpArchiveError::HelpArchiveError(const QString& germanMessage)
    : std::runtime_error(germanMessage.toStdString()), m_text(germanMessage) {}

namespace {

// Separates the name, offset and size fields of an index line; the archive writer joins the fields
// with the same QChar(0x0001).
constexpr QChar FieldSeparator = QChar(0x0001);
// Letters that count as part of a word for WholeWordPos; digits, '.', '#' and every other unlisted
// character mark a word boundary.
const QString WordLetters = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzüäöABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜßéíúáóèìùàòâêôîûÂÊÔÎÛñÑçÇ");

// Only the file name goes into the message, whereas openArchive's missing-file message shows the
// full path.
[[noreturn]] void throwDamaged() {
    throw HelpArchiveError(
        QStringLiteral("Die Hilfedatei „%1“ ist beschädigt.").arg(QFileInfo(HelpArchivePath).fileName()));
}

void openArchive(QFile& file) {
    file.setFileName(HelpArchivePath);
    if (HelpArchivePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw HelpArchiveError(
            QStringLiteral("Die Hilfedatei „%1“ fehlt oder kann nicht gelesen werden.").arg(HelpArchivePath));
}

// Reads exactly `count` bytes at the 0-based `start`, or reports a damaged archive.
QByteArray readRange(QFile& file, qint64 start, qint64 count) {
    // Checked before seeking, so a bad offset or size from the trailer or an index line never
    // reads past the end; comparing count with size - start avoids the overflow that start + count
    // could cause.
    if (start < 0 || count < 0 || start > file.size() || count > file.size() - start)
        throwDamaged();
    if (!file.seek(start))
        throwDamaged();
    QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throwDamaged();
    return bytes;
}

// Only a to z are raised, so 'ü' stays 'ü' and index names compare the same way whatever the
// locale.
QString asciiUpper(QString s) {
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// Positions count from 1 as the page routines expect.
int pos(const QString& sub, const QString& text) {
    // indexOf's -1 for no match becomes 0, so 0 means not found and every hit is at least 1.
    return static_cast<int>(text.indexOf(sub)) + 1;
}

// Start counts from 1; out-of-range starts and counts below 1 do nothing, and QString::remove
// clips a count that runs past the end.
void deleteChars(QString& text, int start, int count) {
    if (start < 1 || start > text.size() || count < 1)
        return;
    text.remove(start - 1, count);
}

// Decimal text in the 32-bit signed range, or a damaged archive.
qint64 indexNumber(const QString& field) {
    bool ok = false;
    // toInt rejects text outside the int range, so an offset or size above 2147483647 counts as
    // damage even though the trailer's index position is 64-bit.
    const int value = field.trimmed().toInt(&ok, 10);
    if (!ok)
        throwDamaged();
    return value;
}

// Built once on first use; the keys include the '&' and the ';', so "&amp;" maps to "&".
const QHash<QString, QString>& entityTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](const QString& name, char16_t c) {
            t.insert(QLatin1Char('&') + name + QLatin1Char(';'), QString(QChar(c)));
        };
        add(QStringLiteral("quot"), 0x22);
        add(QStringLiteral("amp"), 0x26);
        add(QStringLiteral("lt"), 0x3C);
        add(QStringLiteral("gt"), 0x3E);
        add(QStringLiteral("#34"), 0x22);
        add(QStringLiteral("#38"), 0x26);
        add(QStringLiteral("#60"), 0x3C);
        add(QStringLiteral("#62"), 0x3E);
        add(QStringLiteral("euro"), 0x20AC);
        // Non-breaking spaces, by name or by number, become ordinary blanks, and &#8211; becomes a
        // plain hyphen.
        add(QStringLiteral("nbsp"), 0x20);
        add(QStringLiteral("#160"), 0x20);
        add(QStringLiteral("#8211"), 0x2D);
        // HTML 4 names of U+00A1 … U+00FF, with the older names for A6 and AF.
        static const char* const latin1Names[] = {
            "iexcl",  "cent",   "pound",  "curren", "yen",    "brkbar", "sect",   "uml",    "copy",   "ordf",
            "laquo",  "not",    "shy",    "reg",    "hibar",  "deg",    "plusmn", "sup2",   "sup3",   "acute",
            "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
            "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
            "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
            "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
            "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
            "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
            "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
            "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        static_assert(std::size(latin1Names) == 0xFF - 0xA1 + 1);
        // Adds both the name and the decimal form for each code from A1 to FF, e.g. "&iexcl;" and
        // "&#161;" for U+00A1.
        for (char16_t c = 0xA1; c <= 0xFF; ++c) {
            add(QString::fromLatin1(latin1Names[c - 0xA1]), c);
            add(QStringLiteral("#%1").arg(int(c)), c);
        }
        // Ä (C4) is formatted as "#x00c4", raised to "#X00C4" and given back its small x, so the
        // key is "&#x00C4;"; other spellings such as "&#xc4;" are not in the table.
        for (char16_t c : {u'Ä', u'Ö', u'Ü', u'ß', u'ä', u'ö', u'ü'})
            add(QStringLiteral("#x%1").arg(int(c), 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x'), c);
        return t;
    }();
    return table;
}

}  // namespace

// Trace: a 100-byte file with index position 61 reads 100 - 8 - 60 = 32 index bytes from byte
// offset 60, up to the trailer at offsets 92 to 99. A position of size - 7 is accepted and gives
// an empty index.
void LoadHelpIndex(QStringList& list) {
    QFile file;
    openArchive(file);
    const qint64 size = file.size();
    if (size < 8)
        throwDamaged();
    const QByteArray trailer = readRange(file, size - 8, 8);
    const qint64 indexPos = qFromLittleEndian<qint64>(trailer.constData());
    // The index runs from indexPos (counted from 1) up to the trailer.
    if (indexPos < 1 || indexPos - 1 > size - 8)
        throwDamaged();
    QByteArray index = readRange(file, indexPos - 1, size - 8 - (indexPos - 1));
    // The index position points at the byte-order mark that the writer puts in front of the index;
    // the mark is dropped so the decoder does not turn it into a character.
    if (index.startsWith("\xFF\xFE"))
        index.remove(0, 2);
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    list = platform::splitLines(utf16(index));
}

bool ReadHelpEntry(const QString& name, QByteArray& bytes) {
    // Only the last '/'-separated part is looked up, raised to ASCII upper case in the same way as
    // each index name.
    const QString wanted = asciiUpper(name.mid(name.lastIndexOf(u'/') + 1));
    qint64 offset = 0;
    qint64 size = 0;
    for (const QString& line : std::as_const(HelpIndex)) {
        const QString entry = asciiUpper(store::GetToken(FieldSeparator, line, 1));
        // The index name must occur as a whole word inside the wanted name, not equal it.
        // "INDEX.HTM" matches "INDEX.HTM#X" because '#' is not a word letter, and since '.' is not
        // one either, a line named "INDEX" would match too. The first such line in HelpIndex order
        // wins.
        if (WholeWordPos(entry, wanted) == 0)
            continue;
        offset = indexNumber(store::GetToken(FieldSeparator, line, 2));
        size = indexNumber(store::GetToken(FieldSeparator, line, 3));
        break;
    }
    // No match and a matched size of 0 end the same way here, and both leave bytes untouched.
    if (size == 0)
        return false;
    QFile file;
    openArchive(file);
    // Index offsets count from 1; an offset of 0 becomes -1, which readRange reports as damage.
    QByteArray content = readRange(file, offset - 1, size);
    // Only entries that begin with 78 DA, the header the writer's best-compression deflate
    // produces, are inflated; all others come back as stored.
    if (content.size() >= 2 && quint8(content[0]) == 0x78 && quint8(content[1]) == 0xDA)
        content = InflateStream(content);
    bytes = std::move(content);
    return true;
}

// Inflates in 16 KiB blocks until zlib reports the end of the stream. Every other outcome throws,
// after inflateEnd has released zlib's state.
QByteArray InflateStream(const QByteArray& zlibData, qint64 limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throwDamaged();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlibData.constData()));
    stream.avail_in = static_cast<uInt>(zlibData.size());
    QByteArray result;
    char block[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        const qint64 produced = qint64(sizeof block) - stream.avail_out;
        // Going over limit is turned into Z_MEM_ERROR, so the loop stops and the call throws. With
        // the default 64 MiB, output of exactly 64 MiB passes and one byte more throws.
        if (result.size() + produced > limit)
            status = Z_MEM_ERROR;
        else
            result.append(block, produced);
        // Input used up before the stream's end: the entry was cut short.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && produced == 0))
            status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throwDamaged();
    return result;
}

// Only the first occurrence is tested. For the word "help" in "helper help", the hit at 1 is
// followed by the letter 'e', so the result is 0 even though a whole word follows later.
int WholeWordPos(const QString& word, const QString& text) {
    if (word.isEmpty())
        return 0;
    const QString lowerWord = word.toLower();
    const QString lowerText = text.toLower();
    const int i = pos(lowerWord, lowerText);
    if (i == 0)
        return 0;
    const int end = i + lowerWord.size() - 1;  // last character of the occurrence
    // at(i - 2) is the character before the 1-based hit and at(end) the one after it. For the word
    // "ab" in "x ab.", i = 3 and end = 4, so the checks are ' ' and '.'.
    const bool leftBound = i == 1 || !WordLetters.contains(lowerText.at(i - 2));
    const bool rightBound = end == lowerText.size() || !WordLetters.contains(lowerText.at(end));
    return leftBound && rightBound ? i : 0;
}

QString DecodeEntity(const QString& entity) {
    // Lookup is exact and case-sensitive, so "&AMP;" is unknown and becomes a blank.
    return entityTable().value(entity, QStringLiteral(" "));
}

QString HtmlToText(const QString& html) {
    QString t = html;

    // Scripts, and the noscript blocks they stand with, contribute nothing.
    int s = pos(QStringLiteral("<script"), t);
    // Each pass deletes from a "<script" up to a following "<noscript>" or "</script>", then
    // searches the shortened text again from its start. When no such closing marker is found, the
    // loop stops and the rest of the text stays.
    while (s != 0) {
        int e = PosFrom(s + 1, t, QStringLiteral("<noscript>"));
        int l = 10;
        if (e != 0) {
            deleteChars(t, s, e - s + 10);
            s = pos(QStringLiteral("</noscript>"), t);
            e = pos(QStringLiteral("<noscript>"), t);
            l = 10;
            if (e == 0) {
                e = pos(QStringLiteral("</script>"), t);
                l = 9;
            }
        } else {
            e = PosFrom(s + 1, t, QStringLiteral("</script>"));
            l = 9;
        }
        if (e != 0) {
            if (s != 0)
                deleteChars(t, s, e - s + l);
            s = pos(QStringLiteral("<script"), t);
        } else {
            s = 0;
        }
    }

    if (t.isEmpty())
        return QString();
    QString text;
    bool inTag = true;  // everything before the first ">" is dropped
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        if (c == u'<') {
            inTag = true;
        } else if (c == u'>') {
            inTag = false;
        } else if (!inTag && c == u'&') {
            // An entity is collected until a ';' or nine characters. "&amp;" is decoded to '&',
            // while "&copy" without a ';' is kept exactly as collected; either way i moves past
            // every collected character.
            QString entity(c);
            qsizetype j = i + 1;
            while (j < n && entity.size() <= 8) {
                entity += t.at(j++);
                if (entity.back() == u';')
                    break;
            }
            i = j - 1;
            text += entity.size() > 1 && entity.back() == u';' ? DecodeEntity(entity) : entity;
        } else if (!inTag) {
            text += c;
        }
    }

    // When the tags leave no text and the page has no <HTML> or </HTML> tag, the input is treated
    // as plain text and returned untrimmed after script removal. "just words" has no '>', so it
    // would otherwise give nothing.
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty()) {
        const QString upper = asciiUpper(t);
        if (!upper.contains(QStringLiteral("<HTML>")) && !upper.contains(QStringLiteral("</HTML>")))
            return t;
    }
    return trimmed;
}

bool PageContainsText(const QString& link, const QString& term) {
    // The link's last '/'-separated part is cut to what follows its first backslash, so "x\p.htm"
    // gives "p.htm".
    const QString page = pageOfReference(link.mid(link.lastIndexOf(u'/') + 1));
    if (page.isEmpty() || term.isEmpty())
        return false;
    QByteArray bytes;
    try {
        if (!ReadHelpEntry(page, bytes))
            return false;
    } catch (const HelpArchiveError&) {
        return false;  // a damaged page is simply not found
    }
    const auto joinLines = [](const QStringList& lines) {
        QString joined;
        for (const QString& line : lines)
            joined += line + u'\n';
        return joined;
    };
    // Both the decoded page and its text are split into lines and rejoined with a '\n' after each
    // line before the term is searched.
    const QString html = joinLines(platform::splitLines(platform::decodeText(bytes)));
    const QString text = joinLines(platform::splitLines(HtmlToText(html)));
    // Only A to Z are folded, so the term "über" does not find "Über".
    return asciiLower(text).contains(asciiLower(term));
}

// A start below 1 counts as 1. For sub "a" in "abcabc" from 3, the search runs on "cabc", finds
// the hit at 2 and returns 2 + 3 - 1 = 4.
int PosFrom(int start, const QString& text, const QString& sub) {
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    const int found = pos(sub, text.mid(start - 1));
    return found == 0 ? 0 : found + start - 1;
}

int LastPos(const QString& sub, const QString& text) {
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    return static_cast<int>(text.lastIndexOf(sub)) + 1;
}

int CountLeading(const QString& text, QChar ch) {
    int count = 0;
    while (count < text.size() && text.at(count) == ch)
        ++count;
    return count;
}

QString asciiLower(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

// Every code up to U+0020 counts as blank, not only spaces; an all-blank text leaves first past
// last and gives an empty string.
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last >= first && text.at(last).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first + 1);
}

// Only the first backslash counts, so "a\b\c.htm" gives "b\c.htm".
QString pageOfReference(const QString& reference) {
    const qsizetype backslash = reference.indexOf(u'\\');
    return backslash < 0 ? reference : reference.mid(backslash + 1);
}

}  // namespace output
