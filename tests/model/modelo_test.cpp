/*
 * Exercises the in-memory timetable model: bounds-checked accessors, the clears, chains of linked
 * sessions, the group, teacher and room that really apply to a session, and the default settings.
 * The lists and counters are globals, so the tests write records and counters directly, call one
 * function and read the globals back. The clears work from the counters, which is why a test that
 * dirties a record by index also sets or notes a count that covers it. An absent reference reads
 * NINGUNO and a free grid cell reads -1.
 */
#include "fixtures/modelo_prueba.h"
#include "model/modelo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Modelo : public testing::Test {
protected:
    // The model lives in globals that outlast a test, and gtest's new fixture object does not
    // reset them. Without this call, records left by one test would be seen by the next.
    void SetUp() override { ModeloVacio(); }
};

// Probes the last valid index and the first one past it, since an off-by-one in a limit shows up
// there. The labels carry the limits as plain numbers (29999 for MaxSesiones - 1), so they must be
// changed by hand if a limit changes.
TEST_F(Modelo, AccesoresAcotados) {
    struct Caso {
        const char* que;
        const void* p;
        bool nulo;
    } casos[] = {
        {"PtrSesion(29999)", PtrSesion(MaxSesiones - 1), false},
        {"PtrSesion(30000)", PtrSesion(MaxSesiones), true},
        {"PtrSesion(-1)", PtrSesion(-1), true},
        {"PtrAsig(-1)", PtrAsig(-1), true},
        {"PtrAsig(9999)", PtrAsig(MaxAsignaturas - 1), false},
        {"PtrAsig(10000)", PtrAsig(MaxAsignaturas), true},
        {"PtrTextoLibre(2999)", PtrTextoLibre(MaxTextosLibres - 1), false},
        {"PtrTextoLibre(3000)", PtrTextoLibre(MaxTextosLibres), true},
        {"PtrAuxAsig sin lista", PtrAuxAsig(0), true},
    };
    // Comparing nullness lets one loop cover both outcomes, and the label tells which row failed.
    for (const Caso& c : casos)
        EXPECT_EQ(c.p == nullptr, c.nulo) << c.que;
    // The accessor returns the element itself, not a copy, so callers can write through it.
    EXPECT_EQ(PtrSesion(7), &ListaSesiones[7]);
}

// A connection's grid is stored row after row, with one row more than filas. For 3 rows of 10
// columns that makes 40 cells, and cell (3, 9) is number 3 * 10 + 9 = 39, the last one.
TEST_F(Modelo, CeldaConexionConFilaDeReserva) {
    RegConexion& c = ListaConexiones[5];
    c.filas = 3;
    c.columnas = 10;
    ASSERT_TRUE(ReservarCeldasConex(c, 4 * 10));
    EXPECT_EQ(PtrCeldaConex(5, 3, 9), c.celdas + 39); // the spare row is valid
    EXPECT_EQ(PtrCeldaConex(5, 0, 0), c.celdas);
    // Row 4 lies past the spare row. Column 10 must be refused by its own check: as a plain offset
    // it would be 0 * 10 + 10 = 10, which is inside the block but belongs to row 1. Connections 0
    // and 6 have had no cells reserved here.
    for (auto [con, f, col] : {std::tuple{5, 4, 0}, {5, 0, 10}, {5, -1, 0}, {0, 0, 0}, {1000, 0, 0}, {6, 0, 0}})
        EXPECT_EQ(PtrCeldaConex(con, f, col), nullptr) << con << "," << f << "," << col;
    EXPECT_EQ(c.celdas[0].linea, NINGUNO);
    EXPECT_EQ(c.celdas[0].duracion, 255);
}

