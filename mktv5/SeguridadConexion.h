#pragma once
// What a connection may reveal: which server names are taken, which login
// methods the password may go to, and TLS whenever the server offers it.
#include <functional>
#include <string>
#include <string_view>

#include "mktv5/Mysql.h"

namespace mktv5::seguridad {

// Whether a login method (as a server names it) never hands the password
// over in a form that can be read: a scramble, a signature, or the password
// under TLS or the server's RSA key. mysql_clear_password and dialog send it
// as it is.
bool MetodoPermitido(std::string_view metodo);

// The reason a server name is no host name, IPv4 or IPv6 address (the
// connector would read ';' and '=' as a list of hosts or as options); empty
// when it is one. An empty name is left to the connector.
std::string ProblemaDeServidor(std::string_view servidor);
// Raises CR_UNKNOWN_HOST with that reason, naming the settings to correct.
void CompruebaServidor(const std::string& servidor);

// Logs in with TLS when the server offers it (and without, when its TLS
// cannot be set up) and only through permitted methods. `nuevo` makes a handle with every other option set; `entra` runs
// mysql_real_connect on it. Returns the handle of the last attempt, open or
// (abierta false) holding its error; a server that asks for a method not permitted raises
// CR_PLUGIN_NOT_ALLOWED with the reason, before the password has left.
MysqlPtr Entra(const std::function<MysqlPtr()>& nuevo, const std::function<bool(MYSQL*)>& entra,
               const std::string& servidor, bool& abierta);

} // namespace mktv5::seguridad
