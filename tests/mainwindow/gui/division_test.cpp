// The divider between the data-entry window and the solution panel, dragged
// with the mouse on the sample school: however far up it goes, the tab in
// front keeps the titles and a few rows of its grid in sight; "Ver solo
// Solución" still gives the solution the window.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modelo.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QMouseEvent>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class Division : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_TRUE(Marco());
        FijarPrincipal(ventana_.get());
        ASSERT_NO_FATAL_FAILURE(Activar());
        division_ = ventana_->findChild<QSplitter*>("SplitHor");
        ASSERT_TRUE(division_);
    }

    // The handle pressed, moved in steps by `dy` pixels and released.
    void Arrastrar(int dy) {
        QWidget* asa = division_->handle(1);
        const QPoint desde = asa->rect().center();
        QTest::mousePress(asa, Qt::LeftButton, {}, desde);
        for (int k = 1; k <= 4; ++k) {
            const QPoint p = desde + QPoint(0, dy * k / 4);
            QMouseEvent mover(QEvent::MouseMove, QPointF(p), asa->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(asa, &mover);
        }
        QTest::mouseRelease(asa, Qt::LeftButton, {}, desde + QPoint(0, dy));
        QApplication::processEvents();
    }

    // The rows of a grid wholly in sight inside the data panel.
    int FilasALaVista(RejillaEntrada* r) const {
        QWidget* panel = ventana_->PanelDat();
        int n = 0;
        for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
            const QRect celda = r->visualRect(r->Modelo()->index(f, 0));
            if (!r->viewport()->rect().contains(celda)) continue;
            if (r->viewport()->mapTo(panel, celda.bottomLeft()).y() < panel->height()) ++n;
        }
        return n;
    }

    QSplitter* division_ = nullptr;
};

TEST_F(Division, ArrastradaArribaDejaVerFilasDeLaRejilla) {
    const struct {
        const char* pestana;
        const char* rejilla;
    } casos[] = {
        {"TabAsig", "DBGridAsig"},
        {"TabNomAsg", "DBGridNomAsg"},
        {"TabProfes", "DBGridProfes"},
    };
    for (const auto& c : casos) {
        ASSERT_NO_FATAL_FAILURE(Pestana(c.pestana));
        RejillaEntrada* r = Rejilla(c.rejilla);
        ASSERT_TRUE(r && r->Modelo()->rowCount() > 5) << c.rejilla;
        const int antes = ventana_->PanelDat()->height();
        ASSERT_GE(FilasALaVista(r), 5) << c.rejilla;
        Arrastrar(-2000);
        EXPECT_LT(ventana_->PanelDat()->height(), antes) << c.pestana;
        EXPECT_GE(FilasALaVista(r), 3) << c.pestana << ": data panel " << ventana_->PanelDat()->height();
        // Dragged down again for the next tab.
        Arrastrar(2000);
    }
    // The layout button still gives the solution all but the last 80 pixels.
    auto* soloSolucion = ventana_->findChild<QToolButton*>("SBLayout3");
    ASSERT_TRUE(soloSolucion && soloSolucion->isVisible() && soloSolucion->isEnabled());
    QTest::mouseClick(soloSolucion, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_LT(ventana_->PanelDat()->height(), 80);
}

} // namespace
