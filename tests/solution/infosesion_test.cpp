/*
 * Exercises the session panel's logic on a small timetable built in memory: reassigning teacher,
 * group, room and frame, the texts shown, the unplaced sessions and free rooms, the connection
 * grid, the search by texts and the free text lines. Each test adds its own lines and sessions to
 * the groups, teachers and rooms of the fixture, calls the function under test and reads the
 * global session list or the returned value. Questions to the user go through the test interface,
 * so their answers must be queued before the call that asks them.
 */
#include "solution/infosesion.h"

#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "platform/interfaz.h"
#include "solution/disgregar.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Positions count half periods: with 6 periods a day, a day takes 12 slots and slot 2 begins the
// second period.
class InfoSesion : public testing::Test {
protected:
    // The engine is emptied before anything is created, and the groups, teachers and rooms exist
    // before a test adds lines that refer to them by name.
    void SetUp() override {
        MotorVacio();
        nDias = 5;
        nHoras = 6;
        usarMediasHoras = 0;
        g1 = NuevoGrupo("1A");
        g2 = NuevoGrupo("1B");
        p1 = Profesor("P1");
        p2 = Profesor("P2");
        p3 = Profesor("P3");
        a1 = NuevaAula("A1");
        a2 = NuevaAula("A2");
    }
    void TearDown() override { LiberarMotor(); }

    // A ring of a block of three MAT periods (1A, P1) with two single
    // sessions of P2 (LEN 1A, FIS 1B) linked into it.
    int AnilloConBloque() {
        const int mat = Linea("MAT", "1A", "P1", "A1");
        const int len = Linea("LEN", "1A", "P2", "A2");
        const int fis = Linea("FIS", "1B", "P2", "A2");
        // Returns the first of three consecutive sessions, so the block is b, b + 1 and b + 2.
        const int b = Cadena(mat, 3);
        otra1 = Cadena(len);
        otra2 = Cadena(fis);
        // The block's sessions are linked out of order, with b + 2 before b + 1, so code that
        // walks the ring cannot count on meeting them in block order.
        Anillar({b, b + 2, b + 1, otra1, otra2});
        // The links have just changed, so an index of the chains made earlier must not be used
        // again.
        OlvidarIndiceCadenas();
        return b;
    }
    // Fills the boxes of a reassignment whose labels show P1, 1A and A1. A box equal to its label
    // asks for no change, so a test that sets out from another session must also replace the
    // labels.
    static CajasReasignacion Cajas(const std::string& prof, const std::string& grup = "1A",
                                   const std::string& aula = "") {
        CajasReasignacion c;
        c.prof = prof;
        c.grup = grup;
        c.aula = aula;
        c.labProf = "P1";
        c.labGrup = "1A";
        c.labAula = "A1";
        return c;
    }

    int g1 = 0, g2 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0, a2 = 0;
    int otra1 = -1, otra2 = -1;
};

TEST_F(InfoSesion, ReasignarProfesorAlcanzaElBloqueYPreguntaPorCadaSesionEnConflicto) {
    const int b = AnilloConBloque();
    InterfazDePrueba().Esperar("El profesor reasignado tiene LEN del grupo 1A", IDYES);
    InterfazDePrueba().Esperar("El profesor reasignado tiene FIS del grupo 1B", IDYES);
    // P2 already teaches LEN and FIS in the ring, hence one question for each of them.
    EXPECT_TRUE(AplicarReasignacion(b, Cajas("P2")));
    for (int m : {b, b + 1, b + 2})
        EXPECT_EQ(ListaSesiones[m].profesorReasignado, p2) << m;
    for (int m : {otra1, otra2})
        EXPECT_EQ(ListaSesiones[m].profesorReasignado, NINGUNO) << "outside the block";
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(InterfazDePrueba().Mensajes().size(), 2u);

    // An emptied box clears the whole block without a question.
    EXPECT_TRUE(AplicarReasignacion(b + 1, Cajas("")));
    // The clearing started from b + 1, the middle of the block, and still has to reach the
    // sessions on both sides.
    for (int m : {b, b + 1, b + 2})
        EXPECT_EQ(ListaSesiones[m].profesorReasignado, NINGUNO);
    EXPECT_EQ(InterfazDePrueba().Mensajes().size(), 2u);
}

