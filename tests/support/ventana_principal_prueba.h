#pragma once
// For window tests that work the document commands: the main window on a
// program folder of its own with those commands connected, and the current
// directory a fresh folder. The document a test opens is gone when the next
// one starts.

#include "model/modelo.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "support/escuela_ejemplo_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class VentanaPrincipalPrueba : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
    }
    void TearDown() override {
        std::filesystem::current_path(actual_);
        DesconectarComandosDocumento();
        RestablecerModelo();
        ventana_.reset();
        modulo_.reset();
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
};
