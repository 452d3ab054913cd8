#include "platform/gui/MaskEdBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <optional>

#include "platform/Error.h"
#include "platform/gui/CodigoDeTecla.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"

namespace plataforma {

namespace {
constexpr QChar Indicador = u'_';

// The mask as Qt's line edit reads it.
QString mascaraQt(const std::string& mascara) {
    static const QString especiales = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString qt;
    const QString m = QString::fromStdString(mascara);
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        switch (c.unicode()) {
        case '#': case '9': qt += u'9'; break;
        case '?': qt += u'a'; break;
        case 'A': qt += u'N'; break;
        case 'a': qt += u'n'; break;
        case '&': qt += u'X'; break;
        case 'C': qt += u'x'; break;
        case '\\':
            if (i + 1 < m.size()) ++i;
            [[fallthrough]];
        default:
            if (especiales.contains(m[i])) qt += u'\\';
            qt += m[i];
        }
    }
    return qt + u';' + Indicador;
}

// For each place of the mask: the literal, or 0 and the test of a character.
struct Lugar {
    QChar literal;
    bool (*vale)(QChar);
};
std::vector<Lugar> lugares(const std::string& mascara) {
    std::vector<Lugar> l;
    const QString m = QString::fromStdString(mascara);
    for (qsizetype i = 0; i < m.size(); ++i) {
        switch (m[i].unicode()) {
        case '#': case '9': l.push_back({QChar(), [](QChar c) { return c >= u'0' && c <= u'9'; }}); break;
        case '?': l.push_back({QChar(), [](QChar c) { return c.isLetter(); }}); break;
        case 'A': case 'a': l.push_back({QChar(), [](QChar c) { return c.isLetterOrNumber(); }}); break;
        case '&': case 'C': l.push_back({QChar(), [](QChar c) { return c.isPrint(); }}); break;
        case '\\':
            if (i + 1 < m.size()) ++i;
            [[fallthrough]];
        default: l.push_back({m[i], nullptr});
        }
    }
    return l;
}

// An Alt key that Qt may take for an access key (Alt+P) reaches KeyDown at
// Qt's shortcut check, before the access key acts, as it goes down on the
// platform; its key event, when one follows, raises no second KeyDown.
struct BajadaAdelantada {
    QPointer<MaskEdBox> caja;
    quint64 marca;
    int tecla;
    Qt::KeyboardModifiers mods;
    int16_t codigo;
};
std::optional<BajadaAdelantada>& adelantada() {
    static std::optional<BajadaAdelantada> b;
    return b;
}
bool esLaAdelantada(const QKeyEvent* e) {
    const auto& b = adelantada();
    return b && b->marca == e->timestamp() && b->tecla == e->key() && b->mods == e->modifiers();
}
} // namespace

MaskEdBox::MaskEdBox(QWidget* padre) : QLineEdit(padre) {}

void MaskEdBox::Format(const std::string& formato) { formato_ = formato; }

void MaskEdBox::Mask(const std::string& mascara) {
    mascara_ = mascara;
    setInputMask(mascara.empty() ? QString() : mascaraQt(mascara));
}

std::string MaskEdBox::Text() const {
    return (mascara_.empty() ? text() : displayText()).toStdString();
}

void MaskEdBox::Text(const std::string& texto) {
    if (mascara_.empty()) {
        setText(QString::fromStdString(texto));
        return;
    }
    const auto l = lugares(mascara_);
    const QString t = QString::fromStdString(texto);
    bool cabe = t.size() == static_cast<qsizetype>(l.size());
    for (qsizetype i = 0; cabe && i < t.size(); ++i)
        cabe = l[i].vale ? (t[i] == Indicador || l[i].vale(t[i])) : t[i] == l[i].literal;
    if (!cabe)
        Eleva(380, "El valor de la propiedad no es válido: \"" + texto +
                       "\" no se ajusta a la máscara " + mascara_);
    setText(t);
}

int32_t MaskEdBox::SelStart() const {
    return static_cast<int32_t>(hasSelectedText() ? selectionStart() : cursorPosition());
}

void MaskEdBox::SelStart(int32_t inicio) {
    setCursorPosition(std::clamp<int>(inicio, 0, static_cast<int>(displayText().size())));
}

int32_t MaskEdBox::SelLength() const { return static_cast<int32_t>(selectedText().size()); }

void MaskEdBox::SelLength(int32_t largo) {
    const int inicio = SelStart();
    const int fin = std::clamp<int>(inicio + std::max(largo, 0), inicio,
                                    static_cast<int>(displayText().size()));
    setSelection(inicio, fin - inicio);
}

