/*
 * Reads and writes keys of INI files, and offers helpers for text boxes, keystrokes, dates and
 * numbers at the start of a text. Both INI methods load the file and let busca find the section
 * and key as line indexes. EscribeIni checks its names first, edits the lines in memory and
 * replaces the file as its last step, so an error raised on the way leaves the file as it was.
 * LibMKRA has no fields, so no call depends on an earlier one.
 */
#include "components/libMKRA.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string_view>

#include "mktv5/ArchivoTexto.h"
#include "mktv5/Componentes.h"
#include "platform/Error.h"
#include "platform/Fecha.h"

namespace mktv5 {

namespace {
using archivo::MismoNombre;
using archivo::Recorta;
using plataforma::Eleva;
namespace err = plataforma::err;

constexpr size_t ninguna = static_cast<size_t>(-1);

// What starts a comment line.
constexpr std::string_view comentarios = ";#";

// Whatever follows the first ']' is ignored, so "[ Red ] x" gives "Red". A line with '[' but no
// ']' is no header, and busca goes on to try it as a key line.
std::optional<std::string_view> nombreSeccion(std::string_view linea) {
    auto t = Recorta(linea);
    if (!t.starts_with('[')) return std::nullopt;
    size_t cierre = t.find(']');
    if (cierre == std::string_view::npos) return std::nullopt;
    return Recorta(t.substr(1, cierre - 1));
}

// Indexes into the text's lines, or ninguna when not found. Inserting a line makes those at or
// after it stale. clave is set only when seccion is.
struct Hallazgo {
    size_t seccion = ninguna;  // its header line
    size_t ultima = ninguna;   // last key line of the section, or its header
    size_t clave = ninguna;
};

// The first section of that name, and the first key of that name in it.
Hallazgo busca(const archivo::Texto& t, std::string_view seccion, std::string_view clave) {
    Hallazgo h;
    seccion = Recorta(seccion);
    clave = Recorta(clave);
    for (size_t i = 0; i < t.lineas.size(); ++i) {
        std::string_view linea = t.lineas[i].texto;
        if (auto nombre = nombreSeccion(linea)) {
            // The next header of any name ends the search, so a second section with the same name
            // is never looked at.
            if (h.seccion != ninguna) break;
            if (MismoNombre(t.Decodifica(*nombre), seccion)) h.seccion = h.ultima = i;
            continue;
        }
        if (h.seccion == ninguna) continue;
        auto nombre = archivo::NombreDeClave(t, linea, comentarios);
        if (!nombre) continue;
        // Lines that yield no key name do not move this mark, so a new key goes in right after the
        // last key and ahead of them.
        h.ultima = i;
        if (MismoNombre(*nombre, clave)) {
            h.clave = i;
            break;
        }
    }
    return h;
}

// The message promises an unchanged file, so call this only before archivo::Reemplaza.
[[noreturn]] void nombreNoValido(const std::string& que, const std::string& nombre,
                                 const std::string& ruta, const char* motivo) {
    Eleva(err::ArgumentoNoValido, "No se puede guardar en " + ruta + " " + que + " \"" + nombre +
                                      "\": " + motivo + ". El archivo no se ha cambiado.");
}

// Characters that SendKeys reads as commands, sent literally inside braces.
std::string teclaLiteral(char c) {
    if (std::string_view("+^%~(){}[]").find(c) != std::string_view::npos)
        return std::string("{") + c + "}";
    return std::string(1, c);
}

// Power of ten of a number "[-]digits[.digits][e[-]digits]", roughly.
long magnitud(const std::string& n) {
    size_t e = n.find('e');
    long exp = e == std::string::npos ? 0 : std::strtol(n.c_str() + e + 1, nullptr, 10);
    // strtol saturates on a huge exponent; the clamp keeps the sum below from overflowing.
    exp = std::clamp(exp, -100000L, 100000L);
    std::string_view m(n.data(), e == std::string::npos ? n.size() : e);
    if (m.starts_with('-')) m.remove_prefix(1);
    size_t punto = std::min(m.find('.'), m.size());
    size_t primera = m.find_first_not_of("0.");
    if (primera == std::string_view::npos) return 0;
    // The power of ten of the first digit that is not zero: "123.4" gives 3 - 0 - 1 = 2, and
    // "0.005" gives -(4 - 1) = -3.
    return exp + (primera < punto ? static_cast<long>(punto - primera) - 1
                                  : -static_cast<long>(primera - punto));
}

class LibMKRA final : public libMKRA {
public:
    std::string LeeIni(const std::string& seccion, const std::string& clave,
                       const std::string& ruta) override {
        auto t = archivo::Lee(ruta);
        auto h = busca(t, seccion, clave);
        // A missing section or key reads as the empty text, without an error.
        if (h.clave == ninguna) return {};
        return archivo::ValorDeClave(t, t.lineas[h.clave].texto);
    }

