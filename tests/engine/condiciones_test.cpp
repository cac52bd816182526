/*
 * Checks the tests a candidate position must pass (grid marks, gaps in the day, sessions per day,
 * heavy subjects) and the valuation of a whole timetable. The fixture builds one group, teacher,
 * room and line with a single unplaced ring, and the tests ask about that ring, or others they
 * add, at chosen slots and strictness levels. A day is 12 half-period slots, so slot 12 opens day
 * 1. Grids and valuations may be cached, so a grid changed during a run has to be followed by
 * InvalidarCuadrosMotor before the next question.
 */
#include "checks/numerar.h"
#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "motor_prueba.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Condiciones : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        g = NuevoGrupo("G");
        t = Profesor("P");
        a = NuevaAula("A");
        linea = Linea("MAT", "G", "P", "A");
        q = Cadena(linea);
    }
    void TearDown() override { LiberarMotor(); }
    int g = 0, t = 0, a = 0, linea = 0, q = 0;
};

// Expected results are 0 for refused, 1 for allowed and 2 for an obligatory mark while
// prohibitions are respected. A 'z' refuses even with RespetarProhib at 0, whereas 'x' then
// passes; 'p' refuses at level 1 but not at level 0.
TEST_F(Condiciones, PreferenciasSegunProhibicionesYNivel) {
    struct Caso {
        const char* que;
        char* cuadro;
        char marca;
        int respetar, nivel, esperado;
    } casos[] = {
        {"x sin respetar", ListaProfesores[t].CUAD, 'x', 0, 1, 1},
        {"z sin respetar", ListaProfesores[t].CUAD, 'z', 0, 0, 0},
        {"o sin respetar", ListaProfesores[t].CUAD, 'o', 0, 0, 1},
        {"p nivel 0", ListaGrupos[g].CUAD, 'p', 1, 0, 1},
        {"x nivel 0", ListaGrupos[g].CUAD, 'x', 1, 0, 0},
        {"p nivel 1", ListaAulas[a].CUAD, 'p', 1, 1, 0},
        {"o en el aula", ListaAulas[a].CUAD, 'o', 1, 0, 2},
        {"z en la linea", ListaAsignaturas[linea].CUAD, 'z', 0, 0, 0},
        {"p en la linea nivel 1", ListaAsignaturas[linea].CUAD, 'p', 1, 1, 0},
    };
    // As in a run: the grids and the ring's marks are kept until the grids change.
    ActivarCuadrosMotor(true);
    IndexarCadenas();
    for (const Caso& c : casos) {
        Marcar(c.cuadro, 0, FranjasPorMarco, '.');
        // A ring at 12 covers slots 12 and 13, so a mark on 13 alone must still count, while a
        // ring at 14 must not see it.
        Marcar(c.cuadro, 13, 1, c.marca); // day 1, second half period of its first period
        InvalidarCuadrosMotor();
        RespetarProhib = static_cast<std::uint8_t>(c.respetar);
        EXPECT_EQ(ComprobarPreferencias(ListaSesiones[q], 12, c.nivel), c.esperado) << c.que;
        EXPECT_EQ(ComprobarPreferencias(ListaSesiones[q], 14, c.nivel), 1) << c.que << " (outside)";
        // MarcasAnillo answers the other way round: 1 means refused, so both 1 and 2 in the table
        // become 0.
        EXPECT_EQ(MarcasAnillo(q, 12, c.nivel), c.esperado == 0 ? 1 : 0) << c.que;
        EXPECT_EQ(MarcasAnillo(q, 14, c.nivel), 0) << c.que << " (outside)";
        EXPECT_EQ(ComprobarCondicionesPreferencias(ListaSesiones[q], 12, c.nivel), 1) << c.que;
        // The next case may use another grid, and the loop clears just its own at the start, so
        // this mark has to go now.
        Marcar(c.cuadro, 0, FranjasPorMarco, '.');
    }
    ActivarCuadrosMotor(false);
}

