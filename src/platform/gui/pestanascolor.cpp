#include "platform/gui/pestanascolor.h"

#include "platform/gui/medidorqt.h"

#include <QPainter>
#include <QTabBar>

#include <utility>

namespace {

class BarraPestanasColor : public QTabBar {
public:
    BarraPestanasColor(QWidget* padre, std::function<ColorRGB(int)> colorDe)
        : QTabBar(padre), colorDe_(std::move(colorDe)) {}
    bool propio = true;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!propio) return QTabBar::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i)) continue;
            QRect r = tabRect(i).adjusted(1, 3, -1, 0);
            const QColor c = ColorQt(colorDe_(i));
            p.setPen(i == currentIndex() ? QPen(Qt::black, 1) : QPen(c.darker(115), 1));
            p.setBrush(i == currentIndex() ? c : c.lighter(104));
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            p.setPen(Qt::black);
            QFont f = font();
            f.setBold(i == currentIndex());
            p.setFont(f);
            // A tab squeezed below its caption's width shows it shortened.
            p.drawText(r, Qt::AlignCenter, QFontMetrics(f).elidedText(tabText(i), Qt::ElideRight, r.width() - 6));
        }
    }
    // Wide enough for the caption in bold, as when the tab is current.
    QSize tabSizeHint(int i) const override {
        QSize s = QTabBar::tabSizeHint(i);
        if (!propio) return s;
        QFont f = font();
        f.setBold(true);
        s.setWidth(QFontMetrics(f).horizontalAdvance(tabText(i)) + 24);
        return s;
    }

private:
    std::function<ColorRGB(int)> colorDe_;
};

} // namespace

PestanasColor::PestanasColor(QWidget* padre, std::function<ColorRGB(int indice)> colorDe) : QTabWidget(padre) {
    setTabBar(new BarraPestanasColor(this, std::move(colorDe)));
    // Every tab stays in sight, shortened when the window is narrow, instead
    // of behind scroll arrows (whose offset goes astray with hidden tabs).
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideRight);
}

void PestanasColor::FijarDibujoPropio(bool propio) {
    auto* barra = static_cast<BarraPestanasColor*>(tabBar());
    if (barra->propio == propio) return;
    barra->propio = propio;
    // The tabs' sizes follow the drawing.
    barra->setFont(barra->font());
    barra->updateGeometry();
    barra->update();
}
