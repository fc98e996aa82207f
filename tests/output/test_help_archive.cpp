// The help archive: written by the builder's writer, read back by the window's reader;
// damaged archives are refused with a German sentence; page text for the search.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include "output/help_archive.h"
#include "output/help_archive_writer.h"
#include "store/qk_tokens.h"

using namespace output;

namespace {

// Builds a raw zlib stream at a chosen level. The buffer starts at compressBound's upper limit and
// is cut down to the size compress2 reports.
QByteArray zlibStream(const QByteArray& bytes, int level) {
    uLongf size = compressBound(bytes.size());
    QByteArray packed(size, Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
              bytes.size(), level);
    packed.resize(size);
    return packed;
}

// An archive put together by hand, for indexes the writer would never produce.
QByteArray rawArchive(const QByteArray& data, const QString& index, qint64 indexPosition = 0) {
    // Layout: the data, then the index as UTF-16 little-endian (low byte first), then an 8-byte
    // little-endian index position. By default it points one past the data, so positions are
    // 1-based: "aabbcc" gives 7, and an entry with offset 1 and size 2 reads "aa".
    QByteArray archive = data;
    if (indexPosition == 0)
        indexPosition = archive.size() + 1;
    for (const QChar c : index) {
        archive += char(c.unicode() & 0xFF);
        archive += char(c.unicode() >> 8);
    }
    char trailer[8];
    qToLittleEndian<qint64>(indexPosition, trailer);
    return archive + QByteArray(trailer, 8);
}

class HelpArchiveTest : public ::testing::Test {
protected:
    // ReadHelpEntry and PageContainsText take no path or index, so the global HelpArchivePath and
    // HelpIndex set here decide what they read.
    void useArchive(const QByteArray& bytes) {
        HelpArchivePath = dir.filePath(QStringLiteral("Kolvarent.cHelp"));
        QFile file(HelpArchivePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        HelpIndex.clear();
        LoadHelpIndex(HelpIndex);
    }
    // A failed lookup is recorded with the name and yields empty bytes, so the comparison that
    // follows fails as well.
    static QByteArray entry(const QString& name) {
        QByteArray bytes;
        EXPECT_TRUE(ReadHelpEntry(name, bytes)) << qPrintable(name);
        return bytes;
    }

    QTemporaryDir dir;
};

// A page used by several tests. Its compressed form is also cut in half for the truncated-stream
// case.
const QByteArray indexPage = QByteArray("<html><body><h1>Übersicht</h1>") + QByteArray(3000, 'x') + "</body></html>";

}  // namespace

TEST_F(HelpArchiveTest, WrittenArchiveIsReadBackWithCompressedAndStoredEntries) {
    const QByteArray picture("\x89PNG\r\n\x1a\nnot really a picture", 28);
    useArchive(buildHelpArchive({{QStringLiteral("Inhalt.toc"), "<b>Hilfe</b>\n", true},
                                 {QStringLiteral("index.htm"), indexPage, true},
                                 {QStringLiteral("bild.png"), picture, false}}));

    // The index keeps the order given, with the contents entry first; field 1 of an index line,
    // split at QChar(1), is the name.
    ASSERT_EQ(HelpIndex.size(), 3);
    EXPECT_EQ(store::GetToken(QChar(1), HelpIndex.at(0), 1), QStringLiteral("Inhalt.toc"));
    EXPECT_EQ(entry(QStringLiteral("index.htm")), indexPage);
    // A name that follows "/" still matches as a whole word, so the folder prefix finds bild.png,
    // which is stored uncompressed.
    EXPECT_EQ(entry(QStringLiteral("bilder/bild.png")), picture);
    EXPECT_EQ(entry(QStringLiteral("Inhalt.toc")), QByteArray("<b>Hilfe</b>\n"));
}

TEST_F(HelpArchiveTest, TopicsFindEntriesAsWholeWordsIgnoringCase) {
    // Each line holds name, 1-based offset and size, split by QChar(1). Lines end with CRLF,
    // except the last, which uses a bare LF.
    const QString index = QStringLiteral("dialog.htm\u00011\u00012\r\n1.htm\u00013\u00012\r\n"
                                         "leer.htm\u00011\u00010\r\nleer.htm\u00011\u00012\r\n"
                                         "index.htm\u00015\u00012\n");
    useArchive(rawArchive("aabbcc", index));
    struct Case {
        const char* topic;
        const char* bytes;  // nullptr: not found
    } cases[] = {
        {"index.htm#kapitel2", "cc"},
        {"INDEX.HTM", "cc"},
        {"dialog.htm", "aa"},
        {"Buchungsdialog.htm", nullptr},  // a letter stands before the name
        {"21.htm", "bb"},                 // a digit does not
        {"leer.htm", nullptr},            // the first match has size 0
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // A failed lookup must leave the buffer as it was.
        QByteArray bytes("untouched");
        const bool found = ReadHelpEntry(QString::fromUtf8(c.topic), bytes);
        EXPECT_EQ(found, c.bytes != nullptr) << c.topic;
        EXPECT_EQ(bytes, c.bytes ? QByteArray(c.bytes) : QByteArray("untouched")) << c.topic;
    }
}

TEST_F(HelpArchiveTest, OnlyBestCompressionStreamsAreInflated) {
    const QByteArray text("Ein Text, der gepackt wird. Ein Text, der gepackt wird.");
    const QByteArray defaultLevel = zlibStream(text, Z_DEFAULT_COMPRESSION);
    // The second header byte must be zlib's default-level mark. This makes the case test a stream
    // that is not at best compression, which then comes back raw.
    ASSERT_EQ(quint8(defaultLevel[1]), 0x9C);
    useArchive(buildHelpArchive({{QStringLiteral("Inhalt.toc"), "x", false},
                                 {QStringLiteral("a.htm"), defaultLevel, false},
                                 {QStringLiteral("b.htm"), text, true}}));
    // Stored as is and not inflated, even though it is valid zlib data.
    EXPECT_EQ(entry(QStringLiteral("a.htm")), defaultLevel);
    EXPECT_EQ(entry(QStringLiteral("b.htm")), text);
}

TEST_F(HelpArchiveTest, DamagedArchivesAreRefusedWithAGermanSentence) {
    const QByteArray good = buildHelpArchive({{QStringLiteral("Inhalt.toc"), "x", false},
                                              {QStringLiteral("index.htm"), indexPage, true}});
    QByteArray badZlib = good;
    // The index still loads for this case (failsOnIndex false), so the flipped bytes lie in entry
    // data and only inflating index.htm can reject it.
    badZlib[10] = char(badZlib[10] ^ 0x55);
    badZlib[20] = char(badZlib[20] ^ 0x55);
    const qint64 packedSize = zlibStream(indexPage, Z_BEST_COMPRESSION).size();
    // The index gives index.htm offset 2, after the "x" at 1, and exactly the size of the bytes
    // present. The sizes are therefore consistent, and only inflation finds that the stream ends
    // early.
    const QByteArray cutStream = rawArchive(
        "x" + zlibStream(indexPage, Z_BEST_COMPRESSION).left(packedSize / 2),
        QStringLiteral("Inhalt.toc\u00011\u00011\r\nindex.htm\u00012\u0001%1\r\n").arg(packedSize / 2));

    struct Case {
        const char* what;
        QByteArray bytes;
        // True when LoadHelpIndex itself must throw; otherwise the archive must be refused when
        // index.htm is read.
        bool failsOnIndex;
    } cases[] = {
        {"shorter than the trailer", good.left(5), true},
        {"cut off at the end", good.left(good.size() - 3), true},
        {"index position beyond the file", rawArchive("x", QStringLiteral("a\u00011\u00011"), 500), true},
        {"index position before the file", rawArchive("x", QStringLiteral("a\u00011\u00011"), -4), true},
        {"entry beyond the file", rawArchive("x", QStringLiteral("Inhalt.toc\u00011\u00011\r\nindex.htm\u00011\u0001999\r\n")), false},
        {"entry before the file", rawArchive("x", QStringLiteral("Inhalt.toc\u00011\u00011\r\nindex.htm\u0001-3\u00012\r\n")), false},
        {"offset that is no number", rawArchive("x", QStringLiteral("Inhalt.toc\u00011\u00011\r\nindex.htm\u0001eins\u00011\r\n")), false},
        {"damaged zlib data", badZlib, false},
        {"zlib stream cut short", cutStream, false},
    };
    for (const Case& c : cases) {
        HelpArchivePath = dir.filePath(QStringLiteral("Kolvarent.cHelp"));
        QFile file(HelpArchivePath);
        // Truncate, so a shorter case does not keep the tail of the longer file written before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        // A case counts as accepted, and so fails, if both the load and the read finish without
        // HelpArchiveError.
        try {
            HelpIndex.clear();
            LoadHelpIndex(HelpIndex);
            EXPECT_FALSE(c.failsOnIndex) << c.what;
            QByteArray bytes;
            ReadHelpEntry(QStringLiteral("index.htm"), bytes);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const HelpArchiveError& error) {
            // Every refusal must name the help file as damaged, in German.
            EXPECT_TRUE(error.text().contains(QStringLiteral("Hilfedatei"))) << c.what;
            EXPECT_TRUE(error.text().contains(QStringLiteral("beschädigt"))) << c.what;
        }
    }
}

TEST_F(HelpArchiveTest, MissingArchiveIsNamedInTheMessage) {
    HelpArchivePath = dir.filePath(QStringLiteral("fehlt.cHelp"));
    try {
        // The fixture's path points at a file that was never written.
        LoadHelpIndex(HelpIndex);
        ADD_FAILURE() << "a missing archive was read";
    } catch (const HelpArchiveError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("fehlt.cHelp")));
    }
}

