#include "mainwindow/gui/restablecer.h"
#include "platform/gui/interfazqt.h"
#include "support/interfaz_prueba.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InstalarSoportePruebas(RestablecerTodo, AtenderVentanasEnEspera);
    int r = RUN_ALL_TESTS();
    return r != 0 ? r : (FaltaronMensajes() ? 1 : 0);
}
