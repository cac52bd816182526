#include "printing/pagina.h"

#include <algorithm>

void Banda::Caja(double x, double y, double ancho, double alto_, ColorRGB relleno, bool conRelleno, Trazo trazo,
                 ColorRGB colorTrazo) {
    Pieza p;
    p.tipo = TipoPieza::Caja;
    p.r = {x, y, ancho, alto_};
    p.relleno = conRelleno;
    p.colorRelleno = relleno;
    p.trazo = trazo;
    p.colorTrazo = colorTrazo;
    piezas.push_back(std::move(p));
}

void Banda::Linea(double x1, double y1, double x2, double y2, ColorRGB color) {
    Pieza p;
    p.tipo = TipoPieza::Linea;
    p.r = {x1, y1, x2 - x1, y2 - y1};
    p.colorTrazo = color;
    piezas.push_back(std::move(p));
}

void Banda::Texto(double x, double y, double ancho, double alto_, const std::string& texto, const FuenteTexto& fuente,
                  const ColorRGB* fondo, bool multilinea, bool ajustar) {
    if (ancho <= 0 || alto_ <= 0) return;
    if (texto.empty() && !fondo) return;
    Pieza p;
    p.tipo = TipoPieza::Texto;
    p.r = {x, y, ancho, alto_};
    p.texto = texto;
    p.fuente = fuente;
    p.multilinea = multilinea;
    p.ajustar = ajustar;
    if (fondo) {
        p.relleno = true;
        p.colorRelleno = *fondo;
    }
    piezas.push_back(std::move(p));
}

void Banda::Imagen(double x, double y, double ancho, double alto_, const std::string& ruta) {
    if (ruta.empty()) return;
    Pieza p;
    p.tipo = TipoPieza::Imagen;
    p.r = {x, y, ancho, alto_};
    p.ruta = ruta;
    piezas.push_back(std::move(p));
}

void Banda::Anadir(const ListaDibujo& lista) {
    const double k = 1 / PuntosPorPixel;
    for (const ElementoDibujo& e : lista.elementos) {
        const RectPuntos& r = e.rect;
        switch (e.tipo) {
        case TipoElemento::Caja:
            Caja(r.izq * k, r.arriba * k, r.Ancho() * k, r.Alto() * k, e.relleno, e.conRelleno,
                 e.grosor > 0 ? Trazo::Solido : Trazo::Ninguno, e.trazo);
            break;
        case TipoElemento::Linea:
            Linea(r.izq * k, r.arriba * k, r.der * k, r.abajo * k, e.trazo);
            break;
        case TipoElemento::Texto: {
            FuenteTexto f = e.fuente >= 0 && e.fuente < static_cast<int>(lista.fuentes.size()) ? lista.fuentes[e.fuente]
                                                                                               : FuenteTexto{};
            f.color = e.trazo;
            Texto(r.izq * k, r.arriba * k, r.Ancho() * k, r.Alto() * k, e.texto, f, e.conRelleno ? &e.relleno : nullptr,
                  false, e.ajustar);
            break;
        }
        }
    }
}

Maquetador::Maquetador(DocumentoImpreso& documento, const PapelInforme& papel) : doc_(documento), papel_(papel) {
    if (papel_.columnas < 1) papel_.columnas = 1;
}

double Maquetador::AnchoUtil() const {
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
    if (cabecera_) {
        Banda b;
        cabecera_(b, static_cast<int>(doc_.paginas.size()));
        Volcar(b, 0, 0, 1.0);
        y_ = b.alto;
        inicioColumna_ = b.alto;
    }
}

bool Maquetador::Cabe(double alto) const {
    return abierta_ && y_ + alto <= AltoUtil() + 0.01;
}

void Maquetador::NuevaPagina() {
    if (abierta_ && !vacia_) abierta_ = false;
}

double Maquetador::Escala(const Banda& banda) const {
    double derecha = 0;
    for (const Pieza& p : banda.piezas)
        derecha =
            std::max(derecha, p.tipo == TipoPieza::Linea ? std::max(p.r.x, p.r.x + p.r.ancho) : p.r.x + p.r.ancho);
    const double ancho = AnchoUtil();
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
    const double anchoColumna = AnchoUtil() + 5.0 * PuntosPorMilimetro / PuntosPorPixel;
    Volcar(banda, columna_ * anchoColumna, y_, escala);
    y_ += alto;
    vacia_ = false;
}

void Maquetador::Volcar(const Banda& banda, double x, double y, double escala) {
    PaginaImpresa& pagina = doc_.paginas.back();
    const double ox = papel_.margenIzq * PuntosPorMilimetro;
    const double oy = papel_.margenSup * PuntosPorMilimetro;
    const double k = escala * PuntosPorPixel;
    pagina.piezas.reserve(pagina.piezas.size() + banda.piezas.size());
    for (const Pieza& p : banda.piezas) {
        Pieza q = p;
        q.r.x = ox + x * PuntosPorPixel + p.r.x * k;
        q.r.y = oy + y * PuntosPorPixel + p.r.y * k;
        q.r.ancho = p.r.ancho * k;
        q.r.alto = p.r.alto * k;
        if (p.tipo == TipoPieza::Texto) q.fuente.puntos = p.fuente.puntos * escala;
        pagina.piezas.push_back(std::move(q));
    }
}

double AnchoEtiqueta(const MedidorTexto& medidor, const FuenteTexto& fuente, const std::string& texto, double x,
                     double anchoUtil) {
    // A little slack so the last letter is not cut by rounding.
    const double natural = medidor.AnchoTexto(fuente, texto) / PuntosPorPixel + 4;
    return std::max(0.0, std::min(natural, anchoUtil - x));
}