TEST_F(Condiciones, ContiguidadDelDiaDelProfesor) {
    int otra = Linea("LEN", "", "P");
    Colocar(Cadena(otra), 0);
    Colocar(Cadena(otra), 6);
    // q without group, so that only the teacher's day decides.
    ListaSesiones[q].grupo = NINGUNO;
    ContigIni = 2;
    const RegSesion& s = ListaSesiones[q];
    struct Caso {
        int pos, nivel, horas, esperado;
    } casos[] = {
        {2, 1, 1000, 1},    {2, 2, 1000, 1}, // fills a gap: 2 gaps instead of 4
        {10, 1, 16, 1},     {10, 1, 15, 0},  // adds gaps: passes only with enough hours left
        {10, 2, 12, 1},     {10, 2, 11, 0},  //
        {10, 100, 1000, 0}, {2, 100, 1000, 0}, {2, 0, 0, 1},
    };
    // The teacher's sessions fill slots 0-1 and 6-7, leaving four empty between them. A ring at 10
    // adds 8 and 9, six in all, and passes at level 1 with 16 hours but not 15, at level 2 with 12
    // but not 11. Level 100 refuses even the gap-filling slot 2, and level 0 accepts it with no
    // hours at all.
    for (const Caso& c : casos) {
        HorasClaseProfesor[t] = c.horas;
        EXPECT_EQ(ComprobarContiguidad(s, c.pos, c.nivel), c.esperado) << c.pos << " nivel " << c.nivel;
    }
}

TEST_F(Condiciones, ContiguidadSolaEnSuIntervalo) {
    Corte1 = 3;
    ListaSesiones[q].grupo = NINGUNO;
    Colocar(Cadena(Linea("LEN", "", "P")), 0);
    for (int nivel : {1, 2})
        EXPECT_EQ(ComprobarContiguidad(ListaSesiones[q], 8, nivel), 0) << nivel;
    // Corte1 divides the day between the teacher's session at 0 and the ring at 8, which would
    // stand alone in its part; level 0 lets that pass.
    EXPECT_EQ(ComprobarContiguidad(ListaSesiones[q], 8, 0), 1);
}

TEST_F(Condiciones, MediaHoraCompletaUnPeriodoDelGrupo) {
    usarMediasHoras = 1;
    int medio = Cadena(Linea("REL", "G", ""), 1, 1);
    int otro = Linea("LEN", "G", "");
    int s2 = Cadena(otro, 1, 1), s5 = Cadena(otro, 1, 1);
    Colocar(s2, 2);
    Colocar(s5, 5);
    const RegSesion& s = ListaSesiones[medio];
    // Periods are slot pairs such as 2-3 and 4-5. With half hours at 2 and 5, slots 3 and 4 each
    // complete a pair, while 7 would leave 6 empty.
    EXPECT_EQ(ComprobarContiguidad(s, 3, 1), 1);
    EXPECT_EQ(ComprobarContiguidad(s, 4, 1), 1);
    EXPECT_EQ(ComprobarContiguidad(s, 7, 1), 0);
    // Next to a whole period of the group it fails.
    QuitarCadena(s5);
    Colocar(Cadena(otro, 1, 1), 3);
    EXPECT_EQ(ComprobarContiguidad(s, 1, 1), 0);
    // Slot 4 passed before, but its partner at 5 is gone, and touching the full pair 2-3 does not
    // make up for it.
    EXPECT_EQ(ComprobarContiguidad(s, 4, 1), 0);
}

