#pragma once
// The steps timed inside one process per ledger size, so that memory peaks of
// different sizes never mix: the real main window offscreen on a temporary HOME.

#include <QString>
#include <map>

namespace bench {

// Step name -> milliseconds, or megabytes for "peak MB" and "steady MB", or cents for
// "evaluation cents". Runs on the ledger file at ledgerPath; year is the year evaluated
// and printed.
std::map<QString, double> measureSteps(const QString& ledgerPath, int year);

}  // namespace bench
