/*
 * Resets the dialogs' globals, then the last print's colour flag.
 */
#include "printing/restablecer.h"

#include "entrydialogs/restablecer.h"
#include "printing/impresion.h"

void RestablecerGlobalesImpresion() {
    RestablecerGlobalesDialogos();
    ColorUltimaImpresion = false;
}
