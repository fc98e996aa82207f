// Builds the help archive from the help pages: make_help_archive <archive> <contents> <file>...
// The contents file becomes the first index line; pages and texts are compressed,
// pictures are stored as they are.

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

#include "output/help_archive_writer.h"

namespace {

bool compressible(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") || suffix == QLatin1String("txt") ||
           suffix == QLatin1String("toc") || suffix == QLatin1String("css");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_help_archive <archive> <contents> [file...]\n");
        return 2;
    }
    std::vector<output::HelpArchiveEntry> entries;
    QSet<QString> names;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_help_archive: cannot read %s\n", argv[i]);
            return 1;
        }
        const QString name = QFileInfo(path).fileName();
        // The window looks entries up ignoring case; two such names would shadow each other.
        if (names.contains(name.toLower())) {
            std::fprintf(stderr, "make_help_archive: %s is given twice\n", argv[i]);
            return 1;
        }
        names.insert(name.toLower());
        entries.push_back({name, file.readAll(), compressible(name)});
    }
    if (!output::writeHelpArchive(QFile::decodeName(argv[1]), entries)) {
        std::fprintf(stderr, "make_help_archive: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
