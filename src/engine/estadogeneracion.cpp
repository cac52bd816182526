#include "engine/estadogeneracion.h"

#include "engine/condiciones.h"
#include "engine/incidencias.h"
#include "engine/motorcomun.h"
#include "model/cadenas.h"

#include <chrono>
#include <mutex>

std::atomic<int> EstadoGeneracion{EN_CURSO};
std::atomic<int> SesionEnCurso{0};
std::atomic<int> NumSinColocar{0};
std::atomic<int> ModoPoner{0};
std::atomic<int> RepasoEnCurso{0};
std::atomic<int> GeneracionParada{0};
std::atomic<int> VerBGenerar{0}, VerBParar{0}, VerBSigSes{0}, VerBSalir{0};
std::atomic<int> SoloSalirGeneracion{0};
std::atomic<int> NivelPonderActual{0}, NivelAlterActual{0}, NivelContigActual{0}, NivelPreferActual{0},
    NivelProhibActual{0};
std::atomic<int> ProfundidadMostrada{0};
std::atomic<double> InicioGeneracion{0.0};
std::atomic<double> MomentoParada{0.0};
std::atomic<Operacion> OperacionGeneracion{Operacion::Ninguna};
int CacheHorasProf[MaxCacheProfesores];
int CacheDiasProf[MaxCacheProfesores];

namespace {
std::mutex& MutexTexto() {
    static std::mutex m;
    return m;
}
std::string& Texto() {
    static std::string t;
    return t;
}
} // namespace

void FijarTextoEstadoGeneracion(const std::string& texto) {
    std::lock_guard<std::mutex> l(MutexTexto());
    // The run window's field holds 400 characters.
    Texto() = texto.substr(0, 399);
}

std::string TextoEstadoGeneracion() {
    std::lock_guard<std::mutex> l(MutexTexto());
    return Texto();
}

std::string TextoProfundidad() {
    return std::to_string(ProfundidadMostrada.load());
}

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

void ContarSinColocar() {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion* s = PtrSesion(i);
        if (!s || s->linea == NINGUNO || s->posicion >= 0) continue;
        if (s->partes <= 1 || s->parte <= 0) ++n;
    }
    NumSinColocar = n;
}

namespace {
std::atomic<bool> cuentaPedida{true};
} // namespace

void PedirCuentaSinColocar() {
    cuentaPedida = true;
}

void ContarSinColocarSiSePidio() {
    if (cuentaPedida.exchange(false)) ContarSinColocar();
}

double AhoraSegundos() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
