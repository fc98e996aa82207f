// Times every step of a ledger's life on generated ledgers (default 100k and 1M
// bookings) and prints one table; each size runs in a process of its own, so that
// memory peaks do not mix. Never run as a test.
// Usage: bench_ledger [bookings ...]   (a Release build; offscreen unless a display is set)

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_generator.h"
#include "bench/bench_reference.h"
#include "bench/bench_steps.h"
#include "bench/bench_table.h"

namespace {

const char* const MeasureOption = "--measure";

std::vector<int> sizesFrom(const QStringList& arguments) {
    std::vector<int> sizes;
    for (const QString& argument : arguments.mid(1)) {
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (ok && size > 0)
            sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {100'000, 1'000'000};
    return sizes;
}

// Child: the window steps on one ledger, printed as "name=value" lines.
int measure(const QString& ledgerPath, int year) {
    for (const auto& [name, value] : bench::measureSteps(ledgerPath, year))
        std::printf("%s=%.3f\n", qPrintable(name), value);
    return 0;
}

bench::SizeResults runSize(int bookings, int year, const QString& program, const QTemporaryDir& folder) {
    bench::SizeResults results;
    results.bookings = bookings;
    const QString ledgerPath = folder.filePath(QStringLiteral("bench.kvd"));
    const QString journalPath = folder.filePath(QStringLiteral("bench.journal"));
    {
        const std::vector<bench::Booking> generated = bench::generateBookings(bookings, year);
        bench::writeLedgerFile(ledgerPath, generated);
        bench::writeJournal(journalPath, generated);
    }
    results.fileMB = double(QFileInfo(ledgerPath).size()) / (1024.0 * 1024.0);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QString::fromLatin1(MeasureOption), ledgerPath, QString::number(year)});
    child.waitForFinished(-1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            results.values[QString::fromUtf8(line.left(equals))] = line.mid(equals + 1).toDouble();
    }

    const bench::ReferenceRun plain = bench::plainReadAndSum(ledgerPath, year);
    results.values[QStringLiteral("plain ms")] = plain.ms;
    results.values[QStringLiteral("plain cents")] = double(plain.expenseCents);
    if (const auto cli = bench::ledgerCliSum(journalPath, year)) {
        results.values[QStringLiteral("ledger ms")] = cli->ms;
        results.values[QStringLiteral("ledger cents")] = double(cli->expenseCents);
    }
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String(MeasureOption))
        return measure(arguments.at(2), arguments.at(3).toInt());

    const int year = QDate::currentDate().year();
    QTemporaryDir folder;
    std::vector<bench::SizeResults> sizes;
    for (const int bookings : sizesFrom(arguments))
        sizes.push_back(runSize(bookings, year, app.applicationFilePath(), folder));
    std::printf("Evaluated and printed: the year %d; the window offscreen.\n", year);
    bench::printTable(sizes);
    return 0;
}