// Dirties records, counters, undo history and frame flags first, because a check on values that
// were already clear would prove nothing.
TEST_F(Modelo, InicializarDatosVaciaTodo) {
    NuevoProfesor("P1");
    NuevoGrupo("G1");
    int a = NuevaAula("A1");
    NuevaLinea("MAT", "G1", "P1", "A1");
    ListaAulas[a].ocupacion[2799] = 4;
    ListaGrupos[0].CUAD[3] = 'x';
    ReservarLineasConex(ListaConexiones[3]);
    ListaComentarios[5].entidad = 1;
    HistorialDeshacer[0].paso = 2;
    PasoDeshacer = 3;
    MarcoEnUso[1] = 1;

    InicializarDatos();

    for (int n : {NumNombresAsig, NumAsignaturas, NumProfesores, NumGrupos, NumAulas, NumAsigProf, NumConciertos,
                  NumTextosLibres, PasoDeshacer, UltimoPasoDeshacer, MarcoEnUso[1]})
        EXPECT_EQ(n, 0);
    for (RegEntidad* lista : {ListaProfesores, ListaGrupos, ListaAulas}) {
        EXPECT_EQ(lista[0].id, NINGUNO);
        // The two checks work together: the length fixes where the string ends and strspn proves
        // that nothing but dots comes before it. This also shows that the 'x' written into the
        // group's CUAD is gone.
        EXPECT_EQ(std::strlen(lista[0].CUAD), 280u);
        EXPECT_EQ(std::strspn(lista[0].CUAD, "."), 280u);
        EXPECT_NE(lista[0].ocupacion, nullptr);
    }
    // The starting frame differs by kind: groups begin in frame 0, while teachers and rooms begin
    // with -1.
    EXPECT_EQ(ListaProfesores[0].marco, -1);
    EXPECT_EQ(ListaGrupos[0].marco, 0);
    EXPECT_EQ(ListaAulas[0].marco, -1);
    EXPECT_EQ(ListaAulas[a].ocupacion[2799], -1);
    const RegAsignatura& l = ListaAsignaturas[0];
    EXPECT_EQ(l.id, NINGUNO);
    EXPECT_EQ(l.indProfesor, NINGUNO);
    EXPECT_EQ(l.NCON, NINGUNO);
    EXPECT_EQ(l.BANDAH, 255);
    EXPECT_EQ(std::strspn(l.CUAD, "."), 280u);
    EXPECT_EQ(ListaConexiones[3].lineas, nullptr);
    // The default background colours repeat every 23 connections, so number 23 gets the colour of
    // number 0.
    EXPECT_EQ(ListaConexiones[23].COLORFONDO, ListaConexiones[0].COLORFONDO);
    EXPECT_EQ(ListaConexiones[1].COLORFONDO, 0xFF4040);
    EXPECT_EQ(ListaConexiones[7].ESTILOFOND, 5);
    EXPECT_EQ(ListaComentarios[5].entidad, NINGUNO);
    EXPECT_EQ(HistorialDeshacer[0].paso, -1);
    EXPECT_EQ(ListaTextosLibres[0].franja, -1);
    EXPECT_EQ(ListaAsigProf[0].profesores[9], NINGUNO);
}

