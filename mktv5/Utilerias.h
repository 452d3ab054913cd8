#pragma once
#include <sys/types.h>

#include <string>

// Where the cipher keeps its key: the file mktv5.key beside this library.
namespace mktv5 {

__attribute__((visibility("default"))) std::string RutaArchivoClave();

// For tests: another key file, as another installation would have; the
// empty text goes back to the one beside the library.
__attribute__((visibility("default"))) void FijaArchivoClave(const std::string& ruta);

// Whether a key file of that mode and owner may be used: only its owner
// may read it, or a group when root owns it and shares it (as the Debian
// package does for the operators' group).
__attribute__((visibility("default"))) bool ClaveBienGuardada(mode_t modo, uid_t dueno);

} // namespace mktv5
