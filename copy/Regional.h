#pragma once
#include <array>
#include <string>

namespace copia {

// What the caption needs of the operator's regional settings, read once a run.
struct Regional {
    std::array<std::string, 12> meses;  // abbreviations, January first, without a closing period
    std::string separador;              // between the fields of the short date
};

// From Qt's locale on Linux, from the system's regional settings on Windows.
Regional LeeRegional();

} // namespace copia
