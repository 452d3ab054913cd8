#include "tests/apoyo/CarpetaTemporal.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/Ruta.h"

namespace prueba {

// No mkdtemp on Windows: a random name, made only if it is not there yet.
CarpetaTemporal::CarpetaTemporal() {
    std::random_device azar;
    const auto base = std::filesystem::temp_directory_path();
    for (int intento = 0; intento < 100; ++intento) {
        const auto p = base / plataforma::Ruta("copiaventas-" + std::to_string(azar()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) {
            ruta_ = plataforma::TextoDeRuta(p);
            return;
        }
    }
    throw std::runtime_error("no se puede crear una carpeta temporal");
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    const auto p = plataforma::Ruta(ruta_);
    for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(p, ec);
}

std::set<std::string> CarpetaTemporal::Nombres() const {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(plataforma::Ruta(ruta_)))
        r.insert(plataforma::TextoDeRuta(e.path().filename()));
    return r;
}

} // namespace prueba