// A fresh allocation reads cleared up to the capacity, with no clear having
// written it: every line, session and grid cell, each grid its own.
TEST_F(Modelo, ReservaNuevaLeeLimpioHastaLaCapacidad) {
    // Releasing first makes the reservation start from nothing; otherwise the records read below
    // would be the ones SetUp had already cleared.
    LiberarDatos();
    ASSERT_TRUE(ReservarDatos());
    // The arrays extend past the nominal limit, so record MaxAsignaturas + 4 must exist and read
    // clear too, even though PtrAsig refuses indexes from MaxAsignaturas on.
    for (int i : {0, 1, 4321, MaxAsignaturas + 4}) {
        const RegAsignatura& l = ListaAsignaturas[i];
        EXPECT_EQ(l.id, NINGUNO) << i;
        EXPECT_EQ(l.indActividad, NINGUNO) << i;
        EXPECT_EQ(l.NIVELCON, NINGUNO) << i;
        EXPECT_EQ(l.BANDAH, 255) << i;
        EXPECT_EQ(l.ASIG[0], 0) << i;
        EXPECT_EQ(std::strspn(l.CUAD, "."), 280u) << i;
    }
    for (int i : {0, 1, 17000, MaxSesiones + 4}) {
        const RegSesion& s = ListaSesiones[i];
        EXPECT_EQ(s.linea, NINGUNO) << i;
        EXPECT_EQ(s.bloque, NINGUNO) << i;
        EXPECT_EQ(s.posicion, 0) << i;
        EXPECT_EQ(s.partes, 1) << i;
        EXPECT_EQ(s.fila, 255) << i;
    }
    struct Lista {
        RegEntidad* lista;
        int n, celdas;
    };
    // Teachers and groups have a grid per frame, while rooms have one per layer, so the cell count
    // travels with the list.
    for (auto [lista, n, celdas] : {Lista{ListaProfesores, MaxProfesores, NumMarcos * FranjasPorMarco},
                                    Lista{ListaGrupos, MaxGrupos, NumMarcos * FranjasPorMarco},
                                    Lista{ListaAulas, MaxAulas, CapasAula * FranjasPorMarco}}) {
        for (int e : {0, n - 1}) {
            EXPECT_EQ(lista[e].id, NINGUNO);
            for (int k = 0; k < celdas; k++)
                ASSERT_EQ(lista[e].ocupacion[k], -1) << e << " " << k;
        }
        // Writes the last cell of the first grid. If the grids shared memory or were sized one
        // cell short, the first cell of the next record would change as well.
        lista[0].ocupacion[celdas - 1] = 5;
        EXPECT_EQ(lista[1].ocupacion[0], -1);
        EXPECT_EQ(lista[0].ocupacion[celdas - 2], -1);
    }
    // The counters must just cover the dirtied records. NumAsignaturas is a count, so index 4321
    // needs 4322; UltimaSesion is itself an index, so 17000 is enough. NumAulas = 1 takes in the
    // room cell written in the loop above.
    ListaAsignaturas[4321].id = 3;
    ListaSesiones[17000].linea = 3;
    NumAsignaturas = 4322;
    NumAulas = 1;
    UltimaSesion = 17000;
    InicializarDatos();
    BorrarSolucion(true);
    EXPECT_EQ(ListaAsignaturas[4321].id, NINGUNO);
    EXPECT_EQ(ListaSesiones[17000].linea, NINGUNO);
    EXPECT_EQ(ListaAulas[0].ocupacion[CapasAula * FranjasPorMarco - 1], -1);
}

// The argument decides only whether the free texts go too. Each round dirties everything again,
// because the previous clear has already reset it.
TEST_F(Modelo, BorrarSolucionYTextosLibres) {
    for (bool tambien : {false, true}) {
        ListaTextosLibres[4].franja = 12;
        ListaSesiones[3].posicion = 8;
        ListaGrupos[1].ocupacion[5] = 3;
        NumGrupos = 2; // the clears reach the groups in use
        ListaAsigProf[2].usos[4] = 2;
        UltimaSesion = 3;
        SesionEditada = 3;
        BorrarSolucion(tambien);
        EXPECT_EQ(ListaTextosLibres[4].franja, tambien ? -1 : 12);
        const RegSesion& s = ListaSesiones[3];
        EXPECT_EQ(s.posicion, 0);
        EXPECT_EQ(s.linea, NINGUNO);
        EXPECT_EQ(s.aulaReasignada, NINGUNO);
        EXPECT_EQ(s.partes, 1);
        EXPECT_EQ(s.fila, 255);
        EXPECT_EQ(s.bloque, NINGUNO);
        EXPECT_EQ(ListaGrupos[1].ocupacion[5], -1);
        EXPECT_EQ(ListaAsigProf[2].usos[4], 0);
        EXPECT_EQ(UltimaSesion, 0);
        EXPECT_EQ(SesionEditada, -1);
    }
}

