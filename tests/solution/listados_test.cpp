/*
 * Exercises the session reports, the tables they fill, the teachers' figures, the free periods and
 * the splitting and joining of blocks. The fixture loads global engine tables with five days of
 * six hours, one group, two teachers and two lines. A test then builds session rings, places them
 * and changes fields of the global lists directly. Results come back as session indices, as row
 * texts or as database rows, and the split and join tests compare snapshots. Because this state is
 * global, it is rebuilt before each test and released after it.
 */
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "solution/disgregar.h"
#include "solution/listados.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Listados : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        nDias = 5;
        nHoras = 6;
        usarMediasHoras = 0;
        // The accented letter is a single byte, 0xE9, not a UTF-8 pair. The escape ends by itself
        // because the r after it is no hexadecimal digit.
        const char* dias[] = {"Lunes", "Martes", "Mi\xE9rcoles", "Jueves", "Viernes"};
        for (int d = 0; d < 5; ++d)
            std::strcpy(NombresDias[d], dias[d]);
        g1 = NuevoGrupo("1A");
        p1 = Profesor("P1");
        p2 = Profesor("P2");
        mat = Linea("MAT", "1A", "P1");
        len = Linea("LEN", "1A", "P2");
    }
    void TearDown() override { LiberarMotor(); }
    // An hour takes two half-hour slots, so a day spans nHoras * 2 = 12 of them. Slot(1, 5) is 17:
    // Tuesday, second half of the third hour, shown as "Martes (3.5)".
    static int Slot(int dia, int franja) { return dia * nHoras * 2 + franja; }
    std::vector<int> Lista(InformeSesiones i) { return SesionesInforme(i); }

    int g1 = 0, p1 = 0, p2 = 0, mat = 0, len = 0;
};

TEST_F(Listados, UnBloqueEsUnaFilaConSusHorasHastaElFinal) {
    // Three sessions of two half hours each form one ring. A part's text counts the hours from
    // itself to the end of the block, hence 3.0, 2.0 and 1.0 for the three parts.
    const int b = Cadena(mat, 3, 2);
    EXPECT_EQ(Lista(InformeSesiones::SinColoc), std::vector<int>{b});
    const FilaInformeSesion f = FilaDeSesion(b, 1);
    EXPECT_EQ(f.sesion, "3.0");
    EXPECT_EQ(f.diahora, ".......");
    EXPECT_EQ(f.asig, "MAT");
    EXPECT_EQ(f.prof, "P1");
    EXPECT_EQ(f.grup, "1A");
    EXPECT_EQ(f.aula, "");
    EXPECT_EQ(f.con, "") << "no connection";
    EXPECT_EQ(TextoSesionBloque(ListaSesiones[b + 1]), "2.0");
    EXPECT_EQ(TextoSesionBloque(ListaSesiones[b + 2]), "1.0");

    // Without its first session the block is listed through the others.
    ListaSesiones[b].linea = NINGUNO;
    EXPECT_EQ(Lista(InformeSesiones::SinColoc), (std::vector<int>{b + 1, b + 2}));
}

TEST_F(Listados, DiaYHoraConMediasHoras) {
    // The hour shown is franja / 2 + 1, plus .5 on odd slots: slot 11 gives 5 + 1 + 0.5 = 6.5.
    // Position -1 means unplaced and is written as dots.
    struct Caso {
        int posicion;
        const char* texto;
    } casos[] = {{-1, "......."},
                 {Slot(0, 0), "Lunes (1.0)"},
                 {Slot(0, 1), "Lunes (1.5)"},
                 {Slot(1, 5), "Martes (3.5)"},
                 {Slot(4, 11), "Viernes (6.5)"}};
    for (const Caso& c : casos)
        EXPECT_EQ(TextoDiaHora(c.posicion), c.texto) << c.posicion;
    usarMediasHoras = 1;
    const int s = Cadena(mat, 1, 1);
    EXPECT_EQ(TextoSesionBloque(ListaSesiones[s]), "0.5");
    // Durations count half hours, so 3 reads as 1.5.
    ListaSesiones[s].duracion = 3;
    EXPECT_EQ(TextoSesionBloque(ListaSesiones[s]), "1.5");
}

