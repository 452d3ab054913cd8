/*
 * Looks the collation number up in the connector's character set table and has the platform's
 * converter turn the bytes into UTF-8, returning them unchanged when either step fails.
 */
#include "mktv5/TextoUtf8.h"

#include <mysql.h>

#include "platform/Juegos.h"

namespace mktv5 {

std::string AUtf8(std::string_view bytes, unsigned juego) {
    const MARIADB_CHARSET_INFO* c = mariadb_get_charset_by_nr(juego);
    if (bytes.empty() || !c || !c->csname || !c->encoding || !*c->encoding) return std::string(bytes);
    const std::string_view nombre = c->csname;
    // A prefix test, so that utf8, utf8mb3 and utf8mb4 all skip the conversion.
    if (nombre.starts_with("utf8") || nombre == "binary") return std::string(bytes);
    // The servers' latin1 is Windows-1252, € included.
    auto texto = plataforma::AUtf8Desde(bytes, nombre == "latin1" ? "CP1252" : c->encoding);
    return texto ? *texto : std::string(bytes);
}

} // namespace mktv5
