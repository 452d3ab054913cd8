#pragma once
// Whether two short byte strings are equal, compared in place: the names
// of a result's columns are checked on every read, and a call to memcmp
// costs more than the few bytes they have.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mktv5 {

inline bool MismosBytes(const char* a, size_t la, const char* b, size_t lb) noexcept {
    if (la != lb) return false;
    size_t i = 0;
    for (; i + 8 <= la; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    for (; i < la; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace mktv5
