/*
 * Reads and writes whole files for the tests, in binary mode so that no line end is translated on
 * the way.
 */
#include "tests/apoyo/Archivos.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Archivo.h"
#include "platform/Ruta.h"

namespace prueba {

std::optional<std::string> LeeArchivo(const std::string& ruta) {
    std::ifstream f(plataforma::Ruta(ruta), std::ios::binary);
    // A file that exists but cannot be opened gives nothing as well.
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void EscribeArchivo(const std::string& ruta, const std::string& texto) {
    std::ofstream f(plataforma::Ruta(ruta), std::ios::binary | std::ios::trunc);
    f << texto;
    if (!f) throw std::runtime_error("no se escribe " + ruta);
}

std::string ComoArchivoNuevo(const std::string& texto) {
    std::string r;
    for (char c : texto) {
        if (c == '\n') r += plataforma::FinDeLinea();
        else r += c;
    }
    return r;
}

mode_t Permisos(const std::string& ruta) {
    struct stat st {};
    ::stat(ruta.c_str(), &st);
    // The mask drops the file type and keeps the permission bits: 0100644 gives 0644.
    return st.st_mode & 07777;
}

} // namespace prueba
