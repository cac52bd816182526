/*
 * Checks the services around the working databases and the status bar. The first half prepares a
 * program folder, has ReiniciarBasesTrabajo replace the working copies with the empty reference
 * ones, and compares tables and columns with a fixed schema. The second half follows the status
 * text and the progress bar through the test interface, which records what is written to it.
 * Messages are announced with Esperar before the call that raises them. Folder, module and
 * modified flags are globals, so each test sets those it depends on.
 */
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every table and column the program relies on, per supplied database.
const std::map<std::string, std::map<std::string, std::vector<std::string>>> Esquemas = {
    {"zarvis.db",
     {
         {"CONFIG",
          {"version",
           "nDias",
           "nHoras",
           "Corte1",
           "Corte2",
           "Corte3",
           "Corte4",
           "Corte5",
           "Corte6",
           "maxPrDia",
           "minPrDia",
           "usarMediasHoras",
           "ponerEnterasEnMedias",
           "usarPrGrAs",
           "usarProfIndet",
           "usarAulaIndet",
           "usarConexFlex",
           "UsarMacrosPref",
           "NoNuevosNomasgProfGrupAula",
           "usarAulasAlter",
           "usarBandas",
           "usarNombresAsig",
           "usarConcierto"}},
         {"SOL", {"top", "sesion"}},
         {"CONEX", {"ABREV", "NFIL", "NCOL", "FLEX", "COLORFUENT", "COLORFONDO", "ESTILOFOND", "MATSES"}},
         {"Horat1", {"N", "TEXTO", "HORA", "DURA"}},
         {"Horat2", {"N", "TEXTO", "HORA", "DURA"}},
         {"DiasHoras1", {"N", "LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"}},
         {"DiasHoras2", {"N", "LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"}},
         {"comentar", {"texto"}},
         {"comentaf", {"texto"}},
         {"comentPGA", {"id", "PGA", "Texto"}},
         {"Textocel", {"dh", "profid", "grupid", "aulaid", "texto"}},
         {"ConfGen", {"N",        "DESCRIP",   "TIPOGEN",      "HUECOS",      "PROHIB",           "PREFER",
                      "ALTER",    "PONDER",    "POTENCIA",     "MOSTRARCAMB", "TIEMPOSESION",     "TIEMPOPARADA",
                      "MAXCOMBI", "NUMCICLOS", "ASIGPONDALTA", "SESIMEDHORA", "CAMBIOEDIFCORTES", "MINSESPROF",
                      "GNPROHIB", "GNPREFER",  "GNPONDER",     "GNCONTIG",    "GNALTER"}},
         {"NomAsg",
          {"N", "ID", "NOMBRE", "ABREV", "ABREV8", "POND", "ACTIV", "COLORFONDO", "ESTILOFOND", "COLORFUENT", "DENIVEL",
           "DECURSO", "N2"}},
         {"Concierto", {"N", "ID", "CODCONC", "DESCONC"}},
         {"Prof", {"N", "ID", "NOMBRE", "ABREV", "MAXHDIA", "MINHDIA", "DEPART", "EMAIL", "BANDAH", "PREF", "CUAD"}},
         {"Grup",
          {"N", "ID", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "TUTOR", "MAXALUM", "DESCRIP", "BANDAH", "PREF",
           "CUAD"}},
         {"Aula", {"N", "ID", "ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD", "BANDAH"}},
         {"Asig",
          {"N",       "ID",    "ASIG",     "NOMASIG", "GRUP",       "PROF",   "AULA0", "AULA1", "AULA2",    "AULA3",
           "AULA4",   "ACTIV", "EDIFICIO", "NALUM",   "NHORAS",     "SESI",   "TIPO",  "NCON",  "NCONFLEX", "NIVELCON",
           "SESICON", "PREF",  "CUAD",     "MARCA",   "CCONCIERTO", "BANDAH", "PROFN", "GRUPN", "AULAN",    "N2"}},
         {"AsigProf", {"N", "ID", "ASIG", "NIVEL", "CURSO", "PR1", "PR10", "NGR1", "NGR10"}},
         {"AsigDepart",
          {"N",       "ID",     "DEPART", "MARCA",     "ASIG", "NIVEL", "CURSO", "NHORAS", "SESI", "TIPO",
           "NGRUPOS", "THORAS", "GRUPOS", "PROFINDET", "PR1",  "PR10",  "NGR1",  "NGR10",  "GR1",  "GR10"}},
         {"Depart", {"DEP"}},
     }},
    {"zarvistemp.db",
     {
         {"Errores", {"TABLA", "LINEA", "ITEM", "TEXTO"}},
         {"Inciden", {"NASIG", "TEXTO"}},
         {"ClipBoard", {}},
         {"NivCur", {"N", "NIVEL", "CURSO"}},
         {"TextoCelda", {"TEXTO"}},
         {"StOcup", {"N", "ID", "OCUP", "ABREV", "NOMBRE"}},
         {"SinColoc",
          {"NUM", "POSICION", "ASIG", "ASIGL", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR", "SESION", "TIPO",
           "CON", "CONFLEX", "NIVELCON", "DIAHORA"}},
         {"Coloc", {"NUM", "POSICION", "DIAHORA"}},
         {"Fijas", {"NUM", "POSICION", "DIAHORA"}},
         {"Reasig", {"NUM", "POSICION", "DIAHORA"}},
         {"Marcadas", {"NUM", "POSICION", "DIAHORA"}},
         {"NoProhib", {"NUM", "POSICION", "DIAHORA"}},
         {"NoPrefer", {"NUM", "POSICION", "DIAHORA"}},
         {"NoAlter", {"NUM", "POSICION", "DIAHORA"}},
         {"InfoProf", {"NUM", "PROF", "NOMPROF", "PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"}},
         {"ProfDisp", {"NUM", "PROF", "NOMPROF", "L1", "L20", "M1", "X1", "J1", "V1", "S1", "D1", "D20"}},
         {"AulasDisp", {"NUM", "AULA", "NOMAULA", "L1", "D20"}},
         {"horarioasig", {"N", "Hora", "Dia1", "Dia7"}},
         {"ProfTemp", {"N", "ABREV", "NOMBRE", "DEPART", "MAXHDIA", "MINHDIA", "PREF", "CUAD"}},
         {"GrupTemp", {"N", "ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}},
         {"AulaTemp", {"N", "ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "PREF", "CUAD"}},
         {"AsigTemp",
          {"N", "ASIG", "GRUP", "PROF", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "NCONFLEX",
           "NIVELCON", "EDIFICIO", "PREF"}},
     }},
    {"ZarvisPl.db",
     {
         {"NomAsgPl", {"N", "ABREV", "ABREV8", "NOMBRE", "POND", "COLORFONDO", "ESTILOFOND", "COLORFUENT"}},
         {"NivCurPl", {"NIVCUR", "NIVEL", "CURSO"}},
         {"AsigCurPl", {"N", "NIVCUR", "ABREV", "BLOQUE", "NHORAS", "SESIONES"}},
     }},
    {"ZarvisDep.db",
     {
         {"Depart", {"DEPART", "NDIAS", "NHORAS", "USARMH", "HORA1", "HORA20"}},
         {"AsigDepart", {"ASIG", "NIVEL", "CURSO", "ASIGTEXT", "NGRUPOS", "NHORAS", "NGRUPOSUSADOS", "THORAS"}},
         {"Profe", {"NOMBRE", "ABREV", "THORAS", "DEPART", "CUAD"}},
         {"AsigDeProf", {"PROF", "ASIG", "NIVEL", "CURSO", "ASIGTEXT", "NGRUPOSPROF", "NGRUPOSSIN", "THORASPROF"}},
     }},
};

// Names are compared in upper case on both sides, so the case used in a database does not matter.
// A missing column fails, an extra one passes. A failed ASSERT here leaves just this function, and
// the calling test goes on.
void ComprobarEsquema(ConexionSQLite& c, const std::map<std::string, std::vector<std::string>>& tablas) {
    ASSERT_TRUE(c.Abrir()) << c.Ruta() << ": " << c.UltimoError();
    for (const auto& [tabla, columnas] : tablas) {
        ASSERT_TRUE(c.ExisteTabla(tabla)) << c.Ruta() << ": " << tabla;
        std::set<std::string> tiene;
        for (const ColumnaSQL& col : c.Columnas(tabla))
            tiene.insert(MayusculasLatin1(col.nombre));
        // Some numbered columns are represented by their ends, such as PR1 and PR10. A table
        // listed with no columns, such as ClipBoard, is checked for existence and emptiness alone.
        for (const std::string& col : columnas)
            EXPECT_TRUE(tiene.count(MayusculasLatin1(col))) << c.Ruta() << ": " << tabla << "." << col;
        SentenciaSQL s = c.Preparar("SELECT COUNT(*) FROM " + IdentificadorSQL(tabla));
        // COUNT(*) gives a row even for an empty table, so having none means the statement itself
        // failed.
        ASSERT_TRUE(s.Siguiente());
        EXPECT_EQ(s.Entero(0), 0) << tabla << " ships empty";
    }
}

// Gives each test its own program folder with the supplied databases, and a module built on it.
class BasesTrabajo : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpeta = NuevaCarpetaPrueba("programa");
        std::string error;
        // If this fails, gtest skips the test body but still runs TearDown, where resetting the
        // empty module pointer does no harm.
        ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
        // ReiniciarBasesTrabajo takes no arguments, so the folder and the module have to be in
        // place before a test calls it.
        CarpetaPrograma = carpeta;
        modulo = std::make_unique<TDataMod>(carpeta);
    }
    // The module goes first, so that no connection is still using the folder, and so that the next
    // test's module can become DataMod, which a second live module would not. The mode is then
    // restored because one test takes away write permission, which would hinder removing the
    // folder's contents.
    void TearDown() override {
        modulo.reset();
        ::chmod(carpeta.c_str(), 0755);
    }
    std::string carpeta;
    std::unique_ptr<TDataMod> modulo;
};

TEST_F(BasesTrabajo, CarpetaNuevaTieneTodasLasTablasYColumnas) {
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    // The restart leaves the error list open, ready to receive rows; other tests here add to it
    // without opening it.
    EXPECT_TRUE(DataMod->TablaErrores.Abierta());
    ComprobarEsquema(DataMod->FDConnection, Esquemas.at("zarvis.db"));
    ComprobarEsquema(DataMod->FDConnectionTemp, Esquemas.at("zarvistemp.db"));
    // The template and department databases are shipped where the module opens them.
    for (auto [ref, ruta] :
         {std::pair{"ZarvisPl.db", ArchivoBasePlantilla}, std::pair{"ZarvisDep.db", ArchivoBaseDepart}}) {
        // These two databases are opened through a separate connection, because the restart deals
        // with the working pair alone.
        ConexionSQLite c(BuscarArchivo(UnirRuta(carpeta, ruta)));
        ComprobarEsquema(c, Esquemas.at(ref));
    }
    // Every table object of the module opens on its database.
    for (int i = 0; i < TDataMod::NumTablas; ++i) {
        TablaDatos* t = DataMod->Tablas(i);
        // Tables on the template connection are passed over; those of the two working databases
        // must open.
        if (t->Conexion() != &DataMod->FDConnection && t->Conexion() != &DataMod->FDConnectionTemp) continue;
        EXPECT_TRUE(t->Abrir()) << t->Nombre() << ": " << t->UltimoError();
    }
}

// Dirties both working databases, a teacher in one and an error in the other, so that a restart
// replacing just one of them is noticed.
TEST_F(BasesTrabajo, ReinicioReemplazaUnaCopiaModificada) {
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    TablaDatos& prof = DataMod->TablaProf;
    ASSERT_TRUE(prof.Abrir());
    ASSERT_TRUE(prof.Anadir());
    prof.Campo("ABREV").PonerTexto("PR1");
    ASSERT_TRUE(prof.Grabar());
    ASSERT_TRUE(DataMod->TablaErrores.Anadir());
    DataMod->TablaErrores.Campo("TEXTO").PonerTexto("EN PROFESORES:");
    ASSERT_TRUE(DataMod->TablaErrores.Grabar());
    // A journal left behind by a crash must not be played into the fresh copy.
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta, "zarvis.db-journal"), std::string(4096, 'x')));

    ASSERT_TRUE(ReiniciarBasesTrabajo());
    EXPECT_FALSE(ExisteArchivo(UnirRuta(carpeta, "zarvis.db-journal")));
    // The teachers table is opened again before counting, whereas the error list is counted
    // directly, because the restart leaves it open.
    ASSERT_TRUE(prof.Abrir());
    EXPECT_EQ(prof.NumRegistros(), 0);
    EXPECT_EQ(DataMod->TablaErrores.NumRegistros(), 0);
}

