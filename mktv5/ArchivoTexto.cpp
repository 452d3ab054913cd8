#include "mktv5/ArchivoTexto.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Error.h"

namespace mktv5::archivo {

namespace {
constexpr std::string_view bomUtf8 = "\xEF\xBB\xBF";

[[noreturn]] void fallo(const char* accion, const std::string& ruta, int numero) {
    plataforma::ElevaEnArchivo(plataforma::err::ErrorAccesoArchivo,
                               std::string("No se puede ") + accion + " el archivo " + ruta + ": " +
                                   std::strerror(numero),
                               ruta);
}

// Wipes a text that may hold a password on every path out.
struct BorraAlSalir {
    std::string& s;
    ~BorraAlSalir() { sodium_memzero(s.data(), s.size()); }
};

// Closes on every path out, so a failed write leaves no open descriptor.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int suelta() {
        int f = fd;
        fd = -1;
        return f;
    }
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

// The file a symbolic link points to, also when that file does not exist
// yet (the write creates it there); any other path as it is.
std::string destinoReal(const std::string& ruta) {
    std::filesystem::path p = ruta;
    for (int saltos = 0;; ++saltos) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        if (saltos == 40) fallo("escribir", ruta, ELOOP);
        char destino[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), destino, sizeof destino - 1);
        if (n < 0) fallo("escribir", ruta, errno);
        std::filesystem::path siguiente(std::string(destino, static_cast<size_t>(n)));
        p = siguiente.is_absolute() ? siguiente : p.parent_path() / siguiente;
    }
}

std::string clase(mode_t modo) {
    if (S_ISDIR(modo)) return "una carpeta";
    if (S_ISFIFO(modo)) return "una tubería (FIFO)";
    if (S_ISCHR(modo) || S_ISBLK(modo)) return "un dispositivo";
    if (S_ISSOCK(modo)) return "un socket";
    return "algo que no es un archivo normal";
}

// Settings and stores are plain files: anything else (a FIFO would block
// the start until someone writes into it) is refused before it is read.
[[noreturn]] void noEsArchivo(const std::string& ruta, mode_t modo) {
    plataforma::Eleva(plataforma::err::ErrorAccesoArchivo,
                      "No se puede usar " + ruta + ": es " + clase(modo) +
                          ", no un archivo de texto. Ponga en su lugar un archivo normal (o "
                          "bórrelo para que el programa lo cree).");
}
} // namespace

void CompruebaArchivoNormal(const std::string& ruta, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) noEsArchivo(ruta, st.st_mode);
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
    return "\n";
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
    // Without blocking, so a FIFO is seen before anything waits on it.
    Descriptor f{::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return t;
        fallo("leer", ruta, errno);
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fallo("leer", ruta, errno);
    CompruebaArchivoNormal(ruta, st);
    // Read straight into one buffer, wiped on every way out: the file may
    // hold a password, and no copy of it is left behind.
    std::string contenido(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
    BorraAlSalir borra{contenido};
    size_t usado = 0;
    for (;;) {
        if (usado == contenido.size()) {  // the file grew meanwhile
            std::string mayor(contenido.size() * 2, '\0');
            std::memcpy(mayor.data(), contenido.data(), usado);
            sodium_memzero(contenido.data(), contenido.size());
            contenido.swap(mayor);
        }
        ssize_t n = ::read(f.fd, contenido.data() + usado, contenido.size() - usado);
        if (n < 0) {
            if (errno == EINTR) continue;
            fallo("leer", ruta, errno);
        }
        if (n == 0) break;
        usado += static_cast<size_t>(n);
    }
    contenido.resize(usado);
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
    const std::string destino = destinoReal(ruta);
    std::filesystem::path p(destino);
    std::string carpeta = p.parent_path().string();
    if (carpeta.empty()) carpeta = ".";
    std::string temporal = carpeta + "/." + p.filename().string() + ".XXXXXX";

    struct stat previo {};
    const bool existe = ::stat(destino.c_str(), &previo) == 0;
    mode_t modo;
    if (existe) CompruebaArchivoNormal(destino, previo);
    if (existe) {
        // A file marked read-only stays so, though the rename could replace it.
        if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0)
            fallo("escribir", destino, errno);
        modo = previo.st_mode & 07777;
    } else {
        // Whoever may change these files steers the connections: never
        // writable by group or others, whatever the umask.
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara & ~mode_t{022};
    }

    Descriptor f{::mkstemp(temporal.data())};
    if (f.fd < 0) fallo("escribir", destino, errno);
    auto abandona = [&](int numero) {
        ::unlink(temporal.c_str());
        fallo("escribir", destino, numero);
    };
    if (::fchmod(f.fd, modo) != 0) abandona(errno);
    if (existe && (previo.st_uid != ::geteuid() || previo.st_gid != ::getegid())) {
        // Only possible for root; a failure leaves the file ours, which is no harm.
        if (::fchown(f.fd, previo.st_uid, previo.st_gid) != 0) {
        }
    }
    for (size_t hecho = 0; hecho < contenido.size();) {
        ssize_t n = ::write(f.fd, contenido.data() + hecho, contenido.size() - hecho);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandona(errno);
        }
        hecho += static_cast<size_t>(n);
    }
    if (::fsync(f.fd) != 0) abandona(errno);
    if (::close(f.suelta()) != 0) abandona(errno);
    if (::rename(temporal.c_str(), destino.c_str()) != 0) abandona(errno);

    // The rename itself reaches the disk with the folder.
    Descriptor d{::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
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