// A count lowered after it was noted: the clears still reach the records
// above it, which a larger document left behind.
TEST_F(Modelo, LasLimpiezasLleganAlMayorNumeroAnotado) {
    NumGrupos = 3;
    NumAsignaturas = 4;
    UltimaSesion = 5;
    ListaGrupos[2].ocupacion[7] = 4;
    ListaGrupos[2].id = 2;
    ListaSesiones[5].linea = 1;
    ListaAsignaturas[3].id = 3;
    // Must run while the counters are still high: it notes 3 groups, 4 lines and last session 5,
    // and the clears go by those figures once the counters drop.
    AnotarCuentasModelo();
    NumGrupos = 1;
    NumAsignaturas = 0;
    UltimaSesion = 0;
    BorrarSolucion(false);
    EXPECT_EQ(ListaGrupos[2].ocupacion[7], -1);
    EXPECT_EQ(ListaSesiones[5].linea, NINGUNO);
    InicializarDatos();
    EXPECT_EQ(ListaGrupos[2].id, NINGUNO);
    EXPECT_EQ(ListaAsignaturas[3].id, NINGUNO);
}

// The result is a code for where a half hour was found: 0 nowhere, 1 in a line's SESI, 2 in a
// placed session, 3 in a free text. Odd positions count as half hours, so 5 and 13 do and 4 and 6
// do not.
TEST_F(Modelo, UsaMediasHoras) {
    NuevoGrupo("G");
    int l = NuevaLinea("M", "G", "");
    std::strcpy(ListaAsignaturas[l].NHORAS, "3");
    int s = NuevaSesion(l);
    ListaSesiones[s].posicion = 4;
    EXPECT_EQ(UsaMediasHoras(), 0);

    // The last session is examined too, but only while a solution exists.
    int t = NuevaSesion(l);
    ListaSesiones[t].posicion = 5;
    EXPECT_EQ(UsaMediasHoras(), 0);
    HaySolucion = 1;
    EXPECT_EQ(UsaMediasHoras(), 2);

    // Moving the session to an even position leaves the free text at 13 as the sole reason for the
    // answer.
    ListaSesiones[t].posicion = 6;
    ListaTextosLibres[10].franja = 13;
    EXPECT_EQ(UsaMediasHoras(), 3);

    // The free text still stands at 13, so getting 1 shows that the lines take precedence. Byte BD
    // is the one-half sign in Latin-1.
    std::strcpy(ListaAsignaturas[l].SESI, "2\xBD");
    EXPECT_EQ(UsaMediasHoras(), 1);
}

TEST_F(Modelo, PrimeraYUltimaDeCadena) {
    NuevoGrupo("G");
    int l = NuevaLinea("M", "G", "");
    int a = NuevaSesion(l, 2, 0, 3), b = NuevaSesion(l, 2, 1, 3), c = NuevaSesion(l, 2, 2, 3);
    Anillar({a, b, c});
    for (int s : {a, b, c})
        EXPECT_EQ(PrimeraDeCadena(s), a) << s;
    // The last session is relative to the one asked about: it is the one whose link leads back to
    // it. From a that is c, from b it is a. The first is the same from any of the three.
    EXPECT_EQ(UltimaDeCadena(a), c);
    EXPECT_EQ(UltimaDeCadena(b), a);
    EXPECT_EQ(PrimeraDeCadena(-1), -1);
    EXPECT_EQ(UltimaDeCadena(-1), -1);

    // A placeholder never leads the ring; a lone session is its own first and last.
    ListaSesiones[a].linea = NINGUNO;
    EXPECT_EQ(PrimeraDeCadena(c), b);
    int d = NuevaSesion(l);
    EXPECT_EQ(PrimeraDeCadena(d), d);
    EXPECT_EQ(UltimaDeCadena(d), d);
}

