#pragma once
// The kit of window tests: what a test includes to drive windows as a user
// does. It finds a shown widget by its name, presses buttons and clicks with
// the mouse, types key by key (teclado_prueba.h), waits for what a step
// needs within a bound (esperar_prueba.h), works in modal windows through
// the script of steps (guion_ventanas_prueba.h), and runs the half of a
// test that must fail or run elsewhere in a copy of the test program
// (programa_aparte_prueba.h).

#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/programa_aparte_prueba.h"
#include "support/teclado_prueba.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <concepts>

// A visible widget of that name, inside `dentro` when given, else inside a
// visible top-level window (or that window itself); null when none is shown.
template <typename T = QWidget> T* Visible(const char* nombre, QWidget* dentro = nullptr) {
    if (dentro) {
        for (T* h : dentro->findChildren<T*>(nombre))
            if (h->isVisible()) return h;
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (w->objectName() == nombre)
            if (T* t = qobject_cast<T*>(w)) return t;
        for (T* h : w->findChildren<T*>(nombre))
            if (h->isVisible()) return h;
    }
    return nullptr;
}

// A click of the mouse at `punto` of `w` (its middle when not given), with
// `teclas` held, as the desktop delivers it; then what the click posted
// runs. A template so that a test's own Clic on a QWidget, written before
// this kit, keeps being taken before it.
template <std::derived_from<QWidget> W>
void Clic(W* w, QPoint punto = {}, Qt::KeyboardModifiers teclas = {}, Qt::MouseButton boton = Qt::LeftButton) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, boton, teclas, punto);
    QApplication::processEvents();
}

// Where a click on the cell `i` of `v` goes, in its viewport: the middle
// of the cell, scrolled into view first.
inline QPoint CentroCelda(QAbstractItemView* v, const QModelIndex& i) {
    v->scrollTo(i);
    return v->visualRect(i).center();
}

// Where a press on the button takes: the middle of a push button, the box
// of a check box or a radio button (a click beside its text is no press).
inline QPoint PuntoDePulsar(QAbstractButton* b) {
    QStyle::SubElement caja;
    if (qobject_cast<QCheckBox*>(b))
        caja = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<QRadioButton*>(b))
        caja = QStyle::SE_RadioButtonIndicator;
    else
        return b->rect().center();
    QStyleOptionButton opcion;
    opcion.initFrom(b);
    opcion.text = b->text();
    opcion.icon = b->icon();
    opcion.iconSize = b->iconSize();
    return b->style()->subElementRect(caja, &opcion, b).center();
}

// Presses the enabled button `b` with the mouse. Inside a step of a script
// the press comes once the step has returned: a press that opens a modal
// window would otherwise hold the script's own timer. Anywhere else it
// comes at once.
inline void Pulsar(QAbstractButton* b) {
    ASSERT_TRUE(b) << "no button";
    ASSERT_TRUE(b->isEnabled()) << "the button " << b->objectName().toStdString() << " is disabled";
    if (!GuionVentanas::EnUnPaso()) {
        Clic(b, PuntoDePulsar(b));
        return;
    }
    QTimer::singleShot(0, b, [b = QPointer<QAbstractButton>(b)] {
        if (b) QTest::mouseClick(b, Qt::LeftButton, {}, PuntoDePulsar(b));
    });
}

// Presses the shown, enabled button `nombre` (inside `dentro` when given),
// as above.
inline void Pulsar(const char* nombre, QWidget* dentro = nullptr) {
    auto* b = Visible<QAbstractButton>(nombre, dentro);
    ASSERT_TRUE(b) << "no button " << nombre << " shown";
    ASSERT_TRUE(b->isEnabled()) << "the button " << nombre << " is disabled";
    Pulsar(b);
}

// As Pulsar, at once even inside a step, for a press that opens no window
// and whose effect the step goes on to check.
inline void PulsarYa(const char* nombre, QWidget* dentro = nullptr) {
    auto* b = Visible<QAbstractButton>(nombre, dentro);
    ASSERT_TRUE(b) << "no button " << nombre << " shown";
    ASSERT_TRUE(b->isEnabled()) << "the button " << nombre << " is disabled";
    Clic(b, PuntoDePulsar(b));
}

// A press on the button `boton` of the shown window `ventana`, always once
// the current step has returned, so that a step may queue several presses,
// each enabling the next.
inline void ClicEn(const char* ventana, const char* boton) {
    QWidget* w = Visible(ventana);
    ASSERT_TRUE(w) << "no window " << ventana << " shown";
    auto* b = w->findChild<QAbstractButton*>(boton);
    ASSERT_TRUE(b && b->isVisible()) << ventana << " " << boton;
    QTimer::singleShot(0, b, [b = QPointer<QAbstractButton>(b)] {
        if (b) QTest::mouseClick(b, Qt::LeftButton, {}, PuntoDePulsar(b));
    });
}

// As Pulsar, inside the shown window `ventana`: a name the main window
// also uses (the session panel's "BPoner") is not mistaken for it.
inline void PulsarEn(const char* ventana, const char* nombre) {
    QWidget* w = Visible(ventana);
    ASSERT_TRUE(w) << "no window " << ventana << " shown";
    Pulsar(nombre, w);
}
