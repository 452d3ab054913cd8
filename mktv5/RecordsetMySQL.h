#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "mktv5/ConexionMySQL.h"
#include "mktv5/ConsultaParametrizada.h"
#include "platform/Recordset.h"

namespace mktv5 {

// How a column's values travel in the binary protocol, both ways.
enum class Clase : uint8_t { Entero, Real4, Real8, Decimal, Texto, Binario, Bits, Tiempo };
struct Tipo {
    Clase clase = Clase::Texto;
    bool sinSigno = false;
    enum_field_types campo = MYSQL_TYPE_STRING;  // the server's type
};

// A DATE, TIME, DATETIME or TIMESTAMP as the server sent it; hora may reach 838.
struct Tiempo {
    uint32_t microsegundo = 0;
    uint32_t hora = 0;
    uint16_t anio = 0;
    uint8_t mes = 0, dia = 0, minuto = 0, segundo = 0;
    bool negativo = false;
    plataforma::FechaHora::Clase clase = plataforma::FechaHora::Clase::Fecha;
};

// One value, kept as it came so that copying it is exact: integers and BIT as
// 64-bit, FLOAT as float, DECIMAL as its text, strings as their bytes.
using Celda = std::variant<std::monostate, int64_t, uint64_t, float, double, Tiempo, std::string>;

struct Columna {
    std::string nombre;      // as the query names it
    std::string nombreReal;  // in the table, for the INSERT
    Tipo tipo;
};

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
    // Runs `sql` (one SELECT). `tabla` is where new rows go; empty when the
    // query names no plain table.
    static std::shared_ptr<RecordsetMySQL> Abre(std::shared_ptr<EstadoConexion> conexion,
                                                const std::string& sql, std::string tabla);
    // The same through a statement the connection keeps: `consulta` is `sql`
    // with its literals as parameters. Rows, values, names and errors are
    // those `sql` gives as written.
    static std::shared_ptr<RecordsetMySQL> Abre(std::shared_ptr<EstadoConexion> conexion,
                                                const std::string& sql, const ConsultaParametrizada& consulta,
                                                std::string tabla);

    bool Eof() const override;
    plataforma::Campos& Fields() override;
    int32_t RecordCount() const override;
    void AddNew() override;
    void MoveNext() override;
    void Update() override;

    void Cierra() noexcept;
    // Every field of the source's current row into this recordset's new row.
    void CopiaDe(const RecordsetMySQL& origen);

    // For the fields.
    size_t Columnas() const noexcept { return columnas_.size(); }
    const Columna& ColumnaN(size_t i) const { return columnas_[i]; }
    // Index of a column by name, without regard to case; npos when missing.
    size_t Indice(const std::string& nombre, size_t probable = 0) const noexcept;
    plataforma::Valor ValorDe(size_t i) const;

private:
    RecordsetMySQL(std::shared_ptr<EstadoConexion> conexion, std::string tabla)
        : conexion_(std::move(conexion)), tabla_(std::move(tabla)), campos_(*this) {}
    void abierto() const;
    // Stores and reads every row of the executed statement.
    void lee(MYSQL_STMT* st);
    // The value and its type of column i in the current row (the new one while adding).
    std::pair<const Celda*, const Tipo*> actual(size_t i) const;

    struct Asignado {
        Tipo tipo;
        Celda valor;
    };

    std::shared_ptr<EstadoConexion> conexion_;
    std::string tabla_;
    std::vector<Columna> columnas_;
    std::vector<Celda> celdas_;  // row after row
    size_t filas_ = 0;
    size_t pos_ = 0;
    bool cerrado_ = false;
    std::optional<std::vector<std::optional<Asignado>>> nueva_;  // between AddNew and Update
    CamposMySQL campos_;
};

} // namespace mktv5
