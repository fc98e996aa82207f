// Times the row index, the date reordering, the balance pass and the ledger file
// on generated ledgers of 10k, 100k and 1M bookings and prints a table.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "ledger/balances.h"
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

double millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%10s %14s %14s %14s %14s %14s %14s %14s\n", "bookings", "index Datum", "index Text",
                "sort by date", "balances", "again", "save file", "read file");
    for (const int bookings : {10'000, 100'000, 1'000'000}) {
        store::TcsvList list;
        generate(list, bookings);
        store::TRowIndex index;
        const QString path = folder.filePath(QStringLiteral("bench.kvd"));

        const double byDate = millis([&] { ledger::buildRowIndex(index, list, "Datum"); });
        const double byText = millis([&] { ledger::buildRowIndex(index, list, "Buchungstext"); });
        const double reorder = millis([&] { list.DataList = ledger::reorderedRows(list.DataList, ledger::dateOrder(list)); });
        const auto balancePass = [&] {
            const ledger::Balances result = ledger::computeBalances(list, QDate(2024, 6, 15));
            ledger::writeBalances(list, result.running);
        };
        const double balances = millis(balancePass);  // every "Bestand" written
        const double again = millis(balancePass);     // as after one change: few written
        const double save = millis([&] { list.SavecsvFile(path); });
        store::TcsvList read;
        const double load = millis([&] { read.ReadcsvFile(path, FieldNames.join(store::FieldSeparator)); });
        std::printf("%10d %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms %11.0f ms\n", bookings, byDate,
                    byText, reorder, balances, again, save, load);
    }
    return 0;
}
