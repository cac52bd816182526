/*
 * Puts the globals of the solution views and their editing back to their starting values,
 * beginning with the shell's own reset. Most go to zero or empty, but ConexionMostrada takes
 * NINGUNO and RellenarSinColocar starts at 1.
 */
#include "solution/restablecer.h"

#include "model/modelo.h"
#include "shell/restablecer.h"
#include "solution/edicion.h"
#include "solution/editorsesion.h"
#include "solution/ganchos.h"
#include "solution/infosesion.h"
#include "solution/listados.h"
#include "solution/permutar.h"
#include "solution/rejilla.h"

void RestablecerGlobalesSolucion() {
    RestablecerGlobalesShell();
    EdicionEnCurso = {};
    VaciarGanchos(GanchosDeSolucion());
    ConexionMostrada = NINGUNO;
    RellenandoRejillaAsig = 0;
    ActualizandoPanel = DimensionandoConex = 0;
    RellenarSinColocar = 1;
    RellenandoInforme = 0;
    ClaveOrdenInforme.clear();
    TotalHuecosProf = 0;
    TotalPuestasProf = TotalSinPonerProf = 0;
    LimpiarPermutacion();
    Intercambio = {};
    MarcoActual = DiaActual = FranjaActual = 0;
}
