#include "platform/gui/restablecer.h"

#include "platform/gui/ganchos.h"

void RestablecerGlobalesInterfazQt() {
    // The main window's hook with the rest.
    VaciarGanchos(GanchosDeVentanas());
}
