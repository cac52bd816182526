#pragma once
// The user-interface double every test runs under: it records what the core
// shows, answers messages from a queue of expectations, and fails the test on
// a message that no test expected.

#include "platform/interfaz.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct MensajeRecibido {
    std::string texto; // as the core sent it (Latin-1)
    std::string titulo;
    int flags = 0;
};

class InterfazPrueba : public InterfazUsuario {
public:
    // The next message must hold `fragmento` (UTF-8, compared after
    // converting the message to UTF-8); it is answered with `respuesta`,
    // after `mientras` has run: what happens while the message is shown.
    void Esperar(const std::string& fragmento, int respuesta = IDOK, std::function<void()> mientras = {});
    // The next file choice answers `ruta` (empty: the user cancels).
    void ResponderArchivo(const std::string& ruta);

    int Mensaje(const std::string& texto, const std::string& titulo, int flags) override;
    void TextoEstado(const std::string& texto) override;
    void Progreso(int porcentaje) override;
    void RelojArena(bool activo) override;
    std::string ElegirArchivo(const EleccionArchivo& eleccion) override;
    // A step of a wait of the GUI thread: recorded, then, in the window test
    // programs, the windows' own step (InstalarSoportePruebas).
    void AtenderEspera() override;
    // The shell's saves, as the program's door does.
    void SalvarDocumentoAbierto() override;
    bool SalvarCopiaDocumento(const std::string& ruta) override;

    // Copies, safe to call while a worker thread shows messages.
    std::vector<MensajeRecibido> Mensajes() const;
    std::vector<std::string> Estados() const;
    std::vector<int> Progresos() const;
    std::vector<EleccionArchivo> Elecciones() const;
    int RelojActivo() const;
    // The hourglass's depth at each step of a wait.
    std::vector<int> RelojEnEsperas() const;
    // Expectations not yet met.
    std::size_t Pendientes() const;

private:
    struct Espera {
        std::string fragmento;
        int respuesta;
        std::function<void()> mientras;
    };
    mutable std::mutex m_;
    std::deque<Espera> esperas_;
    std::deque<std::string> archivos_;
    std::vector<MensajeRecibido> mensajes_;
    std::vector<std::string> estados_;
    std::vector<int> progresos_;
    std::vector<EleccionArchivo> elecciones_;
    int reloj_ = 0;
    std::vector<int> relojEnEsperas_;
};

// The double installed for the running test (a fresh one for every test).
InterfazPrueba& InterfazDePrueba();

// A folder of its own for the running test program, removed at exit; the
// program, data and configuration folders point into it.
const std::string& CarpetaTemporalPruebas();
// A new empty folder inside it.
std::string NuevaCarpetaPrueba(const std::string& nombre);

// Installs the double around every test, puts every global back to its start
// value before each (restablecerTodo: the top of the resets the program
// links, see mainwindow/gui/restablecer.h), and fails the program when a
// test leaves expected messages unshown. Called by the shared test mains;
// the window tests' main gives the windows' step of a wait (`atenderEspera`),
// so that a wait paints and refuses input there as in the program.
void InstalarSoportePruebas(void (*restablecerTodo)(), void (*atenderEspera)() = nullptr);
bool FaltaronMensajes();
