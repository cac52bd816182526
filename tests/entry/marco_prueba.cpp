/*
 * Loads a document into the model and opens the data-entry core on it, and builds a small school
 * that the entry tests share.
 */
#include "marco_prueba.h"

#include "model/modelo.h"

void PruebaMarco::TearDown() {
    // The core goes before the base fixture takes its own part down.
    marco_.reset();
    PruebaTablas::TearDown();
}

void PruebaMarco::Abrir(const ConstructorDocumento& d) {
    d.CargarEnModelo();
    DatosCargados = 1;
    marco_ = std::make_unique<NucleoMarcoDatos>(0);
}

ConstructorDocumento EscuelaMarco() {
    ConstructorDocumento d;
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.NombreAsig("LEN", "Lengua");
    d.Profesor("ANA", "Ana Ruiz");
    d.Profesor("LUIS", "Luis G\xF3mez");
    d.Profesor("EVA", "Eva Sol");
    d.Grupo("1A", "1ESO", "1", "A");
    d.Grupo("1B", "1ESO", "1", "B");
    d.Aula("A1");
    d.Aula("A2");
    // Slots follow this order, so LUIS's line is number 2.
    d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
    d.Linea("MAT", "1B", "ANA", "A2", "3", "111");
    d.Linea("LEN", "1A", "LUIS", "A1", "2", "11");
    d.Linea("LEN", "1B", "EVA", "A1 A2", "2", "11");
    return d;
}
