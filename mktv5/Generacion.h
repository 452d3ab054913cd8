#pragma once
#include <atomic>
#include <cstdint>

namespace mktv5 {

// A number never handed out before, never 0. What is kept from one call to
// the next is keyed on it: a layout read anew, even at the same address,
// never passes for the old one.
inline uint64_t NuevaGeneracion() noexcept {
    static std::atomic<uint64_t> ultima{0};
    return ++ultima;
}

} // namespace mktv5
