#pragma once
// The pages of printed reports: a display list per page, laid out by the
// core and painted by the one painter on a printer or a PDF writer. Reports
// lay their bands out in the layout designers' pixels; Banda collects a
// band's elements and the Maquetador flows bands down the pages' columns.

#include "platform/dibujo.h"
#include "platform/medidas.h"

#include <functional>
#include <string>
#include <vector>

// Brush of a box; the values of a subject's background style.
enum class Trama { Solida = 0, Vacia = 1 };

// Width of the printed frames and lines, points.
constexpr double GrosorImpreso = 0.6;

struct PaginaImpresa {
    double ancho = 0, alto = 0; // points
    ListaDibujo lista;          // in painting order
};

struct DocumentoImpreso {
    std::string titulo;
    std::vector<PaginaImpresa> paginas;
};

// A band of a report: its elements relative to its top-left corner. The
// band is placed and sized in layout pixels; its list is in points, as
// every list.
struct Banda {
    double alto = 0; // pixels
    ListaDibujo lista;

    // Boxes framed on their edge; texts in the font's colour. Pixels.
    void Caja(double x, double y, double ancho, double alto, ColorRGB relleno, bool conRelleno, Trazo trazo,
              ColorRGB colorTrazo);
    void Linea(double x1, double y1, double x2, double y2, ColorRGB color);
    // An empty text adds nothing unless the label is opaque (`fondo` set).
    void Texto(double x, double y, double ancho, double alto, const std::string& texto, const FuenteTexto& fuente,
               const ColorRGB* fondo = nullptr, bool multilinea = false, bool ajustar = false);
    void Imagen(double x, double y, double ancho, double alto, const std::string& ruta);
    // The elements of a display list laid out in this band's points.
    void Anadir(const ListaDibujo& otra) { lista.Anadir(otra); }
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
    // Copies a band's elements to the page at (x, y) pixels, their sizes times `escala`.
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
