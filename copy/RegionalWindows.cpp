#include "copy/Regional.h"
#include "platform/windows/Sistema.h"

namespace copia {

Regional LeeRegional() {
    const plataforma::windows::Regional s = plataforma::windows::LeeRegional();
    return {s.meses, s.separador};
}

} // namespace copia
