/*
 * Finds the folders and name of the running program and of loaded modules, changes the current
 * folder and turns off core dumps. The program's folder and base name both come from the
 * /proc/self/exe link, so they do not depend on argv or the current folder. Failures of the system
 * calls are raised through Eleva.
 */
#include "platform/Proceso.h"

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Error.h"

namespace plataforma {

namespace {
std::filesystem::path rutaEjecutable() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) Eleva(err::ErrorAccesoArchivo, "No se puede saber la ruta del programa: " + ec.message());
    return p;
}
} // namespace

std::string CarpetaEjecutable() {
    auto carpeta = rutaEjecutable().parent_path().string();
    return carpeta.empty() ? "/" : carpeta;
}

// Only the last extension goes: "/opt/app.1.bin" gives "app.1".
std::string NombreBaseEjecutable() { return rutaEjecutable().stem().string(); }

std::string CarpetaDelModulo(const void* direccion) {
    Dl_info info{};
    if (::dladdr(direccion, &info) == 0 || !info.dli_fname)
        Eleva(err::ErrorAccesoArchivo, "No se puede saber en qué carpeta está la biblioteca.");
    char real[PATH_MAX];
    // The linker's name may be relative or a link; if realpath cannot resolve it, it is used as it
    // stands.
    std::filesystem::path p = ::realpath(info.dli_fname, real) ? real : info.dli_fname;
    return p.parent_path().string();
}

void CambiaCarpeta(const std::string& carpeta) {
    if (::chdir(carpeta.c_str()) != 0)
        Eleva(err::ErrorAccesoArchivo,
              "No se puede cambiar a la carpeta " + carpeta + ": " + std::strerror(errno));
}

// There are no drive letters here, so there is nothing to change.
void CambiaUnidad(const std::string&) {}

void ProtegeMemoria() {
    rlimit sinNucleo{0, 0};
    // The hard limit is zero too, so an unprivileged process cannot raise it again.
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 || ::setrlimit(RLIMIT_CORE, &sinNucleo) != 0)
        Eleva(err::ErrorAccesoArchivo,
              std::string("No se puede proteger la memoria del programa: ") + std::strerror(errno));
}

} // namespace plataforma
