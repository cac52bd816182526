#include "platform/restablecer.h"

#include "platform/ini.h"
#include "platform/texto.h"

void RestablecerGlobalesPlataforma() {
    OlvidarCopiasIni();
    CaracteresSustituidos = 0;
}
