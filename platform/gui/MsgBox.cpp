#include "platform/gui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <vector>

#include "platform/gui/AnchoDeCaja.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Texto.h"

namespace plataforma {

int MsgBox(const std::string& texto, int botones, const std::string& titulo) {
    QMessageBox caja;
    caja.setWindowTitle(QString::fromStdString(titulo));
    caja.setTextFormat(Qt::PlainText);
    caja.setText(ConSaltosDeLinea(texto));
    const int icono = botones & 0x70;
    caja.setIcon(icono == vb::Critical      ? QMessageBox::Critical
                 : icono == vb::Question    ? QMessageBox::Question
                 : icono == vb::Information ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
    int respuesta = vb::OK;
    if ((botones & 0x7) == vb::YesNo) {
        // Access keys: S and N, alone or with Alt, as on a native box.
        auto* si = caja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        auto* no = caja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        caja.setDefaultButton((botones & vb::DefaultButton2) ? no : si);
        caja.setEscapeButton(no);
        DejaSitioAlTitulo(caja);  // after the buttons and icon: they lay the box out anew
        caja.exec();
        respuesta = caja.clickedButton() == si ? vb::Yes : vb::No;
    } else {
        auto* aceptar = caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja.setDefaultButton(aceptar);
        caja.setEscapeButton(aceptar);
        DejaSitioAlTitulo(caja);  // after the buttons and icon: they lay the box out anew
        caja.exec();
    }
    // The process may have ended while the box let events in.
    CompruebaFin();
    return respuesta;
}

void CierraCajasPendientes() {
    std::vector<QPointer<QMessageBox>> cajas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<QMessageBox*>(w); c && c->isVisible()) cajas.emplace_back(c);
    for (auto& c : cajas)
        if (c) c->done(0);
}

} // namespace plataforma
