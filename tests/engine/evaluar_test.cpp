/*
 * Checks how the engine judges one position for one session, using small timetables built by hand.
 * The tests create groups, teachers, rooms and lines, make rings of sessions with Cadena or with
 * NuevaSesion and Anillar, place some with Colocar and ask about another. The answer is a count of
 * the rings that would have to give way, listed in desplazar, or a refusal: an EP_ code from
 * EvaluarPosicion, CANDIDATO_RECHAZADO from EvaluarCandidato. Everything but the list and the
 * search context lives in engine globals, which the fixture empties and frees. The last tests
 * follow the incidence that a line without a teacher writes to a database.
 */
#include "checks/numerar.h"
#include "engine/estadogeneracion.h"
#include "engine/evaluar.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "model/modulo.h"
#include "motor_prueba.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class Evaluar : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        // -1 marks an unused entry and so the end of the list. The array has no values of its own
        // at the start, and tests that evaluate several times fill it again where an earlier list
        // must not remain.
        for (int& d : desplazar)
            d = -1;
    }
    void TearDown() override { LiberarMotor(); }
    int desplazar[LargoDesplazar];
    ContextoBusqueda ctx; // every level 0
};

TEST_F(Evaluar, AnilloDeDosCuentaCadaCadenaUnaVez) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    for (const char* p : {"P1", "P2", "P3", "P4"})
        Profesor(p);
    int a = NuevaSesion(Linea("MAT", "G1", "P1"));
    int b = NuevaSesion(Linea("LEN", "G2", "P2"));
    Anillar({b, a});
    int x = Cadena(Linea("HIS", "G1", "P3"));
    int y = Cadena(Linea("GEO", "G2", "P4"));
    Colocar(x, 0);
    Colocar(y, 0);
    // The whole ring is judged although only a is passed: a meets x through G1, and b meets y
    // through G2.
    EXPECT_EQ(EvaluarCandidato(ctx, a, 0, desplazar), 2);
    EXPECT_EQ(desplazar[0], x);
    EXPECT_EQ(desplazar[1], y);
    EXPECT_EQ(desplazar[2], -1);

    // One ring that both sessions meet is listed once.
    QuitarCadena(x);
    QuitarCadena(y);
    int z1 = NuevaSesion(Linea("MUS", "G1", "P3"));
    int z2 = NuevaSesion(Linea("ART", "G2", "P4"));
    Anillar({z2, z1});
    Colocar(z1, 4);
    EXPECT_EQ(EvaluarCandidato(ctx, a, 4, desplazar), 1);
    // The other ring starts at 4, one period later, so nothing is in the way at 2. A negative
    // position is refused.
    EXPECT_EQ(EvaluarCandidato(ctx, a, 2, desplazar), 0);
    EXPECT_EQ(EvaluarCandidato(ctx, a, -1, desplazar), CANDIDATO_RECHAZADO);
}

TEST_F(Evaluar, CabeEnElDiaYNoCruzaCortes) {
    NuevoGrupo("G");
    Profesor("P");
    int linea = Linea("MAT", "G", "P");
    int una = Cadena(linea);
    int dos = Cadena(linea, 2); // two parts of one period
    int doble = Cadena(Linea("LEN", "G", "P"), 1, 4);
    // Positions count half periods, twelve to a day, and name the start of the ring. The second
    // part stands two later: from 10 it would fall on 12, the next day, while from 8 it falls on
    // 10 and fits. The cuts count whole periods, so 3 and 5 lie at 6 and 10; the double lesson
    // covers 4 to 7 and crosses the first, but from 6 it covers 6 to 9 and stays between them.
    // With Corte1 at 0 the other cut is not applied.
    struct Caso {
        const char* que;
        int sesion, posicion, corte1, corte2, esperado;
    } casos[] = {
        {"last period", una, 10, 0, 0, 0},
        {"second part in the next day", dos + 1, 10, 0, 0, EP_NO_CABE},
        {"second part in the day", dos + 1, 8, 0, 0, 0},
        {"crosses the cut at 6", doble, 4, 3, 5, EP_NO_CABE},
        {"between the cuts", doble, 6, 3, 5, 0},
        {"cuts not from the left", doble, 4, 0, 3, 0},
    };
    for (const Caso& c : casos) {
        Corte1 = c.corte1;
        Corte2 = c.corte2;
        for (int& d : desplazar)
            d = -1;
        EXPECT_EQ(EvaluarPosicion(ctx, c.sesion, c.posicion, desplazar), c.esperado) << c.que;
    }
    // A session longer than every interval is not tested against the cuts.
    Corte1 = 3;
    Corte2 = 5;
    // The cuts leave intervals of 6, 4 and 2 half periods, and none could hold a session of 8.
    // Testing it against them would leave it no place at all.
    int larga = Cadena(Linea("HIS", "G", "P"), 1, 8);
    EXPECT_EQ(EvaluarPosicion(ctx, larga, 2, desplazar), 0);
}

