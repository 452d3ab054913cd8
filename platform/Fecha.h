#pragma once
#include <optional>
#include <string_view>

namespace plataforma {

struct FechaDMA {
    int dia = 0, mes = 0, anio = 0;
};

bool EsBisiesto(int anio);
int DiasDelMes(int mes, int anio);

// A text "dd/mm/yyyy" (two-digit day and month, four-digit year, slashes)
// that is a real calendar date; anything else gives nothing.
std::optional<FechaDMA> LeeFechaDMA(std::string_view texto);

// IsDate under the operator's regional settings (day, month, year).
bool EsFecha(std::string_view texto);

} // namespace plataforma
