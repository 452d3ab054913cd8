#include "mktv5/ConexionMySQL.h"

#include "mktv5/Espera.h"
#include "mktv5/Generacion.h"
#include "mktv5/SeguridadConexion.h"
#include "mktv5/Sesion.h"

namespace mktv5 {

using plataforma::Eleva;

MYSQL* EstadoConexion::Mysql() const {
    if (!mysql_) ElevaCerrado("la conexión");
    return mysql_.get();
}

void EstadoConexion::Cierra() noexcept {
    consultas_.Vacia();
    inserciones_.Vacia();
    columnas_.clear();
    mysql_.reset();
}

const ColumnasDeTabla& EstadoConexion::Columnas(std::string_view tabla) {
    if (auto i = columnas_.find(tabla); i != columnas_.end()) return i->second;
    std::string nombre(tabla);
    auto columnas = LeeColumnas(Mysql(), nombre);
    columnas.generacion = NuevaGeneracion();
    return columnas_.emplace(std::move(nombre), std::move(columnas)).first->second;
}

namespace {
// The server's reasons do not echo the password; should one ever do, it is
// masked (a very short one would only garble the text).
std::string sinClave(std::string motivo, const std::string& clave) {
    if (clave.size() < 4) return motivo;
    for (auto p = motivo.find(clave); p != std::string::npos; p = motivo.find(clave, p + 4))
        motivo.replace(p, clave.size(), "****");
    return motivo;
}

// A handle with every option but those of the login's security.
MysqlPtr nuevoMysql() {
    MysqlPtr m(mysql_init(nullptr));
    if (!m) Eleva(plataforma::err::BaseDeDatos, "No se pudo iniciar el controlador de MariaDB.");

    // A dead or hung server fails within seconds instead of blocking the copy.
    unsigned int conectar = 5, leer = 30, escribir = 30;
    my_bool no = 0;
    unsigned int tcp = MYSQL_PROTOCOL_TCP;  // "localhost" too goes to Servidor:Puerto
    if (mysql_optionsv(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &conectar) ||
        mysql_optionsv(m.get(), MYSQL_OPT_READ_TIMEOUT, &leer) ||
        mysql_optionsv(m.get(), MYSQL_OPT_WRITE_TIMEOUT, &escribir) ||
        mysql_optionsv(m.get(), MYSQL_OPT_RECONNECT, &no) ||
        mysql_optionsv(m.get(), MYSQL_OPT_PROTOCOL, &tcp) ||
        mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4"))
        Eleva(plataforma::err::BaseDeDatos, "El controlador de MariaDB no acepta las opciones de conexión.");
    // The caller's work may then run while the server answers. A connector
    // that refuses runs everything one after the other, as before.
    size_t pila = PilaDeEspera;
    if (EsperaSolapable()) mysql_optionsv(m.get(), MYSQL_OPT_NONBLOCK, &pila);

    return m;
}
} // namespace

std::shared_ptr<EstadoConexion> Conecta(const DatosConexion& d) {
    if (d.puerto < 1 || d.puerto > 65535)
        Eleva(plataforma::err::ArgumentoNoValido,
              "El puerto " + std::to_string(d.puerto) + " no es válido: debe estar entre 1 y 65535.");
    seguridad::CompruebaServidor(d.servidor);

    bool abierta = false;
    MysqlPtr m = seguridad::Entra(nuevoMysql, [&d](MYSQL* mysql) {
        return mysql_real_connect(mysql, d.servidor.c_str(), d.usuario.c_str(), d.contrasena.Texto().c_str(),
                                  d.base.empty() ? nullptr : d.base.c_str(),
                                  static_cast<unsigned int>(d.puerto), nullptr, 0) != nullptr;
    }, d.servidor, abierta);
    if (!abierta) {
        Fallo f{mysql_errno(m.get()), sinClave(mysql_error(m.get()), d.contrasena.Texto())};
        ElevaFallo(f);
    }
    IniciaSesion(m.get());
    my_bool solapable = 0;
    if (mysql_get_optionv(m.get(), MYSQL_OPT_NONBLOCK, &solapable)) solapable = 0;
    return std::make_shared<EstadoConexion>(std::move(m), solapable != 0);
}

} // namespace mktv5
