#pragma once
// Large jobs cut into parts that run on several cores at once.

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

// How many parts `items` make with at least `perPart` each, one a core and at most 8.
size_t partsFor(size_t items, size_t perPart);

// Runs work(0) .. work(parts - 1), each part on a thread of its own.
template <typename Work>
void forEachPart(size_t parts, const Work& work) {
    std::vector<std::thread> helpers;
    helpers.reserve(parts);
    size_t part = 1;
    try {
        for (; part < parts; ++part)
            helpers.emplace_back(work, part);
    } catch (const std::system_error&) {
        // No thread to be had: this one does the parts left over.
        for (; part < parts; ++part)
            work(part);
    }
    work(size_t(0));
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace platform
