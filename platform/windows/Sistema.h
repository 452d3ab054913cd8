#pragma once
#include <array>
#include <string>

// What the Windows pieces read from the system that the Qt build reads
// from Qt: the operator's regional settings and the system beep.
namespace plataforma::windows {

struct Regional {
    std::array<std::string, 12> meses;  // abbreviations, January first, without a closing period
    std::string separador = "/";        // between the fields of the short date
};

// The operator's regional settings (GetLocaleInfoEx), read at each call.
Regional LeeRegional();

// The system's default sound (MessageBeep).
void Pitido();

} // namespace plataforma::windows
