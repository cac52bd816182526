/*
 * Builds the display list and measures it. The adding methods append to `elementos`, and a text
 * stores only the index of its font in the shared `fuentes`, so fonts are appended and never
 * moved. Outlines are centred on a box's edge: Caja and Contorno shrink the rect before Marco
 * stores it, and Exterior widens it again.
 */
#include "platform/dibujo.h"

#include <algorithm>
#include <utility>

int16_t ListaDibujo::Fuente(const FuenteTexto& f) {
    // Equal fonts share one entry, so asking again returns the same index.
    for (std::size_t i = 0; i < fuentes.size(); ++i)
        if (fuentes[i] == f) return static_cast<int16_t>(i);
    fuentes.push_back(f);
    return static_cast<int16_t>(fuentes.size() - 1);
}

const FuenteTexto& ListaDibujo::FuenteDe(const ElementoDibujo& e) const {
    // Static, so that the reference returned stays valid. One into `fuentes` lasts only until
    // Fuente adds a font.
    static const FuenteTexto ninguna;
    return e.fuente >= 0 && e.fuente < static_cast<int>(fuentes.size()) ? fuentes[e.fuente] : ninguna;
}

void ListaDibujo::Rellenar(const RectPuntos& r, ColorRGB color) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Caja;
    e.rect = r;
    e.conRelleno = true;
    e.relleno = color;
}

RectPuntos ElementoDibujo::Exterior() const {
    // A box from 10 to 20 with a grosor of 2 covers 9 to 21.
    if (tipo != TipoElemento::Caja || grosor <= 0 || estilo == Trazo::Ninguno) return rect;
    const double m = grosor / 2;
    return {rect.izq - m, rect.arriba - m, rect.der + m, rect.abajo + m};
}

namespace {

// The rect whose edge-centred outline of width `grosor` lies inside r.
RectPuntos Dentro(const RectPuntos& r, double grosor) {
    const double m = grosor / 2;
    return {r.izq + m, r.arriba + m, r.der - m, r.abajo - m};
}

} // namespace

void ListaDibujo::Caja(const RectPuntos& r, ColorRGB relleno, ColorRGB trazo, double grosor) {
    // Without an outline the fill takes the whole of r; 0 to 10 with a grosor of 2 is stored as 1
    // to 9.
    Marco(grosor > 0 ? Dentro(r, grosor) : r, &relleno, Trazo::Solido, trazo, grosor);
}

void ListaDibujo::Contorno(const RectPuntos& r, ColorRGB trazo, double grosor) {
    Marco(Dentro(r, grosor), nullptr, Trazo::Solido, trazo, grosor);
}

void ListaDibujo::Marco(const RectPuntos& r, const ColorRGB* relleno, Trazo estilo, ColorRGB trazo, double grosor) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Caja;
    e.rect = r;
    if (relleno) {
        e.conRelleno = true;
        e.relleno = *relleno;
    }
    e.estilo = estilo;
    e.trazo = trazo;
    // Zero width makes the box count as unoutlined, whatever width came in.
    e.grosor = estilo == Trazo::Ninguno ? 0 : grosor;
}

void ListaDibujo::Linea(double x1, double y1, double x2, double y2, ColorRGB color, double grosor) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Linea;
    // The two ends as given, unsorted: der may be less than izq.
    e.rect = {x1, y1, x2, y2};
    e.trazo = color;
    e.grosor = grosor;
}

void ListaDibujo::Texto(const RectPuntos& r, std::string texto, int16_t fuente, ColorRGB color, const ColorRGB* fondo,
                        bool ajustar, bool multilinea) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Texto;
    e.ajustar = ajustar;
    e.multilinea = multilinea;
    e.rect = r;
    e.texto = std::move(texto);
    e.fuente = fuente;
    e.trazo = color;
    if (fondo) {
        e.conRelleno = true;
        e.relleno = *fondo;
    }
}

void ListaDibujo::Imagen(const RectPuntos& r, std::string ruta) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Imagen;
    e.rect = r;
    e.texto = std::move(ruta);
}

// `otra` must be a different list: its fonts are walked while this one's grow.
void ListaDibujo::Anadir(const ListaDibujo& otra, double origenX, double origenY, double escala) {
    // The other list's fonts, at the new size, as fonts of this one.
    std::vector<int16_t> fuente(otra.fuentes.size());
    for (std::size_t i = 0; i < otra.fuentes.size(); ++i) {
        FuenteTexto f = otra.fuentes[i];
        f.puntos *= escala;
        fuente[i] = Fuente(f);
    }
    elementos.reserve(elementos.size() + otra.elementos.size());
    for (const ElementoDibujo& e : otra.elementos) {
        ElementoDibujo& n = elementos.emplace_back(e);
        // With origenX 5 and escala 2, an izq of 10 lands at 25.
        n.rect = {origenX + e.rect.izq * escala, origenY + e.rect.arriba * escala, origenX + e.rect.der * escala,
                  origenY + e.rect.abajo * escala};
        // An index outside the other list becomes -1, so FuenteDe gives the default font, not an
        // unrelated one of this list.
        if (e.tipo == TipoElemento::Texto)
            n.fuente = e.fuente >= 0 && e.fuente < static_cast<int>(fuente.size()) ? fuente[e.fuente] : -1;
    }
}

double ListaDibujo::Derecha() const {
    double derecha = 0;
    for (const ElementoDibujo& e : elementos)
        derecha = std::max({derecha, e.rect.izq, e.rect.der});
    return derecha;
}
