/*
 * Checks the compact code of timetable conditions: compiling it from text, rendering it back and
 * painting it on the weekly grid. A code is a row of four-character items, ten at most, whose
 * interval ends are half periods counted from the character '0'. The helpers Codigo and Texto wrap
 * one direction each, so the table tests can check both separately. The results depend on the
 * global nDias and nHoras, which some tests change.
 */
#include "fixtures/modelo_prueba.h"
#include "model/condicion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Condicion : public testing::Test {
protected:
    void SetUp() override { ModeloVacio(); }
};

// The buffer is filled with 'Z' so that the zero at index 40 has to come from TextoACondicion. The
// length is bounded by 40 because a full code uses every place before it.
std::string Codigo(const char* texto) {
    char c[LargoCondicion];
    std::memset(c, 'Z', sizeof c);
    TextoACondicion(c, texto);
    EXPECT_EQ(c[40], 0);
    return std::string(c, strnlen(c, 40));
}

// The zeroed buffer terminates a short code. The copy is unchecked, so codigo must stay shorter
// than LargoCondicion.
std::string Texto(const std::string& codigo) {
    char c[LargoCondicion] = {};
    std::memcpy(c, codigo.data(), codigo.size());
    char t[LargoTextoCondicion];
    CondicionATexto(c, t);
    return t;
}

TEST_F(Condicion, LeeMediasHoras) {
    // The result is in half periods: "3\xBD" is 3 * 2 + 1 = 7. "1234" gives 246 because three
    // characters are read, 123 * 2. The half sign counts at the end of the text, so "1\xBD"
    // followed by "2" gives just 2.
    const std::pair<const char*, int> casos[] = {
        {"3\xBD", 7},
        {"12", 24},
        {"\xBD", 1},
        {"", 0},
        {"2\xBD", 5},
        {"\xBD"
         "3",
         0},
        {"abc", 0},
        {"1234", 246},
        {" 3 ", 6},
        {"1\xBD"
         "2",
         2},
        {"4x", 8},
    };
    for (auto [texto, medias] : casos)
        EXPECT_EQ(LeeMediasHoras(texto), medias) << texto;
}

TEST_F(Condicion, SesionDeLista) {
    // A half sign belongs to the digit before it and takes no index: "21\xBD" holds sessions of 4
    // and 3 half periods, and index 2 is past the end. Brackets and points do take an index and
    // return their own character. An index out of range gives 0.
    const std::tuple<const char*, int, int> casos[] = {
        {"21\xBD", 0, 4}, {"21\xBD", 1, 3}, {"21\xBD", 2, 0}, {"(2)", 0, '('}, {"(2)", 1, 4},
        {"(2)", 2, ')'},  {"2.2", 1, '.'},  {"", 0, 0},       {"3", -1, 0},
    };
    for (auto [texto, n, valor] : casos)
        EXPECT_EQ(SesionDeLista(texto, n), valor) << texto << " " << n;
}

// Text, the code it compiles to (nDias 5, nHoras 6) and the text it renders back.
struct CasoCondicion {
    const char* texto;
    const char* codigo;
    const char* vuelta;
};

TEST_F(Condicion, TextoYCodigoEnLosDosSentidos) {
    // In "L.(1,3)" Monday becomes 'A', the mark stays '.', and 1 and 3 hours become '2' and '6'.
    // An item without a day gets '@'. Reversed ends are swapped, and the number of a B term is
    // kept within 1 to 7, which is why the rendered text can differ from the one typed.
    const CasoCondicion casos[] = {
        {"L.(1,3)", "A.26", "L.(1,3)"},
        {"Alt", "T@@@", "Alt"},
        {"alt", "T@@@", "Alt"},
        {"2x(0,2)", "2x04", "2x(0,2)"},
        {"Mp(\xBD,2\xBD)", "Bp15", "Mp(\xBD,2\xBD)"},
        {"DX(3\xBD,4)", "Gx78", "Dx(3\xBD,4)"},
        {"Sz(1,2),Jd(0,1)", "Fz24Dd02", "Sz(1,2),Jd(0,1)"},
        {"V1(0,3)", "E106", "V1(0,3)"},
        {"x(3,1)", "@x26", "x(1,3)"},
        {"B(3)", "@B3@", "B(3)"},
        {"b(0)", "@B1@", "B(1)"},
        {"B(9)", "@B7@", "B(7)"},
        {"L.(1,3),B(2)", "A.26@B2@", "L.(1,3)\r\nB(2)"},
        {"Alt,L.(1,3)", "T@@@A.26", "Alt,L.(1,3)"},
        {"LI(1,2)M(3,4)", "AI24Bi68", "LI(1,2)M(3,4)"},
        {"LI(1,2)(3,4)", "@I24@i68", "I(1,2)(3,4)"},
        {"L.(1,3),M.(1,3),X.(1,3),J.(1,3),V.(1,3)", "A.26B.26C.26D.26E.26",
         "L.(1,3),M.(1,3),X.(1,3)\r\nJ.(1,3),V.(1,3)"},
        {"o(0,1)", "@o02", "o(0,1)"},
        {"3a(2,3)", "3a46", "3a(2,3)"},
        {"", "", ""},
        {"Lq(1,2)", "", ""},                            // unknown kind: nothing compiled
        {"L.(1,3),Mq(1,2),X.(1,2)", "A.26", "L.(1,3)"}, // the terms before it stay
        {"L.(1,3", "A.26", "L.(1,3)"},
        {"LI(1,2)", "", ""}, // a pair without its second interval
    };
    for (const CasoCondicion& c : casos) {
        EXPECT_EQ(Codigo(c.texto), c.codigo) << c.texto;
        // Rendered from the expected code, not from the compiled one, so an error in one direction
        // does not hide or cause one in the other.
        EXPECT_EQ(Texto(c.codigo), c.vuelta) << c.texto;
    }
}

