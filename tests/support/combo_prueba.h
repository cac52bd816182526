#pragma once
// Picks an item of a combo box as a user does: a click on its arrow, then a
// click on the item in the list that drops down.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

inline void ElegirEnCombo(QComboBox* c, const QString& texto) {
    ASSERT_TRUE(c);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 8, c->height() / 2));
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(v && v->isVisible()) << texto.toStdString();
    const QModelIndex i = v->model()->index(c->findText(texto), c->modelColumn());
    ASSERT_TRUE(i.isValid()) << texto.toStdString();
    v->scrollTo(i);
    // The list ignores a release that comes as quickly as a double click's.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QApplication::processEvents();
}
