/*
 * Sums one year's expenses outside the program, as references for the timed steps. plainReadAndSum
 * reads the whole ledger file into memory, walks the rows after the "@csv-datalist" line and picks
 * fields by number. ledgerCliSum runs ledger-cli on the journal for the same year. Both measure
 * time including the file reading and return the cents, so the two sums can be set beside the
 * program's evaluation.
 */
#include "bench/bench_reference.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace bench {

namespace {

// The value of field `number` in a row of \x01-separated "number\x08value" fields.
std::string_view field(std::string_view row, std::string_view number) {
    // Fields are \x01-separated, each "number\x08value". The check for \x08 right after the number
    // keeps "1" from matching field "11". A missing field gives an empty view.
    size_t start = 0;
    while (start <= row.size()) {
        size_t end = row.find('\x01', start);
        if (end == std::string_view::npos)
            end = row.size();
        const std::string_view f = row.substr(start, end - start);
        if (f.size() > number.size() && f.substr(0, number.size()) == number && f[number.size()] == '\x08')
            return f.substr(number.size() + 1);
        start = end + 1;
    }
    return {};
}

// "1234,50" as cents; the generated files hold no other form.
qint64 cents(std::string_view text) {
    // For example "1234,50" gives 1234 * 100 + 50 = 123450. An empty text leaves both parts at 0,
    // so it yields 0.
    qint64 whole = 0;
    qint64 fraction = 0;
    const size_t comma = text.find(',');
    std::from_chars(text.data(), text.data() + std::min(comma, text.size()), whole);
    if (comma != std::string_view::npos)
        std::from_chars(text.data() + comma + 1, text.data() + text.size(), fraction);
    return whole * 100 + fraction;
}

qint64 splitPartsCents(std::string_view parts) {
    qint64 sum = 0;
    size_t start = 0;
    while (start < parts.size()) {
        size_t end = parts.find('\x06', start);
        if (end == std::string_view::npos)
            end = parts.size();
        std::string_view part = parts.substr(start, end - start);
        // Drops person, text and category, each ended by \x05. When no \x05 is left, npos + 1
        // wraps to 0 and nothing is removed.
        for (int value = 0; value < 3; ++value)
            part.remove_prefix(std::min(part.size(), part.find('\x05') + 1));
        sum += cents(part.substr(0, part.find('\x05')));
        start = end + 1;
    }
    return sum;
}

}  // namespace

ReferenceRun plainReadAndSum(const QString& ledgerPath, int year) {
    QElapsedTimer timer;
    timer.start();
    std::ifstream in(ledgerPath.toStdString(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string yearText = std::to_string(year);
    ReferenceRun run;
    const size_t data = text.find("@csv-datalist\n");
    // 14 is the length of "@csv-datalist\n"; without that line no row is read.
    size_t start = data == std::string::npos ? text.size() : data + 14;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view row(text.data() + start, end - start);
        const std::string_view date = field(row, "2");
        // Field 2 is read as the date, matched by its last four characters from index 6, and 4 as
        // the category. A split row sums its parts from field 11; any other row sums field 7,
        // which is empty on income rows and adds 0.
        if (date.size() == 10 && date.substr(6) == yearText) {
            if (field(row, "4") == "Splittbuchung")
                run.expenseCents += splitPartsCents(field(row, "11"));
            else
                run.expenseCents += cents(field(row, "7"));
        }
        start = end + 1;
    }
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    return run;
}

std::optional<ReferenceRun> ledgerCliSum(const QString& journalPath, int year) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (program.isEmpty())
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // -b and -e bound the report to the year, and bal ^Ausgaben sums only the expense accounts
    // that writeJournal writes.
    process.start(program, {QStringLiteral("-f"), journalPath, QStringLiteral("-b"), QStringLiteral("%1/01/01").arg(year),
                            QStringLiteral("-e"), QStringLiteral("%1/01/01").arg(year + 1), QStringLiteral("bal"),
                            QStringLiteral("^Ausgaben")});
    // No result when the process does not finish.
    if (!process.waitForFinished(-1))
        return std::nullopt;
    ReferenceRun run;
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    // The last line is the total: "  1234.56 EUR".
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    // The first word of the trimmed last line with grouping commas removed: "1,234.56" becomes
    // 123456 cents after qRound64.
    const QString total = lines.last().trimmed().section(u' ', 0, 0).remove(u',');
    run.expenseCents = qRound64(total.toDouble() * 100);
    return run;
}

}  // namespace bench
