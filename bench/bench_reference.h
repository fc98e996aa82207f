#pragma once
// What the same year's sums cost outside the program: a plain C++ read, parse and sum
// of the ledger file, and ledger-cli on the same bookings when it is installed.

#include <QString>
#include <optional>

namespace bench {

struct ReferenceRun {
    double ms = 0;
    qint64 expenseCents = 0;  // the year's expenses, split bookings by their parts
};

ReferenceRun plainReadAndSum(const QString& ledgerPath, int year);
// nullopt when no `ledger` program is found.
std::optional<ReferenceRun> ledgerCliSum(const QString& journalPath, int year);

}  // namespace bench
