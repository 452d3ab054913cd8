// main of the window tests: the QApplication as the program makes it, and
// the process end in test mode.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plataforma::PreparaInterfaz(app);
    plataforma::FijaModoPruebaFin(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
