#pragma once
// A program folder with fresh working databases, a small school loaded into
// the model, and the data-entry core opened on it in mode 0.

#include "constructor/constructor_documento.h"
#include "entry/marcodatos.h"
#include "support/tablas_prueba.h"

#include <memory>

class PruebaMarco : public PruebaTablas {
protected:
    void TearDown() override;

    // Loads the school into the model and opens the core on it.
    void Abrir(const ConstructorDocumento& d);

    std::unique_ptr<NucleoMarcoDatos> marco_;
};

// Two subjects, three teachers, two groups, two rooms and four lines.
ConstructorDocumento EscuelaMarco();
