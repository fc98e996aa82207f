#pragma once
// Large jobs cut into parts that run on several cores at once.

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace platform {

// How many parts `items` make with at least `perPart` each, one a core and at most 8.
size_t partsFor(size_t items, size_t perPart);

// Runs work(0) .. work(parts - 1), each part on a thread of its own where one can be
// started, else on this one. Returns once every part has ended; an exception thrown
// by a part (memory that ran out, say) is thrown here then, the first part's first.
template <typename Work>
void forEachPart(size_t parts, const Work& work) {
    // Taken before any thread starts: nothing is left running when these fail.
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> helpers;
    helpers.reserve(parts);
    // An exception must not leave a thread: that would end the program.
    const auto runPart = [&work, &failures](size_t part) noexcept {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    size_t part = 1;
    for (; part < parts; ++part) {
        try {
            helpers.emplace_back(runPart, part);
        } catch (...) {
            break;  // no thread to be had (or no memory for one): this one does the rest
        }
    }
    for (; part < parts; ++part)
        runPart(part);
    runPart(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

}  // namespace platform
