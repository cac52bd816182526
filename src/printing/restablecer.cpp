#include "printing/restablecer.h"

#include "entry/restablecer.h"
#include "printing/impresion.h"

void RestablecerGlobalesImpresion() {
    RestablecerGlobalesEntrada();
    ColorUltimaImpresion = false;
}
