#pragma once
// Helpers for window tests: the real window and the real message boxes,
// answered by the test; Qt's offscreen platform on Linux, Win32 under Wine
// on Windows. The same test sources build on both.
//
// Link `prueba_ventanas` and `prueba_ventanas_main` (a main that prepares
// the window system as the program does, switches the process end to test
// mode and runs GoogleTest). Then:
//
//   class MiPrueba : public prueba::PruebaVentana {};   // fixture: clean state
//   TEST_F(MiPrueba, Algo) {
//       prueba::Respondedor r({"Sí"});          // answers the boxes, in order
//       frmPrincipal f;
//       ASSERT_TRUE(prueba::CargaYMuestra(f));  // Form_Load, shown, active
//       prueba::Clic(f.cmdProceder);
//       ASSERT_EQ(r.Cajas().size(), 2u);
//       EXPECT_EQ(r.Cajas()[0].titulo, "Proceder");
//       EXPECT_TRUE(plataforma::ProcesoTerminado());
//       EXPECT_EQ(plataforma::EstadoFin(), 0);
//   }
//
// The process end (plataforma::End) in test mode: nothing after it runs;
// plataforma::ProcesoTerminado() and plataforma::EstadoFin() (from
// "platform/gui/Fin.h") tell whether and with what status it ended.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/apoyo/CarpetaTemporal.h"  // window tests want their own folders too

class frmPrincipal;
#ifndef _WIN32
class QWidget;
#endif

namespace plataforma {
class Etiqueta;
class MaskEdBox;
} // namespace plataforma

namespace prueba {

// The icon a box shows.
enum class Icono { Ninguno, Informacion, Aviso, Critico, Pregunta };

// A message box as it was shown.
struct CajaMensaje {
    std::string titulo;
    std::string texto;                 // line breaks as "\n"
    Icono icono = Icono::Ninguno;
    std::vector<std::string> botones;  // texts in the order shown, "&" removed
    std::string porDefecto;            // text of the default button
    std::string pulsado;               // what the answerer pressed
    bool modal = false;                // the rest of the program waits on it
    int ancho = 0;                     // of the box as shown, in pixels
};

// While it lives, every modal message box that opens is recorded and
// answered with a click on one of its buttons: the first with
// respuestas[0], the next with respuestas[1], and so on (a button text:
// "Aceptar", "Sí", "No"). Once the answers are used up, a box gets its
// default button. A box without the asked-for button is recorded with
// pulsado "(no existe: X)" and closed with its default. When two live at
// once, one of them answers.
class Respondedor {
public:
    explicit Respondedor(std::vector<std::string> respuestas = {});
    ~Respondedor();
    Respondedor(const Respondedor&) = delete;
    Respondedor& operator=(const Respondedor&) = delete;

    const std::vector<CajaMensaje>& Cajas() const { return cajas_; }
    std::vector<std::string> Titulos() const;

    // Called for each box while it is up, before it is answered (to look at
    // the state of things at that moment).
    std::function<void(const CajaMensaje&)> AlMostrarse;

    // For the back end that watches the boxes: records a box seen and gives
    // the text of the button to press ("" when the box has none).
    std::string Anota(CajaMensaje caja);

    class Vigia;  // the back end's own watcher

private:
    std::vector<std::string> respuestas_;
    std::vector<CajaMensaje> cajas_;
    std::unique_ptr<Vigia> vigia_;
};

// Fixture: each test starts with the process running, no beeps, every class
// registered, components from the executable's folder and the start-up
// module's holders empty; the same is restored afterwards.
class PruebaVentana : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
void LimpiaEstado();

// What the program does on start: Form_Load, then (when the process did not
// end) the window shown centred and waited for until it is active, which
// runs Form_Activate. False when the process ended during the load.
bool CargaYMuestra(frmPrincipal& ventana);

// The window and its controls, as a person reaches them, on either target.
#ifdef _WIN32
using Control = HWND;
#else
using Control = QWidget*;
#endif
Control De(frmPrincipal& ventana);
Control De(plataforma::MaskEdBox& caja);
Control De(plataforma::Etiqueta& etiqueta);

// Makes a shown window the active one (and waits until the system says so).
bool Activa(frmPrincipal& ventana);
#ifndef _WIN32
bool Activa(QWidget& ventana);
#endif
// The control with the keyboard focus; none when no window of the test is active.
Control Foco();
bool Visible(Control control);
// The text a control shows (a window's title), line breaks as "\n".
std::string Mostrado(Control control);
// Form.Enabled.
bool Habilitada(frmPrincipal& ventana);
// A click on a button, as its own click() gives it.
void Clic(Control boton);
// The close request, as the title bar's close button gives it.
void Cierra(frmPrincipal& ventana);
// Runs `accion` at the next pass of the event loop (a box's or DoEvents').
void Encola(std::function<void()> accion);
// Whether a message box is up.
bool HayCaja();
// The platform's DoEvents, of either target.
void DoEvents();
// Lets events in until `condicion` holds; false after a generous wait.
bool EsperaA(const std::function<bool()>& condicion);

// Keys as the keyboard sends them to the active window; each has been
// handled when this returns.
enum class Tecla { Tab, Intro, Arriba, Abajo, Izquierda, Suprimir };
void Pulsa(Tecla tecla, bool mayusculas = false);
void Teclea(const char* texto);
// Alt with a letter, as for a command's access key.
void PulsaAlt(char letra);
// A click of the mouse's left button on the middle of a control.
void ClicEn(Control control);
// The focus to a control, as control.SetFocus gives it.
void DaFoco(Control control);

// A control as it is drawn now, each pixel as 0xRRGGBB.
struct Imagen {
    int ancho = 0, alto = 0;
    std::vector<uint32_t> pixeles;
    bool operator==(const Imagen&) const = default;
};
Imagen Foto(Control control);
// The colour the window's text is drawn in, as 0xRRGGBB.
uint32_t ColorDelTexto(frmPrincipal& ventana);

// Another window of the test's own, which takes the activation away.
class OtraVentana {
public:
    OtraVentana();
    ~OtraVentana();
    OtraVentana(const OtraVentana&) = delete;
    OtraVentana& operator=(const OtraVentana&) = delete;
    bool Activa();

private:
    Control ventana_;
};

} // namespace prueba
