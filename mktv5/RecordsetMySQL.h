#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mktv5/ConexionMySQL.h"
#include "mktv5/Filas.h"
#include "mktv5/TiposMySQL.h"
#include "platform/Recordset.h"

namespace mktv5 {

class RecordsetMySQL;

class CampoMySQL final : public plataforma::Campo {
public:
    CampoMySQL(const RecordsetMySQL& rs, size_t i) : rs_(&rs), i_(i) {}
    const std::string& Name() const override;
    plataforma::Valor Value() const override;

private:
    const RecordsetMySQL* rs_;
    size_t i_;
};

class CamposMySQL final : public plataforma::Campos {
public:
    explicit CamposMySQL(RecordsetMySQL& rs) : rs_(rs) {}
    void Prepara(size_t columnas);
    int32_t Count() const override { return static_cast<int32_t>(campos_.size()); }
    plataforma::Campo& Item(int32_t indice) override;
    plataforma::Campo& Item(const std::string& nombre) override;

private:
    RecordsetMySQL& rs_;
    std::vector<CampoMySQL> campos_;
};

// Every row of one query, fetched at once; the statement is done with before
// the caller sees it. AddNew/Update insert into the queried table.
class RecordsetMySQL final : public plataforma::Recordset {
public:
    // Runs `sql` (one SELECT) as written. `tabla` is where new rows go;
    // empty when the query names no plain table.
    static std::shared_ptr<RecordsetMySQL> Abre(std::shared_ptr<EstadoConexion> conexion,
                                                const std::string& sql, std::string_view tabla);
    // The rows of `st`, a SELECT just executed on the session; into
    // `libre`, a recordset nobody else holds, when there is one, so that its
    // buffers serve again.
    static std::shared_ptr<RecordsetMySQL> Lee(std::shared_ptr<EstadoConexion> conexion, MYSQL_STMT* st,
                                               std::string_view tabla, std::shared_ptr<RecordsetMySQL> libre = nullptr);

    bool Eof() const override;
    plataforma::Campos& Fields() override;
    int32_t RecordCount() const override;
    void AddNew() override;
    void MoveNext() override;
    void Update() override;

    // Where new rows go; empty when the query names no plain table.
    const std::string& Tabla() const noexcept { return tabla_; }
    void Cierra() noexcept;
    // Lets go of the session, keeping the buffers for a later Lee.
    void Suelta() noexcept;
    // Every field of the source's current row into this recordset's new row.
    void CopiaDe(const RecordsetMySQL& origen);

    // For the fields.
    size_t Columnas() const noexcept { return filas_.columnas.size(); }
    const Columna& ColumnaN(size_t i) const { return filas_.columnas[i]; }
    // Index of a column by name, without regard to case; npos when missing.
    size_t Indice(const std::string& nombre, size_t probable = 0) const noexcept;
    plataforma::Valor ValorDe(size_t i) const;

private:
    RecordsetMySQL(std::shared_ptr<EstadoConexion> conexion, std::string_view tabla)
        : conexion_(std::move(conexion)), tabla_(tabla), campos_(*this) {}
    void abierto() const;
    // The value and its type of column i in the current row (the new one while adding).
    std::pair<const Celda*, const Tipo*> actual(size_t i) const;
    // Matches the source's columns to this recordset's and checks that each
    // holds the source's values, into pareo_; raises, keeping none, when one does not.
    void empareja(const RecordsetMySQL& origen, const ColumnasDeTabla& tabla);

    std::shared_ptr<EstadoConexion> conexion_;
    std::string tabla_;
    Filas filas_;
    size_t pos_ = 0;
    bool cerrado_ = false;
    std::optional<std::vector<std::optional<Asignado>>> nueva_;  // between AddNew and Update
    std::vector<std::optional<Asignado>> sobrante_;  // the last new row's, kept for its room
    std::vector<Celda> reserva_;  // the cells the last new row replaced, kept for their room
    CamposMySQL campos_;
    // CopiaDe's last match: where each source column goes, valid for the
    // two layouts and the table it was made for (0: none).
    struct Pareo {
        uint64_t origen = 0, propia = 0, tabla = 0;
        std::vector<size_t> destino;
    } pareo_;
};

} // namespace mktv5
