#pragma once
#include <memory>
#include <string>

#include "platform/Error.h"
#include "platform/Objeto.h"
#include "platform/Ref.h"

namespace plataforma {

// The object system. A component library "lib" is the file liblib.so in
// the components folder (by default the executable's folder), loaded at
// run time; it exports
//     extern "C" plataforma::Objeto* CreaComponente(const char* clase);
// which returns nullptr for a class it does not have.

// CreateObject("library.class"). Raises error 429 naming what was asked for.
std::shared_ptr<Objeto> CreaObjetoPorNombre(const std::string& nombre);

// New Class: straight from the library, without the name lookup, so a
// class withdrawn from the names is still made. Fails like the above when
// the library itself is missing.
std::shared_ptr<Objeto> CreaObjetoDeClase(const std::string& biblioteca, const std::string& clase);

// A typed object from either of the above; raises 13 when the object is not a T.
template <class T>
Ref<T> Como(const std::shared_ptr<Objeto>& o) {
    auto t = std::dynamic_pointer_cast<T>(o);
    if (!t) Eleva(err::TiposNoCoinciden, "No coinciden los tipos");
    return Ref<T>(t);
}

// For tests: where component libraries are looked for (empty: the
// executable's folder), and withdrawing a "library.class" name from the
// object system or restoring all of them.
void FijaCarpetaComponentes(const std::string& carpeta);
void RetiraClase(const std::string& nombre);
void RestauraClases();

} // namespace plataforma
