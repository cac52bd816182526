#pragma once
// Services of the main window that every layer from the model up calls:
// the out-of-memory message, the status bar (text, meter, hourglass), the
// error list's reset and the reset of the working databases. They reach the
// user only through the user-interface door, so they run headless too.

#include <string>
#include <string_view>

// "MEMORIA INSUFICIENTE " (key "SMemoriaInsuf") followed by `detalle`, the
// trace word of the failing step, in TextoMensaje and in a warning box.
void AvisarMemoriaInsuficiente(const char* detalle);

// Panel 0 of the status bar; the empty text clears it, except for what a
// command said it did (EscribirEstadoFijo), which the empty text puts back.
void EscribirEstado(std::string_view texto);
// What a command did, in panel 0 until the next command starts
// (EmpezarComandoEstado) or another text replaces it: the clears of the
// rest of the command (an AvisoTrabajando ending) keep it.
void EscribirEstadoFijo(std::string_view texto);
// What a command said it did when it saved the document, a state or a copy
// of it: kept as EscribirEstadoFijo's text, but only while the timetable
// stays as it was then (RejillasCambiadas) and, when nothing was marked
// modified then, while nothing is.
void EscribirEstadoSalvado(std::string_view texto);
// A save's kept text that a change has made untrue is forgotten, and the bar
// cleared when it shows it. The windows call it once they show a change; the
// empty text of EscribirEstado checks it too.
void RevisarEstadoSalvado();
// A note of work under way (" - Trabajando . . ."): shown without forgetting
// what a command said it did, which the empty text then puts back.
void EscribirEstadoPasajero(std::string_view texto);
// What a command said it did and the bar keeps; empty when nothing.
const std::string& EstadoFijo();
// A command starts: the previous command's kept text goes.
void EmpezarComandoEstado();
// The kept text forgotten without touching the bar (the model's reset).
void OlvidarEstadoFijo();
// " - Trabajando . . ." (key "STrabajando") followed by `paso` (" 1/4" ...),
// as a note of work under way.
void EscribirEstadoTrabajando(const char* paso = "");
// The status-bar meter, kept within 0 to 100.
void PonerMedidor(int porcentaje);

// A long operation: the hourglass and " - Trabajando . . ." while it lives;
// the status text is cleared, the meter reset and the cursor restored at its
// end, also when the operation leaves early.
class AvisoTrabajando {
public:
    explicit AvisoTrabajando(const char* paso = "");
    ~AvisoTrabajando();
    AvisoTrabajando(const AvisoTrabajando&) = delete;
    AvisoTrabajando& operator=(const AvisoTrabajando&) = delete;
};

// Empties the error list (table Errores, opened when closed) and clears HayErrores.
void LimpiarErrores();

// Closes the four connections of the data module, replaces "zarvis.db" and
// "zarvistemp.db" of the program folder by fresh copies of the empty
// databases of its folder "dbrefer", then opens the working copy and the
// scratch database with table Errores. On failure (no reference database, a
// folder that cannot be written) it says why and returns false; the
// connections then stay closed.
bool ReiniciarBasesTrabajo();
