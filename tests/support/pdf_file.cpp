/*
 * Reads a PDF that Qt wrote back out of its raw bytes, using regular expressions over a Latin-1
 * copy of the file instead of a PDF parser. pageCount and firstPageSize search the whole file
 * text. pageTexts first indexes every "n 0 obj … endobj" object by number. It then walks the Kids
 * list of each Pages object and follows each page's /Resources to its font dictionary, and each
 * font's /ToUnicode stream to a glyph map. Finally it decodes the page's /Contents stream through
 * those maps. Streams marked /FlateDecode are inflated with output::InflateStream first.
 */
#include "tests/support/pdf_file.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

#include "output/help_archive.h"

#include "tests/support/test_files.h"

namespace testing_pdf {

namespace {

std::optional<QString> pdfText(const QString& path) {
    const QByteArray bytes = testing_files::fileBytes(path);
    // An empty byte array counts as unreadable, so pageCount then returns -1 and firstPageSize an
    // empty size.
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(bytes);
}

}  // namespace

int pageCount(const QString& path) {
    const auto text = pdfText(path);
    // The lookahead (?!s) skips the "/Type /Pages" tree nodes, so only leaf pages are counted:
    // "/Type /Page" counts, "/Type/Pages" does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return text ? int(text->count(page)) : -1;
}

QSizeF firstPageSize(const QString& path) {
    // Only a box whose origin is "0 0" matches, and the first match in file order gives the size:
    // "/MediaBox [0 0 595 842]" yields 595 × 842.
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const auto text = pdfText(path);
    const QRegularExpressionMatch found = text ? box.match(*text) : QRegularExpressionMatch();
    return found.hasMatch() ? QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()) : QSizeF();
}

namespace {

// The objects of a file Qt wrote: "n 0 obj ... endobj", by number.
QHash<int, QByteArray> objects(const QByteArray& bytes) {
    // The non-greedy body stops at the first "endobj", and DotMatchesEverything lets it run across
    // the line breaks inside streams; only generation-0 objects are picked up.
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj\\s(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QHash<int, QByteArray> found;
    // Latin-1 keeps every byte at its offset, so binary streams come back unchanged.
    const QString text = QString::fromLatin1(bytes);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        // toLatin1 turns the captured text back into the original bytes. A repeated object number
        // replaces the earlier body, because QHash::insert overwrites.
        found.insert(match.captured(1).toInt(), match.captured(2).toLatin1());
    }
    return found;
}

// The stream of an object, inflated when it is compressed.
QByteArray streamOf(const QByteArray& object) {
    const qsizetype start = object.indexOf("stream");
    const qsizetype end = object.lastIndexOf("endstream");
    if (start < 0 || end < start)
        return {};
    // Six is the length of "stream". The line end that follows the keyword, CRLF or LF, is skipped
    // so the data starts at its first byte.
    qsizetype data = start + 6;
    if (object.at(data) == '\r')
        ++data;
    if (object.at(data) == '\n')
        ++data;
    const QByteArray raw = object.mid(data, end - data);
    // The filter is looked for only in the dictionary before the "stream" keyword, so compressed
    // bytes cannot fake a match.
    return object.left(start).contains("/FlateDecode") ? output::InflateStream(raw) : raw;
}

// Returns the object number of the indirect reference that directly follows `key`, or -1 when the
// key is missing or not followed by "n 0 R". Looking up -1 in the object table yields an empty
// object, so a missing link leads to empty results further on.
int reference(const QByteArray& object, const char* key) {
    static const QRegularExpression ref(QStringLiteral("^\\s*(\\d+) 0 R"));
    const qsizetype at = object.indexOf(key);
    if (at < 0)
        return -1;
    const auto match = ref.match(QString::fromLatin1(object.mid(at + qsizetype(qstrlen(key)))));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Each group of four hex digits is one UTF-16 code unit, and trailing digits short of four are
// ignored: "00480069" gives "Hi".
QString unicodeOfHex(const QString& hex) {
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

// A font's ToUnicode map: glyph code -> text.
QHash<ushort, QString> glyphMap(const QByteArray& cmap) {
    QHash<ushort, QString> map;
    const QString text = QString::fromLatin1(cmap);
    // The target of a range is either one hex string or an array of hex strings.
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]+>|\\[[^\\]]*\\])"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // The back-reference \1 pairs each "beginbfchar" with its "endbfchar" and each "beginbfrange"
    // with its "endbfrange".
    static const QRegularExpression section(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (auto sections = section.globalMatch(text); sections.hasNext();) {
        const auto s = sections.next();
        if (s.captured(1) == QLatin1String("bfchar")) {
            for (auto it = single.globalMatch(s.captured(2)); it.hasNext();) {
                const auto m = it.next();
                map.insert(m.captured(1).toUShort(nullptr, 16), unicodeOfHex(m.captured(2)));
            }
            continue;
        }
        for (auto it = range.globalMatch(s.captured(2)); it.hasNext();) {
            const auto m = it.next();
            const ushort first = m.captured(1).toUShort(nullptr, 16);
            const ushort last = m.captured(2).toUShort(nullptr, 16);
            const QString target = m.captured(3);
            if (target.startsWith(u'[')) {
                ushort code = first;
                // In the array form, each code from `first` takes the next string in turn, and the
                // loop stops when the codes or the strings run out.
                for (auto each = hexString.globalMatch(target); each.hasNext() && code <= last; ++code)
                    map.insert(code, unicodeOfHex(each.next().captured(1)));
            } else {
                // The angle brackets are stripped from the target to get its base value. Codes
                // first..last then map to base plus offset: <0003> <0005> <0041> maps 3→A, 4→B,
                // 5→C. The loop counter is a uint so that a range ending at FFFF does not wrap
                // around forever.
                const ushort base = m.captured(3).mid(1, m.captured(3).size() - 2).toUShort(nullptr, 16);
                for (uint code = first; code <= last; ++code)
                    map.insert(ushort(code), QString(QChar(char16_t(base + (code - first)))));
            }
        }
    }
    return map;
}

// The text objects of one page's content: "/Fn size Tf" picks the font, "<glyphs> Tj" shows.
std::vector<PageText> textsOfContent(const QByteArray& content, const QHash<QString, QHash<ushort, QString>>& fonts) {
    // Only four tokens are recognised: begin text, end text, font selection and hex-string show.
    // Positioning and every other operator are ignored.
    static const QRegularExpression token(
        QStringLiteral("\\bBT\\b|\\bET\\b|/(\\w+)\\s+([\\d.]+)\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj"));
    std::vector<PageText> texts;
    // Stays null until a Tf names a font found in the page's resources; Tj strings shown without a
    // known font are dropped.
    const QHash<ushort, QString>* font = nullptr;
    PageText current{{}, 0};
    for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("BT")) {
            // Each text object starts with empty text and font size 0.
            current = {{}, 0};
        } else if (m.captured(0) == QLatin1String("ET")) {
            // Tab and blank share a glyph, and Qt's map names the tab.
            current.text.replace(u'\t', u' ');
            // Text objects that showed nothing are not recorded.
            if (!current.text.isEmpty())
                texts.push_back(current);
        } else if (!m.captured(1).isEmpty()) {
            // The resource name comes from the Tf operand, so "/F1 12 Tf" looks up "F1". An
            // unknown name clears the font, which drops the strings that follow.
            const auto found = fonts.constFind(m.captured(1));
            font = found == fonts.cend() ? nullptr : &found.value();
            current.fontSize = m.captured(2).toDouble();
        } else if (font) {
            const QString glyphs = m.captured(3);
            // Each glyph code is four hex digits. QHash::value returns an empty string for an
            // unmapped code, so such glyphs vanish from the text.
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4)
                current.text += font->value(glyphs.mid(i, 4).toUShort(nullptr, 16));
        }
    }
    return texts;
}

}  // namespace