TEST_F(Evaluar, AulaLlenaDeSesionesFijasOEnBusqueda) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    NuevoGrupo("G3");
    Profesor("P1");
    Profesor("P2");
    Profesor("P3");
    int aula = NuevaAula("A", "2222222222222222");
    int f = Cadena(Linea("MAT", "G1", "P1", "A"));
    int b = Cadena(Linea("LEN", "G2", "P2", "A"));
    Colocar(f, 0);
    Colocar(b, 0);
    // The grid of a room has a further layer of FranjasPorMarco cells for a second session at the
    // same time. This makes sure that b really went there, so that the evaluation below has to
    // look at both layers.
    ASSERT_EQ(ListaAulas[aula].ocupacion[FranjasPorMarco + 0], b);
    int q = Cadena(Linea("HIS", "G3", "P3", "A"));
    // A session that is fixed and one the search is working on are equally impossible to lift.
    // With both places held by such sessions, the position is refused instead of listing either.
    ListaSesiones[f].estado = ESTADO_FIJA;
    ListaSesiones[b].estado = ESTADO_TRABAJO;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 0, desplazar), EP_FIJA);
    // With one of them free to move, its ring is listed.
    ListaSesiones[b].estado = 0;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 0, desplazar), 1);
    EXPECT_EQ(desplazar[0], b);
}

// A room for two full at the position, one of its sessions displaced
// already by the group: the room has a place once the list is lifted, so no
// other session of the room is listed.
TEST_F(Evaluar, AulaLlenaConUnaSesionYaDesplazada) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    Profesor("P1");
    Profesor("P2");
    Profesor("P3");
    NuevaAula("A", "2222222222222222");
    int otra = Cadena(Linea("LEN", "G2", "P2", "A"));
    int delGrupo = Cadena(Linea("MAT", "G1", "P1", "A"));
    Colocar(otra, 0);
    Colocar(delGrupo, 0);
    int q = Cadena(Linea("HIS", "G1", "P3", "A"));
    EXPECT_EQ(EvaluarPosicion(ctx, q, 0, desplazar), 1);
    EXPECT_EQ(desplazar[0], delGrupo);
}

TEST_F(Evaluar, MismaAsignaturaElMismoDia) {
    NuevoGrupo("G");
    Profesor("P1");
    Profesor("P2");
    int linea = Linea("MAT", "G", "P1");
    int hecha = Cadena(linea);
    Colocar(hecha, 0);
    // The teacher and the time differ from those of the placed session, so what remains between
    // the two is the same subject for the same group on one day.
    int q = Cadena(Linea("MAT", "G", "P2"));
    ListaSesiones[hecha].estado = ESTADO_FIJA;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), EP_FIJA);
    // Type B lifts the rule of one session a day, even against a fixed session. With the type
    // cleared and the other session free to move, the rule is met by listing that session.
    ListaSesiones[q].tipo = 'B';
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), 0);
    ListaSesiones[q].tipo = 0;
    ListaSesiones[hecha].estado = 0;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), 1);
    EXPECT_EQ(desplazar[0], hecha);
}

TEST_F(Evaluar, AnilloEquivalenteYaEnLaCelda) {
    NuevoGrupo("G");
    Profesor("P");
    int linea = Linea("MAT", "G", "P");
    int puesta = Cadena(linea), q = Cadena(linea);
    Colocar(puesta, 0);
    // Both rings come from one line and have the same shape, so exchanging them would gain
    // nothing. The position is refused rather than the standing ring listed.
    EXPECT_EQ(EvaluarPosicion(ctx, q, 0, desplazar), EP_REPETIDA);
    EXPECT_EQ(EvaluarCandidato(ctx, q, 0, desplazar), CANDIDATO_RECHAZADO);
    // A group's own sessions of type G are not compared.
    ListaSesiones[q].tipo = 'G';
    EXPECT_NE(EvaluarPosicion(ctx, q, 0, desplazar), EP_REPETIDA);
}

