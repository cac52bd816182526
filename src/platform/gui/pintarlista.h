#pragma once
// The one painter of display lists, for the screen and for paper: points to
// device pixels at the device's resolution, texts clipped to their rectangles.

#include "platform/dibujo.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

class QPainter;

class PintorLista {
public:
    // dpi: the device's logical resolution (a widget's logicalDpiY(), a
    // printer's resolution()).
    explicit PintorLista(double dpi = 96) : escala_(dpi / 72.0) {}
    void FijarDpi(double dpi) { escala_ = dpi / 72.0; }
    void Pintar(QPainter& p, const ListaDibujo& lista);

private:
    double escala_;
    std::vector<QFont> fuentes_;
    std::vector<FuenteTexto> origen_;
    QHash<QString, QImage> imagenes_; // pictures read once per painter
};
