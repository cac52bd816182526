#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(AnsiDeWide, ConservaLatin1YMarcaLoDemas) {
    char destino[32];
    AnsiDeWide(destino, u"Año ½ º \u20AC");
    EXPECT_STREQ(destino, "A\xf1o \xbd \xba ?");
    // A character outside the basic plane is one "?" for its two code units.
    AnsiDeWide(destino, u"a\U0001F600b");
    EXPECT_STREQ(destino, "a?b");
    // A lone high surrogate still gives one "?" and the next character survives.
    std::u16string suelto = u"x";
    suelto += char16_t(0xD800);
    suelto += u"y";
    AnsiDeWide(destino, suelto);
    EXPECT_STREQ(destino, "x?y");
}

TEST(AnsiDeWide, NuncaEscribeMasAllaDeN) {
    struct Caso {
        const char16_t* texto;
        int max;
        const char* esperado;
    } casos[] = {
        {u"abcdef", 3, "abc"}, {u"ab", 3, "ab"}, {u"abc", 0, ""}, {u"\U0001F600\U0001F600", 1, "?"}, {u"", 5, ""},
    };
    for (const Caso& c : casos) {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        AnsiDeWideN(buffer, c.texto, c.max);
        EXPECT_STREQ(buffer, c.esperado);
        for (int i = c.max + 1; i < 8; ++i)
            EXPECT_EQ(buffer[i], '#') << "byte " << i << " written, max " << c.max;
    }
    char pequeno[4];
    AnsiDeWide(pequeno, u"demasiado largo");
    EXPECT_STREQ(pequeno, "dem");
}

TEST(Latin1, IdaYVueltaDeLetras) {
    const std::string utf8 = "ñ á é í ó ú ü Ñ º ª ½ ¿¡";
    std::string latin1 = Latin1DeUtf8(utf8);
    EXPECT_EQ(latin1.size(), 24u);
    EXPECT_EQ(Utf8DeLatin1(latin1), utf8);
    EXPECT_EQ(Latin1DeUtf16(Utf16DeLatin1(latin1)), latin1);
    EXPECT_EQ(Latin1DeUtf8("€ y 😀"), "? y ?");
    EXPECT_EQ(Latin1DeUtf8("\xf1"), "\xf1"); // a stray Latin-1 byte is kept
}

