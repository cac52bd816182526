/*
 * Shows a timetable grid that scrolls by whole rows and columns. The scroll bars hold indices, not
 * pixels, and start at 1 because row 0 and column 0 are the fixed headers. Each paint asks the
 * window's callback for the parameters, adds the scroll position and the visible size, builds a
 * fresh display list and hands it to the painter.
 */
#include "solution/gui/rejillasolucion.h"

#include "platform/gui/medidorqt.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

RejillaSolucion::RejillaSolucion(QWidget* padre) : QAbstractScrollArea(padre), pintor_(96) {
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

// The geometry is not copied: it must outlive the grid or be replaced, and Actualizar must run
// again when its sizes change.
void RejillaSolucion::FijarGeometria(const GeometriaRejilla* g) {
    g_ = g;
    Actualizar();
}

double RejillaSolucion::PixelesPorUnidad() const {
    // A layout pixel is a pixel of a 96-dpi screen.
    return logicalDpiY() / 96.0;
}

void RejillaSolucion::Actualizar() {
    if (!g_) return;
    // Scroll so that the last row (column) can reach the top (left) but no further than needed.
    auto rango = [](const std::vector<int>& tam, int visible) {
        int n = static_cast<int>(tam.size());
        if (n <= 1) return 1;
        int usado = tam[0] + 1, ultima = n - 1;
        // The first scrolled index from which the rest fits.
        int resto = 0;
        // Adds sizes from the end, each with one pixel of line, until they no longer fit beside
        // the header. With sizes 20, 30, 30, 30 and 90 visible, the header takes 21, the last two
        // 62 and a third would reach 114, so the maximum is 2.
        for (int k = n - 1; k >= 1; --k) {
            resto += tam[k] + 1;
            if (usado + resto > visible) {
                ultima = std::min(k + 1, n - 1);
                return ultima;
            }
        }
        return 1;
    };
    const double k = PixelesPorUnidad();
    const int ancho = static_cast<int>(viewport()->width() / k), alto = static_cast<int>(viewport()->height() / k);
    verticalScrollBar()->setRange(1, rango(g_->altos, alto));
    horizontalScrollBar()->setRange(1, rango(g_->anchos, ancho));
    verticalScrollBar()->setPageStep(3);
    horizontalScrollBar()->setPageStep(3);
    viewport()->update();
}

int RejillaSolucion::FilaSuperior() const {
    // A scroll bar stands at 0 until Actualizar sets its range, and row 0 is the header.
    return std::max(verticalScrollBar()->value(), 1);
}

int RejillaSolucion::ColumnaIzquierda() const {
    return std::max(horizontalScrollBar()->value(), 1);
}

void RejillaSolucion::ConstruirLista() {
    lista_.Vaciar();
    if (!g_ || !parametros_) return;
    ParametrosDibujo p = parametros_();
    if (!p.conf) return;
    const double k = PixelesPorUnidad();
    p.filaSuperior = FilaSuperior();
    p.columnaIzquierda = ColumnaIzquierda();
    // The added unit covers the fraction that the cast cuts off.
    p.anchoVisible = static_cast<int>(viewport()->width() / k) + 1;
    p.altoVisible = static_cast<int>(viewport()->height() / k) + 1;
    DibujarRejilla(lista_, *g_, p);
}

void RejillaSolucion::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), ColorQt(fondo_));
    ConstruirLista();
    // The resolution is read at every paint, as it can change when the window moves to another
    // screen.
    pintor_.FijarDpi(logicalDpiY());
    pintor_.Pintar(p, lista_);
}

void RejillaSolucion::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Actualizar();
}
