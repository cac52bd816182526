/*
 * Exercises the search that collects alternative placements of a ring in the engine's global
 * combination table and can then place the ring by the best of them. One test covers just the
 * reset of the table; the others open a few periods in a line's grid, run BuscarCombinaciones and
 * read back the row count and the ring's position. The engine state is global, so the fixture
 * builds it before each test and frees it afterwards.
 */
#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "motor_prueba.h"

#include <gtest/gtest.h>

namespace {

class Combinaciones : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        ModoCombinaciones = 1;
        TipoGeneracion = 1;
        NuevoGrupo("G");
        Profesor("P");
        ReiniciarTablaCombinaciones(0);
    }
    void TearDown() override { LiberarMotor(); }
    // Only the periods starting at these slots are open in the line's grid.
    void SoloEn(int linea, std::initializer_list<int> franjas) {
        Marcar(ListaAsignaturas[linea].CUAD, 0, FranjasPorMarco, 'z');
        for (int f : franjas)
            Marcar(ListaAsignaturas[linea].CUAD, f, 2, '.');
        InvalidarCuadrosMotor();
    }
    ContextoBusqueda ctx;
};

// Argument 1 sets the count to 0 and clears the COMB_APLICAR row but leaves row 3 as it was;
// argument 0 clears row 3 as well, writing -1 in its moves.
TEST_F(Combinaciones, ReiniciarSoloAplicar) {
    TablaCombinaciones[3].numMovimientos = 1;
    TablaCombinaciones[3].movimientos[0] = {4, 5, 6};
    TablaCombinaciones[COMB_APLICAR].numMovimientos = 2;
    TablaCombinaciones[COMB_APLICAR].movimientos[1] = {1, 2, 3};
    NumCombinaciones = 4;
    ReiniciarTablaCombinaciones(1);
    EXPECT_EQ(NumCombinaciones, 0);
    EXPECT_EQ(TablaCombinaciones[3].movimientos[0].sesion, 4);
    EXPECT_EQ(TablaCombinaciones[COMB_APLICAR].numMovimientos, 0);
    EXPECT_EQ(TablaCombinaciones[COMB_APLICAR].movimientos[1].sesion, -1);
    ReiniciarTablaCombinaciones(0);
    EXPECT_EQ(TablaCombinaciones[3].movimientos[0].destino, -1);
}

TEST_F(Combinaciones, CadaSolucionSeGuardaUnaVezYSeAplicaLaMejor) {
    int linea = Linea("MAT", "G", "P");
    SoloEn(linea, {0, 4, 8});
    int otra = Linea("LEN", "", "P");
    Colocar(Cadena(otra), 2);
    int s = Cadena(linea);
    Potencia = 3;
    AlterIni = 2;
    AlterFin = 2;
    ModoPoner = 1;
    ValorarEstadoActual();
    Instantanea antes = Tomar();
    EXPECT_EQ(BuscarCombinaciones(ctx, s, -1), 1);
    // Three free places, found again at every depth but stored once each.
    EXPECT_EQ(NumCombinaciones, 3);
    EXPECT_EQ(AlterIni, 0);
    EXPECT_EQ(AlterFin, 0);
    // Rows stand in ascending order of valor, where lower is better; ties are allowed.
    for (int i = 1; i < NumCombinaciones; ++i)
        EXPECT_LE(TablaCombinaciones[i - 1].valor, TablaCombinaciones[i].valor);
    // Next to the teacher's other session (no gap) rather than at 8 (a gap).
    int p = ListaSesiones[s].posicion;
    EXPECT_TRUE(p == 0 || p == 4) << p;
    QuitarCadena(s);
    // With the ring taken out again the first snapshot must come back: the search may leave
    // nothing else moved.
    EXPECT_TRUE(Tomar() == antes);
}

TEST_F(Combinaciones, LimiteDeUna) {
    int linea = Linea("MAT", "G", "P");
    SoloEn(linea, {0, 4, 8});
    int s = Cadena(linea);
    LimiteCombinaciones = 1;
    EXPECT_EQ(BuscarCombinaciones(ctx, s, -1), 1);
    EXPECT_EQ(NumCombinaciones, 1);
}

TEST_F(Combinaciones, MoverSoloSiMejora) {
    int linea = Linea("MAT", "G", "P");
    SoloEn(linea, {0, 4});
    int s = Cadena(linea);
    ModoPoner = 0;
    // The valuation of the timetable with the ring still where it was equals every alternative.
    ValorarEstadoActual();
    // The last argument is the slot the ring comes from, so 0 is not offered and 4 is the one
    // alternative. It merely equals the present value, which with ModoPoner at 0 does not get the
    // ring placed, though the call still returns 1.
    EXPECT_EQ(BuscarCombinaciones(ctx, s, 0), 1);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    ModoPoner = 1;
    ReiniciarTablaCombinaciones(0);
    EXPECT_EQ(BuscarCombinaciones(ctx, s, 0), 1);
    EXPECT_EQ(ListaSesiones[s].posicion, 4);
}

} // namespace
