/*
 * Returns the global state of the model and the checks to its starting values in one call: first
 * the model's, then the work arrays, hooks, remembered numbering and row numbers of the checks.
 */
#include "checks/restablecer.h"

#include "checks/asignaclav.h"
#include "checks/combinacionconex.h"
#include "checks/comprobar.h"
#include "checks/conexiones.h"
#include "checks/error.h"
#include "checks/estructura.h"
#include "checks/ganchos.h"
#include "checks/numerar.h"
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/modelo.h"

#include <cstring>

void RestablecerGlobalesComprobaciones() {
    RestablecerGlobalesModelo();
    LiberarArraysNumerar();
    CambiosSinConfirmar = 0;
    VaciarGanchos(GanchosDeComprobaciones());
    HayErroresAsig = 0;
    OlvidarNumeracionRecursos();
    ReiniciarOtraCombinacion();
    std::memset(ColumnaMovible, 0, sizeof ColumnaMovible);
    RestablecerDistribucionConexiones();
    std::memset(NumLineasConexion, 0, sizeof NumLineasConexion);
    std::memset(HorasMarco, 0, sizeof HorasMarco);
    std::memset(EtiquetasDiaHora, 0, sizeof EtiquetasDiaHora);
    // sizeof covers every entry because these five are arrays with fixed bounds; if one became a
    // pointer, only its first bytes would be cleared.
    std::memset(LineaNomAsg, 0, sizeof LineaNomAsg);
    std::memset(LineaProf, 0, sizeof LineaProf);
    std::memset(LineaGrup, 0, sizeof LineaGrup);
    std::memset(LineaAula, 0, sizeof LineaAula);
    std::memset(LineaAsigProf, 0, sizeof LineaAsigProf);
}