TEST(HelpArchiveInflate, OutputNeverGrowsBeyondTheLimit) {
    const QByteArray stream = zlibStream(QByteArray(100000, 'a'), Z_BEST_COMPRESSION);
    // The limit is inclusive: exactly 100000 bytes of output pass, and one byte less throws
    // instead of returning a cut result.
    EXPECT_EQ(InflateStream(stream, 100000).size(), 100000);
    EXPECT_THROW(InflateStream(stream, 99999), HelpArchiveError);
}

// Text before the first tag is dropped, and tagless input comes back unchanged. Unknown entity
// names, including the uppercase "&AMP;", become a space, while an over-long one stays literal.
// Script bodies vanish, tags and all.
TEST(HelpPageText, HtmlBecomesPlainText) {
    struct Case {
        QString html;
        QString text;
    } cases[] = {
        {QStringLiteral("<html><p>Haus &amp; Hof</p></html>"), QStringLiteral("Haus & Hof")},
        {QStringLiteral("<p>a&nbsp;b</p>"), QStringLiteral("a b")},
        {QStringLiteral("<p>a&unbek;b &AMP;c</p>"), QStringLiteral("a b  c")},
        {QStringLiteral("<p>&ecirc;&Ecirc;&#x00C4;&#228;&euro;&#8211;&brkbar;&brvbar;</p>"),
         QStringLiteral("êÊÄä€-¦")},
        {QStringLiteral("Vorweg <b>fett</b> danach"), QStringLiteral("fett danach")},
        {QStringLiteral("  nur Text ohne Auszeichnung  "), QStringLiteral("  nur Text ohne Auszeichnung  ")},
        {QStringLiteral("<html></html>"), QString()},
        {QStringLiteral("<p>a &abcdefghij b</p>"), QStringLiteral("a &abcdefghij b")},
        {QStringLiteral("<p>vor</p><script>var x = '<b>weg</b>';</script><p>nach</p>"), QStringLiteral("vornach")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlToText(c.html), c.text) << qPrintable(c.html);
}

// Positions are 1-based and 0 means not found. WholeWordPos judges only the first occurrence: in
// "cab ab" it finds "ab" inside "cab" and gives 0, though the later "ab" is a whole word. It
// matches "AB" regardless of case. PosFrom searches from the given position on.
TEST(HelpPageText, SmallTextRoutines) {
    EXPECT_EQ(WholeWordPos(QStringLiteral("ab"), QStringLiteral("cab ab")), 0);
    EXPECT_EQ(WholeWordPos(QStringLiteral("ab"), QStringLiteral("x-AB")), 3);
    EXPECT_EQ(LastPos(QStringLiteral("<"), QStringLiteral("x<y<z")), 4);
    EXPECT_EQ(LastPos(QString(), QStringLiteral("x")), 0);
    EXPECT_EQ(CountLeading(QStringLiteral("   x "), u' '), 3);
    EXPECT_EQ(PosFrom(3, QStringLiteral("abcabc"), QStringLiteral("a")), 4);
    EXPECT_EQ(PosFrom(5, QStringLiteral("abcabc"), QStringLiteral("a")), 0);
}

TEST_F(HelpArchiveTest, PageContainsTextComparesAsciiLettersWithoutCase) {
    useArchive(buildHelpArchive(
        {{QStringLiteral("Inhalt.toc"), "x", false},
         {QStringLiteral("seite.htm"), "<html><body>EINE BUCHUNG IM \xC3\x84RGER</body></html>", true}}));
    // A leading "html\" folder still finds the page, and the ASCII letters of "buchung" match
    // "BUCHUNG".
    EXPECT_TRUE(PageContainsText(QStringLiteral("html\\seite.htm"), QStringLiteral("buchung")));
    EXPECT_TRUE(PageContainsText(QStringLiteral("seite.htm"), QStringLiteral("Ärger")));
    // Case folding covers ASCII letters only, so "ärger" misses "ÄRGER".
    EXPECT_FALSE(PageContainsText(QStringLiteral("seite.htm"), QStringLiteral("ärger")));
    EXPECT_FALSE(PageContainsText(QStringLiteral("fehlt.htm"), QStringLiteral("buchung")));
    EXPECT_FALSE(PageContainsText(QStringLiteral("seite.htm"), QString()));
}

// The archive the program carries: every reference of the contents, every link and
// every picture of every page is an entry, and each name finds its own entry.
TEST_F(HelpArchiveTest, ShippedHelpPagesReferOnlyToEntriesTheyCarry) {
    // Builds an archive from the shipped help files, compressing all of them except the pictures,
    // and checks that every entry reads back byte for byte.
    const QDir help(QStringLiteral(KOLVARENT_RESOURCES "/help"));
    std::vector<HelpArchiveEntry> entries;
    QStringList pages;
    for (const QString& name : help.entryList(QDir::Files)) {
        QFile file(help.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const HelpArchiveEntry e{name, file.readAll(), !name.endsWith(QStringLiteral(".png"))};
        // The contents entry comes first, as the builder puts it.
        entries.insert(name == QStringLiteral("Inhalt.toc") ? entries.begin() : entries.end(), e);
        if (name.endsWith(QStringLiteral(".htm")))
            pages.append(name);
    }
    ASSERT_EQ(entries.front().name, QStringLiteral("Inhalt.toc"));
    useArchive(buildHelpArchive(entries));

    for (const HelpArchiveEntry& e : entries)
        EXPECT_EQ(entry(e.name), e.bytes) << qPrintable(e.name);
    // Pages that must exist by these names.
    for (const char* topic : {"index.htm", "Buchungsdialog.htm", "Buchungsvorlage.htm", "Splittbuchungen.htm",
                              "Personenverwaltung.htm"})
        EXPECT_TRUE(pages.contains(QString::fromLatin1(topic))) << topic;

    // Group 1 is the target without its fragment and group 3 the anchor. Empty targets and
    // anything containing "http" are skipped as not being entries.
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]*)(#([^\"]*))?\""));
    QStringList sources{QString::fromUtf8(entry(QStringLiteral("Inhalt.toc")))};
    for (const QString& page : pages)
        sources.append(QString::fromUtf8(entry(page)));
    for (const QString& source : sources) {
        for (auto it = reference.globalMatch(source); it.hasNext();) {
            const auto match = it.next();
            const QString target = match.captured(1);
            if (target.isEmpty() || target.contains(QStringLiteral("http")))
                continue;
            QByteArray bytes;
            EXPECT_TRUE(ReadHelpEntry(target, bytes)) << "missing: " << qPrintable(target);
            // The anchor must exist as name="…" in the target page.
            if (!match.captured(3).isEmpty())
                EXPECT_TRUE(bytes.contains("name=\"" + match.captured(3).toUtf8() + "\""))
                    << "missing anchor: " << qPrintable(match.captured(0));
        }
    }
    const QString captions = QString::fromUtf8(entry(QStringLiteral("CHLanguage.txt"))).trimmed();
    // The captions file must hold exactly six tokens separated by '#'.
    EXPECT_EQ(store::TokenCount(u'#', captions), 6);
    EXPECT_TRUE(PageContainsText(QStringLiteral("Splittbuchungen.htm"), QStringLiteral("einzelbuchung")));
}
