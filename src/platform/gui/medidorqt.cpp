/*
 * Turns the core's font and colour descriptions into Qt objects, measures text in points for
 * layouts and writes a line squeezed into its rectangle. Measuring builds its font through the
 * same FuenteQt that painters can use.
 */
#include "platform/gui/medidorqt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>

QFont FuenteQt(const FuenteTexto& fuente) {
    QFont f(QString::fromLatin1(fuente.nombre.data(), static_cast<qsizetype>(fuente.nombre.size())));
    f.setPointSizeF(fuente.puntos > 0 ? fuente.puntos : 8.0);
    f.setBold(fuente.negrita);
    f.setItalic(fuente.cursiva);
    f.setUnderline(fuente.subrayada);
    return f;
}

QColor ColorQt(ColorRGB color) {
    return QColor(RojoDe(color), VerdeDe(color), AzulDe(color));
}

// Only the width is squeezed. A text 200 wide in a rectangle of 150 gets k = 0.75, and the
// rectangle, widened to 150 / 0.75 = 200, lands back on 150. At 300 wide, k stops at 0.6 and the
// clip cuts the rest.
void EscribirTextoAjustado(QPainter& p, const QRectF& r, int banderas, const QString& texto) {
    const double ancho = QFontMetricsF(p.font(), p.device()).horizontalAdvance(texto);
    if (ancho <= r.width() || r.width() <= 0) {
        p.drawText(r, banderas, texto);
        return;
    }
    const double k = std::max(r.width() / ancho, EstrechamientoMinimo);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.translate(r.left(), r.top());
    p.scale(k, 1.0);
    p.drawText(QRectF(0, 0, r.width() / k, r.height()), banderas, texto);
    p.restore();
}

double MedidorQt::AnchoTexto(const FuenteTexto& fuente, std::string_view texto) const {
    // Metrics in points: a font of N points measured at 72 dpi gives point units.
    QFontMetricsF m(FuenteQt(fuente));
    // At 96 dpi the factor is 0.75, so 40 pixels become 30 points.
    const double escala = 72.0 / m.fontDpi();
    return m.horizontalAdvance(QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()))) * escala;
}

double MedidorQt::AltoLinea(const FuenteTexto& fuente) const {
    QFontMetricsF m(FuenteQt(fuente));
    return m.lineSpacing() * (72.0 / m.fontDpi());
}
