// The copy's round-trip floors: the same statements the copy sends, straight
// through the connector, for bench_CopiaVentas to time beside it.
#include "bench/PisosCopia.h"

#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/apoyo/BaseDePrueba.h"

using namespace prueba;

namespace {

// Ends the process with status 1. Being noreturn, it lets the Indice functions finish on it
// without returning a value.
[[noreturn]] void Falla(const char* que, const char* error) {
    std::fprintf(stderr, "%s: %s\n", que, error);
    std::exit(1);
}

struct CierraSentencia {
    void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using Sentencia = std::unique_ptr<MYSQL_STMT, CierraSentencia>;
struct CierraResultado {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};

// A query in the binary protocol, as exact values need it: its rows stored,
// each fetched into buffers that serve as the parameters of an INSERT as they are.
class ConsultaBinaria {
public:
    // Prepared and run in one round trip, the statement closed afterwards.
    ConsultaBinaria(MYSQL* m, const std::string& sql) : propia_(mysql_stmt_init(m)), st_(propia_.get()) {
        my_bool si = 1;
        // Must be set before the rows are stored: storing them then works out each column's
        // max_length, from which Enlaza sizes its buffers.
        mysql_stmt_attr_set(st_, STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mariadb_stmt_execute_direct(st_, sql.data(), sql.size()) || mysql_stmt_store_result(st_))
            Falla("SELECT", mysql_stmt_error(st_));
        Enlaza();
    }
    // A statement prepared beforehand, run with one whole-number parameter.
    ConsultaBinaria(MYSQL_STMT* preparada, long long parametro) : st_(preparada) {
        MYSQL_BIND p{};
        // The parameter is sent as eight bytes read from this constructor's own argument, which
        // lives long enough because the statement is executed before it returns.
        p.buffer_type = MYSQL_TYPE_LONGLONG;
        p.buffer = &parametro;
        if (mysql_stmt_bind_param(st_, &p) || mysql_stmt_execute(st_) || mysql_stmt_store_result(st_))
            Falla("SELECT", mysql_stmt_error(st_));
        Enlaza();
    }
    ~ConsultaBinaria() {
        // A borrowed statement only gives up its result, so that it can be executed again. An
        // owned one is closed whole by propia_, which frees the result too.
        if (!propia_) mysql_stmt_free_result(st_);
    }
    // b_ holds addresses inside this object's own vectors; a copy would still point into the
    // original.
    ConsultaBinaria(const ConsultaBinaria&) = delete;
    ConsultaBinaria& operator=(const ConsultaBinaria&) = delete;

    // The caller owns the statement. It must be run on the connection it was prepared on, and must
    // be closed before that connection.
    static Sentencia Prepara(MYSQL* m, const std::string& sql) {
        Sentencia st(mysql_stmt_init(m));
        my_bool si = 1;
        mysql_stmt_attr_set(st.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mysql_stmt_prepare(st.get(), sql.data(), sql.size())) Falla("PREPARE", mysql_stmt_error(st.get()));
        return st;
    }

