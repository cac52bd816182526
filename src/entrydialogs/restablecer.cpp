/*
 * Chains three resets, so one call clears the entry globals and dialog leftovers.
 */
#include "entrydialogs/restablecer.h"

#include "entry/restablecer.h"
#include "entrydialogs/anadirentidades.h"
#include "entrydialogs/anadirgrupo.h"

void RestablecerGlobalesDialogos() {
    RestablecerGlobalesEntrada();
    OlvidarAnadirGrupo();
    OlvidarDepartamentoProfTemp();
}
