#include "platform/gui/Texto.h"

namespace plataforma {

QString ConSaltosDeLinea(const std::string& texto) {
    QString t = QString::fromStdString(texto);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    return t;
}

} // namespace plataforma
