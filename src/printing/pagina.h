#pragma once
// The page model of printed reports: pages of positioned pieces (boxes,
// lines, texts, images) in points, laid out by the core and painted by the
// GUI on a printer or a PDF writer. Reports lay their bands out in the layout
// designers' pixels; Banda collects a band's pieces in those pixels and the
// Maquetador flows bands down the pages' columns, turning pixels into points.

#include "platform/medidas.h"
#include "solution/dibujo.h"

#include <functional>
#include <string>
#include <vector>

// Layout pixels are screen pixels at 96 dpi (PuntosPorPixel).
constexpr double PuntosPorMilimetro = 72.0 / 25.4;

struct RectPt {
    double x = 0, y = 0, ancho = 0, alto = 0;
};

enum class Trazo { Solido, Punteado, Ninguno };
// Brush of a box; the values of a subject's background style.
enum class Trama { Solida = 0, Vacia = 1 };

enum class TipoPieza { Caja, Linea, Texto, Imagen };

// One thing on a page. Texts are Latin-1; a text is clipped to its rectangle,
// drawn from its top-left corner, on one line unless `multilinea`.
struct Pieza {
    TipoPieza tipo = TipoPieza::Caja;
    RectPt r;
    // Boxes: fill and frame. Lines: from (r.x, r.y) to (r.x + r.ancho, r.y + r.alto).
    bool relleno = false;
    ColorRGB colorRelleno = 0xFFFFFF;
    Trazo trazo = Trazo::Solido;
    ColorRGB colorTrazo = 0;
    // Texts.
    std::string texto;
    FuenteTexto fuente;
    bool multilinea = false;
    // One-line texts: narrowed to fit r when wider, as far as stays readable.
    bool ajustar = false;
    // Images: a file path.
    std::string ruta;
};

struct PaginaImpresa {
    double ancho = 0, alto = 0; // points
    std::vector<Pieza> piezas;  // in painting order
};

struct DocumentoImpreso {
    std::string titulo;
    std::vector<PaginaImpresa> paginas;
};

// A band's pieces in layout pixels, relative to the band's top-left corner.
struct Banda {
    double alto = 0;
    std::vector<Pieza> piezas;

    void Caja(double x, double y, double ancho, double alto, ColorRGB relleno, bool conRelleno, Trazo trazo,
              ColorRGB colorTrazo);
    void Linea(double x1, double y1, double x2, double y2, ColorRGB color);
    // An empty text adds nothing unless the label is opaque (`fondo` set).
    void Texto(double x, double y, double ancho, double alto, const std::string& texto, const FuenteTexto& fuente,
               const ColorRGB* fondo = nullptr, bool multilinea = false, bool ajustar = false);
    void Imagen(double x, double y, double ancho, double alto, const std::string& ruta);
    // The elements of a display list drawn in this band's coordinates, in points.
    void Anadir(const ListaDibujo& lista);
};

// Width in layout pixels of a page label that takes its text's width, as far
// as the column's usable width from x allows.
double AnchoEtiqueta(const MedidorTexto& medidor, const FuenteTexto& fuente, const std::string& texto, double x,
                     double anchoUtil);

// Paper and margins in millimetres; bands flow down `columnas` columns per
// page, 5 mm apart.
struct PapelInforme {
    double ancho = 210, alto = 297;
    double margenSup = 10, margenIzq = 10, margenInf = 10, margenDer = 10;
    int columnas = 1;
};

class Maquetador {
public:
    Maquetador(DocumentoImpreso& documento, const PapelInforme& papel);

    // Width of one column in layout pixels.
    double AnchoUtil() const;
    // Height of a page's printable area in layout pixels.
    double AltoUtil() const;
    // Runs at every new page with the band to print at its top (a page header).
    void FijarCabecera(std::function<void(Banda&, int pagina)> cabecera) { cabecera_ = std::move(cabecera); }

    // Places a band below the previous one; a band that does not fit the rest
    // of the column goes to the next column or page. A band wider than a
    // column is printed smaller, to the column's width.
    void Colocar(const Banda& banda);
    // The height a band takes on the page once placed (pixels).
    double AltoColocado(const Banda& banda) const;
    // The next band starts a new page (nothing happens on a page still empty).
    void NuevaPagina();
    // Page number of the page the next band would go on (from 1).
    int PaginaActual() const;
    // Page number a band of `alto` pixels would go on.
    int PaginaPara(double alto) const;
    // Whether `alto` pixels fit below what the current column holds.
    bool Cabe(double alto) const;

private:
    void AbrirPagina();
    // Copies a band's pieces to the page at (x, y), their sizes times `escala`.
    void Volcar(const Banda& banda, double x, double y, double escala);
    // 1, or less for a band wider than a column: the factor that fits it.
    double Escala(const Banda& banda) const;

    DocumentoImpreso& doc_;
    PapelInforme papel_;
    std::function<void(Banda&, int)> cabecera_;
    int columna_ = 0;
    double y_ = 0; // pixels from the printable area's top
    double inicioColumna_ = 0;
    bool vacia_ = true; // the current page holds no band yet
    bool abierta_ = false;
};
