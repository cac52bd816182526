#pragma once
// A display list: filled boxes, outlines, lines and clipped texts in points,
// computed by the core and painted by the GUI on a widget or a page.

#include "platform/medidas.h"

#include <cstdint>
#include <string>
#include <vector>

// Layouts keep their sizes in pixels of a 96-dpi screen; the lists are in points.
constexpr double PuntosPorPixel = 0.75;

struct RectPuntos {
    double izq = 0, arriba = 0, der = 0, abajo = 0;

    double Ancho() const { return der - izq; }
    double Alto() const { return abajo - arriba; }
    bool Vacio() const { return der <= izq || abajo <= arriba; }
    bool operator==(const RectPuntos&) const = default;
};

enum class TipoElemento : uint8_t {
    Caja,  // rect filled with `relleno` (when `conRelleno`), outlined with `trazo` (when grosor > 0)
    Linea, // from (izq, arriba) to (der, abajo) in `trazo`
    Texto, // `texto` (Latin-1) at rect's left and top, clipped to rect, on `relleno` when `conRelleno`
};

struct ElementoDibujo {
    TipoElemento tipo = TipoElemento::Caja;
    bool conRelleno = false;
    int16_t fuente = -1; // index into ListaDibujo::fuentes (texts)
    double grosor = 0;   // outline or line width, points
    ColorRGB relleno = 0;
    ColorRGB trazo = 0; // outline, line or text colour
    // Texts: narrowed to fit the rect when wider, as far as stays readable.
    bool ajustar = false;
    RectPuntos rect;
    std::string texto;
};

struct ListaDibujo {
    std::vector<FuenteTexto> fuentes;
    std::vector<ElementoDibujo> elementos;

    void Vaciar() { elementos.clear(); }
    // Index of a font in `fuentes`, added when new.
    int16_t Fuente(const FuenteTexto& f);
    void Rellenar(const RectPuntos& r, ColorRGB color);
    void Caja(const RectPuntos& r, ColorRGB relleno, ColorRGB trazo, double grosor);
    void Contorno(const RectPuntos& r, ColorRGB trazo, double grosor);
    void Linea(double x1, double y1, double x2, double y2, ColorRGB color, double grosor);
    // Opaque text when fondo is given (its background filled first), else transparent.
    void Texto(const RectPuntos& r, std::string texto, int16_t fuente, ColorRGB color, const ColorRGB* fondo = nullptr,
               bool ajustar = false);
};
