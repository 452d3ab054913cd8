#pragma once
#include <filesystem>
#include <string>

namespace plataforma {

// Paths hold UTF-8 text inside the program. std::filesystem takes a plain
// string in the system's narrow code page, which on Windows is not UTF-8,
// so paths go in and out through these.
inline std::filesystem::path Ruta(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string TextoDeRuta(const std::filesystem::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

} // namespace plataforma
