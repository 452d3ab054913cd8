#pragma once
#include <windows.h>

#include <string>

namespace plataforma::win32 {

// Twips to pixels at 96 dots per inch.
constexpr int Px(int twips) { return twips / 15; }

// The classic dialog font, "MS Sans Serif" 9.75 point, regular; one for
// the whole run.
HFONT FuenteDeDialogo();

// A top-level window of its own class: fixed single border, caption with
// system menu and close button, no minimize or maximize button, a client
// area of the size given (pixels), centred on the screen, not shown yet.
// `datos` reaches the window procedure in WM_NCCREATE's CREATESTRUCTW.
HWND CreaVentana(const wchar_t* clase, WNDPROC procedimiento, const std::string& titulo, int ancho, int alto,
                 void* datos);

// A label (no focus, no access key: SS_NOPREFIX) and a push button whose
// caption's '&' marks its access key; both in the dialog font.
HWND CreaEtiqueta(HWND padre, int id, int izquierda, int arriba, int ancho, int alto,
                  const std::string& texto);
HWND CreaBoton(HWND padre, int id, int izquierda, int arriba, int ancho, int alto, const std::string& texto);

// A label that sizes itself to its text (AutoSize): one line as wide and
// as high as the text is in its font, from the same top left corner.
void AjustaAlTexto(HWND etiqueta);

// A caption as the window shows it: a character 13 alone breaks the line.
void FijaTexto(HWND control, const std::string& texto);

// Places a window, with its frame, in the centre of the work area.
void Centra(HWND ventana);

// Once per run: SendKeys acting on the active window.
void PreparaInterfaz();

// The focus to the next (or previous) control of the active window's tab
// chain, as a Tab (or Shift+Tab) would move it.
void MueveFoco(bool adelante);

// Form.Enabled = valor: a disabled window takes no input; its controls keep
// their colours, since only the window itself is disabled.
void Habilita(HWND ventana, bool valor);

// DoEvents: one pass over the pending messages, the dialog keys (Tab,
// Alt+letter, Enter on a button) included.
void DoEvents();

// The message loop, with the dialog keys, until WM_QUIT.
int Bucle();

} // namespace plataforma::win32
