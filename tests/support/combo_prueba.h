#pragma once
// Picks an item of a combo box as a user does: a click on its arrow, the
// mouse moved onto the item in the list that drops down, and a click there.

#include "support/esperar_prueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

inline void ElegirEnCombo(QComboBox* c, const QString& texto) {
    ASSERT_TRUE(c);
    const int fila = c->findText(texto);
    ASSERT_GE(fila, 0) << texto.toStdString();
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 8, c->height() / 2));
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(v);
    EsperarA([v] { return v->isVisible(); }, "the list of the combo " + c->objectName().toStdString() + " shown");
    const QModelIndex i = v->model()->index(fila, c->modelColumn());
    v->scrollTo(i);
    // The list takes the item under the mouse as its current one, and drops
    // a release that comes within a double click's time of its opening: the
    // click waits that long, and for Qt's timer of it to fire (a coarse timer,
    // which may fire up to a twentieth of its time late).
    const QPoint p = v->visualRect(i).center();
    QMouseEvent mover(QEvent::MouseMove, p, v->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &mover);
    ASSERT_EQ(v->currentIndex(), i) << texto.toStdString();
    EsperarAlMenos(QApplication::doubleClickInterval() * 11 / 10 + 10);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
    ASSERT_FALSE(v->isVisible()) << "the pick of " << texto.toStdString() << " was not taken";
    QApplication::processEvents();
}