TEST_F(InfoSesion, UnNoDejaLaSesionComoEstaba) {
    const int b = AnilloConBloque();
    InterfazDePrueba().Esperar("LEN", IDYES);
    InterfazDePrueba().Esperar("FIS", IDNO);
    // The teacher is handled first, and nothing is written until its questions are all accepted:
    // the yes for LEN is lost when FIS gets a no, and the group and room changes are dropped with
    // it.
    EXPECT_FALSE(AplicarReasignacion(b, Cajas("P2", "1B", "A2")));
    for (int m : {b, b + 1, b + 2, otra1, otra2}) {
        EXPECT_EQ(ListaSesiones[m].profesorReasignado, NINGUNO) << m;
        EXPECT_EQ(ListaSesiones[m].grupoReasignado, NINGUNO) << "the later stages never ran";
        EXPECT_EQ(ListaSesiones[m].aulaReasignada, NINGUNO);
    }
}

TEST_F(InfoSesion, ReasignarGrupoYAulaPregunta) {
    const int b = AnilloConBloque();
    // Group 1B already has FIS in the ring; room A2 is LEN's and FIS's.
    InterfazDePrueba().Esperar("El grupo reasignado tiene FIS del profesor P2", IDYES);
    InterfazDePrueba().Esperar("El aula reasignada tiene LEN del profesor P2 grupo 1A", IDYES);
    InterfazDePrueba().Esperar("El aula reasignada tiene FIS del profesor P2 grupo 1B", IDYES);
    // Group questions come before room questions. The teacher box repeats its label, so P2's
    // sessions raise no teacher question.
    EXPECT_TRUE(AplicarReasignacion(b, Cajas("P1", "1B", "A2")));
    for (int m : {b, b + 1, b + 2}) {
        EXPECT_EQ(ListaSesiones[m].grupoReasignado, g2);
        EXPECT_EQ(ListaSesiones[m].aulaReasignada, a2);
        EXPECT_EQ(ListaSesiones[m].profesorReasignado, NINGUNO) << "the teacher box equals the label";
    }
    // The room reaches only the block here: the others are taught by P2.
    EXPECT_EQ(ListaSesiones[otra1].aulaReasignada, NINGUNO);

    // A room given to a P2 session reaches every P2 session of the ring, not the P1 block.
    CajasReasignacion c = Cajas("P2", "1A", "A1");
    // The labels now describe a P2 session in A2, so the teacher stays as it is and the room box,
    // A1, is a change.
    c.labProf = "P2";
    c.labAula = "A2";
    // Walked from FIS: the block's three MAT and LEN are in group 1A, then the block is in room A1.
    for (const char* m :
         {"El grupo reasignado tiene MAT", "El grupo reasignado tiene MAT", "El grupo reasignado tiene MAT",
          "El grupo reasignado tiene LEN", "El aula reasignada tiene MAT", "El aula reasignada tiene MAT",
          "El aula reasignada tiene MAT"})
        InterfazDePrueba().Esperar(m, IDYES);
    // With 1B as the label, the group box, 1A, is a change too. That makes seven questions: four
    // about the group, then three about the room.
    c.labGrup = "1B";
    EXPECT_TRUE(AplicarReasignacion(otra2, c));
    EXPECT_EQ(ListaSesiones[otra1].aulaReasignada, a1);
    EXPECT_EQ(ListaSesiones[otra2].aulaReasignada, a1);
    // The block keeps the room it was given by the first reassignment.
    EXPECT_EQ(ListaSesiones[b].aulaReasignada, a2);
}

TEST_F(InfoSesion, UnaCajaDeMarcoCambiaElMarcoDelBloque) {
    const int b = AnilloConBloque();
    CajasReasignacion c = Cajas("P1");
    c.marco = 1;
    EXPECT_TRUE(AplicarReasignacion(b, c));
    // The frame reaches the three sessions of the block and stops there, although LEN is linked in
    // the same ring.
    for (int m : {b, b + 1, b + 2})
        EXPECT_EQ(ListaSesiones[m].marco, 1);
    EXPECT_EQ(ListaSesiones[otra1].marco, 0);
}

