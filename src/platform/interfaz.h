#pragma once
// The core's door to the user interface: messages, status, progress, file
// choices, and the crossing to the GUI thread. The Qt build installs a real
// implementation; tests install a double that checks every message.

#include <functional>
#include <string>

// Message-box flags and answers, numbered as the documents and language
// files have always numbered them.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_TIPOBOTONES = 0x0F;
constexpr int MB_TIPOICONO = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A request to choose a file. Captions and filter are Latin-1, like the
// model's text; paths are the file system's own bytes.
struct EleccionArchivo {
    std::string titulo;
    std::string carpeta;  // initial folder
    std::string nombre;   // proposed file name
    std::string filtro;   // "Description|*.dat" pairs separated by "|"
    bool guardar = false; // a save dialog (asks before overwriting)
};

class InterfazUsuario {
public:
    virtual ~InterfazUsuario() = default;

    // Modal message box; texts are Latin-1. Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Mensaje(const std::string& texto, const std::string& titulo, int flags) = 0;
    // Panel 0 of the status bar; the empty text clears it.
    virtual void TextoEstado(const std::string& texto) {}
    // The status-bar meter, 0 to 100.
    virtual void Progreso(int porcentaje) {}
    // The hourglass cursor, nested.
    virtual void RelojArena(bool activo) {}
    // Returns the chosen path (file-system bytes), or empty when the user cancels.
    virtual std::string ElegirArchivo(const EleccionArchivo& eleccion) { return {}; }
    // Enables or disables the undo and redo buttons of the main window.
    virtual void EstadoDeshacer(bool deshacer, bool rehacer) {}
    // Called again and again while the GUI thread waits for a program run
    // apart (ModoEspera::Ventanas, platform/proceso.h): the windows are
    // painted, and whatever the user does meanwhile is dropped, never taken
    // later. Nothing when called on another thread.
    virtual void AtenderEspera() {}
    // Whether the user asked to close a window (the window system's close
    // button) during the last AtenderEspera; the request itself was dropped.
    virtual bool CierrePedidoEnEspera() { return false; }

    // Runs f on the GUI thread and waits for it (at once when called on it).
    // The engine's worker calls Mensaje from its own thread and sends its
    // requests to the generation's windows through here: an implementation
    // carries them to its GUI thread without a nested event loop.
    virtual void EnHiloInterfaz(const std::function<void()>& f) { f(); }

    // The open document, for the layers below the one that owns it (GUI
    // thread). The save the user asked for before a run ("&Salvar horario").
    virtual void SalvarDocumentoAbierto() {}
    // A copy of the whole document written to `ruta` (the end of a run's
    // backup copy); the document keeps its path and flags. False on failure.
    virtual bool SalvarCopiaDocumento(const std::string& ruta) { return false; }
};

// The installed interface; never null (a silent one answers until another is installed).
InterfazUsuario& Interfaz();
// Installs an interface owned by the caller; null restores the silent one.
void FijarInterfaz(InterfazUsuario* interfaz);

// Answers every message with its default button and writes it to standard
// error: for headless runs.
class InterfazConsola : public InterfazUsuario {
public:
    int Mensaje(const std::string& texto, const std::string& titulo, int flags) override;
};

// Shows a message box through the installed interface.
int Mensaje(const std::string& texto, const std::string& titulo, int flags);
