#pragma once
// For tests of the exchange wizards: a button pressed as a user would, and
// "Anterior" pressed while the wizard waits for the converter.

#include "exchange/conversores.h"
#include "exchange/gui/esperatransformador.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

inline void Pulsar(QWidget& w, const char* nombre) {
    auto* b = w.findChild<QAbstractButton*>(nombre);
    ASSERT_TRUE(b) << nombre;
    ASSERT_TRUE(b->isEnabled()) << nombre;
    b->click();
}

// Chooses the entry, goes on to the wait for the converter, lets it write
// `transformado` and goes back: the value is zero again and the choice is shown.
template <class Asistente> void VolverDuranteLaEspera(Asistente& asistente, const char* entrada, int transformado) {
    asistente.show();
    asistente.template findChild<QRadioButton*>(entrada)->click();
    Pulsar(asistente, "BSiguiente");
    ASSERT_TRUE(asistente.Espera());
    EXPECT_TRUE(asistente.Espera()->Esperando());
    EscribirTransformado(transformado);
    Pulsar(asistente, "BAnterior");
    EXPECT_EQ(LeerTransformado(), 0);
    EXPECT_TRUE(asistente.template findChild<QWidget*>("RadioGroup1")->isVisible());
}
