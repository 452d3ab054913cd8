#pragma once
// Whether two short byte strings are equal, compared in place: the names
// of a result's columns are checked on every read, and a call to memcmp
// costs more than the few bytes they have. Words that overlap at the end
// take the tail in one compare.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mktv5 {

namespace bytes {
template <class T>
inline bool igual(const char* a, const char* b) noexcept {
    T x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}
} // namespace bytes

inline bool MismosBytes(const char* a, size_t la, const char* b, size_t lb) noexcept {
    if (la != lb) return false;
    if (la >= 8) {
        for (size_t i = 0; i + 8 < la; i += 8)
            if (!bytes::igual<uint64_t>(a + i, b + i)) return false;
        return bytes::igual<uint64_t>(a + la - 8, b + la - 8);
    }
    if (la >= 4) return bytes::igual<uint32_t>(a, b) && bytes::igual<uint32_t>(a + la - 4, b + la - 4);
    if (la >= 2) return bytes::igual<uint16_t>(a, b) && bytes::igual<uint16_t>(a + la - 2, b + la - 2);
    return la == 0 || *a == *b;
}

} // namespace mktv5
