#include "mktv5/RecordsetMySQL.h"

#include <errmsg.h>
#include <strings.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

namespace mktv5 {

using plataforma::Eleva;
using plataforma::FechaHora;
using plataforma::Valor;

namespace {

Tipo tipoDe(const MYSQL_FIELD& f) {
    Tipo t;
    t.campo = f.type;
    t.sinSigno = (f.flags & UNSIGNED_FLAG) != 0;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
        t.clase = Clase::Entero;
        break;
    case MYSQL_TYPE_YEAR:
        t.clase = Clase::Entero;
        t.sinSigno = false;  // read as a plain number
        break;
    case MYSQL_TYPE_FLOAT:
        t.clase = Clase::Real4;
        break;
    case MYSQL_TYPE_DOUBLE:
        t.clase = Clase::Real8;
        break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        t.clase = Clase::Decimal;
        break;
    case MYSQL_TYPE_NEWDATE:
        t.campo = MYSQL_TYPE_DATE;
        t.clase = Clase::Tiempo;
        break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        t.clase = Clase::Tiempo;
        break;
    case MYSQL_TYPE_BIT:
        t.clase = Clase::Bits;
        break;
    default:  // strings, BLOBs, ENUM, SET, JSON, GEOMETRY
        t.clase = f.charsetnr == 63 ? Clase::Binario : Clase::Texto;
        break;
    }
    return t;
}

// Where one column's value lands when a row is fetched.
enum_field_types tipoDeBuffer(const Tipo& t) {
    switch (t.clase) {
    case Clase::Entero: return MYSQL_TYPE_LONGLONG;
    case Clase::Real4: return MYSQL_TYPE_FLOAT;
    case Clase::Real8: return MYSQL_TYPE_DOUBLE;
    case Clase::Tiempo: return t.campo;
    case Clase::Bits:
    case Clase::Binario: return MYSQL_TYPE_BLOB;
    case Clase::Decimal:
    case Clase::Texto: return MYSQL_TYPE_STRING;
    }
    return MYSQL_TYPE_STRING;
}

bool esTexto(Clase c) { return c == Clase::Decimal || c == Clase::Texto || c == Clase::Binario; }

size_t tamDeBuffer(const Tipo& t, const MYSQL_FIELD& f) {
    switch (t.clase) {
    case Clase::Entero:
    case Clase::Real8:
    case Clase::Bits: return 8;
    case Clase::Real4: return 4;
    case Clase::Tiempo: return sizeof(MYSQL_TIME);
    default: return f.max_length ? f.max_length : 1;
    }
}

Tiempo deMysql(const MYSQL_TIME& m, enum_field_types tipo) {
    Tiempo t;
    t.anio = static_cast<uint16_t>(m.year);
    t.mes = static_cast<uint8_t>(m.month);
    t.dia = static_cast<uint8_t>(m.day);
    t.hora = m.hour;
    t.minuto = static_cast<uint8_t>(m.minute);
    t.segundo = static_cast<uint8_t>(m.second);
    t.microsegundo = static_cast<uint32_t>(m.second_part);
    t.negativo = m.neg != 0;
    switch (tipo) {
    case MYSQL_TYPE_DATE: t.clase = FechaHora::Clase::Fecha; break;
    case MYSQL_TYPE_TIME:
        t.clase = FechaHora::Clase::Hora;
        t.hora = m.hour + m.day * 24;  // a TIME's days are hours past 24
        t.anio = t.mes = t.dia = 0;
        break;
    default: t.clase = FechaHora::Clase::FechaHora; break;
    }
    return t;
}

MYSQL_TIME aMysql(const Tiempo& t, enum_field_types tipo) {
    MYSQL_TIME m{};
    m.year = t.anio;
    m.month = t.mes;
    m.day = t.dia;
    m.hour = t.hora;
    m.minute = t.minuto;
    m.second = t.segundo;
    m.second_part = t.microsegundo;
    m.neg = t.negativo;
    switch (tipo) {
    case MYSQL_TYPE_DATE: m.time_type = MYSQL_TIMESTAMP_DATE; break;
    case MYSQL_TYPE_TIME:
        // The protocol carries hours past 24 as days.
        m.time_type = MYSQL_TIMESTAMP_TIME;
        m.day = t.hora / 24;
        m.hour = t.hora % 24;
        break;
    default: m.time_type = MYSQL_TIMESTAMP_DATETIME; break;
    }
    return m;
}

uint64_t deBits(const unsigned char* b, unsigned long n) {
    uint64_t v = 0;
    for (unsigned long i = 0; i < n; ++i) v = (v << 8) | b[i];
    return v;
}

Valor aValor(const Celda& c) {
    struct V {
        Valor operator()(std::monostate) const { return Valor(); }
        Valor operator()(int64_t v) const { return Valor(v); }
        Valor operator()(uint64_t v) const { return Valor(v); }
        Valor operator()(float v) const { return Valor(static_cast<double>(v)); }
        Valor operator()(double v) const { return Valor(v); }
        Valor operator()(const std::string& v) const { return Valor(v); }
        Valor operator()(const Tiempo& t) const {
            FechaHora f;
            f.clase = t.clase;
            f.anio = t.anio;
            f.mes = t.mes;
            f.dia = t.dia;
            f.hora = static_cast<int>(t.hora);
            f.minuto = t.minuto;
            f.segundo = t.segundo;
            f.microsegundo = t.microsegundo;
            f.negativo = t.negativo;
            return Valor(f);
        }
    };
    return std::visit(V{}, c);
}

[[noreturn]] void sinRegistro() {
    Eleva(errrs::SinRegistroActual,
          "No hay registro actual (BOF o EOF es True): la operación solicitada requiere un registro actual.");
}

std::string entreComillas(const std::string& nombre) {
    std::string s = "`";
    for (char c : nombre) {
        if (c == '`') s += '`';
        s += c;
    }
    return s + '`';
}

const Celda celdaNula;

// The connector refreshes a reused statement's types but keeps its column
// names: after a column is renamed it would still give the old one. The
// session's copy of what the server sent with this execution has the
// current names; when it cannot tell, the statement is not trusted.
bool nombresAlDia(MYSQL* m, MYSQL_STMT* st) {
    const unsigned n = mysql_stmt_field_count(st);
    if (m->field_count != n || !m->fields) return false;
    ResultadoPtr meta(mysql_stmt_result_metadata(st));
    if (!meta) return false;
    const MYSQL_FIELD* f = mysql_fetch_fields(meta.get());
    auto igual = [](const char* a, const char* b) {
        return std::string_view(a ? a : "") == std::string_view(b ? b : "");
    };
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD& g = m->fields[i];
        if (!igual(f[i].name, g.name) || !igual(f[i].org_name, g.org_name) || !igual(f[i].table, g.table) ||
            !igual(f[i].org_table, g.org_table) || !igual(f[i].db, g.db))
            return false;
    }
    return true;
}

