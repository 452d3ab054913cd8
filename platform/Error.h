#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace plataforma {

// The platform's run-time error: a number and a description. Only
// CreaObjeto catches one; any other reaches the error report.
class Error : public std::exception {
public:
    Error(int32_t numero, std::string descripcion)
        : numero_(numero), descripcion_(std::move(descripcion)) {}
    int32_t Number() const noexcept { return numero_; }
    const std::string& Description() const noexcept { return descripcion_; }
    const char* what() const noexcept override { return descripcion_.c_str(); }

private:
    int32_t numero_;
    std::string descripcion_;
};

[[noreturn]] inline void Eleva(int32_t numero, std::string descripcion) {
    throw Error(numero, std::move(descripcion));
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
