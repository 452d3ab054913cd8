#include "platform/Proceso.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

// After the protection the kernel's own call says the process is not dumpable (no
// core file, no ptrace by unprivileged tools) and the core size is zero.
TEST(Proceso, ProtegeMemoriaLoDejaSinVolcado) {
    plataforma::ProtegeMemoria();
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    rlimit nucleo{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &nucleo), 0);
    EXPECT_EQ(nucleo.rlim_cur, 0u);
    // What the program reads of itself still works.
    EXPECT_FALSE(plataforma::CarpetaEjecutable().empty());
}
