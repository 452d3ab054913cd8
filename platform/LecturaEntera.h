#pragma once
// What the file back ends share of reading a whole file that may hold a
// secret.
#include <cstddef>
#include <functional>
#include <string>

namespace plataforma {

// Zeroes memory that may hold a secret, in a way the compiler keeps.
void BorraMemoria(void* p, size_t n) noexcept;

// Reads with `lee` until it gives 0 or `maximo` bytes are in, starting with
// room for the `previsto` bytes (the file's size) and one more to see the
// end. `lee` fills up to n bytes at p and says how many; it raises on a
// failure. The bytes go straight into the result, and a buffer outgrown, or
// left by a failure, is wiped before it is freed.
std::string LeeHastaElFin(size_t previsto, size_t maximo,
                          const std::function<size_t(char* p, size_t n)>& lee);

} // namespace plataforma
