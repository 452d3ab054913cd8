#pragma once
#include <string>

#include "components/BasesDD.h"
#include "components/libMKRA.h"
#include "platform/Ref.h"

// What the copy needs of the main window.
class VentanaCopia {
public:
    virtual ~VentanaCopia() = default;
    virtual std::string TextoFecha(int indice) = 0;           // mkeFecha(indice).Text
    virtual void Label1Caption(const std::string& texto) = 0;  // character 13 breaks the line
    virtual void Label1Visible(bool visible) = 0;
    virtual void DoEvents() = 0;                               // one pass of the event loop
    // An error message box (title, text) that waits for the operator.
    virtual void AvisaError(const std::string& titulo, const std::string& texto) = 0;
};

// Copies the sales of the two boxes' date range from the origin into the mirror.
// False when a connection could not be opened (the operator has been told),
// so the program can end with a status that says nothing was copied.
bool CopiaVentas(VentanaCopia& ventana, plataforma::Ref<mktv5::BasesDD>& BaseOrigen,
                 plataforma::Ref<mktv5::BasesDD>& BaseEspejo, plataforma::Ref<mktv5::libMKRA>& mkra);
