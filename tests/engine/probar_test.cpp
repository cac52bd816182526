/*
 * Checks what ProbarColocacion answers when a ring is tried at a position: free, displacing
 * another ring, refused for a reason, or cancelled while choosing a room. The fixture supplies two
 * groups and two teachers, and the room question is answered by a hook each test installs.
 */
#include "engine/probar.h"
#include "engine/ganchos.h"
#include "model/cadenas.h"
#include "motor_prueba.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

namespace {

class Probar : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        NuevoGrupo("G");
        NuevoGrupo("H");
        t = Profesor("P");
        Profesor("Q");
        for (int& v : lista)
            v = -1;
    }
    void TearDown() override {
        // The hook's lambda refers to locals of the test, which are gone by now, so it must not
        // stay installed.
        GanchosDeMotor().DialogoSelecAula = nullptr;
        LiberarMotor();
    }
    int lista[80];
    int t = 0;
};

TEST_F(Probar, BanderasDeLaPrueba) {
    int doble = Cadena(Linea("MAT", "G", "P"), 1, 4);
    int otra = Cadena(Linea("LEN", "H", "P"));
    int fija = Cadena(Linea("HIS", "G", "Q"));
    UltimaSesion = fija;
    Colocar(otra, 12);
    Colocar(fija, 26);
    ListaSesiones[fija].estado = ESTADO_FIJA;
    // A refusal is its PC_ code times 256, while displacing one ring gives plain 1. The ring tried
    // lasts 4 slots: at 4 it covers 4 to 7 and crosses a break after 3 periods, between slots 5
    // and 6. At 14 its two periods join the one at 12, making 3 against a limit of 2.
    struct Caso {
        const char* que;
        int posicion, corte1, maxDia, esperado;
    } const casos[] = {
        {"free", 0, 0, 20, 0},
        {"past the end of the day", 10, 0, 20, PC_NO_CABE * 256},
        {"across the break", 4, 3, 20, PC_SOBRE_CORTE * 256},
        {"displaces the teacher's ring", 12, 0, 20, 1},
        {"a fixed ring of the group", 26, 0, 20, PC_SESION_FIJA * 256},
        {"too many periods for the teacher", 14, 0, 2, PC_HORAS_PROFESOR * 256},
    };
    for (const Caso& c : casos) {
        // Break and daily limit are written for each case because they persist and would otherwise
        // affect the next one.
        Corte1 = c.corte1;
        ListaProfesores[t].MAXHDIA = c.maxDia;
        for (int& v : lista)
            v = -1;
        EXPECT_EQ(ProbarColocacion(ListaSesiones[doble], c.posicion, lista), c.esperado) << c.que;
    }
    Corte1 = 0;
}

TEST_F(Probar, SinAulaCandidataSoloSePuedeCancelar) {
    NuevaAula("A1");
    // The pattern B* does not match the only room, A1, so the question arrives with no candidates.
    int s = Cadena(Linea("MAT", "G", "P", "B*"));
    ListaSesiones[s].aula = VARIOS;
    UltimaSesion = s;
    int preguntas = 0;
    GanchosDeMotor().DialogoSelecAula = [&](PeticionAula& p) {
        ++preguntas;
        EXPECT_TRUE(p.aulas.empty());
        EXPECT_NE(p.disponibles.find("no hay aula disponible"), std::string::npos);
        return true;
    };
    AulaCualquiera = -1;
    // Cancelled even though the hook returns true, and the code comes back without the factor of
    // 256.
    EXPECT_EQ(ProbarColocacion(ListaSesiones[s], 0, lista), PC_CANCELADA);
    EXPECT_EQ(preguntas, 1);

    // A candidate chosen with "any of them" is taken without asking again.
    CopiarTexto(ListaAsignaturas[ListaSesiones[s].linea].AULA0, "A*");
    GanchosDeMotor().DialogoSelecAula = [&](PeticionAula& p) {
        ++preguntas;
        EXPECT_EQ(p.aulas, std::vector<std::string>{"A1"});
        p.cualquiera = true;
        return true;
    };
    EXPECT_EQ(ProbarColocacion(ListaSesiones[s], 0, lista), 0);
    EXPECT_EQ(ListaSesiones[s].aulaElegida, 0);
    EXPECT_EQ(AulaCualquiera, 1);
    // Forgets the chosen room so that the next probe has to choose again; the count staying at 2
    // proves it did so without asking.
    ListaSesiones[s].aulaElegida = NINGUNO;
    EXPECT_EQ(ProbarColocacion(ListaSesiones[s], 2, lista), 0);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(ListaSesiones[s].aulaElegida, 0);
}

} // namespace
