/*
 * Resets the printing layer first and then the exchange globals, so one call restores the whole
 * chain.
 */
#include "exchange/restablecer.h"

#include "exchange/legado.h"
#include "exchange/serviciosweb.h"
#include "printing/restablecer.h"

void RestablecerGlobalesIntercambio() {
    RestablecerGlobalesImpresion();
    OlvidarLecturaLegado();
    ProgramaLectorLegado.clear();
    EsperaLectorLegado = EsperaLectorLegadoPorDefecto;
    OlvidarAvisoClavesServicios();
}
