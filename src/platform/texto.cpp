/*
 * Converts text between UTF-16, UTF-8 and Latin-1, and works on Latin-1 text where one byte is one
 * character: bounded copies, case folding, comparison, system error messages and a mail address
 * check. Narrowing from UTF-16 goes through Estrechar, and reading UTF-8 goes through
 * SiguienteUtf8, so their rules for surrogates and malformed bytes hold for every function built
 * on them. A character past U+00FF becomes "?" in Latin-1. The path functions share the UTF-8
 * reader but also replace control characters.
 */
#include "platform/texto.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// UTF-16 writes a character past U+FFFF as two units, a high one (D800 to DBFF) followed by a low
// one (DC00 to DFFF).
bool EsAltoSustituto(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool EsBajoSustituto(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Grows by one for each "?" written by Estrechar or Latin1DeUtf8; TextoDeRuta replaces characters
// without counting them. Relaxed increments are enough because no other data is ordered by this
// number.
std::atomic<long> CaracteresSustituidos{0};

namespace {

// Writes at most `max` narrowed characters; returns how many were written.
std::size_t Estrechar(char* destino, std::size_t max, std::u16string_view texto) {
    std::size_t n = 0;
    // Characters left over once max is reached are dropped and not counted as substituted.
    for (std::size_t i = 0; i < texto.size() && n < max; ++i) {
        char16_t c = texto[i];
        if (c < 256) {
            destino[n++] = static_cast<char>(c);
        } else {
            destino[n++] = '?';
            CaracteresSustituidos.fetch_add(1, std::memory_order_relaxed);
            // A full pair is one character, so its low half is skipped: D83D DE00 gives one "?"
            // and one count. A lone half also gives one "?".
            if (EsAltoSustituto(c) && i + 1 < texto.size() && EsBajoSustituto(texto[i + 1])) ++i;
        }
    }
    return n;
}

} // namespace

// capacidad includes the terminator: with 5, at most 4 characters are written.
void AnsiDeWide(char* destino, std::size_t capacidad, std::u16string_view texto) {
    if (!destino || capacidad == 0) return;
    destino[Estrechar(destino, capacidad - 1, texto)] = '\0';
}

// Here max leaves out the terminator, so destino needs max + 1 bytes. Zero or a negative max
// writes just the terminator.
void AnsiDeWideN(char* destino, std::u16string_view texto, int max) {
    if (!destino) return;
    std::size_t limite = max > 0 ? static_cast<std::size_t>(max) : 0;
    destino[Estrechar(destino, limite, texto)] = '\0';
}

std::string Latin1DeUtf16(std::u16string_view texto) {
    // Each UTF-16 unit yields at most one character, so the input length is enough room; the
    // resize then trims what surrogate pairs saved.
    std::string r(texto.size(), '\0');
    r.resize(Estrechar(r.data(), r.size(), texto));
    return r;
}

std::u16string Utf16DeLatin1(std::string_view texto) {
    std::u16string r;
    r.reserve(texto.size());
    // Read as unsigned, byte E9 widens to U+00E9; a signed char would be sign-extended to FFE9.
    for (unsigned char c : texto)
        r.push_back(c);
    return r;
}

namespace {

// The next character of UTF-8 text at i: its code point and its bytes, or a
// malformed byte alone (returned as its own value, one byte long). A form
// longer than its character needs ("C0 80" for NUL), a surrogate or a code
// point past U+10FFFF is malformed: its bytes count as Latin-1 characters,
// so no hidden NUL or "/" comes out of them.
std::size_t SiguienteUtf8(std::string_view texto, std::size_t i, unsigned int& punto) {
    // The caller guarantees i < texto.size().
    unsigned char c = static_cast<unsigned char>(texto[i]);
    // Number of continuation bytes the lead byte announces; -1 for a byte that cannot start a
    // character (80 to BF, F8 and above).
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text is malformed too.
    bool valido = extra >= 0 && i + extra < texto.size();
    // The shift leaves the payload bits of the lead byte: masks 1F, 0F and 07 for one, two and
    // three extra bytes. For C3 A9, C3 gives 3, and (3 << 6) | 29 hex is E9.
    punto = extra > 0 ? (c & (0x3F >> extra)) : c;
    for (int k = 1; valido && k <= extra; ++k) {
        unsigned char s = static_cast<unsigned char>(texto[i + k]);
        if ((s & 0xC0) != 0x80)
            valido = false;
        else
            punto = (punto << 6) | (s & 0x3F);
    }
    // The smallest code point each length may carry.
    constexpr unsigned int minimo[] = {0, 0x80, 0x800, 0x10000};
    // valido must be tested first: it rules out extra == -1, which would index before the array.
    if (valido && (punto < minimo[extra] || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF))) valido = false;
    if (!valido) { // a Latin-1 byte that slipped in: kept
        punto = c;
        // Advancing a single byte lets the bytes after it be decoded afresh, and keeps the
        // callers' loops moving forward.
        return 1;
    }
    return static_cast<std::size_t>(extra) + 1;
}

} // namespace

std::string Latin1DeUtf8(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        unsigned int punto = 0;
        i += SiguienteUtf8(texto, i, punto);
        r.push_back(punto < 256 ? static_cast<char>(punto) : '?');
        if (punto >= 256) CaracteresSustituidos.fetch_add(1, std::memory_order_relaxed);
    }
    return r;
}

