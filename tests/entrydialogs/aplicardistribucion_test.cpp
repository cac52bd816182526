// "Actualizar/Primera/Quitar" on a small school with one flexible connection:
// the placed sessions, the fresh layout and the rebuilt sessions.

#include "entrydialogs/districonex.h"

#include "checks/asignaclav.h"
#include "checks/conexiones.h"
#include "checks/tablasdocumento.h"
#include "constructor/constructor_documento.h"
#include "engine/regenerar.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int C = 3;

class AplicarDistribucion : public ::testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        const std::string programa = NuevaCarpetaPrueba("programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(programa, CarpetaSuministrada(), error)) << error;
        CarpetaPrograma = programa;
        modulo_ = std::make_unique<TDataMod>(programa);
        ASSERT_TRUE(ReiniciarBasesTrabajo());

        // Four options of one subject each, two per level, two sessions each.
        ConstructorDocumento d;
        std::vector<int> lineas;
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            d.NombreAsig("OP" + n);
            d.Profesor("P" + n);
            d.Grupo("G" + n, "4ESO", "4", n);
            lineas.push_back(d.Linea("OP" + n, "G" + n, "P" + n, "", "2", "11"));
        }
        d.ConexionFlexible(C, lineas, {1, 1, 2, 2}, "11");
        d.CargarEnModelo();
        DatosCargados = 1;
        ASSERT_TRUE(ReescribirTablasEntidades(0));
        DataMod->TablaConex.Abrir();
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
        ASSERT_EQ(Regenerar(), 1);
        primera_ = Tabla();
    }
    void TearDown() override {
        modulo_.reset();
        RestablecerModelo();
    }

    // The lines of the table, row by row, as "l,l,l|l,l,l" (-1 empty).
    static std::string Tabla() {
        const RegConexion& r = ListaConexiones[C];
        std::string s;
        for (int f = 0; f < r.filas; ++f) {
            if (f) s += '|';
            for (int k = 0; k < 6 && k < r.columnas; ++k) {
                const int l = r.celdas[f * r.columnas + k].linea;
                s += (k ? "," : "") + std::to_string(l == NINGUNO ? -1 : l);
            }
        }
        return s;
    }
    // The first session of the connection in row 0, column k.
    static int SesionEn(int fila, int columna) {
        for (int s = 0; s <= UltimaSesion; ++s)
            if (ListaSesiones[s].conexionFlex == C && ListaSesiones[s].fila == fila &&
                ListaSesiones[s].columna == columna)
                return s;
        return -1;
    }

    std::unique_ptr<TDataMod> modulo_;
    std::string primera_;
    NucleoDistriConex panel_;
};

TEST_F(AplicarDistribucion, ConSesionesColocadasPreguntaYNoDejaTodoIgual) {
    const int s = SesionEn(0, 0);
    ASSERT_GE(s, 0);
    PonerCadena(s, 8);
    ASSERT_EQ(ListaSesiones[s].posicion, 8);
    panel_.MostrarConexion(C);
    InterfazDePrueba().Esperar("Hay sesiones colocadas en esta conexi", IDNO);
    panel_.BActDistribSesClick();
    EXPECT_EQ(ListaSesiones[s].posicion, 8);
    EXPECT_EQ(Tabla(), primera_);
}

// A dragged session reaches the sessions when the distribution is applied
// with no change of the data pending: the table stays as the user left it.
TEST_F(AplicarDistribucion, SinCambiosPendientesSeAplicaLaTablaArrastrada) {
    const int s = SesionEn(0, 0);
    PonerCadena(s, 8);
    panel_.MostrarConexion(C);
    const RegConexion& r = ListaConexiones[C];
    const int linea = r.celdas[0].linea;
    panel_.IniciarArrastre(2, 0);
    ASSERT_EQ(panel_.ColumnaArrastre, -1); // a placed session does not move

    InterfazDePrueba().Esperar("Hay sesiones colocadas en esta conexi", IDYES);
    panel_.BActDistribSesClick();
    for (int k = 0; k <= UltimaSesion; ++k)
        EXPECT_LT(ListaSesiones[k].posicion, 0);
    EXPECT_EQ(Tabla(), primera_);

    // Now free: dragged after the last used column, then applied.
    panel_.MostrarConexion(C);
    panel_.IniciarArrastre(2, 0);
    ASSERT_TRUE(panel_.Soltar(20));
    const std::string arrastrada = Tabla();
    ASSERT_NE(arrastrada, primera_);
    EXPECT_EQ(ClavesPendientes, 0);
    panel_.BActDistribSesClick();
    EXPECT_EQ(Tabla(), arrastrada);
    EXPECT_EQ(ConexionRecalculada, NINGUNO);
    EXPECT_EQ(HayErrores, 0);
    const int movida = SesionEn(0, 4);
    ASSERT_GE(movida, 0);
    EXPECT_EQ(ListaSesiones[movida].linea, linea);
    EXPECT_EQ(panel_.DistribucionVigente, 0);
}

// With a change of the data pending the connection is laid out afresh: its first distribution.
TEST_F(AplicarDistribucion, ConCambiosPendientesVuelveLaPrimeraDistribucion) {
    panel_.MostrarConexion(C);
    panel_.IniciarArrastre(2, 0);
    ASSERT_TRUE(panel_.Soltar(20));
    ASSERT_NE(Tabla(), primera_);
    // Without the panel the next layout keeps what the user made.
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    ASSERT_NE(Tabla(), primera_);

    ClavesPendientes = 1;
    panel_.BActDistribSesClick();
    EXPECT_EQ(Tabla(), primera_);
    EXPECT_EQ(ClavesPendientes, 0);
    EXPECT_EQ(ConexionRecalculada, NINGUNO);
    EXPECT_GE(SesionEn(0, 0), 0);
    EXPECT_LT(SesionEn(0, 4), 0);
}

// The user's distribution and "Fijar" are the document's with the next save.
TEST_F(AplicarDistribucion, LaDistribucionDelUsuarioSeGuardaConElDocumento) {
    panel_.MostrarConexion(C);
    panel_.IniciarArrastre(2, 0);
    ASSERT_TRUE(panel_.Soltar(20));
    panel_.CBFijarConexClick(true);
    EXPECT_EQ(DatosModificados, 1);
    const std::string arrastrada = Tabla();
    const std::string ruta = NuevaCarpetaPrueba("documentos") + "/escuela.dat";
    ASSERT_TRUE(SalvarDocumento(ruta.c_str()));

    ASSERT_TRUE(ReiniciarBasesTrabajo());
    AbrirDocumento(ruta);
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(ListaConexiones[C].flex, 2);
    EXPECT_EQ(Tabla(), arrastrada);
    EXPECT_NE(arrastrada, primera_);
}

} // namespace
