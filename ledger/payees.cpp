/*
 * Keeps store::PayeeList in step with Empfaenger.dat in the data folder through the shared
 * list-file logic, and orders, renames and deletes payees in the view's collation.
 */
#include "ledger/payees.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ledger/list_files.h"
#include "platform/collation.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

SharedListFile PayeeFile;

namespace {

const QString PayeeFileName = QStringLiteral("Empfaenger.dat");

}  // namespace

QString payeeFilePath() {
    return store::IncludeTrailingSlash(store::DataDir) + PayeeFileName;
}

bool loadPayees() {
    const QString path = payeeFilePath();
    const QString local = QDir::current().filePath(PayeeFileName);
    // A payee file in the current folder is copied only when the data folder lacks one, so an
    // existing data file is never replaced.
    if (!QFileInfo::exists(path) && QFileInfo::exists(local))
        store::CopyFileKeepAttr(local, path);
    if (const auto lines = readListFile(path, PayeeFile))
        store::PayeeList = *lines;
    // This is true also when the file exists but could not be read; PayeeList is then left as it
    // was.
    return QFileInfo::exists(path);
}

bool savePayees(ListWriteTime when) {
    return saveListFile(
        payeeFilePath(), PayeeFile, store::PayeeList,
        [](const QStringList& merged) {
            // The merged names become the in-memory list before the write, so they stay even when
            // the write fails.
            store::PayeeList = merged;
            // A name with a line break would become two payees on the next start.
            QStringList lines;
            lines.reserve(merged.size());
            for (const QString& payee : merged)
                lines.append(cleanListLine(payee));
            return lines;
        },
        QStringLiteral("Die Empfängerliste %1 konnte nicht gespeichert werden."), when);
}

QString cleanListLine(const QString& name) {
    QString result = name;
    for (QChar& c : result) {
        // Every character below U+0020, tab and line breaks included, becomes a blank; all other
        // characters stay.
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return result;
}

QStringList collatedPayees(QStringList payees) {
    std::stable_sort(payees.begin(), payees.end(),
                     [](const QString& a, const QString& b) { return platform::compareText(a, b) < 0; });
    return payees;
}

void renamePayee(QStringList& payees, const QString& from, const QString& to) {
    // Only the first exact, case-sensitive match of from is removed, and to is appended even when
    // the list already holds it.
    payees.removeOne(from);
    payees.append(to);
    payees = collatedPayees(std::move(payees));
}

qsizetype deletePayee(QStringList& payees, const QString& name) {
    // The list is sorted first, so the returned row is the row in the view's order; indexOf
    // matches case exactly.
    payees = collatedPayees(std::move(payees));
    const qsizetype row = payees.indexOf(name);
    if (row >= 0)
        payees.removeAt(row);
    return row;
}

}  // namespace ledger
