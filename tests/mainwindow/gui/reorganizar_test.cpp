// "Reorganizar sistema" after a line replicated from the data-entry window,
// driven as a user does, the saved document read back: every placed session
// keeps its line and its slot.

#include "engine/regenerar.h"
#include "fixtures/documentos_prueba.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "platform/conexion.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_datos_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QMenu>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace {

// The places of the placed sessions of each line stored in a document, sorted.
std::map<int, std::vector<int>> PosicionesGuardadas(const std::string& ruta) {
    std::map<int, std::vector<int>> r;
    ConexionSQLite con(ruta);
    // A file that does not open yields an empty map; for the first reading the test's check of 253
    // lines then fails.
    if (!con.Abrir()) return r;
    SentenciaSQL s = con.Preparar("SELECT sesion FROM SOL");
    while (s.Siguiente()) {
        const std::string b = s.Blob(0);
        // The fields are copied from fixed offsets of RegSesion, so a blob of another size is
        // skipped before anything is read from it.
        if (b.size() != sizeof(RegSesion)) continue;
        std::int32_t linea, posicion;
        std::memcpy(&linea, b.data() + offsetof(RegSesion, linea), sizeof linea);
        std::memcpy(&posicion, b.data() + offsetof(RegSesion, posicion), sizeof posicion);
        // A row counts as placed only with a line from 0 to NINGUNO - 1 and a position of 0 or
        // more. A line without such a row gets no entry, so no list in the map is empty.
        if (linea >= 0 && linea < NINGUNO && posicion >= 0) r[linea].push_back(posicion);
    }
    // The query asks for no order, so sorting makes two readings comparable. Repeated positions
    // stay: two sessions of a line in one slot count as two.
    for (auto& [linea, posiciones] : r)
        std::sort(posiciones.begin(), posiciones.end());
    return r;
}

class ReorganizarVentana : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        // Stops here if the base set-up failed, since the lines below dereference ventana_.
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ConectarComandosGeneracion(*ventana_);
        FijarInterfaz(&interfaz_);
        // Built here and not with the fixture because it needs the window that the base SetUp
        // provides; hence the optional.
        ventanas_.emplace(*ventana_);
    }
    void TearDown() override {
        // The shared interface goes back first, so that the global one no longer points to
        // interfaz_ when the fixture is destroyed.
        FijarInterfaz(&InterfazDePrueba());
        ventanas_.reset();
        DesconectarComandosGeneracion();
        VentanaDatosPrueba::TearDown();
    }
    // A click on an item of a submenu of the grids' menu, once it has opened.
    void ElegirEnSubmenu(const char* submenu, const char* nombre) {
        // The entry that opens a submenu is found by the submenu's name plus "_accion", as in
        // "MReplicarLinea_accion".
        ASSERT_NO_FATAL_FAILURE(ElegirEnMenu((std::string(submenu) + "_accion").c_str()));
        auto* menu = Marco()->findChild<QMenu*>(submenu);
        ASSERT_TRUE(menu) << submenu;
        EsperarA([menu] { return menu->isVisible(); }, std::string("the submenu ") + submenu + " open");
        QAction* a = menu->findChild<QAction*>(nombre);
        ASSERT_TRUE(a && a->isEnabled()) << nombre;
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        QApplication::processEvents();
    }

    InterfazVentanasPrueba interfaz_;
    std::optional<VentanasGeneracionPrueba> ventanas_;
};

TEST_F(ReorganizarVentana, ReplicarLineaYReorganizarNoCambiaNingunaSesionDeLinea) {
    const std::string ruta = CopiaDocumentoPrueba("replicar-reorganizar.dat");
    ASSERT_FALSE(ruta.empty());
    // Read before the program opens the copy, so it holds the places as they were before any
    // command.
    const std::map<int, std::vector<int>> antes = PosicionesGuardadas(ruta);
    // Also keeps the final comparison from passing on an empty baseline.
    ASSERT_EQ(antes.size(), 253u);
    InterfazDePrueba().ResponderArchivo(ruta);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_TRUE(Marco());
    FijarPrincipal(ventana_.get());

    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    ASSERT_TRUE(asig);
    ModeloEntrada* m = asig->Modelo();
    auto texto = [m](int fila, const char* campo) {
        return m->index(fila, m->ColumnaDeCampo(campo)).data().toString().toStdString();
    };
    // Pins the line to be replicated, because the twelve new rows awaited below depend on which
    // line it is.
    ASSERT_EQ(texto(0, "ASIG") + " " + texto(0, "GRUP") + " " + texto(0, "PROF"), "BIO 1A TER");
    const int filas = m->rowCount();
    ClicDerecho(asig, m->index(0, m->ColumnaDeCampo("ASIG")));
    ASSERT_NO_FATAL_FAILURE(ElegirEnSubmenu("MReplicarLinea", "MReplicarLineaGrupos"));
    EsperarA([&] { return m->rowCount() == filas + 12; }, "the twelve replicated lines in the grid");

    // The list of removed sessions, were it shown, is read and closed.
    bool listaQuitadas = false;
    GuionVentanas g;
    // Registered before the command is chosen, so the window would be closed if it appeared and
    // the flag would record it.
    g.Siempre([] { return Visible("FormQuitadas"); },
              [&listaQuitadas] {
                  listaQuitadas = true;
                  PulsarEn("FormQuitadas", "BCancelar");
              });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MReorganizarSistema"));
    EsperarA(
        [] {
            // The wait accepts any count of removed sessions, so a status ending in "quitadas: 3."
            // fails at once in the exact comparison below instead of running out the time. The
            // list is tested for empty first because back() needs an element.
            return !InterfazDePrueba().Estados().empty() &&
                   InterfazDePrueba().Estados().back().find("Sistema reorganizado") != std::string::npos;
        },
        "the status \"Sistema reorganizado\"", SegundosEsperaLarga);
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "Sistema reorganizado; sesiones quitadas: 0.");
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
    EXPECT_FALSE(listaQuitadas);

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    // The file is read again only once the modified mark has dropped to 0.
    EsperarA([] { return DatosModificados == 0; }, "the document saved");
    const std::map<int, std::vector<int>> despues = PosicionesGuardadas(ruta);
    // The replicated lines have no placed sessions, so none of them may show up among the saved
    // places.
    for (const auto& [linea, posiciones] : despues)
        EXPECT_TRUE(antes.count(linea)) << "new line " << linea << " saved with " << posiciones.size()
                                        << " placed sessions";
    for (const auto& [linea, posiciones] : antes) {
        const auto it = despues.find(linea);
        // A line that vanished compares as an empty list, so the failure prints the slots it had.
        EXPECT_EQ(it == despues.end() ? std::vector<int>{} : it->second, posiciones) << "line " << linea;
    }
}

} // namespace