    void EscribeIni(const std::string& seccion, const std::string& clave, const std::string& valor,
                    const std::string& ruta) override {
        archivo::CompruebaUnaLinea(seccion, "nombre de la sección", ruta);
        archivo::CompruebaUnaLinea(clave, "nombre de la clave", ruta);
        archivo::CompruebaUnaLinea(valor, "valor", ruta);
        // nombreSeccion stops at the first ']', so a section written as "a]b" would read back as
        // "a" and not be found again.
        if (Recorta(seccion).empty() || seccion.find(']') != std::string::npos)
            nombreNoValido("la sección", seccion, ruta,
                           "el nombre de una sección no puede estar vacío ni llevar \"]\"");
        auto k = Recorta(clave);
        // The line is written as name=value, so an '=' in the name would blur where the value
        // starts, and a leading ';', '#' or '[' could make the line pass for a comment or a
        // header.
        if (k.empty() || clave.find('=') != std::string::npos || k.starts_with(';') ||
            k.starts_with('#') || k.starts_with('['))
            nombreNoValido("la clave", clave, ruta,
                           "el nombre de una clave no puede estar vacío, llevar \"=\" ni empezar "
                           "por \";\", \"#\" o \"[\"");

        auto t = archivo::Lee(ruta);
        auto h = busca(t, seccion, clave);
        const std::string v = t.Codifica(valor, "valor", ruta);
        if (h.clave != ninguna) {
            archivo::CambiaValor(t.lineas[h.clave].texto, v);
        } else if (h.seccion != ninguna) {
            // In a section without keys ultima is the header itself: with the header at index 3
            // the new key goes in at 4.
            t.Inserta(h.ultima + 1, t.Codifica(clave, "nombre de la clave", ruta) + "=" + v);
        } else {
            const std::string linea = t.Codifica(clave, "nombre de la clave", ruta) + "=" + v;
            const std::string cabecera = "[" + t.Codifica(seccion, "nombre de la sección", ruta) + "]";
            // Sets the new section apart with a blank line, unless the file is empty or already
            // ends in one.
            if (!t.lineas.empty() && !Recorta(t.lineas.back().texto).empty())
                t.Inserta(t.lineas.size(), "");
            t.Inserta(t.lineas.size(), cabecera);
            t.Inserta(t.lineas.size(), linea);
        }
        archivo::Reemplaza(ruta, t);
    }

    std::string FormatoFecha() override { return "dd/mm/yyyy"; }
    std::string MascaraFecha() override { return "##/##/####"; }

    // Lengths in UTF-16 units, as the box counts its characters.
    void Resalta(plataforma::ControlTexto& caja) override {
        int32_t largo = 0;
        for (unsigned char c : caja.Text()) {
            if ((c & 0xC0) == 0x80) continue;  // continuation byte
            // A lead byte from F0 up starts a character beyond U+FFFF, which takes two UTF-16
            // units: "ñ" adds 1 and an emoji adds 2.
            largo += c >= 0xF0 ? 2 : 1;
        }
        caja.SelStart(0);
        caja.SelLength(largo);
    }

    // Down becomes Tab and Up becomes Shift+Tab. The code is set to 0 through the reference so
    // that the caller sees the arrow as used up; other keys keep their code.
    void Teclas(int16_t& codigoTecla) override {
        if (codigoTecla == plataforma::tecla::Abajo) {
            codigoTecla = 0;
            plataforma::EnviaTeclas("{TAB}");
        } else if (codigoTecla == plataforma::tecla::Arriba) {
            codigoTecla = 0;
            plataforma::EnviaTeclas("+{TAB}");
        }
    }

