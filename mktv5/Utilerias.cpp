#include "components/Utilerias.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "mktv5/Componentes.h"
#include "mktv5/Utilerias.h"
#include "platform/Error.h"

namespace mktv5 {

namespace {
using plataforma::Eleva;
namespace err = plataforma::err;

constexpr std::string_view prefijo = "v1:";
constexpr int variante = sodium_base64_VARIANT_ORIGINAL;
constexpr size_t largoClave = crypto_secretbox_KEYBYTES;

std::string& rutaFijada() {
    static std::string r;
    return r;
}

std::string carpetaBiblioteca() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&carpetaBiblioteca), &info) == 0 || !info.dli_fname)
        Eleva(err::ErrorAccesoArchivo, "No se puede saber en qué carpeta está la biblioteca mktv5.");
    char real[PATH_MAX];
    std::filesystem::path p = ::realpath(info.dli_fname, real) ? real : info.dli_fname;
    return p.parent_path().string();
}

[[noreturn]] void falloClave(const char* accion, const std::string& ruta, int numero) {
    plataforma::ElevaEnArchivo(err::ErrorAccesoArchivo,
                               std::string("No se puede ") + accion + " el archivo de clave " + ruta + ": " +
                                   std::strerror(numero),
                               ruta);
}

[[noreturn]] void noDescifrable(const std::string& motivo) {
    Eleva(err::ClaveNoDescifrable,
          "No se puede descifrar la credencial guardada en el almacén de configuración de "
          "Tarvelo: " + motivo + ".");
}

struct Clave {
    unsigned char b[largoClave];
    Clave() = default;
    Clave(const Clave&) = delete;
    ~Clave() { sodium_memzero(b, sizeof b); }
};

