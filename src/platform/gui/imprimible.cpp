#include "platform/gui/imprimible.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QInputEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

Imprimible* ImprimibleDe(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* i = dynamic_cast<Imprimible*>(w)) return i;
    return nullptr;
}

namespace {

QWidget* VentanaImprimible(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (dynamic_cast<Imprimible*>(w)) return w;
    return nullptr;
}

bool MueveSinFoco(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Plain Tab moves the focus itself (FocusIn); Ctrl+Tab changes the tab.
        return e.modifiers().testFlag(Qt::ControlModifier);
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// A key that moves the focus to the next or previous widget.
bool EsTabulador(const QKeyEvent& e) {
    return (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) &&
           !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

EleccionImprimible::EleccionImprimible(QObject* duenyo, std::function<void()> cambio)
    : QObject(duenyo), cambio_(std::move(cambio)) {
    qApp->installEventFilter(this);
}

QWidget* EleccionImprimible::Elegida() const {
    for (auto i = elegidas_.crbegin(); i != elegidas_.crend(); ++i)
        if (*i && (*i)->isVisible()) return i->data();
    return nullptr;
}

void EleccionImprimible::Elegir(QWidget* ventana) {
    elegidas_.removeIf([ventana](const QPointer<QWidget>& w) { return !w || w == ventana; });
    elegidas_.append(ventana);
}

void EleccionImprimible::ElegirPorTeclado(QWidget* w) {
    if (QWidget* ventana = VentanaImprimible(w)) {
        Elegir(ventana);
        ImprimibleDe(ventana)->Pulsado(w);
    }
    Avisar();
}

bool EleccionImprimible::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press a widget ignores comes again for its parent: the first
        // one tells where the user pressed.
        const auto marca = static_cast<QInputEvent*>(evento)->timestamp();
        const bool repetida = evento == ultimaPulsacion_ && marca == marcaPulsacion_;
        ultimaPulsacion_ = evento;
        marcaPulsacion_ = marca;
        if (auto* w = qobject_cast<QWidget*>(objeto); w && !repetida)
            if (QWidget* ventana = VentanaImprimible(w)) {
                Elegir(ventana);
                ImprimibleDe(ventana)->Pulsado(w);
            }
        Avisar();
        break;
    }
    case QEvent::FocusIn:
        // Tab and Shift+Tab, or a shortcut, take the user into another grid
        // or window. Qt gives the focus of a widget being hidden (the grid of
        // a tab left) to the next one with the Tab reason too: only a focus
        // moved while a Tab key is being handled is the user's.
        if (auto* w = qobject_cast<QWidget*>(objeto)) {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            if (((razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason) && tabulando_) ||
                razon == Qt::ShortcutFocusReason)
                ElegirPorTeclado(w);
        }
        break;
    case QEvent::KeyPress:
        if (EsTabulador(*static_cast<QKeyEvent*>(evento)) && !tabulando_) {
            tabulando_ = true;
            // Over once the key has been handled, whoever took it.
            QTimer::singleShot(0, this, [this] { tabulando_ = false; });
        }
        // Ctrl+Tab, arrows or page keys change the tab or row where the focus
        // is without moving it: once the widget has handled the key, the
        // focus's window is the one in use. Other keys (the print shortcut
        // among them) choose nothing.
        if (MueveSinFoco(*static_cast<QKeyEvent*>(evento)) && objeto == QApplication::focusWidget())
            QTimer::singleShot(0, this, [this] {
                if (QWidget* w = QApplication::focusWidget()) ElegirPorTeclado(w);
            });
        break;
    case QEvent::Show:
        // Opening a window of its own is choosing it.
        if (auto* w = qobject_cast<QWidget*>(objeto); w && w->isWindow() && dynamic_cast<Imprimible*>(w)) Elegir(w);
        Avisar();
        break;
    case QEvent::KeyRelease:
        if (EsTabulador(*static_cast<QKeyEvent*>(evento))) tabulando_ = false;
        Avisar();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
    case QEvent::Close:
        Avisar();
        break;
    default:
        break;
    }
    return false;
}

void EleccionImprimible::Avisar() {
    if (avisoPendiente_ || !cambio_) return;
    avisoPendiente_ = true;
    // After the event: the window changes its tab or rows while handling it.
    QTimer::singleShot(0, this, [this] {
        avisoPendiente_ = false;
        cambio_();
    });
}
