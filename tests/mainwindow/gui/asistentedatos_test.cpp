// The data-entry guide driven from its menu item: ten steps forward and
// back, each showing its one tab, and closing it gives the window back.
#include "mainwindow/gui/asistentedatos.h"

#include "entry/gui/marcodatos.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Reads the guide's effect back from the data frame's PageControl instead of asking the guide
// itself, so a step counts as shown only when the tabs really changed.
class GuiaDatos : public VentanaPrincipalPrueba {
protected:
    // Null when there is no data frame or it is of another type. The helpers below use the result
    // unchecked, so the test asserts Marco() before calling them.
    TMarcoDatos* Marco() const { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos()); }
    // The objectNames of the tabs shown.
    QStringList Pestanas() const {
        // Built in tab index order, so comparing it with a list checks the order as well as the
        // names.
        QStringList r;
        auto* tabs = Marco()->findChild<QTabWidget*>("PageControl");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) r << tabs->widget(i)->objectName();
        return r;
    }
    QString Actual() const { return Marco()->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName(); }
};

TEST_F(GuiaDatos, DiezPasosAdelanteYAtrasYAlCerrarVuelveTodo) {
    ventana_->show();
    InterfazDePrueba().Esperar("Se ha habilitado espacio para un nuevo conjunto de datos");
    ventana_->Accion("MAsistenteEntrarDatos")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Marco());
    ASSERT_TRUE(FormAsistenteEntrarDatos);
    TFormAsistenteEntrarDatos& g = *FormAsistenteEntrarDatos;
    EXPECT_TRUE(g.isVisible());
    // Every tab, hidden ones included, because the guide leaves just one visible. The last check
    // works out from this list which tabs must come back.
    const QStringList todas = [&] {
        QStringList r;
        auto* tabs = Marco()->findChild<QTabWidget*>("PageControl");
        for (int i = 0; i < tabs->count(); ++i)
            r << tabs->widget(i)->objectName();
        return r;
    }();
    EXPECT_FALSE(ventana_->menuBar()->isVisible());
    EXPECT_FALSE(ventana_->findChild<QToolBar*>("SpeedBarInicio")->isVisible());
    auto* texto = g.findChild<QLabel*>("LTexto");
    // Step n is entry n - 1. Professors, groups and rooms come twice, at steps 2 to 4 and again at
    // 8 to 10, so the tab alone does not tell the step.
    const char* pestanas[10] = {"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas",  "TabDepart",
                                "TabAsig",   "TabConex",  "TabProfes", "TabGrupos", "TabAulas"};
    QStringList textos;
    // Each pass checks first and presses afterwards, so the tenth press is made on step 10 and
    // must leave the guide there.
    for (int paso = 1; paso <= 10; ++paso) {
        EXPECT_EQ(g.Paso, paso);
        EXPECT_EQ(Pestanas(), QStringList{pestanas[paso - 1]}) << paso;
        EXPECT_EQ(Actual(), pestanas[paso - 1]) << paso;
        EXPECT_EQ(Marco()->Pagina, Marco()->PaginaVisible());
        textos << texto->text();
        Pulsar("BSiguiente", &g);
    }
    // Past the last step nothing changes.
    EXPECT_EQ(g.Paso, 10);
    EXPECT_EQ(textos[0], "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.");
    // Steps 2 and 8 both show TabProfes, and it is their instructions that must differ.
    EXPECT_NE(textos[1], textos[7]);
    EXPECT_EQ(g.ContextoAyuda(), 1035);
    // Nine presses, from step 10 down to step 1; the separate press after them tries to go below
    // the first step.
    for (int paso = 10; paso > 1; --paso)
        Pulsar("BAnterior", &g);
    EXPECT_EQ(g.Paso, 1);
    Pulsar("BAnterior", &g);
    EXPECT_EQ(g.Paso, 1);
    EXPECT_EQ(Actual(), "TabNomAsg");

    Pulsar("BCerrar", &g);
    EXPECT_FALSE(g.isVisible());
    EXPECT_TRUE(ventana_->menuBar()->isVisible());
    EXPECT_EQ(ventana_->MenuActual(), MenuPrincipal::Datos);
    EXPECT_TRUE(ventana_->findChild<QToolBar*>("SpeedBarInicio")->isVisible());
    EXPECT_EQ(Actual(), "TabNomAsg");
    // Every tab the options allow; the optional ones stay as the options say.
    QStringList esperadas;
    // A tab tied to an option is expected only with that option on: with usarConcierto off,
    // TabConcierto stays out. The others are always expected.
    for (const QString& t : todas)
        if ((t != "TabPGA" || usarPrGrAs) && (t != "TabAsigProf" || usarProfIndet) &&
            (t != "TabConcierto" || usarConcierto))
            esperadas << t;
    EXPECT_EQ(Pestanas(), esperadas);
}

} // namespace
