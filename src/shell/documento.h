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

#include "checks/tablasdocumento.h"
#include "platform/ranuras.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Its examination of the file at the path: empty when it reads whole,
    // else why not, with the flag set when the reason is damage.
    std::function<std::string(const std::string&, bool& danado)> ExaminarDocumentoBinario;

    template <typename F> void Recorrer(F&& f) {
        f("CerrarVentanasDocumento", CerrarVentanasDocumento, Llenado::Arranque);
        f("MostrarDocumento", MostrarDocumento, Llenado::Arranque);
        f("OcultarDocumento", OcultarDocumento, Llenado::Arranque);
        f("ParametrosGenerales", ParametrosGenerales, Llenado::Arranque);
        f("ActualizarTitulo", ActualizarTitulo, Llenado::Arranque);
        f("ActualizarHistoria", ActualizarHistoria, Llenado::Arranque);
        f("LeerDocumentoBinario", LeerDocumentoBinario, Llenado::Arranque);
        f("ExaminarDocumentoBinario", ExaminarDocumentoBinario, Llenado::Arranque);
    }
};
GanchosDocumento& GanchosDeDocumento();

// Milliseconds between the save of a document and its ".BAK" copy.
extern int EsperaCopiaBak;

// Splits RutaDocumento into CarpetaDocumento (with its closing "/"),
// NombreDocumento and ExtensionDocumento (with its dot); UnidadDocumento is empty.
void DividirRutaDocumento();

// "zarviwin.ini" of the current directory, section "Path", key "Path": where
// the data folder is kept (the program folder when it holds none).
std::string LeerCarpetaDatosIni();
void EscribirCarpetaDatosIni(const std::string& carpeta);

// The data folder (CarpetaDatos): the folder of the last document opened or
// saved, where every file dialog of documents starts. Read from where it is
// kept ("zarviwin.ini") the first time it is asked for; every reader asks here.
const std::string& CarpetaDeDatos();
// The one way to change the data folder: CarpetaDatos, and "zarviwin.ini"
// when it holds another folder. ZARVIWIN.CFG keeps a copy of it for its
// layout only, never read back: its field is too short for many folders.
void FijarCarpetaDatos(const std::string& carpeta);
// The document just opened, or just saved under its own name, enters the
// recent files (GanchosDocumento::ActualizarHistoria, else AnotarHistoria)
// and its folder becomes the data folder; nothing happens for a name that
// names no file (a new document, a save that failed).
void AnotarDocumento();

// ---------------------------------------------------------------------------
// Commands

// "&Abrir horario...": the save question, the file choice in the data
// folder, then AbrirDocumentoElegido.
void FileOpen();
// The end of the open commands once a file is chosen: the extension and
// length tests, the document windows closed, fresh working databases, then
// AbrirDocumento, whose document then gives the data folder.
void AbrirDocumentoElegido(const std::string& ruta);
// Opens a saved state: examined first (with no backup copy in its place),
// then the document windows closed, fresh working databases and
// AbrirDocumento (which names it with ".DAT").
void AbrirEstadoGuardado(const std::string& ruta);
// "&Salvar horario": save-as while the document is still "anonimo", else a save.
void MSalvarDatosClick();
// "Salvar horario &como...": the file choice, the ".DAT" name, the save. The
// document takes the new name only once it is saved there: a save that
// fails leaves its name, folder, title and the recent files as they were.
void MSalvarDatosComoClick();
// "&Nuevo horario": an empty document "anonimo.dat" with the default time frame.
void FileNew();
// The empty document that "Nuevo horario" and the imports start from: the
// document windows closed, fresh working databases, "anonimo.dat" in the
// data folder, the model reset to a new document's
// defaults. False, with no document loaded, when the working databases
// cannot be made afresh.
bool EmpezarDocumentoAnonimo();
// The general-parameters dialog, shown again while it asks so; nothing
// without a dialog. False when the user cancelled it.
bool PedirParametrosGenerales();

// The one question before the open document is closed or replaced, asked
// while either the data or the solution is modified. Yes saves, through
// `salvar` when given (true when it wrote the document), else the document
// itself. False when the command must end: Cancel, or a save that did not
// write (failed, its "anonimo" name declined, or its file choice cancelled).
bool PreguntarSalvarDocumento(bool conCancelar = true, const std::function<bool()>& salvar = {});

// ---------------------------------------------------------------------------
// Opening

// What opening finds of a file, before anything is closed.
struct ExamenArchivo {
    ClaseArchivo clase = ClaseArchivo::Ninguna;
    // Why the file cannot be opened; empty when it can.
    std::string motivo;
    // The reason is damage, for which a backup copy may stand in.
    bool danado = false;
    // The file examined: the one given, or the backup copy the user took in its place.
    std::string leido;
    // A database: the folder holding the copy its tables were read into,
    // which the open takes as the working copy; removed with the last copy
    // of this examination.
    std::shared_ptr<const std::string> carpeta;
    // The tables and columns of the file that the program does not know, left out.
    std::vector<std::string> ignoradas;
};
// The one examination of a file to open, done before the open document is
// closed, so that the model and the open document stay as they are: a
// regular, readable file of a known format that its reader can read whole.
// A database is read once, into the copy the open takes, and checked there
// in this process (its pages, a solution without its data, the model's
// capacities, and every rule by which the document's reader refuses a
// table); a legacy binary document is read by its reader in a program apart
// (ExaminarDocumentoBinario). Needs the data module for a database.
// With `copias`, a damaged database's backup copies that read whole (its
// ".BAK", then the program's own recorded backups of it, RespaldosDe) are
// offered one by one, each named with its date (a backup also with the
// document it is of), and the examination of the one the user takes stands
// for the file.
ExamenArchivo ExaminarArchivo(const std::string& ruta, bool copias = false);
// The refusal of an examined file: "Imposible abrir archivo." and why.
void AvisarArchivoRechazado(const ExamenArchivo& examen);

// Opens the file at `ruta` into the model (the caller has reset the working
// databases): examined, with its backup copies offered unless it is a saved
// state, then read. RutaDocumento names it from then on. Every stop leaves no
// document loaded and no document name, so no later save can overwrite the
// file that failed.
void AbrirDocumento(const std::string& ruta);
// Opens what `examen` found of `ruta` (a file that can be opened), without
// examining it again; the caller has reset the working databases.
void AbrirDocumento(const std::string& ruta, const ExamenArchivo& examen);
// The largest file that can hold a document the model's capacities take.
long long LimiteTamanoDocumento();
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
// folder (or beside it, where DestinoRespaldo sends it), with no ".BAK",
// recorded as the backup of the open document. A link at the name it goes
// to is refused, never followed; a failure is told once, and then not again until
// a backup succeeds. Done, the status bar says it is the backup copy, unless
// it holds what a command did.
bool SalvarCopiaRespaldo(const std::string& ruta);
// Why a save cannot write `ruta` for its length (Spanish), said before
// anything is written; empty when it can.
std::string TextoLargoSalvar(const std::string& ruta);
// True from a failed automatic backup until one succeeds.
extern bool RespaldoFallido;
// What the last backup said in the status bar: the next one may replace it,
// never what a command said it did.
extern std::string EstadoRespaldo;
// The save of the close question. False when the save failed (the user was
// told) or the user cancelled the file choice of an "anonimo" document's
// name: the window stays. A declined "anonimo" name, or no document loaded,
// lets the window close.
bool SalvarAntesDeCerrar();
// The availability grids and condition codes of the model into the rows of
// the working copy.
bool EscribirCuadPref();
