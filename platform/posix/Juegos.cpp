/*
 * Converts text from a named encoding to UTF-8 with iconv, putting "?" for each byte it cannot
 * convert; an encoding iconv does not know gives nullopt.
 */
#include "platform/Juegos.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace plataforma {

namespace {
struct CierraIconv {
    void operator()(void* d) const noexcept { iconv_close(static_cast<iconv_t>(d)); }
};
} // namespace

std::optional<std::string> AUtf8Desde(std::string_view bytes, const std::string& codificacion) {
    iconv_t d = iconv_open("UTF-8", codificacion.c_str());
    if (d == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Taken over only after the check for -1, so iconv_close never gets a failed descriptor.
    std::unique_ptr<void, CierraIconv> dueno(d);

    std::string s;
    char buffer[256];
    char* entrada = const_cast<char*>(bytes.data());
    size_t quedan = bytes.size();
    while (quedan > 0) {
        char* salida = buffer;
        size_t libre = sizeof buffer;
        const size_t r = iconv(d, &entrada, &quedan, &salida, &libre);
        s.append(buffer, static_cast<size_t>(salida - buffer));
        // E2BIG only means the buffer is full: its bytes are already in s, and the next turn goes
        // on from entrada.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {  // EILSEQ, EINVAL: one byte with no twin
            s += '?';
            ++entrada;
            --quedan;
        }
    }
    return s;
}

} // namespace plataforma
