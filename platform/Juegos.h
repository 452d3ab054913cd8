#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Text in a character set named as the connector names its encodings
// ("CP1252", "ISO-8859-2", "KOI8-R"...) as UTF-8, a byte that is no
// character of it as "?". Nothing when the system does not know the set.
std::optional<std::string> AUtf8Desde(std::string_view bytes, const std::string& codificacion);

} // namespace plataforma
