#include "mktv5/TextoUtf8.h"

#include <iconv.h>
#include <mysql.h>

#include <cerrno>
#include <memory>

namespace mktv5 {

namespace {
struct CierraIconv {
    void operator()(void* d) const noexcept { iconv_close(static_cast<iconv_t>(d)); }
};
} // namespace

std::string AUtf8(std::string_view bytes, unsigned juego) {
    const MARIADB_CHARSET_INFO* c = mariadb_get_charset_by_nr(juego);
    if (bytes.empty() || !c || !c->csname || !c->encoding || !*c->encoding) return std::string(bytes);
    const std::string_view nombre = c->csname;
    if (nombre.starts_with("utf8") || nombre == "binary") return std::string(bytes);
    // The servers' latin1 is Windows-1252, € included.
    iconv_t d = iconv_open("UTF-8", nombre == "latin1" ? "CP1252" : c->encoding);
    if (d == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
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
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {  // EILSEQ, EINVAL: one byte with no twin
            s += '?';
            ++entrada;
            --quedan;
        }
    }
    return s;
}

} // namespace mktv5