// Whether the query as written may end otherwise than its kept statement
// did: any reason from the server (whose messages quote the text they were
// given) or metadata the statement cannot describe. A lost session is lost
// either way.
bool deNuevo(unsigned n) {
    return n < CR_MIN_ERROR || n == CR_NEW_STMT_METADATA || n == CR_INVALID_PARAMETER_NO;
}

} // namespace

// ---- fields

const std::string& CampoMySQL::Name() const { return rs_->ColumnaN(i_).nombre; }
Valor CampoMySQL::Value() const { return rs_->ValorDe(i_); }

void CamposMySQL::Prepara(size_t columnas) {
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
    return campos_[i];
}

// ---- recordset

std::shared_ptr<RecordsetMySQL> RecordsetMySQL::Abre(std::shared_ptr<EstadoConexion> conexion,
                                                     const std::string& sql, std::string tabla) {
    MYSQL* m = conexion->Mysql();
    std::shared_ptr<RecordsetMySQL> rs(new RecordsetMySQL(std::move(conexion), std::move(tabla)));

    SentenciaPtr st(mysql_stmt_init(m));
    if (!st) ElevaDe(m);
    my_bool si = 1;
    mysql_stmt_attr_set(st.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
    // Prepare and execute in one round trip.
    if (mariadb_stmt_execute_direct(st.get(), sql.data(), sql.size())) ElevaDe(st.get());
    rs->lee(st.get());
    return rs;
}

std::shared_ptr<RecordsetMySQL> RecordsetMySQL::Abre(std::shared_ptr<EstadoConexion> conexion,
                                                     const std::string& sql, const ConsultaParametrizada& consulta,
                                                     std::string tabla) {
    MYSQL* m = conexion->Mysql();
    EstadoConexion& cn = *conexion;

    // The same text with an integer where there was a text is another statement.
    std::string clave = consulta.sql;
    clave += '\0';
    for (const auto& l : consulta.literales) clave += std::holds_alternative<int64_t>(l) ? 'e' : 't';

    unsigned fallo = 0;  // the connector's number when the kept statement failed
    std::string mensaje;
    MYSQL_STMT* st = cn.BuscaConsulta(clave);
    if (!st) {
        SentenciaPtr nueva(mysql_stmt_init(m));
        if (!nueva) ElevaDe(m);
        my_bool si = 1;
        mysql_stmt_attr_set(nueva.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mysql_stmt_prepare(nueva.get(), consulta.sql.data(), consulta.sql.size())) {
            fallo = mysql_stmt_errno(nueva.get());
            mensaje = mysql_stmt_error(nueva.get());
        } else if (mysql_stmt_param_count(nueva.get()) != consulta.literales.size()) {
            fallo = CR_INVALID_PARAMETER_NO;  // never for a query Parametriza read right: run it as written
        } else {
            st = cn.GuardaConsulta(clave, std::move(nueva));
        }
    }

    if (st) {
        std::vector<MYSQL_BIND> p(consulta.literales.size());
        for (size_t k = 0; k < p.size(); ++k) {
            if (auto* e = std::get_if<int64_t>(&consulta.literales[k])) {
                p[k].buffer_type = MYSQL_TYPE_LONGLONG;
                p[k].buffer = const_cast<int64_t*>(e);
            } else {
                const auto& t = std::get<std::string>(consulta.literales[k]);
                p[k].buffer_type = MYSQL_TYPE_STRING;
                p[k].buffer = const_cast<char*>(t.data());
                p[k].buffer_length = t.size();
            }
        }
        if ((!p.empty() && mysql_stmt_bind_param(st, p.data())) || mysql_stmt_execute(st)) {
            fallo = mysql_stmt_errno(st);
            mensaje = mysql_stmt_error(st);
            cn.OlvidaConsulta(clave);
        } else if (!nombresAlDia(m, st)) {
            cn.OlvidaConsulta(clave);  // a table changed under it: read afresh below
        } else {
            std::shared_ptr<RecordsetMySQL> rs(new RecordsetMySQL(conexion, tabla));
            try {
                rs->lee(st);
            } catch (...) {
                fallo = mysql_stmt_errno(st);
                mensaje = mysql_stmt_error(st);
                cn.OlvidaConsulta(clave);
                if (fallo == 0 || !deNuevo(fallo)) throw;  // 0: not the connector's (our own, or memory)
                rs.reset();
            }
            if (rs) {
                // Keeps nothing of this result in the statement until its next use: the
                // connector frees stored rows only from a row position (and, with no rows,
                // a seek would leave it waiting for rows that never come).
                if (mysql_stmt_num_rows(st) > 0) mysql_stmt_data_seek(st, 0);
                mysql_stmt_free_result(st);
                return rs;
            }
        }
    }

    // The statement could not serve: the query as written says what happens,
    // with the server's own message (which quotes the query's text).
    if (!deNuevo(fallo))
        Eleva(static_cast<int32_t>(fallo), mensaje.empty() ? "Error de MariaDB sin mensaje." : mensaje);
    try {
        return Abre(std::move(conexion), sql, std::move(tabla));
    } catch (const plataforma::Error& e) {
        // A session lost meanwhile: the first reason is the telling one.
        if (fallo && fallo < CR_MIN_ERROR && e.Number() >= CR_MIN_ERROR && e.Number() <= CR_MAX_ERROR)
            Eleva(static_cast<int32_t>(fallo), mensaje.empty() ? "Error de MariaDB sin mensaje." : mensaje);
        throw;
    }
}

void RecordsetMySQL::lee(MYSQL_STMT* st) {
    RecordsetMySQL* rs = this;
    const unsigned n = mysql_stmt_field_count(st);
    if (n == 0) Eleva(plataforma::err::BaseDeDatos, "La consulta no devolvió columnas.");
    // A reused statement keeps the longest lengths of its earlier results:
    // this result's buffers are sized by this result alone.
    if (ResultadoPtr antes{mysql_stmt_result_metadata(st)}) {
        MYSQL_FIELD* g = mysql_fetch_fields(antes.get());
        for (unsigned i = 0; i < n; ++i) g[i].max_length = 0;
    }
    if (mysql_stmt_store_result(st)) ElevaDe(st);
    ResultadoPtr meta(mysql_stmt_result_metadata(st));
    if (!meta) ElevaDe(st);
    const MYSQL_FIELD* f = mysql_fetch_fields(meta.get());

    rs->columnas_.reserve(n);
    std::vector<size_t> desde(n);
    size_t total = 0;
    for (unsigned i = 0; i < n; ++i) {
        Columna c;
        c.nombre.assign(f[i].name, f[i].name_length);
        if (f[i].org_name && f[i].org_name_length)
            c.nombreReal.assign(f[i].org_name, f[i].org_name_length);
        else
            c.nombreReal = c.nombre;
        c.tipo = tipoDe(f[i]);
        desde[i] = total;
        total += (tamDeBuffer(c.tipo, f[i]) + 7) & ~size_t{7};
        rs->columnas_.push_back(std::move(c));
    }

    // One buffer for the row; std::max_align_t keeps MYSQL_TIME and numbers aligned.
    std::vector<std::max_align_t> area((total + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1);
    auto* base = reinterpret_cast<unsigned char*>(area.data());
    std::vector<MYSQL_BIND> b(n);
    std::vector<unsigned long> largo(n);
    std::vector<my_bool> nulo(n), truncado(n);
    for (unsigned i = 0; i < n; ++i) {
        const Tipo& t = rs->columnas_[i].tipo;
        b[i].buffer_type = tipoDeBuffer(t);
        b[i].buffer = base + desde[i];
        b[i].buffer_length = tamDeBuffer(t, f[i]);
        b[i].is_unsigned = t.sinSigno;
        b[i].length = &largo[i];
        b[i].is_null = &nulo[i];
        b[i].error = &truncado[i];
    }
    if (mysql_stmt_bind_result(st, b.data())) ElevaDe(st);

    const auto esperadas = mysql_stmt_num_rows(st);
    rs->celdas_.reserve(static_cast<size_t>(esperadas) * n);
    for (;;) {
        int r = mysql_stmt_fetch(st);
        if (r == MYSQL_NO_DATA) break;
        if (r == 1) ElevaDe(st);
        for (unsigned i = 0; i < n; ++i) {
            const Tipo& t = rs->columnas_[i].tipo;
            const unsigned char* v = base + desde[i];
            if (nulo[i]) {
                rs->celdas_.emplace_back();
                continue;
            }
            if (truncado[i]) {
                // Longer than the longest the server announced: fetch it whole.
                if (!esTexto(t.clase))
                    Eleva(plataforma::err::BaseDeDatos,
                          "El valor de la columna «" + rs->columnas_[i].nombre + "» no cabe en su tipo.");
                std::string s(largo[i], '\0');
                unsigned long l = 0;
                MYSQL_BIND c{};
                c.buffer_type = b[i].buffer_type;
                c.buffer = s.data();
                c.buffer_length = s.size();
                c.length = &l;
                if (mysql_stmt_fetch_column(st, &c, i, 0)) ElevaDe(st);
                rs->celdas_.emplace_back(std::move(s));
                continue;
            }
            switch (t.clase) {
            case Clase::Entero: {
                int64_t x;
                std::memcpy(&x, v, 8);
                if (t.sinSigno)
                    rs->celdas_.emplace_back(static_cast<uint64_t>(x));
                else
                    rs->celdas_.emplace_back(x);
                break;
            }
            case Clase::Real4: {
                float x;
                std::memcpy(&x, v, 4);
                rs->celdas_.emplace_back(x);
                break;
            }
            case Clase::Real8: {
                double x;
                std::memcpy(&x, v, 8);
                rs->celdas_.emplace_back(x);
                break;
            }
            case Clase::Tiempo:
                rs->celdas_.emplace_back(deMysql(*reinterpret_cast<const MYSQL_TIME*>(v), t.campo));
                break;
            case Clase::Bits:
                rs->celdas_.emplace_back(deBits(v, largo[i] < 8 ? largo[i] : 8));
                break;
            default:
                rs->celdas_.emplace_back(std::string(reinterpret_cast<const char*>(v), largo[i]));
                break;
            }
        }
        ++rs->filas_;
    }
    rs->campos_.Prepara(n);
}

void RecordsetMySQL::abierto() const {
    if (cerrado_) ElevaCerrado("la consulta");
}

void RecordsetMySQL::Cierra() noexcept {
    cerrado_ = true;
    nueva_.reset();
    std::vector<Celda>().swap(celdas_);
    filas_ = pos_ = 0;
    conexion_.reset();
}

bool RecordsetMySQL::Eof() const {
    abierto();
    return !nueva_ && pos_ >= filas_;
}

plataforma::Campos& RecordsetMySQL::Fields() {
    abierto();
    return campos_;
}

int32_t RecordsetMySQL::RecordCount() const {
    abierto();
    if (filas_ > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Eleva(plataforma::err::Desbordamiento, "Desbordamiento");
    return static_cast<int32_t>(filas_);
}

size_t RecordsetMySQL::Indice(const std::string& nombre, size_t probable) const noexcept {
    if (probable < columnas_.size() && ::strcasecmp(columnas_[probable].nombre.c_str(), nombre.c_str()) == 0)
        return probable;
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (::strcasecmp(columnas_[i].nombre.c_str(), nombre.c_str()) == 0) return i;
    return std::string::npos;
}

std::pair<const Celda*, const Tipo*> RecordsetMySQL::actual(size_t i) const {
    if (nueva_) {
        const auto& a = (*nueva_)[i];
        if (a) return {&a->valor, &a->tipo};
        return {&celdaNula, &columnas_[i].tipo};
    }
    if (pos_ >= filas_) sinRegistro();
    return {&celdas_[pos_ * columnas_.size() + i], &columnas_[i].tipo};
}

Valor RecordsetMySQL::ValorDe(size_t i) const {
    abierto();
    return aValor(*actual(i).first);
}

void RecordsetMySQL::MoveNext() {
    abierto();
    if (nueva_) Update();  // leaving a new row stores it
    if (pos_ >= filas_) sinRegistro();
    ++pos_;
}

void RecordsetMySQL::AddNew() {
    abierto();
    if (tabla_.empty())
        Eleva(errrs::NoActualizable,
              "No se pueden agregar registros a esta consulta: no empieza por el nombre de una tabla.");
    if (!conexion_ || !conexion_->Abierta()) ElevaCerrado("la conexión");
    if (nueva_) Update();  // a pending new row is stored first
    nueva_.emplace(columnas_.size());
}

void RecordsetMySQL::CopiaDe(const RecordsetMySQL& origen) {
    abierto();
    origen.abierto();
    if (!nueva_)
        Eleva(errrs::NoPermitida, "Para copiar un registro, el destino necesita un registro nuevo (AddNew).");
    if (!origen.nueva_ && origen.pos_ >= origen.filas_) sinRegistro();

    // Every column is matched before any is written: a missing one leaves the new row as it was.
    const size_t n = origen.columnas_.size();
    std::vector<size_t> destino(n);
    for (size_t i = 0; i < n; ++i) {
        destino[i] = Indice(origen.columnas_[i].nombre, i);
        if (destino[i] == std::string::npos)
            Eleva(errrs::NoEnColeccion, "La tabla «" + tabla_ + "» no tiene la columna «" +
                                            origen.columnas_[i].nombre + "»; el registro no se copió.");
    }
    for (size_t i = 0; i < n; ++i) {
        auto [celda, tipo] = origen.actual(i);
        (*nueva_)[destino[i]] = Asignado{*tipo, *celda};
    }
}

void RecordsetMySQL::Update() {
    abierto();
    if (!nueva_) return;  // nothing pending
    if (!conexion_) ElevaCerrado("la conexión");
    EstadoConexion& cn = *conexion_;
    cn.Mysql();

    // Generated columns are the mirror's to compute.
    const auto& generadas = cn.Generadas(tabla_);
    auto generada = [&](const std::string& c) {
        for (const auto& g : generadas)
            if (::strcasecmp(g.c_str(), c.c_str()) == 0) return true;
        return false;
    };
    auto& fila = *nueva_;
    std::vector<size_t> cols;
    cols.reserve(fila.size());
    std::string clave = tabla_;
    for (size_t j = 0; j < fila.size(); ++j) {
        if (!fila[j] || generada(columnas_[j].nombreReal)) continue;
        cols.push_back(j);
        clave += '\0';
        clave += columnas_[j].nombreReal;
    }

    MYSQL_STMT* st = cn.BuscaInsercion(clave);
    if (!st) {
        std::string sql = "INSERT INTO " + entreComillas(tabla_) + " (";
        for (size_t k = 0; k < cols.size(); ++k) {
            if (k) sql += ',';
            sql += entreComillas(columnas_[cols[k]].nombreReal);
        }
        sql += ") VALUES (";
        for (size_t k = 0; k < cols.size(); ++k) sql += k ? ",?" : "?";
        sql += ')';
        st = cn.Insercion(clave, sql);
    }

    std::vector<MYSQL_BIND> b(cols.size());
    std::vector<MYSQL_TIME> tiempos(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) {
        Asignado& a = *fila[cols[k]];
        MYSQL_BIND& p = b[k];
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    p.buffer_type = MYSQL_TYPE_NULL;
                } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                    p.buffer_type = MYSQL_TYPE_LONGLONG;
                    p.buffer = &v;
                    p.is_unsigned = std::is_same_v<T, uint64_t>;
                } else if constexpr (std::is_same_v<T, float>) {
                    p.buffer_type = MYSQL_TYPE_FLOAT;
                    p.buffer = &v;
                } else if constexpr (std::is_same_v<T, double>) {
                    p.buffer_type = MYSQL_TYPE_DOUBLE;
                    p.buffer = &v;
                } else if constexpr (std::is_same_v<T, Tiempo>) {
                    tiempos[k] = aMysql(v, a.tipo.campo);
                    p.buffer_type = a.tipo.campo;
                    p.buffer = &tiempos[k];
                } else {
                    // Binary values travel as BLOB so the server converts no character set.
                    p.buffer_type = a.tipo.clase == Clase::Decimal   ? MYSQL_TYPE_NEWDECIMAL
                                    : a.tipo.clase == Clase::Binario ? MYSQL_TYPE_BLOB
                                                                     : MYSQL_TYPE_STRING;
                    p.buffer = v.data();
                    p.buffer_length = v.size();
                }
            },
            a.valor);
    }
    if ((!b.empty() && mysql_stmt_bind_param(st, b.data())) || mysql_stmt_execute(st)) {
        plataforma::Error e(static_cast<int32_t>(mysql_stmt_errno(st)), mysql_stmt_error(st));
        if (e.Number() == 0) e = plataforma::Error(plataforma::err::BaseDeDatos, "La inserción falló sin más detalle.");
        cn.OlvidaInsercion(clave);
        throw e;
    }

    // The stored row joins the recordset and becomes its current row.
    for (auto& a : fila) {
        if (a)
            celdas_.push_back(std::move(a->valor));
        else
            celdas_.emplace_back();
    }
    pos_ = filas_++;
    nueva_.reset();
}

} // namespace mktv5
