#include "mktv5/ArchivoTexto.h"

#include <sodium.h>

#include <algorithm>

#include "platform/Archivo.h"
#include "platform/Error.h"

namespace mktv5::archivo {

namespace {
constexpr std::string_view bomUtf8 = "\xEF\xBB\xBF";

// Wipes a text that may hold a password on every path out.
struct BorraAlSalir {
    std::string& s;
    ~BorraAlSalir() { sodium_memzero(s.data(), s.size()); }
};

std::string pliega(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        auto c = static_cast<unsigned char>(t[i]);
        if (c >= 'A' && c <= 'Z') {
            r += static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < t.size()) {
            // U+00C0..U+00DE in UTF-8; U+00D7 is the multiplication sign.
            auto d = static_cast<unsigned char>(t[i + 1]);
            r += t[i];
            r += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
            ++i;
        } else {
            r += t[i];
        }
    }
    return r;
}

// Settings and stores are plain files: anything else (a FIFO would block
// the start until someone writes into it) is refused before it is read.
[[noreturn]] void noEsArchivo(const std::string& ruta, const std::string& clase) {
    plataforma::Eleva(plataforma::err::ErrorAccesoArchivo,
                      "No se puede usar " + ruta + ": es " + clase +
                          ", no un archivo de texto. Ponga en su lugar un archivo normal (o "
                          "bórrelo para que el programa lo cree).");
}
} // namespace

void CompruebaArchivoNormal(const std::string& ruta, const plataforma::EstadoArchivo& estado) {
    if (!estado.normal) noEsArchivo(ruta, estado.clase);
}

Linea::~Linea() { sodium_memzero(texto.data(), texto.size()); }

std::string Texto::Decodifica(std::string_view bytes) const {
    return codificacion::Decodifica(bytes, codificacion);
}

std::string Texto::Codifica(std::string_view texto, std::string_view que,
                            const std::string& ruta) const {
    if (auto bytes = codificacion::Codifica(texto, codificacion)) return *bytes;
    const std::string_view pieza = codificacion::SinCabida(texto, codificacion);
    const std::string inicio = "El " + std::string(que) + " que se quiere guardar en " + ruta;
    const std::string fin = " El archivo no se ha cambiado.";
    if (pieza.size() == 1)  // a byte that is no character
        plataforma::Eleva(plataforma::err::ArgumentoNoValido,
                          inicio + " no es texto UTF-8 válido (el byte " +
                              codificacion::NombreDe(pieza) +
                              " no forma ningún carácter): escríbalo solo con caracteres válidos; "
                              "si es el nombre de una carpeta, cámbieselo." + fin);
    plataforma::Eleva(plataforma::err::ArgumentoNoValido,
                      inicio + " lleva el carácter \"" + std::string(pieza) + "\" (" +
                          codificacion::NombreDe(pieza) +
                          "), que no existe en Windows-1252 (ANSI), la codificación en que está "
                          "escrito el archivo: use un dato sin ese carácter, o convierta el "
                          "archivo a UTF-8 (en el Bloc de notas: Guardar como, Codificación: "
                          "UTF-8) si los demás programas que lo leen lo admiten." + fin);
}

std::string Texto::FinHabitual() const {
    for (const auto& l : lineas)
        if (!l.fin.empty()) return l.fin;
    return std::string(plataforma::FinDeLinea());
}

void Texto::Inserta(size_t pos, std::string linea) {
    std::string fin = FinHabitual();
    if (pos > lineas.size()) pos = lineas.size();
    if (pos > 0 && lineas[pos - 1].fin.empty()) lineas[pos - 1].fin = fin;
    lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(pos), Linea{std::move(linea), fin});
}

std::string Texto::Une() const {
    std::string r = bom;
    for (const auto& l : lineas) {
        r += l.texto;
        r += l.fin;
    }
    return r;
}

