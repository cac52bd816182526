#pragma once
// A program folder of the test's own with its data module and fresh working
// databases, for the exchange tests that open and write documents.

#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct ProgramaPrueba {
    std::string carpeta;
    std::unique_ptr<TDataMod> modulo;

    void Preparar() {
        RestablecerModelo();
        carpeta = NuevaCarpetaPrueba("programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
        CarpetaPrograma = carpeta;
        modulo = std::make_unique<TDataMod>(carpeta);
        ASSERT_TRUE(ReiniciarBasesTrabajo());
        GanchosDeDocumento() = {};
    }
    void Terminar() {
        GanchosDeDocumento() = {};
        modulo.reset();
        RestablecerModelo();
    }
    // The empty working copy documents are written from.
    std::string Plantilla() const { return UnirRuta(carpeta, "dbrefer/zarvis.db"); }
};
