/*
 * Paints a display list in its own order, so a later element covers an earlier one. Each rectangle
 * or line goes from points to pixels through escala_, and then boxes, lines and texts are drawn
 * each in their way. The fonts made for one list are kept for the next call and rebuilt only when
 * the list of fonts differs.
 */
#include "solution/gui/pintarlista.h"

#include "platform/gui/medidorqt.h"

#include <QPainter>
#include <QPen>

void PintorLista::Pintar(QPainter& p, const ListaDibujo& lista) {
    // Fonts are made once per list of fonts, not once per text.
    if (origen_ != lista.fuentes) {
        origen_ = lista.fuentes;
        fuentes_.clear();
        for (const FuenteTexto& f : lista.fuentes)
            fuentes_.push_back(FuenteQt(f));
    }
    // At 96 dpi the factor is 96 / 72, so a box 72 points wide takes 96 pixels.
    const double k = escala_;
    auto rect = [k](const RectPuntos& r) {
        return QRectF(r.izq * k, r.arriba * k, (r.der - r.izq) * k, (r.abajo - r.arriba) * k);
    };
    // No element has been given a font yet, so the first text with a valid index sets its own; an
    // index out of range keeps the painter's font.
    int fuenteActual = -2;
    for (const ElementoDibujo& e : lista.elementos) {
        switch (e.tipo) {
        case TipoElemento::Caja: {
            const QRectF r = rect(e.rect);
            if (e.conRelleno) p.fillRect(r, ColorQt(e.relleno));
            if (e.grosor > 0) {
                // The outline lies inside the box, as the grid's rectangles do.
                const double w = std::max(1.0, std::round(e.grosor * k));
                QPen pen(ColorQt(e.trazo), w);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                // A pen is centred on its path, so the path moves in by half the width: a 3-pixel
                // pen on a box from 0 to 20 runs from 1.5 to 18.5.
                p.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case TipoElemento::Linea: {
            p.setPen(QPen(ColorQt(e.trazo), std::max(1.0, e.grosor * k)));
            p.drawLine(QPointF(e.rect.izq * k, e.rect.arriba * k), QPointF(e.rect.der * k, e.rect.abajo * k));
            break;
        }
        case TipoElemento::Texto: {
            const QRectF r = rect(e.rect);
            // An empty rectangle gets no background either.
            if (r.width() <= 0 || r.height() <= 0) break;
            if (e.conRelleno) p.fillRect(r, ColorQt(e.relleno));
            if (e.texto.empty()) break;
            if (e.fuente != fuenteActual && e.fuente >= 0 && e.fuente < static_cast<int>(fuentes_.size())) {
                p.setFont(fuentes_[e.fuente]);
                fuenteActual = e.fuente;
            }
            p.setPen(ColorQt(e.trazo));
            const QString texto = QString::fromLatin1(e.texto.data(), static_cast<qsizetype>(e.texto.size()));
            const int banderas = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
            if (e.ajustar)
                EscribirTextoAjustado(p, r, banderas, texto);
            else
                p.drawText(r, banderas, texto);
            break;
        }
        }
    }
}
