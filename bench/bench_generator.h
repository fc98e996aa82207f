#pragma once
// Generated ledgers: bookings over twenty years up to the end of the current year, in
// date order as the program keeps them, with split bookings, categories with
// sub-categories, persons and payees.

#include <QDate>
#include <QString>
#include <vector>

namespace bench {

struct Part {
    QString person, text, category;
    qint64 cents;
};

struct Booking {
    QDate date;
    QString text, category, payee, person;
    qint64 cents;  // income when positive, expense when negative
    std::vector<Part> parts;  // a split booking (an expense) when not empty
};

std::vector<Booking> generateBookings(int count, int lastYear);
// The main categories of generateBookings, as a category file lists them.
QStringList categoryFileLines();

// Writes the bookings as a ledger file of the program; false when it fails.
bool writeLedgerFile(const QString& path, const std::vector<Booking>& bookings);
// Writes the same bookings as a ledger-cli journal (expenses under "Ausgaben:").
bool writeJournal(const QString& path, const std::vector<Booking>& bookings);

}  // namespace bench
