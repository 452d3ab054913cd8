#include "mktv5/SeguridadConexion.h"

#include <errmsg.h>
#include <sodium.h>

#include <cstdio>
#include <cstring>

#include "platform/Error.h"
#include "platform/Red.h"

namespace mktv5::seguridad {

namespace {

constexpr std::string_view cachingSha2 = "caching_sha2_password";
constexpr std::string_view permitidos[] = {"mysql_native_password", cachingSha2, "sha256_password",
                                           "client_ed25519", "parsec"};

// The list the connector keeps to. caching_sha2_password decides that the
// channel is safe from the TLS *request*, not from TLS being up: asked for
// TLS by a server that has none, it would send the password as it is. So
// it joins only once the server's answer says whether TLS is there.
std::string lista(bool conCachingSha2) {
    std::string l;
    for (auto m : permitidos) {
        if (m == cachingSha2 && !conCachingSha2) continue;
        if (!l.empty()) l += ',';
        l += m;
    }
    return l;
}

std::string metodosPermitidos() {
    std::string t;
    for (size_t i = 0; i < std::size(permitidos); ++i) {
        if (i) t += i + 1 == std::size(permitidos) ? " y " : ", ";
        t += permitidos[i];
    }
    return t;
}

// The name as it can be shown: bytes that are no printable ASCII as \xNN.
std::string visible(std::string_view s) {
    std::string r;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            r += static_cast<char>(c);
        } else {
            char b[5];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            r += b;
        }
    }
    return r;
}

std::string caracter(unsigned char c) {
    if (c == 0) return "un carácter nulo";
    if (c == ' ') return "un espacio";
    if (c == '\t') return "un tabulador";
    if (c < 0x20 || c == 0x7F) return "un carácter de control (" + visible(std::string(1, static_cast<char>(c))) + ")";
    if (c >= 0x80) return "letras acentuadas u otros caracteres que no son ASCII";
    return std::string("«") + static_cast<char>(c) + "»";
}

bool letraDeNombre(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool eligeTls(MYSQL* m, bool tls) {
    my_bool no = 0;
    if (tls && mysql_ssl_set(m, nullptr, nullptr, nullptr, nullptr, nullptr)) return false;
    // The certificate is not checked: servers mostly carry one they signed themselves.
    return mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &no) == 0;
}

bool ofreceTls(MYSQL* m) {
    unsigned long capacidades = 0;
    if (mariadb_get_infov(m, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capacidades)) return false;
    return (capacidades & CLIENT_SSL) != 0;
}

// Once logged in the connector needs the password no more (it never
// reconnects): its copy goes now rather than lie in freed memory.
void borraClave(MYSQL* m) {
    if (m->passwd) sodium_memzero(m->passwd, std::strlen(m->passwd));
}

} // namespace

bool MetodoPermitido(std::string_view metodo) {
    for (auto m : permitidos)
        if (m == metodo) return true;
    return false;
}

std::string ProblemaDeServidor(std::string_view s) {
    if (s.empty()) return {};
    for (unsigned char c : s)
        if (!letraDeNombre(c) && c != '.' && c != ':') return "lleva " + caracter(c);
    if (s.find(':') != std::string_view::npos) {
        if (plataforma::EsDireccionIPv6(std::string(s))) return {};
        return "tiene «:» pero no es una dirección IPv6 válida (una dirección IPv6 se escribe sin "
               "corchetes ni puerto, como fe80::1)";
    }
    if (s.size() > 253) return "es demasiado largo (más de 253 caracteres)";
    std::string_view resto = s.ends_with('.') ? s.substr(0, s.size() - 1) : s;
    for (size_t i = 0;;) {
        size_t p = resto.find('.', i);
        size_t largo = (p == std::string_view::npos ? resto.size() : p) - i;
        if (largo == 0) return "tiene un punto al principio o dos puntos seguidos";
        if (largo > 63) return "tiene una parte de más de 63 caracteres entre puntos";
        if (p == std::string_view::npos) return {};
        i = p + 1;
    }
}

void CompruebaServidor(const std::string& servidor) {
    std::string problema = ProblemaDeServidor(servidor);
    if (problema.empty()) return;
    plataforma::Eleva(CR_UNKNOWN_HOST,
                      "El servidor «" + visible(servidor) + "» no es un nombre de equipo ni una "
                      "dirección IP: " + problema + ". Corrija el dato «Servidor» (secciones "
                      "«Origen» y «Espejo») del archivo de configuración de este programa, o "
                      "«MySQLServer» en el almacén de configuración de Tarvelo: un nombre de "
                      "equipo solo lleva letras sin acentos, cifras, «-», «_» y puntos. No se ha "
                      "intentado la conexión.");
}

MysqlPtr Entra(const std::function<MysqlPtr()>& nuevo, const std::function<bool(MYSQL*)>& entra,
               const std::string& servidor, bool& abierta) {
    auto intento = [&](bool tls, bool conCachingSha2) {
        MysqlPtr m = nuevo();
        const std::string l = lista(conCachingSha2);
        if (!eligeTls(m.get(), tls) || mysql_optionsv(m.get(), MARIADB_OPT_RESTRICTED_AUTH, l.c_str()))
            plataforma::Eleva(plataforma::err::BaseDeDatos,
                              "El controlador de MariaDB no acepta las opciones de seguridad de la conexión.");
        abierta = entra(m.get());
        if (abierta) borraClave(m.get());
        return m;
    };
    MysqlPtr m = intento(true, false);
    // Asked for caching_sha2_password, or for a method never permitted:
    // again, with TLS only if the server has it.
    if (!abierta && mysql_errno(m.get()) == CR_PLUGIN_NOT_ALLOWED) m = intento(ofreceTls(m.get()), true);
    // TLS offered but not to be set up (an old server, whose TLS versions
    // this client no longer takes): reached as a server without TLS is.
    if (!abierta && mysql_errno(m.get()) == CR_SSL_CONNECTION_ERROR) m = intento(false, true);
    if (!abierta && mysql_errno(m.get()) == CR_PLUGIN_NOT_ALLOWED)
        plataforma::Eleva(CR_PLUGIN_NOT_ALLOWED,
                          "El servidor " + visible(servidor) + " pide iniciar la sesión con un "
                          "método que no protege la contraseña (la enviaría legible, o es un "
                          "método desconocido), y este programa no se la envía: solo admite " +
                              metodosPermitidos() + ". La conexión no se ha abierto. Pida a "
                          "quien administra ese servidor MySQL que la cuenta use uno de esos "
                          "métodos, y compruebe que el servidor es el que debe ser.");
    return m;
}

} // namespace mktv5::seguridad
