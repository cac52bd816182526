/*
 * Checks the engine's helpers on sessions: the fixed-width description, the seeded random numbers,
 * stepping from ring to ring, and comparing the shape of two rings. Each test builds its own
 * sessions on an emptied model, and several rely on new sessions getting consecutive indices.
 */
#include "engine/azar.h"
#include "engine/describir.h"
#include "engine/situar.h"
#include "motor_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SesionMotor : public testing::Test {
protected:
    void SetUp() override { MotorVacio(); }
    void TearDown() override { LiberarMotor(); }
};

std::string Descripcion(int s) {
    char texto[LargoDescripcion];
    // Returning a std::string copies the text out before the local buffer disappears.
    return DescribirSesion(ListaSesiones[s], texto);
}

TEST_F(SesionMotor, DescripcionEnColumnasFijas) {
    NuevoGrupo("1A");
    Profesor("JPG");
    NuevaAula("A12");
    int l = Linea("MAT", "1A", "JPG", "A12");
    int s = Cadena(l);
    std::string d = Descripcion(s);
    // Stops the test on a wrong length, since substr throws when its start lies beyond the end.
    ASSERT_EQ(d.size(), 56u);
    EXPECT_EQ(d.substr(0, 3), "MAT");
    EXPECT_EQ(d.substr(11, 2), "1A");
    EXPECT_EQ(d.substr(22, 3), "JPG");
    EXPECT_EQ(d.substr(33, 3), "A12");
    EXPECT_EQ(d.substr(44, 3), "1.0");
    EXPECT_EQ(d.find_first_not_of(' ', 47), std::string::npos);

    // A flexible connection wins over the normal one; the type letter at 50.
    ListaSesiones[s].conexion = 3;
    ListaSesiones[s].conexionFlex = 12;
    ListaSesiones[s].tipo = 'B';
    d = Descripcion(s);
    EXPECT_EQ(d.substr(50, 1), "B");
    EXPECT_EQ(d.substr(53, 2), "12");

    // No group, teacher or room: blanks in their columns.
    int sola = Cadena(Linea("REL", "", ""));
    d = Descripcion(sola);
    // Group, teacher and room take 11 characters each, columns 11 to 43.
    EXPECT_EQ(d.substr(11, 33), std::string(33, ' '));

    ListaSesiones[s].linea = NINGUNO;
    EXPECT_EQ(Descripcion(s), "");
}

TEST_F(SesionMotor, LongitudConMediasHoras) {
    usarMediasHoras = 1;
    int l = Linea("MAT", "", "");
    int s = Cadena(l, 2, 1);
    // Both parts last one half period, yet the first shows 2.0 and the second 1.0, so the figure
    // is not just the part's own duration.
    EXPECT_EQ(Descripcion(s).substr(44, 3), "2.0");
    EXPECT_EQ(Descripcion(s + 1).substr(44, 3), "1.0");
}

TEST_F(SesionMotor, AzarRepetibleConSemilla) {
    EXPECT_EQ(Azar(0), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Azar(1), 0);
    IniciarAzarSemilla(77);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i)
        a.push_back(Azar(12));
    // Seeding again must restart the sequence, whatever was drawn in between.
    IniciarAzarSemilla(77);
    for (int i = 0; i < 50; ++i) {
        int v = Azar(12);
        EXPECT_EQ(v, a[i]);
        EXPECT_TRUE(v >= 0 && v < 12);
    }
}

TEST_F(SesionMotor, PasosDeCadenaEnCadena) {
    int l = Linea("MAT", "", "");
    int antes = Cadena(l);
    int anillo = Cadena(l, 3);
    // The expectations below address the ring's members by offset from `anillo`, so the indices
    // must be consecutive.
    ASSERT_EQ(anillo, antes + 1);
    // Ring a, a+1, a+2 linked a+2 -> a+1 -> a -> a+2.
    EXPECT_EQ(SesionAnterior(anillo + 2), antes);
    // From any member of the ring the step back leaves the whole ring, and the step forward lands
    // on its lowest session. Negative indices come back unchanged.
    EXPECT_EQ(SesionAnterior(anillo + 1), antes);
    EXPECT_EQ(SesionSiguiente(antes), anillo);
    EXPECT_EQ(SesionAnterior(-1), -1);
    EXPECT_EQ(SesionSiguiente(-3), -3);
}

TEST_F(SesionMotor, MismaFormaEsUnilateral) {
    int l1 = Linea("MAT", "", "");
    int l2 = Linea("LEN", "", "");
    int dos = NuevaSesion(l1);
    int b = NuevaSesion(l2);
    Anillar({dos, b});
    int tres = NuevaSesion(l1);
    int c = NuevaSesion(l2);
    // This member lasts 4 slots and has no counterpart in the ring of two. That ring therefore
    // matches the larger one, but not the other way round.
    int d = NuevaSesion(l2, 4);
    Anillar({tres, c, d});
    EXPECT_EQ(CadenasMismaForma(dos, tres), 1);
    EXPECT_EQ(CadenasMismaForma(tres, dos), 0);
    EXPECT_EQ(CadenasMismaForma(dos, dos), 1);
    EXPECT_EQ(CadenasMismaForma(-1, dos), 0);
}

} // namespace
