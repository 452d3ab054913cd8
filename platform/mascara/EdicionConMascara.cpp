#include "platform/mascara/EdicionConMascara.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/mascara/Utf16.h"

namespace plataforma {

namespace {
constexpr int16_t Retroceso = 8, Fin = 35, Inicio = 36, Izquierda = 37, Derecha = 39, Suprimir = 46;
constexpr int16_t ConShift = 1, ConCtrlOAlt = 2 | 4;

// Latin-1 as the keyboard gives it; beyond it every character counts as a
// letter, which only a text set from the program can bring.
bool esDigito(char16_t c) { return c >= u'0' && c <= u'9'; }
bool esLetra(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    if (c < 0xAA) return false;
    if (c <= 0xFF) return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return true;
}
bool esImprimible(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD); }
} // namespace

void EdicionConMascara::Mascara(const std::string& mascara) {
    mascara_ = mascara;
    lugares_.clear();
    const std::u16string m = Utf16(mascara);
    for (size_t i = 0; i < m.size(); ++i) {
        switch (m[i]) {
        case u'#': case u'9': lugares_.push_back({Clase::Digito, 0}); break;
        case u'?': lugares_.push_back({Clase::LetraOIndicador, 0}); break;
        case u'A': lugares_.push_back({Clase::Alfanumerico, 0}); break;
        case u'a': lugares_.push_back({Clase::AlfanumericoOIndicador, 0}); break;
        case u'&': lugares_.push_back({Clase::Imprimible, 0}); break;
        case u'C': lugares_.push_back({Clase::ImprimibleOIndicador, 0}); break;
        case u'\\':
            if (i + 1 < m.size()) ++i;
            [[fallthrough]];
        default: lugares_.push_back({Clase::Literal, m[i]});
        }
    }
    texto_ = vacio(0, static_cast<int>(lugares_.size()));
    cursor_ = ancla_ = largo();
}

bool EdicionConMascara::vale(char16_t c, const Lugar& l) const {
    switch (l.clase) {
    case Clase::Literal: return false;
    case Clase::Digito: return esDigito(c);
    case Clase::Letra: return esLetra(c);
    case Clase::LetraOIndicador: return esLetra(c) || c == Indicador;
    case Clase::Alfanumerico: return esLetra(c) || esDigito(c);
    case Clase::AlfanumericoOIndicador: return esLetra(c) || esDigito(c) || c == Indicador;
    case Clase::Imprimible: return esImprimible(c) && c != Indicador;
    case Clase::ImprimibleOIndicador: return esImprimible(c);
    }
    return false;
}

std::u16string EdicionConMascara::vacio(int desde, int cuantos) const {
    std::u16string r;
    for (int i = desde; i < desde + cuantos; ++i)
        r += lugares_[i].clase == Clase::Literal ? lugares_[i].literal : Indicador;
    return r;
}

bool EdicionConMascara::cabe(const std::u16string& t) const {
    if (!ConMascara()) return true;
    if (t.size() != lugares_.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const Lugar& l = lugares_[i];
        if (l.clase == Clase::Literal ? t[i] != l.literal : !(t[i] == Indicador || vale(t[i], l)))
            return false;
    }
    return true;
}

std::string EdicionConMascara::Text() const { return Utf8(texto_); }

void EdicionConMascara::Text(const std::string& texto) {
    const std::u16string t = Utf16(texto);
    if (!cabe(t))
        Eleva(380, "El valor de la propiedad no es válido: \"" + texto +
                       "\" no se ajusta a la máscara " + mascara_);
    texto_ = t;
    cursor_ = ancla_ = largo();
}

int32_t EdicionConMascara::SelStart() const { return inicioSel(); }

// As a move of the cursor: a literal is stepped over the way it moves.
void EdicionConMascara::SelStart(int32_t inicio) { mueve(std::clamp(inicio, 0, largo()), false); }

int32_t EdicionConMascara::SelLength() const { return finSel() - inicioSel(); }

void EdicionConMascara::SelLength(int32_t largo) {
    ancla_ = inicioSel();
    cursor_ = std::clamp(ancla_ + std::max(largo, 0), ancla_, this->largo());
}

void EdicionConMascara::Sincroniza(const std::u16string& texto, int ancla, int cursor) {
    if (ConMascara() && texto.size() != lugares_.size()) return;
    texto_ = texto;
    ancla_ = std::clamp(ancla, 0, largo());
    cursor_ = std::clamp(cursor, 0, largo());
}

// The first place from pos on that takes a character (the end when none).
int EdicionConMascara::siguienteLibre(int pos) const {
    if (!ConMascara()) return pos;
    for (int i = pos; i < largo(); ++i)
        if (lugares_[i].clase != Clase::Literal) return i;
    return largo();
}

// The last place up to pos that takes a character (the start when none).
int EdicionConMascara::anteriorLibre(int pos) const {
    if (!ConMascara()) return pos;
    for (int i = std::min(pos, largo() - 1); i >= 0; --i)
        if (lugares_[i].clase != Clase::Literal) return i;
    return 0;
}