TEST_F(BasesTrabajo, CarpetaSinEscrituraDaUnMensajeClaro) {
    // Permission bits do not stop root, so the read-only folder used in the other branch would let
    // the copy succeed there.
    if (::geteuid() == 0) {
        // root writes anywhere: a folder where the file should be stops the copy just the same.
        fs::remove(UnirRuta(carpeta, "zarvis.db"));
        fs::create_directory(UnirRuta(carpeta, "zarvis.db"));
        // The inner folder keeps zarvis.db from being empty; an empty directory could be deleted
        // by a plain remove, and the copy would then go through.
        fs::create_directory(UnirRuta(carpeta, "zarvis.db/dentro"));
    } else {
        ::chmod(carpeta.c_str(), 0555);
    }
    InterfazDePrueba().Esperar("No se puede preparar la base de datos de trabajo");
    EXPECT_FALSE(ReiniciarBasesTrabajo());
    // After a failure the connection must stay closed, so that nothing goes on working with an old
    // or partial database.
    EXPECT_FALSE(DataMod->FDConnection.Abierta());
}

// Just one of the two reference databases is taken away, after the fixture has prepared the
// folder. That alone must make the restart fail with a message.
TEST_F(BasesTrabajo, SinBaseDeReferenciaLoDice) {
    fs::remove(BuscarArchivo(UnirRuta(UnirRuta(carpeta, CarpetaReferencias), "zarvistemp.db")));
    InterfazDePrueba().Esperar("No se encuentra la base de datos vac");
    EXPECT_FALSE(ReiniciarBasesTrabajo());
}

