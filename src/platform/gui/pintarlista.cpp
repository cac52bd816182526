/*
 * Walks a display list in order and paints each box, line, text or picture, so later elements
 * cover earlier ones. Coordinates and line widths are multiplied by escala_, pixels per point,
 * while fonts keep their size in points. Fonts and pictures are kept between calls, which makes
 * repainting with the same painter cheap.
 */
#include "platform/gui/pintarlista.h"

#include "platform/gui/medidorqt.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

void PintorLista::Pintar(QPainter& p, const ListaDibujo& lista) {
    // Fonts are made once per list of fonts, not once per text.
    if (origen_ != lista.fuentes) {
        // This copy is what the next call compares with; a changed list rebuilds all the fonts,
        // since elements refer to them by index.
        origen_ = lista.fuentes;
        fuentes_.clear();
        for (const FuenteTexto& f : lista.fuentes)
            fuentes_.push_back(FuenteQt(f));
    }
    const double k = escala_;
    // At 96 dpi k is 1.333, so a rectangle 72 points wide covers 96 pixels.
    auto rect = [k](const RectPuntos& r) {
        return QRectF(r.izq * k, r.arriba * k, (r.der - r.izq) * k, (r.abajo - r.arriba) * k);
    };
    // Outlines in whole device pixels, at least one, so that they stay sharp
    // on a raster; paper (PDF, the printer) takes them as they are.
    const bool papel = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
    auto pluma = [k, papel](const ElementoDibujo& e) {
        const double w = e.grosor * k;
        // On screen at 96 dpi, 1.2 points make 1.6 pixels, rounded to 2, and 0.3 points are raised
        // to 1.
        QPen pen(ColorQt(e.trazo), papel ? w : std::max(1.0, std::round(w)));
        if (e.estilo == Trazo::Punteado) pen.setStyle(Qt::DotLine);
        return pen;
    };
    // No element's valid index equals -2, so the first text with one sets its font. An index out
    // of range leaves the painter's font as it was.
    int fuenteActual = -2;
    for (const ElementoDibujo& e : lista.elementos) {
        switch (e.tipo) {
        case TipoElemento::Caja: {
            const QRectF r = rect(e.rect);
            // The fill reaches the outline's outer edge, under it.
            if (e.conRelleno) p.fillRect(rect(e.Exterior()), ColorQt(e.relleno));
            if (e.grosor > 0 && e.estilo != Trazo::Ninguno) {
                QPen pen = pluma(e);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case TipoElemento::Linea: {
            if (e.estilo == Trazo::Ninguno) break;
            QPen pen = pluma(e);
            // Lines take the unrounded width, with one pixel as the least: 1.2 points stay at 1.6
            // pixels.
            pen.setWidthF(std::max(1.0, e.grosor * k));
            p.setPen(pen);
            p.drawLine(QPointF(e.rect.izq * k, e.rect.arriba * k), QPointF(e.rect.der * k, e.rect.abajo * k));
            break;
        }
        case TipoElemento::Texto: {
            const QRectF r = rect(e.rect);
            if (r.width() <= 0 || r.height() <= 0) break;
            if (e.conRelleno) p.fillRect(r, ColorQt(e.relleno));
            // Tested after the fill, so a text element without text still paints its background.
            if (e.texto.empty()) break;
            if (e.fuente != fuenteActual && e.fuente >= 0 && e.fuente < static_cast<int>(fuentes_.size())) {
                p.setFont(fuentes_[e.fuente]);
                fuenteActual = e.fuente;
            }
            p.setPen(ColorQt(e.trazo));
            const QString texto = QString::fromLatin1(e.texto.data(), static_cast<qsizetype>(e.texto.size()));
            const int banderas = Qt::AlignLeft | Qt::AlignTop | (e.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine);
            // Only single lines are narrowed; multiline texts wrap at the rectangle's width
            // instead.
            if (e.ajustar && !e.multilinea)
                EscribirTextoAjustado(p, r, banderas, texto);
            else
                p.drawText(r, banderas, texto);
            break;
        }
        case TipoElemento::Imagen: {
            const QString ruta = QString::fromLocal8Bit(e.texto.c_str());
            auto it = imagenes_.find(ruta);
            // A picture that fails to load is stored as a null image, so it is skipped without
            // trying the file again at each repaint.
            if (it == imagenes_.end()) it = imagenes_.insert(ruta, QImage(ruta));
            if (!it->isNull()) p.drawImage(rect(e.rect), *it);
            break;
        }
        }
    }
}
