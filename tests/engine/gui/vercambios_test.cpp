// The change-review dialog over its widgets: a manual change with its
// messages and mini timetables, an impossible one, and the engine's
// combinations stepped through.

#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "engine/gui/vercambios.h"
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "support/esperar_prueba.h"
#include "support/pantalla_virtual_prueba.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Drives the change-review dialog by its buttons over a tiny timetable kept in the engine's
// globals, then checks the code it returns and the globals it leaves. The manual tests fill a
// DatosVerCambios through Analizar and open mode 1; the others write rows straight into
// TablaCombinaciones and open mode 2. Either way Mostrar opens the dialog and runs the checks
// while it is on screen. The screen-fit check has two halves, told apart by whether the
// environment variable named here is set.
const char* const Hijo = "ZARVIS_CAMBIOS_HIJO";

class VerCambios : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        NuevoGrupo("1A");
        NuevoGrupo("1B");
        Profesor("P1");
        Profesor("P2");
        // Both sessions belong to P1 but to different groups, so moving mover to slot 2, where
        // ocupa is placed below, clashes through the teacher alone.
        mover = Cadena(Linea("MAT", "1A", "P1"));
        ocupa = Cadena(Linea("FIS", "1B", "P1"));
        UltimaSesion = ocupa;
        Colocar(ocupa, 2);
        GanchosDeMotor().DialogoVerCambios = EjecutarVerCambios;
    }
    void TearDown() override {
        // The hook is global and outlives the fixture, so it is taken out here before the engine
        // is released.
        GanchosDeMotor().DialogoVerCambios = nullptr;
        LiberarMotor();
    }
    // Analyses moving `mover` to slot 2 into d.
    void Analizar(DatosVerCambios& d) {
        ReiniciarTablaCombinaciones(1);
        EdicionSesion.Sesion = mover;
        // A local array starts with indeterminate values, so each of the 80 entries is set to -1
        // before the analysis gets it.
        int lista[80];
        for (int& v : lista)
            v = -1;
        // These two results are dropped; a test that needs the verdict reads d.Imposible.
        int imposible = 0, aviso = 0;
        AnalizarMovimiento(d, 2, imposible, aviso, lista);
    }
    // Runs f on the dialog once it is shown, then shows it.
    int Mostrar(DatosVerCambios& d, int modo, std::function<void(TFormVerCambios&)> f) {
        // The script is registered before the dialog opens because MostrarDialogoCambios returns
        // only with the dialog's result. So f must end by closing the dialog, with a button or
        // close(). An ASSERT inside f leaves f alone, not the whole test.
        GuionVentanas g(SegundosEspera);
        g.Cuando(
            "the change review", [] { return FormVerCambios && FormVerCambios->isVisible(); },
            [f] { f(*FormVerCambios); });
        const int r = MostrarDialogoCambios(d, modo);
        EXPECT_TRUE(g.Terminado()) << "the change review did not open";
        return r;
    }
    int mover = 0, ocupa = 0;
};

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; a missing button is
// reported by name before the caller uses the pointer.
QPushButton* Boton(QWidget& w, const char* nombre) {
    auto* b = w.findChild<QPushButton*>(nombre);
    EXPECT_NE(b, nullptr) << nombre;
    return b;
}

TEST_F(VerCambios, CambioManualConMensajesYMiniHorarios) {
    DatosVerCambios d;
    Analizar(d);
    const int r = Mostrar(d, 1, [](TFormVerCambios& f) {
        auto* lista = f.findChild<QListWidget*>("ListBox");
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->count(), 3);
        EXPECT_TRUE(lista->item(0)->text().startsWith("Para poner MAT"));
        EXPECT_TRUE(Boton(f, "BPoner")->isVisible());
        EXPECT_FALSE(Boton(f, "BAlto")->isVisible());
        EXPECT_FALSE(Boton(f, "BSiguiente")->isVisible());
        EXPECT_FALSE(Boton(f, "BPonerDesplazadas")->isVisible()) << "two moves only";
        EXPECT_FALSE(f.findChild<QTableWidget*>("StringGridCambios")->isVisible());
        // P1, the groups 1A and 1B.
        EXPECT_NE(f.findChild<QWidget*>("Rejilla1000"), nullptr);
        EXPECT_NE(f.findChild<QWidget*>("Rejilla2000"), nullptr);
        EXPECT_NE(f.findChild<QWidget*>("Rejilla2001"), nullptr);
        // 1001 would be P2, who teaches neither session and so gets no mini timetable.
        EXPECT_EQ(f.findChild<QWidget*>("Rejilla1001"), nullptr);
        auto* titulo = f.findChild<QLabel*>("Titulo1000");
        ASSERT_NE(titulo, nullptr);
        EXPECT_TRUE(titulo->text().startsWith(" (P1)-"));
        Boton(f, "BPoner")->click();
    });
    EXPECT_EQ(r, COMB_APLICAR);
    EXPECT_EQ(CombinacionActual, COMB_APLICAR);
    EXPECT_EQ(SesionesDesplazadas[0], ocupa);
    // The cell gives the last link of the chain, so the comparison is with UltimaDeCadena(mover)
    // and not with mover. In group 1B, slot 2, where ocupa stood, gives -2, while slot 4 gives -1.
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 0, 2), UltimaDeCadena(mover));
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 1, 2), -2);
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 1, 4), -1);
}