TEST_F(BasesTrabajo, LimpiarErroresVaciaLaListaYElIndicador) {
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    TablaDatos& e = DataMod->TablaErrores;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.Anadir());
        e.Campo("LINEA").PonerEntero(i);
        ASSERT_TRUE(e.Grabar());
    }
    // Closing the table first shows that LimpiarErrores opens it by itself and leaves it open.
    e.Cerrar();
    // The rows were added directly to the table, so the indicator is raised by hand.
    HayErrores = 1;
    LimpiarErrores();
    EXPECT_EQ(HayErrores, 0);
    EXPECT_TRUE(e.Abierta());
    e.Primero(); // leaves the untouched new row
    EXPECT_EQ(e.NumRegistros(), 0);
}

// The detail is joined to the fixed text with a space, and the full sentence is shown once and
// also left in TextoMensaje.
TEST(Servicios, MemoriaInsuficienteConSuDetalle) {
    RestablecerModelo();
    CargarTitulosYDias();
    InterfazDePrueba().Esperar("MEMORIA INSUFICIENTE EN NUMERAR 3");
    AvisarMemoriaInsuficiente("EN NUMERAR 3");
    auto m = InterfazDePrueba().Mensajes();
    ASSERT_EQ(m.size(), 1u);
    // Texts are compared as Latin-1 bytes, in which F3 is the accented o; a UTF-8 literal would
    // not match.
    EXPECT_EQ(m[0].titulo, "Atenci\xF3n");
    EXPECT_EQ(m[0].flags, MB_OK | MB_ICONWARNING);
    EXPECT_STREQ(TextoMensaje, "MEMORIA INSUFICIENTE EN NUMERAR 3");
}

