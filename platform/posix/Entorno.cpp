#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Proceso.h"
#include "platform/QueHacer.h"

namespace plataforma {

Entorno EntornoDe(const Error& e) {
    Entorno en;
    en.archivoIni = NombreBaseEjecutable() + ".ini";
    if (const passwd* pw = ::getpwuid(::geteuid())) en.usuario = pw->pw_name;
    if (!e.Donde().archivo.empty()) {
        std::string carpeta = std::filesystem::path(e.Donde().archivo).parent_path().string();
        if (carpeta.empty()) carpeta = ".";
        struct stat st {};
        if (::stat(carpeta.c_str(), &st) == 0)
            if (const group* g = ::getgrgid(st.st_gid)) en.grupoCarpeta = g->gr_name;
    }
    return en;
}

} // namespace plataforma
