#include "shell/restablecer.h"

#include "engine/restablecer.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

void RestablecerGlobalesShell() {
    RestablecerGlobalesMotor();
    GanchosDeDocumento() = {};
    EsperaCopiaBak = 1000;
    FuenteRejillas = FuenteNueva();
    AltoPanelSolNormal = 5;
    ReservadoConfiguracion = 0;
    CarpetaConfiguracionDocumento.clear();
}