TEST_F(Condiciones, MinimoYMaximoDelDia) {
    RegEntidad& p = ListaProfesores[t];
    p.MINHDIA = 0;
    p.MAXHDIA = 1;
    Colocar(Cadena(Linea("LEN", "", "P")), 0);
    const RegSesion& s = ListaSesiones[q];
    EXPECT_EQ(ComprobarMinimoSesiones(-1, &s, 2, 1), 0);  // two sessions over the maximum
    EXPECT_EQ(ComprobarMinimoSesiones(-1, &s, 12, 1), 1); // another day
    EXPECT_EQ(ComprobarMinimoSesiones(-1, &s, 2, 0), 1);  // level 0
    // One session longer than the maximum passes: the test needs two.
    int larga = Cadena(Linea("HIS", "", "P"), 1, 4);
    EXPECT_EQ(ComprobarMinimoSesiones(-1, &ListaSesiones[larga], 24, 1), 1);
    // Without a session the teacher is named by index and his timetable is judged as it stands:
    // one session, within the maximum of 1.
    EXPECT_EQ(ComprobarMinimoSesiones(t, nullptr, -1, 1), 1);
}

TEST_F(Condiciones, PonderacionDelGrupo) {
    ListaNombresAsig[ListaSesiones[q].nombreAsig].POND = 5;
    AsigPondAlta = 'P';
    const RegSesion& s = ListaSesiones[q];
    EXPECT_EQ(ComprobarPonderacion(s, 4, 1), 0);  // heavy after the first fifth of the day
    EXPECT_EQ(ComprobarPonderacion(s, 12, 1), 1); // at the start of day 1
    EXPECT_EQ(ComprobarPonderacion(s, 4, 0), 1);  // level 0
    // The same subject at the same slot now passes, so the verdict depends on the group's load as
    // well as on the hour.
    CargaGrupo[g] = 2;
    EXPECT_EQ(ComprobarPonderacion(s, 4, 1), 1);
}

TEST_F(Condiciones, ValoracionIncrementalIgualQueCompleta) {
    ASSERT_NE(TablaCombinaciones, nullptr);
    int otra = Linea("LEN", "G", "P", "A");
    int s0 = Cadena(otra), s1 = Cadena(otra);
    Colocar(s0, 0);
    Colocar(s1, 6);
    // Zeroes the row first so that figures from an earlier valuation cannot mix with the new ones,
    // and returns a copy that stays valid when the row is used again.
    auto valorar = [](int fila) {
        RegCombinacion& f = TablaCombinaciones[fila];
        f.huecos = f.noPreferidas = f.prohibidas = f.incumplidas = 0;
        f.bajoMinimo = f.fallosPonder = f.fallosAlter = f.valor = 0;
        ValorarEstado(fila);
        return f;
    };
    RegCombinacion r = valorar(0);
    EXPECT_EQ(r.huecos, 2.0f); // 4 free half periods between 0-1 and 6-7
    EXPECT_EQ(r.valor, 100.0f);
    QuitarCadena(s1);
    Colocar(s1, 2);
    EXPECT_EQ(valorar(0).huecos, 0.0f);
    Colocar(q, 30);
    Marcar(ListaProfesores[t].CUAD, 30, 2, 'x');
    InvalidarCuadrosMotor();
    RegCombinacion incremental = valorar(1);
    EXPECT_EQ(incremental.prohibidas, 1.0f);
    InvalidarCuadrosMotor();
    RegCombinacion completa = valorar(2);
    // Compares eight floats from huecos onwards bit for bit, so even a rounding difference between
    // the two valuations fails.
    EXPECT_EQ(std::memcmp(&incremental.huecos, &completa.huecos, 8 * sizeof(float)), 0);

    // Outside a run nothing is kept: a changed grid counts at once.
    TerminarCachesGeneracion();
    Marcar(ListaProfesores[t].CUAD, 30, 2, '.');
    EXPECT_EQ(valorar(4).prohibidas, 0.0f);
    ReiniciarCachesGeneracion();

    PesoHuecos = PesoProhib = PesoPrefer = PesoPonder = PesoAlter = 0;
    RegCombinacion cero = valorar(3);
    // With these five weights at 0, what remains is 100 for each unit of incumplidas and 1000 for
    // each of bajoMinimo.
    EXPECT_EQ(cero.valor, 100 * cero.incumplidas + 1000 * cero.bajoMinimo);
}

} // namespace
