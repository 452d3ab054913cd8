#pragma once
#include <QString>
#include <string>

namespace plataforma {

// A caption or message as the window shows it: a character 13, alone or
// before a 10, breaks the line.
QString ConSaltosDeLinea(const std::string& texto);

} // namespace plataforma
