#pragma once
// Real font metrics for the core's layouts, through QFontMetricsF.

#include "platform/medidas.h"

#include <QColor>
#include <QFont>

QFont FuenteQt(const FuenteTexto& fuente);
QColor ColorQt(ColorRGB color);

class MedidorQt : public MedidorTexto {
public:
    double AnchoTexto(const FuenteTexto& fuente, std::string_view texto) const override;
    double AltoLinea(const FuenteTexto& fuente) const override;
};
