#include "platform/gui/imprimible.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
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

} // namespace

EleccionImprimible::EleccionImprimible(QObject* duenyo, std::function<void()> cambio)
    : QObject(duenyo), cambio_(std::move(cambio)) {
    qApp->installEventFilter(this);
}

QWidget* EleccionImprimible::Elegida() const {
    return elegida_ && elegida_->isVisible() ? elegida_.data() : nullptr;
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
                elegida_ = ventana;
                ImprimibleDe(ventana)->Pulsado(w);
            }
        Avisar();
        break;
    }
    case QEvent::Show:
        // Opening a window of its own is choosing it.
        if (auto* w = qobject_cast<QWidget*>(objeto); w && w->isWindow() && dynamic_cast<Imprimible*>(w)) elegida_ = w;
        Avisar();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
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