TEST_F(VerCambios, UnCambioImposibleSoloOfreceNoPoner) {
    // Has to come before Analizar, which reads the state: with ocupa fixed in slot 2, P1 cannot be
    // freed there and d.Imposible becomes 1.
    ListaSesiones[ocupa].estado = ESTADO_FIJA;
    DatosVerCambios d;
    Analizar(d);
    ASSERT_EQ(d.Imposible, 1);
    const int r = Mostrar(d, 1, [](TFormVerCambios& f) {
        EXPECT_FALSE(Boton(f, "BPoner")->isVisible());
        EXPECT_FALSE(Boton(f, "BPonerDesplazadas")->isVisible());
        EXPECT_TRUE(Boton(f, "BNoPoner")->isVisible());
        f.close();
    });
    EXPECT_EQ(r, 2) << "closing counts as \"No poner\"";
}

TEST_F(VerCambios, LasCombinacionesDelMotorSeRecorren) {
    ReiniciarTablaCombinaciones(0);
    for (int fila = 0; fila < 3; ++fila) {
        RegCombinacion& c = TablaCombinaciones[fila];
        // Rows 0, 1 and 2 carry slots 4, 6 and 8, with values 1.0, 2.0 and 3.0; the final 2 is the
        // slot where SetUp placed ocupa.
        c.movimientos[0] = {ocupa, 4 + 2 * fila, 2};
        c.numMovimientos = 1;
        c.valor = static_cast<float>(fila + 1);
    }
    // The rows were written by hand, so their count must be too; LCombinaciones ends with it.
    NumCombinaciones = 3;
    DatosVerCambios d;
    const int r = Mostrar(d, 2, [](TFormVerCambios& f) {
        EXPECT_FALSE(Boton(f, "BPonerDesplazadas")->isVisible());
        EXPECT_TRUE(f.findChild<QLabel*>("LCombinaciones")->text().endsWith(" 3"));
        auto* tabla = f.findChild<QTableWidget*>("StringGridCambios");
        ASSERT_NE(tabla, nullptr);
        EXPECT_EQ(tabla->item(1, 1)->text(), "FIS");
        Boton(f, "BAnterior")->click(); // nothing before the first
        EXPECT_EQ(CombinacionActual, 0);
        Boton(f, "BUltima")->click();
        EXPECT_EQ(CombinacionActual, 2);
        // Already on the last row, so the index stays at 2. The next step back leads to index 1,
        // whose value is 2.0 and which LActual, counting from one, shows as 2.
        Boton(f, "BSiguiente")->click();
        EXPECT_EQ(CombinacionActual, 2);
        Boton(f, "BAnterior")->click();
        EXPECT_EQ(f.findChild<QLabel*>("labValor")->text(), "2.0");
        EXPECT_TRUE(f.findChild<QLabel*>("LActual")->text().endsWith(" 2"));
        Boton(f, "BPoner")->click();
    });
    EXPECT_EQ(r, -1);
}

// On the screens of small laptops, under a real window manager, the review
// shows whole in both modes: its frame, with the title bar's buttons, inside
// the screen's free area, and the colour key whole inside the window.
TEST(VerCambiosPantalla, EnteraEnPantallasPequenas) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that runs on the virtual display";
    std::string falta;
    if (!HayPantallaVirtual(&falta)) GTEST_SKIP() << falta << " is not installed";
    for (const char* pantalla : {"1280x720", "1366x768"}) {
        SCOPED_TRACE(pantalla);
        // The other half is chosen by its name as text, so renaming that fixture or test means
        // changing this string as well.
        EjecutarEnPantallaVirtual(Hijo, NuevaCarpetaPrueba("cambios"), pantalla, "VerCambios.EnteraEnPantalla", 1);
    }
}

TEST_F(VerCambios, EnteraEnPantalla) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by VerCambiosPantalla on a virtual display";
    for (int modo : {1, 2}) {
        SCOPED_TRACE(modo);
        DatosVerCambios d;
        if (modo == 1) {
            Analizar(d);
        } else {
            // The engine's combinations, with figures as wide as a large school gives.
            ReiniciarTablaCombinaciones(0);
            // The same row also goes to COMB_ESTADO, so both rows hold six-digit figures and the
            // labels are measured at their widest.
            RegCombinacion& c = TablaCombinaciones[0];
            c.movimientos[0] = {ocupa, 4, 2};
            c.numMovimientos = 1;
            c.huecos = c.valor = 123456.0f;
            TablaCombinaciones[COMB_ESTADO] = c;
            NumCombinaciones = 1;
        }
        const int r = Mostrar(d, modo, [](TFormVerCambios& f) {
            // Once the window manager has framed it.
            EsperarA([&f] { return f.windowHandle() && f.windowHandle()->isExposed() && MarcoDeVentana(&f).isValid(); },
                     "the change review framed on screen");
            const QRect libre = f.screen()->availableGeometry();
            const QRect marco = MarcoDeVentana(&f);
            EXPECT_TRUE(libre.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x"
                                               << marco.height() << " in " << libre.width() << "x" << libre.height();
            for (const char* nombre : {"LDestino", "LOrigen", "LOrigenyDestino", "labValor"}) {
                auto* l = f.findChild<QLabel*>(nombre);
                ASSERT_NE(l, nullptr) << nombre;
                // A label's own position is relative to its parent widget, so it is mapped to the
                // dialog before being compared with the dialog's rectangle.
                const QRect en(l->mapTo(&f, QPoint(0, 0)), l->size());
                EXPECT_TRUE(f.rect().contains(en)) << nombre;
                // A label can lie inside the window and still be squeezed; a width below its size
                // hint would cut the text.
                EXPECT_GE(l->width(), l->sizeHint().width()) << nombre;
            }
            QPushButton* no = Boton(f, "BNoPoner");
            QTest::mouseClick(no, Qt::LeftButton, {}, no->rect().center());
        });
        EXPECT_EQ(r, 2);
    }
}

} // namespace
