/*
 * Builds the stored text of a booking from the dialog's input, and supports the dialog with amount
 * parsing and with ID and receipt numbering. buildBookingRecord adds the dialog's fields in a
 * fixed order through store::AddField and derives the new balance from the previous balance and
 * the signed amount. rebuildBookingRecord builds the same line and then appends each old field
 * whose number the dialog does not own, so extra stored fields survive an edit. The numbering
 * helpers read the largest ID or receipt number from the list.
 */
#include "ledger/booking_record.h"

#include <QSet>
#include <limits>

#include "ledger/categories.h"
#include "platform/formats.h"
#include "platform/guard.h"
#include "platform/interaction.h"
#include "store/data.h"
#include "store/qk_csv.h"
#include "store/qk_tokens.h"

namespace ledger {

namespace {

const QString Beleg = QStringLiteral("Beleg");
const QString Datum = QStringLiteral("Datum");
const QString Buchungstext = QStringLiteral("Buchungstext");
const QString Empfaenger = QStringLiteral("Empfänger");
const QString Person = QStringLiteral("Person");
const QString Kategorie = QStringLiteral("Kategorie");
const QString Ein = QStringLiteral("Ein");
const QString Aus = QStringLiteral("Aus");
const QString Bestand = QStringLiteral("Bestand");
const QString ID = QStringLiteral("ID");

// The fields the booking dialog owns; every other stored field survives an edit.
const QStringList dialogFields = {Beleg, Datum, Buchungstext, Empfaenger, Person,
                                  Kategorie, Ein, Aus, Bestand, ID};

}  // namespace

// A sub-category is joined to the main category with CategorySeparator; an empty sub-category
// leaves the main category on its own.
QString categoryText(const QString& mainCategory, const QString& subCategory) {
    // Cleaned as "StdKat.dat" cleans it, so booking and list name the same category.
    return cleanCategoryEntry(subCategory.isEmpty() ? mainCategory : mainCategory + CategorySeparator + subCategory);
}

qint64 typedAmountCents(const QString& text) {
    // A thousand separator is rejected through throwNotAFloat, so "1.234,50" is refused rather
    // than read in some other way.
    if (text.contains(platform::ThousandSeparator))
        platform::throwNotAFloat(text);
    return platform::centsFromText(text);
}

QString buildBookingRecord(const store::TcsvList& list, const BookingInput& input, qint64 balanceCents,
                           const QString& id) {
    // Convert first: a bad amount must leave nothing half-built behind.
    const qint64 amount = typedAmountCents(input.amountText);
    // Income adds the amount and an expense subtracts it: a balance of 10000 cents with an expense
    // of 2550 gives 7450.
    const qint64 balance = platform::addCents(balanceCents, input.income ? amount : -amount);

    QString line;
    store::AddField(list, line, Beleg, input.beleg);
    store::AddField(list, line, Datum, input.date.isValid() ? platform::formatDate(input.date) : QString());
    store::AddField(list, line, Buchungstext, input.text);
    store::AddField(list, line, Empfaenger, input.payee);
    store::AddField(list, line, Person, input.person);
    store::AddField(list, line, Kategorie, categoryText(input.mainCategory, input.subCategory));
    // Only one of "Ein" and "Aus" is written, chosen by the income flag.
    store::AddField(list, line, input.income ? Ein : Aus, platform::formatCents(amount));
    store::AddField(list, line, Bestand, platform::formatCents(balance));
    store::AddField(list, line, ID, id);
    return line;
}

QString rebuildBookingRecord(const store::TcsvList& list, const QString& oldRow, const BookingInput& input,
                             qint64 balanceCents, const QString& id) {
    QString line = buildBookingRecord(list, input, balanceCents, id);

    // Collects the field numbers of the dialog's own fields; a name the list has no number for is
    // skipped.
    QSet<QString> ownedNumbers;
    for (const QString& name : dialogFields) {
        const QString nr = list.GetNrStr(name);
        if (!nr.isEmpty())
            ownedNumbers.insert(nr);
    }
    // The text of a field before its first tr2 is its field number. A field with an owned number
    // is dropped because the new line already carries it; every other field is appended after tr1,
    // in its old order.
    for (const QString& field : oldRow.split(list.tr1, Qt::SkipEmptyParts)) {
        if (ownedNumbers.contains(field.section(list.tr2, 0, 0)))
            continue;
        if (!line.isEmpty())
            line += list.tr1;
        line += field;
    }
    return line;
}

bool newIdLeft(QWidget* parent) {
    // No new ID is left once MaxID has reached the largest qint64, since there is no larger value
    // to give out.
    if (store::MaxID < std::numeric_limits<qint64>::max())
        return true;
    platform::showError(parent, QStringLiteral("Es ist keine neue Buchungsnummer (ID) mehr frei."));
    return false;
}

qint64 highestId(const store::TcsvList& list, qint64 maxId) {
    bool found = false;
    const qint64 id = list.highestId(found);
    // Returns the larger of the list's highest ID and maxId; when the list holds no ID, maxId
    // alone.
    return found ? std::max(id, maxId) : maxId;
}

qint64 NextBelegNr(const store::TcsvList& list) {
    // Negative receipt numbers never lower the start value 0.
    bool found = false;
    const qint64 largest = list.highestBeleg(found);
    // A largest receipt number of 41 gives 42. No receipt number at all, or only negative ones,
    // gives 1.
    return (found ? std::max<qint64>(largest, 0) : 0) + 1;
}

qint64 NextBelegNr() {
    // Without a loaded booking list the first receipt number is 1.
    return store::BookingList ? NextBelegNr(*store::BookingList) : 1;
}

}  // namespace ledger