TEST_F(Evaluar, MaximoDelProfesor) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    int p = Profesor("P");
    ListaProfesores[p].MAXHDIA = 1;
    int hecha = Cadena(Linea("MAT", "G1", "P"));
    Colocar(hecha, 0);
    int q = Cadena(Linea("LEN", "G2", "P"));
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), 1); // displacing the other session keeps the maximum
    // The day would hold two periods against a maximum of one. While the first session could be
    // lifted that was a cost of one ring; once it is fixed there is no way back within the limit.
    ListaSesiones[hecha].estado = ESTADO_FIJA;
    for (int& d : desplazar)
        d = -1;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), EP_MAX_DIA);
}

// A teacher at the maximum on a day: the session displaced from the
// position frees its own period, so the day stays within the limit and the
// teacher's other sessions of the day are not listed.
TEST_F(Evaluar, MaximoDelProfesorCuentaLoQueLaListaLibera) {
    // The teacher has periods at 0 and 2, and the candidate goes to 2. Lifting the one at 2 leaves
    // 2 + 1 - 1 = 2 periods, which a maximum of 2 allows, so one ring is listed. With a maximum of
    // 1 the day is still over, and the period at 0 is listed too. In the second case the session
    // at 2 is met through both teacher and group but must be taken off the count only once.
    struct Caso {
        const char* que;
        const char* grupoDeLaSegunda; // the group of the teacher's session at the candidate
        int maximo;
        int listadas; // rings listed: the one at the candidate, or every one of the day
    } casos[] = {
        {"another group's session at the candidate", "G2", 2, 1},
        {"the candidate's group holds it too", "G3", 2, 1},
        {"the day is over the maximum even so", "G2", 1, 2},
    };
    for (const Caso& c : casos) {
        // The cases reuse the same names and positions, so each needs an empty engine; sessions
        // left standing would add to the teacher's day.
        MotorVacio();
        for (const char* g : {"G1", "G2", "G3"})
            NuevoGrupo(g);
        const int p = Profesor("P");
        ListaProfesores[p].MAXHDIA = c.maximo;
        int primera = Cadena(Linea("MAT", "G1", "P"));
        int segunda = Cadena(Linea("LEN", c.grupoDeLaSegunda, "P"));
        Colocar(primera, 0);
        Colocar(segunda, 2);
        int q = Cadena(Linea("HIS", "G3", "P"));
        for (int& d : desplazar)
            d = -1;
        EXPECT_EQ(EvaluarPosicion(ctx, q, 2, desplazar), c.listadas) << c.que;
        // The session on the candidate's own cell comes first in the list, before those lifted
        // only for the maximum.
        EXPECT_EQ(desplazar[0], segunda) << c.que;
    }
}

TEST_F(Evaluar, EleccionDeAulaEntreVarias) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    Profesor("P1");
    Profesor("P2");
    int a1 = NuevaAula("A1"), a2 = NuevaAula("A2");
    NuevaAula("B1");
    int linea = Linea("MAT", "G1", "P1", "A*");
    // The pattern takes the place of a room, so the line and the session both carry VARIOS instead
    // of an index. The evaluation then picks a room itself and leaves it in aulaElegida. B1 is
    // there to show that a room outside the pattern is not taken.
    ListaAsignaturas[linea].indAula = VARIOS;
    int q = Cadena(linea);
    ListaSesiones[q].aula = VARIOS;
    int otra = Linea("LEN", "G2", "P2", "A1");

    EXPECT_EQ(EvaluarCandidato(ctx, q, 0, desplazar), 0);
    EXPECT_EQ(ListaSesiones[q].aulaElegida, a1);

    // The less used room of the pattern is preferred.
    Colocar(Cadena(otra), 30);
    ListaSesiones[q].aulaElegida = NINGUNO;
    EXPECT_EQ(EvaluarCandidato(ctx, q, 0, desplazar), 0);
    // A1 is still free at 0, because its one session stands at 30. Having been used once is what
    // turns the choice to A2.
    EXPECT_EQ(ListaSesiones[q].aulaElegida, a2);

    // A room taken at the position is not a candidate; with none left the position is refused.
    int ocupa2 = Cadena(Linea("HIS", "G2", "P2", "A2"));
    Colocar(ocupa2, 4);
    ListaSesiones[q].aulaElegida = NINGUNO;
    EXPECT_EQ(EvaluarCandidato(ctx, q, 4, desplazar), 0);
    EXPECT_EQ(ListaSesiones[q].aulaElegida, a1);
    NuevoGrupo("G3");
    Profesor("P3");
    Colocar(Cadena(Linea("GEO", "G3", "P3", "A1")), 4);
    ListaSesiones[q].aulaElegida = NINGUNO;
    for (int& d : desplazar)
        d = -1;
    EXPECT_EQ(EvaluarPosicion(ctx, q, 4, desplazar), EP_SIN_AULA);
    EXPECT_EQ(EvaluarCandidato(ctx, q, 4, desplazar), CANDIDATO_RECHAZADO);
    EXPECT_EQ(ListaSesiones[q].aulaElegida, NINGUNO);
}