TEST_F(Condicion, CuentaDeDiasSegunLosDiasDeLaSemana) {
    nDias = 1;
    EXPECT_EQ(Codigo("2x(0,2)"), "@x04");
    // A day count may reach nDias; a larger one falls back to '@', as 8 does here.
    nDias = 7;
    EXPECT_EQ(Codigo("7x(0,2)"), "7x04");
    EXPECT_EQ(Codigo("8x(0,2)"), "@x04");
}

TEST_F(Condicion, DiezTerminosComoMucho) {
    std::string texto;
    for (int k = 0; k < 12; k++)
        texto += "L.(1,2),";
    // Each term has 8 characters, so 80 keep exactly ten terms, which compile to 10 * 4 = 40
    // characters.
    texto.resize(80);
    std::string c = Codigo(texto.c_str());
    EXPECT_EQ(c.size(), 40u);
    // The rendered text of ten long items is cut to the stored width.
    std::string largo;
    // The ends are half periods 15 and 19, rendered as 7\xBD and 9\xBD. Ten items of 9 characters
    // already exceed the 79 that fit.
    for (int k = 0; k < 10; k++)
        largo += "Ap" + std::string(1, '0' + 15) + std::string(1, '0' + 19);
    char t[LargoTextoCondicion];
    CondicionATexto(largo.c_str(), t, sizeof t);
    EXPECT_EQ(std::strlen(t), 79u);
    EXPECT_EQ(std::string(t).substr(0, 15), "Lp(7\xBD,9\xBD),Lp(7\xBD");
}

TEST_F(Condicion, CondicionACuadro) {
    nDias = 5;
    nHoras = 6;
    // The interval end is exclusive: "A.26" clears half periods 2 to 5. Items apply on top of each
    // other, so "A.26A302" also puts '3' in 0 and 1. With marcas false, the placement mark 'a' is
    // not written.
    struct Caso {
        const char* codigo;
        bool marcas;
        const char* lunes; // the 12 half periods of Monday
        const char* martes;
    } casos[] = {
        {"A.26", true, "xx....xxxxxx", "xxxxxxxxxxxx"},
        {"@p02", true, "ppxxxxxxxxxx", "ppxxxxxxxxxx"},
        {"Ba0:", true, "xxxxxxxxxxxx", "aaaaaaaaaaxx"},
        {"Ba0:", false, "xxxxxxxxxxxx", "xxxxxxxxxxxx"},
        {"@o0\x7f", true, "oooooooooooo", "oooooooooooo"}, // the end is cut at the day's end
        {"2.04", true, "xxxxxxxxxxxx", "xxxxxxxxxxxx"},    // a day count is not a grid mark
        {"F.04", true, "xxxxxxxxxxxx", "xxxxxxxxxxxx"},    // Saturday is not in use
        {"@B3@@I02@i24T@@@", true, "xxxxxxxxxxxx", "xxxxxxxxxxxx"},
        {"A.26A302", true, "33....xxxxxx", "xxxxxxxxxxxx"},
    };
    for (const Caso& c : casos) {
        char cuadro[LargoCuadro];
        // Starting from all 'x' makes each cell that the code changes stand out, including one
        // written outside the expected days.
        std::memset(cuadro, 'x', FranjasPorMarco);
        cuadro[FranjasPorMarco] = 0;
        char codigo[LargoCondicion] = {};
        std::strncpy(codigo, c.codigo, 40);
        CondicionACuadro(cuadro, codigo, c.marcas);
        EXPECT_EQ(std::string(cuadro, 12), c.lunes) << c.codigo;
        EXPECT_EQ(std::string(cuadro + 12, 12), c.martes) << c.codigo;
        EXPECT_EQ(std::strspn(cuadro + 60, "x"), 220u) << c.codigo; // nothing past Friday
    }
}

} // namespace
