/*
 * Holds the shared state of a run and the few functions that keep it consistent. Numbers and flags
 * are atomics, while the status text goes through a mutex and is handed out as a copy. The session
 * counts all come from ContarSesiones, so the closing texts and NumSinColocar follow the same
 * rules. A run is bracketed by ReiniciarCachesGeneracion and TerminarCachesGeneracion.
 */
#include "engine/estadogeneracion.h"

#include "engine/condiciones.h"
#include "engine/incidencias.h"
#include "engine/motorcomun.h"
#include "model/cadenas.h"
#include "model/idioma.h"

#include <algorithm>
#include <chrono>
#include <mutex>

std::atomic<int> EstadoGeneracion{EN_CURSO};
std::atomic<int> SesionEnCurso{0};
std::atomic<int> NumSinColocar{0};
std::atomic<int> ModoPoner{0};
std::atomic<int> RepasoEnCurso{0};
std::atomic<int> GeneracionParada{0};
std::atomic<bool> ParadaPorUsuario{false};
std::atomic<int> VerBGenerar{0}, VerBParar{0}, VerBSigSes{0}, VerBSalir{0};
std::atomic<int> SoloSalirGeneracion{0};
// Each level is atomic on its own, not the group, so a reader can briefly see levels of two
// different steps.
std::atomic<int> NivelPonderActual{0}, NivelAlterActual{0}, NivelContigActual{0}, NivelPreferActual{0},
    NivelProhibActual{0};
std::atomic<int> ProfundidadMostrada{0};
std::atomic<double> InicioGeneracion{0.0};
std::atomic<double> MomentoParada{0.0};
std::atomic<Operacion> OperacionGeneracion{Operacion::Ninguna};
// Static storage starts both arrays at 0, not at the -1 that means not yet computed, so
// ReiniciarCachesGeneracion must run before their first use.
int CacheHorasProf[MaxCacheProfesores];
int CacheDiasProf[MaxCacheProfesores];

namespace {
// Function-local statics are built at first use, so the text and its lock do not depend on
// initialization order between source files.
std::mutex& MutexTexto() {
    static std::mutex m;
    return m;
}
std::string& TextoDelEstado() {
    static std::string t;
    return t;
}
} // namespace

void FijarTextoEstadoGeneracion(const std::string& texto) {
    std::lock_guard<std::mutex> l(MutexTexto());
    // The run window's field holds 400 characters.
    TextoDelEstado() = texto.substr(0, 399);
}

std::string TextoEstadoGeneracion() {
    std::lock_guard<std::mutex> l(MutexTexto());
    return TextoDelEstado();
}

std::string TextoProfundidad() {
    return std::to_string(ProfundidadMostrada.load());
}

// Old grids are discarded before keeping is switched on, so a run starts with none from earlier
// data. The request at the end makes the next ContarSinColocarSiSePidio count again.
void ReiniciarCachesGeneracion() {
    for (int i = 0; i < MaxCacheProfesores; ++i)
        CacheHorasProf[i] = CacheDiasProf[i] = -1;
    InvalidarCuadrosMotor();
    ActivarCuadrosMotor(true);
    OlvidarIndiceCadenas(); // built by the preparation, once the rings stand
    ReiniciarAvisoIncidencias();
    PedirCuentaSinColocar();
}

void TerminarCachesGeneracion() {
    ActivarCuadrosMotor(false);
    InvalidarCuadrosMotor();
    OlvidarIndiceCadenas();
}

CuentaSesiones ContarSesiones(int hasta) {
    CuentaSesiones c;
    // A limit beyond the last record is cut to UltimaSesion.
    const int ultima = hasta >= 0 ? std::min(hasta, UltimaSesion) : UltimaSesion;
    for (int i = 0; i <= ultima; ++i) {
        const RegSesion* s = PtrSesion(i);
        if (!s || s->linea < 0 || s->linea >= MaxAsignaturas) continue;
        // Only part 0 of a split session counts: three parts add 1 to the total, and part 0's
        // position decides whether it is placed.
        if (s->partes > 1 && s->parte > 0) continue;
        ++c.total;
        ++(s->posicion >= 0 ? c.colocadas : c.sinColocar);
    }
    return c;
}

std::string TextoCuentasSesiones() {
    const CuentaSesiones c = ContarSesiones();
    return "\n" + TextoIdioma("SFinColocadas", "Sesiones colocadas:") + " " + std::to_string(c.colocadas) + "   " +
           TextoIdioma("SFinSinColocar", "Sin colocar:") + " " + std::to_string(c.sinColocar) + "   " +
           TextoIdioma("SFinTotal", "Total:") + " " + std::to_string(c.total);
}

std::string TextoParadaPorUsuario() {
    return TextoIdioma("SParadaUsuario", "*\n* GENERACI\xD3N PARADA POR EL USUARIO *\n*") + TextoCuentasSesiones();
}

void ContarSinColocar() {
    NumSinColocar = ContarSesiones().sinColocar;
}

namespace {
std::atomic<bool> cuentaPedida{true};
} // namespace

void PedirCuentaSinColocar() {
    cuentaPedida = true;
}

void ContarSinColocarSiSePidio() {
    // The exchange reads and clears the request in one step, so one arriving during the count
    // survives for the next call. Several requests before a call cost a single count.
    if (cuentaPedida.exchange(false)) ContarSinColocar();
}

double AhoraSegundos() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
