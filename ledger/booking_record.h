#pragma once
// The row a booking dialog stores for one income or expense, and the numbers that
// are collected from the stored rows (receipt numbers, IDs).

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace store {
class TcsvList;
}

namespace ledger {

// What the booking dialog hands over; texts as the user typed them.
struct BookingInput {
    QString beleg;
    QDate date;
    QString text;  // may hold line breaks; they become blanks
    QString payee;
    QString person;
    QString mainCategory;
    QString subCategory;
    QString amountText;  // "1234,567": rounded to cents, half to even
    bool income = false;
};

// An amount as typed into a booking dialog, in cents: the decimal comma only. A full
// stop is refused, since "1.000" may be meant as 1 or as 1000 and "12.50" as 12,50.
// Throws platform::ConversionError like any other text that is no number.
qint64 typedAmountCents(const QString& text);

// "Wohnen:Miete", or the main category alone when there is no sub-category.
QString categoryText(const QString& mainCategory, const QString& subCategory);

// The row of a new booking, fields in this order: "Beleg", "Datum", "Buchungstext",
// "Empfänger", "Person", "Kategorie", "Ein" or "Aus", "Bestand", "ID"; empty values
// are not stored. "Bestand" is balanceCents plus or minus the amount.
// Throws platform::ConversionError when the amount is not a number.
QString buildBookingRecord(const store::TcsvList& list, const BookingInput& input, qint64 balanceCents,
                           const QString& id);

// The row of an edited booking: the dialog's fields as in buildBookingRecord, followed
// by every other field the old row stored ("Datalink", "Bildliste", ...), unchanged.
QString rebuildBookingRecord(const store::TcsvList& list, const QString& oldRow, const BookingInput& input,
                             qint64 balanceCents, const QString& id);

// False, after the error box, when MaxID cannot be raised any more: a new ID must never
// wrap round to one in use.
bool newIdLeft(QWidget* parent);

// The larger of maxId and every countable "ID" of the list.
qint64 highestId(const store::TcsvList& list, qint64 maxId);

// One above the largest countable "Beleg" of the list, at least 1.
qint64 NextBelegNr(const store::TcsvList& list);
// The same for the open ledger (1 when none is open).
qint64 NextBelegNr();

}  // namespace ledger
