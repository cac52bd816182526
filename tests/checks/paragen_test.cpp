/*
 * Checks the general parameters of a timetable: the intervals that the breaks make in a day, the
 * default time frames, their storage in SQLite tables, and what happens when the parameter dialog
 * is accepted. Nearly all of it works on the model's global variables, so tests set or reset them
 * before calling the code and then read the same globals back. The table tests write, disturb the
 * globals and read again, which shows that the values really came from the database. The dialog
 * tests start from a copy of the current values, change it and pass it to AceptarParametros.
 */
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"

#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Breaks are given in whole periods, with 0 for an unused one, while the limits are in half
// periods.
struct CasoIntervalos {
    const char* nombre;
    int cortes[6];
    int horas;
    int num;
    std::vector<int> limites; // the leading entries; the rest must be -1
};

// With breaks after periods 3 and 5 of a day of 6, the limits are 0, 2 x 3 = 6, 2 x 5 = 10 and 2 x
// 6 = 12. There is one interval more than there are breaks.
const CasoIntervalos kCasosIntervalos[] = {
    {"sin cortes", {0, 0, 0, 0, 0, 0}, 6, 1, {0, 12}},
    {"sin cortes, ocho horas", {0, 0, 0, 0, 0, 0}, 8, 1, {0, 16}},
    {"tres cortes desde la izquierda", {3, 5, 0, 0, 0, 0}, 6, 3, {0, 6, 10, 12}},
    {"seis cortes", {1, 2, 3, 4, 5, 6}, 7, 7, {0, 2, 4, 6, 8, 10, 12, 14}},
    {"un corte, veinte horas", {10, 0, 0, 0, 0, 0}, 20, 2, {0, 20, 40}},
};

TEST(Intervalos, TablaDeCasos) {
    for (const CasoIntervalos& c : kCasosIntervalos) {
        SCOPED_TRACE(c.nombre);
        const IntervalosDia r = CalcularIntervalos(c.cortes, c.horas);
        EXPECT_EQ(r.num, c.num);
        for (int k = 0; k < MaxIntervalos; ++k)
            EXPECT_EQ(r.limites[k], k < static_cast<int>(c.limites.size()) ? c.limites[k] : -1) << "entrada " << k;
        // The end of the day is always entry NumIntervalos.
        EXPECT_EQ(r.limites[r.num], 2 * c.horas);
    }
}

TEST(Intervalos, ActualizarLeeLosGlobales) {
    RestablecerModelo();
    Corte1 = 3;
    Corte2 = 5;
    nHoras = 6;
    ActualizarIntervalos();
    EXPECT_EQ(NumIntervalos, 3);
    EXPECT_EQ(LimitesIntervalos[1], 6);
    EXPECT_EQ(LimitesIntervalos[3], 12);
    nHoras = 8;
    Corte1 = Corte2 = 0;
    // Changing the globals does not move the limits, so they must be recalculated. Without breaks,
    // entry 1 goes from 6 to the end of the day, 2 x 8 = 16.
    ActualizarIntervalos();
    EXPECT_EQ(NumIntervalos, 1);
    EXPECT_EQ(LimitesIntervalos[1], 16);
}

