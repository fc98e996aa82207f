#include "platform/text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>
#include <unistd.h>

#include "platform/file_failure.h"
#include "platform/file_stamp.h"
#include "platform/file_write.h"
#include "platform/parts.h"
#include "platform/read_limit.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

// windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes
// keep their C1 code points, as Windows itself decodes them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QByteArrayView withoutBom(QByteArrayView bytes) {
    return bytes.startsWith(Utf8Bom) ? bytes.sliced(Utf8Bom.size()) : bytes;
}

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes) {
    // Stateless + ConvertInitialBom: the BOM is stripped by us, and a second one
    // must survive as a character rather than vanish.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decodeLine(QByteArrayView line) {
    if (!line.isValidUtf8())  // races through ASCII, as fromUtf8 does
        return decodeCp1252(line);
    // fromUtf8 would drop a byte-order mark; after the first line it is text.
    if (line.startsWith(Utf8Bom))
        return QChar(0xFEFF) + QString::fromUtf8(line.sliced(Utf8Bom.size()));
    return QString::fromUtf8(line);
}

// Bytes of a line in UTF-8 as the encoder writes it: a lone surrogate becomes U+FFFD.
qsizetype utf8Size(const QString& line) {
    qsizetype size = line.size();  // one byte a character, plus what more each takes
    const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype length = line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c < 0x80)
            continue;
        if (c < 0x800) {
            size += 1;
        } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(text[i + 1])) {
            size += 2;  // four bytes for the two characters
            ++i;
        } else {
            size += 2;
        }
    }
    return size;
}

constexpr size_t LinesPerPart = 50'000;

// memchr runs several times faster than std::count over a large ledger.
qsizetype countLineFeeds(QByteArrayView bytes) {
    qsizetype count = 0;
    if (bytes.isEmpty())  // an empty file's view may hold no pointer, which memchr must not get
        return count;
    const char* const end = bytes.end();
    for (const char* p = bytes.begin(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++count;
    return count;
}

// One pass: each line is cut out of the bytes and decoded on its own, so one bad byte
// costs only its own line.
QStringList decodeLinesSerially(QByteArrayView bytes) {
    const char* p = bytes.begin();
    const char* const end = bytes.end();
    QStringList lines;
    lines.reserve(countLineFeeds(bytes) + 1);
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lineEnd)
            lineEnd = end;
        // A lone CR ends a line too (old Mac files); it is rare, so look for it per line.
        if (const void* cr = std::memchr(p, '\r', lineEnd - p))
            lineEnd = static_cast<const char*>(cr);
        lines.append(decodeLine(QByteArrayView(p, lineEnd)));
        p = lineEnd;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        ++p;
    }
    return lines;
}

}  // namespace

QStringList decodeLines(QByteArrayView bytes, size_t parts) {
    bytes = withoutBom(bytes);
    if (parts <= 1 || bytes.isEmpty())
        return decodeLinesSerially(bytes);
    // Every line feed ends a line, alone or after a CR, so a cut just behind one
    // splits no line and no line end.
    std::vector<const char*> cuts(parts + 1, bytes.end());
    cuts[0] = bytes.begin();
    for (size_t part = 1; part < parts; ++part) {
        const char* const from = std::max(cuts[part - 1], bytes.begin() + qsizetype(bytes.size() * part / parts));
        const void* lineFeed = std::memchr(from, '\n', bytes.end() - from);
        cuts[part] = lineFeed ? static_cast<const char*>(lineFeed) + 1 : bytes.end();
    }
    std::vector<QStringList> partLines(parts);
    forEachPart(parts, [&](size_t part) {
        partLines[part] = decodeLinesSerially(QByteArrayView(cuts[part], cuts[part + 1]));
    });
    // Reserved while empty: Qt's reserve of a list that holds lines writes through a null
    // pointer when the memory runs out, while an empty one only stays unreserved, and the
    // appends then take the room or throw std::bad_alloc.
    QStringList lines;
    lines.reserve(std::accumulate(partLines.begin(), partLines.end(), qsizetype(0),
                                  [](qsizetype sum, const QStringList& part) { return sum + part.size(); }));
    for (QStringList& part : partLines)
        lines.append(std::move(part));
    return lines;
}

