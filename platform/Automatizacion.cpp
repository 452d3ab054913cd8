/*
 * Turns a library name and a class name into a live object. Both public creators end in crea,
 * which gets the library's factory function, loading the library on first use, and hands the
 * object it makes to a shared_ptr. Creation by text first splits the name at its dot and consults
 * the withdrawn names; creation by class goes straight to crea. The folder, the withdrawn names
 * and the factories already found share one static registry, and the failures detected here raise
 * error 429 with the requested name.
 */
#include "platform/Automatizacion.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/Biblioteca.h"
#include "platform/Proceso.h"

namespace plataforma {

namespace {
using Fabrica = Objeto* (*)(const char*);

struct Registro {
    std::string carpeta;                 // empty: the executable's folder
    std::set<std::string> retiradas;     // "library.class", in small letters
    std::map<std::string, Fabrica> bibliotecas;
};

// Object names match without regard to case, as the class lookup does.
std::string minusculas(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// Built on the first call, so it is ready even for code that runs during static initialisation.
Registro& registro() {
    static Registro r;
    return r;
}

[[noreturn]] void noSePuede(const std::string& nombre, const std::string& motivo) {
    Eleva(err::NoSePuedeCrearObjeto, "No se puede crear el objeto \"" + nombre + "\": " + motivo);
}

// Libraries stay loaded for the whole run: their objects' code lives there.
Fabrica fabrica(const std::string& biblioteca, const std::string& nombre) {
    auto& r = registro();
    if (auto i = r.bibliotecas.find(biblioteca); i != r.bibliotecas.end()) return i->second;
    // The name becomes part of a path, so a separator in it could lead out of the components
    // folder.
    if (biblioteca.empty() || biblioteca.find_first_of("/\\") != std::string::npos)
        noSePuede(nombre, "nombre de biblioteca no válido");
    std::string carpeta = r.carpeta.empty() ? CarpetaEjecutable() : r.carpeta;
    const std::string archivo = plataforma::biblioteca::Archivo(biblioteca);
    const std::string ruta = carpeta + SeparadorCarpeta + archivo;
    std::string motivo;
    void* h = plataforma::biblioteca::Carga(ruta, motivo);
    if (!h)
        noSePuede(nombre, "no se puede cargar la biblioteca de componentes " + archivo +
                              ", que debe estar en la carpeta del programa, " + carpeta + " (" +
                              motivo + ")");
    auto f = reinterpret_cast<Fabrica>(plataforma::biblioteca::Funcion(h, "CreaComponente"));
    if (!f)
        noSePuede(nombre, ruta + " no es la biblioteca de componentes " + archivo + " de este programa");
    // Stored only after both the load and the function lookup succeeded, so a library that failed
    // is tried again on the next request.
    r.bibliotecas.emplace(biblioteca, f);
    return f;
}

std::shared_ptr<Objeto> crea(const std::string& biblioteca, const std::string& clase,
                             const std::string& nombre) {
    Fabrica f = fabrica(biblioteca, nombre);
    Objeto* o = f(clase.c_str());
    if (!o) noSePuede(nombre, "la biblioteca de componentes " + plataforma::biblioteca::Archivo(biblioteca) +
                                  " no tiene la clase " + clase);
    return std::shared_ptr<Objeto>(o);
}
} // namespace

std::shared_ptr<Objeto> CreaObjetoPorNombre(const std::string& nombre) {
    auto punto = nombre.find('.');
    // The first dot splits: "lib.a.b" means class "a.b" of "lib", while "lib", ".a" and "lib." are
    // refused.
    if (punto == std::string::npos || punto == 0 || punto + 1 == nombre.size())
        noSePuede(nombre, "el nombre debe ser biblioteca.clase");
    if (registro().retiradas.count(minusculas(nombre))) noSePuede(nombre, "la clase no está registrada");
    return crea(nombre.substr(0, punto), nombre.substr(punto + 1), nombre);
}

std::shared_ptr<Objeto> CreaObjetoDeClase(const std::string& biblioteca, const std::string& clase) {
    return crea(biblioteca, clase, biblioteca + "." + clase);
}

void FijaCarpetaComponentes(const std::string& carpeta) {
    auto& r = registro();
    r.carpeta = carpeta;
    // Factories found in the previous folder would otherwise still be returned, and the new folder
    // never searched.
    r.bibliotecas.clear();
}

void RetiraClase(const std::string& nombre) { registro().retiradas.insert(minusculas(nombre)); }
void RestauraClases() { registro().retiradas.clear(); }

} // namespace plataforma
