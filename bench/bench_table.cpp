/*
 * Prints the bench's results as one pipe-separated table: a header row naming each ledger size by
 * its bookings and file megabytes, then one row per entry of Rows, with one cell per size and the
 * goal text last. Each cell looks up its row's key in that size's values map and formats the value
 * by the row's unit. A key that a size did not measure prints "-", so sizes with fewer measured
 * steps still line up.
 */
#include "bench/bench_table.h"

#include <cstdio>

namespace bench {

namespace {

// Chooses how a cell is formatted: as milliseconds, as megabytes followed by their multiple of the
// file size, or as cents shown as currency with two decimals.
enum class Unit { Ms, Memory, Cents };

struct Row {
    const char* label;
    const char* key;
    Unit unit;
    const char* goals;  // at 100k / at 1M
};

// Rows are printed in this order. Each key must match a key in SizeResults::values exactly. An
// empty goals text leaves the goal column blank, and a label that starts with two blanks reads as
// a sub-row of the row above it.
const Row Rows[] = {
    {"open (read, index, highest ID, balances)", "open", Unit::Ms, "150 ms / 1.5 s"},
    {"start-up to an idle window", "start-up", Unit::Ms, "300 ms / 1.5 s"},
    {"a year's evaluation by category", "evaluation", Unit::Ms, "40 ms / 400 ms"},
    {"  the same, ledger unchanged, other person", "evaluation again", Unit::Ms, ""},
    {"entering the \"Auswertung\" page", "enter page", Unit::Ms, "60 ms / 600 ms"},
    {"the whole period's evaluation in the window", "whole period", Unit::Ms, ""},
    {"  its memory at the peak, x file", "whole period MB", Unit::Memory, "1x / 1x"},
    {"one new booking, OK until idle (incl. save)", "new booking", Unit::Ms, "60 ms / 1.0 s"},
    {"opening the booking dialog", "open dialog", Unit::Ms, "20 ms / 100 ms"},
    {"search of all expenses for a word", "search word", Unit::Ms, ""},
    {"search of all expenses for a digit", "search digit", Unit::Ms, ""},
    {"CSV export of all bookings", "csv export", Unit::Ms, "150 ms / 1.5 s"},
    {"print preview of one year", "print preview", Unit::Ms, "100 ms / 1.0 s"},
    // Memory beyond what the process held before the window was made (Qt's own start):
    // the window with its one ledger; the bench opens a second ledger only after these.
    {"memory peak over all steps, x file", "peak MB", Unit::Memory, "- / 3x"},
    {"  of which up to the idle window, x file", "start-up peak MB", Unit::Memory, ""},
    {"memory steady, window with ledger, x file", "steady MB", Unit::Memory, "- / 2.5x"},
    {"plain C++ read + parse + sum", "plain ms", Unit::Ms, ""},
    {"ledger-cli, the same year's sums", "ledger ms", Unit::Ms, ""},
    {"year's expenses: evaluation", "evaluation cents", Unit::Cents, ""},
    {"year's expenses: plain sum", "plain cents", Unit::Cents, ""},
    {"year's expenses: ledger-cli", "ledger cents", Unit::Cents, ""},
};

// Each measured value fills a right-aligned cell. A key that is missing for this size prints a
// dash instead of a number.
void printCell(const SizeResults& size, const Row& row) {
    const auto found = size.values.find(QString::fromLatin1(row.key));
    if (found == size.values.end()) {
        std::printf(" %28s |", "-");
        return;
    }
    const double value = found->second;
    switch (row.unit) {
    case Unit::Ms:
        std::printf(" %25.0f ms |", value);
        break;
    case Unit::Memory:
        // The multiple relates the value to the file size: 25 MB for a 10 MB file prints "25 MB =
        // 2.5x". A fileMB of 0 prints 0.0x instead of dividing by zero.
        std::printf(" %16.0f MB = %4.1fx |", value, size.fileMB > 0 ? value / size.fileMB : 0);
        break;
    case Unit::Cents:
        // Values of this unit are stored in cents, so 123456 prints as 1234.56.
        std::printf(" %28.2f |", value / 100);
        break;
    }
}

}  // namespace

// The header and every data row walk sizes in the same order, so each cell stays under the column
// that names its size.
void printTable(const std::vector<SizeResults>& sizes) {
    std::printf("| %-44s |", "step");
    for (const SizeResults& size : sizes)
        std::printf(" %7d bookings, %4.0f MB file |", size.bookings, size.fileMB);
    std::printf(" goal |\n");
    for (const Row& row : Rows) {
        std::printf("| %-44s |", row.label);
        for (const SizeResults& size : sizes)
            printCell(size, row);
        std::printf(" %s |\n", row.goals);
    }
}

}  // namespace bench
