#pragma once
// Saved states (whole copies of the document beside it, ".Z01" to ".Z99")
// and the automatic backup of the open document.

#include "platform/archivos.h"

#include <functional>
#include <string>
#include <vector>

struct EstadoGuardado {
    int numero = 0;    // the digits after ".Z"
    std::string ruta;  // the file as it is spelled in the folder
    long long fecha{}; // modification time, seconds since the epoch
};

// The states of the open document, in the folder's order: files of its folder
// whose name is NombreDocumento and whose extension is ".Z" and digits, both
// without regard to case. Empty when the folder cannot be listed.
std::vector<EstadoGuardado> ListarEstados();
// The lowest number from 1 to 99 no state holds; 0 when all are taken.
int SiguienteEstado(const std::vector<EstadoGuardado>& estados);
// "Salvar estado actual": a copy of the document as the next free state, or
// the limit message when 99 exist. True when a state was written.
bool SalvarEstadoActual();
// The state's line of the states window: "NN   YYYY-MM-DD  HH:MM:SS".
std::string LineaEstado(const EstadoGuardado& estado);
// Deletes one state's file; false when it could not be deleted.
bool BorrarEstado(const EstadoGuardado& estado);
// Deletes every state of the document, as ListarEstados lists them,
// listing the folder again until a pass deletes nothing; nothing else of its
// name (a comments file ".ZOM", a ".ZIP").
void BorrarTodosEstados();
// "Recuperar": the save question (Cancel ends), then the document windows
// closed, the working databases reset and the state opened. False when
// nothing was opened (Cancel, or the file is gone).
bool RecuperarEstado(const EstadoGuardado& estado);

// The backup clock: the second of the last idle check and of the last backup.
struct RelojRespaldo {
    long long ultimaComprobacion = 0;
    long long ultimoRespaldo = 0;
};
extern RelojRespaldo RelojDeRespaldo;
// Test seam, not a door: the time in whole seconds the clock reads; tests
// replace it.
extern std::function<long long()> SegundosActuales;
// Both times of the clock become now (start-up and every open).
void ReiniciarRelojRespaldo();
// The idle tick: at most once a second; with a document loaded and more than
// MinutosRespaldo since the last backup, the clock is reset and, unless
// `ocupado` (a run or a modal dialog), a load or a save is under way, a copy
// of the document is saved to the program folder's backup file.
void ComprobarRespaldo(RelojRespaldo& reloj, bool ocupado);

// The backups the program wrote, recorded in the program folder by the
// identity of the file each left (device, inode, size and modification
// time) and the document each is a copy of, so that a backup only ever
// replaces its own earlier copy and only the program's own copy of a
// document is offered for it.
//
// Where the backup meant for `ruta` is written: `ruta` when nothing is there
// or the file there is the one the program's last backup to that path left.
// A file there that is not the program's is asked about: Yes replaces it
// (while the program runs); No, kept with the record across starts, puts the
// backups under the free name beside it that the question names
// ("RESPALDO_1.DAT"): a name with nothing there or the program's own copy,
// never a link, FIFO or other file. When that name is no longer free, a file
// of the user's there is told and kept, a link or FIFO refused by the save.
// Empty when the backup is not to be made (told once). `aceptado`: the file
// found there when it was accepted, the only one the backup may replace.
std::string DestinoRespaldo(const std::string& ruta, HuellaArchivo* aceptado = nullptr);
// Records the file now at `ruta` as the program's backup of `documento`. The
// record is written safely and privately; a link or anything but a regular
// file at its name is refused and told once, and the backups of this run
// stay known.
void AnotarRespaldo(const std::string& ruta, const std::string& documento);
// A backup of the record, still as the program left it.
struct RespaldoAnotado {
    std::string ruta, documento;
    long long fecha = 0; // when it was written, seconds since the epoch
};
// The program's backups of `documento` that are still as it left them, the
// newest first.
std::vector<RespaldoAnotado> RespaldosDe(const std::string& documento);
// The record's file, in CarpetaPrograma.
std::string RutaRegistroRespaldos();
// Forgets what this run wrote and was told, as a new start would.
void OlvidarRespaldos();
