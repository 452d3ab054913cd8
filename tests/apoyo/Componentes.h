#pragma once
// Small fixtures for the component tests: the temporary folder, whole-file
// reads and writes, the Spanish locale, and the objects made by name as the
// program makes them.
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
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/CarpetaTemporal.h"
#include "tests/apoyo/ErrorDe.h"

namespace prueba {

// The program's messages are in Spanish, and so are the system's reasons
// once the locale is set, as the window layer sets it.
class LocaleEspanol {
public:
    LocaleEspanol() { std::setlocale(LC_ALL, "es_ES.UTF-8"); }
    ~LocaleEspanol() { std::setlocale(LC_ALL, "C"); }
};

// A real object of the component library, created by name as the program does.
template <class T>
plataforma::Ref<T> Crea(const std::string& clase) {
    return plataforma::Como<T>(plataforma::CreaObjetoPorNombre("mktv5." + clase));
}

} // namespace prueba