// The cursor never rests on a literal: it goes on past it the way it moves.
void EdicionConMascara::mueve(int pos, bool marca) {
    pos = std::clamp(pos, 0, largo());
    if (pos != cursor_) pos = pos > cursor_ ? siguienteLibre(pos) : anteriorLibre(pos);
    if (!marca) ancla_ = pos;
    cursor_ = pos;
}

void EdicionConMascara::quitaSeleccion() {
    const int i = inicioSel(), f = finSel();
    if (i == f) return;
    if (ConMascara()) texto_.replace(i, f - i, vacio(i, f - i));
    else texto_.erase(i, f - i);
    cursor_ = ancla_ = i;
}

void EdicionConMascara::BorraSeleccion() { quitaSeleccion(); }

// A place emptied by Backspace or Delete shows its prompt again; nothing
// moves into it.
void EdicionConMascara::retrocede() {
    if (inicioSel() != finSel()) return quitaSeleccion();
    if (cursor_ == 0) return;
    int c = cursor_ - 1;
    if (ConMascara()) {
        c = anteriorLibre(c);
        texto_.replace(c, 1, vacio(c, 1));
    } else {
        texto_.erase(c, 1);
    }
    cursor_ = ancla_ = c;
}

void EdicionConMascara::suprime() {
    if (inicioSel() != finSel()) return quitaSeleccion();
    if (cursor_ >= largo()) return;
    if (ConMascara()) texto_.replace(cursor_, 1, vacio(cursor_, 1));
    else texto_.erase(cursor_, 1);
}

void EdicionConMascara::inserta(char16_t c) { Pega(std::u16string(1, c)); }

// Typed from the cursor on: a literal is stepped over (or taken when it is
// the character typed); a character that does not fit its place goes to the
// next literal equal to it, or to the next place that takes it, leaving the
// places in between as they were; one that fits nowhere is dropped.
void EdicionConMascara::Pega(const std::u16string& texto) {
    quitaSeleccion();
    if (!ConMascara()) {
        texto_.insert(cursor_, texto);
        cursor_ = ancla_ = cursor_ + static_cast<int>(texto.size());
        return;
    }
    const int n = largo();
    std::u16string puesto;
    int i = cursor_;
    for (size_t k = 0; k < texto.size() && i < n;) {
        const char16_t c = texto[k];
        if (lugares_[i].clase == Clase::Literal) {
            puesto += lugares_[i].literal;
            if (c == lugares_[i].literal) ++k;
            ++i;
            continue;
        }
        if (vale(c, lugares_[i])) {
            puesto += c;
            ++i;
        } else {
            int j = i;
            while (j < n && !(lugares_[j].clase == Clase::Literal && lugares_[j].literal == c)) ++j;
            if (j < n) {
                // Typing a literal right after the same literal does not jump to the next one.
                const bool trasElMismo = i > 0 && lugares_[i - 1].clase == Clase::Literal &&
                                         lugares_[i - 1].literal == c;
                if (texto.size() != 1 || !trasElMismo) {
                    puesto += texto_.substr(i, j - i + 1);
                    i = j + 1;
                }
            } else {
                j = i;
                while (j < n && !(lugares_[j].clase != Clase::Literal && vale(c, lugares_[j]))) ++j;
                if (j < n) {
                    puesto += texto_.substr(i, j - i);
                    puesto += c;
                    i = j + 1;
                }
            }
        }
        ++k;
    }
    texto_.replace(cursor_, puesto.size(), puesto);
    cursor_ = ancla_ = siguienteLibre(cursor_ + static_cast<int>(puesto.size()));
}

bool EdicionConMascara::actuaTecla(int16_t codigo, int16_t shift) {
    if (shift & ConCtrlOAlt) return false;
    const bool marca = shift & ConShift;
    const bool conSeleccion = inicioSel() != finSel();
    switch (codigo) {
    case Inicio: mueve(0, marca); return true;
    case Fin: mueve(largo(), marca); return true;
    // Where an arrow without Shift drops a selection each system decides
    // its own way (at the selection's end, or a step from the cursor).
    case Izquierda:
        if (!marca && conSeleccion) return false;
        mueve(cursor_ - 1, marca);
        return true;
    case Derecha:
        if (!marca && conSeleccion) return false;
        mueve(cursor_ + 1, marca);
        return true;
    case Suprimir:
        if (marca) return false;  // Shift+Delete cuts
        suprime();
        return true;
    default: return false;
    }
}

bool EdicionConMascara::actuaCaracter(char16_t c) {
    if (c == Retroceso) {
        retrocede();
        return true;
    }
    if (c < 0x20 || c == 0x7F) return false;
    inserta(c);
    return true;
}

bool EdicionConMascara::TrasKeyDown(int16_t original, int16_t codigo, int16_t shift) {
    if (codigo == 0) return true;
    if (codigo == original) return actuaTecla(codigo, shift);
    // A changed key that is no key of these rules does nothing.
    if (codigo == Retroceso) actuaCaracter(u'\b');
    else actuaTecla(codigo, shift);
    return true;
}

bool EdicionConMascara::TrasKeyPress(int16_t original, int16_t caracter, bool teclaCambiada) {
    if (caracter == 0) return true;
    const bool propio = actuaCaracter(static_cast<char16_t>(static_cast<uint16_t>(caracter)));
    return propio || caracter != original || teclaCambiada;
}

} // namespace plataforma
