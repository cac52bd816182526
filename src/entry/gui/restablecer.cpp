#include "entry/gui/restablecer.h"

#include "entry/gui/fichaentidad.h"
#include "entry/gui/panelesdatos.h"
#include "platform/gui/restablecer.h"

void RestablecerGlobalesVentanasEntrada() {
    RestablecerGlobalesInterfazQt();
    wwIntl1 = {};
    FijarPanelesDatos(nullptr);
}