// Breaks are accumulated when no used one comes after a 0. A list with no breaks at all also
// passes.
TEST(Intervalos, CortesDesdeLaIzquierda) {
    const struct {
        int cortes[6];
        bool acumulados;
    } casos[] = {
        {{3, 0, 5, 0, 0, 0}, false}, {{3, 5, 0, 0, 0, 0}, true}, {{0, 0, 0, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0, 1}, false}, {{1, 2, 3, 4, 5, 6}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CortesAcumulados(c.cortes), c.acumulados) << c.cortes[0] << "," << c.cortes[1] << "," << c.cortes[2];
}

TEST(MarcosHorarios, ValoresPorDefecto) {
    MarcosPorDefecto();
    // Labels run 1, 1½, 2 ...; the day starts at 08:00, frame 1 half an hour later.
    EXPECT_STREQ(HorasMarco[0][0].N, "1");
    // Slots count half periods from 0, so slot 3 is the second half of period 2 and slot 39 that
    // of period 20.
    EXPECT_STREQ(HorasMarco[0][3].N, "2\xBD");
    EXPECT_STREQ(HorasMarco[0][0].HORA, "08:00");
    EXPECT_STREQ(HorasMarco[0][3].HORA, "09:30");
    // In frame 1 the second half starts a quarter of an hour after its period, not half an hour:
    // period 2 at 09:30, its half at 09:45. Whole periods still advance by 60 minutes.
    EXPECT_STREQ(HorasMarco[1][3].HORA, "09:45");
    EXPECT_STREQ(HorasMarco[1][4].HORA, "10:30");
    EXPECT_STREQ(HorasMarco[0][39].N, "20\xBD");
    EXPECT_EQ(HorasMarco[0][3].largoHORA, 5);
    EXPECT_STREQ(HorasMarco[0][2].DURA, "60");
    EXPECT_STREQ(HorasMarco[0][3].DURA, "30");
    EXPECT_EQ(HorasMarco[0][3].largoDURA, 2);
    // The indices are frame, day and slot, all from 0, while the label counts days and periods
    // from 1.
    EXPECT_STREQ(EtiquetasDiaHora[1][6][39], "7-20\xBD");
    EXPECT_STREQ(EtiquetasDiaHora[0][0][0], "1-1");
}

TEST(MarcosHorarios, HoraYDuracionGuardanSuLargo) {
    RegHoraMarco r{};
    PonerDuraMarco(r, "100");
    EXPECT_EQ(r.largoDURA, 3);
    // A text longer than the field is cut and its length follows the cut.
    PonerHoraMarco(r, "08:00 de la manana");
    // The field keeps nine characters, and the trailing space counts as one of them.
    EXPECT_EQ(r.largoHORA, 9);
    EXPECT_EQ(std::string(r.HORA), "08:00 de ");
}

} // namespace

// ---------------------------------------------------------------------------
// Tables CONFIG and the time frames

namespace {

// Gives each test its own copy of the reference database, so that rows written by one test are not
// found by the next.
class TablasParaGenTest : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        MarcosPorDefecto();
        // The counter is static because the fixture object is new for every test, and each one
        // needs a different folder name.
        static int n = 0;
        const std::string ruta = NuevaCarpetaPrueba("paragen" + std::to_string(++n)) + "/zarvis.db";
        ASSERT_TRUE(CopiarArchivo(CarpetaSuministrada() + "/dbrefer/zarvis.db", ruta));
        con_ = std::make_unique<ConexionSQLite>(ruta);
        ASSERT_TRUE(con_->Abrir());
    }
    // Returns -1 when the query gives no row, which cannot be mistaken for an empty table. The
    // name is joined to the SQL text as it is, so pass only fixed table names.
    int Filas(const char* tabla) {
        SentenciaSQL s = con_->Preparar(std::string("SELECT COUNT(*) FROM ") + tabla);
        return s.Siguiente() ? static_cast<int>(s.Entero(0)) : -1;
    }
    std::unique_ptr<ConexionSQLite> con_;
};

TEST_F(TablasParaGenTest, ConfigIdaYVuelta) {
    CopiarTexto(FirmaVersion, "ZARVIS-VX.00E");
    nDias = 6;
    nHoras = 8;
    Corte1 = 3;
    maxPrDia = 7;
    usarBandas = 1;
    usarConcierto = 1;
    ponerEnterasEnMedias = 1;
    ASSERT_TRUE(EscribirConfig(*con_));
    // Writing twice must still leave a single row: the second write replaces the first instead of
    // adding to it.
    ASSERT_TRUE(EscribirConfig(*con_));
    EXPECT_EQ(Filas("CONFIG"), 1);
    // The defaults overwrite the globals before the read. The option they leave alone is cleared
    // by hand, or its check after LeerConfig would prove nothing.
    ParametrosPorDefecto();
    EXPECT_EQ(nDias, 5);
    EXPECT_EQ(ponerEnterasEnMedias, 1); // not a default of a new document
    ponerEnterasEnMedias = 0;
    ASSERT_TRUE(LeerConfig(*con_));
    EXPECT_STREQ(VersionDocumento, "ZARVIS-VX.00E");
    EXPECT_EQ(nDias, 6);
    EXPECT_EQ(nHoras, 8);
    EXPECT_EQ(Corte1, 3);
    EXPECT_EQ(maxPrDia, 7);
    EXPECT_EQ(usarBandas, 1);
    EXPECT_EQ(usarConcierto, 1);
    EXPECT_EQ(ponerEnterasEnMedias, 1);

    // Values that would index past the grids are clamped into their range.
    ASSERT_TRUE(con_->Ejecutar("UPDATE CONFIG SET nDias = 9, nHoras = -3, Corte2 = 99, usarBandas = 5"));
    // Days are held to at most 7, periods to at least 1 and a break to at most 20, and a switch
    // above 1 becomes 1. The read still succeeds.
    ASSERT_TRUE(LeerConfig(*con_));
    EXPECT_EQ(nDias, 7);
    EXPECT_EQ(nHoras, 1);
    EXPECT_EQ(Corte2, 20);
    EXPECT_EQ(usarBandas, 1);

    // A missing row or column is refused.
    ASSERT_TRUE(con_->Ejecutar("DELETE FROM CONFIG"));
    EXPECT_FALSE(LeerConfig(*con_));
}