Texto Lee(const std::string& ruta) {
    Texto t;
    // Checked before anything is read (a FIFO would block the start), and
    // wiped on every way out: the file may hold a password.
    auto leido = plataforma::LeeArchivo(ruta, "el archivo", static_cast<size_t>(-1),
                                        CompruebaArchivoNormal);
    if (!leido) return t;
    std::string contenido = std::move(*leido);
    BorraAlSalir borra{contenido};
    if (codificacion::EsUtf16(contenido))
        plataforma::Eleva(plataforma::err::ArgumentoNoValido,
                          "El archivo " + ruta + " está guardado en UTF-16 (\"Unicode\"), que no "
                          "se puede leer: ábralo con el Bloc de notas y guárdelo con Guardar como, "
                          "Codificación: UTF-8 (o ANSI). El archivo no se ha cambiado.");
    if (size_t nulo = contenido.find('\0'); nulo != std::string::npos) {
        const auto linea = 1 + std::count(contenido.begin(), contenido.begin() + static_cast<std::ptrdiff_t>(nulo), '\n');
        plataforma::Eleva(plataforma::err::ArgumentoNoValido,
                          "El archivo " + ruta + " tiene un carácter nulo (el byte 00) en la línea " +
                              std::to_string(linea) + ", que no puede ir en ningún dato: ábralo con un "
                              "editor de texto, borre ese carácter (o escriba de nuevo la línea) y "
                              "guárdelo. El archivo no se ha cambiado.");
    }
    std::string_view resto = contenido;
    if (resto.starts_with(bomUtf8)) {
        t.bom = bomUtf8;
        resto.remove_prefix(bomUtf8.size());
    }
    t.codificacion = codificacion::Detecta(resto);
    while (!resto.empty()) {
        size_t nl = resto.find('\n');
        Linea l;
        if (nl == std::string_view::npos) {
            l.texto = resto;
            resto = {};
        } else {
            std::string_view linea = resto.substr(0, nl);
            l.fin = "\n";
            if (linea.ends_with('\r')) {
                linea.remove_suffix(1);
                l.fin = "\r\n";
            }
            l.texto = linea;
            resto.remove_prefix(nl + 1);
        }
        t.lineas.push_back(std::move(l));
    }
    return t;
}

void Reemplaza(const std::string& ruta, const std::string& contenido) {
    plataforma::ReemplazaArchivo(ruta, contenido, "el archivo", CompruebaArchivoNormal);
}

void Reemplaza(const std::string& ruta, const Texto& texto) {
    std::string unido = texto.Une();
    BorraAlSalir borra{unido};
    Reemplaza(ruta, unido);
}

void CompruebaUnaLinea(std::string_view texto, std::string_view que, const std::string& ruta) {
    if (texto.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos) return;
    plataforma::Eleva(plataforma::err::ArgumentoNoValido,
                      "El " + std::string(que) + " que se quiere guardar en " + ruta +
                          " contiene un salto de línea (o un carácter nulo), y el archivo guarda "
                          "cada dato en una línea: escríbalo en una sola línea. El archivo no se "
                          "ha cambiado.");
}

std::optional<std::string> NombreDeClave(const Texto& t, std::string_view linea,
                                         std::string_view comentarios) {
    const std::string_view recortada = Recorta(linea);
    if (!recortada.empty() && comentarios.find(recortada.front()) != std::string_view::npos)
        return std::nullopt;
    const size_t igual = linea.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    return t.Decodifica(Recorta(linea.substr(0, igual)));
}

std::string ValorDeClave(const Texto& t, std::string_view linea) {
    return t.Decodifica(linea.substr(linea.find('=') + 1));
}

void CambiaValor(std::string& linea, std::string_view valor) {
    linea = linea.substr(0, linea.find('=') + 1) + std::string(valor);
}

std::string_view Recorta(std::string_view t) {
    size_t i = t.find_first_not_of(" \t");
    if (i == std::string_view::npos) return {};
    size_t j = t.find_last_not_of(" \t");
    return t.substr(i, j - i + 1);
}

bool MismoNombre(std::string_view a, std::string_view b) {
    return a.size() == b.size() && pliega(a) == pliega(b);
}

} // namespace mktv5::archivo
