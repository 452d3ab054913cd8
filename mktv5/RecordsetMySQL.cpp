/*
 * Keeps a query's rows in memory as one flat run of cells, lets the caller walk them and appends
 * new ones. Abre runs the query and Lee fills the buffers; a field holds no value but asks the
 * recordset for the current row's at each reading. AddNew opens a pending row, CopiaDe fills it
 * from another recordset, and Update inserts it through the session's cache and then adds it to
 * the rows. Cells and vectors are handed round between these steps so that repeated copies reuse
 * their memory.
 */
#include "mktv5/RecordsetMySQL.h"

#include <strings.h>

#include <limits>

#include "mktv5/MismosBytes.h"

namespace mktv5 {

using plataforma::Eleva;
using plataforma::Valor;

namespace {

[[noreturn]] void sinRegistro() {
    Eleva(errrs::SinRegistroActual,
          "No hay registro actual (BOF o EOF es True): la operación solicitada requiere un registro actual.");
}

// Has static life because actual hands out pointers: an unset column of the new row points here.
const Celda celdaNula;

} // namespace

// ---- fields

const std::string& CampoMySQL::Name() const { return rs_->ColumnaN(i_).nombre; }
Valor CampoMySQL::Value() const { return rs_->ValorDe(i_); }

// Lee calls this after each read. With the same number of columns the field objects stay where
// they are; otherwise they are rebuilt and references to the old ones are no longer valid.
void CamposMySQL::Prepara(size_t columnas) {
    if (campos_.size() == columnas) return;  // each field names only its recordset and number
    campos_.clear();
    campos_.reserve(columnas);
    for (size_t i = 0; i < columnas; ++i) campos_.emplace_back(rs_, i);
}

plataforma::Campo& CamposMySQL::Item(int32_t indice) {
    if (indice < 0 || static_cast<size_t>(indice) >= campos_.size())
        Eleva(errrs::NoEnColeccion,
              "No existe el campo número " + std::to_string(indice) + " en la consulta.");
    return campos_[static_cast<size_t>(indice)];
}

plataforma::Campo& CamposMySQL::Item(const std::string& nombre) {
    size_t i = rs_.Indice(nombre);
    if (i == std::string::npos)
        Eleva(errrs::NoEnColeccion, "No existe el campo «" + nombre + "» en la consulta.");
    // Indice searches the columns, but its result fits campos_ too, since Prepara made one field
    // per column.
    return campos_[i];
}

// ---- recordset

std::shared_ptr<RecordsetMySQL> RecordsetMySQL::Abre(std::shared_ptr<EstadoConexion> conexion,
                                                     const std::string& sql, std::string_view tabla) {
    MYSQL* m = conexion->Mysql();
    SentenciaPtr st(mysql_stmt_init(m));
    if (!st) ElevaDe(m);
    my_bool si = 1;
    // Has to be set before the result is stored, which is when the connector works out each
    // column's longest value.
    mysql_stmt_attr_set(st.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
    // Prepare and execute in one round trip.
    if (mariadb_stmt_execute_direct(st.get(), sql.data(), sql.size())) ElevaDe(st.get());
    return Lee(std::move(conexion), st.get(), tabla);
}

std::shared_ptr<RecordsetMySQL> RecordsetMySQL::Lee(std::shared_ptr<EstadoConexion> conexion, MYSQL_STMT* st,
                                                    std::string_view tabla, std::shared_ptr<RecordsetMySQL> libre) {
    std::shared_ptr<RecordsetMySQL> rs;
    // A count of 1 means this parameter is the only holder, so the caller must move its pointer
    // in; if it keeps a copy, a new recordset is made instead.
    if (libre && libre.use_count() == 1) {
        rs = std::move(libre);
        rs->Suelta();
        rs->conexion_ = std::move(conexion);
        if (rs->tabla_ != tabla) rs->tabla_.assign(tabla);  // mostly the same name again
        rs->cerrado_ = false;
    } else {
        rs.reset(new RecordsetMySQL(std::move(conexion), tabla));
    }
    // The rows come first because Prepara needs the column count they bring.
    LeeFilas(st, rs->filas_);
    rs->campos_.Prepara(rs->filas_.columnas.size());
    return rs;
}

void RecordsetMySQL::abierto() const {
    if (cerrado_) ElevaCerrado("la consulta");
}

// Swapping with empty vectors gives the cells' memory back, which clear() would not. A pending new
// row is dropped, not stored.
void RecordsetMySQL::Cierra() noexcept {
    cerrado_ = true;
    nueva_.reset();
    std::vector<Celda>().swap(filas_.celdas);
    std::vector<Celda>().swap(reserva_);
    filas_.cuantas = pos_ = 0;
    conexion_.reset();
}

// Unlike Cierra it does not mark the recordset closed: until Lee fills it again it reads as empty,
// with Eof true. A pending row is dropped here too.
void RecordsetMySQL::Suelta() noexcept {
    nueva_.reset();
    filas_.cuantas = pos_ = 0;  // the cells stay, for their room
    conexion_.reset();
}

bool RecordsetMySQL::Eof() const {
    abierto();
    return !nueva_ && pos_ >= filas_.cuantas;
}

plataforma::Campos& RecordsetMySQL::Fields() {
    abierto();
    return campos_;
}

int32_t RecordsetMySQL::RecordCount() const {
    abierto();
    if (filas_.cuantas > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Eleva(plataforma::err::Desbordamiento, "Desbordamiento");
    return static_cast<int32_t>(filas_.cuantas);
}

// The guess wins over an earlier column of the same name. With columns id, x, id, asking for "id"
// with probable 2 gives 2, while the default 0 gives 0; so copying between equal layouts keeps
// repeated names in their places.
size_t RecordsetMySQL::Indice(const std::string& nombre, size_t probable) const noexcept {
    const auto& columnas = filas_.columnas;
    // The same bytes are the same name in any case, and cost less to tell.
    if (probable < columnas.size()) {
        const std::string& c = columnas[probable].nombre;
        if (MismosBytes(c.data(), c.size(), nombre.data(), nombre.size()) ||
            ::strcasecmp(c.c_str(), nombre.c_str()) == 0)
            return probable;
    }
    for (size_t i = 0; i < columnas.size(); ++i)
        if (::strcasecmp(columnas[i].nombre.c_str(), nombre.c_str()) == 0) return i;
    return std::string::npos;
}

std::pair<const Celda*, const Tipo*> RecordsetMySQL::actual(size_t i) const {
    const auto& columnas = filas_.columnas;
    if (nueva_) {
        const auto& a = (*nueva_)[i];
        // The type is the one the value came with, which can differ from the column's own.
        if (a) return {&a->valor, &a->tipo};
        return {&celdaNula, &columnas[i].tipo};
    }
    if (pos_ >= filas_.cuantas) sinRegistro();
    // Rows lie one after another: with 4 columns, column 1 of row 2 is cell 2 * 4 + 1 = 9. i is
    // not checked here.
    return {&filas_.celdas[pos_ * columnas.size() + i], &columnas[i].tipo};
}

Valor RecordsetMySQL::ValorDe(size_t i) const {
    abierto();
    auto [celda, tipo] = actual(i);
    return AValor(*celda, *tipo);
}

void RecordsetMySQL::MoveNext() {
    abierto();
    // Update makes the stored row the current one, so the step below goes past it: with 3 rows
    // before, pos_ becomes 3 and then 4, and Eof is true.
    if (nueva_) Update();  // leaving a new row stores it
    if (pos_ >= filas_.cuantas) sinRegistro();
    ++pos_;
}

void RecordsetMySQL::AddNew() {
    abierto();
    if (tabla_.empty())
        Eleva(errrs::NoActualizable,
              "No se pueden agregar registros a esta consulta: no empieza por el nombre de una tabla.");
    if (!conexion_ || !conexion_->Abierta()) ElevaCerrado("la conexión");
    if (nueva_) Update();  // a pending new row is stored first
    // Taken only after the Update above, which refills sobrante_. The assign then empties every
    // entry but keeps the vector's room.
    auto fila = std::move(sobrante_);
    fila.assign(filas_.columnas.size(), std::nullopt);
    nueva_.emplace(std::move(fila));
}

void RecordsetMySQL::CopiaDe(const RecordsetMySQL& origen) {
    abierto();
    origen.abierto();
    if (!nueva_)
        Eleva(errrs::NoPermitida, "Para copiar un registro, el destino necesita un registro nuevo (AddNew).");
    // Checked before the match, so a source past its end is reported as such and not as a column
    // problem.
    if (!origen.nueva_ && origen.pos_ >= origen.filas_.cuantas) sinRegistro();
    if (!conexion_) ElevaCerrado("la conexión");

    // The same columns on both sides and the same table: the match and its
    // checks stand.
    const ColumnasDeTabla& tabla = conexion_->Columnas(tabla_);
    const Pareo& p = pareo_;
    // 0 is tested by itself: a match that failed its checks must not pass even if this layout's
    // number were 0 too.
    if (p.propia == 0 || p.propia != filas_.disposicion || p.origen != origen.filas_.disposicion ||
        p.tabla != tabla.generacion)
        empareja(origen, tabla);
    const auto& destino = p.destino;
    if (reserva_.size() < filas_.columnas.size()) reserva_.resize(filas_.columnas.size());
    // A null in the source is still set as a value, with its type, so the INSERT names that
    // column; only columns the source lacks stay empty. If two source columns match the same one,
    // the later value stays.
    for (size_t i = 0; i < destino.size(); ++i) {
        auto [celda, tipo] = origen.actual(i);
        // Into the room of the cell the last new row replaced: a text as
        // long as the last one allocates nothing.
        Celda& sitio = reserva_[destino[i]];
        sitio = *celda;
        (*nueva_)[destino[i]].emplace(Asignado{*tipo, std::move(sitio)});
    }
}

void RecordsetMySQL::empareja(const RecordsetMySQL& origen, const ColumnasDeTabla& tabla) {
    Pareo& p = pareo_;
    p.propia = 0;  // until every check has passed

    // Every column is matched before any is written: a missing one leaves the new row as it was.
    const auto& columnas = origen.filas_.columnas;
    const size_t n = columnas.size();
    auto& destino = p.destino;
    destino.resize(n);
    for (size_t i = 0; i < n; ++i) {
        destino[i] = Indice(columnas[i].nombre, i);
        if (destino[i] == std::string::npos)
            Eleva(errrs::NoEnColeccion, "La tabla «" + tabla_ + "» no tiene la columna «" + columnas[i].nombre +
                                            "»; el registro no se copió.");
    }
    // A narrower mirror column would cut values silently (the session is
    // not strict): every column is checked before any value is taken.
    for (size_t i = 0; i < n; ++i) {
        const Columna& d = filas_.columnas[destino[i]];
        // A generated column may be narrower, since its value is never sent.
        if (Cabe(columnas[i].declarado, d.declarado) || EntreLasGeneradas(tabla.generadas, d.nombreReal)) continue;
        Eleva(errrs::TipoNoAdmitido,
              "La columna «" + d.nombre + "» de la tabla «" + tabla_ + "» del espejo es " +
                  NombreDeTipo(d.declarado) + " y no puede guardar todos los valores de la del origen, que es " +
                  NombreDeTipo(columnas[i].declarado) +
                  ": cambie la columna del espejo a ese tipo o a uno más amplio. El registro no se copió.");
    }
    p.origen = origen.filas_.disposicion;
    p.tabla = tabla.generacion;
    // Written last, as it is what makes the match valid; after a raise above it is still 0 and the
    // next CopiaDe matches again.
    p.propia = filas_.disposicion;
}

void RecordsetMySQL::Update() {
    abierto();
    if (!nueva_) return;  // nothing pending
    if (!conexion_) ElevaCerrado("la conexión");
    // Goes before any change here: if it raises, the new row is still pending and the rows are as
    // they were.
    conexion_->Inserciones().Inserta(*conexion_, tabla_, filas_.columnas, filas_.disposicion, *nueva_);

    // The stored row joins the recordset and becomes its current row.
    auto& celdas = filas_.celdas;
    // First cell of the new row: 2 rows of 3 columns put it at 6, so it takes cells 6 to 8. The
    // vector may already be longer, with cells left from an earlier read, and is therefore only
    // ever grown.
    const size_t fila = filas_.cuantas * filas_.columnas.size();
    if (celdas.size() < fila + nueva_->size()) celdas.resize(fila + nueva_->size());
    if (reserva_.size() < nueva_->size()) reserva_.resize(nueva_->size());
    for (size_t i = 0; i < nueva_->size(); ++i) {
        auto& a = (*nueva_)[i];
        Celda& c = celdas[fila + i];
        reserva_[i] = std::move(c);  // its room serves the next new row
        if (a)
            c = std::move(a->valor);
        else
            c = std::monostate();
    }
    // The old count is the new row's index: with 2 rows, pos_ becomes 2 and cuantas 3.
    pos_ = filas_.cuantas++;
    sobrante_ = std::move(*nueva_);
    nueva_.reset();
}

} // namespace mktv5
