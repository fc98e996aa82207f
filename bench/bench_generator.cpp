/*
 * Builds a repeatable set of random bookings and writes that same set in two forms: a ledger file
 * through store::TcsvList and a ledger-cli journal. generateBookings seeds the generator with 42.
 * It draws and sorts twenty years of dates, and only then fills each booking through
 * randomBooking. The caller hands the one vector to writeLedgerFile and writeJournal.
 * categoryFileLines lists the drawn categories, Gehalt and their main categories.
 */
#include "bench/bench_generator.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

#include "platform/formats.h"
#include "store/qk_csv.h"

namespace bench {

namespace {

// The ledger header, joined with store::FieldSeparator in writeLedgerFile; Datalink and Bildliste
// are never filled.
const QStringList FieldNames = {"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus",
                                "Bestand", "ID", "Person", "Splittbuchung", "Datalink", "Bildliste"};
const QStringList Texts = {"Miete", "Wocheneinkauf", "Tanken", "Strom", "Versicherung", "Kino", "Apotheke",
                           "Bäckerei", "Zeitschrift", "Reparatur"};
const QStringList Categories = {"Wohnen:Miete", "Wohnen:Strom", "Wohnen:Reparatur", "Lebensmittel:Markt",
                                "Lebensmittel:Bäcker", "Auto:Benzin", "Auto:Werkstatt", "Auto:Steuer",
                                "Freizeit:Kino", "Freizeit:Urlaub", "Gesundheit:Apotheke", "Versicherung"};
const QStringList Payees = {"Stadtwerke", "Markt am Eck", "Tankstelle Nord", "Vermieter", "Apotheke", "Kino"};
const QStringList Persons = {"Anna", "Ben", "Clara"};
// A split booking carries Splitt as its person and Splittbuchung as its category; plainReadAndSum
// in bench_reference.cpp picks out split rows by that category.
const QString Splitt = QStringLiteral("Splitt");
const QString SplitCategory = QStringLiteral("Splittbuchung");

template <typename T>
const T& pick(QRandomGenerator& random, const QList<T>& list) {
    // bounded(n) yields 0 to n-1, so every index is valid; the list must not be empty.
    return list.at(random.bounded(int(list.size())));
}

Booking randomBooking(QRandomGenerator& random, const QDate& date) {
    // By default a plain expense: bounded(1, 50000) gives 1 to 49999 cents, which is negated, and
    // parts stay empty.
    Booking booking{date, pick(random, Texts), pick(random, Categories), pick(random, Payees), pick(random, Persons),
                    -random.bounded(1, 50000), {}};
    // kind lies in 0..19: 0 makes salary income, 1 a split expense and anything else keeps the
    // plain expense, so each special case hits about one booking in twenty.
    const int kind = random.bounded(20);
    if (kind == 0) {
        booking.category = QStringLiteral("Gehalt");
        booking.cents = random.bounded(100000, 500000);
    } else if (kind == 1) {
        booking.person = Splitt;
        booking.category = SplitCategory;
        booking.cents = 0;
        // bounded(2, 4) gives two or three parts, and the booking's amount is minus their sum:
        // parts of 1200 and 350 cents leave cents at -1550.
        for (int p = random.bounded(2, 4); p > 0; --p) {
            const qint64 cents = random.bounded(1, 20000);
            booking.parts.push_back({pick(random, Persons), pick(random, Texts), pick(random, Categories), cents});
            booking.cents -= cents;
        }
    }
    return booking;
}

QString amountText(qint64 cents) { return platform::formatCents(cents); }

QString partsText(const std::vector<Part>& parts) {
    // Each part becomes person, text, category and amount, each value ending in 0x05, and parts
    // are joined with 0x06; splitPartsCents in bench_reference.cpp takes this form apart.
    const QChar valueEnd(0x0005);
    QStringList texts;
    for (const Part& part : parts)
        texts << part.person + valueEnd + part.text + valueEnd + part.category + valueEnd + amountText(part.cents) +
                     valueEnd;
    return texts.join(QChar(0x0006));
}

// ledger-cli's amount form: a decimal point, no grouping.
QByteArray journalAmount(qint64 cents) {
    // For example 4510 gives "45.10 EUR" and -1550 gives "-15.50 EUR".
    return QByteArray::number(double(cents) / 100.0, 'f', 2) + " EUR";
}

}  // namespace

std::vector<Booking> generateBookings(int count, int lastYear) {
    // A fixed seed, so the same count and lastYear always give the same bookings.
    QRandomGenerator random(42);
    // From 1 January of lastYear-19 through 31 December of lastYear, hence the +1 for the
    // inclusive day count: twenty whole years.
    const QDate first(lastYear - 19, 1, 1);
    const qint64 days = first.daysTo(QDate(lastYear, 12, 31)) + 1;
    std::vector<QDate> dates;
    dates.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        dates.push_back(first.addDays(random.bounded(days)));
    // The dates are sorted before any booking is built, so the bookings come out in date order.
    std::sort(dates.begin(), dates.end());
    std::vector<Booking> bookings;
    bookings.reserve(size_t(count));
    for (const QDate& date : dates)
        bookings.push_back(randomBooking(random, date));
    return bookings;
}

QStringList categoryFileLines() {
    // For example "Auto:Benzin" adds "Auto", while "Versicherung" has no colon, yields itself
    // again and is dropped by removeDuplicates.
    QStringList lines = Categories;
    lines << QStringLiteral("Gehalt");
    for (const QString& category : Categories)
        lines << category.section(u':', 0, 0);
    lines.removeDuplicates();
    lines.sort();
    return lines;
}

bool writeLedgerFile(const QString& path, const std::vector<Booking>& bookings) {
    store::TcsvList list;
    list.NewcsvList(FieldNames.join(store::FieldSeparator));
    list.DataList.reserve(qsizetype(bookings.size()));
    // number fills both Beleg and ID, counting from 1; balance is the running sum written to
    // Bestand after each booking.
    qint64 balance = 0;
    qint64 number = 0;
    for (const Booking& booking : bookings) {
        ++number;
        balance += booking.cents;
        QString line;
        store::AddField(list, line, "Beleg", QString::number(number));
        store::AddField(list, line, "Datum", platform::formatDate(booking.date));
        store::AddField(list, line, "Buchungstext", booking.text);
        store::AddField(list, line, "Kategorie", booking.category);
        store::AddField(list, line, "Empfänger", booking.payee);
        // Only positive amounts go to Ein; every expense, split ones included, goes to Aus as its
        // absolute value.
        store::AddField(list, line, booking.cents > 0 ? "Ein" : "Aus", amountText(std::abs(booking.cents)));
        store::AddField(list, line, "Bestand", amountText(balance));
        store::AddField(list, line, "ID", QString::number(number));
        store::AddField(list, line, "Person", booking.person);
        store::AddField(list, line, "Splittbuchung", partsText(booking.parts));
        list.DataList.append(line);
    }
    return list.SavecsvFile(path);
}

// Each entry is a date line, one posting per category or split part, and a Konto posting without
// an amount. Income is negated under Einnahmen and expenses stay positive under Ausgaben.
bool writeJournal(const QString& path, const std::vector<Booking>& bookings) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const Booking& booking : bookings) {
        QByteArray entry = booking.date.toString(QStringLiteral("yyyy/MM/dd")).toUtf8() + ' ' +
                           booking.text.toUtf8() + '\n';
        if (booking.cents > 0) {
            entry += "    Einnahmen:" + booking.category.toUtf8() + "    " + journalAmount(-booking.cents) + '\n';
        } else if (booking.parts.empty()) {
            entry += "    Ausgaben:" + booking.category.toUtf8() + "    " + journalAmount(-booking.cents) + '\n';
        } else {
            for (const Part& part : booking.parts)
                entry += "    Ausgaben:" + part.category.toUtf8() + "    " + journalAmount(part.cents) + '\n';
        }
        entry += "    Konto\n\n";
        // A short write ends the journal with false.
        if (file.write(entry) != entry.size())
            return false;
    }
    return file.flush();
}

}  // namespace bench
