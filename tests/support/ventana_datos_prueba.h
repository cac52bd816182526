#pragma once
// For window tests of the data-entry window: the main window on a program
// folder of its own, shown at a usual size, the document commands connected,
// the current directory a fresh folder, and the sort fields as the program
// starts them. The document a test opens is gone when the next one starts.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entry/marcodatos.h"
#include "model/modelo.h"
#include "shell/gui/comandosdocumento.h"
#include "support/escuela_ejemplo_prueba.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class VentanaDatosPrueba : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        ventana_->resize(1300, 850);
        ventana_->show();
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
        for (std::string& c : CamposOrden)
            c = "ASIG";
        CamposOrden[0] = "ABREV";
    }
    void TearDown() override {
        std::filesystem::current_path(actual_);
        DesconectarComandosDocumento();
        // The next test starts without the document this one opened.
        RestablecerModelo();
        ventana_.reset();
        modulo_.reset();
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

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
};
