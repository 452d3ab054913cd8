/*
 * Loads shared libraries and finds their functions through the dynamic linker; a failed load gives
 * null and leaves the linker's reason in motivo.
 */
#include "platform/Biblioteca.h"

#include <dlfcn.h>

namespace plataforma::biblioteca {

std::string Archivo(const std::string& nombre) { return "lib" + nombre + ".so"; }

void* Carga(const std::string& archivo, std::string& motivo) {
    void* h = ::dlopen(archivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* e = ::dlerror();
        motivo = e ? e : "";
    }
    return h;
}

void* Funcion(void* biblioteca, const char* nombre) { return ::dlsym(biblioteca, nombre); }

} // namespace plataforma::biblioteca
