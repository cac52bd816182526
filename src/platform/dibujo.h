#pragma once
// The display list that screen and paper share: filled boxes with their
// outlines, lines, clipped texts and pictures in points (1/72 inch), laid
// out by the core and painted by one GUI painter on a widget, a printer or
// a PDF file. A new kind of element is a new TipoElemento, its fields here
// and its case in the painter.

#include "platform/medidas.h"

#include <cstdint>
#include <string>
#include <vector>

// Layouts keep their sizes in pixels of a 96-dpi screen; the lists are in points.
constexpr double PuntosPorPixel = 0.75;
constexpr double PuntosPorMilimetro = 72.0 / 25.4;

struct RectPuntos {
    double izq = 0, arriba = 0, der = 0, abajo = 0;

    double Ancho() const { return der - izq; }
    double Alto() const { return abajo - arriba; }
    bool Vacio() const { return der <= izq || abajo <= arriba; }
    bool operator==(const RectPuntos&) const = default;
};

enum class TipoElemento : uint8_t {
    Caja,   // rect filled with `relleno` (when `conRelleno`), outlined in `trazo` (when grosor > 0)
    Linea,  // from (izq, arriba) to (der, abajo) in `trazo`
    Texto,  // `texto` (Latin-1) from the rect's top-left corner, clipped to it, on `relleno` when `conRelleno`
    Imagen, // the picture in the file `texto`, stretched to the rect
};

// How an outline or a line is stroked.
enum class Trazo : uint8_t { Solido, Punteado, Ninguno };

struct ElementoDibujo {
    TipoElemento tipo = TipoElemento::Caja;
    bool conRelleno = false;
    Trazo estilo = Trazo::Solido;
    // Texts: wrapped at word ends onto further lines instead of one clipped line.
    bool multilinea = false;
    // One-line texts: narrowed to fit the rect when wider, as far as stays readable.
    bool ajustar = false;
    int16_t fuente = -1; // index into ListaDibujo::fuentes (texts)
    // Outline or line width in points, centred on the edge or the line; on
    // screen the painter makes an outline whole pixels, at least one.
    double grosor = 0;
    ColorRGB relleno = 0;
    ColorRGB trazo = 0; // outline, line or text colour
    RectPuntos rect;
    std::string texto; // texts: the text; pictures: the file's path

    // What a box covers: its rect and the outer half of its outline.
    RectPuntos Exterior() const;
};

struct ListaDibujo {
    std::vector<FuenteTexto> fuentes;
    std::vector<ElementoDibujo> elementos;

    void Vaciar() { elementos.clear(); }
    // Index of a font in `fuentes`, added when new.
    int16_t Fuente(const FuenteTexto& f);
    // The font of a text; a default one when it has none.
    const FuenteTexto& FuenteDe(const ElementoDibujo& e) const;
    void Rellenar(const RectPuntos& r, ColorRGB color);
    // A box whose outline lies inside r, as the grids draw their cells.
    void Caja(const RectPuntos& r, ColorRGB relleno, ColorRGB trazo, double grosor);
    void Contorno(const RectPuntos& r, ColorRGB trazo, double grosor);
    // A box framed on its edge, in any stroke: the printed reports' frames.
    void Marco(const RectPuntos& r, const ColorRGB* relleno, Trazo estilo, ColorRGB trazo, double grosor);
    void Linea(double x1, double y1, double x2, double y2, ColorRGB color, double grosor);
    // Opaque text when fondo is given (its background filled first), else transparent.
    void Texto(const RectPuntos& r, std::string texto, int16_t fuente, ColorRGB color, const ColorRGB* fondo = nullptr,
               bool ajustar = false, bool multilinea = false);
    void Imagen(const RectPuntos& r, std::string ruta);
    // Appends another list's elements, each point p moved to origen + p *
    // escala; texts keep their fonts at `escala` times their size, strokes
    // keep their widths.
    void Anadir(const ListaDibujo& otra, double origenX = 0, double origenY = 0, double escala = 1);
    // The rightmost point of the elements' rects (0 for none).
    double Derecha() const;
};
