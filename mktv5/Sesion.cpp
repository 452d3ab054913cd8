#include "mktv5/Sesion.h"

#include "mktv5/Mysql.h"

namespace mktv5 {

void IniciaSesion(MYSQL* m) {
    // - UTC, so that TIMESTAMP values travel as stored.
    // - The sql_mode dump tools reload with: a row the origin holds (a zero
    //   date, an ENUM's '' error value, a value a lax server clipped) goes
    //   into the mirror as it is, and an Id of 0 stays 0; with the 30th of
    //   February that a server allowing invalid dates kept. No other mode of
    //   the server's changes how a clause reads.
    // - Text comes in the bytes its column holds, in the column's own
    //   character set: a conversion would turn a byte with no Unicode twin
    //   into '?'. Clauses still go in utf8mb4.
    // - Each insert stored at once, and no server-wide row limit on a query.
    static constexpr char sql[] =
        "SET time_zone='+00:00', sql_mode='NO_AUTO_VALUE_ON_ZERO,ALLOW_INVALID_DATES',"
        " character_set_results=NULL, autocommit=1, sql_select_limit=18446744073709551615";
    if (mysql_real_query(m, sql, sizeof sql - 1)) ElevaDe(m);
}

} // namespace mktv5