// The notice works by scope: its constructor writes the text and turns the busy cursor on, and its
// destructor undoes both. The inner block makes the destructor run before the checks.
TEST(Servicios, AvisoTrabajandoDejaLaBarraComoEstaba) {
    {
        AvisoTrabajando aviso(" 1/4");
        EXPECT_EQ(InterfazDePrueba().RelojActivo(), 1);
        PonerMedidor(140);
        PonerMedidor(-3);
    }
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
    // The suffix is added as it is, with its own leading space. The empty text comes from the
    // destructor.
    EXPECT_EQ(InterfazDePrueba().Estados(), (std::vector<std::string>{" - Trabajando . . . 1/4", ""}));
    // The meter is clamped to 0..100: 140 becomes 100 and -3 becomes 0. The last 0 is written by
    // the destructor.
    EXPECT_EQ(InterfazDePrueba().Progresos(), (std::vector<int>{100, 0, 0}));
}

// What a command did outlives the clears at its end, and goes when the next command starts.
TEST(Servicios, ElEstadoFijoQuedaHastaElSiguienteComando) {
    {
        AvisoTrabajando aviso;
        // The fixed text is written while the notice is alive, so the clear in its destructor must
        // bring this text back instead of blanking the bar.
        EscribirEstadoFijo("Horario salvado en a.dat");
    }
    // An empty text means clear, and while a fixed text is held, a clear shows that text again.
    EscribirEstado("");
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "Horario salvado en a.dat");
    // Starting a command drops the held text, so the clear that follows really blanks the bar.
    EmpezarComandoEstado();
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "");
    EscribirEstado("");
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "");

    // Another text replaces it for good.
    EscribirEstadoFijo("Horario salvado en a.dat");
    // A text that is not empty discards the held one, and the next clear therefore gives an empty
    // bar and not the old save.
    EscribirEstado("Trabajando");
    EscribirEstado("");
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "");
}

