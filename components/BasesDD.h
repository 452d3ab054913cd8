#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Error.h"
#include "platform/Objeto.h"
#include "platform/Recordset.h"
#include "platform/Ref.h"

namespace mktv5 {

// Access to one MySQL database: its connection data, connections,
// queries and the copy of a row between recordsets.
class BasesDD : public plataforma::Objeto {
public:
    using RefRecordset = plataforma::Ref<plataforma::Recordset>;
    using RefConexion = plataforma::Ref<plataforma::Conexion>;

    virtual std::string BaseDatos() const = 0;
    virtual void BaseDatos(const std::string& v) = 0;
    virtual std::string Contrasena() const = 0;
    virtual void Contrasena(const std::string& v) = 0;
    virtual std::string Usuario() const = 0;
    virtual void Usuario(const std::string& v) = 0;
    virtual int32_t Puerto() const = 0;
    virtual void Puerto(int32_t v) = 0;
    virtual std::string Servidor() const = 0;
    virtual void Servidor(const std::string& v) = 0;

    // Closes the recordset; nothing for a holder never filled.
    virtual void CierraConsulta(RefRecordset& rs) = 0;
    // Closes the connection; nothing for a holder never filled.
    virtual void CierraConexion(RefConexion& cn) = 0;
    // SELECT campos FROM clausula on the connection, into rs (replacing what
    // it held), standing on the first row. encontrado: at least one row.
    // A query the server rejects raises the server's number and message.
    virtual void AbreConsulta(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                              const std::string& campos, bool opcion, bool& encontrado) = 0;
    // AbreConsulta, with `mientras` run once before it returns or raises:
    // while the server works on the query when the connection can wait so,
    // else before the query is sent. What `mientras` raises goes up, the
    // holder unchanged and the connection usable.
    virtual void AbreConsultaMientras(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                                      const std::string& campos, const std::function<void()>& mientras,
                                      bool& encontrado) {
        mientras();
        AbreConsulta(rs, cn, clausula, campos, false, encontrado);
    }
    // Connects to Servidor:Puerto as Usuario/Contrasena on baseDatos.
    // Never raises: exito false on failure, the reason in UltimoFallo().
    virtual void AbreConexion(RefConexion& cn, const std::string& baseDatos, bool bandera1,
                              bool bandera2, bool bandera3, bool& exito) = 0;
    // Every field of the source's current row into the target's new row.
    virtual void CopiaRegistro(RefRecordset& origen, RefRecordset& destino,
                               const std::string& texto) = 0;

    // Why the last AbreConexion failed: the server's or driver's number and
    // reason (never the password).
    virtual plataforma::Error UltimoFallo() const = 0;
};

} // namespace mktv5
