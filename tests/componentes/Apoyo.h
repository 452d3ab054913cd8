#pragma once
// Small fixtures for the component tests: the temporary folder, whole-file
// reads and writes, and the objects made by name as the program makes them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/Automatizacion.h"
#include "platform/Error.h"
#include "tests/comun/CarpetaTemporal.h"
#include "tests/comun/ErrorDe.h"

namespace prueba {

inline std::string LeeArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void EscribeArchivo(const std::string& ruta, const std::string& contenido) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << contenido;
}

inline mode_t Permisos(const std::string& ruta) {
    struct stat st {};
    ::stat(ruta.c_str(), &st);
    return st.st_mode & 07777;
}

// The program's messages are in Spanish, and so are the system's reasons
// once the locale is set, as the window layer sets it.
class LocaleEspanol {
public:
    LocaleEspanol() { std::setlocale(LC_ALL, "es_ES.UTF-8"); }
    ~LocaleEspanol() { std::setlocale(LC_ALL, "C"); }
};

template <class T>
plataforma::Ref<T> CreaComponente(const std::string& clase) {
    return plataforma::Como<T>(plataforma::CreaObjetoPorNombre("mktv5." + clase));
}

} // namespace prueba