TEST_F(InfoSesion, TextosDeLaPestana) {
    const int mat = Linea("MAT", "1A", "P1", "A1");
    const int b = Cadena(mat, 3);
    Colocar(b, 0);
    TextosSesionPanel t = TextosSesion(b);
    EXPECT_EQ(t.asig, "MAT");
    EXPECT_EQ(t.prof, "P1");
    EXPECT_EQ(t.grup, "1A");
    EXPECT_EQ(t.aula, "A1");
    EXPECT_EQ(t.conex, "");
    EXPECT_EQ(t.diaHora, "D\xED"
                         "a: 1, Hora: 1.0");
    EXPECT_EQ(t.duracion, "Sesi\xF3n actual - Duraci\xF3n : 3");
    EXPECT_FALSE(t.marcoActivo) << "a group's session keeps the group's frame";
    EXPECT_EQ(TextoDiaHoraPanel(1), "D\xED"
                                    "a: 1, Hora: 1.5");
    // Slot 2 * 6 * 2 + 5 is 29: two whole days of 12 slots give day 3, and the 5 left over give
    // two whole periods and a half, so hour 3.5.
    EXPECT_EQ(TextoDiaHoraPanel(2 * nHoras * 2 + 5), "D\xED"
                                                     "a: 3, Hora: 3.5");
    EXPECT_EQ(TextoDiaHoraPanel(-1), "Sin colocar");
    usarMediasHoras = 1;
    // The same three sessions now count as half hours, so 3 becomes 1½. Once the block is split,
    // the session stands alone and shows 0½.
    EXPECT_EQ(TextosSesion(b).duracion, "Sesi\xF3n actual - Duraci\xF3n : 1\xBD");
    DisgregarSesion(b);
    EXPECT_EQ(TextosSesion(b).duracion, "Sesi\xF3n actual disgregada - Duraci\xF3n : 0\xBD");
}

TEST_F(InfoSesion, SinColocarDeUnaEntidad) {
    const int mat = Linea("MAT", "1A", "P1");
    const int ind = Linea("ING", "1A", "*");
    const int b = Cadena(mat, 3);
    const int i1 = Cadena(ind);
    const int lengua = Cadena(Linea("LEN", "1B", "P2"));
    // The three sessions of the block give a single entry, its first session.
    EXPECT_EQ(SesionesSinColocarEntidad(ListaProfesores, p1), std::vector<int>{b}) << "only a block's first session";
    EXPECT_TRUE(SesionesSinColocarEntidad(ListaProfesores, p3).empty());
    // A session reassigned to a teacher is listed under that teacher only.
    ListaSesiones[i1].profesorReasignado = p3;
    ListaSesiones[lengua].profesorReasignado = p3;
    EXPECT_EQ(SesionesSinColocarEntidad(ListaProfesores, p3), (std::vector<int>{i1, lengua}));
    EXPECT_TRUE(SesionesSinColocarEntidad(ListaProfesores, p2).empty());
    EXPECT_EQ(SesionesSinColocarEntidad(ListaGrupos, g1), (std::vector<int>{b, i1}));
    Colocar(b, 0);
    // Placing the block takes it off the group's list, and the ING session stays.
    EXPECT_EQ(SesionesSinColocarEntidad(ListaGrupos, g1), std::vector<int>{i1});
    // The length runs from the given session to the end of its block: 3.0 from the first of three,
    // 1.0 from the last.
    EXPECT_EQ(TextoSesionPanel(ListaSesiones[b]), "3.0");
    EXPECT_EQ(TextoSesionPanel(ListaSesiones[b + 2]), "1.0");
}

