/*
 * Checks that a change in the size of the week moves grid cells, occupation and free texts to
 * their new positions. A week is stored flat, with cell (day, half period) at day * 2 * hours +
 * half period, so a change of hours shifts every day after the first. LlenarSemana writes values
 * that tell where they came from, and ComprobarSemana looks for them at the new index.
 * Redimensiona receives the new size while nDias and nHoras still hold the old one; the tests
 * update both only afterwards.
 */
#include "checks/redimensiona.h"

#include "model/modelo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A cell's mark from its (day, half period), so every moved cell is traceable.
char Marca(int d, int h) {
    // The remainder keeps marks between 'A' and 'r', so none equals the '.' of an empty cell. Day
    // 2, half period 0 gives 80 % 50 = 30, the mark 'A' + 30.
    return static_cast<char>('A' + (d * 40 + h) % 50);
}
int Ocupa(int marco, int d, int h) {
    return marco * 1000 + d * 100 + h;
}

void LlenarSemana(RegEntidad& e, int dias, int horas) {
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < 2 * horas; ++h) {
            e.CUAD[d * 2 * horas + h] = Marca(d, h);
            for (int m = 0; m < NumMarcos; ++m)
                e.ocupacion[m * FranjasPorMarco + d * 2 * horas + h] = Ocupa(m, d, h);
        }
}

void ComprobarSemana(const RegEntidad& e, int diasViejos, int horasViejas, int dias, int horas) {
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < 2 * horas; ++h) {
            // A cell survives only if both its day and its half period existed in the old week;
            // new cells hold '.' and an occupation of -1.
            const bool sigue = d < diasViejos && h < 2 * horasViejas;
            const int i = d * 2 * horas + h;
            ASSERT_EQ(e.CUAD[i], sigue ? Marca(d, h) : '.') << "dia " << d << " media " << h;
            for (int m = 0; m < NumMarcos; ++m)
                ASSERT_EQ(e.ocupacion[m * FranjasPorMarco + i], sigue ? Ocupa(m, d, h) : -1);
        }
}

class RedimensionaTest : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        for (RegEntidad* lista : {ListaGrupos, ListaProfesores, ListaAulas})
            lista[0].id = 0;
        NumGrupos = NumProfesores = NumAulas = 1;
    }
};

TEST_F(RedimensionaTest, IdaYVueltaConservaLoQueCabe) {
    nDias = 5;
    nHoras = 6;
    for (RegEntidad* lista : {ListaGrupos, ListaProfesores, ListaAulas})
        LlenarSemana(lista[0], 5, 6);
    // A room's layers beyond the two frames are not touched.
    ListaAulas[0].ocupacion[5 * FranjasPorMarco + 3] = 77;
    ListaTextosLibres[0].franja = 4 * 12 + 11; // day 4, last half period
    ListaTextosLibres[1].franja = 2 * 12 + 1;

    Redimensiona(6, 7);
    nDias = 6;
    nHoras = 7;
    for (RegEntidad* lista : {ListaGrupos, ListaProfesores, ListaAulas})
        ComprobarSemana(lista[0], 5, 6, 6, 7);
    // The text keeps its day and half period, not its number: 59 becomes 67.
    EXPECT_EQ(ListaTextosLibres[0].franja, 4 * 14 + 11);
    EXPECT_EQ(ListaTextosLibres[1].franja, 2 * 14 + 1);

    Redimensiona(5, 6);
    nDias = 5;
    nHoras = 6;
    for (RegEntidad* lista : {ListaGrupos, ListaProfesores, ListaAulas})
        ComprobarSemana(lista[0], 5, 6, 5, 6);
    EXPECT_EQ(ListaTextosLibres[0].franja, 4 * 12 + 11);
    EXPECT_EQ(ListaTextosLibres[1].franja, 2 * 12 + 1);
    EXPECT_EQ(ListaAulas[0].ocupacion[5 * FranjasPorMarco + 3], 77);
}

TEST_F(RedimensionaTest, MenosHorasYMenosDias) {
    nDias = 5;
    nHoras = 6;
    LlenarSemana(ListaGrupos[0], 5, 6);
    ListaTextosLibres[0].franja = 4 * 12 + 11;
    ListaTextosLibres[1].franja = 4 * 12 + 1;
    Redimensiona(5, 5);
    // With 5 hours a day has half periods 0 to 9, so 11 has no place and the text becomes -1. The
    // other goes from 49 to 4 * 10 + 1 = 41.
    EXPECT_EQ(ListaTextosLibres[0].franja, -1);
    EXPECT_EQ(ListaTextosLibres[1].franja, 41);
    // Day 2, half period 0 moves from 24 to 20.
    EXPECT_EQ(ListaGrupos[0].CUAD[20], Marca(2, 0));

    RestablecerModelo();
    ListaGrupos[0].id = 0;
    NumGrupos = 1;
    LlenarSemana(ListaGrupos[0], 5, 6);
    Redimensiona(4, 6);
    // The fifth day stays in place, outside the used area.
    EXPECT_EQ(ListaGrupos[0].CUAD[48], Marca(4, 0));
    EXPECT_EQ(ListaGrupos[0].CUAD[59], Marca(4, 11));
}

TEST_F(RedimensionaTest, FueraDeRangoNoCambiaNada) {
    LlenarSemana(ListaGrupos[0], 5, 6);
    ListaTextosLibres[0].franja = 13;
    RegEntidad antes = ListaGrupos[0];
    // One value too low and one too high for days and for hours. Only the first pair spells its
    // type; the list takes its element type from it.
    for (auto [d, h] : {std::pair{0, 6}, {5, 21}, {8, 6}, {5, 0}}) {
        Redimensiona(d, h);
        EXPECT_EQ(std::memcmp(antes.CUAD, ListaGrupos[0].CUAD, sizeof antes.CUAD), 0);
        EXPECT_EQ(ListaTextosLibres[0].franja, 13);
    }
}

} // namespace
