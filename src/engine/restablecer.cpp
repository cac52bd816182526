/*
 * Returns the engine's global state to fixed starting values in one function, mixing reset calls
 * of other modules with direct assignments. Nothing is passed in or handed back, so a global added
 * to the engine is reset only if a line here, or one of the functions called, covers it.
 */
#include "engine/restablecer.h"

#include "checks/restablecer.h"
#include "engine/arbol.h"
#include "engine/azar.h"
#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "engine/probar.h"
#include "engine/puertageneracion.h"
#include "engine/regenerar.h"
#include "engine/situar.h"

#include <cstring>

void RestablecerGlobalesMotor() {
    RestablecerGlobalesComprobaciones();
    ReiniciarGeneracion();
    ParametrosGeneracionPorDefecto();
    TerminarCachesGeneracion();
    std::memset(CacheHorasProf, 0, sizeof CacheHorasProf);
    std::memset(CacheDiasProf, 0, sizeof CacheDiasProf);
    ReiniciarAvisoIncidencias();
    FijarEscritorIncidencias(nullptr);
    ReiniciarTablaCombinaciones(0);
    SesionesQuitadasRegeneracion.clear();
    OlvidarSucesoresRegeneracion();
    OpcionesMotor = {};
    RevisarCombinaciones = nullptr;
    PararGeneracion = SalirGeneracion = nullptr;
    // A fixed seed makes the random sequence start from the same point after each reset.
    IniciarAzarSemilla(1);
    // The list holds addresses, so the zero lands in the globals themselves and not in copies.
    for (auto* n : {&NivelPonderActual, &NivelAlterActual, &NivelContigActual, &NivelPreferActual, &NivelProhibActual,
                    &ProfundidadMostrada})
        *n = 0;
    OperacionGeneracion = Operacion::Ninguna;
    AulaCualquiera = -1;
    CombinacionActual = 0;
    VaciarGanchos(GanchosDeMotor());
    InstalarPuertaGeneracion(nullptr);
}
