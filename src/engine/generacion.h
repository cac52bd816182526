#pragma once
// The generation entry and the run it drives: the run globals the entry, the
// run window and the drivers share, the worker thread, and the run window's
// handlers as core functions (the window only shows them and calls them).
//
// Threads: the entry, the preparations and the handlers run on the GUI
// thread; one worker at a time runs a driver. Values both sides touch while
// the worker runs are atomics; the model is written only by the worker while
// it runs and is drawn again only after it has been joined.

#include "engine/estadogeneracion.h"

#include <array>
#include <vector>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

// Run globals besides those of the search's run state.
extern std::atomic<int> SesionReanudar; // where "&Generar" resumes the walk
extern std::atomic<int> UltimaCadena;   // first session of the last ring searched, -1 none
// SesionEditada and SesionActual when the run window opened, then the
// sessions they became when the run rebuilt the sessions; "PonerEditada"
// leaves in CopiaSesionEditada the session it placed.
extern std::atomic<int> CopiaSesionEditada, CopiaSesionActual;
extern std::atomic<int> PrimerArranque;
extern std::atomic<double> InicioSesionEnCurso; // seconds since the epoch
extern std::atomic<int> Regenerando;
extern std::atomic<int> CicloActual, CicloReanudar;
// Set by the entry: the operation is "Optimizar" (the display's test while
// the worker may be changing OperacionGeneracion).
extern std::atomic<int> OperacionOptimizar;
// ModoCombinaciones as the display reads it, set whenever no worker runs.
extern std::atomic<int> CombinacionesMostradas;
// The run window's timer and "Condiciones de generación" button.
extern std::atomic<int> TemporizadorGeneracion, VerBCondiGen;

// The sessions displaced by the last reviewed manual change; -1 free.
constexpr int MaxSesionesDesplazadas = 505;
extern std::array<int, MaxSesionesDesplazadas> SesionesDesplazadas;
// The rings the user has put in place by hand since the sessions were last
// placed anew, by the line and place of one session of each (the runs number
// the sessions anew): they stay there while "PonerDesplazadas" or
// "PonerEditada" places others, unless the user lets them move. An entry
// whose ring no longer stands there is forgotten.
struct PuestaAMano {
    int linea, posicion;
    bool operator==(const PuestaAMano&) const = default;
};
extern std::vector<PuestaAMano> SesionesPuestas;
// The ring of session s has just been put where it stands by the user.
void AnotarPuestaAMano(int s);
// The placed session an entry names; -1 when none stands there.
int SesionPuesta(const PuestaAMano& p);

// The worker thread. Created suspended; Start runs Execute on a new thread.
// Deleting it asks it to terminate and joins it; one never started runs nothing.
class clcoloca {
public:
    clcoloca() = default;
    ~clcoloca();
    clcoloca(const clcoloca&) = delete;
    clcoloca& operator=(const clcoloca&) = delete;

    void Start();
    void Terminate() { terminar_ = true; }
    // Waits until the body has returned (at once when never started).
    void WaitFor();
    bool Activo() const { return activo_; }

private:
    void Execute();
    std::thread hilo_;
    std::atomic<bool> terminar_{false};
    std::atomic<bool> activo_{false};
};

extern clcoloca* HiloColocacion;

// True while a worker is running: nothing may draw or change the model.
bool GeneracionEnCurso();

// The entry of every generation command. Says everything it has to say in
// message boxes and windows.
void GenerarOperacion(Operacion operacion);

// The run window's handlers (the window calls them; so does a headless run).
void AbrirEjecucion();          // the window is created
void ActivarEjecucion();        // first activation: starts the operations that start at once
void PulsarGenerar();           // "&Generar": start or resume
void PulsarParar();             // "&Parar": the user's stop
void DetenerGeneracion();       // the engine stops the run itself
void PulsarSaltarSesion();      // "S&altar Sesión"
void PulsarSalir();             // "&Salir": the window closes with cancel
void PulsarSalirSinModificar(); // the window closes without marking the data as modified
void PulsarCondiciones();       // "Condiciones de generación"
void TicGeneracion();           // the 100 ms timer
void CerrarEjecucion();         // the window closes
void MostrarParametros();
// True once the run window has been asked to close (by the engine or "&Salir").
bool EjecucionCerrada();
// Plays the run window's timer until the worker has finished and no pause
// is pending, then joins the worker: for runs without a window.
void EsperarGeneracion();
// Starts a new worker for the current operation (the previous one joined first).
void ArrancarHilo();

// The backup copy's path: the program folder's NombreRespaldo with ".DAT".
std::string RutaRespaldo();
// Set by the end of a run (FinalizarGeneracion): the entry writes the backup
// copy once the run window has closed.
extern std::atomic<bool> RespaldoPendiente;

// What the caller of the runs may set instead of the program's own ways:
// tests and the runner fill it in; a reset empties it.
struct OpcionesGeneracion {
    // The whole-document check before a run; 0 when clean. Unset: the
    // data-entry window's (GanchosMotor::ComprobarDatos), else ComprobarTodo.
    std::function<int()> comprobarDatos;
    // The seconds-since-the-epoch clock of the run. Unset: the system clock.
    std::function<double()> reloj;
    // A seed for the search's random numbers; negative: from the clock.
    long long semilla = -1;
    // Saves the whole document to a path: the end of a run saves its backup
    // copy through it. Unset: the user interface's copy of the open document.
    std::function<bool(const std::string& ruta)> salvarRespaldo;
};
extern OpcionesGeneracion OpcionesMotor;

// Puts every run global back to its load value (tests).
void ReiniciarGeneracion();
