#include "platform/gui/Etiqueta.h"

#include "platform/gui/Texto.h"

namespace plataforma {

Etiqueta::Etiqueta(QWidget* padre) : QLabel(padre) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Etiqueta::Caption(const std::string& texto) {
    caption_ = texto;
    setText(ConSaltosDeLinea(texto));
}

} // namespace plataforma
