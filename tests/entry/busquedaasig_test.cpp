// The subject lookups of the line grids: the list each offers by the line's
// group, level and course, from the subject names or the subject catalogue,
// and the buttons that widen and narrow it; and the preference summary's grid.
#include "marco_prueba.h"

#include "entry/busquedaasig.h"
#include "entry/resumenpref.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"

#include <cstring>
#include <filesystem>

namespace {

using Lista = std::vector<std::string>;

class BusquedaAsigLinea : public PruebaMarco {
protected:
    // Names of levels 1ESO and 2ESO, one of course 1, one of any course, one
    // not marked as an activity; group 1A is of 1ESO course 1, 9Z of none.
    static ConstructorDocumento Escuela() {
        ConstructorDocumento d;
        auto nombre = [&d](const char* abrev, const char* nivel, const char* curso, int activ) {
            RegNombreAsig& r = d.NombreAsigEn(d.NombreAsig(abrev));
            std::strcpy(r.DENIVEL, nivel);
            std::strcpy(r.DECURSO, curso);
            r.ACTIV = activ;
        };
        nombre("MAT", "1ESO", "1", 1);
        nombre("LEN", "1ESO", "", 1);
        nombre("FIS", "2ESO", "2", 1);
        nombre("REC", "", "", 0);
        d.Profesor("ANA");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Grupo("9Z");
        d.Aula("A1");
        d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
        d.Linea("LEN", "9Z", "ANA", "A1", "2", "11");
        d.Linea("FIS", "", "ANA", "A1", "2", "11");
        return d;
    }
    // The catalogue "ZTEMP/MATIB.DB" of the program folder.
    static void Catalogo() {
        const std::string carpeta = UnirRuta(CarpetaPrograma, "ZTEMP");
        std::filesystem::create_directories(carpeta);
        ConexionSQLite c(UnirRuta(carpeta, "MATIB.DB"));
        ASSERT_TRUE(c.Abrir(true));
        ASSERT_TRUE(c.Ejecutar("CREATE TABLE MatIB (ABREV TEXT, NOMBRE TEXT, NIVEL TEXT, CURSO TEXT);"
                               "INSERT INTO MatIB VALUES ('BIO1','Biolog\xC3\xAD"
                               "a','1ESO','1'),"
                               "('GEO1','Geograf\xC3\xAD"
                               "a','1ESO','1'),('BIO2','Biolog\xC3\xAD"
                               "a','2ESO','2');"));
    }
    // The lines tab on the line of subject `asig`.
    void EnLinea(const char* asig) {
        marco_->MostrarPagina(TabAsig);
        ASSERT_TRUE(DataMod->TablaAsig.Localizar("ASIG", asig));
    }
};

TEST_F(BusquedaAsigLinea, LosBotonesAlternanNivelConCursoVacioONivelYCursoExactos) {
    Abrir(Escuela());
    ASSERT_EQ(TablaMatIB, nullptr);
    EnLinea("MAT");
    BusquedaAsig& b = BusquedaAsigLineas;
    b.Entrar(TabAsig);
    EXPECT_EQ(GrupoFiltroAsig, "1A");
    EXPECT_EQ(b.Boton1, "Todo");
    EXPECT_EQ(b.Boton2, "Niv<-->NivCur");
    // Without a catalogue every name is offered until a button narrows it.
    EXPECT_EQ(b.Abreviaturas(), (Lista{"FIS", "LEN", "MAT", "REC"}));
    b.NivelCurso();
    EXPECT_EQ(NivelFiltroAsig, "1ESO");
    EXPECT_EQ(CursoFiltroAsig, "1");
    EXPECT_EQ(b.Abreviaturas(), (Lista{"LEN", "MAT"}));
    b.NivelCurso();
    EXPECT_EQ(b.Abreviaturas(), (Lista{"MAT"}));
    b.NivelCurso();
    EXPECT_EQ(b.Abreviaturas(), (Lista{"LEN", "MAT"}));
    b.Todo();
    EXPECT_EQ(b.Tag, 0);
    EXPECT_EQ(b.Abreviaturas(), (Lista{"FIS", "LEN", "MAT", "REC"}));
    // The filter is the lookup's own: the list of names others read stays whole.
    b.NivelCurso();
    EXPECT_FALSE(DataMod->TablaNomAsgList.Filtrado());
    EXPECT_EQ(NombresActividad(), (Lista{"FIS", "LEN", "MAT"}));
    EXPECT_FALSE(DataMod->TablaNomAsgList.Filtrado());

    // A line without a group, and the teacher subjects (level and course but
    // no group): no buttons, the list unfiltered.
    EnLinea("FIS");
    b.Entrar(TabAsig);
    EXPECT_EQ(b.Boton1, "");
    EXPECT_EQ(b.Boton2, "");
    EXPECT_EQ(b.Abreviaturas().size(), 4u);
    marco_->MostrarPagina(TabAsigProf);
    b.Entrar(TabAsigProf);
    EXPECT_TRUE(GrupoFiltroAsig.empty());
    EXPECT_EQ(b.Boton2, "");
}

TEST_F(BusquedaAsigLinea, ConCatalogoLaLineaDeUnGrupoVeLasAsignaturasDeSuNivelYCurso) {
    ASSERT_NO_FATAL_FAILURE(Catalogo());
    Abrir(Escuela());
    ASSERT_NE(TablaMatIB, nullptr);
    BusquedaAsig& b = BusquedaAsigLineas;
    EnLinea("MAT");
    b.Entrar(TabAsig);
    EXPECT_EQ(b.Lista, TablaMatIB);
    EXPECT_EQ(b.Abreviaturas(), (Lista{"BIO1", "GEO1"}));
    // The catalogue's level and course columns serve the level button too.
    b.NivelCurso();
    EXPECT_EQ(b.Abreviaturas(), (Lista{"BIO1", "GEO1"}));
    b.Todo();
    EXPECT_EQ(b.Abreviaturas(), (Lista{"BIO1", "BIO2", "GEO1"}));
    // A group without level or course: the names marked as activities.
    EnLinea("LEN");
    b.Entrar(TabAsig);
    EXPECT_EQ(b.Lista, &DataMod->TablaNomAsgList);
    EXPECT_EQ(b.Abreviaturas(), (Lista{"FIS", "LEN", "MAT"}));

    // Closing the window closes the catalogue.
    marco_.reset();
    EXPECT_EQ(TablaMatIB, nullptr);
}

TEST_F(BusquedaAsigLinea, UnCatalogoSinLasColumnasNoSeUsa) {
    const std::string carpeta = UnirRuta(CarpetaPrograma, "ZTEMP");
    std::filesystem::create_directories(carpeta);
    {
        ConexionSQLite c(UnirRuta(carpeta, "MATIB.DB"));
        ASSERT_TRUE(c.Abrir(true));
        ASSERT_TRUE(c.Ejecutar("CREATE TABLE MatIB (ABREV TEXT); INSERT INTO MatIB VALUES ('X');"));
    }
    Abrir(Escuela());
    EXPECT_EQ(TablaMatIB, nullptr);
    EnLinea("MAT");
    BusquedaAsigLineas.Entrar(TabAsig);
    EXPECT_EQ(BusquedaAsigLineas.Abreviaturas().size(), 4u);
}

TEST_F(BusquedaAsigLinea, ResumenDePreferenciasPorFranjaYMitad) {
    ConstructorDocumento d = Escuela();
    d.Marco(5, 6);
    Abrir(d);
    // Teacher ANA forbids Monday's first period.
    RegEntidad& ana = ListaProfesores[0];
    ana.CUAD[0] = ana.CUAD[1] = 'x';
    TablaResumenPref t = ResumenPref(2, "*", "*", "*", "*");
    ASSERT_EQ(t.columnas, 11);
    ASSERT_EQ(t.filas, 9);
    EXPECT_EQ(t.celdas[1][0], "Hora");
    EXPECT_EQ(t.celdas[0][1], NombresDias[0]);
    EXPECT_EQ(t.celdas[2][1], ".p/xz");
    EXPECT_EQ(t.celdas[3][0], " 1");
    EXPECT_EQ(t.celdas[3][1], "0/1");
    EXPECT_EQ(t.celdas[3][2], "0/1");
    EXPECT_EQ(t.celdas[4][1], "1/0");
    // Without half periods the second halves are filled but not shown.
    EXPECT_FALSE(t.columnaVisible[2]);
    EXPECT_TRUE(t.columnaVisible[3]);
    // A group pattern: only the groups it matches.
    t = ResumenPref(1, "*", "*", " 1*  ", "*");
    EXPECT_EQ(t.celdas[3][1], "1/0");
    t = ResumenPref(1, "*", "*", "*", "*");
    EXPECT_EQ(t.celdas[3][1], "2/0");
}

} // namespace

