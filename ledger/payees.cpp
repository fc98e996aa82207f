#include "ledger/payees.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "ledger/list_files.h"
#include "platform/collation.h"
#include "platform/interaction.h"
#include "platform/text_file.h"
#include "store/data.h"
#include "store/qk_tools_fmx.h"

namespace ledger {

namespace {

const QString PayeeFileName = QStringLiteral("Empfaenger.dat");

// Payees another copy of the program added since the file was read are kept: the
// list is a set of names, so the union loses nothing (a name this copy deleted may
// come back).
void takeInPayeesWrittenElsewhere() {
    const QStringList written = linesWrittenElsewhere(payeeFilePath());
    if (written.isEmpty())
        return;
    QSet<QByteArray> held;
    for (const QString& payee : std::as_const(store::PayeeList))
        held.insert(platform::collationKey(payee));
    for (const QString& payee : written) {
        const QByteArray key = platform::collationKey(payee);
        if (!held.contains(key)) {
            held.insert(key);
            store::PayeeList.append(payee);
        }
    }
}

}  // namespace

QString payeeFilePath() {
    return store::IncludeTrailingSlash(store::DataDir) + PayeeFileName;
}

bool loadPayees() {
    const QString path = payeeFilePath();
    const QString local = QDir::current().filePath(PayeeFileName);
    if (!QFileInfo::exists(path) && QFileInfo::exists(local))
        store::CopyFileKeepAttr(local, path);
    if (!QFileInfo::exists(path))
        return false;
    if (const auto lines = platform::readTextLines(path))
        store::PayeeList = *lines;
    return true;
}

bool savePayees() {
    takeInPayeesWrittenElsewhere();
    // A name with a line break would become two payees on the next start.
    QStringList lines;
    lines.reserve(store::PayeeList.size());
    for (const QString& payee : store::PayeeList)
        lines.append(cleanListLine(payee));
    if (platform::writeTextLines(payeeFilePath(), lines))
        return true;
    platform::showError(nullptr, QStringLiteral("Die Empfängerliste %1 konnte nicht gespeichert werden.")
                                     .arg(payeeFilePath()));
    return false;
}

QString cleanListLine(const QString& name) {
    QString result = name;
    for (QChar& c : result) {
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
    payees.removeOne(from);
    payees.append(to);
    payees = collatedPayees(std::move(payees));
}

qsizetype deletePayee(QStringList& payees, const QString& name) {
    payees = collatedPayees(std::move(payees));
    const qsizetype row = payees.indexOf(name);
    if (row >= 0)
        payees.removeAt(row);
    return row;
}

}  // namespace ledger
