/*
 * Checks the number that stands for a list of columns: equal lists must share it, and a list
 * changed in a property, in its order or in its length must get another. Each case takes a new
 * copy of the same two columns, applies its change and compares the result with the number of the
 * untouched list.
 */
#include "mktv5/Disposicion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using mktv5::Columna;
using mktv5::NumeroDeDisposicion;

namespace {

std::vector<Columna> Disposicion() {
    Columna id{"Id", "Id", {mktv5::Clase::Entero, false, MYSQL_TYPE_LONG, 63}, {MYSQL_TYPE_LONG, 11, 0, 0, 63}};
    Columna nota{"Nota", "Nota", {mktv5::Clase::Texto, false, MYSQL_TYPE_VAR_STRING, 45},
                 {MYSQL_TYPE_VAR_STRING, 80, 0, 0, 45}};
    return {id, nota};
}

// What is kept for a layout (which column goes where, whether it holds the
// source's values, the statement) may serve only the same columns again.
TEST(Disposicion, LasMismasColumnasTienenElMismoNumeroYCualquierDiferenciaOtro) {
    const uint64_t base = NumeroDeDisposicion(Disposicion());
    EXPECT_NE(base, 0u);
    // Built a second time, so the number has to come from the contents and not from where the
    // columns lie in memory.
    EXPECT_EQ(NumeroDeDisposicion(Disposicion()), base);

    using Cambio = std::function<void(std::vector<Columna>&)>;
    // The type and the character set are each held twice, in tipo and in declarado, and a change
    // in either place alone must count.
    const std::vector<std::pair<const char*, Cambio>> cambios = {
        {"nombre", [](auto& c) { c[1].nombre = "nota"; }},
        {"nombre real", [](auto& c) { c[1].nombreReal = "Texto"; }},
        {"límite entre nombres", [](auto& c) { c[0].nombre = "IdN"; c[0].nombreReal = "d"; }},
        {"clase", [](auto& c) { c[1].tipo.clase = mktv5::Clase::Binario; }},
        {"signo", [](auto& c) { c[0].tipo.sinSigno = true; }},
        {"tipo del servidor", [](auto& c) { c[0].tipo.campo = MYSQL_TYPE_LONGLONG; }},
        {"juego del valor", [](auto& c) { c[1].tipo.juego = 8; }},
        {"tipo declarado", [](auto& c) { c[1].declarado.tipo = MYSQL_TYPE_STRING; }},
        {"largo", [](auto& c) { c[1].declarado.largo = 20; }},
        {"decimales", [](auto& c) { c[0].declarado.decimales = 2; }},
        {"banderas", [](auto& c) { c[0].declarado.banderas = UNSIGNED_FLAG; }},
        {"juego declarado", [](auto& c) { c[1].declarado.juego = 8; }},
        {"orden", [](auto& c) { std::swap(c[0], c[1]); }},
        {"una columna menos", [](auto& c) { c.pop_back(); }},
    };
    for (const auto& [que, cambia] : cambios) {
        auto columnas = Disposicion();
        cambia(columnas);
        EXPECT_NE(NumeroDeDisposicion(columnas), base) << que;
    }
    // A list with no columns gets a number other than 0 too.
    EXPECT_NE(NumeroDeDisposicion({}), 0u);
}

} // namespace
