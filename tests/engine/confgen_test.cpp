/*
 * Saves the generation parameters to a ConfGen table in a new SQLite database and loads them back,
 * once with a NUMCICLOS column and once without it. The parameters are globals that GuardarConfGen
 * reads and CargarConfGen writes, so the test puts the defaults back between the two; values left
 * over from the save would otherwise pass for loaded ones. The fixture gives the test an empty
 * engine and frees it afterwards.
 */
#include "engine/confgen.h"
#include "motor_prueba.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ConfGen : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        ParametrosGeneracionPorDefecto();
    }
    void TearDown() override { LiberarMotor(); }
};

// ALTER is an SQL keyword, so that column name keeps its quotes inside the statement. NUMCICLOS is
// left out here because only one of the two passes adds it.
const char* const kColumnas =
    "N INTEGER, DESCRIP VARCHAR(60), TIPOGEN INTEGER, HUECOS INTEGER, PROHIB INTEGER, PREFER INTEGER, "
    "\"ALTER\" INTEGER, PONDER INTEGER, POTENCIA INTEGER, MOSTRARCAMB INTEGER, TIEMPOSESION INTEGER, "
    "TIEMPOPARADA INTEGER, MAXCOMBI INTEGER, ASIGPONDALTA VARCHAR(1), SESIMEDHORA INTEGER, "
    "CAMBIOEDIFCORTES INTEGER, MINSESPROF INTEGER, GNPROHIB VARCHAR(1), GNPREFER VARCHAR(1), "
    "GNPONDER VARCHAR(1), GNCONTIG VARCHAR(1), GNALTER VARCHAR(1)";

TEST_F(ConfGen, GuardarYCargarConYSinCiclos) {
    for (bool conCiclos : {true, false}) {
        std::string carpeta = NuevaCarpetaPrueba(conCiclos ? "confgen1" : "confgen2");
        ConexionSQLite con(UnirRuta(carpeta, "doc.db"));
        ASSERT_TRUE(con.Abrir(true));
        std::string columnas = kColumnas;
        if (conCiclos) columnas += ", NUMCICLOS INTEGER";
        ASSERT_TRUE(con.Ejecutar("CREATE TABLE ConfGen (" + columnas + ")"));
        TablaDatos tabla(con, "ConfGen", "N");
        ASSERT_TRUE(tabla.Abrir()) << tabla.UltimoError();

        ParametrosGeneracionPorDefecto();
        TipoGeneracion = 4;
        PesoHuecos = 70;
        NumCiclos = 9;
        AplicarEleccion(FamiliaCondicion::Contiguidad, 1, true);
        AplicarEleccion(FamiliaCondicion::Alternancia, 3, false);
        ASSERT_TRUE(GuardarConfGen(tabla, true)) << tabla.UltimoError();
        // The second row differs from the first in this weight, so reading 70 after Primero shows
        // that the first row was loaded and not the last one saved.
        PesoHuecos = 10;
        ASSERT_TRUE(GuardarConfGen(tabla, true));
        EXPECT_EQ(tabla.NumRegistros(), 2);
        EXPECT_EQ(tabla.Campo("N").Entero(), 2);
        EXPECT_EQ(tabla.Campo("DESCRIP").Texto(), "Nueva l\xednea 2");
        EXPECT_EQ(tabla.Campo("GNCONTIG").Texto(), "S");

        ParametrosGeneracionPorDefecto();
        ASSERT_TRUE(tabla.Primero());
        CargarConfGen(tabla);
        EXPECT_EQ(ConfGenActual, 1);
        EXPECT_EQ(TipoGeneracion, 4);
        EXPECT_EQ(PesoHuecos, 70);
        EXPECT_EQ(ContigIni, 2);
        EXPECT_EQ(ContigFin, 0); // stored as "Si"
        EXPECT_EQ(AlterIni, 3);
        // Without the column the 9 has nowhere to be stored, and the value after the load is the
        // default 5.
        EXPECT_EQ(NumCiclos, conCiclos ? 9 : 5);

        // Saving over the current row keeps its number and description.
        PesoPrefer = 40;
        ASSERT_TRUE(GuardarConfGen(tabla, false));
        EXPECT_EQ(tabla.NumRegistros(), 2);
        EXPECT_EQ(tabla.Campo("PREFER").Entero(), 40);
        EXPECT_EQ(tabla.Campo("DESCRIP").Texto(), "Nueva l\xednea 1");
    }
}

} // namespace