    // Counts the stored rows without fetching, so it can be asked before any Siguiente.
    bool Hay() const { return mysql_stmt_num_rows(st_) > 0; }
    // True only for a row fetched whole; the end of the rows and any other outcome both give
    // false. Each call overwrites the buffers of the previous row.
    bool Siguiente() { return mysql_stmt_fetch(st_) == 0; }
    int Indice(const char* nombre) const {
        for (unsigned i = 0; i < n_; ++i)
            if (nombres_[i] == nombre) return static_cast<int>(i);
        Falla("columna", nombre);
    }
    bool Nulo(int i) const { return nulo_[static_cast<size_t>(i)]; }
    long long Entero(int i) const {
        // Valid only for whole-number columns, which Enlaza widens to eight bytes, and only after
        // a successful Siguiente. Ask Nulo first where the column admits NULL, as the buffer then
        // holds no value of this row.
        long long v;
        std::memcpy(&v, datos_[static_cast<size_t>(i)].data(), sizeof v);
        return v;
    }
    unsigned Columnas() const { return n_; }
    MYSQL_BIND* Valores() { return b_.data(); }

private:
    // Gives each column a buffer, a length and a null mark, and binds them as the output of the
    // fetch. It needs the rows already stored, since max_length is known only then.
    void Enlaza() {
        std::unique_ptr<MYSQL_RES, CierraResultado> meta(mysql_stmt_result_metadata(st_));
        n_ = mysql_num_fields(meta.get());
        MYSQL_FIELD* f = mysql_fetch_fields(meta.get());
        // All the vectors take their final size before the loop, because b_ keeps addresses of
        // their elements and a later growth would move them.
        b_.resize(n_);
        largo_.resize(n_);
        nulo_.resize(n_);
        datos_.resize(n_);
        for (unsigned i = 0; i < n_; ++i) {
            // The names are copied, as the metadata is freed when this method returns.
            nombres_.emplace_back(f[i].name);
            enum_field_types t;
            size_t tam;
            switch (f[i].type) {
            // Every integer width becomes eight bytes, so Entero can read any of them the same
            // way: a TINY holding 5 arrives as an eight-byte 5.
            case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR: t = MYSQL_TYPE_LONGLONG; tam = 8; break;
            case MYSQL_TYPE_FLOAT: t = MYSQL_TYPE_FLOAT; tam = 4; break;
            case MYSQL_TYPE_DOUBLE: t = MYSQL_TYPE_DOUBLE; tam = 8; break;
            case MYSQL_TYPE_DATE: case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP: case MYSQL_TYPE_TIME:
                t = f[i].type; tam = sizeof(MYSQL_TIME); break;
            default:
                // Character set 63 is MySQL's binary one, so those bytes travel as a BLOB, with no
                // character set conversion.
                t = f[i].charsetnr == 63 ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                // The longest value in this result: texts of 3, 12 and 7 bytes give a buffer of
                // 12. The minimum of 1 keeps a valid address when all the values are empty or
                // NULL.
                tam = std::max<size_t>(1, f[i].max_length);
            }
            datos_[i].resize(tam);
            b_[i].buffer_type = t;
            b_[i].buffer = datos_[i].data();
            b_[i].buffer_length = tam;
            b_[i].is_unsigned = (f[i].flags & UNSIGNED_FLAG) != 0;
            // The fetch writes the length and the null mark here and the INSERT reads them from
            // the same place, so a NULL is copied as NULL and a short text with its own length.
            b_[i].length = &largo_[i];
            b_[i].is_null = &nulo_[i];
        }
        if (mysql_stmt_bind_result(st_, b_.data())) Falla("bind", mysql_stmt_error(st_));
    }

    Sentencia propia_;
    // The statement in use, whether owned by propia_ or borrowed. Declared after propia_, from
    // which the first constructor initialises it.
    MYSQL_STMT* st_;
    unsigned n_ = 0;
    std::vector<std::string> nombres_;
    std::vector<MYSQL_BIND> b_;
    std::vector<unsigned long> largo_;
    std::vector<my_bool> nulo_;
    std::vector<std::vector<unsigned char>> datos_;
};

// The floor in the binary protocol: each SELECT of the copy prepared once
// per connection and run with its Id as parameter, each INSERT prepared once
// per table and run with the fetched row as its parameters.
class PisoBinario {
public:
    PisoBinario(const std::string& origen, const std::string& espejo) : o_(Conecta(origen)), e_(Conecta(espejo)) {
        ticketEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM tickets WHERE Id=? LIMIT 1");
        lineas_ = ConsultaBinaria::Prepara(o_.get(), "SELECT * FROM ticketsdetalle WHERE IdTicket=?");
        lineaEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM ticketsdetalle WHERE Id=? LIMIT 1");
        stockEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM historicoalmacen WHERE Id=? LIMIT 1");
        stockOrigen_ = ConsultaBinaria::Prepara(o_.get(), "SELECT * FROM historicoalmacen WHERE Id=? LIMIT 1");
    }

