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
// The document at `ruta` read whole as Leer reads it by the reader program
// (zarvis-lector, beside the program), so that a file that crashes the reader
// or keeps it busy for ever leaves the model, the open document and the
// window as they are: empty when it reads, else why it cannot be opened
// (`danado` set when the reason is damage, a reader that did not end within
// EsperaLectorLegado milliseconds included; the reader is then ended with
// whatever it started). The program reads the file itself only once it has
// read whole there. Meanwhile the hourglass shows and the windows are
// painted, and what the user does is dropped.
std::string ExaminarLegado(const std::string& ruta, bool& danado);
// The reader program's side of ExaminarLegado: reads the document at `ruta`
// into this process's model as Leer does, without a word and without the
// document's settings file, and answers the exit status ExaminarLegado reads.
int LeerLegadoAparte(const std::string& ruta);
// The reader program's name.
constexpr const char* NombreLectorLegado = "zarvis-lector";
// How long ExaminarLegado waits for the reader program: the largest document
// the model holds reads in well under a second.
constexpr int EsperaLectorLegadoPorDefecto = 30000;
// Test seams: the reader program ExaminarLegado runs (empty: the one shipped
// with the program) and its wait in milliseconds; the exchange reset puts
// both back.
extern std::string ProgramaLectorLegado;
extern int EsperaLectorLegado;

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
