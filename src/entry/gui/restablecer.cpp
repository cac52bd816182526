/*
 * Resets the shared interface first, then clears wwIntl1 and empties the entry hooks.
 */
#include "entry/gui/restablecer.h"

#include "entry/gui/fichaentidad.h"
#include "entry/gui/ganchos.h"
#include "platform/gui/restablecer.h"

void RestablecerGlobalesVentanasEntrada() {
    RestablecerGlobalesInterfazQt();
    wwIntl1 = {};
    VaciarGanchos(GanchosDeEntrada());
}
