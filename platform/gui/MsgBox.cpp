#include "platform/gui/MsgBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace plataforma {

int MsgBox(const std::string& texto, int botones, const std::string& titulo) {
    QString t = QString::fromStdString(texto);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox caja;
    caja.setWindowTitle(QString::fromStdString(titulo));
    caja.setText(t);
    caja.setTextFormat(Qt::PlainText);
    const int icono = botones & 0x70;
    caja.setIcon(icono == vb::Critical      ? QMessageBox::Critical
                 : icono == vb::Question    ? QMessageBox::Question
                 : icono == vb::Information ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
    if ((botones & 0x7) == vb::YesNo) {
        auto* si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        auto* no = caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        caja.setDefaultButton((botones & vb::DefaultButton2) ? no : si);
        caja.setEscapeButton(no);
        caja.exec();
        return caja.clickedButton() == si ? vb::Yes : vb::No;
    }
    auto* aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    caja.setDefaultButton(aceptar);
    caja.setEscapeButton(aceptar);
    caja.exec();
    return vb::OK;
}

} // namespace plataforma
