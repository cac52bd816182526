#pragma once
// The main window with its document, generation and editing commands and the
// sample school opened from the menu; Generar() places every session and
// shows the first teacher's timetable in the solution window. A button
// clicked with the mouse in a window a script waits on, and the sessions of
// a saved document.

#include "engine/generacion.h"
#include "engine/parametros.h"
#include "engine/estadogeneracion.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/mainform.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/localizar.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The sessions of a saved document and how many of them are placed, read from its SOL rows.
inline CuentaSesiones LeerSol(const std::string& ruta) {
    CuentaSesiones c;
    ConexionSQLite con(ruta);
    EXPECT_TRUE(con.Abrir()) << ruta;
    SentenciaSQL s = con.Preparar("SELECT sesion FROM SOL");
    while (s.Siguiente()) {
        const std::string b = s.Blob(0);
        if (b.size() < 64) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        const auto posicion =
            static_cast<int32_t>(p[60] | p[61] << 8 | p[62] << 16 | static_cast<uint32_t>(p[63]) << 24);
        ++c.total;
        if (posicion >= 0) ++c.colocadas;
    }
    return c;
}

// The undo buttons' state as the Qt door gives it.
class InterfazSolucionPrueba : public InterfazVentanasPrueba {
public:
    void EstadoDeshacer(bool d, bool r) override {
        if (ventana) EstadoBotonesDeshacer(*ventana, d, r);
    }
    TMainForm* ventana = nullptr;
};

class VentanaSolucionPrueba : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        ConectarComandosGeneracion(*ventana_);
        ConectarComandosEdicion(*ventana_);
        interfaz_.ventana = ventana_.get();
        FijarInterfaz(&interfaz_);
        ventanas_.emplace(*ventana_);
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
        ReiniciarGeneracion();
        ParametrosGeneracionPorDefecto();
        ventana_->resize(1400, 1000);
        ventana_->show();
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    }
    void TearDown() override {
        FijarInterfaz(&InterfazDePrueba());
        ventanas_.reset();
        std::filesystem::current_path(actual_);
        DesconectarComandosEdicion();
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
        ReiniciarGeneracion();
        ventana_.reset();
        RestablecerModelo();
        modulo_.reset();
    }
    void Generar() {
        ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
        marco_ = ventana_->findChild<TMarcoSoluc*>("MarcoSoluc");
        ASSERT_NE(marco_, nullptr);
        marco_->findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
        rejilla_ = marco_->Rejilla(1);
        QApplication::processEvents();
    }
    // The viewport point `dx` pixels into slot `slot` (a whole-week slot) of
    // the current grid, in entity row `fila` for views 4 to 6; false when the
    // slot is not drawn.
    bool PuntoDe(int slot, int vista, int fila, int dx, QPointF& punto) {
        ParametrosDibujo p;
        p.conf = marco_->ConfCelda;
        p.filaSuperior = rejilla_->FilaSuperior();
        p.columnaIzquierda = rejilla_->ColumnaIzquierda();
        p.anchoVisible = rejilla_->viewport()->width();
        p.altoVisible = rejilla_->viewport()->height();
        int x = 0, y = 0;
        const int D = 2 * nHoras;
        const bool dibujada = PosicionDeFranja(marco_->Geometria(), p, vista, slot / D, slot % D, 0, fila, x, y);
        const double k = rejilla_->logicalDpiY() / 96.0;
        punto = QPointF((x + dx) * k, (y + 4) * k);
        return dibujada;
    }
    // The viewport point inside slot `slot` of the current teacher's grid.
    QPointF Punto(int slot) {
        QPointF punto;
        EXPECT_TRUE(PuntoDe(slot, 1, 0, 12, punto)) << slot;
        return punto;
    }
    bool Mostrada(int slot) { return Punto(slot).y() < rejilla_->viewport()->height() - 4; }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
    InterfazSolucionPrueba interfaz_;
    std::optional<VentanasGeneracionPrueba> ventanas_;
    TMarcoSoluc* marco_ = nullptr;
    RejillaSolucion* rejilla_ = nullptr;
};
