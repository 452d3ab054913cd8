#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "platform/Error.h"

namespace plataforma {

// A calendar date, a time of day or both, as a database column gives it.
struct FechaHora {
    enum class Clase { Fecha, Hora, FechaHora };
    Clase clase = Clase::Fecha;
    int anio = 0, mes = 0, dia = 0;
    int hora = 0, minuto = 0, segundo = 0;  // hora may exceed 23 for TIME
    uint32_t microsegundo = 0;
    bool negativo = false;                    // TIME only
    bool operator==(const FechaHora&) const = default;
};

// The value of a field as the program reads it (a Variant). Null is
// its own state and never the empty text.
class Valor {
public:
    struct Nulo {
        bool operator==(const Nulo&) const = default;
    };
    using Datos = std::variant<Nulo, int64_t, uint64_t, double, std::string, FechaHora>;

    Valor() = default;  // Null
    Valor(int64_t v) : d_(v) {}
    Valor(int32_t v) : d_(int64_t{v}) {}
    Valor(uint64_t v) : d_(v) {}
    Valor(double v) : d_(v) {}
    Valor(std::string v) : d_(std::move(v)) {}
    Valor(const char* v) : d_(std::string(v)) {}
    Valor(FechaHora v) : d_(v) {}

    bool EsNulo() const noexcept { return std::holds_alternative<Nulo>(d_); }

    // The value as text (CStr). Null raises error 94.
    std::string Texto() const;
    // The value as a whole number. Null raises 94; a text that is no
    // whole number raises 13; one out of range raises 6.
    int64_t Entero() const;
    // The decimal digits of the value as a whole number, as a clause takes
    // them: what Entero gives, and unsigned values past its range too.
    std::string Cifras() const;
    // The value as a date. Null raises 94; anything else that is not
    // a date raises 13.
    FechaHora Fecha() const;

    bool operator==(const Valor&) const = default;

private:
    Datos d_;
};

} // namespace plataforma
