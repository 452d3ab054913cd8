#include "platform/gui/Etiqueta.h"

#include "tests/apoyo/Ventanas.h"

namespace {
TEST(EtiquetaPrueba, RetornoDeCarroEsSaltoDeLinea) {
    const std::pair<const char*, const char*> casos[] = {
        {"a\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"\r\r", "\n\n"}, {"sin", "sin"}, {"", ""},
    };
    for (const auto& [caption, mostrado] : casos) {
        plataforma::Etiqueta e;
        e.Caption(caption);
        EXPECT_EQ(e.Caption(), caption);
        EXPECT_EQ(e.text().toStdString(), mostrado);
    }
}
} // namespace
