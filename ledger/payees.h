#pragma once
// The payee list's file "Empfaenger.dat": one payee a line, in list order.

#include <QString>
#include <QStringList>

#include "ledger/list_files.h"

namespace ledger {

// What this copy of the program knows of "Empfaenger.dat".
extern SharedListFile PayeeFile;

QString payeeFilePath();  // DataDir + "Empfaenger.dat"

// Copies "Empfaenger.dat" from the current folder when DataDir has none, then fills
// PayeeList from the file; one that cannot be read is named to the user. False when
// there is no payee file.
bool loadPayees();
// Merges PayeeList with what other copies of the program wrote to "Empfaenger.dat"
// since (see list_files.h) and writes it. False when the file was not written: a failed
// write is reported to the user, and the list keeps everything then, for the next write.
bool savePayees(ListWriteTime when = ListWriteTime::Command);
// A name made fit for one line of a list file (payees, categories): control
// characters, line breaks included, become blanks.
QString cleanListLine(const QString& name);
// The payees in the order the payee view shows them: German collation, ignoring case;
// equal names keep their order.
QStringList collatedPayees(QStringList payees);
// The payee commands change `payees` itself, never a copy that is shown (it may lack
// names a booking or another copy added since), and leave it in the view's order.
void renamePayee(QStringList& payees, const QString& from, const QString& to);
// Gives the row the payee held in that order, which the next payee holds now; -1 when
// the list has no such name.
qsizetype deletePayee(QStringList& payees, const QString& name);

}  // namespace ledger
