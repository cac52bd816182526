#pragma once
// Real font metrics for the core's layouts, through QFontMetricsF.

#include "platform/medidas.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

QFont FuenteQt(const FuenteTexto& fuente);
QColor ColorQt(ColorRGB color);

// Narrowest a text is drawn to fit its rectangle: below this letters run together.
constexpr double EstrechamientoMinimo = 0.6;

// Writes one line of text in the painter's font, clipped to r; a text wider
// than r is first narrowed (never below EstrechamientoMinimo) so that it fits.
void EscribirTextoAjustado(QPainter& p, const QRectF& r, int banderas, const QString& texto);

class MedidorQt : public MedidorTexto {
public:
    double AnchoTexto(const FuenteTexto& fuente, std::string_view texto) const override;
    double AltoLinea(const FuenteTexto& fuente) const override;
};
