#pragma once
// The persons list: one text in which every name is followed by U+0003, kept in the
// settings; bookings name persons in "Person" and in the first value of each split part.

#include <QString>
#include <QStringList>

namespace store {
class TcsvList;
}

namespace ledger {

inline constexpr QChar PersonTerminator = QChar(0x0003);

QStringList personNamesFromText(const QString& personsText);
QString personsTextFromNames(const QStringList& names);

// A typed name as it may be stored: the terminator, the record and part separators and
// line breaks become blanks.
QString cleanPersonName(const QString& typed);

// Every ordinary booking whose "Person" is exactly oldName, and every split part whose
// person is exactly oldName, gets newName. Returns the number of records changed. An
// empty oldName changes nothing: a missing person is no name.
int renamePersonInBookings(store::TcsvList& bookings, const QString& oldName, const QString& newName);

}  // namespace ledger
