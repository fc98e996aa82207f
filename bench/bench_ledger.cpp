// Times the row index, the date reordering, the balance pass and the ledger file
// on generated ledgers of 10k, 100k and 1M bookings and prints a table.
// Usage: bench_ledger [bookings ...]. Repeatable steps report the best of three
// runs, as the machine is often busy with other work.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

#include "ledger/balances.h"
#include "ledger/booking_record.h"
#include "ledger/row_index_build.h"
#include "platform/formats.h"
#include "store/qk_csv.h"

namespace {

const QStringList FieldNames = {"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus",
                                "Bestand", "ID", "Person", "Splittbuchung", "Datalink", "Bildliste"};
const QStringList Texts = {"Miete", "Lebensmittel Wocheneinkauf", "Tanken", "Gehalt", "Strom", "Versicherung",
                           "Kino", "Apotheke", "Bäckerei Müller", "Zeitschrift"};
const QStringList Categories = {"Wohnen:Miete", "Lebensmittel", "Auto:Benzin", "Gehalt", "Wohnen:Strom",
                                "Versicherung", "Freizeit", "Gesundheit"};

void generate(store::TcsvList& list, int bookings)
{
    list.NewcsvList(FieldNames.join(store::FieldSeparator));
    QRandomGenerator random(42);
    list.DataList.reserve(bookings);
    for (int i = 0; i < bookings; ++i) {
        const QDate date = QDate(2000, 1, 1).addDays(random.bounded(9000));
        const qint64 cents = random.bounded(1, 200000);
        QString line;
        store::AddField(list, line, "Beleg", QString::number(i + 1));
        store::AddField(list, line, "Datum", platform::formatDate(date));
        store::AddField(list, line, "Buchungstext", Texts.at(random.bounded(int(Texts.size()))));
        store::AddField(list, line, "Kategorie", Categories.at(random.bounded(int(Categories.size()))));
        store::AddField(list, line, random.bounded(5) == 0 ? "Ein" : "Aus", platform::formatCents(cents));
        store::AddField(list, line, "ID", QString::number(i + 2));
        list.DataList.append(line);
    }
}

constexpr int Runs = 3;

double once(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// For work that leaves the ledger as it found it.
double bestOfRuns(const std::function<void()>& work)
{
    double best = once(work);
    for (int run = 1; run < Runs; ++run)
        best = std::min(best, once(work));
    return best;
}

std::vector<int> sizesFrom(const QStringList& arguments)
{
    std::vector<int> sizes;
    for (const QString& argument : arguments.mid(1)) {
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (ok && size > 0)
            sizes.push_back(size);
    }
    if (sizes.empty())
        sizes = {10'000, 100'000, 1'000'000};
    return sizes;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%10s %14s %14s %14s %14s %14s %14s %14s %14s %14s %14s %14s\n", "bookings", "index Datum",
                "index Text", "sort by date", "balances", "again", "new booking", "save file", "read file",
                "after reading", "next Beleg", "highest ID");
    for (const int bookings : sizesFrom(app.arguments())) {
        store::TcsvList list;
        generate(list, bookings);
        store::TRowIndex index;
        const QString path = folder.filePath(QStringLiteral("bench.kvd"));

        const double byDate = bestOfRuns([&] { ledger::buildRowIndex(index, list, "Datum"); });
        const double byText = bestOfRuns([&] { ledger::buildRowIndex(index, list, "Buchungstext"); });
        // Once only: the generated order is shuffled, a second run would find it sorted.
        const double reorder = once([&] { list.DataList = ledger::reorderedRows(list.DataList, ledger::dateOrder(list)); });
        const auto balancePass = [&](ledger::RowOrder rows) {
            const ledger::Balances result = ledger::computeBalances(list, QDate(2024, 6, 15), rows);
            ledger::writeBalances(list, result.running);
        };
        // The first run writes every "Bestand"; later ones find them as they are.
        const double balances = once([&] { balancePass(ledger::RowOrder::Any); });
        const double again = bestOfRuns([&] { balancePass(ledger::RowOrder::Any); });
        // What the main window does after storing a booking: rows into date order, the
        // balance pass, the index of the grid's sort field.
        list.DataList.append(list.DataList.first());
        const double newBooking = once([&] {
            list.DataList = ledger::reorderedRows(list.DataList, ledger::dateOrder(list));
            balancePass(ledger::RowOrder::ByDate);
            ledger::buildRowIndex(index, list, "Datum");
        });
        const double save = bestOfRuns([&] { list.SavecsvFile(path); });
        store::TcsvList read;
        const double load = bestOfRuns([&] { read.ReadcsvFile(path, FieldNames.join(store::FieldSeparator)); });
        // Start-up after reading: the grid's index and the balance pass, on rows that lie
        // in memory in their order, as after opening a ledger.
        const double startUp = bestOfRuns([&] {
            ledger::buildRowIndex(index, read, "Datum");
            ledger::writeBalances(read, ledger::computeBalances(read, QDate(2024, 6, 15)).running);
        });
        // The new-booking dialog's receipt number and the highest ID at start-up.
        const double nextBeleg = bestOfRuns([&] { ledger::NextBelegNr(read); });
        const double highestId = bestOfRuns([&] { ledger::highestId(read, 0); });
        std::printf("%10d %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms"
                    " %11.0f ms %11.0f ms\n",
                    bookings, byDate, byText, reorder, balances, again, newBooking, save, load, startUp, nextBeleg,
                    highestId);
    }
    return 0;
}
