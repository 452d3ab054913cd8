#pragma once
#include <cstdint>
#include <string>

// Where the cipher keeps its key: the file mktv5.key beside this library.
namespace mktv5 {

__attribute__((visibility("default"))) std::string RutaArchivoClave();

// For tests: another key file, as another installation would have; the
// empty text goes back to the one beside the library.
__attribute__((visibility("default"))) void FijaArchivoClave(const std::string& ruta);

// Whether a key file of that mode and owner may be used: only its owner
// may read it, or a group when root owns it and shares it (as the Debian
// package does for the operators' group). POSIX permission bits and
// owner; Windows has none (0 and -1), and its key file's access list
// lets its user alone read it.
__attribute__((visibility("default"))) bool ClaveBienGuardada(uint32_t modo, int64_t dueno);

} // namespace mktv5