// Case is ignored. V2 and VX are accepted, V1 is refused, and so are the bare prefix and another
// program's name.
TEST(VersionDocumento, Compatibles) {
    EXPECT_TRUE(VersionCompatible("ZARVIS-VX.00E"));
    EXPECT_TRUE(VersionCompatible("zarvis-vx.00e"));
    EXPECT_TRUE(VersionCompatible("ZARVIS-V2"));
    EXPECT_FALSE(VersionCompatible("ZARVIS-V1.00"));
    EXPECT_FALSE(VersionCompatible("ZARVIS-"));
    EXPECT_FALSE(VersionCompatible("OTRO-VX.00E"));
}

TEST_F(TablasParaGenTest, MarcosUnaFilaPorFranjaMostrada) {
    const struct {
        int horas;
        int medias;
        int filas;
    } casos[] = {{6, 0, 6}, {6, 1, 12}, {20, 1, 40}, {1, 0, 1}};
    // Rows are the periods, doubled when half periods are shown. Going from 40 rows down to 1 also
    // shows that each write clears what the tables held.
    for (const auto& c : casos) {
        nHoras = c.horas;
        usarMediasHoras = c.medias;
        ASSERT_TRUE(EscribirTablasMarcos(*con_));
        for (const char* t : {"Horat1", "Horat2", "DiasHoras1", "DiasHoras2"})
            EXPECT_EQ(Filas(t), c.filas) << t << " con " << c.horas << " horas, medias " << c.medias;
    }
    // Without half periods the rows are the even slots, labelled with them.
    nHoras = 6;
    usarMediasHoras = 0;
    ASSERT_TRUE(EscribirTablasMarcos(*con_));
    SentenciaSQL s = con_->Preparar("SELECT N, HORA FROM Horat2 ORDER BY rowid");
    // Steps to the second row, which is slot 2 and not slot 1: period 2 of frame 1, at 09:30.
    ASSERT_TRUE(s.Siguiente() && s.Siguiente());
    EXPECT_EQ(s.Texto(0), "2");
    EXPECT_EQ(s.Texto(1), "09:30");
}

