#pragma once
// A program folder with fresh working databases, and a small school loaded
// into the model and written to the working tables.

#include "constructor/constructor_documento.h"
#include "model/modulo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PruebaTablas : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads the school into the model and writes its tables.
    void Cargar(const ConstructorDocumento& d);
    // Rows of a working table as "A|B|..." texts of the given columns, in the order of `indice`.
    std::vector<std::string> Filas(const std::string& tabla, const std::vector<std::string>& columnas,
                                   const std::string& indice = "N");

    std::string programa_;
    std::unique_ptr<TDataMod> modulo_;
};
