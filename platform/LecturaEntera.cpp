#include "platform/LecturaEntera.h"

#include <algorithm>
#include <cstring>

namespace plataforma {

namespace {
// Wipes a buffer that may hold a secret, on every way out.
struct BorraAlSalir {
    std::string& s;
    ~BorraAlSalir() { BorraMemoria(s.data(), s.size()); }
};
} // namespace

std::string LeeHastaElFin(size_t previsto, size_t maximo,
                          const std::function<size_t(char* p, size_t n)>& lee) {
    std::string contenido(std::max<size_t>(1, std::min(maximo, previsto + 1)), '\0');
    BorraAlSalir borra{contenido};
    size_t usado = 0;
    for (;;) {
        if (usado == contenido.size()) {  // the file grew meanwhile
            if (usado >= maximo) break;
            std::string mayor(std::min(maximo, contenido.size() * 2), '\0');
            std::memcpy(mayor.data(), contenido.data(), usado);
            contenido.swap(mayor);
            BorraMemoria(mayor.data(), mayor.size());
        }
        const size_t n = lee(contenido.data() + usado, contenido.size() - usado);
        if (n == 0) break;
        usado += n;
    }
    contenido.resize(usado);
    std::string r;
    r.swap(contenido);  // the buffer itself, not a copy; nothing left to wipe
    return r;
}

} // namespace plataforma
