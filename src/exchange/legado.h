#pragma once
// Legacy binary documents and their solution files, read only. A document
// whose first bytes are "ZARVIS" is read by Leer: versions 2 to G by
// itself, versions H and later by AbreDat. Documents up to G keep their
// solution in a file beside them (".R01"...) with its free texts in the
// matching ".T01"; MAbrirSolClick asks for it and LeerSolucion reads it.
//
// Every count, length, index and link read from a file is checked before
// it is used: a file that breaks its layout, ends early or names records
// outside the model is refused with a message and leaves the model reset,
// with no document loaded.

#include "model/modelo.h"

#include <string>

// The largest legacy file read; no document of the model's capacities is larger.
constexpr long long LimiteTamanoLegado = 64LL * 1024 * 1024;

// Reads the legacy document at `ruta` (null: RutaDocumento; a path is copied
// into RutaDocumento first). 1 when read, 0 after a refusal that was shown.
int Leer(const char* ruta);
// The reader of versions H and later.
int AbreDat(const char* ruta);
// The document at `ruta` read whole as Leer reads it, in a process apart, so
// that the model and the open document stay as they are: empty when it
// reads, else why it cannot be opened (`danado` set when the reason is damage).
std::string ExaminarLegado(const std::string& ruta, bool& danado);

// Reads a legacy solution file (null: RutaSolucion) and its free-text file.
// False after a refusal that was shown.
bool LeerSolucion(const char* ruta);
// Reads one session record of the solution file's version (the letter in
// VersionDocumento) from `registro` into session `sesion`.
void LeerSesionSolucion(int sesion, const unsigned char* registro);
// The size of one session record of a solution file of version letter `v`;
// 0 below "4".
int TamSesionSolucion(char v);

// The separate solution file of a legacy document just read: the file
// choice in CarpetaDatos, the name and extension tests, then LeerSolucion.
// True when a solution was read.
bool MAbrirSolClick();

// The path of the solution file last chosen.
extern char RutaSolucion[LargoRuta];
// No solution file chosen and no week kept from a reading, as at program
// start.
void OlvidarLecturaLegado();

// Converts the texts of versions before "B" from the DOS code page in place.
void ConvertirOemAAnsi();
// One text (up to its NUL, within n bytes) from the DOS code page to Latin-1.
void OemAAnsi(char* texto, std::size_t n);

// Fills in the document opener's examination (ExaminarLegado) and reader of
// legacy documents: Leer and, for versions before "H", the separate solution file.
void InstalarLectorLegado();
