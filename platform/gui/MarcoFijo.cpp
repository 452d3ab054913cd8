#include "MarcoFijo.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace plataforma {

namespace {
// The Motif window manager hints, as window managers read them.
constexpr uint32_t FuncionesDadas = 1u << 0, DecoracionesDadas = 1u << 1;
constexpr uint32_t FuncionMover = 1u << 2, FuncionCerrar = 1u << 5;
constexpr uint32_t DecoracionBorde = 1u << 1, DecoracionTitulo = 1u << 3, DecoracionMenu = 1u << 4;

xcb_atom_t atomo(xcb_connection_t* conexion, const char* nombre) {
    const auto pedido = xcb_intern_atom(conexion, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre);
    xcb_intern_atom_reply_t* respuesta = xcb_intern_atom_reply(conexion, pedido, nullptr);
    const xcb_atom_t a = respuesta ? respuesta->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(respuesta);
    return a;
}

} // namespace

void FijaMarco(QWidget& ventana) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* conexion = x11 ? x11->connection() : nullptr;
    if (!conexion) return;
    const xcb_atom_t mwm = atomo(conexion, "_MOTIF_WM_HINTS");
    if (mwm == XCB_ATOM_NONE) return;
    // Qt offers resizing and a resize handle here although the size is
    // fixed; managers that follow these hints then show neither the handle
    // nor a maximize button.
    const uint32_t pistas[5] = {FuncionesDadas | DecoracionesDadas, FuncionMover | FuncionCerrar,
                                DecoracionBorde | DecoracionTitulo | DecoracionMenu, 0, 0};
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(ventana.winId()), mwm, mwm, 32,
                        5, pistas);
    xcb_flush(conexion);
}

} // namespace plataforma