// The data-entry guide's steps and where a dragged guide lands.
#include "entry/asistentedatos.h"

namespace {

TEST(AsistenteDatos, PasosConSuPestanaYSuAyuda) {
    const int paginas[NumPasosAsistente] = {TabNomAsg, TabProfes, TabGrupos, TabAulas,  TabDepart,
                                            TabAsig,   TabConex,  TabProfes, TabGrupos, TabAulas};
    for (int paso = 1; paso <= NumPasosAsistente; ++paso)
        EXPECT_EQ(PasoDeAsistente(paso).pagina, paginas[paso - 1]) << paso;
    // Steps 8 to 10 show the tabs of 2 to 4 with the same help, another instruction.
    for (int paso = 8; paso <= 10; ++paso) {
        EXPECT_EQ(PasoDeAsistente(paso).ayuda, PasoDeAsistente(paso - 6).ayuda);
        EXPECT_NE(InstruccionAsistente(paso), InstruccionAsistente(paso - 6));
    }
    EXPECT_EQ(PasoDeAsistente(6).ayuda, 1038);
    EXPECT_EQ(InstruccionAsistente(7), "Revise las conexiones.");
}

TEST(AsistenteDatos, ArrastradoFueraDeLaPantallaVuelveDentro) {
    const struct {
        PuntoPantalla esquina;
        int dx, dy;
        PuntoPantalla esperada;
    } casos[] = {
        {{100, 100}, 50, -20, {150, 80}},     // inside: moved as dragged
        {{10, 10}, -40, -30, {0, 0}},         // past the top left
        {{1400, 900}, 200, 200, {1082, 931}}, // past the bottom right: touching the edges
        {{-600, 10}, 0, 0, {0, 10}},
    };
    for (const auto& c : casos) {
        const PuntoPantalla p = MoverDentroDePantalla(c.esquina, c.dx, c.dy, 518, 69, 1600, 1000);
        EXPECT_EQ(p.x, c.esperada.x);
        EXPECT_EQ(p.y, c.esperada.y);
    }
}

} // namespace
