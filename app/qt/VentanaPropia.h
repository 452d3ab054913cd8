#pragma once
// The Qt part of the main window (app/frmPrincipal.h): a top-level widget
// that owns its controls, and the entries of its events.
#include <QPushButton>
#include <QWidget>

#include "platform/gui/Etiqueta.h"
#include "platform/gui/MaskEdBox.h"

// The widget owns its children: the window keeps pointers to them.
template <class T>
using Control = T* const;
using Boton = QPushButton* const;

class VentanaPropia : public QWidget {
protected:
    VentanaPropia();
    // Activating the window raises Form_Activate; closing it unloads it.
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
