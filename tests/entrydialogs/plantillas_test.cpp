// Templates and adding a group from one: the listing of the templates'
// folder, a new template, the row rules of its tables, and the group with
// its lines, subject names and slots written into the document's tables.
#include "support/tablas_prueba.h"

#include "checks/tablasdocumento.h"
#include "entrydialogs/anadirgrupo.h"
#include "entrydialogs/plantillas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

class Plantillas : public PruebaTablas {
protected:
    void TearDown() override {
        QuitarReglasPlantilla();
        CerrarPlantilla();
        PruebaTablas::TearDown();
    }
    std::string CarpetaPl() const { return BuscarArchivo(UnirRuta(programa_, "Plantillas")); }
    bool AbrirSecundaria() {
        TDataMod& dm = *DataMod;
        return AbrirPlantilla("Secundaria", {&dm.TablaNivCurPl, &dm.TablaAsigCurPl, &dm.TablaNomAsgPl});
    }
};

TEST_F(Plantillas, ListaLosArchivosDePlantillaDeLaCarpeta) {
    for (const char* f :
         {"ZarvisPlESO.db", "zarvisplBach.db", "ZARVISPLFP.db", "ZarvisPlOld.DB", "ZarvisPlA.db.bak", "otra.db"})
        std::ofstream(UnirRuta(CarpetaPl(), f)) << "x";
    // The folder holds the shipped template and the empty default "zarvispl.db", which has no name.
    EXPECT_EQ(ListarPlantillas(), (std::vector<std::string>{"A", "Bach", "ESO", "FP", "Secundaria"}));
}

TEST_F(Plantillas, UnaPlantillaNuevaEsUnaCopiaVaciaYSusNombresSeComprueban) {
    ASSERT_TRUE(CrearPlantilla("Nuevo"));
    EXPECT_EQ(ListarPlantillas(), (std::vector<std::string>{"Nuevo", "Secundaria"}));
    TDataMod& dm = *DataMod;
    ASSERT_TRUE(AbrirPlantilla("Nuevo", {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl}));
    EXPECT_TRUE(dm.TablaNomAsgPl.Vacia());
    EXPECT_TRUE(dm.TablaNivCurPl.Vacia());

    InterfazDePrueba().Esperar("Ya existe una plantilla");
    EXPECT_FALSE(CrearPlantilla("Nuevo"));
    for (const char* malo : {"../fuera", "a/b", "12345678901234567890123456789012345678901"}) {
        InterfazDePrueba().Esperar("no sirve");
        EXPECT_FALSE(CrearPlantilla(malo)) << malo;
    }
    EXPECT_FALSE(ExisteArchivo(UnirRuta(programa_, "fuera.db")));
    EXPECT_FALSE(AbrirPlantilla("NoEsta", {&dm.TablaNomAsgPl}));
    EXPECT_FALSE(dm.TablaNomAsgPl.Abierta());
}

// A template is compared by what the program reads: a table or column it
// lacks, or a column default that is not the program's, refuses it, saying
// why; a type declared otherwise or a table of its own does not. Nor does a
// file that is no file open.
// A template's name is text (Latin-1, as the windows give it); its file
// spells it in UTF-8, and the list names every file by the text that opens
// it again: one an older version wrote in Latin-1 too. A file whose name no
// text spells is left out.
TEST_F(Plantillas, UnNombreConAcentoSeEscribeYSeEncuentraEnUtf8) {
    ASSERT_TRUE(CrearPlantilla("Educaci\xF3n a\xF1o"));
    EXPECT_TRUE(ExisteArchivo(UnirRuta(CarpetaPl(), "ZarvisPlEducaci\xC3\xB3n a\xC3\xB1o.db")));
    EXPECT_FALSE(ExisteArchivo(UnirRuta(CarpetaPl(), "ZarvisPlEducaci\xF3n a\xF1o.db"))) << "written in Latin-1";
    std::ofstream(UnirRuta(CarpetaPl(), "ZarvisPl\xC3\x81rea.db")) << "x";
    std::ofstream(UnirRuta(CarpetaPl(), "ZarvisPlEspa\xF1"
                                        "a.db"))
        << "x";
    std::ofstream(UnirRuta(CarpetaPl(), "ZarvisPl\xCE\x95\xCE\xBB.db")) << "x";
    EXPECT_EQ(ListarPlantillas(), (std::vector<std::string>{"Educaci\xF3n a\xF1o",
                                                            "Espa\xF1"
                                                            "a",
                                                            "Secundaria", "\xC1rea"}));
    EXPECT_EQ(RutaPlantilla("\xC1rea"), UnirRuta(CarpetaPl(), "ZarvisPl\xC3\x81rea.db"));
    EXPECT_EQ(RutaPlantilla("Espa\xF1"
                            "a"),
              UnirRuta(CarpetaPl(), "ZarvisPlEspa\xF1"
                                    "a.db"));
    TDataMod& dm = *DataMod;
    EXPECT_TRUE(AbrirPlantilla("Educaci\xF3n a\xF1o", {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl}));
}

