#pragma once
// For tests of the exchange wizards: "Anterior" pressed while the wizard
// waits for the converter.

#include "exchange/conversores.h"
#include "exchange/gui/esperatransformador.h"
#include "support/kit_ventanas_prueba.h"

#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

// Chooses the entry, goes on to the wait for the converter, lets it write
// `transformado` and goes back: the value is zero again and the choice is shown.
template <class Asistente> void VolverDuranteLaEspera(Asistente& asistente, const char* entrada, int transformado) {
    asistente.show();
    asistente.template findChild<QRadioButton*>(entrada)->click();
    Pulsar("BSiguiente", &asistente);
    ASSERT_TRUE(asistente.Espera());
    EXPECT_TRUE(asistente.Espera()->Esperando());
    EscribirTransformado(transformado);
    Pulsar("BAnterior", &asistente);
    EXPECT_EQ(LeerTransformado(), 0);
    EXPECT_TRUE(asistente.template findChild<QWidget*>("RadioGroup1")->isVisible());
}