// Pupils in a room count once per period they share: the parts of a
// two-period lesson sit at different times; members of one connection taught
// by one teacher at the same time add up.
TEST_F(Evaluar, AsientosPorPeriodoCompartido) {
    NuevoGrupo("G1");
    NuevoGrupo("G2");
    Profesor("P");
    int aula = NuevaAula("A");
    ListaAulas[aula].MAXALUM = 40;
    // The room holds 40. The two parts of a lesson are at different times, so 30 and 30 count as
    // 30, and only 41 is too many. Joined groups at one time add up: 20 + 25 = 45 is refused and
    // 20 + 20 = 40 just fits. An offset of one period separates them again, and the larger group,
    // 25, decides.
    struct Caso {
        const char* que;
        bool conexion;
        int alumnos1, alumnos2, desplazamiento2, esperado;
    } casos[] = {
        {"two-period lesson filling three quarters", false, 30, 30, 0, 0},
        {"two-period lesson above the room", false, 41, 41, 0, CANDIDATO_RECHAZADO},
        {"connection at one time", true, 20, 25, 0, CANDIDATO_RECHAZADO},
        {"connection within the room", true, 20, 20, 0, 0},
        {"connection at two times", true, 20, 25, 1, 0},
    };
    for (const Caso& c : casos) {
        int a, b;
        if (c.conexion) {
            a = NuevaSesion(Linea("MAT", "G1", "P", "A"));
            b = NuevaSesion(Linea("MAT", "G2", "P", "A"));
            ListaSesiones[b].desplazamiento = static_cast<int16_t>(c.desplazamiento2);
            Anillar({b, a});
        } else {
            a = Cadena(Linea("LEN", "G1", "P", "A"), 2);
            // Cadena numbers the parts of a lesson one after another and returns the first, so the
            // second part is the next index.
            b = a + 1;
        }
        ListaSesiones[a].alumnos = c.alumnos1;
        ListaSesiones[b].alumnos = c.alumnos2;
        EXPECT_EQ(EvaluarCandidato(ctx, a, 0, desplazar), c.esperado) << c.que;
    }
}

TEST_F(Evaluar, AulasCandidatasPorCapacidad) {
    NuevoGrupo("G");
    int p = Profesor("P");
    int grande = NuevaAula("A1"), pequena = NuevaAula("A2");
    ListaAulas[grande].MAXALUM = 30;
    ListaAulas[pequena].MAXALUM = 10;
    int linea = Linea("MAT", "G", "P", "A*");
    ListaAsignaturas[linea].indAula = VARIOS;
    int q = Cadena(linea);
    ListaSesiones[q].aula = VARIOS;
    ListaSesiones[q].alumnos = 20;
    int lista[MaxAulasCandidatas];
    // The engine leaves out rooms too small for the teacher's pupils; the trial does not.
    EXPECT_EQ(ListarAulasCandidatas(q, 0, 2, lista, 1), 1);
    EXPECT_EQ(lista[0], grande);
    // The call also leaves the pupils it counted for each teacher in this array. The 20 counted
    // here are what rules out the room for 10.
    EXPECT_EQ(AlumnosPorProfesor[p], 20);
    EXPECT_EQ(ListarAulasCandidatas(q, 0, 2, lista, 2), 2);
    EXPECT_EQ(lista[1], pequena);
    // A session that wants no room has no candidates, and the list is closed with -1 at its first
    // entry.
    ListaSesiones[q].aula = NINGUNO;
    EXPECT_EQ(ListarAulasCandidatas(q, 0, 2, lista, 1), 0);
    EXPECT_EQ(lista[0], -1);
}