TEST_F(Plantillas, UnaPlantillaSeComparaPorLoQueElProgramaLee) {
    TDataMod& dm = *DataMod;
    const std::string ruta = RutaPlantilla("Otra");
    const struct {
        const char* sql;
        const char* motivo; // null: the template opens
    } casos[] = {
        {"ALTER TABLE NomAsgPl ADD COLUMN relleno BLOB DEFAULT (zeroblob(2000000))",
         "la definici\xC3\xB3n de NOMASGPL.RELLENO"},
        {"ALTER TABLE NomAsgPl RENAME COLUMN NOMBRE TO NOMBRE2", "no tiene NomAsgPl.NOMBRE"},
        {"DROP TABLE AsigCurPl", "no tiene AsigCurPl"},
        {"CREATE TABLE Extra (a)", nullptr},
        {"ALTER TABLE NomAsgPl ADD COLUMN nota TEXT", nullptr},
        {"DROP TABLE NivCurPl; CREATE TABLE NivCurPl (NIVCUR VARCHAR(10), NIVEL VARCHAR(10), CURSO TEXT)", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        std::filesystem::remove(ruta);
        ASSERT_TRUE(CrearPlantilla("Otra"));
        {
            ConexionSQLite con(ruta);
            ASSERT_TRUE(con.Abrir());
            ASSERT_TRUE(con.Ejecutar(c.sql)) << con.UltimoError();
        }
        if (c.motivo) InterfazDePrueba().Esperar(std::string("La plantilla Otra no se puede usar: ") + c.motivo);
        EXPECT_EQ(AbrirPlantilla("Otra", {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl}), !c.motivo);
        EXPECT_EQ(dm.TablaNomAsgPl.Abierta(), !c.motivo);
        CerrarPlantilla();
    }
    std::filesystem::remove(ruta);
    ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
    InterfazDePrueba().Esperar("La plantilla Otra no se puede usar: es una FIFO");
    EXPECT_FALSE(AbrirPlantilla("Otra", {&dm.TablaNomAsgPl}));
}

TEST_F(Plantillas, ReglasDeFilas) {
    ASSERT_TRUE(CrearPlantilla("Nuevo"));
    TDataMod& dm = *DataMod;
    ASSERT_TRUE(AbrirPlantilla("Nuevo", {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl}));
    InstalarReglasPlantilla();
    // A course's key is its level and course; a second one is refused.
    TablaDatos& c = dm.TablaNivCurPl;
    ASSERT_TRUE(c.Anadir());
    c.Campo("NIVEL").PonerTexto("ESO");
    c.Campo("CURSO").PonerTexto("1");
    ASSERT_TRUE(c.Grabar());
    EXPECT_EQ(c.Campo("NIVCUR").Texto(), "ESO1");
    ASSERT_TRUE(c.Anadir());
    c.Campo("NIVEL").PonerTexto("ESO");
    c.Campo("CURSO").PonerTexto("1");
    InterfazDePrueba().Esperar("Este curso ya existe.");
    EXPECT_FALSE(c.Grabar());
    c.Cancelar();
    c.Primero();
    // A new subject name is stored at once with its defaults.
    dm.NNuevo = 5;
    ASSERT_TRUE(dm.TablaNomAsgPl.Anadir());
    EXPECT_EQ(dm.TablaNomAsgPl.Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(dm.TablaNomAsgPl.Campo("N").Entero(), 5);
    EXPECT_EQ(dm.TablaNomAsgPl.Campo("ESTILOFOND").Entero(), 4);
    EXPECT_EQ(dm.TablaNomAsgPl.Campo("COLORFONDO").Texto(), std::to_string(ColorConexion(5)));
    // A course subject takes the current course.
    ASSERT_TRUE(dm.TablaAsigCurPl.Anadir());
    EXPECT_EQ(dm.TablaAsigCurPl.Campo("NIVCUR").Texto(), "ESO1");
}

// Four groups at slots 0, 1, 2 and 3, with slot 2 freed, and two subject names.
class AnadirGrupo : public Plantillas {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Plantillas::SetUp());
        ConstructorDocumento d;
        d.NombreAsig("LEN", "Lengua");
        d.NombreAsig("MAT", "Matem\xE1ticas");
        for (const char* g : {"1A", "1B", "1C", "2A"})
            d.Grupo(g, "ESO", std::string(1, g[0]), std::string(1, g[1]));
        d.Linea("LEN", "1A", "", "", "3", "111");
        Cargar(d);
        ListaGrupos[2].id = NINGUNO;
        TablaDatos grup(DataMod->FDConnection, "Grup", "ABREV");
        ASSERT_TRUE(grup.Abrir() && grup.Localizar("ABREV", "1C") && grup.Borrar());
        ASSERT_TRUE(AbrirSecundaria());
        AbrirAnadirGrupo();
    }
    void Cargar2(const std::string& abrev) {
        AbrevGrupoActual = abrev;
        NivCurActual = "ESO2";
        CargarListas("ESO2", abrev);
    }
    int Fila(const std::string& abrev) const {
        for (std::size_t i = 0; i < Optativas.size(); ++i)
            if (Optativas[i].first == abrev) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(AnadirGrupo, ComunesComoLineasOptativasAlLadoYElGrupoConSusNombres) {
    Cargar2("2D");
    EXPECT_EQ(DataMod->TablaAsigTemp.NumRegistros(), 11);
    std::vector<std::string> opt;
    for (const auto& [a, n] : Optativas)
        opt.push_back(a);
    EXPECT_EQ(opt, (std::vector<std::string>{"REL", "VAL", "FRA", "REF", "CIU"}));
    EXPECT_EQ(Optativas[4].second, "Educaci\xF3n para la ciudadan\xED"
                                   "a");
    ASSERT_TRUE(MoverDerecha(Fila("CIU"), "ESO2"));
    EXPECT_EQ(Optativas.size(), 4u);
    EXPECT_FALSE(MoverDerecha(7, "ESO2"));
    EXPECT_EQ(DataMod->TablaAsigTemp.NumRegistros(), 12);

    ASSERT_TRUE(CrearGrupo({"", "D", "2D", "ESO", "2"}));
    EXPECT_EQ(Filas("Grup", {"ABREV", "ID", "N", "NIVEL", "CURSO", "GRUPO"}, "ABREV").back(), "2D|2|40|ESO|2|D");
    std::vector<std::string> lineas;
    for (const std::string& f : Filas("Asig", {"GRUP", "ASIG", "NHORAS", "SESI", "PROF"}))
        if (f.starts_with("2D|")) lineas.push_back(f);
    ASSERT_EQ(lineas.size(), 12u);
    EXPECT_EQ(lineas.front(), "2D|LEN|3|111|");
    EXPECT_EQ(lineas.back(), "2D|CIU|1|1|");
    // The names the document lacked come from the template, numbered in abbreviation order.
    const std::vector<std::string> nombres = Filas("NomAsg", {"N", "ABREV", "NOMBRE", "ESTILOFOND"});
    ASSERT_EQ(nombres.size(), 12u);
    EXPECT_EQ(nombres[0], "1|CIU|Educación para la ciudadanía|4");
    EXPECT_EQ(nombres[6], "7|LEN|Lengua|" + Filas("NomAsg", {"ESTILOFOND"})[6]);
    // Read back, the model has the group and its lines.
    LeerTablaNomAsg();
    LeerTablaAsig();
    LeerTablaGrup();
    EXPECT_STREQ(ListaGrupos[2].ABREV, "2D");
    int conGrupo = 0;
    for (int i = 0; i < NumAsignaturas; ++i)
        if (ListaAsignaturas[i].id == i && std::string(ListaAsignaturas[i].GRUP) == "2D") ++conGrupo;
    EXPECT_EQ(conGrupo, 12);
}

TEST_F(AnadirGrupo, LosHuecosDadosNoSeRepitenSalvoElDeUnGrupoBorrado) {
    Cargar2("2D");
    ASSERT_TRUE(CrearGrupo({"", "D", "2D", "ESO", "2"}));
    Cargar2("2E");
    ASSERT_TRUE(CrearGrupo({"", "E", "2E", "ESO", "2"}));
    EXPECT_EQ(Filas("Grup", {"ABREV", "ID"}, "ABREV"),
              (std::vector<std::string>{"1A|0", "1B|1", "2A|3", "2D|2", "2E|4"}));
    // Deleting 2D in the dialog gives its slot and lines back.
    TablaDatos grup(DataMod->FDConnection, "Grup", "N");
    grup.AntesDeBorrar = AntesDeBorrarGrupo;
    ASSERT_TRUE(grup.Abrir() && grup.Localizar("ABREV", "2D") && grup.Borrar());
    for (const std::string& f : Filas("Asig", {"GRUP"}))
        EXPECT_NE(f, "2D");
    Cargar2("2F");
    ASSERT_TRUE(CrearGrupo({"", "F", "2F", "ESO", "2"}));
    EXPECT_EQ(Filas("Grup", {"ABREV", "ID"}, "ABREV").back(), "2F|2");
}

TEST_F(AnadirGrupo, UnGrupoExistenteCargaSusLineasYCrearlasDeNuevoLasSustituye) {
    Cargar2("2A");
    // The group has no lines yet: every subject of its course is offered.
    EXPECT_EQ(DataMod->TablaAsigTemp.NumRegistros(), 0);
    EXPECT_EQ(Optativas.size(), 16u);
    ASSERT_TRUE(MoverDerecha(Fila("MAT"), "ESO2"));
    ASSERT_TRUE(MoverDerecha(Fila("LEN"), "ESO2"));
    ASSERT_TRUE(CrearGrupo({"", "A", "2A", "ESO", "2"}));
    ASSERT_TRUE(CrearGrupo({"", "A", "2A", "ESO", "2"}));
    EXPECT_EQ(Filas("Grup", {"ABREV"}).size(), 3u);
    std::vector<std::string> lineas;
    for (const std::string& f : Filas("Asig", {"GRUP", "ASIG", "ID"}))
        if (f.starts_with("2A|")) lineas.push_back(f);
    // An existing group's list is in subject order; the lines written first keep their slots reserved.
    EXPECT_EQ(lineas, (std::vector<std::string>{"2A|LEN|3", "2A|MAT|4"}));
    // Loaded again, the lines come back in subject order, and one goes back to the optional list.
    Cargar2("2A");
    TablaDatos& t = DataMod->TablaAsigTemp;
    ASSERT_EQ(t.NumRegistros(), 2);
    t.Primero();
    EXPECT_EQ(t.Campo("ASIG").Texto(), "LEN");
    ASSERT_TRUE(MoverIzquierda());
    EXPECT_EQ(Optativas.back(), (std::pair<std::string, std::string>{"LEN", "Lengua castellana y literatura"}));
}

} // namespace
