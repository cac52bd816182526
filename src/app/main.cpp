/*
 * Runs the Qt application, keeping interfaz registered only while ArrancarPrograma runs, before
 * both objects are destroyed.
 */
#include "mainwindow/gui/arranque.h"
#include "mainwindow/gui/interfazprograma.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InterfazPrograma interfaz;
    FijarInterfaz(&interfaz);
    int r = ArrancarPrograma(app);
    FijarInterfaz(nullptr);
    return r;
}
