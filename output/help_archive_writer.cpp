/*
 * Builds the byte image that LoadHelpIndex and ReadHelpEntry read: the entries back to back, each
 * one deflated if asked, then a UTF-16LE index of 1-based offsets and sizes with a byte-order
 * mark, then the index position in the last 8 bytes. writeHelpArchive builds the whole image in
 * memory and stores it through QSaveFile.
 */
#include "output/help_archive_writer.h"

#include <QSaveFile>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace output {

namespace {

QByteArray deflateBest(const QByteArray& bytes) {
    // compressBound gives the largest possible output, and the buffer is later shrunk to the size
    // compress2 reports.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a help entry");
    packed.resize(static_cast<qsizetype>(size));
    return packed;
}

}  // namespace

QByteArray buildHelpArchive(const std::vector<HelpArchiveEntry>& entries) {
    QByteArray archive;
    QString index;
    for (const HelpArchiveEntry& entry : entries) {
        const QByteArray stored = entry.compress ? deflateBest(entry.bytes) : entry.bytes;
        // Offsets count from 1 because the reader subtracts one. A first entry of 10 stored bytes
        // is listed at 1 with size 10, and the next entry at 11.
        index += entry.name + QChar(0x0001) + QString::number(archive.size() + 1) + QChar(0x0001) +
                 QString::number(stored.size()) + QStringLiteral("\r\n");
        archive += stored;
    }
    const qint64 indexPosition = archive.size() + 1;
    archive += QByteArray("\xFF\xFE", 2);
    for (const QChar c : std::as_const(index)) {
        // Writes each UTF-16 unit low byte first, which gives the UTF-16LE the reader decodes.
        archive += char(c.unicode() & 0xFF);
        archive += char(c.unicode() >> 8);
    }
    char trailer[8];
    qToLittleEndian<qint64>(indexPosition, trailer);
    archive += QByteArray(trailer, 8);
    return archive;
}

bool writeHelpArchive(const QString& path, const std::vector<HelpArchiveEntry>& entries) {
    const QByteArray bytes = buildHelpArchive(entries);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        // QSaveFile replaces the target only on commit, so a failed write leaves any earlier
        // archive at path as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace output
