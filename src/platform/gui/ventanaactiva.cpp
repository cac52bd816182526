#include "platform/gui/ventanaactiva.h"

#include <QApplication>
#include <QWidget>

QWidget* VentanaQuePregunta(QWidget* porDefecto) {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return porDefecto;
}

void MantenerEncima(QWidget* dialogo) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == dialogo || !w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        // setWindowFlags hides a visible window; the caller shows it.
        dialogo->setWindowFlags(dialogo->windowFlags() | Qt::WindowStaysOnTopHint);
        return;
    }
}
