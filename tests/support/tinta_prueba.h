#pragma once
// Where a painting left ink: for checks that a text is drawn whole and
// inside its rectangle.

#include <QColor>
#include <QImage>
#include <QRect>

// The smallest rectangle holding every pixel that is not white; empty when none.
inline QRect Tinta(const QImage& imagen) {
    QRect r;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

// The whole pixels a rectangle in device units touches.
inline QRect PixelesDe(const QRectF& r) {
    return r.toAlignedRect();
}
