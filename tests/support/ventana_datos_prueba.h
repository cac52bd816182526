#pragma once
// For window tests of the data-entry window: the main window of
// VentanaPrincipalPrueba shown at a usual size, and the sort fields as the
// program starts them.

#include "constructor/constructor_documento.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entry/marcodatos.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

class VentanaDatosPrueba : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ventana_->resize(1300, 850);
        ventana_->show();
    }
    void TearDown() override {
        // The main window goes with the test: nothing may translate by it after.
        FijarPrincipal(nullptr);
        VentanaPrincipalPrueba::TearDown();
    }

    // Writes the document into a fresh folder and opens it with the open
    // command; the main window becomes the one the windows translate by.
    void AbrirDocumento(const ConstructorDocumento& d) {
        const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "escuela.dat");
        ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
        InterfazDePrueba().ResponderArchivo(ruta);
        ventana_->Accion("MAbrirDatos")->trigger();
        ASSERT_TRUE(Marco());
        FijarPrincipal(ventana_.get());
    }

    // Opens the sample school with the open command, as AbrirDocumento does.
    void AbrirMuestra() {
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_TRUE(Marco());
        FijarPrincipal(ventana_.get());
    }

    TMarcoDatos* Marco() const { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos()); }
    RejillaEntrada* Rejilla(const char* nombre) const { return Marco()->findChild<RejillaEntrada*>(nombre); }

    // Makes the main window the active one, as the keys' shortcuts need.
    void Activar() { ActivarVentana(ventana_.get()); }

    // A right-click on a cell as the desktop delivers it: the press and
    // release, then the request for the context menu.
    static void ClicDerecho(RejillaEntrada* r, const QModelIndex& i) {
        r->scrollTo(i);
        const QPoint p = r->visualRect(i).center();
        QTest::mousePress(r->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(r->viewport(), Qt::RightButton, {}, p);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, p, r->viewport()->mapToGlobal(p));
        QApplication::sendEvent(r->viewport(), &menu);
        QApplication::processEvents();
    }

    // An item of the grids' menu, enabled or not, and a click on it in the open menu.
    QAction* EnMenu(const char* nombre) const {
        auto* menu = Marco()->findChild<QMenu*>("PopupMenu1");
        return menu ? menu->findChild<QAction*>(nombre) : nullptr;
    }
    void ElegirEnMenu(const char* nombre) {
        auto* menu = Marco()->findChild<QMenu*>("PopupMenu1");
        ASSERT_TRUE(menu && menu->isVisible()) << nombre;
        QAction* a = menu->findChild<QAction*>(nombre);
        ASSERT_TRUE(a && a->isEnabled()) << nombre;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        QApplication::processEvents();
    }

    // Clicks the tab of a page.
    void Pestana(const char* nombre) {
        auto* tabs = Marco()->findChild<QTabWidget*>("PageControl");
        QWidget* pagina = Marco()->findChild<QWidget*>(nombre);
        ASSERT_TRUE(tabs && pagina) << nombre;
        QTabBar* barra = tabs->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(tabs->indexOf(pagina)).center());
        ASSERT_EQ(tabs->currentWidget(), pagina);
    }
};
