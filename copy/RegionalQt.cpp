#include <QLocale>
#include <QString>

#include "copy/Regional.h"

namespace copia {

Regional LeeRegional() {
    QLocale local;
    Regional r;
    for (int m = 1; m <= 12; ++m) {
        QString nombre = local.monthName(m, QLocale::ShortFormat);
        // Some locale data writes the abbreviation with its period ("mar."):
        // the caption's date wants the bare abbreviation, as in 05/mar/2010.
        if (nombre.endsWith(u'.')) nombre.chop(1);
        r.meses[m - 1] = nombre.toStdString();
    }
    // The separator is the first mark between the fields of the short date.
    r.separador = "/";
    for (QChar c : local.dateFormat(QLocale::ShortFormat)) {
        if (c.isLetterOrNumber() || c.isSpace() || c == u'\'') continue;
        r.separador = QString(c).toStdString();
        break;
    }
    return r;
}

} // namespace copia
