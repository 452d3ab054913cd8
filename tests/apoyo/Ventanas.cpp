#include "tests/apoyo/Ventanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "frmPrincipal.h"
#include "platform/Automatizacion.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"

namespace prueba {

namespace {
std::string sinAmpersand(QString t) { return t.remove(QChar('&')).toStdString(); }
} // namespace

Respondedor::Respondedor(std::vector<std::string> respuestas)
    : respuestas_(std::move(respuestas)), reloj_(new QTimer) {
    QObject::connect(reloj_, &QTimer::timeout, [this] { revisa(); });
    reloj_->start(5);
}

Respondedor::~Respondedor() { delete reloj_; }

std::vector<std::string> Respondedor::Titulos() const {
    std::vector<std::string> t;
    for (const auto& c : cajas_) t.push_back(c.titulo);
    return t;
}

void Respondedor::revisa() {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caja || !caja->isVisible() || caja->property("prueba_respondida").toBool()) return;
    caja->setProperty("prueba_respondida", true);
    CajaMensaje c;
    c.titulo = caja->windowTitle().toStdString();
    c.texto = caja->text().toStdString();
    c.icono = caja->icon();
    c.modal = caja->isModal();
    c.ancho = caja->width();
    // buttons() is not in the order shown: left to right is.
    std::vector<std::pair<int, std::string>> orden;
    for (QAbstractButton* b : caja->buttons()) orden.emplace_back(b->x(), sinAmpersand(b->text()));
    std::sort(orden.begin(), orden.end());
    for (auto& [x, t] : orden) c.botones.push_back(t);
    if (caja->defaultButton()) c.porDefecto = sinAmpersand(caja->defaultButton()->text());

    QAbstractButton* pulsar = caja->defaultButton();
    if (cajas_.size() < respuestas_.size()) {
        const std::string& quiero = respuestas_[cajas_.size()];
        QAbstractButton* hallado = nullptr;
        for (QAbstractButton* b : caja->buttons())
            if (sinAmpersand(b->text()) == quiero) hallado = b;
        if (hallado) pulsar = hallado;
        else c.pulsado = "(no existe: " + quiero + ")";
    }
    if (!pulsar && !caja->buttons().isEmpty()) pulsar = caja->buttons().first();
    if (c.pulsado.empty() && pulsar) c.pulsado = sinAmpersand(pulsar->text());
    cajas_.push_back(c);
    if (AlMostrarse) AlMostrarse(cajas_.back());
    if (pulsar) pulsar->click();
    else caja->done(0);
}

void LimpiaEstado() {
    plataforma::ReiniciaFin();
    plataforma::ReiniciaPitidos();
    plataforma::RestauraClases();
    plataforma::FijaCarpetaComponentes("");
    modComun::LiberaObjetos();
}

void PruebaVentana::SetUp() { LimpiaEstado(); }
void PruebaVentana::TearDown() { LimpiaEstado(); }

bool Activa(QWidget& ventana) {
    if (ventana.isActiveWindow()) return true;
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}

bool CargaYMuestra(frmPrincipal& ventana) {
    ventana.Carga();
    if (plataforma::ProcesoTerminado()) return false;
    ventana.Muestra();
    if (!QTest::qWaitForWindowExposed(&ventana)) return false;
    return Activa(ventana);
}

} // namespace prueba
