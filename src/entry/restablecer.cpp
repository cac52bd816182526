#include "entry/restablecer.h"

#include "entry/busquedaasig.h"
#include "entry/marcodatos.h"
#include "solution/restablecer.h"

void RestablecerGlobalesEntrada() {
    RestablecerGlobalesSolucion();
    // The sort fields of marcodatos.cpp: the abbreviation, then the subject.
    for (std::string& c : CamposOrden)
        c = "ASIG";
    CamposOrden[0] = "ABREV";
    LineasModificadas = 0;
    ProfesModificados = GruposModificados = AulasModificadas = 0;
    RestablecerBusquedaAsig();
}
