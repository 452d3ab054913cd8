#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Proceso.h"
#include "platform/QueHacer.h"

namespace plataforma {

namespace {
std::string carpetaDe(const std::string& archivo) {
    std::string c = std::filesystem::path(archivo).parent_path().string();
    return c.empty() ? "." : c;
}

// Where a chain of links ends, read from the links alone: a file that cannot
// be reached (the case at hand) has no real path, yet its folder is the one
// whose owner and group matter.
std::string DestinoDeEnlaces(const std::string& archivo) {
    namespace fs = std::filesystem;
    fs::path p(archivo);
    for (int saltos = 0; saltos < 40; ++saltos) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        fs::path destino = fs::read_symlink(p, ec);
        if (ec) break;
        p = destino.is_absolute() ? destino : (p.parent_path() / destino).lexically_normal();
    }
    return p.string();
}
} // namespace

Entorno EntornoDe(const Error& e) {
    Entorno en;
    en.archivoIni = NombreBaseEjecutable() + ".ini";
    if (const passwd* pw = ::getpwuid(::geteuid())) en.usuario = pw->pw_name;
    if (!e.Donde().archivo.empty()) {
        en.carpeta = carpetaDe(DestinoDeEnlaces(e.Donde().archivo));
        struct stat st {};
        if (::stat(en.carpeta.c_str(), &st) == 0)
            if (const group* g = ::getgrgid(st.st_gid)) en.grupoCarpeta = g->gr_name;
    }
    return en;
}

} // namespace plataforma