    // Follows each ticket to its lines and each line to its stock row, inserting what the mirror
    // lacks. A ticket with two lines and two different stock rows, all absent from the mirror but
    // present in the origin, runs 13 statements: 2 for the ticket, 1 for its lines and 5 for each
    // line. With everything already there it runs 6.
    void Corre() {
        ConsultaBinaria tickets(o_.get(), "SELECT * FROM tickets WHERE Fecha>='2010-01-01' AND "
                                          "Fecha<='2010-12-31' ORDER BY Venta");
        const int id = tickets.Indice("Id");
        while (tickets.Siguiente()) {
            const long long idTicket = tickets.Entero(id);
            // The temporary ends with the condition, so its result is already freed when Inserta
            // runs.
            if (!ConsultaBinaria(ticketEspejo_.get(), idTicket).Hay()) Inserta("tickets", tickets);
            // Lives for one turn of the loop: its destructor frees the result before the next
            // ticket executes the same statement.
            ConsultaBinaria lineas(lineas_.get(), idTicket);
            const int idLinea = lineas.Indice("Id"), kardex = lineas.Indice("IdKardex");
            while (lineas.Siguiente()) {
                if (!ConsultaBinaria(lineaEspejo_.get(), lineas.Entero(idLinea)).Hay())
                    Inserta("ticketsdetalle", lineas);
                // A line without a stock row is finished here; Entero must not read a NULL.
                if (lineas.Nulo(kardex)) continue;
                if (ConsultaBinaria(stockEspejo_.get(), lineas.Entero(kardex)).Hay()) continue;
                ConsultaBinaria stock(stockOrigen_.get(), lineas.Entero(kardex));
                // A stock row that the origin lacks as well is passed over without an error.
                if (stock.Siguiente()) Inserta("historicoalmacen", stock);
            }
        }
    }

private:
    void Inserta(const std::string& tabla, ConsultaBinaria& fila) {
        // The first use of a table adds an empty entry, which is prepared below and kept for the
        // later rows of that table.
        Sentencia& st = inserciones_[tabla];
        if (!st) {
            std::string sql = "INSERT INTO " + tabla + " VALUES (";
            // Three columns give "?,?,?". With no column names in the statement, the mirror's
            // table must have the same columns in the same order as the origin's.
            for (unsigned i = 0; i < fila.Columnas(); ++i) sql += i ? ",?" : "?";
            sql += ')';
            st.reset(mysql_stmt_init(e_.get()));
            if (mysql_stmt_prepare(st.get(), sql.data(), sql.size())) Falla("PREPARE", mysql_stmt_error(st.get()));
        }
        // Bound again for every row, because fila may be a new object with buffers at other
        // addresses, as happens with the lines of each ticket.
        if (mysql_stmt_bind_param(st.get(), fila.Valores()) || mysql_stmt_execute(st.get()))
            Falla("INSERT", mysql_stmt_error(st.get()));
    }
    Mysql o_, e_;  // first: closed after the statements
    Sentencia ticketEspejo_, lineas_, lineaEspejo_, stockEspejo_, stockOrigen_;
    std::map<std::string, Sentencia> inserciones_;
};

// The same in the text protocol, for comparison only: cheaper per round
// trip here, but its FLOAT texts are not exact, so a copy cannot use it.
struct Resultado {
    MYSQL_RES* r = nullptr;
    explicit Resultado(MYSQL* m, const std::string& sql) {
        // A query that succeeds but leaves no result set to store also counts as a failure, so r
        // is never null after construction.
        if (mysql_real_query(m, sql.data(), sql.size()) != 0 || !(r = mysql_store_result(m)))
            Falla("SELECT", mysql_error(m));
    }
    ~Resultado() { mysql_free_result(r); }
    Resultado(const Resultado&) = delete;
    Resultado& operator=(const Resultado&) = delete;
};

class PisoTexto {
public:
    PisoTexto(const std::string& origen, const std::string& espejo) : o_(Conecta(origen)), e_(Conecta(espejo)) {}

