/*
 * Returns platform-wide state to its start values by plain calls and assignments.
 */
#include "platform/restablecer.h"

#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/texto.h"

void RestablecerGlobalesPlataforma() {
    OlvidarCopiasIni();
    CaracteresSustituidos = 0;
    AntesDelRenombrado = nullptr;
}