// Gives the length Latin1DeUtf8 would return, since both produce one character per decoding step,
// without building the string or touching the counter.
std::size_t LargoLatin1DeUtf8(std::string_view texto) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < texto.size(); ++n) {
        unsigned int punto = 0;
        i += SiguienteUtf8(texto, i, punto);
    }
    return n;
}

std::string Utf8DeLatin1(std::string_view texto) {
    std::string r;
    r.reserve(texto.size() + texto.size() / 4);
    for (unsigned char c : texto) {
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else {
            // c >> 6 is 2 or 3 here, so the lead byte is C2 or C3: E9 becomes C3 A9.
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

namespace {

// Covers both control ranges of Latin-1, 00 to 1F and 80 to 9F, plus DEL (7F).
bool EsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

constexpr char16_t Sustituto = 0xFFFD;

} // namespace

std::u16string Utf16DeRuta(std::string_view ruta) {
    std::u16string r;
    r.reserve(ruta.size());
    for (std::size_t i = 0; i < ruta.size();) {
        // A byte that is not UTF-8 comes back as the Latin-1 character it is.
        unsigned int punto = 0;
        i += SiguienteUtf8(ruta, i, punto);
        // Malformed bytes 80 to 9F also end here, because they come back as control characters.
        if (EsControl(punto)) {
            r.push_back(Sustituto);
        } else if (punto < 0x10000) {
            r.push_back(static_cast<char16_t>(punto));
        } else {
            // Splits the 20 remaining bits over a surrogate pair: U+1F600 leaves F600, giving D83D
            // and DE00.
            punto -= 0x10000;
            r.push_back(static_cast<char16_t>(0xD800 + (punto >> 10)));
            r.push_back(static_cast<char16_t>(0xDC00 + (punto & 0x3FF)));
        }
    }
    return r;
}

std::string TextoDeRuta(std::string_view ruta) {
    std::string r;
    r.reserve(ruta.size());
    for (std::size_t i = 0; i < ruta.size();) {
        unsigned int punto = 0;
        i += SiguienteUtf8(ruta, i, punto);
        r.push_back(punto < 256 && !EsControl(punto) ? static_cast<char>(punto) : '?');
    }
    return r;
}

std::string RutaDeTexto(std::string_view texto) {
    return Utf8DeLatin1(texto);
}

bool TextoDeNombre(std::string_view nombre, std::string& texto) {
    texto = TextoDeRuta(nombre);
    // Accepts the name only if the text leads back to its exact bytes, as UTF-8 or as plain
    // Latin-1. A euro sign turns into "?", which no longer matches, so it fails; a real "?"
    // passes. On failure texto is left empty.
    if (RutaDeTexto(texto) == nombre || texto == nombre) return true;
    texto.clear();
    return false;
}

// The messages are Latin-1, with accented letters as hex escapes.
std::string TextoErrorSistema(int codigo) {
    switch (codigo) {
    case EPERM:
        return "operaci\xF3n no permitida";
    case ENOENT:
        return "no existe el archivo o la carpeta";
    case EACCES:
        return "permiso denegado";
    case ENOEXEC:
        return "el archivo no es un programa que se pueda ejecutar";
    case E2BIG:
        return "la lista de argumentos es demasiado larga";
    case EIO:
        return "error de lectura o escritura en el disco";
    case ENOMEM:
        return "no hay memoria suficiente";
    case EBUSY:
        return "el archivo o el dispositivo est\xE1 ocupado";
    case EEXIST:
        return "el archivo ya existe";
    case EXDEV:
        return "el destino est\xE1 en otro disco";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case EISDIR:
        return "es una carpeta";
    case EINVAL:
        return "valor no v\xE1lido";
    case ENFILE:
    case EMFILE:
        return "hay demasiados archivos abiertos";
    case ETXTBSY:
        return "el archivo est\xE1 en uso";
    case EFBIG:
        return "el archivo es demasiado grande";
    case ENOSPC:
        return "no queda espacio en el disco";
    case EROFS:
        return "el disco es de s\xF3lo lectura";
    case ENAMETOOLONG:
        return "el nombre del archivo es demasiado largo";
    case ELOOP:
        return "hay demasiados enlaces simb\xF3licos en la ruta";
    case ENOTEMPTY:
        // The literal is split because "a" is a hex digit and would be taken into the escape
        // before it; the same goes for the splits further down.
        return "la carpeta no est\xE1 vac\xED"
               "a";
    case EAGAIN:
        return "el recurso no est\xE1 disponible ahora";
    case EDQUOT:
        return "se ha superado la cuota de disco";
    case ELIBBAD:
        return "el programa necesita una biblioteca da\xF1"
               "ada";
    default:
        return "error del sistema (c\xF3"
               "digo " +
               std::to_string(codigo) + ")";
    }
}

void CopiarTexto(char* destino, std::size_t capacidad, std::string_view texto) {
    if (!destino || capacidad == 0) return;
    std::size_t n = std::min(capacidad - 1, texto.size());
    // memmove allows texto to overlap destino.
    std::memmove(destino, texto.data(), n);
    destino[n] = '\0';
}

char MayusculaLatin1(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // Latin-1 capitals lie 32 below their small letters. F7 is the division sign, not a letter; DF
    // and FF have no capital in Latin-1 and stay as they are.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    return c;
}

char MinusculaLatin1(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // D7 is the multiplication sign, so it is left out.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

std::string MayusculasLatin1(std::string_view texto) {
    std::string r(texto);
    for (char& c : r)
        c = MayusculaLatin1(c);
    return r;
}

int CompararSinMayusculas(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so accented letters sort after "Z" instead of before "A".
        unsigned char x = static_cast<unsigned char>(MayusculaLatin1(a[i]));
        unsigned char y = static_cast<unsigned char>(MayusculaLatin1(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text begins with the other, the shorter sorts first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompararSinMayusculas(a, b) == 0;
}

std::string TextoFijo(const char* campo, std::size_t ancho) {
    // The field may fill its whole width without a terminator, so the scan stops at ancho.
    return std::string(campo, strnlen(campo, ancho));
}

bool DireccionCorreoValida(std::string_view texto) {
    // The usual mail address: a local part of letters, digits and the specials
    // mail allows, one "@", a domain of labels joined by dots. No blank,
    // control character, quote, bracket, list separator nor line break: the
    // job file and the lists read such a text as more than one address.
    const std::size_t arroba = texto.find('@');
    if (arroba == std::string_view::npos || arroba == 0 || texto.find('@', arroba + 1) != std::string_view::npos)
        return false;
    // Plain ASCII ranges, independent of the locale: accented letters are refused.
    auto alfanumerico = [](unsigned char u) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    };
    const std::string_view local = texto.substr(0, arroba), dominio = texto.substr(arroba + 1);
    for (char ch : local)
        if (!alfanumerico(static_cast<unsigned char>(ch)) &&
            std::string_view("!#$%&'*+/=?^_`{|}~.-").find(ch) == std::string_view::npos)
            return false;
    // front() and back() need a non-empty local part, which the arroba == 0 test ensured.
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    for (char ch : dominio)
        if (!alfanumerico(static_cast<unsigned char>(ch)) && ch != '-' && ch != '.') return false;
    const std::size_t punto = dominio.rfind('.');
    return punto != std::string_view::npos && punto > 0 && punto + 1 < dominio.size() && dominio.front() != '.' &&
           dominio.find("..") == std::string_view::npos;
}
