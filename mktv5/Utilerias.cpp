#include "components/Utilerias.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "mktv5/Componentes.h"
#include "mktv5/Utilerias.h"
#include "platform/Archivo.h"
#include "platform/Error.h"
#include "platform/Proceso.h"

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

constexpr std::string_view archivoDeClave = "el archivo de clave";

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

// A plain file that only its owner can read, or its group when root owns it.
void compruebaClave(const std::string& ruta, const plataforma::EstadoArchivo& estado) {
    if (!estado.normal)
        Eleva(err::ErrorAccesoArchivo, "El archivo de clave " + ruta + " no es un archivo normal: "
                                       "ponga en su lugar el archivo de clave de esta instalación.");
    if (ClaveBienGuardada(estado.permisos, estado.dueno)) return;
    char permisos[8];
    std::snprintf(permisos, sizeof permisos, "%04o", static_cast<unsigned>(estado.permisos));
    Eleva(err::ErrorAccesoArchivo,
          "El archivo de clave " + ruta + " lo pueden leer otros usuarios (permisos " + permisos +
              "), y con él se descifran las credenciales guardadas: deje que solo lo lea su "
              "dueño con la orden «chmod 600 " + ruta + "» y vuelva a abrir el programa.");
}

// false when the file does not exist.
bool leeClave(const std::string& ruta, Clave& k) {
    // One byte more than a key, to tell a longer file.
    auto b = plataforma::LeeArchivo(ruta, archivoDeClave, largoClave + 1, compruebaClave);
    if (!b) return false;
    const bool completa = b->size() == largoClave;
    if (completa) std::memcpy(k.b, b->data(), largoClave);
    sodium_memzero(b->data(), b->size());
    if (!completa)
        Eleva(err::ErrorAccesoArchivo,
              "El archivo de clave " + ruta + " está dañado: debe tener " +
                  std::to_string(largoClave) +
                  " bytes. Póngalo de nuevo desde una copia de seguridad; si no la tiene, bórrelo "
                  "y escriba de nuevo las credenciales cifradas del almacén de Tarvelo.");
    return true;
}

// A new key goes in place whole and only when none is there yet, so a
// crash or a second process never leaves a partial key or replaces one;
// when another process got there first, its key is the one used.
void creaClave(const std::string& ruta, Clave& k) {
    randombytes_buf(k.b, sizeof k.b);
    std::string_view bytes(reinterpret_cast<const char*>(k.b), sizeof k.b);
    if (plataforma::CreaArchivoPrivado(ruta, bytes, archivoDeClave)) return;
    if (!leeClave(ruta, k))
        plataforma::ElevaEnArchivo(err::ErrorAccesoArchivo,
                                   "No se puede leer el archivo de clave " + ruta +
                                       ": otro proceso lo ha borrado mientras se creaba. Vuelva "
                                       "a intentarlo.",
                                   ruta);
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

bool ClaveBienGuardada(uint32_t modo, int64_t dueno) {
    // Like a private key: whoever reads it reads every stored password.
    if (modo & 0027) return false;
    // Read by a group only when root made it so and keeps it: one key
    // shared by the operators of an installation, changed by none of them.
    return !(modo & 0040) || dueno == 0;
}

std::string RutaArchivoClave() {
    if (!rutaFijada().empty()) return rutaFijada();
    return plataforma::CarpetaDelModulo(reinterpret_cast<const void*>(&RutaArchivoClave)) +
           plataforma::SeparadorCarpeta + "mktv5.key";
}

void FijaArchivoClave(const std::string& ruta) { rutaFijada() = ruta; }

plataforma::Objeto* NuevoUtilerias() { return new UtileriasSodium; }

} // namespace mktv5
