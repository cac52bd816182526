#pragma once
// A program folder with fresh working databases, a small school loaded into
// the model, and the data-entry core opened on it in mode 0.

#include "entry/marcodatos.h"
#include "fixtures/constructor/constructor_documento.h"
#include "model/modulo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class PruebaMarco : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the school into the model and opens the core on it.
    void Abrir(const ConstructorDocumento& d);
    // Rows of a working table as "ABREV|..." texts of the given columns, in the table's stored order.
    std::vector<std::string> Filas(const std::string& tabla, const std::vector<std::string>& columnas);

    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<NucleoMarcoDatos> marco_;
};

// Two subjects, three teachers, two groups, two rooms and four lines.
ConstructorDocumento EscuelaMarco();
