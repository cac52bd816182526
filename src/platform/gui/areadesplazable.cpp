#include "platform/gui/areadesplazable.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QSize MinimoDe(const QWidget* w) {
    return w->minimumSizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(0, 0));
}

} // namespace

AreaDesplazable::AreaDesplazable(QWidget* contenido, Qt::Orientations sentidos, QWidget* padre)
    : QScrollArea(padre), sentidos_(sentidos) {
    setObjectName(QStringLiteral("Desplaza") + contenido->objectName());
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // It only scrolls: the focus goes on to the controls inside it.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(sentidos & Qt::Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(sentidos & Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The panel's own background shows, not the area's.
    viewport()->setAutoFillBackground(false);
    setWidget(contenido);
    contenido->installEventFilter(this);
}

bool AreaDesplazable::eventFilter(QObject* o, QEvent* e) {
    // A control shown or hidden in the panel changes what the area asks for.
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(o, e);
}

QSize AreaDesplazable::minimumSizeHint() const {
    QSize m = QScrollArea::minimumSizeHint();
    if (!widget()) return m;
    const QSize panel = MinimoDe(widget());
    const int marco = 2 * frameWidth();
    // A scroll bar that may show takes its room beside the panel, not over it.
    if (!(sentidos_ & Qt::Horizontal))
        m.setWidth(panel.width() + marco + (sentidos_ & Qt::Vertical ? verticalScrollBar()->sizeHint().width() : 0));
    // Across, the bar shows only while the panel is wider than the area.
    if (!(sentidos_ & Qt::Vertical))
        m.setHeight(panel.height() + marco + (BarraHorizontal() ? horizontalScrollBar()->sizeHint().height() : 0));
    return m;
}

bool AreaDesplazable::BarraHorizontal() const {
    return (sentidos_ & Qt::Horizontal) && widget() && MinimoDe(widget()).width() > width() - 2 * frameWidth();
}

void AreaDesplazable::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    if (const bool barra = BarraHorizontal(); barra != barra_) {
        barra_ = barra;
        updateGeometry();
    }
}

QSize AreaDesplazable::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const int marco = 2 * frameWidth();
    return (widget()->sizeHint().expandedTo(MinimoDe(widget())) + QSize(marco, marco)).expandedTo(minimumSizeHint());
}

void AreaDesplazable::wheelEvent(QWheelEvent* e) {
    QScrollArea::wheelEvent(e);
    e->accept();
}