TEST_F(InfoSesion, AulasLibres) {
    const int mat = Linea("MAT", "1A", "P1", "A1");
    const int len = Linea("LEN", "1B", "P2", "A2");
    const int s = Cadena(mat, 2);
    Colocar(Cadena(len), 2);
    const int a3 = NuevaAula("A3");
    Marcar(ListaAulas[a3].CUAD, 0, 4, 'z');
    int lista[400];
    // The four slots from 0 cover the first two periods. LEN sits in slot 2 and the prohibition
    // covers slots 0 to 3, so only A1 is left.
    BuscarAulasLibres(s, 0, 4, lista);
    EXPECT_EQ(lista[0], a1);
    EXPECT_EQ(lista[1], -1) << "A2 holds LEN in the second period";
    EXPECT_EQ(lista[2], -1) << "A3 is prohibited";
    EXPECT_EQ(lista[3], -1) << "no fourth room";
    // Slots 6 to 9 lie past both LEN and the prohibited slots, so A2 and A3 are free again.
    BuscarAulasLibres(s, 6, 4, lista);
    EXPECT_EQ(lista[1], a2);
    EXPECT_EQ(lista[2], a3);
}

TEST_F(InfoSesion, RejillaDeUnaLineaSinConexion) {
    const int mat = Linea("MAT", "1A", "P1");
    // Two and a half periods give 2 columns while only whole periods count, and 5 once half hours
    // are in use.
    std::strcpy(ListaAsignaturas[mat].NHORAS, "2\xBD");
    const int a = Cadena(mat, 2);
    const int b = Cadena(mat);
    Colocar(b, 8);
    ListaNombresAsig[ListaAsignaturas[mat].indNombreAsig].COLORFONDO = 0x00FF00;
    int columnas = 0, filas = 0;
    ASSERT_TRUE(DimensionarConexion(a, columnas, filas));
    EXPECT_EQ(columnas, 2) << "whole periods only";
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(ConexionMostrada, NINGUNO);
    const CeldaGrid c0 = CeldaGridConexion(a, 0, 0, columnas, filas);
    EXPECT_TRUE(c0.dibujar);
    EXPECT_EQ(c0.texto, "MA");
    EXPECT_EQ(c0.fondo, 0x00FF00u);
    EXPECT_TRUE(c0.ensanchar) << "the block goes on";
    EXPECT_FALSE(c0.marca);
    // The second session ends the block, so its cell does not widen into the next one.
    EXPECT_FALSE(CeldaGridConexion(a, 1, 0, columnas, filas).ensanchar);
    EXPECT_TRUE(CeldaGridConexion(a, 2, 0, columnas, filas).marca) << "the third session is placed";
    EXPECT_EQ(SesionDeCeldaGrid(a, 2, 0, columnas, filas), b);
    // The line has only three sessions, so column 5 has none and gives -1.
    EXPECT_EQ(SesionDeCeldaGrid(a, 5, 0, columnas, filas), -1);
    usarMediasHoras = 1;
    ASSERT_TRUE(DimensionarConexion(a, columnas, filas));
    EXPECT_EQ(columnas, 5);
}

TEST_F(InfoSesion, BuscarPorTextos) {
    Cadena(Linea("MAT", "1A", "P1", "A1"));
    const int ultima = Cadena(Linea("LEN", "1B", "P2", "A2"));
    EXPECT_EQ(BuscarSesionPorTextos("", "", "", ""), -1) << "a duration alone finds nothing";
    EXPECT_EQ(BuscarSesionPorTextos("LEN", "", "1B", ""), ultima) << "the model's last session";
    // P2 and A1 both exist, but in different sessions: the texts given must all match the same
    // session, and the empty ones are ignored.
    EXPECT_EQ(BuscarSesionPorTextos("", "P2", "", "A1"), -1);
}

TEST_F(InfoSesion, LineasDeTextoLibre) {
    RegTextoLibre t{};
    // The frame is stored in byte 25 of the fifth line. It is set before the texts here, so the
    // copies that follow must leave that byte alone.
    FijarMarcoTexto(t, 1);
    const std::string largo(40, 'x');
    CopiarLineaTexto(t, 0, largo);
    CopiarLineaTexto(t, 4, largo);
    EXPECT_EQ(std::string(t.lineas[0]), std::string(25, 'x'));
    EXPECT_EQ(std::string(t.lineas[4]), std::string(24, 'x')) << "the fifth line leaves its last byte to the frame";
    EXPECT_EQ(t.lineas[4][25], 1);
    // An empty text clears the line from its first byte, and the frame is still kept.
    CopiarLineaTexto(t, 4, "");
    EXPECT_EQ(t.lineas[4][0], 0);
    EXPECT_EQ(t.lineas[4][25], 1);
}

} // namespace
