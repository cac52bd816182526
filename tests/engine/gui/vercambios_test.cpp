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
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

class VerCambios : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        NuevoGrupo("1A");
        NuevoGrupo("1B");
        Profesor("P1");
        Profesor("P2");
        mover = Cadena(Linea("MAT", "1A", "P1"));
        ocupa = Cadena(Linea("FIS", "1B", "P1"));
        UltimaSesion = ocupa;
        Colocar(ocupa, 2);
        GanchosDeMotor().DialogoVerCambios = EjecutarVerCambios;
    }
    void TearDown() override {
        GanchosDeMotor().DialogoVerCambios = nullptr;
        LiberarMotor();
    }
    // Analyses moving `mover` to slot 2 into d.
    void Analizar(DatosVerCambios& d) {
        ReiniciarTablaCombinaciones(1);
        EdicionSesion.Sesion = mover;
        int lista[80];
        for (int& v : lista)
            v = -1;
        int imposible = 0, aviso = 0;
        AnalizarMovimiento(d, 2, imposible, aviso, lista);
    }
    // Runs f on the dialog once it is shown, then shows it.
    int Mostrar(DatosVerCambios& d, int modo, std::function<void(TFormVerCambios&)> f) {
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
        EXPECT_EQ(f.findChild<QWidget*>("Rejilla1001"), nullptr);
        auto* titulo = f.findChild<QLabel*>("Titulo1000");
        ASSERT_NE(titulo, nullptr);
        EXPECT_TRUE(titulo->text().startsWith(" (P1)-"));
        Boton(f, "BPoner")->click();
    });
    EXPECT_EQ(r, COMB_APLICAR);
    EXPECT_EQ(CombinacionActual, COMB_APLICAR);
    EXPECT_EQ(SesionesDesplazadas[0], ocupa);
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 0, 2), UltimaDeCadena(mover));
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 1, 2), -2);
    EXPECT_EQ(BuscarMovimientoEnCelda(ListaGrupos, 1, 4), -1);
}

TEST_F(VerCambios, UnCambioImposibleSoloOfreceNoPoner) {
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
        c.movimientos[0] = {ocupa, 4 + 2 * fila, 2};
        c.numMovimientos = 1;
        c.valor = static_cast<float>(fila + 1);
    }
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
        Boton(f, "BSiguiente")->click();
        EXPECT_EQ(CombinacionActual, 2);
        Boton(f, "BAnterior")->click();
        EXPECT_EQ(f.findChild<QLabel*>("labValor")->text(), "2.0");
        EXPECT_TRUE(f.findChild<QLabel*>("LActual")->text().endsWith(" 2"));
        Boton(f, "BPoner")->click();
    });
    EXPECT_EQ(r, -1);
}

} // namespace
