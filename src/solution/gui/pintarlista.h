#pragma once
// Paints a display list with QPainter: points to device pixels at the
// device's resolution, texts clipped to their rectangles.

#include "solution/dibujo.h"

#include <QFont>
#include <vector>

class QPainter;

class PintorLista {
public:
    // dpi: the device's logical resolution (a widget's logicalDpiY()).
    explicit PintorLista(double dpi = 96) : escala_(dpi / 72.0) {}
    void FijarDpi(double dpi) { escala_ = dpi / 72.0; }
    void Pintar(QPainter& p, const ListaDibujo& lista);

private:
    double escala_;
    std::vector<QFont> fuentes_;
    std::vector<FuenteTexto> origen_;
};