// false when the file does not exist.
bool leeClave(const std::string& ruta, Clave& k) {
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        falloClave("leer", ruta, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        falloClave("leer", ruta, e);
    }
    if (!S_ISREG(st.st_mode) || !ClaveBienGuardada(st.st_mode, st.st_uid)) {
        ::close(fd);
        if (!S_ISREG(st.st_mode))
            Eleva(err::ErrorAccesoArchivo, "El archivo de clave " + ruta + " no es un archivo normal: "
                                           "ponga en su lugar el archivo de clave de esta instalación.");
        char permisos[8];
        std::snprintf(permisos, sizeof permisos, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        Eleva(err::ErrorAccesoArchivo,
              "El archivo de clave " + ruta + " lo pueden leer otros usuarios (permisos " + permisos +
                  "), y con él se descifran las credenciales guardadas: deje que solo lo lea su "
                  "dueño con la orden «chmod 600 " + ruta + "» y vuelva a abrir el programa.");
    }
    // One byte more than a key, to tell a longer file.
    unsigned char b[largoClave + 1];
    size_t n = 0;
    while (n < sizeof b) {
        ssize_t r = ::read(fd, b + n, sizeof b - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            int e = errno;
            ::close(fd);
            falloClave("leer", ruta, e);
        }
        if (r == 0) break;
        n += static_cast<size_t>(r);
    }
    ::close(fd);
    if (n != largoClave) {
        sodium_memzero(b, sizeof b);
        Eleva(err::ErrorAccesoArchivo,
              "El archivo de clave " + ruta + " está dañado: debe tener " +
                  std::to_string(largoClave) +
                  " bytes. Póngalo de nuevo desde una copia de seguridad; si no la tiene, bórrelo "
                  "y escriba de nuevo las credenciales cifradas del almacén de Tarvelo.");
    }
    std::memcpy(k.b, b, largoClave);
    sodium_memzero(b, sizeof b);
    return true;
}

// The whole key goes into a private temporary file first; link() then
// puts it in place only when no key is there yet, so a crash or a second
// process never leaves a partial key or replaces one.
void creaClave(const std::string& ruta, Clave& k) {
    std::filesystem::path p(ruta);
    std::string carpeta = p.parent_path().empty() ? "." : p.parent_path().string();
    std::string temporal = carpeta + "/." + p.filename().string() + ".XXXXXX";
    int fd = ::mkstemp(temporal.data());  // mode 0600
    if (fd < 0) falloClave("crear", ruta, errno);
    randombytes_buf(k.b, sizeof k.b);
    auto abandona = [&](int numero) {
        ::close(fd);
        ::unlink(temporal.c_str());
        falloClave("crear", ruta, numero);
    };
    if (::fchmod(fd, 0600) != 0) abandona(errno);
    size_t n = 0;
    while (n < sizeof k.b) {
        ssize_t r = ::write(fd, k.b + n, sizeof k.b - n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) abandona(errno);
        n += static_cast<size_t>(r);
    }
    if (::fsync(fd) != 0) abandona(errno);
    if (::close(fd) != 0) {
        ::unlink(temporal.c_str());
        falloClave("crear", ruta, errno);
    }
    int enlace = ::link(temporal.c_str(), ruta.c_str());
    int e = errno;
    ::unlink(temporal.c_str());
    if (enlace != 0) {
        if (e != EEXIST) falloClave("crear", ruta, e);
        if (!leeClave(ruta, k)) falloClave("leer", ruta, ENOENT);
        return;
    }
    int d = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

void iniciaSodium() {
    if (sodium_init() < 0)
        Eleva(err::ErrorAccesoArchivo, "No se puede iniciar la biblioteca de cifrado libsodium.");
}

class UtileriasSodium final : public Utilerias {
public:
    std::string Encripta(const std::string& texto) override {
        iniciaSodium();
        Clave k;
        std::string ruta = RutaArchivoClave();
        if (!leeClave(ruta, k)) creaClave(ruta, k);

        std::vector<unsigned char> caja(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                        texto.size());
        randombytes_buf(caja.data(), crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(caja.data() + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(texto.data()), texto.size(),
                              caja.data(), k.b);
        std::string b64(sodium_base64_ENCODED_LEN(caja.size(), variante), '\0');
        sodium_bin2base64(b64.data(), b64.size(), caja.data(), caja.size(), variante);
        b64.resize(b64.size() - 1);  // its closing NUL
        return std::string(prefijo) + b64;
    }

    std::string DesEncripta(const std::string& valor) override {
        iniciaSodium();
        std::string ruta = RutaArchivoClave();
        std::string_view v = valor;
        // Blanks a hand edit of the store left around the value are no part of it.
        constexpr std::string_view blancos = " \t\r\n";
        v.remove_prefix(std::min(v.size(), v.find_first_not_of(blancos)));
        v.remove_suffix(v.size() - (v.find_last_not_of(blancos) + 1));
        if (!v.starts_with(prefijo)) noDescifrable("no tiene la forma de un valor cifrado");
        v.remove_prefix(prefijo.size());

        std::vector<unsigned char> caja(v.size() / 4 * 3 + 3);
        size_t largo = 0;
        const char* fin = nullptr;
        if (sodium_base642bin(caja.data(), caja.size(), v.data(), v.size(), nullptr, &largo, &fin,
                              variante) != 0 ||
            fin != v.data() + v.size() ||
            largo < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
            noDescifrable("no tiene la forma de un valor cifrado, o está incompleta");

        Clave k;
        if (!leeClave(ruta, k))
            noDescifrable("falta el archivo de clave " + ruta + " con el que se cifró");
        std::string texto(largo - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()),
                                       caja.data() + crypto_secretbox_NONCEBYTES,
                                       largo - crypto_secretbox_NONCEBYTES, caja.data(), k.b) != 0)
            noDescifrable("no se cifró con la clave de esta instalación (" + ruta +
                          ") o se ha modificado");
        return texto;
    }
};
} // namespace

bool ClaveBienGuardada(mode_t modo, uid_t dueno) {
    // Like a private key: whoever reads it reads every stored password.
    if (modo & 0027) return false;
    // Read by a group only when root made it so and keeps it: one key
    // shared by the operators of an installation, changed by none of them.
    return !(modo & 0040) || dueno == 0;
}

std::string RutaArchivoClave() {
    if (!rutaFijada().empty()) return rutaFijada();
    return carpetaBiblioteca() + "/mktv5.key";
}

void FijaArchivoClave(const std::string& ruta) { rutaFijada() = ruta; }

plataforma::Objeto* NuevoUtilerias() { return new UtileriasSodium; }

} // namespace mktv5
