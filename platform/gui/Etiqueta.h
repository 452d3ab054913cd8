#pragma once
#include <QImage>
#include <QEvent>
#include <QLabel>

#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Renglones.h"

namespace plataforma {

// A label (VB Label): its Caption shows each character 13 as a line break
// and reads back as it was given. A caption whose lines fit is drawn from
// pieces laid out once, and a new caption repaints only what changed, so a
// progress caption set for every row costs little.
class Etiqueta : public QLabel {
public:
    explicit Etiqueta(QWidget* padre = nullptr);
    ~Etiqueta() override;
    std::string Caption() const { return caption_; }
    void Caption(const std::string& texto);
    // Repaints what new captions changed. A pass of the event loop calls it
    // (DoEvents); a loop about to wait for events repaints them too, as
    // Windows paints a window when its queue runs empty.
    static void PintaPendientes();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Drawn from the pieces: plain text from the top left, as QLabel would.
    bool PorPiezas() const;
    QRect Zona() const;
    // Drawn straight on a window whose background is one plain colour: it
    // can paint that colour itself, and be opaque.
    bool SobreFondoLiso() const;
    void FijaOpaca();
    static const QImage* DestinoDe(QPainter& p);
    bool DeLasPiezas() const;
    QColor Tinta() const;
    QColor Fondo() const;
    // The changed strips are repainted at the next pass, by copying kept
    // pixels into the window when it can.
    bool Copia(const std::vector<QRect>& cambios);
    // Only digits changed, each in place: laid out without QLabel.
    bool SoloCifras(const std::string& texto);
    void AnotaCambios();
    void PonTexto(bool repinta);  // gives QLabel the caption shown; repainting it all, or not
    void Sincroniza();  // the same, after captions that skipped it
    void Atrasa(bool atrasada);
    void Pinta();
    void Anota();
    void Olvida();
    static std::vector<Etiqueta*>& Pendientes();
    static std::vector<Etiqueta*>& Atrasadas();
    static void AvisaPendientes();
    static QEvent::Type PintaAhora();
    void Reprepara();

    std::string caption_;
    QString mostrado_;
    Renglones renglones_;
    std::vector<QRect> cambios_, pendiente_, pintando_;  // from the text's origin
    std::vector<std::pair<size_t, char>> cifras_;
    bool atrasada_ = false;  // QLabel's text is an earlier caption's
    bool avisada_ = false;  // a repaint is posted for it
    QImage::Format formato_ = QImage::Format_Invalid;  // of the window's pixels, as last painted
    std::vector<std::pair<QRect, const QImage*>> trozos_;
};

} // namespace plataforma
