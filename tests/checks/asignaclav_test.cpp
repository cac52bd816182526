/*
 * Exercises the step that turns the names typed in each subject line into table indexes and
 * derives the data the timetable generator works from. A test builds a small model in global
 * arrays, calls AsignaClav or ActualizarTablasDerivadas, and then reads indexes, session counts,
 * connection lists, slot minutes and option flags from the same globals. The overlap queries at
 * the end need those slot minutes, so their setup runs AsignaClav first. As the state is global, a
 * test starts from PrepararModelo.
 */
#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "checks/preparacion_prueba.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsignaClav, SinClavesPendientesNoHaceNada) {
    PrepararModelo(5, 6);
    const int l = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1"});
    // Index 7 is deliberately wrong: a name lookup would replace it, so its survival, together
    // with the null auxiliary array, shows that the call returned before doing any work. The
    // result is still 1, the same as after a full run.
    ListaAsignaturas[l].indProfesor = 7;
    ClavesPendientes = 0;
    EXPECT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaAsignaturas[l].indProfesor, 7);
    EXPECT_EQ(ListaAuxAsig, nullptr);
}

// The one call of every user of the derived tables: nothing while they are
// up to date, else the intervals of the day and the names, once.
TEST(AsignaClav, ActualizarTablasDerivadasSoloConCambiosPendientes) {
    PrepararModelo(5, 6);
    const int p1 = Profesor("P1");
    const int l = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1"});
    // A cut after hour 3 splits the six-hour day in two. Limits count half periods, so the second
    // interval begins at 3 x 2 = 6.
    Corte1 = 3;
    NumIntervalos = 0;
    ClavesPendientes = 0;
    // The emptied index and the zero interval count act as markers: both must stay untouched while
    // nothing is pending, and both must be filled once the flag is set.
    ListaAsignaturas[l].indProfesor = NINGUNO;
    EXPECT_EQ(ActualizarTablasDerivadas(), 1);
    EXPECT_EQ(ListaAsignaturas[l].indProfesor, NINGUNO);
    EXPECT_EQ(NumIntervalos, 0);

    ClavesPendientes = 1;
    EXPECT_EQ(ActualizarTablasDerivadas(), 1);
    EXPECT_EQ(ClavesPendientes, 0);
    EXPECT_EQ(ListaAsignaturas[l].indProfesor, p1);
    EXPECT_EQ(NumIntervalos, 2);
    EXPECT_EQ(LimitesIntervalos[1], 6);
}

TEST(AsignaClav, ResuelveNombresYActivaOpciones) {
    PrepararModelo(5, 6);
    const int p1 = Profesor("P1");
    const int g = Grupo("1A");
    const int l = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .aula = "A1", .nconflex = 12, .nivel = 1});
    // A second room on the same line means that no single room can be stored, hence VARIOS instead
    // of an index below.
    CopiarTexto(ListaAsignaturas[l].AULA1, "A2");
    const int sinGrupo = PonerLinea({.asig = "FIS", .grup = "", .prof = "*"});
    // Both indexes are cleared so that the values checked afterwards can only come from
    // AsignaClav. An empty group name gives NINGUNO, whereas a "*" teacher gives VARIOS.
    ListaAsignaturas[l].indProfesor = ListaAsignaturas[l].indGrupo = NINGUNO;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ClavesPendientes, 0);
    EXPECT_EQ(ListaAsignaturas[l].indProfesor, p1);
    EXPECT_EQ(ListaAsignaturas[l].indGrupo, g);
    EXPECT_EQ(ListaAsignaturas[l].indAula, VARIOS);
    EXPECT_EQ(ListaAsignaturas[sinGrupo].indGrupo, NINGUNO);
    EXPECT_EQ(ListaAsignaturas[sinGrupo].indProfesor, VARIOS);
    EXPECT_EQ(usarAulasAlter, 1);
    EXPECT_EQ(usarAulaIndet, 1);
    EXPECT_EQ(usarProfIndet, 1);
    EXPECT_EQ(usarConexFlex, 1);
}

TEST(AsignaClav, ProfesorIndeterminadoBuscaSuAsigProf) {
    PrepararModelo(5, 6);
    const int g = Grupo("1A");
    CopiarTexto(ListaGrupos[g].NIVEL, "1");
    CopiarTexto(ListaGrupos[g].CURSO, "ESO");
    Profesor("P1");
    const int l = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "*"});
    const int otra = PonerLinea({.asig = "FIS", .grup = "1A", .prof = "*"});
    // Adds entry k for the subject of line l and raises the count to k + 1, so entries have to be
    // added in ascending order.
    auto asigProf = [&](int k, const char* nivel, const char* curso) {
        RegAsigProf& r = ListaAsigProf[k];
        r.id = k;
        r.indNombreAsig = ListaAsignaturas[l].indNombreAsig;
        CopiarTexto(r.NIVEL, nivel);
        CopiarTexto(r.CURSO, curso);
        NumAsigProf = k + 1;
    };
    // Entry 0 fails on the level, while entries 1 and 2 both match the group; the first match is
    // the one kept. FIS has no entry and ends with NINGUNO.
    asigProf(0, "2", "ESO");
    asigProf(1, "1", "ESO");
    asigProf(2, "1", "ESO");
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaAuxAsig[l].asigProf, 1);
    EXPECT_EQ(ListaAuxAsig[otra].asigProf, NINGUNO);
}

