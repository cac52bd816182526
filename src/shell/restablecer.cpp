/*
 * Resets the shell's globals, calling the engine's reset first and then emptying the document
 * hooks. A window connected before this call must connect its hooks again.
 */
#include "shell/restablecer.h"

#include "engine/restablecer.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "shell/estados.h"

#include <ctime>

void RestablecerGlobalesShell() {
    RestablecerGlobalesMotor();
    VaciarGanchos(GanchosDeDocumento());
    EsperaCopiaBak = 1000;
    RespaldoFallido = false;
    FuenteRejillas = FuenteNueva();
    AltoPanelSolNormal = 5;
    ReservadoConfiguracion = 0;
    CarpetaConfiguracionDocumento.clear();
    // Back to the system clock, in whole seconds.
    SegundosActuales = [] { return static_cast<long long>(std::time(nullptr)); };
    RelojDeRespaldo = {};
    RespaldoAjenoAvisado.clear();
}