// An empty or unreadable file yields no objects and therefore no pages.
std::vector<std::vector<PageText>> pageTexts(const QString& path) {
    const QByteArray bytes = testing_files::fileBytes(path);
    const QHash<int, QByteArray> all = objects(bytes);
    static const QRegularExpression pagesType(QStringLiteral("/Type\\s*/Pages\\b"));
    static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
    static const QRegularExpression fontEntry(QStringLiteral("/(\\w+)\\s+(\\d+) 0 R"));
    std::vector<std::vector<PageText>> pages;
    // Pages are taken in the Kids order of each Pages object. Leaf pages are read from the Kids
    // list without checking their own type.
    for (const QByteArray& object : all) {
        const QString tree = QString::fromLatin1(object);
        if (!tree.contains(pagesType))
            continue;
        // The kid list runs from "/Kids" up to the first closing bracket after it.
        const qsizetype kids = tree.indexOf(QLatin1String("/Kids"));
        const QString list = tree.mid(kids, tree.indexOf(u']', kids) - kids);
        for (auto it = kid.globalMatch(list); it.hasNext();) {
            // A kid number with no matching object yields an empty page body, which still adds a
            // page with no texts.
            const QByteArray page = all.value(it.next().captured(1).toInt());
            const QByteArray resources = all.value(reference(page, "/Resources"));
            const qsizetype fontsAt = resources.indexOf("/Font");
            // The font dictionary is taken from "/Font" to the first ">>", and each entry is
            // expected to look like "/F1 5 0 R".
            const QByteArray fontDict = resources.mid(fontsAt, resources.indexOf(">>", fontsAt) - fontsAt);
            QHash<QString, QHash<ushort, QString>> fonts;
            for (auto f = fontEntry.globalMatch(QString::fromLatin1(fontDict)); f.hasNext();) {
                const auto entry = f.next();
                const QByteArray font = all.value(entry.captured(2).toInt());
                fonts.insert(entry.captured(1), glyphMap(streamOf(all.value(reference(font, "/ToUnicode")))));
            }
            // Only a /Contents that is a single stream reference is followed; anything else yields
            // -1 and a page without texts.
            pages.push_back(textsOfContent(streamOf(all.value(reference(page, "/Contents"))), fonts));
        }
    }
    return pages;
}

}  // namespace testing_pdf