TEST_F(TablasParaGenTest, MarcosDelDialogoYDelDocumento) {
    nHoras = 6;
    usarMediasHoras = 1;
    ASSERT_TRUE(EscribirTablasMarcos(*con_));
    // The user's edits in the dialog's grids.
    ASSERT_TRUE(con_->Ejecutar("UPDATE Horat1 SET DURA = '100', TEXTO = 'Recreo', N = 'R' WHERE rowid = 3"));
    ASSERT_TRUE(con_->Ejecutar("UPDATE Horat1 SET HORA = '' WHERE rowid = 4"));
    ASSERT_TRUE(con_->Ejecutar("UPDATE Horat2 SET N = 'Z' WHERE rowid = 1"));
    ASSERT_TRUE(con_->Ejecutar("UPDATE DiasHoras2 SET DOMINGO = 'domingo' WHERE rowid = 2"));

    // With false the tables are read as the dialog does it. Half periods are on, so row 3 is slot
    // 2 and row 4 is slot 3.
    ASSERT_TRUE(LeerTablasMarcos(*con_, false));
    EXPECT_STREQ(HorasMarco[0][2].DURA, "100");
    EXPECT_EQ(HorasMarco[0][2].largoDURA, 3);
    EXPECT_STREQ(HorasMarco[0][2].TEXTO, "Recreo");
    EXPECT_STREQ(HorasMarco[0][2].N, "2");        // the dialog does not read N back
    EXPECT_STREQ(HorasMarco[0][3].HORA, "09:30"); // an empty cell keeps the start
    EXPECT_STREQ(EtiquetasDiaHora[1][6][1], "domingo");

    // The document's reader: rows in order to the shown slots, N from Horat1 only.
    MarcosPorDefecto();
    // The defaults were restored first, so the edits seen here come from this read. Unlike the
    // dialog's, it takes the label from Horat1 and lets an empty start replace the default.
    ASSERT_TRUE(LeerTablasMarcos(*con_, true));
    EXPECT_STREQ(HorasMarco[0][2].N, "R");
    EXPECT_STREQ(HorasMarco[0][3].HORA, "");
    EXPECT_EQ(HorasMarco[0][3].largoHORA, 0);
    EXPECT_STREQ(HorasMarco[1][0].N, "1");
    // In whole periods row k is slot 2k.
    usarMediasHoras = 0;
    MarcosPorDefecto();
    ASSERT_TRUE(LeerTablasMarcos(*con_, true));
    // The same third row, index 2 from 0, now lands in slot 2 x 2 = 4.
    EXPECT_STREQ(HorasMarco[0][4].DURA, "100");
    EXPECT_STREQ(HorasMarco[0][4].TEXTO, "Recreo");
}

// ---------------------------------------------------------------------------
// The dialog's OK

class AceptarTest : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        MarcosPorDefecto();
        CopiarTexto(TituloAtencion, "Atenci\xF3n");
    }
    // Adds a subject line at the end of the list and returns its index. A teacher text starting
    // with an asterisk makes the teacher index VARIOS; any other text, even an empty one, gives
    // NINGUNO.
    int Linea(const char* aula0, const char* aula1, const char* prof = "") {
        const int i = NumAsignaturas++;
        RegAsignatura& a = ListaAsignaturas[i];
        a.id = i;
        CopiarTexto(a.ASIG, "MAT");
        CopiarTexto(a.PROF, prof);
        CopiarTexto(a.AULA0, aula0);
        CopiarTexto(a.AULA1, aula1);
        a.indProfesor = prof[0] == '*' ? VARIOS : NINGUNO;
        return i;
    }
};

TEST_F(AceptarTest, CortesQueNoEstanALaIzquierda) {
    ValoresParaGen v = ValoresActuales();
    v.cortes[0] = 3;
    v.cortes[2] = 5;
    // The expected message is set before the call that shows it.
    InterfazDePrueba().Esperar("Los cortes deben estar acumulados a la izquierda");
    EXPECT_EQ(AceptarParametros(v), PARAGEN_REPETIR);
    // What came before the check is kept.
    EXPECT_EQ(Corte3, 5);

    // Moving the 5 next to the 3 closes the gap, and the same values are now accepted.
    v.cortes[1] = 5;
    v.cortes[2] = 0;
    EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
    EXPECT_EQ(NumIntervalos, 3);
    EXPECT_EQ(LimitesIntervalos[1], 6);
    EXPECT_EQ(LimitesIntervalos[2], 10);
    EXPECT_EQ(LimitesIntervalos[3], 12);
}

// The options are off in the values passed, and the lines in use turn them on. The results are
// written both to the globals and back into v, so the dialog can show them.
TEST_F(AceptarTest, LasLineasMarcanLasOpciones) {
    const int dos = Linea("A1", "A2");
    Linea("", "", "*");
    ListaAsignaturas[1].NCONFLEX = 4;
    ValoresParaGen v = ValoresActuales();
    EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
    EXPECT_EQ(usarAulasAlter, 1);
    EXPECT_EQ(usarAulaIndet, 1);
    EXPECT_EQ(usarProfIndet, 1);
    EXPECT_EQ(usarConexFlex, 1);
    EXPECT_TRUE(v.aulaIndet && v.aulasAlter && v.profIndet && v.conexFlex);
    EXPECT_EQ(ListaAsignaturas[dos].indAula, VARIOS);
}

