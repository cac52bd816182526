/*
 * Collects drawing elements in a list without painting anything. Each drawing call appends one
 * element, so elementos keeps the order of the calls, and fields a call does not set keep their
 * defaults. Filled, bordered and outlined boxes share the type Caja and differ by conRelleno and
 * the stroke fields. Texts refer to their font by its index in fuentes, which Fuente provides and
 * which must be obtained before calling Texto.
 */
#include "solution/dibujo.h"

#include <utility>

// Returns the index of an equal font if there is one, so each distinct font is stored once. New
// fonts go at the end, which keeps the indexes already handed out valid.
int16_t ListaDibujo::Fuente(const FuenteTexto& f) {
    for (std::size_t i = 0; i < fuentes.size(); ++i)
        if (fuentes[i] == f) return static_cast<int16_t>(i);
    fuentes.push_back(f);
    return static_cast<int16_t>(fuentes.size() - 1);
}

void ListaDibujo::Rellenar(const RectPuntos& r, ColorRGB color) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Caja;
    e.rect = r;
    e.conRelleno = true;
    e.relleno = color;
}

void ListaDibujo::Caja(const RectPuntos& r, ColorRGB relleno, ColorRGB trazo, double grosor) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Caja;
    e.rect = r;
    e.conRelleno = true;
    e.relleno = relleno;
    e.trazo = trazo;
    e.grosor = grosor;
}

// conRelleno is not set, which is what tells an outline from a filled box.
void ListaDibujo::Contorno(const RectPuntos& r, ColorRGB trazo, double grosor) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Caja;
    e.rect = r;
    e.trazo = trazo;
    e.grosor = grosor;
}

void ListaDibujo::Linea(double x1, double y1, double x2, double y2, ColorRGB color, double grosor) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Linea;
    // The rectangle serves as the two end points in the order given, so its second corner may lie
    // above or left of the first.
    e.rect = {x1, y1, x2, y2};
    e.trazo = color;
    e.grosor = grosor;
}

// Stores a text with the colour in trazo, the same field the lines use. A null fondo means no
// background; otherwise the colour is copied, so the pointer need only be valid during the call.
void ListaDibujo::Texto(const RectPuntos& r, std::string texto, int16_t fuente, ColorRGB color, const ColorRGB* fondo,
                        bool ajustar) {
    ElementoDibujo& e = elementos.emplace_back();
    e.tipo = TipoElemento::Texto;
    e.ajustar = ajustar;
    e.rect = r;
    e.texto = std::move(texto);
    e.fuente = fuente;
    e.trazo = color;
    if (fondo) {
        e.conRelleno = true;
        e.relleno = *fondo;
    }
}