TEST_F(Listados, CadaInformeListaLoSuyo) {
    const int puesta = Cadena(mat);
    Colocar(puesta, Slot(0, 0));
    const int fija = Cadena(mat);
    Colocar(fija, Slot(1, 0));
    // Bit 1 of estado means fixed and bit 2 means marked. They are or-ed in so that other bits
    // survive.
    ListaSesiones[fija].estado |= 1;
    const int marcada = Cadena(len);
    Colocar(marcada, Slot(2, 0));
    ListaSesiones[marcada].estado |= 2;
    const int suelta = Cadena(len);
    ListaSesiones[suelta].estado |= 3; // fixed and marked, but unplaced
    ListaSesiones[suelta].profesorReasignado = p1;

    // The fixed and marked reports also require a position, which is why suelta is missing from
    // both in spite of its bits. The reassigned report lists it although it is unplaced.
    struct Caso {
        InformeSesiones informe;
        std::vector<int> sesiones;
    } casos[] = {
        {InformeSesiones::SinColoc, {suelta}}, {InformeSesiones::Coloc, {puesta, fija, marcada}},
        {InformeSesiones::Fijas, {fija}},      {InformeSesiones::Marcadas, {marcada}},
        {InformeSesiones::Reasig, {suelta}},   {InformeSesiones::NoProhib, {}},
        {InformeSesiones::NoPrefer, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Lista(c.informe), c.sesiones) << ClaveInforme(c.informe);
    EXPECT_EQ(FilaDeSesion(suelta, 1).profr, "P1");
}

TEST_F(Listados, ProhibidaGanaAPreferidaYElProfesorIndeterminadoMuestraElElegido) {
    const int s = Cadena(mat);
    // Monday's first hour is forbidden by the teacher and undesired by the group, Tuesday's is
    // only undesired. A session breaking both belongs to the forbidden report alone, so s must not
    // appear twice.
    Marcar(ListaProfesores[p1].CUAD, Slot(0, 0), 2, 'x');
    Marcar(ListaGrupos[g1].CUAD, Slot(0, 0), 2, 'p');
    Marcar(ListaGrupos[g1].CUAD, Slot(1, 0), 2, 'p');
    PonerCadena(s, Slot(0, 0));
    // The reports read the position, so the test stops here if the engine declined to place the
    // session in the forbidden cell.
    ASSERT_EQ(ListaSesiones[s].posicion, Slot(0, 0));
    const int t = Cadena(mat);
    PonerCadena(t, Slot(1, 0));
    ASSERT_EQ(ListaSesiones[t].posicion, Slot(1, 0));
    EXPECT_EQ(Lista(InformeSesiones::NoProhib), std::vector<int>{s});
    EXPECT_EQ(Lista(InformeSesiones::NoPrefer), std::vector<int>{t});

    // With VARIOS as teacher the row takes its name from profesorElegido, and stays blank while
    // that is NINGUNO.
    ListaSesiones[t].profesor = VARIOS;
    ListaSesiones[t].profesorElegido = p2;
    EXPECT_EQ(FilaDeSesion(t, 1).prof, "P2");
    ListaSesiones[t].profesorElegido = NINGUNO;
    EXPECT_EQ(FilaDeSesion(t, 1).prof, "");
}

TEST_F(Listados, AlternanciaSoloConEntreDosYDiasMenosDosSesiones) {
    const int a = Cadena(mat), b = Cadena(mat);
    Colocar(a, Slot(0, 0));
    Colocar(b, Slot(1, 0)); // consecutive days
    // The placed sessions stay the same and only the weekly count changes. With five days the
    // report applies to counts 2 and 3; 1, 4 and 5 must give nothing even though the days are
    // consecutive.
    for (int semanales : {1, 2, 3, 4, 5}) {
        ListaAuxAsig[mat].sesionesAsigGrupo = semanales;
        const std::vector<int> r = Lista(InformeSesiones::NoAlter);
        if (semanales < 2 || semanales > nDias - 2)
            EXPECT_TRUE(r.empty()) << semanales;
        else
            EXPECT_FALSE(r.empty()) << semanales;
    }
}

TEST_F(Listados, EscribeLaTablaNumerandoLasFilas) {
    const std::string carpeta = NuevaCarpetaPrueba("listados");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    // The temporary database has to be in the working folder before the data module is built on
    // it.
    ASSERT_TRUE(CopiarArchivo(UnirRuta(carpeta, "dbrefer/zarvistemp.db"), UnirRuta(carpeta, "zarvistemp.db")));
    TDataMod modulo(carpeta);
    // The MAT block stays unplaced and the LEN session goes to Tuesday's second hour, so each of
    // the two reports has exactly one row.
    const int a = Cadena(mat, 2, 2), b = Cadena(len);
    Colocar(b, Slot(1, 2));
    for (int vez = 0; vez < 2; ++vez) // a refill replaces the rows
        ASSERT_TRUE(EscribirInformeSesiones(modulo.FDConnectionTemp, InformeSesiones::Coloc, &error)) << error;
    ASSERT_TRUE(EscribirInformeSesiones(modulo.FDConnectionTemp, InformeSesiones::SinColoc, &error)) << error;
    TablaDatos& t = modulo.TablaSinColocar;
    ASSERT_TRUE(t.Abrir()) << t.UltimoError();
    ASSERT_EQ(t.NumRegistros(), 1);
    EXPECT_EQ(t.Campo("NUM").Entero(), 1);
    // POSICION holds the index of the session in ListaSesiones, not its place in the week.
    EXPECT_EQ(t.Campo("POSICION").Entero(), a);
    EXPECT_EQ(t.Campo("SESION").Texto(), "2.0");
    EXPECT_EQ(t.Campo("DIAHORA").Texto(), ".......");
    TablaDatos& c = modulo.TablaColocadas;
    ASSERT_TRUE(c.Abrir());
    ASSERT_EQ(c.NumRegistros(), 1);
    EXPECT_EQ(c.Campo("DIAHORA").Texto(), "Martes (2.0)");
    EXPECT_EQ(c.Campo("PROF").Texto(), "P2");

    // Teachers' figures: two teachers with 1.5 gap hours each.
    usarMediasHoras = 1;
    for (int p : {p1, p2}) {
        // Slots 0 and 4 are taken and 1 to 3 are free: 1.5 hours of gaps within a stay of five
        // half hours, 2.5.
        ListaProfesores[p].ocupacion[Slot(0, 0)] = a;
        ListaProfesores[p].ocupacion[Slot(0, 4)] = a;
    }
    // The second frame's slots follow the first's in the same array, FranjasPorMarco further on.
    ListaProfesores[p2].ocupacion[FranjasPorMarco + Slot(2, 0)] = a; // second time frame
    ASSERT_TRUE(EscribirInfoProf(modulo.FDConnectionTemp, &error)) << error;
    // The total loses the halves: 1.5 twice gives 2, not 3.
    EXPECT_EQ(TotalHuecosProf, 2);
    // P1 has two half hours, 1.0. P2 has the same, plus the LEN hour and the half hour in the
    // second frame, 2.5.
    EXPECT_FLOAT_EQ(TotalPuestasProf, 3.5f) << "P2 also holds the placed LEN hour";
    TablaDatos& ip = modulo.TablaInfoProf;
    ASSERT_TRUE(ip.Abrir());
    ASSERT_EQ(ip.NumRegistros(), 2);
    EXPECT_DOUBLE_EQ(ip.Campo("HUECOS").Real(), 1.5);
    EXPECT_DOUBLE_EQ(ip.Campo("PERMANEN").Real(), 2.5);
    // The stay is cut to 2 before subtracting, so 30 - 2 = 28; cutting 27.5 afterwards would give
    // 27.
    EXPECT_DOUBLE_EQ(ip.Campo("HDISPEXT").Real(), 28.0) << "30 - 2.5 truncated";

    // Free periods: teachers look at both frames, rooms at their first six places.
    const int r = NuevaAula("A1");
    NumAulas = r + 1;
    // Place 6 is the seventh and is not looked at, so Monday's first hour still counts as free.
    // Place 5 is the sixth, and its entry makes the second hour busy.
    ListaAulas[r].ocupacion[6 * FranjasPorMarco + Slot(0, 0)] = a;
    ListaAulas[r].ocupacion[5 * FranjasPorMarco + Slot(0, 2)] = a;
    // The first field keeps what the call returned and the second the expected answer. The calls
    // take entity, day and whole hour, so hour 2 means slots 4 and 5.
    struct Caso {
        bool libre;
        bool real;
    } casos[] = {
        {PeriodoLibreProfesor(p2, 2, 0), false}, {PeriodoLibreProfesor(p2, 2, 1), true},
        {PeriodoLibreProfesor(p1, 0, 2), false}, {PeriodoLibreAula(r, 0, 0), true},
        {PeriodoLibreAula(r, 0, 1), false},
    };
    for (std::size_t k = 0; k < std::size(casos); ++k)
        EXPECT_EQ(casos[k].libre, casos[k].real) << k;
    ASSERT_TRUE(EscribirDisponibilidad(modulo.FDConnectionTemp, true, &error)) << error;
    ASSERT_TRUE(EscribirDisponibilidad(modulo.FDConnectionTemp, false, &error)) << error;
    TablaDatos& ad = modulo.TablaAulasDisp;
    ASSERT_TRUE(ad.Abrir());
    ASSERT_EQ(ad.NumRegistros(), 1);
    // A free hour is written as "D" and a busy one as empty text, while columns past the last hour
    // stay null.
    EXPECT_EQ(ad.Campo("L1").Texto(), "D");
    EXPECT_EQ(ad.Campo("L2").Texto(), "");
    EXPECT_TRUE(ad.Campo("L7").EsNulo()) << "beyond nHoras";
}

TEST_F(Listados, MaximoYMinimoDiarioDelProfesor) {
    ListaProfesores[p1].MAXHDIA = 5;
    ListaProfesores[p1].MINHDIA = 0;
    // Six one-hour sessions fill Monday and leave the other days empty.
    for (int k = 0; k < 6; ++k) {
        const int s = Cadena(mat);
        Colocar(s, Slot(0, 2 * k));
    }
    // The answer reads maximum kept / minimum kept. Six hours exceed 5, while a minimum of 0 holds
    // even on the empty days.
    EXPECT_EQ(MaxMinProfesor(p1), "No / Si");
    ListaProfesores[p1].MAXHDIA = 6;
    ListaProfesores[p1].MINHDIA = 1;
    EXPECT_EQ(MaxMinProfesor(p1), "Si / No") << "a free day makes the minimum 0";
}

TEST_F(Listados, DisgregarYAgregarDevuelvenElAnillo) {
    const int b = Cadena(mat, 3, 2);
    Colocar(b, Slot(1, 2));
    const Instantanea antes = Tomar();
    // Any part may be given: splitting from the middle one undoes the whole ring.
    DisgregarSesion(b + 1);
    for (int k = 0; k < 3; ++k) {
        const RegSesion& s = ListaSesiones[b + k];
        // A session that is its own next one forms a ring of one.
        EXPECT_EQ(s.siguiente, b + k);
        EXPECT_EQ(s.parte, 0);
        EXPECT_EQ(s.partes, 1);
        EXPECT_EQ(s.disgregada, 1);
        EXPECT_EQ(s.posicion, Slot(1, 2 + 2 * k)) << "each stays where it was";
    }
    EXPECT_EQ(SolucionModificada, 1);
    std::string error;
    ASSERT_TRUE(RejillasCoherentes(error)) << error;

    // Joining from the last part must restore the original order and leave b first again, which
    // the full snapshot comparison verifies.
    ASSERT_TRUE(AgregarSesion(b + 2));
    EXPECT_TRUE(Tomar() == antes);

    // Moved apart, the sessions cannot be joined and nothing changes.
    DisgregarSesion(b);
    // After the split b + 2 is a ring of its own, so only that session is taken off and moved to
    // Thursday.
    QuitarCadena(b + 2);
    Colocar(b + 2, Slot(3, 0));
    const Instantanea separadas = Tomar();
    InterfazDePrueba().Esperar("no son contiguas");
    EXPECT_FALSE(AgregarSesion(b));
    EXPECT_TRUE(Tomar() == separadas);
}

TEST_F(Listados, UnaSesionDeConexionNoSeDisgrega) {
    const int b = Cadena(mat, 2, 2);
    ListaSesiones[b].conexion = ListaSesiones[b + 1].conexion = 3;
    // Cleared first so that the 1 checked below can only come from the call. The flag is raised
    // even though the connected block stays whole.
    SolucionModificada = 0;
    DisgregarSesion(b);
    EXPECT_EQ(ListaSesiones[b].siguiente, b + 1);
    EXPECT_EQ(ListaSesiones[b].disgregada, 0);
    EXPECT_EQ(SolucionModificada, 1);
}

} // namespace
