#pragma once
#include <string>

namespace plataforma {

// A text that is an IPv6 address as the system's own parser reads it
// (without brackets or port).
bool EsDireccionIPv6(const std::string& texto);

} // namespace plataforma
