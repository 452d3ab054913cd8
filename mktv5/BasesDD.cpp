#include "components/BasesDD.h"

#include <cctype>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "mktv5/Componentes.h"
#include "mktv5/ConexionMySQL.h"
#include "mktv5/Espera.h"
#include "mktv5/RecordsetMySQL.h"

namespace mktv5 {

namespace {

using plataforma::Eleva;

// The table new rows go to: the clause's first word, when it is a plain
// name. Anything else (quotes, a dot, a comma, a subquery) gets none.
std::string_view tablaDe(std::string_view clausula) {
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t i = 0;
    while (i < clausula.size() && blanco(clausula[i])) ++i;
    size_t f = i;
    for (; f < clausula.size() && !blanco(clausula[f]); ++f) {
        // ASCII told by hand; what other bytes are is still the locale's to say.
        const auto c = static_cast<unsigned char>(clausula[f]);
        const bool enNombre = c < 0x80 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= '0' && c <= '9') ||
                                             c == '_' || c == '$'
                                       : std::isalnum(c) != 0;
        if (!enNombre) return {};
    }
    return clausula.substr(i, f - i);
}

// The object as the layer's own class, or null. The class is final: its
// type alone tells, without a dynamic_cast's walk on every call.
template <class T, class B>
T* propio(B* p) noexcept {
    static_assert(std::is_final_v<T> && std::is_base_of_v<B, T>);
    return p && typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
}

const std::shared_ptr<EstadoConexion>& estadoDe(BasesDD::RefConexion& cn) {
    auto* c = propio<ConexionMySQL>(&*cn);  // an empty holder raises 91
    if (!c) Eleva(plataforma::err::TiposNoCoinciden, "No coinciden los tipos: no es una conexión de BasesDD.");
    if (!c->estado || !c->estado->Abierta()) ElevaCerrado("la conexión");
    return c->estado;
}

RecordsetMySQL& recordsetDe(BasesDD::RefRecordset& rs) {
    auto* r = propio<RecordsetMySQL>(&*rs);
    if (!r) Eleva(plataforma::err::TiposNoCoinciden, "No coinciden los tipos: no es una consulta de BasesDD.");
    return *r;
}

class BasesDDMySQL final : public BasesDD {
public:
    std::string BaseDatos() const override { return d_.base; }
    void BaseDatos(const std::string& v) override { d_.base = v; }
    std::string Contrasena() const override { return d_.contrasena.Texto(); }
    void Contrasena(const std::string& v) override { d_.contrasena = v; }
    std::string Usuario() const override { return d_.usuario; }
    void Usuario(const std::string& v) override { d_.usuario = v; }
    int32_t Puerto() const override { return d_.puerto; }
    void Puerto(int32_t v) override { d_.puerto = v; }
    std::string Servidor() const override { return d_.servidor; }
    void Servidor(const std::string& v) override { d_.servidor = v; }

    void CierraConsulta(RefRecordset& rs) override {
        if (rs.Vacio()) return;
        recordsetDe(rs).Cierra();
    }

    void CierraConexion(RefConexion& cn) override {
        if (cn.Vacio()) return;
        auto* c = propio<ConexionMySQL>(cn.get());
        if (!c) Eleva(plataforma::err::TiposNoCoinciden, "No coinciden los tipos: no es una conexión de BasesDD.");
        if (c->estado) c->estado->Cierra();
    }

    void AbreConsulta(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                      const std::string& campos, bool /*opcion*/, bool& encontrado) override {
        Pendiente nada;
        abre(rs, cn, clausula, campos, nada, encontrado);
    }

    void AbreConsultaMientras(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                              const std::string& campos, const std::function<void()>& mientras,
                              bool& encontrado) override {
        Pendiente tarea(mientras);
        try {
            abre(rs, cn, clausula, campos, tarea, encontrado);
        } catch (...) {
            tarea.Corre();  // a query that failed before it was sent
            throw;
        }
    }

    void AbreConexion(RefConexion& cn, const std::string& baseDatos, bool, bool, bool,
                      bool& exito) override {
        exito = false;
        cn.Libera();
        try {
            DatosConexion d = d_;
            d.base = baseDatos;
            cn = RefConexion(std::make_shared<ConexionMySQL>(Conecta(d)));
            fallo_ = plataforma::Error(0, "");
            exito = true;
        } catch (const plataforma::Error& e) {
            fallo_ = e;
        } catch (const std::bad_alloc&) {
            fallo_ = plataforma::Error(7, "Memoria insuficiente");
        } catch (...) {
            fallo_ = plataforma::Error(plataforma::err::BaseDeDatos, "No se pudo abrir la conexión.");
        }
    }

    void CopiaRegistro(RefRecordset& origen, RefRecordset& destino, const std::string&) override {
        RecordsetMySQL& o = recordsetDe(origen);
        recordsetDe(destino).CopiaDe(o);
    }

    plataforma::Error UltimoFallo() const override { return fallo_; }

private:
    void abre(RefRecordset& rs, RefConexion& cn, const std::string& clausula, const std::string& campos,
              Pendiente& mientras, bool& encontrado) {
        encontrado = false;
        const auto& estado = estadoDe(cn);
        const std::string_view tabla = tablaDe(clausula);
        // "*" leaves a table's invisible columns out, and whole rows take them too.
        const std::string* lista = &campos;
        if (campos == "*" && !tabla.empty())
            if (const auto& c = estado->Columnas(tabla); !c.todas.empty()) lista = &c.todas;
        auto nuevo = estado->Consultas().Abre(estado, *lista, clausula, tabla, mientras);
        encontrado = nuevo->RecordCount() > 0;
        // The recordset the holder let go of serves the session's next query
        // when nobody else holds it.
        std::shared_ptr<RecordsetMySQL> anterior;
        if (propio<RecordsetMySQL>(rs.get())) anterior = std::static_pointer_cast<RecordsetMySQL>(rs.compartido());
        rs = RefRecordset(std::move(nuevo));
        estado->Consultas().Devuelve(std::move(anterior));
    }

    DatosConexion d_;  // port 3306, everything else empty
    plataforma::Error fallo_{0, ""};
};

} // namespace

plataforma::Objeto* NuevoBasesDD() { return new BasesDDMySQL; }

} // namespace mktv5
