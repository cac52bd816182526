#include "printing/gui/superficie.h"

#include "platform/gui/medidorqt.h"
#include "solution/textocelda.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Pixels of the corner that resizes instead of moving.
constexpr int Asa = 6;

bool EnEsquina(const QPoint& p, const RectDisenio& r) {
    return p.x() >= r.x + r.ancho - Asa && p.y() >= r.y + r.alto - Asa;
}

} // namespace

QFont FuenteDeRegistro(const RegFuente& f) {
    return FuenteQt(FuenteTextoDe(f));
}

RegFuente RegFuenteDe(const QFont& f, int color) {
    RegFuente r = FuenteDe(f.family().toLatin1().constData(), static_cast<int>(std::lround(f.pointSizeF())));
    r.Color = color;
    r.Estilo = (f.bold() ? FUENTE_NEGRITA : 0) | (f.italic() ? FUENTE_CURSIVA : 0) |
               (f.underline() ? FUENTE_SUBRAYADA : 0) | (f.strikeOut() ? FUENTE_TACHADA : 0);
    return r;
}

PanelDisenio::PanelDisenio(SuperficieDisenio& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
    setObjectName("PanelCelda");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    for (std::size_t i = 0; i < modelo_.elementos.size(); ++i) {
        // Unnamed: their texts are the placeholders, not the language file's.
        auto* e = new QLabel(this);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e->hide();
        etiquetas_.push_back(e);
    }
}

void PanelDisenio::FijarRejilla(int paso, bool ajustar) {
    paso_ = std::max(paso, 1);
    ajustar_ = ajustar;
    modelo_.rejilla = ajustar ? paso_ : 1;
    update();
}

void PanelDisenio::Sincronizar() {
    const RectDisenio& s = modelo_.superficie;
    setGeometry(s.x, s.y, std::max(s.ancho, 1), std::max(s.alto, 1));
    for (std::size_t i = 0; i < etiquetas_.size(); ++i) {
        QLabel* l = etiquetas_[i];
        const ElementoDisenio& e = modelo_.elementos[i];
        l->setVisible(e.visible);
        if (!e.visible) continue;
        const bool logo = EsLogo && EsLogo(e.tipo);
        const bool elegida = static_cast<int>(i) == modelo_.seleccionado && modelo_.EsElemento(modelo_.tipoActual);
        l->setText(QString::fromUtf8(e.texto.c_str()));
        l->setFont(FuenteDeRegistro(e.fuente));
        l->setToolTip(l->text());
        l->setStyleSheet(QStringLiteral("QLabel { border: %1px solid %2; background: %3; }")
                             .arg(elegida ? 2 : 1)
                             .arg(elegida ? "navy" : "black")
                             .arg(logo ? "rgb(128,128,128)" : "transparent"));
        l->setGeometry(e.rect.x, e.rect.y, std::max(e.rect.ancho, 1), std::max(e.rect.alto, 1));
        l->raise();
    }
    update();
}

void PanelDisenio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!ajustar_) return;
    p.setPen(QColor(128, 128, 128));
    for (int x = 0; x < width(); x += paso_)
        for (int y = 0; y < height(); y += paso_)
            p.drawPoint(x, y);
}

int PanelDisenio::ElementoEn(const QPoint& p) const {
    // The label in front first: the last laid out.
    for (int i = static_cast<int>(etiquetas_.size()) - 1; i >= 0; --i) {
        const ElementoDisenio& e = modelo_.elementos[static_cast<std::size_t>(i)];
        if (e.visible && QRect(e.rect.x, e.rect.y, e.rect.ancho, e.rect.alto).contains(p)) return i;
    }
    return -1;
}

void PanelDisenio::mousePressEvent(QMouseEvent* ev) {
    setFocus();
    const QPoint p = ev->position().toPoint();
    const int slot = modelo_.pendiente >= 0 ? -1 : ElementoEn(p);
    const int colocado = modelo_.pendiente;
    modelo_.Pulsar(slot, p.x(), p.y());
    if (colocado >= 0) {
        Sincronizar();
        if (AlColocar) AlColocar(colocado);
        return;
    }
    arrastrando_ = true;
    arrastrado_ = slot;
    origen_ = ev->globalPosition().toPoint();
    if (slot >= 0) {
        inicial_ = modelo_.elementos[static_cast<std::size_t>(slot)].rect;
        redimensionando_ = EnEsquina(p, inicial_);
        if (AlPulsarElemento) AlPulsarElemento(slot);
    } else {
        inicial_ = modelo_.superficie;
        redimensionando_ = EnEsquina(p, {0, 0, inicial_.ancho, inicial_.alto});
        // Pressing the surface away from its corner only selects it.
        arrastrando_ = redimensionando_;
    }
    Sincronizar();
}

void PanelDisenio::mouseMoveEvent(QMouseEvent* ev) {
    if (!arrastrando_) {
        const QPoint p = ev->position().toPoint();
        const int slot = ElementoEn(p);
        const bool esquina = slot >= 0 ? EnEsquina(p, modelo_.elementos[static_cast<std::size_t>(slot)].rect)
                                       : EnEsquina(p, {0, 0, width(), height()});
        setCursor(esquina ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint d = ev->globalPosition().toPoint() - origen_;
    RectDisenio r = inicial_;
    if (redimensionando_) {
        r.ancho = std::max(1, inicial_.ancho + d.x());
        r.alto = std::max(1, inicial_.alto + d.y());
    } else {
        r.x += d.x();
        r.y += d.y();
    }
    if (arrastrado_ >= 0)
        modelo_.elementos[static_cast<std::size_t>(arrastrado_)].rect = r;
    else
        modelo_.superficie = r;
    Sincronizar();
}

void PanelDisenio::mouseReleaseEvent(QMouseEvent*) {
    if (!arrastrando_) return;
    arrastrando_ = false;
    Terminar(redimensionando_ ? Ajuste::Redimensionar : Ajuste::Mover);
}

void PanelDisenio::keyPressEvent(QKeyEvent* ev) {
    int codigo = 0;
    int dx = 0, dy = 0;
    switch (ev->key()) {
    case Qt::Key_Left:
        codigo = TeclaIzquierda, dx = -1;
        break;
    case Qt::Key_Right:
        codigo = TeclaDerecha, dx = 1;
        break;
    case Qt::Key_Up:
        codigo = TeclaArriba, dy = -1;
        break;
    case Qt::Key_Down:
        codigo = TeclaAbajo, dy = 1;
        break;
    default:
        QWidget::keyPressEvent(ev);
        return;
    }
    modelo_.Tecla(codigo);
    const int s = modelo_.seleccionado;
    if (!modelo_.EsElemento(modelo_.tipoActual) || s < 0 || !modelo_.elementos[static_cast<std::size_t>(s)].visible)
        return;
    // An arrow moves the selection a pixel, with Shift resizes it; the end
    // of the step snaps it on to the grid line in the arrow's direction.
    RectDisenio& r = modelo_.elementos[static_cast<std::size_t>(s)].rect;
    const bool tamano = ev->modifiers() & Qt::ShiftModifier;
    if (tamano)
        r.ancho = std::max(1, r.ancho + dx), r.alto = std::max(1, r.alto + dy);
    else
        r.x += dx, r.y += dy;
    Terminar(tamano ? Ajuste::Redimensionar : Ajuste::Mover);
}

void PanelDisenio::Terminar(Ajuste ajuste) {
    const FinAjuste fin = modelo_.FinMovimiento(ajuste);
    if (AlTerminarAjuste) AlTerminarAjuste(fin);
    Sincronizar();
}
