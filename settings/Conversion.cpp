/*
 * Turns the text of a port setting into a 32-bit integer, or raises an error that names the key
 * and says how to put it right. The two port functions only supply the wording; Convierte chooses
 * the error, and LeeEntero32 does the parsing and reports its outcome without raising.
 */
#include "settings/Conversion.h"

#include <limits>

#include "platform/Error.h"

namespace configuracion {

namespace {

// The characters are checked before the size, so a long run of digits with a letter in it is
// NoEsNumero, not FueraDeRango.
enum class Lectura { Bien, NoEsNumero, FueraDeRango };

// Spaces around the number are allowed, and a sign; nothing else: a port with
// a fraction, an exponent or separators is a typo, not something to round.
Lectura LeeEntero32(std::string_view texto, int32_t& valor) {
    std::string_view t = texto;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // " -12 " arrives here as "-12" and goes on as "12" with 'negativo' set. A lone sign leaves
    // nothing and is refused, and so is "- 12", whose inner space is not a digit.
    bool negativo = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return Lectura::NoEsNumero;
    for (char c : t)
        if (c < '0' || c > '9') return Lectura::NoEsNumero;
    // Magnitude up to 2^31, checked digit by digit so any length is safe.
    const int64_t limite = negativo ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    // "2147483648" is accepted with a minus sign and out of range without one. The 64-bit total
    // never exceeds 2^31 before the next digit, so multiplying by ten cannot overflow it.
    int64_t v = 0;
    for (char c : t) {
        v = v * 10 + (c - '0');
        if (v > limite) return Lectura::FueraDeRango;
    }
    // The sign is applied in 64 bits, since 2147483648 would not fit in the result type before it
    // is negated.
    valor = static_cast<int32_t>(negativo ? -v : v);
    return Lectura::Bien;
}

int32_t Convierte(const std::string& texto, const std::string& donde, const std::string& vacio,
                  const std::string& remedio) {
    int32_t valor = 0;
    // 'valor' is set only for Bien. The other outcomes rely on Eleva not returning, as no value
    // follows them.
    switch (LeeEntero32(texto, valor)) {
    case Lectura::Bien:
        return valor;
    case Lectura::FueraDeRango:
        plataforma::Eleva(plataforma::err::Desbordamiento,
                          donde + " tiene \"" + texto +
                              "\", un número fuera del intervalo de -2147483648 a 2147483647. " +
                              remedio);
    case Lectura::NoEsNumero:
        break;
    }
    // Blank text and words both come back as NoEsNumero; this separates them, so "   " is reported
    // as empty and "33x6" is quoted.
    if (QuitaEspacios(texto).empty())
        plataforma::Eleva(plataforma::err::TiposNoCoinciden, donde + " " + vacio + ". " + remedio);
    plataforma::Eleva(plataforma::err::TiposNoCoinciden,
                      donde + " tiene \"" + texto + "\", que no es un número entero. " + remedio);
}

} // namespace

std::string QuitaEspacios(std::string_view texto) {
    auto inicio = texto.find_first_not_of(' ');
    // Text of spaces alone has to leave here, because substr would throw on npos. For "  a b " the
    // ends are 2 and 4, giving the three characters "a b". Tabs are kept.
    if (inicio == std::string_view::npos) return {};
    auto fin = texto.find_last_not_of(' ');
    return std::string(texto.substr(inicio, fin - inicio + 1));
}

int32_t PuertoDelArchivo(const std::string& texto, const std::string& seccion,
                         const std::string& clave, const std::string& rutaIni) {
    // The message names both cases because LeeDatoIni has already turned the mark into empty text,
    // and they can no longer be told apart.
    return Convierte(texto,
                     "La clave \"" + clave + "\" de la sección \"" + seccion +
                         "\" del archivo de configuración (" + rutaIni + ")",
                     "está vacía o tiene \"DATO VACÍO\"",
                     "Escriba en ella el puerto del servidor MySQL, un número entero como 3306.");
}

int32_t PuertoDelRegistro(const std::string& texto, const std::string& clave,
                          const std::string& rutaRegistro) {
    return Convierte(texto,
                     "La clave \"" + clave + "\" del registro de Tarvelo (" + rutaRegistro + ")",
                     "está vacía",
                     "Corrija en ese archivo el puerto del servidor MySQL, un número entero como "
                     "3306, o borre la línea de la clave para que el programa escriba 3306.");
}

} // namespace configuracion
