#pragma once
// The table the bench prints: one row per step, one column per ledger size.

#include <QString>
#include <map>
#include <vector>

namespace bench {

struct SizeResults {
    int bookings = 0;
    double fileMB = 0;
    std::map<QString, double> values;  // as measureSteps gives them, plus the references
};

void printTable(const std::vector<SizeResults>& sizes);

}  // namespace bench
