#pragma once
#include <string>

// Where the cipher keeps its key: the file mktv5.key beside this library.
namespace mktv5 {

__attribute__((visibility("default"))) std::string RutaArchivoClave();

// For tests: another key file, as another installation would have; the
// empty text goes back to the one beside the library.
__attribute__((visibility("default"))) void FijaArchivoClave(const std::string& ruta);

} // namespace mktv5
