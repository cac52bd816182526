#pragma once
// Chooses an item of the main window's menus as a user does: a click on its
// menu in the menu bar, on each submenu on the way, and on the item.

#include "support/esperar_prueba.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// The menus from the menu bar down to the one that shows `accion`.
inline std::vector<QMenu*> CaminoDeMenus(QMainWindow& ventana, QAction* accion) {
    std::vector<QMenu*> camino;
    for (QAction* buscada = accion; buscada;) {
        QMenu* padre = nullptr;
        for (QMenu* m : ventana.findChildren<QMenu*>())
            if (m->actions().contains(buscada)) padre = m;
        if (!padre) break;
        camino.insert(camino.begin(), padre);
        buscada = ventana.menuBar()->actions().contains(padre->menuAction()) ? nullptr : padre->menuAction();
    }
    return camino;
}

inline void ElegirMenuPrincipal(QMainWindow& ventana, const char* nombre) {
    QAction* accion = ventana.findChild<QAction*>(nombre);
    ASSERT_TRUE(accion) << nombre;
    const std::vector<QMenu*> camino = CaminoDeMenus(ventana, accion);
    ASSERT_FALSE(camino.empty()) << nombre;
    // A menu bar takes clicks only on a window that is shown.
    if (!ventana.isVisible()) ventana.show();
    QMenuBar* barra = ventana.menuBar();
    ASSERT_TRUE(barra->actions().contains(camino.front()->menuAction())) << nombre;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(camino.front()->menuAction()).center());
    QApplication::processEvents();
    for (std::size_t i = 0; i < camino.size(); ++i) {
        QMenu* m = camino[i];
        // A submenu opens a moment after the click on its item.
        EsperarA([m] { return m->isVisible(); }, "the menu " + m->objectName().toStdString() + " open");
        QAction* siguiente = i + 1 < camino.size() ? camino[i + 1]->menuAction() : accion;
        ASSERT_TRUE(siguiente->isEnabled()) << nombre;
        QTest::mouseMove(m, m->actionGeometry(siguiente).center());
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(siguiente).center());
        QApplication::processEvents();
    }
}
