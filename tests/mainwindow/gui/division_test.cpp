// The divider between the data-entry window and the solution panel on the
// sample school: however far up it is dragged, and whatever brings it there
// (another tab, a smaller window, the layout buttons, a document opened, a
// larger font), the tab in front keeps the titles and a few rows of its grid
// in sight; "Ver solo Solución" still gives the solution the window.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modelo.h"
#include "shell/configuracion.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QComboBox>
#include <QLineEdit>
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
        ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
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

    // The rows of a grid wholly in sight inside the data panel (whatever
    // columns are hidden or scrolled aside).
    int FilasALaVista(RejillaEntrada* r) const {
        QWidget* panel = ventana_->PanelDat();
        int n = 0;
        for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
            const int arriba = r->rowViewportPosition(f), abajo = arriba + r->rowHeight(f) - 1;
            if (r->isRowHidden(f) || arriba < 0 || abajo >= r->viewport()->height()) continue;
            if (r->viewport()->mapTo(panel, QPoint(0, abajo)).y() < panel->height()) ++n;
        }
        return n;
    }

    // The tab in front is not squeezed below its least height, and every grid
    // of it, the record list and the lines beside it alike, shows three rows
    // or all it has.
    void ComprobarFilas() {
        QWidget* pagina = Marco()->findChild<QTabWidget*>("PageControl")->currentWidget();
        EXPECT_GE(pagina->height(), pagina->minimumSizeHint().height()) << pagina->objectName().toStdString();
        int rejillas = 0;
        for (RejillaEntrada* r : pagina->findChildren<RejillaEntrada*>()) {
            if (!r->isVisible()) continue;
            ++rejillas;
            EXPECT_GE(FilasALaVista(r), std::min(r->Modelo()->rowCount(), 3))
                << r->objectName().toStdString() << ": data panel " << ventana_->PanelDat()->height()
                << ", the tab needs " << Marco()->AltoMinimoPagina();
        }
        EXPECT_GT(rejillas, 0) << pagina->objectName().toStdString();
    }

    // A click on one of the layout buttons ("SBLayout1" data and solution, "SBLayout3" solution only).
    void Disposicion(const char* nombre) {
        auto* boton = ventana_->findChild<QToolButton*>(nombre);
        ASSERT_TRUE(boton && boton->isVisible() && boton->isEnabled()) << nombre;
        QTest::mouseClick(boton, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The main window resized as the desktop does it.
    void Redimensionar(int ancho, int alto) {
        ventana_->resize(ancho, alto);
        QApplication::processEvents();
        QApplication::processEvents();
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
        ComprobarFilas();
        // Dragged down again for the next tab.
        Arrastrar(2000);
    }
    // The layout button still gives the solution all but the last 80 pixels.
    auto* soloSolucion = ventana_->findChild<QToolButton*>("SBLayout3");
    ASSERT_TRUE(soloSolucion && soloSolucion->isVisible() && soloSolucion->isEnabled());
    QTest::mouseClick(soloSolucion, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_LT(ventana_->PanelDat()->height(), 80);
    // And keeps it while another tab comes to the front.
    ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
    QApplication::processEvents();
    EXPECT_LT(ventana_->PanelDat()->height(), 80);
}

// Whatever brought the divider high, the tab in front shows its rows while
// both sides show: a drag on a tab that needs less room followed by a click
// on another tab's header or by Ctrl+Tab, the window made lower, "Ver Datos
// y Solución" after "Ver solo Solución" on a low window, the document opened
// again after "Ver solo Solución", a larger grid font.
TEST_F(Division, LaPestanaDeDelanteGuardaSusFilas) {
    enum class Paso { ClicPestana, CtrlTab, VentanaMasBaja, DatosYSolucion, AbrirDocumento, FuenteMayor };
    const struct {
        const char* que;
        Paso paso;
        const char* desde; // the tab in front before the step
    } casos[] = {
        {"a drag on Asignaturas, then a click on the Profes. tab", Paso::ClicPestana, "TabAsig"},
        {"a drag on the subject names, then Ctrl+Tab", Paso::CtrlTab, "TabNomAsg"},
        {"the window made lower", Paso::VentanaMasBaja, "TabProfes"},
        {"Ver solo Solución, then Ver Datos y Solución", Paso::DatosYSolucion, "TabProfes"},
        {"Ver solo Solución, then the document opened again", Paso::AbrirDocumento, "TabProfes"},
        // Last: the font stays for the cases after it.
        {"a drag on the subject names, then a larger grid font", Paso::FuenteMayor, "TabNomAsg"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Redimensionar(1300, 850);
        ASSERT_NO_FATAL_FAILURE(Disposicion("SBLayout1"));
        ASSERT_NO_FATAL_FAILURE(Pestana(c.desde));
        switch (c.paso) {
        case Paso::ClicPestana:
            Arrastrar(-2000);
            ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
            break;
        case Paso::CtrlTab: {
            Arrastrar(-2000);
            RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
            QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                              nombres->visualRect(nombres->Modelo()->index(0, 1)).center());
            ASSERT_TRUE(nombres->hasFocus());
            QTest::keyClick(nombres, Qt::Key_Tab, Qt::ControlModifier);
            QApplication::processEvents();
            ASSERT_EQ(Marco()->PaginaVisible(), TabProfes);
            break;
        }
        case Paso::VentanaMasBaja:
            Redimensionar(1300, 560);
            break;
        case Paso::DatosYSolucion:
            Redimensionar(1280, 720);
            ASSERT_NO_FATAL_FAILURE(Disposicion("SBLayout3"));
            ASSERT_LT(ventana_->PanelDat()->height(), 80);
            ASSERT_NO_FATAL_FAILURE(Disposicion("SBLayout1"));
            break;
        case Paso::AbrirDocumento: {
            ASSERT_NO_FATAL_FAILURE(Disposicion("SBLayout3"));
            const std::string ruta = RutaDocumento;
            InterfazDePrueba().ResponderArchivo(ruta);
            ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
            ASSERT_TRUE(Marco() && DatosCargados);
            break;
        }
        case Paso::FuenteMayor: {
            // The font box shows while the data-entry window is in use.
            RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
            QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                              nombres->visualRect(nombres->Modelo()->index(0, 1)).center());
            Arrastrar(-2000);
            auto* tamano = ventana_->findChild<QComboBox*>("OvcComboSizeFontBox");
            ASSERT_TRUE(tamano && tamano->isVisible());
            QTest::mouseClick(tamano->lineEdit(), Qt::LeftButton);
            QTest::keyClick(tamano->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(tamano->lineEdit(), "20");
            ASSERT_EQ(FuenteRejillas.Tamano, 20);
            break;
        }
        }
        QApplication::processEvents();
        ComprobarFilas();
    }
}

} // namespace