// The length of the Latin-1 text, counted without making it: a malformed
// byte, a lone continuation byte or a sequence cut short is one character.
TEST(Latin1, LargoDeUtf8) {
    const struct {
        const char* utf8;
        std::size_t largo;
    } casos[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xB1\xC3\xB1", 2},
        {"\xE2\x82\xAC y \xF0\x9F\x98\x80", 5},
        {"A\x80\x80\x80", 4},
        {"\xC3\xB1\x80", 2},
        {"\xE2\x82", 2},
        {"\xF8\x88\x80\x80\x80", 5},
        {"\xC3\x41", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(LargoLatin1DeUtf8(c.utf8), c.largo);
        EXPECT_EQ(Latin1DeUtf8(c.utf8).size(), c.largo);
    }
}

// A form longer than its character needs, a surrogate or a code point past
// U+10FFFF is no character: its bytes are read as Latin-1, so "C0 80" never
// becomes a NUL inside a name, nor "C0 AF" a "/".
TEST(Latin1, LasFormasInvalidasSonSusBytes) {
    const struct {
        std::string_view utf8, latin1;
    } casos[] = {
        {std::string_view("a\xC0\x80z"), std::string_view("a\xC0\x80z")},
        {"\xC0\xAF", "\xC0\xAF"},
        {"\xC1\xBF", "\xC1\xBF"},
        {"\xE0\x80\x80", "\xE0\x80\x80"},
        {"\xE0\x83\xBF", "\xE0\x83\xBF"},
        {"\xF0\x80\x80\x80", "\xF0\x80\x80\x80"},
        {"\xF0\x80\x83\xB1", "\xF0\x80\x83\xB1"},
        {"\xED\xA0\x80", "\xED\xA0\x80"},
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        // The shortest forms stay characters.
        {"\xC2\x80\xC3\xBF", "\x80\xFF"},
        {"\xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", "? ? ? ? ?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(Latin1DeUtf8(c.utf8), c.latin1);
        EXPECT_EQ(LargoLatin1DeUtf8(c.utf8), c.latin1.size());
    }
}

TEST(Latin1, ComparacionSinMayusculas) {
    EXPECT_TRUE(IgualesSinMayusculas("zarvis.db", "ZARVIS.DB"));
    EXPECT_TRUE(IgualesSinMayusculas("Espa\xf1ol", "ESPA\xd1OL"));
    EXPECT_FALSE(IgualesSinMayusculas("abc", "abcd"));
    EXPECT_LT(CompararSinMayusculas("abc", "ABD"), 0);
    EXPECT_EQ(MayusculasLatin1("\xe1rbol"), "\xc1RBOL");
    EXPECT_EQ(MayusculaLatin1('\xf7'), '\xf7'); // division sign has no case
}

// A path shown in a message: each character as the user wrote it, whatever
// the bytes; never two characters for one, nor a line break from a name.
TEST(TextoDeRuta, CadaCaracterComoSeEscribio) {
    const struct {
        const char* ruta;
        const char* latin1;      // TextoDeRuta
        const char16_t* ventana; // Utf16DeRuta
    } casos[] = {
        {"/tmp/Horarios año 2026/Educación Física/Área.dat",
         "/tmp/Horarios a\xF1o 2026/Educaci\xF3n F\xEDsica/\xC1rea.dat",
         u"/tmp/Horarios año 2026/Educación Física/Área.dat"},
        // A name a Latin-1 system wrote: not UTF-8, read as the letters it spells.
        {"Copia_a\xF1o.DAT", "Copia_a\xF1o.DAT", u"Copia_año.DAT"},
        // Bytes that spell nothing, and control characters: a visible mark each.
        {"a\x80"
         "b\x9F",
         "a?b?", u"a\uFFFDb\uFFFD"},
        {"l\xC3nea\nnueva\tX\x7F", "l\xC3nea?nueva?X?", u"lÃnea\uFFFDnueva\uFFFDX\uFFFD"},
        {"\xC2\x85", "?", u"\uFFFD"},
        // Overlong forms and surrogates are no UTF-8 either.
        {"\xC0\xAF", "\xC0\xAF", u"\u00C0\u00AF"},
        {"\xED\xA0\x80", "\xED\xA0?", u"\u00ED\u00A0\uFFFD"},
        // What Latin-1 lacks is "?" in a message, itself in a window.
        {"€ Ελ 😀", "? ?? ?", u"€ Ελ 😀"},
        {"", "", u""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        CaracteresSustituidos = 0;
        EXPECT_EQ(TextoDeRuta(c.ruta), c.latin1);
        EXPECT_EQ(Utf16DeRuta(c.ruta), c.ventana);
        EXPECT_EQ(CaracteresSustituidos, 0) << "showing a path loses nothing stored";
    }
}

// A name typed for a file is written in UTF-8, and the list of such files
// names each by the text that finds it again.
TEST(TextoDeRuta, NombreTecleadoIdaYVuelta) {
    EXPECT_EQ(RutaDeTexto("Copia_a\xF1o"), "Copia_año");
    EXPECT_EQ(RutaDeTexto("\xC1rea 1\xBA"), "Área 1º");
    std::string texto = "x";
    EXPECT_TRUE(TextoDeNombre("Área año", texto));
    EXPECT_EQ(texto, "\xC1rea a\xF1o");
    // As an older version wrote it, in Latin-1.
    EXPECT_TRUE(TextoDeNombre("\xC1rea a\xF1o", texto));
    EXPECT_EQ(texto, "\xC1rea a\xF1o");
    for (const char* nombre : {"€uro", "a\x80", "a\nb"}) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(TextoDeNombre(nombre, texto));
        EXPECT_EQ(texto, "");
    }
}

TEST(TextoErrorSistema, EnCastellano) {
    EXPECT_EQ(TextoErrorSistema(ENOEXEC), "el archivo no es un programa que se pueda ejecutar");
    EXPECT_EQ(TextoErrorSistema(EACCES), "permiso denegado");
    EXPECT_EQ(TextoErrorSistema(ENOSPC), "no queda espacio en el disco");
    EXPECT_EQ(TextoErrorSistema(9999), "error del sistema (c\xF3"
                                       "digo 9999)");
}

TEST(CopiarTexto, AcotaYTermina) {
    char campo[5];
    CopiarTexto(campo, "abcdefgh");
    EXPECT_STREQ(campo, "abcd");
    CopiarTexto(campo, "");
    EXPECT_STREQ(campo, "");
}

} // namespace
