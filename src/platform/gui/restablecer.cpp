#include "platform/gui/restablecer.h"

#include "platform/gui/ganchos.h"
#include "platform/gui/ventanaprincipal.h"

void RestablecerGlobalesInterfazQt() {
    FijarPrincipal(nullptr);
    VaciarGanchos(GanchosDeVentanas());
}
