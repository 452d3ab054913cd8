#pragma once
// Helpers for window tests: real widgets on Qt's offscreen platform and the
// real message boxes, answered by the test.
//
// Link `prueba_ventanas` and `prueba_ventanas_main` (a main that makes the
// QApplication, prepares the platform as the program does, switches the
// process end to test mode and runs GoogleTest). Then:
//
//   class MiPrueba : public prueba::PruebaVentana {};   // fixture: clean state
//   TEST_F(MiPrueba, Algo) {
//       prueba::Respondedor r({"Sí"});          // answers the boxes, in order
//       frmPrincipal f;
//       ASSERT_TRUE(prueba::CargaYMuestra(f));  // Form_Load, shown, active
//       f.cmdProceder->click();
//       ASSERT_EQ(r.Cajas().size(), 2u);
//       EXPECT_EQ(r.Cajas()[0].titulo, "Proceder");
//       EXPECT_TRUE(plataforma::ProcesoTerminado());
//       EXPECT_EQ(plataforma::EstadoFin(), 0);
//   }
//
// The process end (plataforma::End) in test mode: nothing after it runs;
// plataforma::ProcesoTerminado() and plataforma::EstadoFin() (from
// "platform/gui/Fin.h") tell whether and with what status it ended. The
// beep counter is plataforma::Pitidos() ("platform/gui/Interfaz.h").
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/apoyo/CarpetaTemporal.h"  // window tests want their own folders too

class frmPrincipal;

namespace prueba {

// A message box as it was shown.
struct CajaMensaje {
    std::string titulo;
    std::string texto;                 // line breaks as "\n"
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    std::vector<std::string> botones;  // texts in the order shown, "&" removed
    std::string porDefecto;            // text of the default button
    std::string pulsado;               // what the answerer pressed
    bool modal = false;
    int ancho = 0;                     // of the box as shown, in pixels
};

// While it lives, every modal message box that opens is recorded and
// answered: the first with respuestas[0], the next with respuestas[1], and
// so on (a button text: "Aceptar", "Sí", "No"). Once the answers are used
// up, a box gets its default button. A box without the asked-for button is
// recorded with pulsado "(no existe: X)" and closed with its default.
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

private:
    void revisa();

    std::vector<std::string> respuestas_;
    std::vector<CajaMensaje> cajas_;
    QTimer* reloj_;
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

// Makes a shown window the active one (and waits until Qt says so).
bool Activa(QWidget& ventana);

} // namespace prueba
