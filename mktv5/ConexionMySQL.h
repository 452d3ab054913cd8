#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mktv5/CacheConsultas.h"
#include "mktv5/ColumnasDeTabla.h"
#include "mktv5/Insercion.h"
#include "mktv5/Mysql.h"
#include "mktv5/Secreto.h"
#include "platform/Recordset.h"

namespace mktv5 {

// One open session and what it keeps between statements. Shared by the
// connection handle and every recordset opened on it, so a recordset never
// outlives the session it inserts through.
class EstadoConexion {
public:
    // `solapable`: opened with MYSQL_OPT_NONBLOCK, so that work may run while the server answers.
    explicit EstadoConexion(MysqlPtr m, bool solapable = false) : mysql_(std::move(m)), solapable_(solapable) {}
    EstadoConexion(const EstadoConexion&) = delete;
    EstadoConexion& operator=(const EstadoConexion&) = delete;
    ~EstadoConexion() { Cierra(); }

    bool Abierta() const noexcept { return mysql_ != nullptr; }
    // The session; a closed one raises.
    MYSQL* Mysql() const;
    bool Solapable() const noexcept { return solapable_; }
    void Cierra() noexcept;

    // The columns of a table of the current database (looked up once).
    const ColumnasDeTabla& Columnas(std::string_view tabla);
    CacheConsultas& Consultas() noexcept { return consultas_; }
    CacheInserciones& Inserciones() noexcept { return inserciones_; }

private:
    MysqlPtr mysql_;  // first: closed after the statements
    bool solapable_;
    // Found by a view of the name, without building a string.
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, ColumnasDeTabla, Hash, std::equal_to<>> columnas_;
    CacheInserciones inserciones_;
    CacheConsultas consultas_;
};

// What AbreConexion puts into the caller's holder.
class ConexionMySQL final : public plataforma::Conexion {
public:
    explicit ConexionMySQL(std::shared_ptr<EstadoConexion> e) : estado(std::move(e)) {}
    std::shared_ptr<EstadoConexion> estado;
};

// Opens a session with the component's settings; raises the driver's or
// server's error on failure.
struct DatosConexion {
    std::string servidor, usuario, base;
    Secreto contrasena;
    int32_t puerto = 3306;
};
std::shared_ptr<EstadoConexion> Conecta(const DatosConexion& d);

} // namespace mktv5
