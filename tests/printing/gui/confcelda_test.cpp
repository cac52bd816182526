// The cell designer driven by its widgets' names: placing an item with the
// mouse at both zooms, the model switch, removal and the write-back.

#include "model/confcelda.h"
#include "model/modelo.h"
#include "printing/gui/confcelda.h"
#include "printing/gui/superficie.h"
#include "support/kit_ventanas_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Operates the cell designer for view 1 through its child widgets, found by object name, and
// checks what reaches the global cell records. The fixture puts defaults in every model, then
// empties the line of model 0 except for an unknown code in slot 3. The dialog works on the
// fixture's conf_ pointer itself, so changing model in the dialog also changes the record conf_
// points to. Raton sends one step of a drag straight to a widget, with no button held on release,
// as Qt reports it.
void Raton(QWidget* w, QEvent::Type tipo, QPoint p) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class ConfCeldaVentana : public testing::Test {
protected:
    void SetUp() override {
        nHoras = 6;
        for (int m = 0; m < NumModelos; ++m)
            PonerConfCeldaDefecto(1, m, 0);
        ModeloCelda[0] = 0;
        conf_ = &ConfCeldaDe(1, 0);
        // An empty line to place items on, and a code no kind has.
        for (int i = 0; i < NumElementosCelda; ++i)
            BorrarCodigo(conf_->CodigoCelda[i]);
        std::strcpy(conf_->CodigoCelda[3], "Zz");
        conf_->AnchoLinea = 150;
        conf_->AltoLinea = 25;
    }
    void TearDown() override {
        // Fonts are released in every model, not just the one on screen, because SetUp filled them
        // all.
        for (int m = 0; m < NumModelos; ++m)
            for (int r = 0; r < NumRanurasFuente; ++r)
                LiberarFuenteCelda(ConfCeldaDe(1, m), r);
    }

    template <class T> static T* Hijo(QWidget& w, const char* nombre) {
        T* h = w.findChild<T*>(nombre);
        // The ASSERT_ macros only work in functions returning void, so a missing widget is
        // recorded here by name and null goes back to the caller.
        EXPECT_TRUE(h) << nombre;
        return h;
    }

    RegConfCelda* conf_ = nullptr;
};

TEST_F(ConfCeldaVentana, UnElementoColocadoEnZoomDosSeEscribeALaMitad) {
    TFormConfCelda d(1, conf_);
    d.show();
    Hijo<QPushButton>(d, "BitBtn1")->click();
    EXPECT_EQ(d.Zoom(), 2);
    QWidget* panel = Hijo<QWidget>(d, "PanelCelda");
    EXPECT_EQ(panel->width(), 300);
    Hijo<QPushButton>(d, "BAbrevAsig")->click();
    // The button only arms the new element; this click on the panel sets its corner, after which
    // the button comes up again.
    Clic(panel, QPoint(11, 7));
    auto* etiqueta = d.Panel()->Etiqueta(0);
    ASSERT_TRUE(etiqueta);
    EXPECT_TRUE(etiqueta->isVisible());
    EXPECT_EQ(etiqueta->text(), "ASIG");
    EXPECT_EQ(etiqueta->pos(), QPoint(11, 7));
    EXPECT_FALSE(Hijo<QPushButton>(d, "BAbrevAsig")->isChecked());
    Hijo<QPushButton>(d, "BOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_STREQ(conf_->CodigoCelda[0], "As4");
    // The record keeps coordinates at zoom 1, halved in whole numbers: 11 / 2 = 5 and 7 / 2 = 3.
    // The width returns from 300 to 150.
    EXPECT_EQ(conf_->RectCelda[0].Izq, 5);
    EXPECT_EQ(conf_->RectCelda[0].Arriba, 3);
    EXPECT_EQ(conf_->AnchoLinea, 150);
    // The unknown code came back as a free slot.
    EXPECT_STREQ(conf_->CodigoCelda[3], ".");
}

TEST_F(ConfCeldaVentana, OtroModeloEscribeAntesElQueSeDeja) {
    TFormConfCelda d(1, conf_);
    d.show();
    Hijo<QSpinBox>(d, "SpinNLin")->setValue(7);
    Hijo<QRadioButton>(d, "RBModeloCelda3")->click();
    EXPECT_EQ(ModeloCelda[0], 2);
    // Button 3 selects model index 2, and conf_ now points at that record. The 7 typed before the
    // switch must be in model 0, while the spin box shows the value of model 2.
    EXPECT_EQ(conf_, &ConfCeldaDe(1, 2));
    EXPECT_EQ(ConfCeldaDe(1, 0).NumLineas, 7);
    EXPECT_EQ(Hijo<QSpinBox>(d, "SpinNLin")->value(), ConfCeldaDe(1, 2).NumLineas);
}

TEST_F(ConfCeldaVentana, BorrarSeEscribeSinOKYMoverNo) {
    // The record is filled before the dialog is built, since the dialog shows what it finds there.
    std::strcpy(conf_->CodigoCelda[0], "Pr4");
    conf_->RectCelda[0] = {20, 5, 60, 20};
    TFormConfCelda d(1, conf_);
    d.show();
    QWidget* panel = Hijo<QWidget>(d, "PanelCelda");
    // A press on the element selects it; a drag that is not written stays out of the record.
    Raton(panel, QEvent::MouseButtonPress, QPoint(25, 10));
    Raton(panel, QEvent::MouseMove, QPoint(35, 10));
    Raton(panel, QEvent::MouseButtonRelease, QPoint(35, 10));
    // The drag went 10 pixels right, yet the record keeps 20: moves wait for a write, whereas the
    // removal below reaches the record at once.
    EXPECT_EQ(conf_->RectCelda[0].Izq, 20);
    Hijo<QPushButton>(d, "BBorrar")->click();
    EXPECT_FALSE(d.Panel()->Etiqueta(0)->isVisible());
    EXPECT_STREQ(conf_->CodigoCelda[0], ".");
    d.reject();
}

} // namespace
