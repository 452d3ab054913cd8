#pragma once
#include <string>
#include <string_view>

namespace plataforma {

// The box's texts between the program (UTF-8) and its places (UTF-16, as
// the controls count them). A byte that is not UTF-8 becomes U+FFFD.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view utf16);

} // namespace plataforma
