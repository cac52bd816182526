#include "platform/gui/ventanaactiva.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

void CentrarSobrePadre(QWidget* dialogo) {
    QWidget* padre = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    if (!padre || !padre->isVisible()) return;
    // The title bar the window manager will add, as it framed the windows
    // already on screen; a guess when none is framed yet.
    int titulo = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != dialogo) titulo = std::max(titulo, w->geometry().y() - w->frameGeometry().y());
    if (titulo <= 0) titulo = 30;
    QRect r(QPoint(0, 0), dialogo->size());
    r.moveCenter(padre->geometry().center());
    if (const QScreen* pantalla = padre->screen()) {
        const QRect libre = pantalla->availableGeometry().adjusted(0, titulo, 0, 0);
        r.moveLeft(std::max(libre.left(), std::min(r.left(), libre.right() + 1 - r.width())));
        r.moveTop(std::max(libre.top(), std::min(r.top(), libre.bottom() + 1 - r.height())));
    }
    dialogo->setGeometry(r);
}
