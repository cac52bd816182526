#pragma once
// 8-bit Latin-1 text as the model keeps it, and the conversions at its edges.

#include <cstddef>
#include <atomic>
#include <string>
#include <string_view>

// Narrows UTF-16 text into a Latin-1 buffer of `capacidad` bytes: code units
// below 256 are kept, any other becomes "?", and a surrogate pair becomes one
// "?". Writes at most capacidad - 1 characters and always the NUL.
void AnsiDeWide(char* destino, std::size_t capacidad, std::u16string_view texto);
template <std::size_t N> void AnsiDeWide(char (&destino)[N], std::u16string_view texto) {
    AnsiDeWide(destino, N, texto);
}
// The same writing at most `max` characters before the NUL (destino holds max + 1 bytes).
void AnsiDeWideN(char* destino, std::u16string_view texto, int max);

// Whole-string conversions for the boundaries (SQLite text, files, messages).
std::string Latin1DeUtf16(std::u16string_view texto);
std::u16string Utf16DeLatin1(std::string_view texto);
// Characters above 255 met by the conversions to Latin-1, each turned into
// "?"; a reader sets it to 0 and looks at it afterwards to warn the user.
extern std::atomic<long> CaracteresSustituidos;
// UTF-8 to Latin-1; characters above 255 become "?", and malformed bytes (an
// overlong form such as "C0 80" included) are kept as they are, each one
// Latin-1 character: never a NUL or a "/" that was not there.
std::string Latin1DeUtf8(std::string_view texto);
// The length of Latin1DeUtf8(texto), without making it.
std::size_t LargoLatin1DeUtf8(std::string_view texto);
std::string Utf8DeLatin1(std::string_view texto);

// Paths hold the file system's own bytes (UTF-8); texts are Latin-1. These are
// the one crossing between the two: every message, status, label or list that
// shows a path takes it through TextoDeRuta (or QStringDeRuta in the windows),
// never as raw bytes, and every name the user types for a file becomes one
// through RutaDeTexto.
//
// A path's characters as the user wrote them: its UTF-8 decoded; a byte that
// is not UTF-8 read as the Latin-1 character it is (a name written by a
// Latin-1 system) when it is a printable one, else U+FFFD; control characters
// (a line break in a name) U+FFFD too, so that a name never breaks a message.
std::u16string Utf16DeRuta(std::string_view ruta);
// The same as Latin-1 text for the messages: a character Latin-1 lacks, and
// U+FFFD, become "?". Never counted in CaracteresSustituidos: nothing is stored.
std::string TextoDeRuta(std::string_view ruta);
// A file or folder name typed by the user (Latin-1 text) as the file system
// spells it (UTF-8).
std::string RutaDeTexto(std::string_view texto);
// A name read from the file system as the Latin-1 text that spells it: in
// UTF-8 (RutaDeTexto gives the name back), or in Latin-1 itself, as names
// typed before were written. False (and `texto` empty) when no text spells it.
bool TextoDeNombre(std::string_view nombre, std::string& texto);

// What a system call's error `codigo` (an errno value) means, in Spanish and
// Latin-1, in place of the C library's English: "no existe el archivo o la
// carpeta"; a code it does not know gives "error del sistema (c\xF3digo N)".
std::string TextoErrorSistema(int codigo);

// Bounded copy into a fixed-width field: at most capacidad - 1 bytes and the NUL.
void CopiarTexto(char* destino, std::size_t capacidad, std::string_view texto);
template <std::size_t N> void CopiarTexto(char (&destino)[N], std::string_view texto) {
    CopiarTexto(destino, N, texto);
}

// A fixed-width field's text: up to its NUL, never past the field.
std::string TextoFijo(const char* campo, std::size_t ancho);
template <std::size_t N> std::string TextoFijo(const char (&campo)[N]) {
    return TextoFijo(campo, N);
}

// Latin-1 case folding (ASCII and the accented letters of 0xC0..0xDE).
char MayusculaLatin1(char c);
char MinusculaLatin1(char c);
std::string MayusculasLatin1(std::string_view texto);
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

// One e-mail address as mail takes it: a local part of ASCII letters, digits
// and !#$%&'*+/=?^_`{|}~.- (no dot first, last or doubled), one "@", a
// domain of letters, digits, "-" and dots with a dot inside. Blanks, control
// characters, double quotes, brackets and the list separators "," and ";" are
// refused: a text with a line break or a list is never an address.
bool DireccionCorreoValida(std::string_view texto);
// Negative, zero or positive, as strcmp, ignoring case.
int CompararSinMayusculas(std::string_view a, std::string_view b);