TEST_F(AceptarTest, MediasHorasEnUsoNoSePuedenQuitar) {
    Linea("A1", "");
    // A length of two and a half periods is what keeps the option on. The answer is to close, and
    // v gets its tick back.
    CopiarTexto(ListaAsignaturas[0].NHORAS, "2\xBD");
    usarMediasHoras = 1;
    ValoresParaGen v = ValoresActuales();
    v.mediasHoras = false;
    InterfazDePrueba().Esperar("alguna asignatura que utiliza medias horas");
    EXPECT_EQ(AceptarParametros(v), PARAGEN_CERRAR);
    EXPECT_EQ(usarMediasHoras, 1);
    EXPECT_TRUE(v.mediasHoras);
}

TEST_F(AceptarTest, MenosDiasConSesionesFueraPregunta) {
    // A session on day 5 (index 4) and one crossing the end of period 5.
    Linea("", "");
    for (int k : {0, 1}) {
        RegSesion& s = ListaSesiones[k];
        s.linea = 0;
        // Each session points to itself, so it forms a ring of one and is not linked to the other.
        s.siguiente = k;
        s.duracion = 2;
    }
    ListaSesiones[0].posicion = 4 * 12 + 2;
    ListaSesiones[1].posicion = 9; // half periods 9 and 10 of day 1
    UltimaSesion = 1;
    ValoresParaGen v = ValoresActuales();
    // Four days leave slots 0 to 47, and the first session is at 4 x 12 + 2 = 50. Cancelling the
    // question leaves the week as it was.
    v.dias = 4;
    InterfazDePrueba().Esperar("Se han quitar", IDCANCEL);
    EXPECT_EQ(AceptarParametros(v), PARAGEN_CERRAR);
    EXPECT_EQ(nDias, 5);

    // Fewer periods: the session that would cross into the next day goes too.
    v = ValoresActuales();
    v.horas = 5;
    InterfazDePrueba().Esperar("Se han quitar", IDOK);
    EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
    EXPECT_EQ(nHoras, 5);
    EXPECT_EQ(ListaSesiones[1].posicion, -1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(LimitesIntervalos[1], 10);
}

TEST_F(AceptarTest, MarcosSuperpuestosSeMuestranYVuelve) {
    const std::string carpeta = NuevaCarpetaPrueba("aceptar");
    for (const char* base : {"zarvis.db", "zarvistemp.db"})
        ASSERT_TRUE(CopiarArchivo(CarpetaSuministrada() + "/dbrefer/" + base, carpeta + "/" + base));
    TDataMod dm(carpeta);
    ValoresParaGen v = ValoresActuales();
    v.bandas = true;
    PonerHoraMarco(HorasMarco[0][0], "08:00");
    PonerHoraMarco(HorasMarco[1][0], "07:30");
    InterfazDePrueba().Esperar("empieza antes que la primera hora del marco 0");
    // The rejected call has already stored the option, so the globals can change even when the
    // dialog has to be repeated.
    EXPECT_EQ(AceptarParametros(v), PARAGEN_REPETIR);
    EXPECT_EQ(usarBandas, 1);

    PonerHoraMarco(HorasMarco[1][0], "08:30");
    EXPECT_EQ(AceptarParametros(v), PARAGEN_ACEPTADO);
}

// The return value is the new state of the option. It toggles freely while no group uses frame 1;
// with one there, the call that would turn it off leaves it on and returns true.
TEST(UsarBandas, UnGrupoEnElMarcoUnoLaMantiene) {
    RestablecerModelo();
    EXPECT_TRUE(CambiarUsarBandas());
    EXPECT_FALSE(CambiarUsarBandas());
    ListaGrupos[0].id = 0;
    ListaGrupos[0].marco = 1;
    NumGrupos = 1;
    usarBandas = 1;
    EXPECT_TRUE(CambiarUsarBandas());
    EXPECT_EQ(usarBandas, 1);
}

} // namespace
