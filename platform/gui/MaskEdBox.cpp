#include "platform/gui/MaskEdBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include <optional>

#include "platform/gui/CodigoDeTecla.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"

namespace plataforma {

namespace {
// The mask as Qt's line edit reads it, each place taking the prompt too:
// the rules decide what is typed, and a text they give back (a prompt
// between digits) stays as it is.
QString mascaraQt(const std::string& mascara) {
    static const QString especiales = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString qt;
    const QString m = QString::fromStdString(mascara);
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        switch (c.unicode()) {
        case '#': case '9': qt += u'0'; break;
        case '?': qt += u'a'; break;
        case 'A': qt += u'n'; break;
        case 'a': qt += u'n'; break;
        case '&': qt += u'x'; break;
        case 'C': qt += u'x'; break;
        case '\\':
            if (i + 1 < m.size()) ++i;
            [[fallthrough]];
        default:
            if (especiales.contains(m[i])) qt += u'\\';
            qt += m[i];
        }
    }
    return qt + u';' + QChar(EdicionConMascara::Indicador);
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
// AltGr is Ctrl+Alt.
int16_t estadoShift(Qt::KeyboardModifiers mods) {
    const bool altGr = mods & Qt::GroupSwitchModifier;
    return static_cast<int16_t>(((mods & Qt::ShiftModifier) ? 1 : 0) |
                                ((mods & Qt::ControlModifier) || altGr ? 2 : 0) |
                                ((mods & Qt::AltModifier) || altGr ? 4 : 0));
}
bool esLaAdelantada(const QKeyEvent* e) {
    const auto& b = adelantada();
    return b && b->marca == e->timestamp() && b->tecla == e->key() && b->mods == e->modifiers();
}
} // namespace

MaskEdBox::MaskEdBox(QWidget* padre) : QLineEdit(padre) {}

void MaskEdBox::Mask(const std::string& mascara) {
    reglas_.Mascara(mascara);
    setInputMask(mascara.empty() ? QString() : mascaraQt(mascara));
    escribe();
}

void MaskEdBox::lee() const {
    const int cursor = cursorPosition();
    int ancla = cursor;
    if (hasSelectedText()) ancla = selectionStart() == cursor ? selectionEnd() : selectionStart();
    reglas_.Sincroniza(displayText().toStdU16String(), ancla, cursor);
}

void MaskEdBox::escribe() {
    const QString texto = QString::fromStdU16String(reglas_.Texto());
    if (displayText() != texto) setText(texto);
    // setSelection puts the cursor where it is told; setCursorPosition
    // would step it over a literal.
    setSelection(reglas_.Ancla(), reglas_.Cursor() - reglas_.Ancla());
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
    int16_t shift = estadoShift(e->modifiers());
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
    const int16_t shift = estadoShift(mods);
    // The character, as the key's character message would bring it.
    // Delete brings no character.
    const QString texto = e->text();
    const bool conCaracter = texto.size() == 1 && texto[0].unicode() > 0 && texto[0].unicode() < 256 &&
                             texto[0].unicode() != 0x7f;
    if (!conCaracter) {
        lee();
        if (reglas_.TrasKeyDown(original, codigo, shift)) escribe();
        else QLineEdit::keyPressEvent(e);
        return;
    }
    if (codigo != original) {
        lee();
        reglas_.TrasKeyDown(original, codigo, shift);
        escribe();
    }
    int16_t ascii = static_cast<int16_t>(texto[0].unicode());
    const int16_t asciiOriginal = ascii;
    if (KeyPress) {
        KeyPress(ascii);
        if (!yo) return;
    }
    const bool comoVino = ascii == asciiOriginal && codigo == original;
    // With Ctrl, with or without Shift, a character is a shortcut's (Ctrl+Backspace
    // deletes a word) and types nothing.
    const Qt::KeyboardModifiers sinTeclado = mods & ~Qt::KeypadModifier;
    if (comoVino &&
        (sinTeclado == Qt::ControlModifier || sinTeclado == (Qt::ControlModifier | Qt::ShiftModifier))) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    lee();
    if (reglas_.TrasKeyPress(asciiOriginal, ascii, codigo != original)) escribe();
    else QLineEdit::keyPressEvent(e);
}

} // namespace plataforma
