/*
 * Builds tagged cell values, converts them between kinds and puts them in order. Each factory sets
 * the tag and the one member it selects, and conversions and comparisons switch on that tag before
 * reading a member. Text stays UTF-8 inside; it crosses to or from Latin-1 only in DeTexto, Texto
 * and the case-folding comparison. The two parsers at the end serve the numeric conversions, which
 * turn a failed parse into 0.
 */
#include "platform/valordatos.h"

#include "platform/texto.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string_view SinBlancos(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

int Signo(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

int CompararNumeros(const ValorDatos& a, const ValorDatos& b) {
    // Two integers are compared without going through double, whose 53-bit mantissa would make
    // 9007199254740993 equal to 9007199254740992.
    if (a.tipo == TipoValor::Entero && b.tipo == TipoValor::Entero)
        return a.entero < b.entero ? -1 : a.entero > b.entero ? 1 : 0;
    double x = a.tipo == TipoValor::Entero ? static_cast<double>(a.entero) : a.real;
    double y = b.tipo == TipoValor::Entero ? static_cast<double>(b.entero) : b.real;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Integers and reals share a rank, so 2 and 2.5 are ordered by value and not by kind.
int Rango(TipoValor t) {
    switch (t) {
    case TipoValor::Nulo:
        return 0;
    case TipoValor::Entero:
    case TipoValor::Real:
        return 1;
    case TipoValor::Texto:
        return 2;
    case TipoValor::Blob:
        return 3;
    }
    return 0;
}

} // namespace

ValorDatos ValorDatos::DeEntero(std::int64_t v) {
    ValorDatos r;
    r.tipo = TipoValor::Entero;
    r.entero = v;
    return r;
}

ValorDatos ValorDatos::DeReal(double v) {
    ValorDatos r;
    r.tipo = TipoValor::Real;
    r.real = v;
    return r;
}

ValorDatos ValorDatos::DeTextoUtf8(std::string_view utf8) {
    ValorDatos r;
    r.tipo = TipoValor::Texto;
    r.bytes.assign(utf8);
    return r;
}

ValorDatos ValorDatos::DeTexto(std::string_view latin1) {
    return DeTextoUtf8(Utf8DeLatin1(latin1));
}

ValorDatos ValorDatos::DeBlob(std::string_view datos) {
    ValorDatos r;
    r.tipo = TipoValor::Blob;
    r.bytes.assign(datos);
    return r;
}

std::string ValorDatos::TextoUtf8() const {
    switch (tipo) {
    case TipoValor::Nulo:
        return {};
    case TipoValor::Entero:
        return std::to_string(entero);
    case TipoValor::Real: {
        char b[40];
        // The longest output, a sign, 15 digits, a point and an exponent such as e-308, takes 22
        // characters and fits the buffer.
        std::snprintf(b, sizeof b, "%.15g", real);
        return b;
    }
    case TipoValor::Texto:
    case TipoValor::Blob:
        return bytes;
    }
    return {};
}

std::string ValorDatos::Texto() const {
    if (tipo == TipoValor::Texto) return Latin1DeUtf8(bytes);
    return TextoUtf8();
}

std::int64_t ValorDatos::Entero() const {
    switch (tipo) {
    case TipoValor::Entero:
        return entero;
    case TipoValor::Real:
        return std::isfinite(real) ? std::llround(real) : 0;
    case TipoValor::Texto: {
        std::int64_t v = 0;
        // The whole-number parse goes first because it keeps all 64 bits. "12.5" fails it and
        // rounds to 13 below; the 9.2e18 bound keeps llround inside the 64-bit range.
        if (EnteroDeTexto(bytes, v)) return v;
        double d = 0;
        if (RealDeTexto(bytes, d) && std::fabs(d) < 9.2e18) return std::llround(d);
        return 0;
    }
    default:
        return 0;
    }
}

double ValorDatos::Real() const {
    switch (tipo) {
    case TipoValor::Entero:
        return static_cast<double>(entero);
    case TipoValor::Real:
        return real;
    case TipoValor::Texto: {
        double d = 0;
        return RealDeTexto(bytes, d) ? d : 0.0;
    }
    default:
        return 0;
    }
}

// Equality is by kind first: integer 1 and real 1.0 differ here, although CompararValores returns
// 0 for them.
bool ValorDatos::operator==(const ValorDatos& o) const {
    if (tipo != o.tipo) return false;
    switch (tipo) {
    case TipoValor::Nulo:
        return true;
    case TipoValor::Entero:
        return entero == o.entero;
    case TipoValor::Real:
        return real == o.real;
    default:
        return bytes == o.bytes;
    }
}

bool EnteroDeTexto(std::string_view texto, std::int64_t& valor) {
    std::string t(SinBlancos(texto));
    if (t.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number. Requiring fin at the end of the copy refuses "12a"; valor is left untouched on
    // failure.
    errno = 0;
    char* fin = nullptr;
    long long v = std::strtoll(t.c_str(), &fin, 10);
    if (errno != 0 || fin != t.c_str() + t.size()) return false;
    valor = v;
    return true;
}

bool RealDeTexto(std::string_view texto, double& valor) {
    std::string t(SinBlancos(texto));
    if (t.empty()) return false;
    // Only plain decimal notation: no hexadecimal, infinities or NaN from user text.
    for (char c : t)
        if (!std::strchr("0123456789+-.eE", c)) return false;
    errno = 0;
    char* fin = nullptr;
    double v = std::strtod(t.c_str(), &fin);
    if (errno != 0 || fin != t.c_str() + t.size()) return false;
    valor = v;
    return true;
}

int CompararValores(const ValorDatos& a, const ValorDatos& b, bool sinMayusculas) {
    int ra = Rango(a.tipo), rb = Rango(b.tipo);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1:
        return CompararNumeros(a, b);
    case 2:
        if (sinMayusculas) return Signo(CompararSinMayusculas(Latin1DeUtf8(a.bytes), Latin1DeUtf8(b.bytes)));
        // Bytes compare as unsigned values, and UTF-8 keeps code-point order under that
        // comparison, so no decoding is needed.
        return Signo(a.bytes.compare(b.bytes));
    default:
        return Signo(a.bytes.compare(b.bytes));
    }
}
