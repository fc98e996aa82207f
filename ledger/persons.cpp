/*
 * Converts between a persons text of PersonTerminator-ended tokens and a list of names, cleans a
 * typed name for that form, and renames a person across all bookings and split parts.
 */
#include "ledger/persons.h"

#include "ledger/split_parts.h"
#include "platform/sanitize.h"
#include "store/qk_csv.h"
#include "store/qk_tokens.h"

namespace ledger {

QStringList personNamesFromText(const QString& personsText) {
    QStringList names;
    const int count = store::TokenCount(PersonTerminator, personsText);
    // GetToken numbers tokens from 1, so the loop runs from 1 to count inclusive.
    for (int i = 1; i <= count; ++i)
        names.append(store::GetToken(PersonTerminator, personsText, i));
    return names;
}

QString personsTextFromNames(const QStringList& names) {
    QString text;
    for (const QString& name : names)
        store::AppendTerminatedToken(PersonTerminator, text, name);
    return text;
}

QString cleanPersonName(const QString& typed) {
    // replaceChars takes PersonTerminator characters out of the name, so a name cannot split into
    // two tokens when the names are joined.
    return platform::replaceChars(cleanPartValue(typed), QString(PersonTerminator));
}

int renamePersonInBookings(store::TcsvList& bookings, const QString& oldName, const QString& newName) {
    // A booking or part without a person names nobody, not a person called "".
    if (oldName.isEmpty())
        return 0;
    const QString personField = QStringLiteral("Person");
    const QString partsField = QStringLiteral("Splittbuchung");
    const QString categoryField = QStringLiteral("Kategorie");
    int changed = 0;
    for (qint64 row = 0; row < bookings.DataList.size(); ++row) {
        // A split booking keeps its own person "Splitt"; its parts name the persons.
        if (bookings.gfc(categoryField, row) == SplitCategory) {
            QList<SplitPart> parts = parseSplitParts(bookings.gfc(partsField, row));
            bool renamed = false;
            for (SplitPart& part : parts) {
                // The comparison is exact: a part whose person differs only in case is not
                // renamed.
                if (part.person == oldName) {
                    part.person = newName;
                    renamed = true;
                }
            }
            if (renamed) {
                // The parts are rejoined and written back only when one of them changed, and the
                // booking counts once in changed however many of its parts were renamed.
                bookings.sfc(partsField, joinSplitParts(parts), row);
                ++changed;
            }
        } else if (bookings.gfc(personField, row) == oldName) {
            bookings.sfc(personField, newName, row);
            ++changed;
        }
    }
    return changed;
}

}  // namespace ledger
