#pragma once
// Saved states (whole copies of the document beside it, ".Z01" to ".Z99")
// and the automatic backup of the open document.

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
// time), so that a backup only ever replaces its own earlier copy.
//
// Where the backup meant for `ruta` is written: `ruta` when nothing is there
// or the file there is the one the program's last backup to that path left.
// A file there that is not the program's is asked about once (while the
// program runs): Yes replaces it; No puts the backups under a free name
// beside it ("RESPALDO_1.DAT"), which the question names. Empty when no free
// name is left (told once).
std::string DestinoRespaldo(const std::string& ruta);
// Records the file now at `ruta` as the program's backup. The record is
// written safely and privately; a link or anything but a regular file at its
// name is refused and told once, and the backups of this run stay known.
void AnotarRespaldo(const std::string& ruta);
// The record's file, in CarpetaPrograma.
std::string RutaRegistroRespaldos();
// Forgets the backups of this run and the answers about foreign files.
void OlvidarRespaldos();
