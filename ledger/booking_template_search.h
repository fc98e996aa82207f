#pragma once
// Finds earlier bookings that can fill a new one: ordinary bookings of the wanted
// direction and, for expenses, every part of a split booking.

#include <QString>
#include <QStringList>

namespace store {
class TcsvList;
}

namespace ledger {

// A template line: person, booking text, category, payee, amount joined by U+0001.
inline constexpr QChar TemplateSeparator = QChar(0x0001);
enum TemplateField { tfPerson = 1, tfText, tfCategory, tfPayee, tfAmount };

// The lines of every booking that shows searchText (BookingMatcher), in stored order; a
// split booking found through any of its values gives every part. findType is "Einnahme"
// or "Ausgabe". An empty search text finds nothing.
QStringList findTemplateLines(const store::TcsvList& list, const QString& searchText, const QString& findType);

// What completes typed: the rest of the booking text of the first record whose
// "Buchungstext" begins with typed, both lower-cased; empty when none does. What was
// typed stays as typed, so only the rest is taken from the record.
QString bookingTextRest(const store::TcsvList& list, const QString& typed);

// Field n of a template line (empty when the line has none).
QString templateField(const QString& line, TemplateField field);

}  // namespace ledger
