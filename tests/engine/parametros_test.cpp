/*
 * Checks how generation settings travel between the conditions dialog, the engine's globals and a
 * stored configuration row. Tests fill a ValoresCondiciones or a FilaConfGen, apply it, and read
 * the globals it sets; some then build a row or a summary text back from those globals. The
 * globals outlive each call, so the order of calls inside a test matters.
 */
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "motor_prueba.h"

#include <gtest/gtest.h>

namespace {

class Parametros : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        // Run again because MotorVacio changes several parameters after loading the defaults.
        ParametrosGeneracionPorDefecto();
    }
    void TearDown() override { LiberarMotor(); }
};

// The family's enum value doubles as its index in `eleccion` and `textoFamilia`.
constexpr int kContig = static_cast<int>(FamiliaCondicion::Contiguidad);
constexpr int kMitad = static_cast<int>(FamiliaCondicion::SesionesMitadHora);
constexpr int kPrefer = static_cast<int>(FamiliaCondicion::Preferencias);

// Out-of-range values are not all clipped alike: 250 combinations become 5, while a time of 4000
// stops at 3659 and negative times or cycles become 0. LimiteCombinaciones must follow
// MaxCombinaciones.
TEST_F(Parametros, CorreccionesDelDialogo) {
    struct Caso {
        int maxCombi, tiempoMax, ciclos;
        int esperadoCombi, esperadoTiempo, esperadoCiclos;
    } casos[] = {
        {0, 20, 5, 200, 20, 5},
        {250, 4000, -3, 5, 3659, 0},
        {200, -1, 0, 200, 0, 0},
    };
    for (const Caso& c : casos) {
        ValoresCondiciones v;
        v.maxCombinaciones = c.maxCombi;
        v.tiempoMaxSesion = c.tiempoMax;
        v.numCiclos = c.ciclos;
        AplicarCondiciones(v, Operacion::PonerTodas);
        EXPECT_EQ(MaxCombinaciones, c.esperadoCombi);
        EXPECT_EQ(LimiteCombinaciones, c.esperadoCombi);
        EXPECT_EQ(TiempoMaxSesion, c.esperadoTiempo);
        EXPECT_EQ(NumCiclos, c.esperadoCiclos);
    }
}

// The same `v` is applied twice, so only RepasoEnCurso can explain the change from 1 to 8.
TEST_F(Parametros, RepasoUsaPotenciaUno) {
    ValoresCondiciones v;
    v.potencia = 8;
    RepasoEnCurso = 1;
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(Potencia, 1);
    RepasoEnCurso = 0;
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(Potencia, 8);
}

TEST_F(Parametros, ContiguidadSiAlMover) {
    ValoresCondiciones v;
    v.tipoGeneracion = 4;
    v.eleccion[kContig] = 1;
    v.textoFamilia[kContig] = "Contig\xfc"
                              "idad (Si)";
    AplicarCondiciones(v, Operacion::MoverNoCondic);
    // The choice 1 gives the pair (2, 1) for this move operation, but ends in 0 when everything is
    // placed, as the last part of the test shows.
    EXPECT_EQ(ContigIni, 2);
    EXPECT_EQ(ContigFin, 1);
    // Another family toggled: contiguity stays "Si".
    v.eleccion[kPrefer] = 2;
    AplicarCondiciones(v, Operacion::MoverNoCondic);
    EXPECT_EQ(ContigFin, 1);
    EXPECT_EQ(EleccionActual(FamiliaCondicion::Contiguidad), 1);
    // The letter does not keep the move variant: (2, 1) is written as S, and FilaConfGenIdaYVuelta
    // loads S as (2, 0).
    EXPECT_EQ(FilaConfGenDeParametros(1, "x", true).gncontig, "S");
    EXPECT_EQ(PreferIni, 1);
    EXPECT_EQ(PreferFin, 1);
    EXPECT_EQ(ModoCombinaciones, 0);
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(ContigFin, 0);
    // Preferences are chosen too, but only contiguity was given a text here, and only that text
    // appears.
    EXPECT_EQ(ResumenCondiciones, "\nContig\xfc"
                                  "idad (Si)\n");
}

