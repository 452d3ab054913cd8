#pragma once
#include <QLabel>

#include <string>

namespace plataforma {

// A label (VB Label): its Caption shows each character 13 as a line break
// and reads back as it was given.
class Etiqueta : public QLabel {
public:
    explicit Etiqueta(QWidget* padre = nullptr);
    std::string Caption() const { return caption_; }
    void Caption(const std::string& texto);

private:
    std::string caption_;
};

} // namespace plataforma