void MaskEdBox::SetFocus() { FijaFoco(*this); }

void MaskEdBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The window coming back (from another program, a message box or a
    // popup menu) is no focus change inside it.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    EjecutaManejador([this] {
        if (GotFocus) GotFocus();
    });
}

bool MaskEdBox::event(QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride) return QLineEdit::event(e);
    const bool hecho = QLineEdit::event(e);
    auto* k = static_cast<QKeyEvent*>(e);
    // A key the box takes for itself comes as a key event.
    if (!e->isAccepted() && (k->modifiers() & Qt::AltModifier)) {
        adelantada().reset();
        EjecutaManejador([this, k] {
            QPointer<MaskEdBox> yo(this);
            int16_t codigo = CodigoDeTeclaQt(k->key(), k->modifiers());
            bajada(k, codigo);
            if (yo) adelantada() = BajadaAdelantada{yo, k->timestamp(), k->key(), k->modifiers(), codigo};
        });
    }
    return hecho;
}

void MaskEdBox::bajada(const QKeyEvent* e, int16_t& codigo) {
    if (!KeyDown) return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    // AltGr is Ctrl+Alt.
    const bool altGr = mods & Qt::GroupSwitchModifier;
    int16_t shift = static_cast<int16_t>(((mods & Qt::ShiftModifier) ? 1 : 0) |
                                         ((mods & Qt::ControlModifier) || altGr ? 2 : 0) |
                                         ((mods & Qt::AltModifier) || altGr ? 4 : 0));
    KeyDown(codigo, shift);
}

void MaskEdBox::keyPressEvent(QKeyEvent* e) {
    EjecutaManejador([this, e] { procesaTecla(e); });
}

void MaskEdBox::procesaTecla(QKeyEvent* e) {
    QPointer<MaskEdBox> yo(this);
    const Qt::KeyboardModifiers mods = e->modifiers();
    const int16_t original = CodigoDeTeclaQt(e->key(), mods);
    int16_t codigo = original;
    if (esLaAdelantada(e)) {
        const BajadaAdelantada b = *adelantada();
        adelantada().reset();
        if (b.caja != this) return;  // it went down in a box that gave the focus away
        codigo = b.codigo;
    } else {
        bajada(e, codigo);
        if (!yo) return;
    }
    // The character, as the key's character message would bring it.
    // Delete brings no character.
    const QString texto = e->text();
    const bool conCaracter = texto.size() == 1 && texto[0].unicode() > 0 && texto[0].unicode() < 256 &&
                             texto[0].unicode() != 0x7f;
    if (!conCaracter) {
        if (codigo == 0) return;  // swallowed
        if (codigo == original) QLineEdit::keyPressEvent(e);
        else actuaTecla(codigo, mods);
        return;
    }
    if (codigo != original && codigo != 0) actuaTecla(codigo, mods);
    int16_t ascii = static_cast<int16_t>(texto[0].unicode());
    const int16_t asciiOriginal = ascii;
    if (KeyPress) {
        KeyPress(ascii);
        if (!yo) return;
    }
    if (ascii == 0) return;  // swallowed
    if (ascii == asciiOriginal && codigo == original) QLineEdit::keyPressEvent(e);
    else actuaCaracter(ascii);
}

// What the box does for a key it did not get from the keyboard.
void MaskEdBox::actuaTecla(int16_t codigo, Qt::KeyboardModifiers modificadores) {
    const int tecla = TeclaQtDeCodigo(codigo);
    if (tecla == Qt::Key_unknown) return;
    QString texto;
    if (tecla == Qt::Key_Delete) texto = QChar(0x7f);
    QKeyEvent ev(QEvent::KeyPress, tecla, modificadores & ~Qt::KeypadModifier, texto);
    // A character key's text comes with its KeyPress, not here.
    if (tecla >= Qt::Key_Space && tecla <= Qt::Key_ydiaeresis) return;
    QLineEdit::keyPressEvent(&ev);
}

void MaskEdBox::actuaCaracter(int16_t ascii) {
    int tecla = Qt::Key_unknown;
    switch (ascii) {
    case 8: tecla = Qt::Key_Backspace; break;
    case 9: tecla = Qt::Key_Tab; break;
    case 13: tecla = Qt::Key_Return; break;
    case 27: tecla = Qt::Key_Escape; break;
    default:
        if (ascii >= 32 && ascii < 256) tecla = QChar(ascii).toUpper().unicode();
    }
    QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier, QString(QChar(ascii)));
    QLineEdit::keyPressEvent(&ev);
}

} // namespace plataforma
