/*
 * Gives a set of globals from across the program values unlike their defaults, calls
 * RestablecerTodo once and checks that each is back. Most expected values are written out; the
 * panels and the main window are compared with the pointers read before the changes. The
 * translation callback is checked by its effect, through a form translated after the reset.
 */
#include "engine/generacion.h"
#include "entry/gui/fichaentidad.h"
#include "entry/gui/panelesdatos.h"
#include "entry/marcodatos.h"
#include "entrydialogs/anadirgrupo.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/panelesdatos.h"
#include "entrydialogs/gui/planti.h"
#include "exchange/legado.h"
#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/restablecer.h"
#include "mainwindow/gui/traducir.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "printing/impresion.h"
#include "shell/documento.h"
#include "solution/editorsesion.h"
#include "solution/listados.h"
#include "solution/permutar.h"
#include "solution/rejilla.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counted outside the test because Registrar is a plain function and can capture nothing.
int registrados = 0;
void Registrar(QWidget*) {
    ++registrados;
}

// One global of every folder with a reset, and of each gui/ folder with one,
// changed; the one call from the top puts them all back.
TEST(Restablecer, LaLlamadaDeArribaLlegaATodasLasCarpetas) {
    // Both pointers are read before anything changes, so the test assumes nothing about what was
    // installed at the start.
    PanelesDatos* panelesDefecto = Paneles();
    VentanaPrincipal* principalDefecto = Principal();
    VentanaPrincipal principal;

    SesionesDesplazadas[0] = 7;
    EsperaCopiaBak = 1;
    ConexionMostrada = 3;
    TotalHuecosProf = 9;
    ListaPermutar[1].sesion = 4;
    Intercambio.Dia1 = 2;
    FranjaActual = 5;
    CamposOrden[0] = "GRUP";
    LineasModificadas = 1;
    ColorUltimaImpresion = true;
    // The address of a local: the reset must drop it before the test returns and the object dies.
    FijarPrincipal(&principal);
    wwIntl1.SearchDialog.SearchByLabel = "otro";
    InstalarPanelesDatos([] { return nullptr; });
    MostrarFormColor = [](TFormColor&) { return 1; };
    FijarRegistroTraducciones(Registrar);
    Optativas.emplace_back("MUS", "Música");
    AbrevGrupoActual = "1A";
    TMarcoPlanti::PedirNombre = [](QWidget*) { return QString(); };
    RutaSolucion = "/tmp/x.sol";
    // The opposite case from the callbacks above: this one is emptied here, and the reset must put
    // a callable one back.
    AbrirEnNavegador = nullptr;
    CaracteresSustituidos = 3;

    RestablecerTodo();

    EXPECT_EQ(SesionesDesplazadas[0], -1);
    EXPECT_EQ(EsperaCopiaBak, 1000);
    EXPECT_EQ(ConexionMostrada, NINGUNO);
    EXPECT_EQ(TotalHuecosProf, 0);
    EXPECT_EQ(ListaPermutar[1].sesion, -1);
    EXPECT_EQ(Intercambio.Dia1, 0);
    EXPECT_EQ(FranjaActual, 0);
    EXPECT_EQ(CamposOrden[0], "ABREV");
    // Element 7 was not changed above; it checks a further entry of the default order besides the
    // restored first one.
    EXPECT_EQ(CamposOrden[7], "ASIG");
    EXPECT_EQ(LineasModificadas, 0);
    EXPECT_FALSE(ColorUltimaImpresion);
    EXPECT_EQ(Principal(), principalDefecto);
    // A newly built TextosIntl supplies the default, so the label's text is not repeated here.
    EXPECT_EQ(wwIntl1.SearchDialog.SearchByLabel, TextosIntl{}.SearchDialog.SearchByLabel);
    EXPECT_EQ(Paneles(), panelesDefecto);
    EXPECT_FALSE(MostrarFormColor);
    EXPECT_TRUE(Optativas.empty());
    EXPECT_TRUE(AbrevGrupoActual.empty());
    EXPECT_FALSE(TMarcoPlanti::PedirNombre);
    EXPECT_EQ(RutaSolucion, "");
    EXPECT_TRUE(AbrirEnNavegador);
    EXPECT_EQ(CaracteresSustituidos, 0);
    QWidget form;
    form.setObjectName("FormPrueba");
    // A count still at 0 after this call shows that the reset removed Registrar.
    TraducirFormQt(&form);
    EXPECT_EQ(registrados, 0);
}

} // namespace
