#pragma once
// The binary settings files: "ZARVIWIN.CFG" in the program folder (program
// settings) and, beside each document, its name with the extension "CFG"
// (document settings, the same items up to the synchronisation flag).

#include "model/confcelda.h"

#include <string>

// Modes: 0 only the defaults (reading), 1 the program file, 2 the document's file.
constexpr int ConfigDefecto = 0;
constexpr int ConfigPrograma = 1;
constexpr int ConfigDocumento = 2;

constexpr long TamanoConfigPrograma = 116460;
constexpr long TamanoConfigDocumento = 110998;
constexpr const char* FirmaConfiguracion = "ZARVIS-VX.00E";

// Settings kept by these files that no other unit holds (the valuation
// weights they keep too are the engine's, in engine/parametros.h).
extern RegFuente FuenteRejillas;   // font of every data and report grid
extern int AltoPanelSolNormal;     // solution-panel height to restore once errors are gone
extern int ReservadoConfiguracion; // the reserved 16-bit item, written back as read

// The file of a mode: "ZARVIWIN.CFG" in CarpetaPrograma, or the document's
// folder (CarpetaConfiguracionDocumento when set) and base name (from
// RutaDocumento) with ".CFG"; empty when there is none.
std::string RutaConfiguracion(int modo);
// Where a tool that writes nothing beside the documents it reads keeps their
// settings files; empty (the program): beside each document.
extern std::string CarpetaConfiguracionDocumento;

// Mode 0 and 1 set every default first; mode 1 then reads the program file,
// mode 2 lays the document's stored settings over the current ones. A file
// whose header is not accepted is renamed aside (".invalido"), never deleted;
// in mode 2 the defaults then return, except the language, the data folder,
// the backup's name and interval and the recent files. Those are taken from
// the program file only: a document's file keeps them but never sets them. Items missing from a short file keep their
// values; values out of range are clamped.
void LeerConfiguracion(int modo);
// Writes through a temporary file; false when it cannot be written (the old
// file then stays as it was). The SMTP password never goes into the file: it
// is kept in a file private to the user in the configuration folder.
bool EscribirConfiguracion(int modo);

// After a read: a panel size that is 0 or less, or not below the window's,
// becomes a usable one (information panel: window width - 500; solution
// panel: half the window height).
void AjustarTamanosPaneles(int anchoVentana, int altoVentana);

// The recent-files list as shown after reading (entries 0 to 4, newest in
// 4): an older program's entry 5 becomes the newest, and is emptied.
void OrdenarHistoria();

// Enters RutaDocumento in the recent-files list when it is a ".dat" outside
// a cloud folder: entry 4 the newest, each path once (compared exactly), the
// others kept in their order; and makes its folder the data folder
// (FijarCarpetaDatos).
void AnotarHistoria();

// Where the SMTP password is kept between runs.
std::string RutaClaveCorreo();
