#pragma once
// For window tests of the data-entry window: the main window of
// VentanaPrincipalPrueba shown at a usual size, and the sort fields as the
// program starts them.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entry/marcodatos.h"
#include "model/modelo.h"
#include "support/ventana_principal_prueba.h"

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

    TMarcoDatos* Marco() const { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos()); }
    RejillaEntrada* Rejilla(const char* nombre) const { return Marco()->findChild<RejillaEntrada*>(nombre); }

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
