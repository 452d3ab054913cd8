#pragma once
#include <string>

// The copy's statements for one range, sent one by one through the plain
// connector from database `origen` into `espejo`: in the binary protocol, as
// exact values need, and in the text protocol, for comparison only.
void CorrePisoBinario(const std::string& origen, const std::string& espejo);
void CorrePisoTexto(const std::string& origen, const std::string& espejo);
