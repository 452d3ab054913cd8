// main of the window tests on Win32: the window system prepared as the
// program prepares it, and the process end in test mode.
#include <gtest/gtest.h>

#include "platform/gui/Fin.h"
#include "platform/windows/gui/Ventana.h"

int main(int argc, char** argv) {
    plataforma::win32::PreparaInterfaz();
    plataforma::FijaModoPruebaFin(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
