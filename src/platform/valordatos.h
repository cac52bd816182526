#pragma once
// One value of an SQLite cell as the dataset layer keeps it, and the
// conversions that fields and filters share.

#include <cstdint>
#include <string>
#include <string_view>

enum class TipoValor : std::uint8_t { Nulo, Entero, Real, Texto, Blob };

struct ValorDatos {
    TipoValor tipo = TipoValor::Nulo;
    std::int64_t entero = 0;
    double real = 0;
    std::string bytes; // text as UTF-8 (as SQLite stores it), or the blob's bytes

    static ValorDatos DeEntero(std::int64_t v);
    static ValorDatos DeReal(double v);
    static ValorDatos DeTextoUtf8(std::string_view utf8);
    static ValorDatos DeTexto(std::string_view latin1);
    static ValorDatos DeBlob(std::string_view datos);

    bool EsNulo() const { return tipo == TipoValor::Nulo; }
    bool EsNumero() const { return tipo == TipoValor::Entero || tipo == TipoValor::Real; }
    // NULL reads as "", numbers in decimal (reals with up to 15 significant digits).
    std::string TextoUtf8() const;
    // The same narrowed to Latin-1 (characters above 255 become "?"); blobs unchanged.
    std::string Texto() const;
    // Text is parsed as a whole number (surrounding blanks allowed), else as a
    // decimal number rounded; anything else, NULL and blobs read as 0.
    std::int64_t Entero() const;
    double Real() const;

    bool operator==(const ValorDatos& o) const;
};

// Parses a whole text as a number; false when it is not one.
bool EnteroDeTexto(std::string_view texto, std::int64_t& valor);
bool RealDeTexto(std::string_view texto, double& valor);

// The order of SQLite's ORDER BY: NULL, then numbers by value, then text by
// its bytes (code-point order), then blobs. `sinMayusculas` folds Latin-1 case.
int CompararValores(const ValorDatos& a, const ValorDatos& b, bool sinMayusculas = false);
