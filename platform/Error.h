#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace plataforma {

// Where an error came from, as far as its raiser or a caller on the way up
// knows: the error report says it, and what to do about it.
struct Procedencia {
    std::string base;       // the database object: "ORIGEN" or "ESPEJO"
    std::string servidor;   // that database's server
    std::string baseDatos;  // and name
    bool alConectar = false;  // raised while opening the connection: nothing was copied yet
    std::string archivo;    // the file that could not be read or written
    std::string entrada;    // the store entry being read
};

// The platform's run-time error: a number and a description. Only
// CreaObjeto handles one; any other reaches the error report (Anotando
// adds to it on the way up, nothing more).
class Error : public std::exception {
public:
    Error(int32_t numero, std::string descripcion)
        : numero_(numero), descripcion_(std::move(descripcion)) {}
    int32_t Number() const noexcept { return numero_; }
    const std::string& Description() const noexcept { return descripcion_; }
    const char* what() const noexcept override { return descripcion_.c_str(); }
    const Procedencia& Donde() const noexcept { return donde_; }
    Procedencia& Donde() noexcept { return donde_; }

private:
    int32_t numero_;
    std::string descripcion_;
    Procedencia donde_;
};

// Runs f; an Error it raises goes on up unchanged but for what anota adds
// to where it came from. Nothing is handled here.
template <class A, class F>
decltype(auto) Anotando(A&& anota, F&& f) {
    try {
        return f();
    } catch (Error& e) {
        anota(e.Donde());
        throw;
    }
}

[[noreturn]] inline void Eleva(int32_t numero, std::string descripcion) {
    throw Error(numero, std::move(descripcion));
}

// The same, for an error about one file: the report can say whose its folder must be.
[[noreturn]] inline void ElevaEnArchivo(int32_t numero, std::string descripcion, std::string archivo) {
    Error e(numero, std::move(descripcion));
    e.Donde().archivo = std::move(archivo);
    throw e;
}

// Numbers of the platform's own errors.
namespace err {
constexpr int32_t Desbordamiento = 6;          // overflow
constexpr int32_t TiposNoCoinciden = 13;       // text that is no number, and the like
constexpr int32_t DispositivoNoDisponible = 68;  // a drive that is not there
constexpr int32_t ErrorAccesoArchivo = 75;      // a file that cannot be read or written
constexpr int32_t ObjetoNoEstablecido = 91;     // an empty object holder used
constexpr int32_t UsoNoValidoDeNull = 94;
constexpr int32_t ArgumentoNoValido = 5;
constexpr int32_t NoSePuedeCrearObjeto = 429;
constexpr int32_t ClaveNoDescifrable = 513;     // a stored credential that does not decipher
constexpr int32_t BaseDeDatos = 3146;           // driver failure without a server number
} // namespace err

} // namespace plataforma
