#pragma once
#include <string>
#include <string_view>

namespace mktv5 {

// A text column's bytes, which the server sends in the column's own
// character set (collation number `juego`), as the UTF-8 text the program
// reads; a byte with no Unicode twin reads as '?'. Bytes of a character set
// neither the connector nor the system can convert are given as they are.
std::string AUtf8(std::string_view bytes, unsigned juego);

} // namespace mktv5