    // tecla: the character code, in decimal digits, of the key that Enter stands for.
    void Enter(int16_t& codigoAscii, const std::string& tecla) override {
        if (codigoAscii != plataforma::tecla::Enter) return;
        int codigo = -1;
        auto [fin, ec] = std::from_chars(tecla.data(), tecla.data() + tecla.size(), codigo);
        // The whole text has to be the number, so "9x" and " 9" are refused, as is the empty text.
        bool valido = ec == std::errc() && fin == tecla.data() + tecla.size() && !tecla.empty() &&
                      tecla[0] != '-';
        std::string envio;
        if (valido && codigo == plataforma::tecla::Tab)
            envio = "{TAB}";
        else if (valido && codigo >= 32 && codigo <= 126)
            envio = teclaLiteral(static_cast<char>(codigo));
        else
            Eleva(err::ArgumentoNoValido,
                  "La tecla \"" + tecla +
                      "\" que sustituye a Intro no es válida: indique el código de un carácter "
                      "(9 para el tabulador, o de 32 a 126).");
        // Reached only with a usable key; when tecla is refused, codigoAscii keeps its value.
        codigoAscii = 0;
        plataforma::EnviaTeclas(envio);
    }

    std::string FechaSQL(const std::string& texto) override {
        auto f = plataforma::LeeFechaDMA(texto);
        if (!f)
            Eleva(err::TiposNoCoinciden,
                  "La fecha \"" + texto +
                      "\" no es válida: escríbala como dd/mm/aaaa (dos cifras para el día, dos "
                      "para el mes y cuatro para el año, por ejemplo 05/03/2024), y que sea una "
                      "fecha que exista.");
        // Ten characters and the closing NUL: 05/03/2024 gives 2024-03-05.
        char r[11];
        std::snprintf(r, sizeof r, "%04d-%02d-%02d", f->anio, f->mes, f->dia);
        return r;
    }

    // Takes the number the text starts with and ignores the rest: " 12.5kg" gives 12.5 and "abc"
    // gives 0. Only '.' is a decimal point, so "1,5" gives 1.
    double mkVal(const std::string& valor) override {
        std::string_view t = valor;
        size_t i = t.find_first_not_of(" \t\n");
        // Returning here for an empty or blank text also ensures that t[0] exists below.
        if (i == std::string_view::npos) return 0;
        t.remove_prefix(i);
        auto cifras = [&](size_t desde) {
            size_t j = desde;
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
            return j;
        };
        size_t p = (t[0] == '+' || t[0] == '-') ? 1 : 0;
        size_t entera = cifras(p);
        size_t fin = entera;
        // Counts the digits on both sides of the point, so ".5" and "5." are numbers, while "-"
        // and "." give 0.
        size_t n = entera - p;
        if (fin < t.size() && t[fin] == '.') {
            size_t dec = cifras(fin + 1);
            n += dec - fin - 1;
            fin = dec;
        }
        if (n == 0) return 0;
        std::string numero(t.substr(0, fin));
        // An exponent counts only with its digits; D is the old double-precision letter.
        if (fin < t.size() && std::string_view("eEdD").find(t[fin]) != std::string_view::npos) {
            // The exponent is rewritten with 'e', as from_chars knows no 'D': "1D3" becomes "1e3".
            // In "1e+" no digits follow, so the number stays "1".
            size_t q = fin + 1;
            if (q < t.size() && (t[q] == '+' || t[q] == '-')) ++q;
            size_t e = cifras(q);
            if (e > q) numero += "e" + std::string(t.substr(fin + 1, e - fin - 1));
        }
        // from_chars accepts no leading '+'; left in, "+5" would fail to parse and give 0.
        if (numero[0] == '+') numero.erase(0, 1);
        double r = 0;
        auto [_, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), r);
        // This one error covers both ends of the range, so magnitud tells them apart: "1e-400"
        // gives -400 and reads as 0, "1e400" gives 400 and raises the overflow.
        if (ec == std::errc::result_out_of_range) {
            // Too small for a double gives 0, as Val does; too large does not fit.
            if (magnitud(numero) < 0) return 0;
            Eleva(err::Desbordamiento, "Desbordamiento: el número \"" + valor +
                                           "\" es demasiado grande.");
        }
        return r;
    }
};
} // namespace

plataforma::Objeto* NuevoLibMKRA() { return new LibMKRA; }

} // namespace mktv5
