#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/mainform.h"
#include "mainwindow/gui/menus.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using RecorridoMenus = VentanaPrincipalPrueba;

// Every item of both menus and every toolbar button, with the sample school
// open: an enabled item must have a command behind it.
TEST_F(RecorridoMenus, NingunElementoActivoSinOrden) {
    ConectarComandosGeneracion(*ventana_);
    ConectarComandosEdicion(*ventana_);
    ConectarComandosImpresion(*ventana_);
    ConectarComandosEstados(*ventana_);
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    // "&Generar" offers its items as it opens: it is opened and closed once.
    auto* generar = ventana_->findChild<QMenu*>("MGenerar");
    ASSERT_TRUE(generar);
    generar->popup(QPoint(0, 0));
    ASSERT_TRUE(generar->isVisible());
    QTest::keyClick(generar, Qt::Key_Escape);
    QStringList vacios, inactivos;
    for (auto elementos : {ElementosMenuInicio(), ElementosMenuDatos()})
        for (std::size_t i = 0; i < elementos.size(); ++i) {
            const ElementoMenu& e = elementos[i];
            const bool submenu = e.nivel == 0 || (i + 1 < elementos.size() && elementos[i + 1].nivel > e.nivel);
            if (submenu || std::strcmp(e.texto, "-") == 0) continue;
            QAction* a = ventana_->Accion(e.nombre);
            ASSERT_NE(a, nullptr) << e.nombre;
            if (!a->isEnabled())
                inactivos << e.nombre;
            else if (!a->property("ConOrden").toBool())
                vacios << e.nombre;
        }
    for (const BotonBarra& b : BotonesBarra()) {
        auto* boton = ventana_->findChild<QToolButton*>(b.nombre);
        ASSERT_NE(boton, nullptr) << b.nombre;
        if (!boton->isEnabled())
            inactivos << b.nombre;
        else if (!boton->property("ConOrden").toBool() && !QString(b.nombre).startsWith("SBLayout") &&
                 !(b.accion && ventana_->Accion(b.accion)->property("ConOrden").toBool()))
            vacios << b.nombre;
    }
    EXPECT_TRUE(vacios.isEmpty()) << vacios.join(' ').toStdString();
    // Disabled, each for its reason: empty recent-file slots, the line
    // commands until a grid of the data-entry window offers them, the
    // current-session items while the solution window shows a timetable with
    // no cell chosen, undo and redo with nothing to undo.
    inactivos.sort();
    QStringList esperados{"MHist02",
                          "MHist03",
                          "MHist04",
                          "MHist05",
                          "MHist2",
                          "MHist3",
                          "MHist4",
                          "MHist5",
                          "MCortar",
                          "MCopiar",
                          "MPegar",
                          "MBorrar",
                          "MRecuperarLinea",
                          "MDuplicarLinea",
                          "MFiltro",
                          "MEnviaraDepart",
                          "MPonerActual",
                          "MMoverActual",
                          "SpeedButtonCorta",
                          "SpeedButtonCopia",
                          "SpeedButtonPega",
                          "SpeedButtonBusca",
                          "SpeedButtonFiltro",
                          "SpeedButtonUndo",
                          "SpeedButtonRedo"};
    esperados.sort();
    EXPECT_EQ(inactivos, esperados);
    DesconectarComandosEdicion();
    DesconectarComandosGeneracion();
}

} // namespace
