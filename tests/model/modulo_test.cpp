/*
 * Checks the data module, which holds four SQLite connections and the table objects bound to them.
 * Building it merely sets the paths under the given folder; files are opened later, when a table
 * or connection is. The first module built is reachable through the global DataMod. The tests go
 * from paths and bindings, which need no database, to emptying a table, which needs a prepared
 * folder.
 */
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

namespace {

// Nothing may be opened on creation, so the folder needs no databases in it yet.
TEST(DataMod, CreacionSoloApuntaLasConexiones) {
    std::string carpeta = NuevaCarpetaPrueba("Horarios");
    TDataMod modulo(carpeta);
    EXPECT_EQ(DataMod, &modulo);
    EXPECT_EQ(modulo.FDConnection.Ruta(), carpeta + "/zarvis.db");
    EXPECT_EQ(modulo.FDConnectionTemp.Ruta(), carpeta + "/zarvistemp.db");
    EXPECT_EQ(modulo.FDConnectionPlanti.Ruta(), carpeta + "/plantillas/zarvispl.db");
    EXPECT_EQ(modulo.FDConnectionDep.Ruta(), carpeta + "/Departamentos/ZarvisDep.db");
    for (ConexionSQLite* c :
         {&modulo.FDConnection, &modulo.FDConnectionTemp, &modulo.FDConnectionPlanti, &modulo.FDConnectionDep})
        EXPECT_FALSE(c->Abierta());
    EXPECT_EQ(modulo.CargaMasiva, 0);
    EXPECT_EQ(modulo.Recorriendo, 0);
    EXPECT_EQ(modulo.Sincronizando, 0);
    EXPECT_EQ(modulo.NNuevo, 0);
    EXPECT_EQ(modulo.FilaEnAlta, -1);
    // A second module does not take the place of the first.
    {
        // The inner block ends the second module's life, so the check after it proves that neither
        // its creation nor its destruction disturbs the global pointer.
        TDataMod otro(carpeta);
        EXPECT_EQ(DataMod, &modulo);
    }
    EXPECT_EQ(DataMod, &modulo);
}

// Each row ties a table object to its database, its SQL name and the index that orders it; an
// empty index name means no index is set.
TEST(DataMod, TablasConSuBaseYSuIndice) {
    TDataMod modulo(NuevaCarpetaPrueba("tablas"));
    struct Caso {
        TablaDatos* tabla;
        ConexionSQLite* conexion;
        const char* nombre;
        const char* indice;
    } casos[] = {
        {&modulo.TablaNomAsg, &modulo.FDConnection, "NomAsg", "N"},
        {&modulo.TablaAsigEstruct, &modulo.FDConnection, "Asig", "PROF"},
        {&modulo.TablaConfGen, &modulo.FDConnection, "ConfGen", "N"},
        {&modulo.TablaIncidencias, &modulo.FDConnectionTemp, "Inciden", "NASIG"},
        {&modulo.TablaErrores, &modulo.FDConnectionTemp, "Errores", ""},
        {&modulo.TablaSTOcup, &modulo.FDConnectionTemp, "StOcup", "ABREV"},
        {&modulo.TablaNivCurPl, &modulo.FDConnectionPlanti, "NivCurPl", "NIVCUR"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.tabla->Conexion(), c.conexion) << c.nombre;
        EXPECT_EQ(c.tabla->Nombre(), c.nombre);
        EXPECT_EQ(c.tabla->Indice(), c.indice) << c.nombre;
    }
    // Counts the tables per connection, which catches one bound to the wrong database even if it
    // is not listed above. The totals, 18 + 21 + 5 + 0 = 44, have to be updated when a table is
    // added.
    int porConexion[4] = {};
    for (int i = 0; i < TDataMod::NumTablas; ++i) {
        ConexionSQLite* c = modulo.Tablas(i)->Conexion();
        porConexion[c == &modulo.FDConnection         ? 0
                    : c == &modulo.FDConnectionTemp   ? 1
                    : c == &modulo.FDConnectionPlanti ? 2
                                                      : 3]++;
    }
    EXPECT_EQ(porConexion[0], 18);
    EXPECT_EQ(porConexion[1], 21);
    EXPECT_EQ(porConexion[2], 5);
    EXPECT_EQ(porConexion[3], 0);
    // One past the last table gives null instead of reading beyond the array.
    EXPECT_EQ(modulo.Tablas(TDataMod::NumTablas), nullptr);

    // The fixed fields of the lines grids, labelled for the grid.
    CampoDatos& nalum = modulo.TablaAsigEstruct.Campo("NALUM");
    EXPECT_EQ(nalum.Etiqueta(), "N\xBA~"
                                "Alum");
    EXPECT_FALSE(modulo.TablaAsigEstruct.Campo("CUAD").Visible());
    EXPECT_EQ(modulo.TablaNomAsgList.Campo(0).Nombre(), "ABREV");
    EXPECT_EQ(modulo.TablaNomAsgList.Campo("NOMBRE").Ancho(), 60);
}

TEST(DataMod, VaciarTablaBorraTodoYRespetaSiEstabaAbierta) {
    std::string carpeta = NuevaCarpetaPrueba("vaciar");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    // The table is opened from zarvistemp.db in the folder itself, so the reference copy is put
    // there before the module is used.
    ASSERT_TRUE(CopiarArchivo(UnirRuta(carpeta, "dbrefer/zarvistemp.db"), UnirRuta(carpeta, "zarvistemp.db")));
    TDataMod modulo(carpeta);
    TablaDatos& t = modulo.TablaIncidencias;
    ASSERT_TRUE(t.Abrir()) << t.UltimoError();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(t.Anadir());
        t.Campo("NASIG").PonerEntero(i);
        ASSERT_TRUE(t.Grabar());
    }
    // The rows hold NASIG 0 to 3, so the filter leaves one visible and hides three. Emptying only
    // what the filter shows would leave those three behind.
    ASSERT_TRUE(t.FijarFiltro(FiltroDatos::Igual("NASIG", "2")));
    ASSERT_TRUE(t.FijarFiltrado(true));
    ASSERT_EQ(t.NumRegistros(), 1);
    ASSERT_TRUE(modulo.VaciarTabla(t));
    EXPECT_TRUE(t.Abierta());
    // The filter has to be off before counting, or hidden survivors would go unnoticed.
    ASSERT_TRUE(t.FijarFiltrado(false));
    EXPECT_EQ(t.NumRegistros(), 0) << "the rows hidden by the filter go too";

    ASSERT_TRUE(t.Anadir());
    t.Campo("NASIG").PonerEntero(9);
    ASSERT_TRUE(t.Grabar());
    // The second round starts from a closed table: VaciarTabla must still empty it, and leave it
    // closed.
    t.Cerrar();
    ASSERT_TRUE(modulo.VaciarTabla(t));
    EXPECT_FALSE(t.Abierta());
    ASSERT_TRUE(t.Abrir());
    EXPECT_EQ(t.NumRegistros(), 0);
}

} // namespace