// Sends the incidences to a real database in a folder of the test's own. It removes any installed
// writer and points CarpetaPrograma at that folder, then reads the table back through separate
// connections, so only what reached the file counts.
class TablaInciden : public Evaluar {
protected:
    void SetUp() override {
        Evaluar::SetUp();
        FijarEscritorIncidencias(nullptr);
        carpeta = NuevaCarpetaPrueba("incidencias");
        CarpetaPrograma = carpeta;
    }
    std::string carpeta;

    int Filas() {
        sqlite3* db = nullptr;
        sqlite3_open(UnirRuta(carpeta, "zarvistemp.db").c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Inciden", -1, &st, nullptr);
        // -1 tells an unreadable table from an empty one. If the table is missing, the prepare
        // leaves st null, the step returns no row, and finalizing a null statement does nothing.
        int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    // TEXTO of a line's row as stored.
    std::string Texto(int linea) {
        sqlite3* db = nullptr;
        sqlite3_open(UnirRuta(carpeta, "zarvistemp.db").c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT TEXTO FROM Inciden WHERE NASIG = ?", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, linea);
        std::string t;
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // first. A line without a row gives an empty string.
        if (sqlite3_step(st) == SQLITE_ROW) t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return t;
    }
};

TEST_F(TablaInciden, UnaFilaPorLineaSinProfesor) {
    NuevoGrupo("G");
    int linea = Linea("MAT", "G", "*");
    int otra = Linea("LEN", "G", "*");
    int s1 = Cadena(linea), s2 = Cadena(linea), s3 = Cadena(otra);
    ListaSesiones[s3].conexion = 7;
    // Through the data module's scratch connection, and without a module.
    for (bool conModulo : {true, false}) {
        ReiniciarAvisoIncidencias(); // a new run, with table Inciden emptied
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(UnirRuta(carpeta, "zarvistemp.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "DROP TABLE IF EXISTS Inciden", nullptr, nullptr, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE Inciden (NASIG INTEGER, TEXTO VARCHAR(255))", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        std::unique_ptr<TDataMod> modulo;
        if (conModulo) modulo = std::make_unique<TDataMod>(carpeta);
        ASSERT_EQ(DataMod != nullptr, conModulo);
        EXPECT_EQ(EvaluarPosicion(ctx, s1, 0, desplazar), EP_SIN_PROFESOR);
        EXPECT_EQ(EvaluarPosicion(ctx, s2, 2, desplazar), EP_SIN_PROFESOR);
        EXPECT_EQ(EvaluarPosicion(ctx, s3, 4, desplazar), EP_SIN_PROFESOR);
        // The module goes before the table is read, which ends its use of the file and lets the
        // second pass start without one.
        modulo.reset();
        // Three evaluations leave two rows, because s1 and s2 belong to the same line.
        EXPECT_EQ(Filas(), 2) << conModulo;
        // The text is stored as UTF-8, hence two bytes for the accented letter. The number 7 is
        // the connection given to s3 above, which also selects this message instead of the one
        // about the subject.
        EXPECT_EQ(Texto(otra), "No hay suficientes profesores para la conexi\xc3\xb3n 7.") << conModulo;
        EXPECT_EQ(Texto(linea).rfind("Compruebe si el profesor de la asignatura MAT", 0), 0u) << conModulo;
    }
}

TEST_F(TablaInciden, EscrituraFallidaSeAvisaUnaVez) {
    NuevoGrupo("G");
    int linea = Linea("MAT", "G", "*");
    int s1 = Cadena(linea);
    // This test creates no Inciden table, so the write fails. The evaluation must still return its
    // own refusal, and the user is told once: the second failure shows nothing, and no expected
    // message is left pending.
    InterfazDePrueba().Esperar("incidencia");
    EXPECT_EQ(EvaluarPosicion(ctx, s1, 0, desplazar), EP_SIN_PROFESOR);
    EXPECT_FALSE(AnotarIncidencia(linea, "otra")); // no second message
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
}

} // namespace
