// The toolbar's clipboard button on the generated sample school: its dialog,
// then the current teacher's timetable as text on the clipboard.

#include "model/modelo.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class BotonPortapapeles : public VentanaSolucionPrueba {};

TEST_F(BotonPortapapeles, CopiaElHorarioActualDesdeLaBarra) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    auto* boton = ventana_->findChild<QToolButton*>("SpeedButtonCopiaClip");
    ASSERT_TRUE(boton);
    EXPECT_TRUE(boton->isEnabled());
    QApplication::clipboard()->clear();
    bool dialogo = false;
    GuionVentanas g(SegundosEspera);
    g.EnModal<QDialog>(
        "the clipboard's selection dialog",
        [&](QDialog& d) {
            dialogo = true;
            d.findChild<QCheckBox*>("CBHorActual")->setChecked(true);
            d.findChild<QPushButton*>("BOK")->click();
        },
        "FormSelecClip");
    boton->click();
    EXPECT_TRUE(dialogo) << "the selection dialog opens";
    // The subject of one of the teacher's placed sessions is in the text.
    const int* oc = ListaProfesores[marco_->IndiceEntidad].ocupacion;
    int s = -1;
    for (int x = 0; x < nDias * 2 * nHoras && s < 0; ++x)
        s = oc[x];
    ASSERT_GE(s, 0);
    const QString texto = QApplication::clipboard()->text();
    EXPECT_TRUE(texto.contains(QString::fromLatin1(ListaNombresAsig[ListaSesiones[s].nombreAsig].ABREV)))
        << texto.left(200).toStdString();
}

} // namespace
