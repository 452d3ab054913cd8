#include "copy/CopiaVentas.h"

// not written yet
void CopiaVentas(VentanaCopia&, plataforma::Ref<mktv5::BasesDD>&, plataforma::Ref<mktv5::BasesDD>&,
                 plataforma::Ref<mktv5::libMKRA>&) {}
