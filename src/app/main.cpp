#include "platform/gui/interfazqt.h"
#include "shell/gui/arranque.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InterfazQt interfaz;
    FijarInterfaz(&interfaz);
    int r = ArrancarPrograma(app);
    FijarInterfaz(nullptr);
    return r;
}
