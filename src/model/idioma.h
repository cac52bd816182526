#pragma once
// Language texts: every text the user sees is a key of the open language
// file with a Spanish default written where it is used. Texts are Latin-1.
//
// Message patterns may come from a language file, so they are never handed to
// printf: FormatearTexto substitutes "%s", "%d" and their kin itself, shows
// anything it does not understand as written, and never writes past the
// destination.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class ArchivoIni;

// ---------------------------------------------------------------------------
// The open language file

// "<carpeta>/<idioma><extension>", the file found without regard to case when
// it exists. The texts in use have the extension ".IDI", the shipped ones ".INI".
std::string RutaIdioma(const std::string& carpeta, const std::string& idioma, const char* extension = ".IDI");
// Opens (replacing the one open) the language file at `ruta`. A missing file
// is not an error: every text then takes its default.
void AbrirArchivoIdioma(const std::string& ruta);
// Opens "<CarpetaPrograma>/<IdiomaActual>.IDI" ("Castellano" while no language is set).
void AbrirIdiomaActual();
// Releases the open language file; Traduce then gives the defaults.
void CerrarArchivoIdioma();
// The open language file, or null.
ArchivoIni* ArchivoIdioma();

// ---------------------------------------------------------------------------
// Looking up texts

// The text of `clave` in section "Otros" of the open language file; the default
// when no file is open or the key is absent or empty. The text is copied into
// `destino` (at most capacidad - 1 characters, and never more than 499, plus
// the NUL) with every backslash-n pair turned into a blank and a line feed.
// Returns the text as found, before that change.
std::string Traduce(const char* clave, const char* porDefecto, char* destino, std::size_t capacidad);
template <std::size_t N> std::string Traduce(const char* clave, const char* porDefecto, char (&destino)[N]) {
    return Traduce(clave, porDefecto, destino, N);
}
// The same for any section.
std::string TraduceSeccion(const char* seccion, const char* clave, const char* porDefecto, char* destino,
                           std::size_t capacidad);
template <std::size_t N>
std::string TraduceSeccion(const char* seccion, const char* clave, const char* porDefecto, char (&destino)[N]) {
    return TraduceSeccion(seccion, clave, porDefecto, destino, N);
}
// For the language file's generator only: called with the section, key and
// default of every text looked up. Null (nothing called) in the program.
void FijarRegistroTextos(void (*registro)(const char* seccion, const char* clave, const char* porDefecto));
// The text ready to show (line breaks applied), for callers without a buffer.
std::string TextoIdioma(const char* clave, const char* porDefecto);
std::string TextoIdiomaSeccion(const char* seccion, const char* clave, const char* porDefecto);

// ---------------------------------------------------------------------------
// Translating forms

// The section of a form's texts: its name cut before the first "_", without
// a leading "Form" or "Marco" (at most 50 characters); "Soluc" gives
// "Soluciones" and "MainForm" "Menu". Empty for an empty name.
std::string SeccionDeFormulario(std::string_view nombreFormulario);
// Reads the captions of one form from the language file of the current
// language, opened for the translation alone.
class TraduccionFormulario {
public:
    explicit TraduccionFormulario(std::string_view nombreFormulario);
    const std::string& Seccion() const { return seccion_; }
    // The caption of `componente` (or of the form, by its own name);
    // `actual` when the file, the section or the key is missing.
    std::string Titulo(const std::string& componente, const std::string& actual) const;

private:
    std::string seccion_;
    std::string ruta_;
};

// ---------------------------------------------------------------------------
// Checked formatting of message patterns

// One value for a pattern: a text, a whole number, a real number or a character.
class ArgumentoMensaje {
public:
    enum class Tipo { Texto, Entero, Real, Caracter };
    ArgumentoMensaje(const char* v) : tipo_(Tipo::Texto), texto_(v ? v : "") {}
    ArgumentoMensaje(const std::string& v) : tipo_(Tipo::Texto), texto_(v) {}
    ArgumentoMensaje(std::string_view v) : tipo_(Tipo::Texto), texto_(v) {}
    ArgumentoMensaje(char v) : tipo_(Tipo::Caracter), entero_(static_cast<unsigned char>(v)) {}
    ArgumentoMensaje(int v) : tipo_(Tipo::Entero), entero_(v) {}
    ArgumentoMensaje(unsigned v) : tipo_(Tipo::Entero), entero_(v) {}
    ArgumentoMensaje(long v) : tipo_(Tipo::Entero), entero_(v) {}
    ArgumentoMensaje(unsigned long v) : tipo_(Tipo::Entero), entero_(static_cast<std::int64_t>(v)) {}
    ArgumentoMensaje(long long v) : tipo_(Tipo::Entero), entero_(v) {}
    ArgumentoMensaje(double v) : tipo_(Tipo::Real), real_(v) {}

    Tipo tipo() const { return tipo_; }
    std::int64_t Entero() const;
    double Real() const;
    std::string Texto() const;

private:
    Tipo tipo_;
    std::string_view texto_;
    std::int64_t entero_ = 0;
    double real_ = 0;
};

using ArgumentosMensaje = std::initializer_list<ArgumentoMensaje>;

// `patron` with its conversions replaced by the arguments in order, as printf
// would for "%s", "%c", "%d", "%i", "%u", "%x", "%o", "%f", "%e", "%g" (flags,
// width, precision and length letters included) and "%%". A conversion it
// does not know, one with no argument left, and a lone "%" stay as written;
// widths and precisions are bounded. At most `maximo` characters come out.
std::string FormatearTexto(std::string_view patron, ArgumentosMensaje argumentos, std::size_t maximo = 100000);
// The same into a fixed buffer: at most capacidad - 1 characters and the NUL.
const char* FormatearEn(char* destino, std::size_t capacidad, std::string_view patron, ArgumentosMensaje argumentos);
template <std::size_t N>
const char* FormatearEn(char (&destino)[N], std::string_view patron, ArgumentosMensaje argumentos) {
    return FormatearEn(destino, N, patron, argumentos);
}

// The message pattern of the program: `TextoMensaje` := Traduce(clave,
// porDefecto); `MensajeFormateado` := that text formatted with the arguments.
// Returns `MensajeFormateado`.
const char* TraduceMensaje(const char* clave, const char* porDefecto, ArgumentosMensaje argumentos = {});
// TraduceMensaje and then the message box with `titulo` and `flags`, which
// shows the text formatted whole (MensajeFormateado keeps its width); returns the button.
int MensajeIdioma(const char* clave, const char* porDefecto, const char* titulo, int flags,
                  ArgumentosMensaje argumentos = {});
// Tells the user that a settings or language file that exists could not be
// read (`motivo`), so its defaults are used and the file is left as it is.
void AvisarArchivoIlegible(const std::string& ruta, const std::string& motivo);

// ---------------------------------------------------------------------------
// Captions, day names and printed words

// A word of the language file kept in a global of the model.
struct PalabraIdioma {
    const char* clave;
    const char* porDefecto; // Latin-1
    char* destino;
    std::size_t capacidad;
};
// The three message-box captions.
extern const PalabraIdioma TitulosMensaje[3];
// The four printed words (timetable, teacher, group, room) and the seven day names.
extern const PalabraIdioma PalabrasImpresas[11];

// Reloads TituloAtencion, TituloAdvertencia, TituloInformacion and NombresDias
// from the open language file (as the main window does at every activation).
void CargarTitulosYDias();
// Reloads the four printed words and the day names (as the translation editor does).
void CargarPalabrasImpresas();