TEST(AsignaClav, CuentasDeSesionesPorLinea) {
    PrepararModelo(5, 6);
    const int a =
        PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "21\xBD", .sesicon = "(11)2", .ncon = 3});
    const int b = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P2", .sesi = "111", .sesicon = "1", .ncon = 3});
    const int c = PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P3", .sesi = "2"});
    ASSERT_EQ(AsignaClav(), 1);
    const RegAuxAsig& x = ListaAuxAsig[a];
    EXPECT_EQ(x.numSesiones, 2);
    // Lengths are stored in half periods, one byte a session: 2 periods become 4 and 1½ become 3.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(x.sesiones)), std::string("\x04\x03"));
    EXPECT_EQ(x.numSesionesConex, 3);
    EXPECT_EQ(x.diasConex, 2); // one group and one session outside it
    // Subject and group taught by three lines: 2 + 3 + 1 sessions; inside
    // connection 3 the shared ones count once: max(3, 1) + (2-3) + (3-1).
    EXPECT_EQ(ListaAuxAsig[c].sesionesAsigGrupo, 6);
    // The sum is 3 - 1 + 2 = 4. Line c is outside the connection and is not part of this total,
    // although c's own total does include a and b.
    EXPECT_EQ(x.sesionesAsigGrupo, 4);
    EXPECT_EQ(ListaAuxAsig[b].sesionesAsigGrupo, 4);
    // Members are listed in line order and the list is closed by -1, so a reader needs no separate
    // count.
    EXPECT_EQ(ListaConexiones[3].lineas[0], a);
    EXPECT_EQ(ListaConexiones[3].lineas[1], b);
    EXPECT_EQ(ListaConexiones[3].lineas[2], -1);
}

TEST(AsignaClav, DoscientasLineasPorConexionSiDoscientasUnaNo) {
    for (int n : {200, 201}) {
        PrepararModelo(5, 6);
        for (int i = 0; i < n; ++i) {
            const std::string g = "G" + std::to_string(i);
            PonerLinea({.asig = "MAT", .grup = g.c_str(), .prof = "P1", .sesi = "1", .sesicon = "1", .ncon = 33});
        }
        // One line too many makes the call fail with a message that names the connection. The keys
        // then stay pending, so the derived tables do not pass for up to date.
        if (n == 201) InterfazDePrueba().Esperar("conexi\xC3\xB3n 33", IDOK);
        EXPECT_EQ(AsignaClav(), n == 200 ? 1 : 0) << n;
        EXPECT_EQ(ClavesPendientes, n == 200 ? 0 : 1) << n;
    }
}

TEST(AsignaClav, MinutosDeLasFranjas) {
    PrepararModelo(5, 6);
    // The loose text is rewritten in fixed form, and 9 x 60 + 5 gives 545 minutes. An empty or
    // zero duration is replaced by 55.
    PonerHoraMarco(HorasMarco[0][3], " 9: 5");
    PonerDuraMarco(HorasMarco[0][3], "");
    PonerDuraMarco(HorasMarco[0][4], "0");
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_STREQ(HorasMarco[0][3].HORA, "09:05");
    EXPECT_EQ(HorasMarco[0][3].inicioMinutos, 545);
    EXPECT_STREQ(HorasMarco[0][3].DURA, "55");
    EXPECT_EQ(HorasMarco[0][3].duracionMinutos, 55);
    EXPECT_EQ(HorasMarco[0][4].duracionMinutos, 55);
}

// Groups in both time frames; half period 2 of frame 0 is 08:00-08:30 and
// half period 4 of frame 1 is 08:15-09:15.
void DosMarcos() {
    // A frame counts as used when a group belongs to it, so one group goes into each. AsignaClav
    // runs last because it computes the minutes from the texts set here.
    PrepararModelo(5, 6);
    usarBandas = 1;
    ListaGrupos[Grupo("1A")].marco = 0;
    ListaGrupos[Grupo("2A")].marco = 1;
    PonerHoraMarco(HorasMarco[0][2], "08:00");
    PonerDuraMarco(HorasMarco[0][2], "30");
    PonerHoraMarco(HorasMarco[1][4], "08:15");
    PonerDuraMarco(HorasMarco[1][4], "60");
    ASSERT_EQ(AsignaClav(), 1);
}

TEST(AsignaClav, SuperposicionEntreMarcos) {
    DosMarcos();
    EXPECT_EQ(MarcoEnUso[0], 1);
    EXPECT_EQ(MarcoEnUso[1], 1);
    EXPECT_TRUE(SuperponenFranjas(0, 2, 1, 4)); // B starts inside A
    EXPECT_TRUE(SuperponenFranjas(1, 4, 0, 2)); // A ends inside B
    // Within one frame a slot overlaps only itself in these cases. Across frames the clock times
    // decide: 08:15 to 09:15 shares 15 minutes with 08:00 to 08:30.
    EXPECT_FALSE(SuperponenFranjas(0, 2, 0, 4));
    EXPECT_TRUE(SuperponenFranjas(1, 4, 1, 4));
    // With time frames switched off the same pair no longer overlaps, although its minutes are
    // still in the tables.
    usarBandas = 0;
    EXPECT_FALSE(SuperponenFranjas(0, 2, 1, 4));
}

TEST(AsignaClav, SesionesQueCoinciden) {
    DosMarcos();
    ListaSesiones[0].marco = 0;
    // A position is day x 12 + half period, since six hours make 12 half periods a day. Moving the
    // second session to 24 + 4 keeps its clock time but puts it on day 2, so the two no longer
    // coincide.
    ListaSesiones[0].posicion = 12 + 2; // day 1
    ListaSesiones[1].marco = 1;
    ListaSesiones[1].posicion = 12 + 4;
    UltimaSesion = 1;
    EXPECT_TRUE(CoincidenSesiones(0, 1));
    EXPECT_TRUE(SuperponeSesion(0, 1, 2)); // the day is not compared
    ListaSesiones[1].posicion = 24 + 4;
    EXPECT_FALSE(CoincidenSesiones(0, 1));
}

} // namespace
