#pragma once
// The generation's windows: the one way back from a run to the user
// interface. The main window fills it in at start-up; while none is
// installed every request gets the answer of a run without windows (the
// command-line tools, the core's tests).

#include "platform/interfaz.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

// What the generation's run window shows, refreshed every 100 ms. Texts are Latin-1.
struct VistaGeneracion {
    std::string total, actual, sinColocar;           // labTotSes, labActSes, labSinColSes
    std::string texto;                               // labTextoGen
    std::string pond, alter, contig, prefer, prohib; // "S" / "N" beside the conditions
    std::string profundidad;                         // labPot
    std::string combinaciones;                       // labCombEncontradas
    std::string cicloActual;                         // LCicloActual
    std::string tiempoTotal, tiempoSesion;           // LTiempoTotal, LTiempoSesion ("" unchanged)
    bool verGenerar = false, verParar = false, verSigSes = false, verSalir = false, verCondiciones = false;
    // The parameter labels (MostrarParametros).
    std::string potenciaMax, tiempoMax, combinacionesMax, numCiclos, condiciones;
    bool verCombinaciones = false, verCiclos = false;
};

// Every call comes on the GUI thread (PedirPuertaGeneracion takes it there).
// The defaults are the answers of a run without windows.
class PuertaGeneracion {
public:
    virtual ~PuertaGeneracion() = default;

    // The conditions dialog for an operation: IDOK to run, IDCANCEL to stop.
    virtual int CondicionesGeneracion(const std::string& operacion) { return IDOK; }
    // Shows the modal run window, which drives the run through the engine's
    // handlers and timer, and returns when it closes. False: there is no
    // window and the engine runs the operation to its end by itself.
    virtual bool VentanaGeneracion() { return false; }
    // The run window's texts and buttons.
    virtual void MostrarGeneracion(const VistaGeneracion& vista) {}
    // The engine asks the run window to close (it has finished its operation).
    virtual void CerrarVentanaGeneracion() {}
    // The change review of a proposed combination: 3 stop, 2 do not place,
    // -k the combination of row k. The default places the best one.
    virtual int RevisarCambiosGeneracion() { return 0; }
    // After the run window closed: open a solution window when none is open,
    // and list the run's incidences when it wrote any.
    virtual void FinGeneracion(bool abrirSolucion, bool hayIncidencias) {}
    // The checks failed: bring the data-entry window to the front.
    virtual void MostrarErroresDatos() {}
    // The sessions a regeneration took out of the timetable (one description each).
    virtual void SesionesQuitadas(const std::vector<std::string>& descripciones) {}
};

// The installed door, or null while none is.
PuertaGeneracion* PuertaDeGeneracion();
// Installs a door owned by the caller; null: none.
void InstalarPuertaGeneracion(PuertaGeneracion* puerta);

// Runs `pedido` with the installed door (the defaults while none is) on the
// GUI thread through Interfaz().EnHiloInterfaz, and waits for it: the
// worker asks from its own thread and goes on with the answer.
void EnHiloPuertaGeneracion(const std::function<void(PuertaGeneracion&)>& pedido);

// The engine's one way to its windows: PedirPuertaGeneracion(&PuertaGeneracion::X, arguments)
// calls X on the GUI thread and answers what it answers.
template <typename Metodo, typename... Argumentos>
auto PedirPuertaGeneracion(Metodo metodo, const Argumentos&... argumentos) {
    using Respuesta = std::invoke_result_t<Metodo, PuertaGeneracion&, const Argumentos&...>;
    if constexpr (std::is_void_v<Respuesta>) {
        EnHiloPuertaGeneracion([&](PuertaGeneracion& p) { std::invoke(metodo, p, argumentos...); });
    } else {
        Respuesta r{};
        EnHiloPuertaGeneracion([&](PuertaGeneracion& p) { r = std::invoke(metodo, p, argumentos...); });
        return r;
    }
}
