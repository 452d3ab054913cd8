#include "platform/gui/AnchoDeCaja.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace plataforma {

int AnchoParaTitulo(const QString& titulo) {
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const QFontMetrics m(negrita);
    // Icon, iconify, maximize and close, each about a line high, and the
    // frame's margins.
    return m.horizontalAdvance(titulo) + 4 * (m.height() + 6) + 2 * m.height();
}

void DejaSitioAlTitulo(QMessageBox& caja) {
    // QMessageBox sizes itself from its layout's minimum width when shown;
    // a spacer row is the way to raise that minimum.
    auto* rejilla = qobject_cast<QGridLayout*>(caja.layout());
    if (!rejilla) return;
    rejilla->addItem(new QSpacerItem(AnchoParaTitulo(caja.windowTitle()), 0, QSizePolicy::Minimum,
                                     QSizePolicy::Fixed),
                     rejilla->rowCount(), 0, 1, rejilla->columnCount());
}

} // namespace plataforma