// A walk that waits to come back to its start would never end on a -> b -> b. Both functions must
// give up and answer with the session they were given.
TEST_F(Modelo, AnilloDanadoNoCuelgaElRecorrido) {
    NuevoGrupo("G");
    int l = NuevaLinea("M", "G", "");
    int a = NuevaSesion(l), b = NuevaSesion(l);
    ListaSesiones[a].siguiente = b;
    ListaSesiones[b].siguiente = b; // never returns to a
    EXPECT_EQ(PrimeraDeCadena(a), a);
    EXPECT_EQ(UltimaDeCadena(a), a);
    // A link outside the array must be checked before it is followed, or the walk would read
    // foreign memory.
    ListaSesiones[b].siguiente = 123456; // outside the array
    EXPECT_EQ(UltimaDeCadena(a), a);
    EXPECT_EQ(PrimeraDeCadena(b), b);
}

// The reassigned entity wins over the chosen teacher, and that one over the session's own. Each
// candidate must be an entity in use; otherwise the next is tried, and -1 means none is left.
TEST_F(Modelo, EntidadesEfectivas) {
    int g0 = NuevoGrupo("G0"), g1 = NuevoGrupo("G1");
    int p0 = NuevoProfesor("P0"), p1 = NuevoProfesor("P1");
    int l = NuevaLinea("M", "G0", "*");
    int s = NuevaSesion(l);
    RegSesion& r = ListaSesiones[s];
    EXPECT_EQ(GrupoEfectivo(r), g0);
    EXPECT_EQ(ProfesorEfectivo(r), -1); // VARIOS without a chosen teacher
    r.profesorElegido = p1;
    EXPECT_EQ(ProfesorEfectivo(r), p1);
    r.profesorReasignado = p0;
    r.grupoReasignado = g1;
    EXPECT_EQ(ProfesorEfectivo(r), p0);
    EXPECT_EQ(GrupoEfectivo(r), g1);
    ListaGrupos[g1].id = NINGUNO; // a slot no longer in use is passed over
    EXPECT_EQ(GrupoEfectivo(r), g0);
    // The reassigned group is already unusable, so this value is the last candidate, and it must
    // be rejected by range before it is used as an index.
    r.grupo = 5000; // beyond the array, below VARIOS
    EXPECT_EQ(GrupoEfectivo(r), -1);
    EXPECT_EQ(AulaEfectiva(r), -1);
}

// Colours are taken modulo 23: 22 is the last of the cycle, and 23 and 46 both come back to the
// first.
TEST_F(Modelo, ColorConexionSaltaElUltimoColor) {
    EXPECT_EQ(ColorConexion(0), 0xFF2020);
    EXPECT_EQ(ColorConexion(22), 0xFF80FF);
    EXPECT_EQ(ColorConexion(23), 0xFF2020);
    EXPECT_EQ(ColorConexion(46), 0xFF2020);
}

TEST_F(Modelo, RestablecerDevuelveLosValoresIniciales) {
    // Values are moved off their defaults so that the reset has something to undo, such as nDias
    // from 7 back to 5.
    nDias = 7;
    usarBandas = 1;
    PreguntarComprobar = 0;
    SolucionModificada = 1;
    MinutosRespaldo = 3;
    std::strcpy(TextoMensaje, "x");
    RestablecerModelo();
    EXPECT_EQ(nDias, 5);
    EXPECT_EQ(nHoras, 6);
    EXPECT_EQ(maxPrDia, 5);
    EXPECT_EQ(minPrDia, 2);
    EXPECT_EQ(usarBandas, 0);
    EXPECT_EQ(PreguntarComprobar, 1);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(MinutosRespaldo, 10.0);
    EXPECT_EQ(TextoMensaje[0], 0);
    EXPECT_EQ(EdicionSesion.Sesion, -1);
}

} // namespace
