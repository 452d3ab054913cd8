/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction; Nombres lists the entries directly inside it.
 */
#include "tests/apoyo/CarpetaTemporal.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace prueba {

CarpetaTemporal::CarpetaTemporal() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "copiaventas-XXXXXX").string();
    // mkdtemp rewrites the six X's in plantilla's own buffer, so ruta_ takes its value only after
    // this call succeeds.
    if (!::mkdtemp(plantilla.data())) throw std::runtime_error("no se puede crear una carpeta temporal");
    ruta_ = plantilla;
}

CarpetaTemporal::~CarpetaTemporal() {
    // Filesystem failures land in ec instead of being thrown out of the destructor.
    std::error_code ec;
    std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(ruta_, ec);
}

std::set<std::string> CarpetaTemporal::Nombres() const {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(ruta_))
        r.insert(e.path().filename().string());
    return r;
}

} // namespace prueba
