#pragma once
// What the two language editors do with the language files, the printed
// words, the user's language and the school's name, without their windows.

#include <string>
#include <string_view>
#include <vector>

// The language files of `carpeta`: the names of its regular "*.IDI" files
// (extension in any case) without the extension, sorted. Names that could
// not be opened again as a language (see NombreIdiomaValido) are left out.
std::vector<std::string> IdiomasDisponibles(const std::string& carpeta);
// A language name names a file inside the program folder: not empty, at most
// 40 bytes, no "/" or NUL, and neither "." nor "..".
bool NombreIdiomaValido(std::string_view nombre);

// The sections of a language file (none when it does not exist).
std::vector<std::string> SeccionesIdioma(const std::string& ruta);
// One line of a section: its key and its value as written.
struct LineaIdioma {
    std::string clave;
    std::string valor;
};
// The key=value lines of a section, one per key (the first when a key is
// repeated), comments left out.
std::vector<LineaIdioma> LineasIdioma(const std::string& ruta, const std::string& seccion);
// Writes every line with a key under its key in the section; the file is
// created when missing. Nothing is written without a section. False when the
// file cannot be written.
bool GuardarLineasIdioma(const std::string& ruta, const std::string& seccion, const std::vector<LineaIdioma>& lineas);
// The text of the key as shipped: section `seccion` of
// "<CarpetaPrograma>/<IdiomaActual>.INI"; empty when absent.
std::string TextoOriginalIdioma(const std::string& seccion, const std::string& clave);

// Puts the language `nombre` in use at once: IdiomaActual and the open
// language file. False, with nothing changed, for a name that is not valid.
bool CambiarIdioma(std::string_view nombre);
// The message captions, the day names and the printed words from the open
// language file.
void RecargarTextosIdioma();
// Makes IdiomaActual the language of the next start. False when the user's
// settings cannot be written.
bool GuardarIdiomaUsuario();

// The eleven printed words (timetable, teacher, group, room, the seven days)
// in the order of PalabrasImpresas, as Latin-1 text: each is cut to 20
// characters, kept in its global and written under its key in section
// "Otros" of the open language file. False when the file cannot be written.
bool GuardarPalabrasImpresas(const std::vector<std::string>& palabras);

// The school's name, kept in the user's settings as "Centro".
void LeerNombreCentro();
// Sets NombreCentro (Latin-1, cut to its buffer) and stores it. False when
// the user's settings cannot be written (the name is in use all the same).
bool GuardarNombreCentro(std::string_view nombre);