    void Corre() {
        Resultado tickets(o_.get(), "SELECT * FROM tickets WHERE Fecha>='2010-01-01' AND Fecha<='2010-12-31' "
                                    "ORDER BY Venta");
        int id = Indice(tickets.r, "Id");
        // The result is stored whole on the client, so t stays valid, and the connection free for
        // other queries, while the lines are read.
        while (MYSQL_ROW t = mysql_fetch_row(tickets.r)) {
            std::string idTicket = t[id];
            if (!Hay(e_.get(), "SELECT * FROM tickets WHERE Id=" + idTicket + " LIMIT 1"))
                Inserta(tickets.r, t, "tickets");
            Resultado lineas(o_.get(), "SELECT * FROM ticketsdetalle WHERE IdTicket=" + idTicket);
            int idLinea = Indice(lineas.r, "Id"), kardex = Indice(lineas.r, "IdKardex");
            while (MYSQL_ROW l = mysql_fetch_row(lineas.r)) {
                if (!Hay(e_.get(), std::string("SELECT * FROM ticketsdetalle WHERE Id=") + l[idLinea] + " LIMIT 1"))
                    Inserta(lineas.r, l, "ticketsdetalle");
                // In this protocol a null pointer, not an empty text, stands for NULL.
                if (!l[kardex]) continue;
                // One text serves both servers: first to ask the mirror, then to read the row from
                // the origin.
                std::string almacen = std::string("SELECT * FROM historicoalmacen WHERE Id=") + l[kardex] + " LIMIT 1";
                if (Hay(e_.get(), almacen)) continue;
                Resultado stock(o_.get(), almacen);
                if (MYSQL_ROW s = mysql_fetch_row(stock.r)) Inserta(stock.r, s, "historicoalmacen");
            }
        }
    }

private:
    static int Indice(MYSQL_RES* r, const char* nombre) {
        MYSQL_FIELD* f = mysql_fetch_fields(r);
        for (unsigned i = 0; i < mysql_num_fields(r); ++i)
            if (std::string(f[i].name) == nombre) return static_cast<int>(i);
        Falla("columna", nombre);
    }
    static bool Hay(MYSQL* m, const std::string& sql) {
        Resultado r(m, sql);
        return mysql_num_rows(r.r) > 0;
    }
    void Inserta(MYSQL_RES* r, MYSQL_ROW fila, const char* tabla) {
        // The lengths are those of the last row fetched from r, so fila must be that row. The
        // checks made in between use results of their own and do not disturb it.
        unsigned long* largos = mysql_fetch_lengths(r);
        std::string sql = std::string("INSERT INTO ") + tabla + " VALUES (";
        std::vector<char> buf;
        for (unsigned i = 0; i < mysql_num_fields(r); ++i) {
            if (i) sql += ',';
            if (!fila[i]) {
                sql += "NULL";
                continue;
            }
            // Escaping can double every byte and adds a final zero: a value of 5 bytes needs 11.
            buf.resize(largos[i] * 2 + 1);
            unsigned long n = mysql_real_escape_string(e_.get(), buf.data(), fila[i], largos[i]);
            sql += '\'';
            // Appended by length, so a value with zero bytes inside is not cut short. Numbers are
            // quoted as well, and the server converts them to the column's type.
            sql.append(buf.data(), n);
            sql += '\'';
        }
        sql += ')';
        if (mysql_real_query(e_.get(), sql.data(), sql.size()) != 0) Falla("INSERT", mysql_error(e_.get()));
    }
    Mysql o_, e_;
};

} // namespace

// The object is a temporary, so each call includes opening both connections, preparing the five
// SELECTs and closing everything again.
void CorrePisoBinario(const std::string& origen, const std::string& espejo) { PisoBinario(origen, espejo).Corre(); }
void CorrePisoTexto(const std::string& origen, const std::string& espejo) { PisoTexto(origen, espejo).Corre(); }