QString decodeText(const QByteArray& bytes) {
    if (auto utf8 = decodeStrictUtf8(withoutBom(bytes)))
        return *utf8;
    return decodeCp1252(withoutBom(bytes));
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QByteArray> readFileBytes(const QString& path, qint64 limit) {
    QFile file;
    if (!openRegularFile(file, path)) {
        rememberReadError(path, errno);
        return std::nullopt;
    }
    rememberReadError(path, 0);
    if (file.size() > limit)
        return std::nullopt;
    // Asked before reading: a change made while we read gives a newer time.
    const auto state = openFileState(file);
    QByteArray bytes;
    try {
        // One more byte than the size, so that the end shows without a second buffer.
        bytes.resize(file.size() + 1);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size())
                bytes.resize(bytes.size() * 2);  // the file grew while it was read
            const ssize_t n = ::read(file.handle(), bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                rememberReadError(path, errno);
                return std::nullopt;
            }
            if (n == 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    } catch (const std::bad_alloc&) {
        // The memory is taken by others: not read, and the reason named as such.
        rememberReadError(path, ENOMEM);
        return std::nullopt;
    }
    if (state)
        rememberFileStamp(path, *state, bytes, FileStampOf::Read);
    return bytes;
}

std::optional<QByteArray> readFileHead(const QString& path, qsizetype size) {
    QFile file;
    if (!openRegularFile(file, path))
        return std::nullopt;
    QByteArray head = file.read(size);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return head;
}

std::optional<QStringList> readTextLines(const QString& path, qint64 limit) {
    const std::optional<QByteArray> bytes = readFileBytes(path, limit);
    if (!bytes)
        return std::nullopt;
    return decodeLines(*bytes, partsFor(size_t(countLineFeeds(*bytes)), LinesPerPart));
}

bool endsWithLineBreak(const QString& path) {
    QFile file;
    if (!openRegularFile(file, path) || file.size() == 0 || !file.seek(file.size() - 1))
        return true;
    char last = 0;
    return !file.getChar(&last) || last == '\n' || last == '\r';
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    // A pipe, device or folder is never opened: a write could wait there for ever.
    if (path.isEmpty() || isOtherThanRegularFile(path))
        return false;
    return !replaceFileBytes(path, bytes);
}

QByteArray textFileBytes(std::initializer_list<std::reference_wrapper<const QStringList>> lists) {
    std::vector<const QString*> lines;
    for (const QStringList& list : lists) {
        for (const QString& line : list)
            lines.push_back(&line);
    }
    // Large files are encoded on several cores, each part straight into its place.
    const size_t parts = partsFor(lines.size(), LinesPerPart);
    std::vector<qsizetype> offsets(parts + 1, 0);
    const auto partBegin = [&](size_t part) { return lines.size() * part / parts; };
    forEachPart(parts, [&](size_t part) {
        qsizetype size = 0;
        for (size_t i = partBegin(part); i < partBegin(part + 1); ++i)
            size += utf8Size(*lines[i]) + 1;
        offsets[part + 1] = size;
    });
    offsets[0] = Utf8Bom.size();
    std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());

    QByteArray bytes(offsets.back(), Qt::Uninitialized);
    std::memcpy(bytes.data(), Utf8Bom.constData(), size_t(Utf8Bom.size()));
    forEachPart(parts, [&](size_t part) {
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        char* out = bytes.data() + offsets[part];
        for (size_t i = partBegin(part); i < partBegin(part + 1); ++i) {
            out = encoder.appendToBuffer(out, *lines[i]);
            *out++ = '\n';
        }
        Q_ASSERT(out == bytes.constData() + offsets[part + 1]);
    });
    return bytes;
}

bool writeTextLines(const QString& path, const QStringList& lines) {
    return writeFileBytes(path, textFileBytes({lines}));
}

}  // namespace platform
