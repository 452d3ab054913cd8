#pragma once
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mktv5/Mysql.h"
#include "mktv5/Secreto.h"
#include "platform/Recordset.h"

namespace mktv5 {

// One open session and what it keeps between statements. Shared by the
// connection handle and every recordset opened on it, so a recordset never
// outlives the session it inserts through.
class EstadoConexion {
public:
    explicit EstadoConexion(MysqlPtr m) : mysql_(std::move(m)) {}
    EstadoConexion(const EstadoConexion&) = delete;
    EstadoConexion& operator=(const EstadoConexion&) = delete;
    ~EstadoConexion() { Cierra(); }

    bool Abierta() const noexcept { return mysql_ != nullptr; }
    // The session; a closed one raises.
    MYSQL* Mysql() const;
    void Cierra() noexcept;

    // Generated columns of a table of the current database (looked up once).
    const std::vector<std::string>& Generadas(const std::string& tabla);
    // INSERTs are prepared once per table and column list and kept.
    MYSQL_STMT* BuscaInsercion(const std::string& clave) const noexcept {
        auto i = inserciones_.find(clave);
        return i == inserciones_.end() ? nullptr : i->second.get();
    }
    MYSQL_STMT* Insercion(const std::string& clave, const std::string& sql);
    // A statement that failed may be stale (a lost session, an altered table).
    void OlvidaInsercion(const std::string& clave) noexcept { inserciones_.erase(clave); }

    // SELECTs prepared once and reused, kept by their text with ?s; past
    // this many, the least recently used is closed.
    static constexpr size_t ConsultasGuardadas = 32;
    MYSQL_STMT* BuscaConsulta(std::string_view clave) noexcept;
    MYSQL_STMT* GuardaConsulta(std::string clave, SentenciaPtr st);
    void OlvidaConsulta(std::string_view clave) noexcept;
    size_t Consultas() const noexcept { return consultas_.size(); }

private:
    using Guardada = std::pair<std::string, SentenciaPtr>;

    MysqlPtr mysql_;  // first: closed after the statements
    std::unordered_map<std::string, std::vector<std::string>> generadas_;
    std::unordered_map<std::string, SentenciaPtr> inserciones_;
    std::list<Guardada> consultas_;  // the most recently used first
    std::unordered_map<std::string_view, std::list<Guardada>::iterator> indiceConsultas_;  // keys into consultas_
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
