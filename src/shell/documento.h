#pragma once
// The document life cycle: the commands that open, save and create a
// timetable document, the common opening routine with its fallbacks, the
// reader that fills the model from the working copy and the save that writes
// the model back and copies the working copy onto the document.
//
// Questions and file choices go through the user-interface door, so the whole
// road runs without a window. What only windows can do (closing and showing
// the document windows, the general-parameters dialog, the caption) comes
// through GanchosDocumento, which the main window fills in.

#include <functional>
#include <string>

struct GanchosDocumento {
    // Closes the side panels, the data-entry window and every solution window.
    std::function<void()> CerrarVentanasDocumento;
    // Shows the document just read or created: the data-entry window in mode 0
    // (which rewrites every entity table from the model) and a solution
    // window. Unset: the entity tables are rewritten from the model here.
    std::function<void()> MostrarDocumento;
    // No document is loaded any more (an open or a new document stopped):
    // the document commands go until the next document is shown.
    std::function<void()> OcultarDocumento;
    // The general-parameters dialog of a new document; returns its modal
    // result (3 shows it again). Unset: the defaults stay.
    std::function<int()> ParametrosGenerales;
    std::function<void()> ActualizarTitulo;
    // Enters the document in the recent files and rebuilds their menus.
    // Unset: the list alone is updated.
    std::function<void()> ActualizarHistoria;
    // The reader of legacy binary documents; unset, they are refused with a message.
    std::function<bool()> LeerDocumentoBinario;
};
GanchosDocumento& GanchosDeDocumento();

// Milliseconds between the save of a document and its ".BAK" copy.
extern int EsperaCopiaBak;

// Splits RutaDocumento into CarpetaDocumento (with its closing "/"),
// NombreDocumento and ExtensionDocumento (with its dot); UnidadDocumento is empty.
void DividirRutaDocumento();

// "zarviwin.ini" of the current directory, section "Path", key "Path".
std::string LeerCarpetaDatosIni();
void EscribirCarpetaDatosIni(const std::string& carpeta);

// ---------------------------------------------------------------------------
// Commands

// "&Abrir horario...": the save question, the file choice, then
// AbrirDocumentoElegido, which remembers the folder in "zarviwin.ini".
void FileOpen();
// The end of the open commands once a file is chosen: the extension and
// length tests, the document windows closed, fresh working databases, then
// AbrirDocumento. With recordarCarpeta the file's folder is written to
// "zarviwin.ini" first.
void AbrirDocumentoElegido(const std::string& ruta, bool recordarCarpeta);
// Opens a saved state: the document windows closed, fresh working
// databases, then AbrirDocumento (which names it with ".DAT").
void AbrirEstadoGuardado(const std::string& ruta);
// "&Salvar horario": save-as while the document is still "anonimo", else a save.
void MSalvarDatosClick();
// "Salvar horario &como...": the file choice, the ".DAT" name, the save.
void MSalvarDatosComoClick();
// "&Nuevo horario": an empty document "anonimo.dat" with the default time frame.
void FileNew();
// The empty document that "Nuevo horario" and the imports start from: the
// document windows closed, fresh working databases, "anonimo.dat" in the
// data folder of "zarviwin.ini", the model reset to a new document's
// defaults. False, with no document loaded, when the working databases
// cannot be made afresh.
bool EmpezarDocumentoAnonimo();
// The general-parameters dialog, shown again while it asks so; nothing
// without a dialog. False when the user cancelled it.
bool PedirParametrosGenerales();

// The question before the document is replaced (only while DatosModificados
// is set). False when the command must end: Cancel, or a save that failed or
// whose "anonimo" name was declined.
bool PreguntarSalvarDocumento(bool conCancelar = true);

// ---------------------------------------------------------------------------
// Opening

// Opens the file at `ruta` into the model (the caller has reset the working
// databases); RutaDocumento names it from then on. Every stop leaves no
// document loaded and no document name, so no later save can overwrite the
// file that failed.
// `copiaAceptada`, when given, is the backup copy the user has already
// chosen over the damaged `ruta`: it is read in its place and named as the
// open would name it.
void AbrirDocumento(const std::string& ruta, const std::string& copiaAceptada = {});
// Closes the working connections and copies `ruta` over the working copy
// through SQLite, read-only; then drops from the copy every schema object but
// the tables. False, with the reason in `motivo`, when `ruta` is not a
// regular file or is larger than LimiteTamanoDocumento. A file SQLite cannot
// copy, or whose schema cannot be cleaned, leaves no working copy at all, so
// the damage test finds it.
bool CopiarDocumentoTrabajo(const std::string& ruta, std::string* motivo = nullptr);
// The largest file that can hold a document the model's capacities take.
long long LimiteTamanoDocumento();
// True (after saying so) when the working copy holds more records than the
// model takes; otherwise adds the missing BANDAH columns and answers false.
bool ComprobarCapacidad();
// True when the working copy has sessions but no subject names, or neither
// teachers, groups nor rooms; also when it cannot be read at all.
bool EsDocumentoDefectuoso();
// Reads the working copy into the model and rebuilds the occupancy grids
// from the stored positions. False, after telling the user, when the
// document is damaged, incompatible or does not fit in memory.
bool LeerDocumento();

// ---------------------------------------------------------------------------
// Saving

// Writes the model into the working copy and copies it onto `ruta` (a copy
// under another path) or, when null, onto the document itself. The target is
// replaced only once the new copy is complete; a failure says so and leaves
// the previous file, its ".BAK" and the modified flags as they were. False
// when nothing was saved: no document loaded, the "anonimo" name declined, or
// a failure.
bool SalvarDocumento(const char* ruta = nullptr);
// The automatic backup: the document saved as a copy to `ruta` in the program
// folder. A link at `ruta` is refused; a failure is told once, and then not
// again until a backup succeeds.
bool SalvarCopiaRespaldo(const std::string& ruta);
// True from a failed automatic backup until one succeeds.
extern bool RespaldoFallido;
// The save of the close question. False only when the save failed (the user
// was told): a declined "anonimo" name, or no document loaded, lets the window close.
bool SalvarAntesDeCerrar();
// The availability grids and condition codes of the model into the rows of
// the working copy.
bool EscribirCuadPref();
