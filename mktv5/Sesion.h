#pragma once
#include <mysql.h>

namespace mktv5 {

// Puts a newly opened session in the state every query and insert of the
// component counts on, whatever the server's own defaults; raises the
// server's error when it refuses.
void IniciaSesion(MYSQL* m);

} // namespace mktv5
