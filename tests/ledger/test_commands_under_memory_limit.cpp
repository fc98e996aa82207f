// A large ledger the program has read, then a booking, the evaluation, a print preview
// and an export under an address-space limit that leaves it little room: the program
// runs on, and the ledger on disk holds its old bookings or the new ones, whole.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

#include "ledger_rows.h"
#include "tests/support/address_space.h"
#include "tests/support/test_files.h"

namespace {

using testing_files::fileBytes;

constexpr int Bookings = 100'000;  // about 10 MB of rows

// An empty ledger as the program writes it, then the rows as bytes.
QByteArray largeLedger(const QString& path) {
    if (!testing_ledger::saveLedger(path, {}))
        return {};
    QByteArray rows = fileBytes(path);
    for (int i = 0; i < Bookings; ++i)
        rows += testing_ledger::storedRow({{1, QString::number(i + 1)},
                                           {2, QString("%1.%2.2024").arg(i % 28 + 1).arg(i % 12 + 1)},
                                           {3, "Wocheneinkauf im Markt " + QString::number(i)},
                                           {4, i % 2 ? "Essen" : "Auto:Tank"},
                                           {7, "12,50"},
                                           {9, QString::number(i + 1)}})
                    .toUtf8()
                + '\n';
    return rows;
}

TEST(CommandsUnderMemoryLimit, EndNothingAndKeepTheLedgerWhole) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ledger = dir.filePath("Konto.kvd");
    const QByteArray before = largeLedger(ledger);
    ASSERT_FALSE(before.isEmpty());
    const QString csv = dir.filePath("export.csv");
    // Memory runs out at another step with each: the booking's save, its row in the
    // ledger's lists, the boxes, the evaluation's run.
    constexpr quint64 MiB = quint64(1) << 20;
    for (const quint64 room : {2 * MiB, 8 * MiB, 32 * MiB, 96 * MiB}) {
        SCOPED_TRACE(room);
        QFile::remove(csv);
        QFile file(ledger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
        file.close();
        QProcess driver;
        driver.setProcessChannelMode(QProcess::ForwardedChannels);
        driver.start(QStringLiteral(KOLVARENT_LIMIT_DRIVER),
                     {"--gtest_filter=CommandsUnderMemoryLimit.*", ledger, QString::number(room), csv});
        ASSERT_TRUE(driver.waitForFinished(-1));
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(driver.exitCode(), 0);

        const QByteArray after = fileBytes(ledger);
        const bool old = after == before;
        const bool withBooking = after.startsWith(before.left(before.indexOf('\n') + 1)) &&
                                 after.count('\n') == before.count('\n') + 1 && after.contains("Bäcker");
        EXPECT_TRUE(old || withBooking) << after.size();
    }
}

// A small ledger open, a large one read under a limit that holds its file sixteen times
// (so the reader tries it) but not the rows, their types, index and balances. Wherever
// the memory runs out, the open ledger stays as it was, and a booking then goes into
// its own file: never the other ledger's rows into it.
TEST(CommandsUnderMemoryLimit, AFailedOpenKeepsTheOpenLedger) {
    if (!AddressSpaceLimitsWork)
        GTEST_SKIP() << "AddressSanitizer takes the address space for itself";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString open = dir.filePath("Haushalt.kvd");
    ASSERT_TRUE(testing_ledger::saveLedger(
        open, {{{"Beleg", "1"}, {"Datum", "01.06.2024"}, {"Buchungstext", "Gehalt"}, {"Ein", "2000,00"},
                {"Bestand", "2000,00"}, {"ID", "1"}},
               {{"Beleg", "2"}, {"Datum", "03.06.2024"}, {"Buchungstext", "Miete"}, {"Aus", "500,00"},
                {"Bestand", "1500,00"}, {"ID", "2"}},
               {{"Beleg", "3"}, {"Datum", "10.06.2024"}, {"Buchungstext", "Strom"}, {"Aus", "60,00"},
                {"Bestand", "1440,00"}, {"ID", "3"}}}));
    const QByteArray before = fileBytes(open);
    // 2,000,000 rows of four bytes: 8 MB on disk, some hundred times that in memory.
    const QString large = dir.filePath("Gross.kvd");
    ASSERT_TRUE(testing_ledger::saveLedger(large, {}));
    QByteArray rows = fileBytes(large);
    for (int i = 0; i < 2'000'000; ++i)
        rows += QByteArray("1\x08") + char('0' + i % 10) + '\n';
    testing_files::writeBytes(large, rows);

    constexpr quint64 MiB = quint64(1) << 20;
    for (const char* way : {"Oeffnen", "WiederOeffnen"}) {
        for (const quint64 room : {140 * MiB, 170 * MiB, 200 * MiB, 240 * MiB, 280 * MiB}) {
            SCOPED_TRACE(testing::Message() << way << " with " << room / MiB << " MiB");
            testing_files::writeBytes(open, before);
            QProcess driver;
            driver.setProcessChannelMode(QProcess::ForwardedChannels);
            driver.start(QStringLiteral(KOLVARENT_LIMIT_DRIVER),
                         {QStringLiteral("--gtest_filter=OpenUnderMemoryLimit.") + way, open,
                          QString::number(room), large});
            ASSERT_TRUE(driver.waitForFinished(-1));
            EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(driver.exitCode(), 0);

            // Exactly the old bookings and the new one, dated after them.
            QByteArrayList lines = fileBytes(open).split('\n');
            const auto booked = std::find_if(lines.begin(), lines.end(),
                                             [](const QByteArray& line) { return line.contains("Bäcker"); });
            ASSERT_NE(booked, lines.end());
            lines.erase(booked);
            EXPECT_EQ(lines.join('\n'), before);
            EXPECT_EQ(fileBytes(large), rows);
        }
    }
}

}  // namespace
