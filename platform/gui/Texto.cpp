#include "platform/gui/Texto.h"

namespace plataforma {

QString ConSaltosDeLinea(const std::string& texto) {
    QString t = QString::fromStdString(texto);
    // One pass: a progress caption goes through here for every row.
    qsizetype a = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c != u'\r')
            t[a++] = c;
        else if (i + 1 >= t.size() || t[i + 1] != u'\n')
            t[a++] = u'\n';
    }
    t.truncate(a);
    return t;
}

} // namespace plataforma