// The choice stays at 1 throughout; it takes effect only while half periods are in use.
TEST_F(Parametros, MitadDeHoraSoloConMediasHoras) {
    ValoresCondiciones v;
    v.eleccion[kMitad] = 1;
    usarMediasHoras = 0;
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(ponerEnterasEnMedias, 0);
    usarMediasHoras = 1;
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(ponerEnterasEnMedias, 1);
}

TEST_F(Parametros, PruebaRapidaReiniciaCondiciones) {
    // Moves the conditions away from their reset values first, so the checks below can tell that
    // the reset acted.
    AplicarEleccion(FamiliaCondicion::Alternancia, 3, false);
    AplicarEleccion(FamiliaCondicion::AsigPondAlta, 2, false);
    MostrarCambios = 1;
    ReiniciarCondicionesRapidas(2);
    EXPECT_EQ(AlterIni, 0);
    EXPECT_EQ(AsigPondAlta, '?');
    EXPECT_EQ(CambioEdifCortes, 0);
    EXPECT_EQ(MostrarCambios, 0);
    EXPECT_EQ(RespetarProhib, 0);
    // The argument decides whether prohibitions are respected: 2 leaves them off, 3 turns them on.
    ReiniciarCondicionesRapidas(3);
    EXPECT_EQ(RespetarProhib, 1);
}

TEST_F(Parametros, ResumenConPesosEnGeneracionAvanzada) {
    ValoresCondiciones v;
    v.tipoGeneracion = 1;
    v.pesos[0] = 30;
    AplicarCondiciones(v, Operacion::PonerTodas);
    EXPECT_EQ(ModoCombinaciones, 1);
    EXPECT_EQ(PesoHuecos, 30);
    // rfind with position 0 can match only at the start, so this is a prefix test. The second
    // weight was not set here and comes from the defaults.
    EXPECT_EQ(ResumenCondiciones.rfind("Huecos: 30\nProhibiciones: 20\n", 0), 0u);
}

TEST_F(Parametros, FilaConfGenIdaYVuelta) {
    FilaConfGen f;
    f.n = 3;
    f.tipogen = 1;
    f.mostrarcamb = 1;
    f.huecos = 70;
    f.numciclos = 9;
    f.asigpondalta = "A";
    f.gnprohib = "S";
    f.gnprefer = "O";
    f.gncontig = "S";
    f.gnalter = "A";
    f.gnponder = "Q"; // outside the table: the pair is kept
    // Set before loading, so that keeping the pair for the unknown letter can be told from
    // resetting it. It is later written back as S.
    PonderIni = 1;
    PonderFin = 0;
    CargarFilaConfGen(f);
    EXPECT_EQ(ConfGenActual, 3);
    EXPECT_EQ(ModoCombinaciones, 1);
    EXPECT_EQ(RespetarProhib, 1);
    EXPECT_EQ(PreferIni, 1);
    EXPECT_EQ(PreferFin, 1);
    EXPECT_EQ(ContigIni, 2);
    EXPECT_EQ(ContigFin, 0);
    EXPECT_EQ(AlterIni, 3);
    EXPECT_EQ(PonderIni, 1);
    EXPECT_EQ(NumCiclos, 9);
    EXPECT_EQ(AsigPondAlta, 'A');

    FilaConfGen g = FilaConfGenDeParametros(3, "copia", false);
    // With false as the last argument the cycles are left out of the row, although NumCiclos is 9.
    EXPECT_FALSE(g.numciclos.has_value());
    EXPECT_EQ(g.huecos, 70);
    EXPECT_EQ(g.gnprefer, "O");
    EXPECT_EQ(g.gnalter, "A");
    EXPECT_EQ(g.gnponder, "S");
    EXPECT_EQ(g.gnprohib, "S");
    EXPECT_EQ(g.asigpondalta, "A");
}

} // namespace
