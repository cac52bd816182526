/*
 * Turns report bands laid out in pixels into pages whose display lists are in points. Banda
 * converts each element as it is added; Maquetador copies finished bands onto the document's last
 * page, down a column, then to the next column, then to a new page. The cursor (columna_, y_) is
 * kept in pixels inside the margins, which only Volcar adds. A page opens only when Colocar needs
 * one, so the header must be set before the first band.
 */
#include "printing/pagina.h"

#include <algorithm>

namespace {

RectPuntos EnPuntos(double x, double y, double ancho, double alto) {
    return {x * PuntosPorPixel, y * PuntosPorPixel, (x + ancho) * PuntosPorPixel, (y + alto) * PuntosPorPixel};
}

} // namespace

void Banda::Caja(double x, double y, double ancho, double alto_, ColorRGB relleno, bool conRelleno, Trazo trazo,
                 ColorRGB colorTrazo) {
    lista.Marco(EnPuntos(x, y, ancho, alto_), conRelleno ? &relleno : nullptr, trazo, colorTrazo, GrosorImpreso);
}

void Banda::Linea(double x1, double y1, double x2, double y2, ColorRGB color) {
    lista.Linea(x1 * PuntosPorPixel, y1 * PuntosPorPixel, x2 * PuntosPorPixel, y2 * PuntosPorPixel, color,
                GrosorImpreso);
}

void Banda::Texto(double x, double y, double ancho, double alto_, const std::string& texto, const FuenteTexto& fuente,
                  const ColorRGB* fondo, bool multilinea, bool ajustar) {
    if (ancho <= 0 || alto_ <= 0) return;
    if (texto.empty() && !fondo) return;
    lista.Texto(EnPuntos(x, y, ancho, alto_), texto, lista.Fuente(fuente), fuente.color, fondo, ajustar, multilinea);
}

void Banda::Imagen(double x, double y, double ancho, double alto_, const std::string& ruta) {
    if (ruta.empty()) return;
    lista.Imagen(EnPuntos(x, y, ancho, alto_), ruta);
}

Maquetador::Maquetador(DocumentoImpreso& documento, const PapelInforme& papel) : doc_(documento), papel_(papel) {
    // AnchoUtil divides by this count.
    if (papel_.columnas < 1) papel_.columnas = 1;
}

double Maquetador::AnchoUtil() const {
    // The gaps between columns come off first: 210 mm with 10 mm margins and two columns gives
    // (190 - 5) / 2 = 92.5 mm each.
    const double mm =
        (papel_.ancho - papel_.margenIzq - papel_.margenDer - 5.0 * (papel_.columnas - 1)) / papel_.columnas;
    return std::max(0.0, mm * PuntosPorMilimetro / PuntosPorPixel);
}

double Maquetador::AltoUtil() const {
    const double mm = papel_.alto - papel_.margenSup - papel_.margenInf;
    return std::max(0.0, mm * PuntosPorMilimetro / PuntosPorPixel);
}

int Maquetador::PaginaActual() const {
    return abierta_ ? static_cast<int>(doc_.paginas.size()) : static_cast<int>(doc_.paginas.size()) + 1;
}

int Maquetador::PaginaPara(double alto) const {
    const int n = static_cast<int>(doc_.paginas.size());
    if (!abierta_) return n + 1;
    // Follows the same choices as Colocar without moving anything, so `alto` must be the printed
    // height, as AltoColocado gives it.
    if (Cabe(alto) || y_ <= inicioColumna_ || columna_ + 1 < papel_.columnas) return n;
    return n + 1;
}

void Maquetador::AbrirPagina() {
    PaginaImpresa p;
    p.ancho = papel_.ancho * PuntosPorMilimetro;
    p.alto = papel_.alto * PuntosPorMilimetro;
    doc_.paginas.push_back(std::move(p));
    abierta_ = true;
    vacia_ = true;
    columna_ = 0;
    y_ = 0;
    inicioColumna_ = 0;
    // The header's scaled height becomes the top of every column on the page. It leaves vacia_
    // set, so a page with only its header still counts as empty.
    if (cabecera_) {
        Banda b;
        cabecera_(b, static_cast<int>(doc_.paginas.size()));
        // A header as wide as a list printed smaller is printed at its scale.
        const double escala = Escala(b);
        Volcar(b, 0, 0, escala);
        y_ = b.alto * escala;
        inicioColumna_ = y_;
    }
}

bool Maquetador::Cabe(double alto) const {
    // The tolerance keeps a band that exactly fills the column from being pushed on by rounding.
    return abierta_ && y_ + alto <= AltoUtil() + 0.01;
}

void Maquetador::NuevaPagina() {
    // Only closes the page; the next Colocar opens the new one, so a call after the last band adds
    // no blank page.
    if (abierta_ && !vacia_) abierta_ = false;
}

double Maquetador::Escala(const Banda& banda) const {
    const double derecha = banda.lista.Derecha() / PuntosPorPixel;
    const double ancho = AnchoUtil();
    // A band reaching 1000 pixels in an 800 pixel column gets 0.8, and its height shrinks alike.
    return derecha > ancho + 0.01 && ancho > 0 ? ancho / derecha : 1.0;
}

double Maquetador::AltoColocado(const Banda& banda) const {
    return banda.alto * Escala(banda);
}

void Maquetador::Colocar(const Banda& banda) {
    if (!abierta_) AbrirPagina();
    // A band wider than its column is printed smaller to fit it, rather than
    // over the next column or past the margin (or losing its last days).
    const double escala = Escala(banda);
    const double alto = banda.alto * escala;
    // A band taller than a whole column is cut by the page's edge where it starts.
    if (!Cabe(alto) && y_ > inicioColumna_) {
        if (columna_ + 1 < papel_.columnas) {
            ++columna_;
            y_ = inicioColumna_;
        } else {
            AbrirPagina();
        }
    }
    // The step from column to column includes the 5 mm gap that AnchoUtil left out.
    const double anchoColumna = AnchoUtil() + 5.0 * PuntosPorMilimetro / PuntosPorPixel;
    Volcar(banda, columna_ * anchoColumna, y_, escala);
    y_ += alto;
    vacia_ = false;
}

void Maquetador::Volcar(const Banda& banda, double x, double y, double escala) {
    const double ox = papel_.margenIzq * PuntosPorMilimetro + x * PuntosPorPixel;
    const double oy = papel_.margenSup * PuntosPorMilimetro + y * PuntosPorPixel;
    doc_.paginas.back().lista.Anadir(banda.lista, ox, oy, escala);
}

double AnchoEtiqueta(const MedidorTexto& medidor, const FuenteTexto& fuente, const std::string& texto, double x,
                     double anchoUtil) {
    // A little slack so the last letter is not cut by rounding.
    const double natural = medidor.AnchoTexto(fuente, texto) / PuntosPorPixel + 4;
    // Zero when x is past the usable width, and Banda::Texto then draws nothing.
    return std::max(0.0, std::min(natural, anchoUtil - x));
}
