// The permutation, swap and room-choice dialogs over their widgets.

#include "engine/motor_prueba.h"
#include "engine/probar.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/permutar.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Runs the permutation, swap and room-choice dialogs modally over a small model with one teacher,
// one group and two rooms. A modal call does not return until its dialog closes, so each test
// first registers its clicks and checks in a GuionVentanas, then opens the dialog, and reads the
// result once the call is back. The fixture builds the model before each test and releases it
// afterwards.
class Dialogos : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        Profesor("ABC");
        NuevoGrupo("1A");
        NuevaAula("A1");
        NuevaAula("A2");
    }
    void TearDown() override { LiberarMotor(); }
};

TEST_F(Dialogos, PermutarTerminaSoloPorSusBotones) {
    const std::pair<const char*, int> casos[] = {{"BMarcar", 6}, {"BPermutar", 1}, {"BLimpiar", 7}, {"BCerrar", 2}};
    // Each pair gets a dialog and a script of its own, so the result code of one button cannot be
    // left over from the run before.
    for (const auto& [boton, resultado] : casos) {
        TFormPermutar f(nullptr);
        GuionVentanas g(SegundosEspera);
        g.EnModal<TFormPermutar>("the permutation dialog", [&f, b = boton](TFormPermutar&) {
            // Had this call closed the dialog, exec() would return QDialog::Rejected, which is 0
            // and matches none of the four expected codes.
            static_cast<QDialog&>(f).reject(); // Esc and the title bar do nothing
            f.findChild<QPushButton*>(b)->click();
        });
        EXPECT_EQ(f.exec(), resultado) << boton;
    }
}

TEST_F(Dialogos, IntercambiarPideLaEntidadDeLaVentana) {
    TFormIntercambiar f(nullptr);
    f.Entidades = ListaProfesores;
    // Index 0 is the teacher ABC, so the teacher box starts on "ABC" while the group and room
    // boxes stay on "*".
    f.IndiceEntidad = 0;
    GuionVentanas g(SegundosEspera);
    g.EnModal<TFormIntercambiar>("the swap dialog", [&f](TFormIntercambiar&) {
        EXPECT_EQ(f.findChild<QComboBox*>("wwDBLookupComboDlgProfes")->currentText(), "ABC");
        EXPECT_EQ(f.findChild<QComboBox*>("wwDBLookupComboDlgGrupos")->currentText(), "*");
        EXPECT_EQ(f.findChild<QComboBox*>("wwDBLookupComboDlgAulas")->currentText(), "*");
        auto* dia = f.findChild<QSpinBox*>("EdDia1");
        dia->setValue(9);
        // A spin box clamps what it is given, so asking for day 9 leaves the last day of the week.
        EXPECT_EQ(dia->value(), nDias);
        f.findChild<QSpinBox*>("EdHora1")->setValue(3);
        f.findChild<QSpinBox*>("EdHora2")->setValue(5);
        dia->setValue(0);
        f.findChild<QPushButton*>("BOKdh")->click();
    });
    ASSERT_EQ(f.exec(), 1);
    RegIntercambio r;
    f.Leer(r);
    // The widgets count from 1 and the record from 0: day 0 is read as -1, period 3 as 2 and
    // period 5 as 4.
    EXPECT_EQ(r.Dia1, -1);
    EXPECT_EQ(r.Hora1, 2);
    EXPECT_EQ(r.Hora2, 4);
    EXPECT_STREQ(r.ProfFiltro, "ABC");
    EXPECT_STREQ(r.GrupFiltro, "*");
}

TEST_F(Dialogos, ElegirAulaConYSinCandidatas) {
    PeticionAula p;
    // The request carries Latin-1 bytes, here 0xE1 for the accented letter, and the label has to
    // show them decoded.
    p.razon = "El aula A1 est\xe1 ocupada.";
    p.disponibles = "Puede intentar poner MAT en una de las siguientes:\nA1, A2, ";
    p.aulas = {"A1", "A2"};
    p.cualquiera = false;
    GuionVentanas g(SegundosEspera);
    g.EnModal<TFormSelecAula>("the room choice", [](TFormSelecAula& f) {
        EXPECT_EQ(f.labAulaActual->text(), QString::fromUtf8("El aula A1 está ocupada."));
        EXPECT_TRUE(f.CBAula->isVisible());
        f.CBAula->setCurrentIndex(1);
        f.BOK->click();
    });
    ASSERT_TRUE(ElegirAulaConDialogo(p));
    EXPECT_TRUE(g.Terminado()) << "the room choice did not open";
    EXPECT_EQ(p.elegida, "A2");
    EXPECT_FALSE(p.cualquiera);

    // The same request is used again without rooms: with BOK hidden the script leaves by
    // BCancelar, and the call must return false.
    p.aulas.clear();
    p.cualquiera = true;
    g.EnModal<TFormSelecAula>("the room choice without rooms", [](TFormSelecAula& f) {
        EXPECT_FALSE(f.BOK->isVisible());
        EXPECT_FALSE(f.CBAula->isVisible());
        f.findChild<QPushButton*>("BCancelar")->click();
    });
    EXPECT_FALSE(ElegirAulaConDialogo(p));
    EXPECT_TRUE(g.Terminado()) << "the room choice without rooms did not open";
}

} // namespace
