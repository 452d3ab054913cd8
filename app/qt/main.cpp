#include <QApplication>

#include "frmPrincipal.h"
#include "platform/Proceso.h"
#include "platform/gui/Interfaz.h"

// Starting the program loads the main window; its load step is the start-up.
int main(int argc, char** argv) {
    plataforma::ProtegeMemoria();  // before any password is read
    plataforma::PreparaDibujo();
    QApplication app(argc, argv);
    plataforma::PreparaInterfaz(app);
    frmPrincipal ventana;
    ventana.Carga();
    ventana.Muestra();
    return app.exec();
}
