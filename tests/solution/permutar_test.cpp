/*
 * Checks three ways of exchanging placed sessions: rotating a marked list, swapping two hours
 * across days and swapping the teachers of two classes. The tests fill global request data first,
 * either ListaPermutar through MarcarPermutacion or the fields of Intercambio, and then call the
 * function that applies it. They check the return code, the new positions and that the occupancy
 * grids still agree with the sessions. The dialog that reviews changes is replaced by a hook, so a
 * test chooses the answer beforehand.
 */
#include "engine/cambios.h"
#include "engine/ganchos.h"
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "platform/texto.h"
#include "solution/deshacer.h"
#include "solution/edicion.h"
#include "solution/permutar.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Three rings of one group A, B, C on Monday 1, 2 and 3; the review answers `respuesta`.
class Permutar : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        NuevoGrupo("1A");
        for (const char* p : {"P1", "P2", "P3"})
            Profesor(p);
        a = Cadena(Linea("MAT", "1A", "P1"));
        b = Cadena(Linea("LEN", "1A", "P2"));
        c = Cadena(Linea("HIS", "1A", "P3"));
        // Kept by hand at the highest session in use; a test that adds another has to raise it, as
        // is done for d below.
        UltimaSesion = c;
        Colocar(a, 0);
        Colocar(b, 2);
        Colocar(c, 4);
        // The answer is read when the hook runs, so a test can change respuesta between two calls.
        GanchosDeMotor().DialogoVerCambios = [this](DatosVerCambios&) { return respuesta; };
    }
    void TearDown() override {
        // The hook captures this fixture and would keep a dangling pointer once the test object is
        // gone.
        GanchosDeMotor().DialogoVerCambios = nullptr;
        LiberarMotor();
    }
    int a = 0, b = 0, c = 0, respuesta = 1;
};

TEST_F(Permutar, TresSesionesRotanYNoPonerLasDeja) {
    // The list counts from 1 and keeps the marking order. It ends as a, c, b, because b was taken
    // out and added again at the end.
    MarcarPermutacion(a, 0);
    EXPECT_EQ(AplicarPermutacion(), -1) << "one listed session does nothing";
    MarcarPermutacion(b, 2);
    MarcarPermutacion(c, 4);
    MarcarPermutacion(b, 2); // marked again: out, the gap closes
    EXPECT_EQ(ListaPermutar[2].sesion, c);
    MarcarPermutacion(b, 2);

    // An undesired cell of P1 where A would go: the change is reviewed.
    ListaProfesores[0].CUAD[4] = 'p';
    Instantanea antes = Tomar();
    respuesta = 2;
    // Answer 2 is returned to the caller, nothing moves and the list remains ready for another
    // try.
    EXPECT_EQ(AplicarPermutacion(), 2);
    EXPECT_TRUE(Tomar() == antes);
    EXPECT_EQ(ListaPermutar[3].sesion, b) << "the list stays";

    respuesta = 1;
    // Each session takes the cell of the next in the list and the last takes the first's. Success
    // empties the list.
    EXPECT_EQ(AplicarPermutacion(), 0);
    EXPECT_EQ(ListaSesiones[a].posicion, 4); // A to C's cell, C to B's, B to A's
    EXPECT_EQ(ListaSesiones[c].posicion, 2);
    EXPECT_EQ(ListaSesiones[b].posicion, 0);
    EXPECT_EQ(ListaPermutar[1].sesion, -1);
    EXPECT_FALSE(PuedeDeshacer()) << "a permutation is not recorded for undo";
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

TEST_F(Permutar, IntercambiarDosHorasDeTodosLosDias) {
    int d = Cadena(Linea("FIS", "1A", "P1"));
    UltimaSesion = d;
    Colocar(d, 12 + 4); // Tuesday, third period
    // -1 in both days means every day. Hours are whole periods from 0, so hour 2 is slot 4 of its
    // day.
    Intercambio.Dia1 = Intercambio.Dia2 = -1;
    Intercambio.Hora1 = 2; // third period
    Intercambio.Hora2 = 0; // first period
    EXPECT_EQ(IntercambiarCeldas(ListaGrupos, 0), 0);
    EXPECT_EQ(ListaSesiones[c].posicion, 0);
    EXPECT_EQ(ListaSesiones[a].posicion, 4);
    // Tuesday's first period was empty, so d simply moves from 16 to 12.
    EXPECT_EQ(ListaSesiones[d].posicion, 12);
    EXPECT_EQ(ListaSesiones[b].posicion, 2);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;

    Intercambio.Dia2 = 1; // one day given, the other the whole band
    EXPECT_EQ(IntercambiarCeldas(ListaGrupos, 0), -1);
}

TEST_F(Permutar, IntercambiarProfesoresDeDosClases) {
    std::strcpy(Intercambio.Asig1, "MAT");
    std::strcpy(Intercambio.Grup1, "1A");
    std::strcpy(Intercambio.Prof1, "P1");
    std::strcpy(Intercambio.Asig2, "LEN");
    std::strcpy(Intercambio.Grup2, "1A");
    std::strcpy(Intercambio.Prof2, "P2");
    EXPECT_EQ(IntercambiarProfesores(), 0);
    EXPECT_EQ(ListaSesiones[a].profesor, 1);
    EXPECT_EQ(ListaSesiones[b].profesor, 0);
    EXPECT_STREQ(ListaAsignaturas[ListaSesiones[a].linea].PROF, "P2");
    // The sessions keep their cells, so slot 0 passes from P1's grid to P2's.
    EXPECT_EQ(ListaProfesores[1].ocupacion[0], a);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;

    // P3 does not teach MAT, before or after the swap, so the first class is not found.
    std::strcpy(Intercambio.Prof1, "P3");
    InterfazDePrueba().Esperar("La primera asignatura, no existe");
    EXPECT_EQ(IntercambiarProfesores(), 2);
}

} // namespace