// A save's word stays while nothing changes, through the passing notes and
// the windows' checks, and goes with the first change of the timetable, or
// of anything when the document stood as saved.
TEST(Servicios, LoSalvadoQuedaHastaUnCambio) {
    // The flag says whether the document still counted as modified when saved. If it did, a grid
    // change is what ends the text; if it did not, a modified flag going from 0 to 1 is enough.
    const struct {
        const char* caso;
        bool modificadoAlSalvar;
        std::function<void()> cambiar;
    } casos[] = {
        {"the grids", true, [] { RejillasCambiadas = true; }},
        {"the data of a saved document", false, [] { DatosModificados = 1; }},
        {"the solution of a saved document", false, [] { SolucionModificada = 1; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both flags are set before the text is written, because later checks compare against the
        // state at that moment.
        DatosModificados = SolucionModificada = c.modificadoAlSalvar;
        // The first case leaves RejillasCambiadas set and nothing here resets it, so a new save's
        // text must not be ended by a change that came before it.
        EscribirEstadoSalvado("Horario salvado en a.dat");
        // Nothing has changed yet, so neither this check nor the notice that opens and closes
        // after it may remove the text.
        RevisarEstadoSalvado();
        { AvisoTrabajando aviso; }
        EXPECT_EQ(InterfazDePrueba().Estados().back(), "Horario salvado en a.dat");
        c.cambiar();
        RevisarEstadoSalvado();
        EXPECT_EQ(InterfazDePrueba().Estados().back(), "");
        // The held text must be gone as well as the visible one, or the next clear would bring it
        // back.
        EXPECT_EQ(EstadoFijo(), "");
    }
    // Found at the next clear, when no window checked first.
    DatosModificados = SolucionModificada = 1;
    EscribirEstadoSalvado("Estado actual salvado como a.Z01 (estado 1)");
    // No call to RevisarEstadoSalvado follows, so the clear made when the notice ends has to
    // discover the change by itself.
    RejillasCambiadas = true;
    { AvisoTrabajando aviso; }
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "");
    // What a command did without saving is no save's word.
    EscribirEstadoFijo("Sistema reorganizado; sesiones quitadas: 0.");
    RejillasCambiadas = true;
    // Text written with EscribirEstadoFijo is not tied to the state of the document, so a grid
    // change leaves it in place.
    RevisarEstadoSalvado();
    EXPECT_EQ(EstadoFijo(), "Sistema reorganizado; sesiones quitadas: 0.");
}

} // namespace
