/*
 * Builds the printable lists in two stages. The functions that return a Listado read tables,
 * connections or cells and fill in a title, columns and either plain rows or groups, with
 * positions in pixels but nothing drawn. InformeListado then turns a Listado into bands on pages,
 * and EscalaListado tells beforehand how much it will be reduced. Both rely on MedirListado, so
 * the announced scale and the printed one come from the same measures. Row values are matched to
 * columns by position, so a builder must add exactly one value per column, empty if need be.
 */
#include "printing/listas.h"

#include "entry/tablapga.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/tabladatos.h"
#include "printing/impresion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

// Sizes are in millimetres and start upright, so landscape is only a swap: A4 becomes 297 by 210,
// A3 becomes 420 by 297.
PapelInforme PapelListado(const OpcionesListado& opciones) {
    PapelInforme p;
    p.ancho = opciones.a3 ? 297 : 210;
    p.alto = opciones.a3 ? 420 : 297;
    if (opciones.apaisado) std::swap(p.ancho, p.alto);
    return p;
}

// The width of one "O" serves as the character unit. The measurer answers in points, and the
// division brings it to the pixels in which lists are laid out.
double AnchoO(const MedidorTexto& medidor, const FuenteTexto& fuente) {
    return medidor.AnchoTexto(fuente, "O") / PuntosPorPixel;
}

// This is the line height of the font in pixels, not the height of the letter itself.
double AltoO(const MedidorTexto& medidor, const FuenteTexto& fuente) {
    return medidor.AltoLinea(fuente) / PuntosPorPixel;
}

namespace {

// The widest value of column i over the list's rows and its groups' rows.
double MayorDato(const Listado& l, std::size_t i, const FuenteTexto& f, const MedidorTexto& medidor) {
    // Starting at 0 means a column with no values asks for no room of its own.
    double mayor = 0;
    // Rows may be shorter than the column list; a missing value counts like an empty one and is
    // not measured.
    auto medir = [&](const std::vector<std::vector<std::string>>& filas) {
        for (const auto& fila : filas)
            if (i < fila.size() && !fila[i].empty())
                mayor = std::max(mayor, medidor.AnchoTexto(f, fila[i]) / PuntosPorPixel);
    };
    medir(l.filas);
    for (const GrupoListado& g : l.grupos)
        medir(g.filas);
    return mayor;
}

// The columns at their own places where heads and values fit, the later
// ones pushed right past a wider head or widest value, then each head
// (`anchoTitulo`) and value cut at the next column's left.
std::vector<ColumnaListado> ColumnasSinSolape(const Listado& l, const FuenteTexto& fuenteFilas,
                                              const MedidorTexto& medidor, std::vector<double>& anchoTitulo) {
    // Pixels kept free between the end of one column and the start of the next.
    constexpr double hueco = 3;
    // Works on a copy, so the Listado keeps its original places and can be measured again with the
    // same result.
    std::vector<ColumnaListado> cols = l.columnas;
    auto medida = [&](const FuenteTexto& f, const std::string& t) { return medidor.AnchoTexto(f, t) / PuntosPorPixel; };
    // The shift only grows and carries over to all later columns. The limit is the end of the
    // previous column plus the gap; its very low start leaves the first column where it is.
    double desplazamiento = 0, limite = -1e9;
    anchoTitulo.assign(cols.size(), 0);
    for (std::size_t i = 0; i < cols.size(); ++i) {
        ColumnaListado& c = cols[i];
        // A negative head position means the head stands over the data. It is resolved before the
        // shift, which is added to both positions and would otherwise move a meaningless value.
        if (c.xTitulo < 0) c.xTitulo = c.x;
        FuenteTexto f = fuenteFilas;
        if (c.puntosDato > 0) f.puntos = c.puntosDato;
        const double dato = MayorDato(l, i, f, medidor);
        // A column may give its values a width different from its head's; without one, the column
        // width serves both.
        const double ancho = c.anchoDato > 0 ? c.anchoDato : c.ancho;
        const double titulo = medida(l.fuente, c.titulo);
        // Example: a first column at 5 has a head 60 wide, so the limit is 5 + 60 + 3 = 68. A
        // second at 35 starts 33 too early and moves to 68; a third at 65 then starts from 98 and
        // moves further only if the second column needs more.
        const double inicio = std::min(c.x, c.xTitulo) + desplazamiento;
        if (inicio < limite) desplazamiento += limite - inicio;
        c.x += desplazamiento;
        c.xTitulo += desplazamiento;
        anchoTitulo[i] = std::max(c.ancho, titulo);
        // Right-aligned values end at the column's right edge, so the full width is taken.
        // Left-aligned ones only reach as far as the widest value, and what lies beyond it is free
        // for the next column.
        const double finDato = c.derecha ? c.x + ancho : c.x + std::min(dato, ancho);
        const double finTitulo = c.xTitulo + (c.derecha ? anchoTitulo[i] : titulo);
        limite = std::max(finDato, finTitulo) + hueco;
    }
    // A second pass is needed because the cut depends on the next column's final place. The last
    // column has no neighbour and keeps its widths.
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
        ColumnaListado& c = cols[i];
        const double siguiente = std::min(cols[i + 1].x, cols[i + 1].xTitulo);
        anchoTitulo[i] = std::min(anchoTitulo[i], siguiente - c.xTitulo);
        // Refers to whichever width the rows will be printed with, so the cut lands in the field
        // that InformeListado reads later.
        double& dato = c.anchoDato > 0 ? c.anchoDato : c.ancho;
        dato = std::min(dato, siguiente - c.x);
    }
    return cols;
}

// How far right a list reaches at its own sizes: every column with its whole
// head and its widest value (as far as its room goes), and the page header's
// date, time and product label where they stand.
double DerechaListado(const Listado& l, const std::vector<ColumnaListado>& columnas,
                      const std::vector<double>& anchosTitulo, const FuenteTexto& fuenteFilas,
                      const MedidorTexto& medidor) {
    auto medida = [&](const FuenteTexto& f, const std::string& t) { return medidor.AnchoTexto(f, t) / PuntosPorPixel; };
    double derecha = 0;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        const ColumnaListado& c = columnas[i];
        FuenteTexto titulo = l.fuente, dato = fuenteFilas;
        if (c.puntosTitulo > 0) titulo.puntos = c.puntosTitulo;
        if (c.puntosDato > 0) dato.puntos = c.puntosDato;
        const double anchoTitulo = anchosTitulo.empty() ? c.ancho : anchosTitulo[i];
        // A separate head position counts only when the heads are printed in the group headings;
        // heads in the page header are drawn at the column's x.
        const double xTitulo = c.xTitulo >= 0 && l.yTitulosGrupo >= 0 ? c.xTitulo : c.x;
        const bool dos = l.cabecerasDosLineas || c.tituloDosLineas;
        // A head allowed two lines may use its whole width, while a one-line head reaches only as
        // far as its text.
        derecha = std::max(derecha, xTitulo + (dos ? anchoTitulo : std::min(anchoTitulo, medida(titulo, c.titulo))));
        const double anchoDato = c.anchoDato > 0 ? c.anchoDato : c.ancho;
        const double mayor = MayorDato(l, i, dato, medidor);
        // As in the spreading of columns, a right-aligned value touches the far edge whatever its
        // length.
        derecha = std::max(derecha, c.x + (c.derecha ? anchoDato : std::min(anchoDato, mayor)));
    }
    // The texts of the group headings can reach further right than the columns, so they widen the
    // list too, each up to its own width at most.
    for (const GrupoListado& g : l.grupos)
        for (const TextoBanda& t : g.cabecera)
            if (!t.texto.empty()) derecha = std::max(derecha, t.x + std::min(t.ancho, medida(l.fuente, t.texto)));
    return derecha;
}

// Where a list's columns and page-header texts go, and how far right its
// bands reach: the paper's usable width, or the list's own when wider.
struct MedidasListado {
    // The columns at the places where they are printed, which may differ from those in the
    // Listado.
    std::vector<ColumnaListado> columnas;
    // One width per column, in the same order as the columns.
    std::vector<double> anchosTitulo;
    // The time is empty unless the list gives it a place of its own; otherwise the date text holds
    // whatever is to be shown.
    std::string dia, hora;
    double xHora = 0;
    double ancho = 0; // pixels
};

// Decides all horizontal measures before anything is drawn. The date comes in as a parameter
// because its width counts in the result, and the caller prints the same text that was measured.
MedidasListado MedirListado(const Listado& l, double anchoUtil, const std::string& fecha, const MedidorTexto& medidor) {
    MedidasListado r;
    auto medida = [&](const FuenteTexto& f, const std::string& t) { return medidor.AnchoTexto(f, t) / PuntosPorPixel; };
    const bool agrupado = !l.grupos.empty();
    const FuenteTexto& fuenteFilas = l.fuenteFilasPropia ? l.fuenteFilas : l.fuente;
    // Heads go into the group headings only when there are groups and the list gives them a height
    // there.
    const bool titulosEnGrupo = agrupado && l.yTitulosGrupo >= 0;
    std::vector<double>& anchosTitulo = r.anchosTitulo;
    // Columns are spread only for group heads or for ungrouped lists that ask for it. Otherwise
    // they stay at their given places and the head widths remain empty, which is what the next
    // step tests.
    r.columnas = titulosEnGrupo || (!agrupado && l.columnasPropias)
                     ? ColumnasSinSolape(l, fuenteFilas, medidor, anchosTitulo)
                     : l.columnas;
    const std::vector<ColumnaListado>& columnas = r.columnas;
    // A one-line head wider than its column takes the free room up to the
    // next column (all of it after the last) rather than being cut.
    if (anchosTitulo.empty())
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            const ColumnaListado& c = columnas[i];
            FuenteTexto f = l.fuente;
            if (c.puntosTitulo > 0) f.puntos = c.puntosTitulo;
            double w = c.ancho;
            if (!l.cabecerasDosLineas && !c.tituloDosLineas) {
                // Example: a column at 43, 55 wide, with the next at 97 has 97 - 3 - 43 = 51 free.
                // The head then keeps 55, because the outer maximum prevents it from getting less
                // than its column.
                const double libre = i + 1 < columnas.size() ? columnas[i + 1].x - 3 - c.x : 1e9;
                w = std::max(w, std::min(medida(f, c.titulo) + 1, libre));
            }
            anchosTitulo.push_back(w);
        }
    // A list wider than the paper is laid out at its own width and printed
    // smaller as a whole (every band as wide, so the columns stay aligned):
    // no column is dropped and no head cut at the margin.
    const std::size_t blanco = fecha.find(' ');
    // Without a blank in the text the search gives npos, and substr then returns the whole text.
    r.dia = l.soloFecha || l.xHora > 0 ? fecha.substr(0, blanco) : fecha;
    r.hora = l.xHora > 0 && blanco != std::string::npos ? fecha.substr(blanco + 1) : std::string();
    // The time keeps a blank or two from the date, whatever the font.
    r.xHora = std::max(l.xHora, 341 + medida(l.fuente, r.dia + "  "));
    double& ancho = r.ancho;
    // The paper's usable width is the minimum, so a narrow list still has its rules drawn across
    // the page.
    ancho = std::max(anchoUtil, DerechaListado(l, columnas, anchosTitulo, fuenteFilas, medidor));
    // Header texts start at fixed places: the date at 341, the time at xHora, the product label at
    // 606. Each widens the list only if the list already passes its start, the same tests the
    // header uses to draw them. The order matters, since widening for one text can bring the next
    // into play. Example: a width of 620 and a label 40 wide give 606 + 40 + 2 = 648.
    if (ancho > 341) ancho = std::max(ancho, 341 + medida(l.fuente, r.dia) + 2);
    if (!r.hora.empty() && ancho > r.xHora) ancho = std::max(ancho, r.xHora + medida(l.fuente, r.hora) + 2);
    if (ancho > 606) ancho = std::max(ancho, 606 + medida(l.fuente, l.producto) + 2);
    return r;
}

} // namespace

// Gives 1 when the list fits and a smaller factor when it does not: a usable width of 700 and a
// list of 875 give 0.8.
double EscalaListado(const Listado& l, const OpcionesListado& opciones, const MedidorTexto& medidor) {
    // A scratch document, needed only so that the page layouter can work out the usable width of
    // this paper.
    DocumentoImpreso doc;
    const double util = Maquetador(doc, PapelListado(opciones)).AnchoUtil();
    const double ancho = MedirListado(l, util, FechaImpresion(), medidor).ancho;
    return ancho > util ? util / ancho : 1;
}

// Measures first, sets the page header, then places the plain rows and after them each group's
// heading and rows. All bands use the widths from MedirListado, which keeps rules, heads and
// values aligned.
DocumentoImpreso InformeListado(const Listado& l, const OpcionesListado& opciones, const MedidorTexto& medidor) {
    DocumentoImpreso doc;
    doc.titulo = l.titulo;
    // With nothing to list, the document goes back with its title only, before any page layout is
    // started.
    if (l.filas.empty() && l.grupos.empty()) return doc;
    Maquetador m(doc, PapelListado(opciones));
    const double alto = AltoO(medidor, l.fuente);
    FuenteTexto negrita = l.fuente;
    negrita.negrita = true;
    const std::string logo = RutaImagenPrograma("logozv");
    const std::string fecha = FechaImpresion();
    // The centre's name sits in a fixed array that may be full to the last character, so the
    // length is bounded by the array and not by a terminator.
    const std::string centro(NombreCentro, strnlen(NombreCentro, sizeof NombreCentro));
    auto medida = [&](const FuenteTexto& f, const std::string& t) { return medidor.AnchoTexto(f, t) / PuntosPorPixel; };
    const bool agrupado = !l.grupos.empty();
    const FuenteTexto& fuenteFilas = l.fuenteFilasPropia ? l.fuenteFilas : l.fuente;
    const bool titulosEnGrupo = agrupado && l.yTitulosGrupo >= 0;
    const MedidasListado medidas = MedirListado(l, m.AnchoUtil(), fecha, medidor);
    const std::vector<ColumnaListado>& columnas = medidas.columnas;
    const std::vector<double>& anchosTitulo = medidas.anchosTitulo;
    const std::string &dia = medidas.dia, &hora = medidas.hora;
    const double xHora = medidas.xHora, ancho = medidas.ancho;
    // The small margin keeps a rounding difference from counting as a list that is too wide.
    const bool reducido = ancho > m.AnchoUtil() + 0.01;
    // Every band reaches the list's width, so each is printed at one scale.
    auto ajustar = [&](Banda& b) {
        if (!reducido) return;
        // An element without a stroke at the right edge: it prints nothing but extends the band to
        // the list's width. Without it a band with short content would measure narrower than its
        // neighbours and be reduced less.
        ElementoDibujo borde;
        borde.estilo = Trazo::Ninguno;
        // Elements are held in points, whereas the drawing calls of a band take pixels, hence the
        // factor here.
        borde.rect = {ancho * PuntosPorPixel, 0, ancho * PuntosPorPixel, 0};
        b.lista.elementos.push_back(borde);
    };
    // A column past the band's right edge is cut there.
    auto cortado = [ancho](double x, double w) { return std::min(w, ancho - x); };
    // A right-aligned text starts where its width ends at the column's right.
    auto texto = [&](Banda& b, double x, double y, double w, double h, const std::string& t, const FuenteTexto& f,
                     bool derecha) {
        if (derecha) {
            // Example: a text 12 wide in a column of 32 moves 20 to the right and keeps a width of
            // 12. A text wider than the column stays at the column's left and is limited to its
            // width.
            const double propio = medidor.AnchoTexto(f, t) / PuntosPorPixel;
            if (propio < w) x += w - propio, w = propio;
        }
        b.Texto(x, y, cortado(x, w), h, t, f);
    };
    // A title too long for the room before the date goes on over a second line.
    const double anchoTitulo = std::max(0.0, (ancho > 341 ? 341.0 - 4 : ancho) - l.xTitulo);
    // Measured in bold, the font the title is printed in; the plain font would underestimate it.
    const bool partido = medidor.AnchoTexto(negrita, l.titulo) / PuntosPorPixel > anchoTitulo;
    // A one-line title needs one line. A broken one gets two lines if the centre's name can move
    // down, and otherwise the room above that name's fixed place: with yCentro at 29 and lines of
    // 15, max(19, 27) gives 27.
    const double altoTitulo = !partido ? alto + 4 : l.yCentro < 0 ? 2 * alto + 4 : std::max(alto + 4, l.yCentro - 2);
    // The header function holds references to the local values of this function, so it must not be
    // called once InformeListado has returned.
    m.FijarCabecera([&](Banda& b, int) {
        b.alto = l.altoCabecera;
        b.Imagen(0, 0, l.anchoLogo, l.altoLogo, logo);
        b.Texto(l.xTitulo, 0, anchoTitulo, altoTitulo, l.titulo, negrita, nullptr, partido);
        // With no fixed height, the centre's name goes 4 pixels below the title and so follows it
        // when the title takes two lines.
        b.Texto(l.xCentro, l.yCentro < 0 ? altoTitulo + 4 : l.yCentro, std::max(0.0, ancho - l.xCentro), alto + 4,
                centro, l.fuente);
        // The date ends where the time begins, or at the list's edge if that comes first.
        if (ancho > 341) b.Texto(341, 0, std::min(xHora - 341, ancho - 341), alto + 4, dia, l.fuente);
        if (!hora.empty() && ancho > xHora) b.Texto(xHora, 0, std::min(100.0, ancho - xHora), alto + 4, hora, l.fuente);
        if (ancho > 606) b.Texto(606, 0, ancho - 606, alto + 4, l.producto, l.fuente);
        // Grouped lists have no column heads in the page header; those with a height for them
        // repeat the heads in each group heading.
        for (std::size_t i = 0; !agrupado && i < columnas.size(); ++i) {
            const ColumnaListado& c = columnas[i];
            FuenteTexto f = l.fuente;
            if (c.puntosTitulo > 0) f.puntos = c.puntosTitulo;
            const bool dos = l.cabecerasDosLineas || c.tituloDosLineas;
            // Heads are set from the bottom up: the height is subtracted from the header's, so
            // one-line and two-line heads all end 2 pixels above its lower edge. With a header of
            // 114 and two lines of 15, the head starts at 82.
            const double h = (dos ? 2 : 1) * AltoO(medidor, f);
            const double w = anchosTitulo.empty() ? c.ancho : anchosTitulo[i];
            // A head that cannot break and is wider than its room is narrowed
            // to it, not cut under the next one.
            const bool estrecha = c.titulo.find_first_of(" \n") == std::string::npos && medida(f, c.titulo) > w;
            b.Texto(c.x, l.altoCabecera - h - 2, cortado(c.x, w), h, c.titulo, f, nullptr, dos && !estrecha, estrecha);
        }
        b.Linea(0, l.altoCabecera - 1, ancho, l.altoCabecera - 1, 0);
        ajustar(b);
    });
    const double altoTexto = AltoO(medidor, fuenteFilas);
    // Text is drawn 2 pixels from the top of the row, and the 4 extra pixels leave the same space
    // below it. A list's own row height can only enlarge this.
    const double altoFila = std::max(l.altoFila, altoTexto + 4);
    auto filas = [&](const std::vector<std::vector<std::string>>& lista) {
        for (const auto& fila : lista) {
            Banda b;
            b.alto = altoFila;
            // Stops at the shorter of the two, so a short row leaves its last columns blank and
            // values beyond the columns are not printed.
            for (std::size_t i = 0; i < columnas.size() && i < fila.size(); ++i) {
                const ColumnaListado& c = columnas[i];
                FuenteTexto f = fuenteFilas;
                if (c.puntosDato > 0) f.puntos = c.puntosDato;
                texto(b, c.x, 2, c.anchoDato > 0 ? c.anchoDato : c.ancho, altoTexto, fila[i], f, c.derecha);
            }
            if (l.rayaFilas) b.Linea(0, altoFila - 1, ancho, altoFila - 1, 0);
            ajustar(b);
            m.Colocar(b);
        }
    };
    // Rows outside groups are placed first; a list with both kinds shows them ahead of the first
    // group.
    filas(l.filas);
    for (const GrupoListado& g : l.grupos) {
        Banda b;
        // The heads of a group stand above its rule, never through it.
        b.alto = std::max(l.altoGrupo, (titulosEnGrupo ? l.yTitulosGrupo : 0) + alto + 4);
        for (const TextoBanda& t : g.cabecera)
            texto(b, t.x, t.y, t.ancho, alto + 2, t.texto, t.negrita ? negrita : l.fuente, t.derecha);
        // In this case the columns were spread, so there is a head position and a head width for
        // each of them.
        for (std::size_t i = 0; titulosEnGrupo && i < columnas.size(); ++i) {
            const ColumnaListado& c = columnas[i];
            texto(b, c.xTitulo, l.yTitulosGrupo, anchosTitulo[i], alto + 2, c.titulo, l.fuente, c.derecha);
        }
        b.Linea(0, b.alto - 1, ancho, b.alto - 1, 0);
        ajustar(b);
        m.Colocar(b);
        filas(g.filas);
    }
    return doc;
}

namespace {

// A fixed width and title for one field, used in place of those the table gives.
struct Preset {
    const char* campo;
    // In characters, not pixels; ListadoTabla does the conversion.
    int ancho;
    const char* titulo;
};

// The teacher, group and room lists' own widths and titles.
const Preset PresetsProf[] = {{"ABREV", 4, "Abrev."},
                              {"NOMBRE", 40, "Nombre"},
                              {"MAXHDIA", 10, "MaxHDia"},
                              {"MINHDIA", 10, "MinHDia"},
                              {"PREF", 80, "Preferencias"}};
const Preset PresetsGrup[] = {{"ABREV", 4, "Abrev"},       {"TURNO", 4, "Turno"}, {"NIVEL", 5, "Nivel"},
                              {"CURSO", 4, "Curso"},       {"GRUPO", 4, "Grupo"}, {"MAXALUM", 10, "MaxAlum"},
                              {"PREF", 80, "Preferencias"}};
const Preset PresetsAula[] = {
    {"ABREV", 4, "Abrev."}, {"NOMBRE", 40, "Nombre"}, {"MAXALUM", 10, "MaxAlum"}, {"PREF", 80, "Preferencias"}};

// The comparison is exact, so case matters.
bool Entre(const std::string& nombre, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (nombre == n) return true;
    return false;
}

// Decides which fields are left off the page. ListadoTabla skips them before it assigns a
// position, so an excluded field leaves no gap.
bool Excluido(const std::string& campo, TablaListada tipo, bool enIncidencias) {
    if (enIncidencias && campo == "NASIG") return true;
    switch (tipo) {
    case TablaListada::NomAsg:
        return Entre(campo, {"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"});
    case TablaListada::AsigProf:
        return Entre(campo, {"N2", "ID"});
    case TablaListada::Asig:
        // The rooms AULA1 to AULA4 appear only while alternative rooms are in use; AULA0 is not
        // affected.
        if (!usarAulasAlter && Entre(campo, {"AULA1", "AULA2", "AULA3", "AULA4"})) return true;
        return Entre(campo, {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD"});
    case TablaListada::Prof:
    case TablaListada::Grup:
    case TablaListada::Aula:
        return Entre(campo, {"ID", "N", "CUAD", "PREF"});
    // The incidence and error lists have no exclusions of their own.
    default:
        return false;
    }
}

// The caption that replaces a field's label; empty for none.
std::string TituloRegla(const std::string& campo) {
    // A caption is made of up to three translated pieces. Unused places in the arrays are null,
    // and the first null key ends the caption.
    struct Regla {
        const char* campo;
        const char* clave[3];
        const char* defecto[3];
    };
    static const Regla reglas[] = {
        {"N", {"SNum"}, {"N\xBA"}},
        {"ABREV", {"SAbrev"}, {"Abrev"}},
        {"ABREV8", {"SAbrevLarga"}, {"Abrev.2"}},
        {"NOMBRE", {"SNombre"}, {"Nombre"}},
        {"POND", {"SPond"}, {"Pond."}},
        {"ASIG", {"SAsig"}, {"Asig."}},
        {"GRUP", {"SGrupo"}, {"Grupo"}},
        {"PROF", {"SProf"}, {"Prof."}},
        {"ACTIV", {"SActiv"}, {"Activ"}},
        {"NALUM", {"SAlum"}, {"Alum"}},
        {"NHORAS", {"SHoras"}, {"Horas"}},
        {"SESI", {"SSesiones"}, {"Sesiones"}},
        {"TIPO", {"STipo"}, {"Tipo"}},
        {"NCON", {"SConex"}, {"Conex"}},
        {"SESICON", {"SSesiones", "SCon"}, {"Sesiones", "Con"}},
        {"NCONFLEX", {"SConex", "SFlex"}, {"Conex", "Flex"}},
        {"NIVEL", {"SNivel"}, {"Nivel"}},
        {"NIVELCON", {"SNivel", "SCon", "SFlex"}, {"Nivel", "Con", "Flex"}},
        {"EDIFICIO", {"SEdif"}, {"Edif"}},
        {"CURSO", {"SCurso"}, {"Curso"}},
    };
    // Pieces are joined without a blank: with the default texts, SESICON gives "SesionesCon".
    for (const Regla& r : reglas) {
        if (campo != r.campo) continue;
        std::string t;
        for (int i = 0; i < 3 && r.clave[i]; ++i)
            t += TextoIdioma(r.clave[i], r.defecto[i]);
        return t;
    }
    // Room fields count from 0 but captions from 1, so AULA0 becomes "Aula1" and AULA4 becomes
    // "Aula5" with the default text. The length test comes first and makes the access to the fifth
    // character valid.
    if (campo.size() == 5 && campo.compare(0, 4, "AULA") == 0 && campo[4] >= '0' && campo[4] <= '4')
        return TextoIdioma("SAula", "Aula") + static_cast<char>(campo[4] + 1);
    // An empty result tells the caller to keep the title it already has.
    return {};
}

struct TituloTabla {
    const char* clave;
    const char* defecto;
};

TituloTabla TituloDe(TablaListada tipo) {
    switch (tipo) {
    case TablaListada::Incidencias:
        return {"SListaInciden", "Lista de incidencias"};
    case TablaListada::Errores:
        return {"SListaErrores", "Errores"};
    case TablaListada::NomAsg:
        return {"SListaNomAsig", "Lista de nombres de asignaturas"};
    case TablaListada::Asig:
        return {"SListaAsig", "Lista de asignaturas"};
    case TablaListada::Prof:
        return {"SListaProf", "Lista de profesores"};
    case TablaListada::Grup:
        return {"SListaGrup", "Lista de grupos"};
    case TablaListada::Aula:
        return {"SListaAulas", "Lista de aulas"};
    case TablaListada::AsigProf:
        return {"SListaAsigProf", "Lista de asignaturas de profesores"};
    }
    // Reached only with a value outside the enumeration; empty strings instead of null pointers
    // keep the conversion to text valid.
    return {"", ""};
}

// The array's size is deduced from the argument, so tables of different lengths share this search.
// The result points into a constant table and stays valid; null means the field has no preset.
template <std::size_t N> const Preset* BuscarPreset(const Preset (&tabla)[N], const std::string& campo) {
    for (const Preset& p : tabla)
        if (campo == p.campo) return &p;
    return nullptr;
}

} // namespace

// Makes one column per field that is not excluded, taking its width in characters and turning it
// into pixels with anchoO. A closed table still gives the title and the heads, but no rows.
Listado ListadoTabla(TablaDatos& tabla, TablaListada tipo, bool enIncidencias, double anchoO) {
    Listado l;
    const TituloTabla t = TituloDe(tipo);
    l.titulo = TextoIdioma(t.clave, t.defecto);
    const bool entidad = tipo == TablaListada::Prof || tipo == TablaListada::Grup || tipo == TablaListada::Aula;
    // The field number behind each printed column. Excluded fields make the two numberings differ,
    // so the rows are read through this list.
    std::vector<int> indices;
    double x = 5;
    for (int i = 0; i < tabla.NumCampos(); ++i) {
        CampoDatos& campo = tabla.Campo(i);
        const std::string& nombre = campo.Nombre();
        if (Excluido(nombre, tipo, enIncidencias)) continue;
        int ancho = campo.Ancho();
        std::string titulo = campo.Etiqueta().empty() ? nombre : campo.Etiqueta();
        if (entidad) {
            const Preset* p = tipo == TablaListada::Prof   ? BuscarPreset(PresetsProf, nombre)
                              : tipo == TablaListada::Grup ? BuscarPreset(PresetsGrup, nombre)
                                                           : BuscarPreset(PresetsAula, nombre);
            // For teachers, groups and rooms the table's label is ignored: the title is the
            // preset's or else the field's name.
            titulo = p ? p->titulo : nombre;
            if (p) ancho = p->ancho;
            // These two widths come after the preset and override it: ABREV takes 12 characters
            // instead of 4, and NIVEL 7 instead of 5.
            if (nombre == "ABREV") ancho = 12;
            if (nombre == "NIVEL") ancho = 7;
        }
        // A field with a tiny or zero width still gets three characters.
        ancho = std::max(ancho, 3);
        // Only the first tilde is removed, so "Max~Hora" becomes "MaxHora".
        if (const auto tilde = titulo.find('~'); tilde != std::string::npos) titulo.erase(tilde, 1);
        // This comes last, so a rule's caption wins over both the label and the preset title.
        if (std::string regla = TituloRegla(nombre); !regla.empty()) titulo = std::move(regla);
        // Example: 5 characters with an anchoO of 8.5 give 5 * 6.5 = 32.5 pixels. The next column
        // starts 32 further on, since positions advance by whole pixels.
        ColumnaListado c{titulo, x, ancho * (anchoO - 2)};
        x += std::trunc(c.ancho);
        l.columnas.push_back(std::move(c));
        indices.push_back(i);
    }
    // A head or value wider than the field's width must not run into the next column.
    l.columnasPropias = true;
    if (!tabla.Abierta()) return l;
    const int filas = tabla.NumFilasVista();
    l.filas.reserve(static_cast<std::size_t>(filas));
    for (int f = 0; f < filas; ++f) {
        std::vector<std::string> fila;
        fila.reserve(indices.size());
        for (int i : indices)
            fila.push_back(tabla.ValorEn(f, i).Texto());
        l.filas.push_back(std::move(fila));
    }
    return l;
}

namespace {

// Links the name by which a report is requested with the language key and default text of its
// title.
struct DefListaSesiones {
    const char* informe;
    const char* clave;
    const char* defecto;
};
// EsListaSesiones and ListadoSesiones both read this table, so a row added here is enough for a
// new name to be recognised and titled.
const DefListaSesiones ListasSesiones[] = {
    {"sincolocar", "SSesSinColoc", "Sesiones sin colocar"},
    {"colocadas", "SSesColocadas", "Sesiones colocadas"},
    {"libres", "SSesReasig", "Sesiones reasignadas"},
    {"marcadas", "SSesMarcadas", "Sesiones marcadas"},
    {"fijas", "SSesFijadas", "Sesiones fijadas"},
    {"nopref", "SSesNoPref", "Sesiones que no cumplen preferencias"},
    {"noprohib", "SSesNoProhib", "Sesiones que no cumplen prohibiciones"},
    {"noalter", "SSesNoAlter", "Sesiones que no cumplen alternancia"},
};

} // namespace

bool EsListaSesiones(const std::string& informe) {
    for (const DefListaSesiones& l : ListasSesiones)
        if (informe == l.informe) return true;
    return false;
}

// The columns are fixed and independent of the fields the table has. A name not found in the title
// table leaves the title unset but still gives the rows.
Listado ListadoSesiones(TablaDatos& tabla, const std::string& informe) {
    Listado l;
    // A tall header leaves room for the two-line heads that stand at its bottom.
    l.altoCabecera = 114;
    l.cabecerasDosLineas = true;
    l.fuenteFilasPropia = true;
    l.fuenteFilas = FuenteTexto{"Arial", 7};
    for (const DefListaSesiones& s : ListasSesiones)
        if (informe == s.informe) l.titulo = TextoIdioma(s.clave, s.defecto);
    const std::string reasig = " " + TextoIdioma("SReasig", "Reasig");
    const std::string prof = TextoIdioma("SProf", "Prof."), grup = TextoIdioma("SGrup", "Grup."),
                      aula = TextoIdioma("SAula", "Aula");
    const struct {
        std::string titulo;
        const char* campo;
        // Pixels. This list does not ask for its columns to be spread, so they are printed exactly
        // at these places.
        double x, ancho;
    } columnas[] = {
        {TextoIdioma("SNum", "N\xBA"), "NUM", 2, 41},
        {TextoIdioma("SAsig", "Asig."), "ASIG", 43, 55},
        {prof, "PROF", 97, 55},
        {prof + reasig, "PROFR", 152, 55},
        {grup, "GRUP", 207, 55},
        {grup + reasig, "GRUPR", 262, 55},
        {aula, "AULA", 317, 55},
        {aula + reasig, "AULAR", 372, 55},
        {TextoIdioma("SSesiones", "Sesiones"), "SESION", 426, 41},
        {TextoIdioma("STipo", "Tipo"), "TIPO", 474, 41},
        {TextoIdioma("SConexion", "Conexi\xF3n"), "CON", 522, 41},
        {TextoIdioma("SCon", "Con") + TextoIdioma("SFlex", "Flex"), "CONFLEX", 573, 41},
        {TextoIdioma("SNivel", "Nivel"), "NIVELCON", 618, 28},
        {TextoIdioma("SDia", "Dia") + " (" + TextoIdioma("SHora", "Hora") + ")", "DIAHORA", 654, 71},
    };
    std::vector<int> indices;
    for (const auto& c : columnas) {
        l.columnas.push_back({c.titulo, c.x, c.ancho});
        // A closed table is not searched; its columns keep the mark -1.
        const CampoDatos* campo = tabla.Abierta() ? tabla.BuscarCampo(c.campo) : nullptr;
        // -1 marks a field the table lacks. Its column stays and its cells are printed empty, so
        // the others do not shift.
        int indice = -1;
        // The search by name gives the field itself, while reading a row needs its number;
        // comparing addresses finds that number.
        for (int i = 0; campo && i < tabla.NumCampos(); ++i)
            if (&tabla.Campo(i) == campo) indice = i;
        indices.push_back(indice);
    }
    if (!tabla.Abierta()) return l;
    for (int f = 0; f < tabla.NumFilasVista(); ++f) {
        std::vector<std::string> fila;
        for (int i : indices)
            fila.push_back(i >= 0 ? tabla.ValorEn(f, i).Texto() : std::string());
        l.filas.push_back(std::move(fila));
    }
    return l;
}

// Serves three reports: "infoprof", "profdisp", and any other name as the availability of rooms.
// In the availability reports the first three fields describe the row and the later ones are slots
// of the week.
Listado ListadoInformeProfesores(TablaDatos& tabla, const std::string& informe, double anchoO) {
    Listado l;
    l.altoCabecera = 100;
    l.producto = "ZarviWin Plus V1";
    const bool info = informe == "infoprof";
    l.titulo = info                    ? TextoIdioma("SInfoProf", "Informe de horarios de profesores")
               : informe == "profdisp" ? TextoIdioma("SProfDisp", "Disponibilidad de horas de profesores")
                                       : TextoIdioma("SAulasDisp", "Disponibilidad de horas de aulas");
    // Heads wider than their eight characters push the later columns right
    // instead of running into the next head.
    l.columnasPropias = info;
    // The availability reports pack many narrow columns, so they use smaller rows and a rule under
    // each one to guide the eye.
    if (!info) {
        l.rayaFilas = true;
        l.fuenteFilasPropia = true;
        l.fuenteFilas = FuenteTexto{"Arial", 8};
    }
    // The position of a letter is the day's number, counted from 0: the field "X3" gives day 2 and
    // period 3.
    static const char Letras[] = "LMXJVSD";
    std::vector<int> indices;
    double x = 5;
    for (int i = 0; i < tabla.NumCampos(); ++i) {
        CampoDatos& campo = tabla.Campo(i);
        const std::string& nombre = campo.Nombre();
        std::string etiqueta = campo.Etiqueta().empty() ? nombre : campo.Etiqueta();
        ColumnaListado c;
        c.x = x;
        if (!info && i >= 3) {
            // A slot: day letter and period from the field's name ("L1" ... "D20").
            const char* dia = nombre.empty() ? nullptr : std::strchr(Letras, nombre[0]);
            const int d = dia ? static_cast<int>(dia - Letras) : -1;
            const int periodo = std::atoi(nombre.c_str() + 1);
            // Slots beyond the days or periods in use are skipped before the position advances, so
            // they leave no hole. With five days, "S1" has day 5 and is left out.
            if (d < 0 || d >= nDias || periodo < 1 || periodo > nHoras) continue;
            c.puntosTitulo = 4;
            c.puntosDato = 6;
            // Deliberately wider than the 8 pixel step between slots, so a value is not cut at the
            // next slot's left edge.
            c.anchoDato = 10 * anchoO;
            // The first period of a day carries the day's name above its number. That head is 100
            // wide and extends over the following slots, whose heads are one line and stay lower.
            if (periodo == 1) {
                c.ancho = 100;
                c.tituloDosLineas = true;
                // The day's name comes from a fixed array, so its length is bounded in the same
                // way as the centre's name.
                c.titulo = std::string(NombresDias[d], strnlen(NombresDias[d], sizeof NombresDias[d])) + "\n1";
            } else {
                c.ancho = 10;
                c.titulo = std::to_string(periodo);
            }
            // The step is the same for every slot and does not depend on the head and value widths
            // set above.
            x += 8;
        } else {
            // In the teachers' report, fields from the fourth on get eight characters whatever
            // their own width; other widths are capped at 20.
            const int caracteres = std::min(info && i >= 3 ? 8 : campo.Ancho(), 20);
            c.ancho = caracteres * anchoO;
            // The tilde is treated in two ways: the teachers' report joins both parts, and the
            // others keep only what follows it. "Max~Hora" gives "MaxHora" or "Hora".
            if (const auto tilde = etiqueta.find('~'); tilde != std::string::npos)
                etiqueta = info ? etiqueta.erase(tilde, 1) : etiqueta.substr(tilde + 1);
            c.titulo = etiqueta;
            if (nombre == "NOMPROF" || nombre == "NOMAULA") c.titulo = TextoIdioma("SNombre", "Nombre");
            x += std::trunc(c.ancho);
        }
        l.columnas.push_back(std::move(c));
        indices.push_back(i);
    }
    if (!tabla.Abierta()) return l;
    for (int f = 0; f < tabla.NumFilasVista(); ++f) {
        std::vector<std::string> fila;
        for (int i : indices)
            fila.push_back(tabla.ValorEn(f, i).Texto());
        l.filas.push_back(std::move(fila));
    }
    return l;
}

// Prints ready-made lines in a single column whose head is the given text. Empty lines between
// filled ones are kept, so the printed number matches the line's position.
Listado ListadoQuitadas(const std::string& titulos, const std::vector<std::string>& lineas) {
    Listado l;
    l.titulo = TextoIdioma("SSesQuitadas", "Lista de sesiones quitadas");
    l.columnas.push_back({titulos, 5, 500});
    // If every line is empty this stays at -1, no rows are added and InformeListado prints
    // nothing.
    int ultima = -1;
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i)
        if (!lineas[static_cast<std::size_t>(i)].empty()) ultima = i;
    // The limit applies to the index, so at most 101 lines are listed.
    ultima = std::min(ultima, 100);
    // Example: the lines "A", "", "B", "" give "1 - A", "2 - " and "3 - B"; only the empty end is
    // dropped.
    for (int i = 0; i <= ultima; ++i)
        l.filas.push_back({std::to_string(i + 1) + " - " + lineas[static_cast<std::size_t>(i)]});
    return l;
}

namespace {

// A column of the master-detail listings: its head in the group heading,
// its data in the rows.
struct ColumnaFija {
    std::string titulo;
    // The head has its own place, which in some lists differs by a few pixels from that of the
    // data.
    double xTitulo;
    const char* campo; // null: the row's own text
    double x, ancho;
    bool derecha = false;
};

// Giving the heads a height of 0 or more is what moves them from the page header to each group
// heading and, once there are groups, lets MedirListado spread the columns.
void PonerColumnas(Listado& l, const std::vector<ColumnaFija>& columnas, double yTitulos) {
    l.yTitulosGrupo = yTitulos;
    for (const ColumnaFija& c : columnas) {
        ColumnaListado col;
        col.titulo = c.titulo;
        col.xTitulo = c.xTitulo;
        col.x = c.x;
        col.ancho = c.ancho;
        col.derecha = c.derecha;
        l.columnas.push_back(col);
    }
}

// Reads the record the table currently stands on, so it belongs inside a walk with Primero and
// Siguiente. A field the table lacks gives an empty text.
std::string TextoDeCampo(TablaDatos& t, const char* campo) {
    CampoDatos* c = t.BuscarCampo(campo);
    return c ? c->Texto() : std::string();
}

// The rows of a table by the value of one field, each list in table order;
// rows with the field empty are left out.
std::map<std::string, std::vector<int>> FilasPor(TablaDatos& t, const char* campo) {
    // One pass builds the whole map, so the listings need not search the table again for each
    // group.
    std::map<std::string, std::vector<int>> filas;
    CampoDatos* c = t.BuscarCampo(campo);
    // Without the field the map is empty, and the groups are printed with headings but no rows.
    if (!c) return filas;
    const int col = c->Posicion();
    for (int f = 0; f < t.NumFilasVista(); ++f)
        if (std::string v = t.ValorEn(f, col).Texto(); !v.empty()) filas[v].push_back(f);
    return filas;
}

// Returns a reference to avoid copying the row numbers. It points into the map, which must outlive
// its use, or to a shared empty list when the value is not there.
const std::vector<int>& FilasDeLista(const std::map<std::string, std::vector<int>>& filas, const std::string& valor) {
    static const std::vector<int> ninguna;
    const auto it = filas.find(valor);
    return it == filas.end() ? ninguna : it->second;
}

// Reads a given row of the view, unlike TextoDeCampo, and so does not depend on the current
// record.
std::string ValorFila(TablaDatos& t, int fila, const char* campo) {
    CampoDatos* c = t.BuscarCampo(campo);
    return c ? t.ValorEn(fila, c->Posicion()).Texto() : std::string();
}

} // namespace

// Makes one group per record of Conex with the lines of Asig that belong to it. A connection
// without lines still gets its heading.
Listado ListadoConexiones(ConexionSQLite& con) {
    Listado l;
    l.titulo = TextoIdioma("SConexiones", "Conexi\xF3nes");
    l.altoCabecera = 76;
    l.altoLogo = 73;
    l.xCentro = 86;
    l.yCentro = 29;
    l.soloFecha = true;
    l.altoGrupo = 55;
    l.altoFila = 25;
    const std::string con_ = TextoIdioma("SCon", "Con"), sesiones = TextoIdioma("SSesiones", "Sesiones");
    // The same array gives the heads and, further down, the field of each cell, so both keep one
    // order. All entries here name a field.
    const std::vector<ColumnaFija> columnas = {
        {TextoIdioma("SNum", "N\xBA"), 1, "N", 1, 32, true},
        {TextoIdioma("SAsig", "Asig"), 38, "ASIG", 38, 85},
        {TextoIdioma("SGrup", "Grup"), 122, "GRUP", 122, 85},
        {TextoIdioma("SProf", "Prof"), 207, "PROF", 207, 85},
        {TextoIdioma("SAula", "Aula"), 292, "AULA0", 292, 85},
        {"NALUM", 377, "NALUM", 377, 29},
        {"N\xBAH", 408, "NHORAS", 408, 22},
        {sesiones, 432, "SESI", 432, 77},
        {"TIPO", 504, "TIPO", 504, 14},
        {con_, 517, "NCON", 517, 33},
        {con_ + TextoIdioma("SFlex", "Flex"), 550, "NCONFLEX", 550, 33},
        {TextoIdioma("SNiv", "Niv") + con_, 593, "NIVELCON", 593, 33},
        {sesiones, 638, "SESICON", 638, 76},
    };
    PonerColumnas(l, columnas, 35);
    TablaDatos conex(con, "Conex"), asig(con, "Asig");
    // If a table cannot be opened, the list has columns but no groups, and InformeListado returns
    // a document without content.
    if (!conex.Abrir() || !asig.Abrir()) return l;
    // Flexible and ordinary connections are referred to by different fields of Asig, hence two
    // maps.
    const auto porConex = FilasPor(asig, "NCON"), porFlex = FilasPor(asig, "NCONFLEX");
    for (conex.Primero(); !conex.Fin(); conex.Siguiente()) {
        const std::string abrev = TextoDeCampo(conex, "ABREV");
        const int n = std::atoi(abrev.c_str());
        // The number is checked against the bounds before it is used as an index. Outside them, or
        // with no list loaded, the connection is treated as an ordinary one.
        const bool flexible = ListaConexiones && n >= 0 && n < EntradasConexiones && ListaConexiones[n].flex != 0;
        GrupoListado g;
        const std::string rotulo =
            flexible ? TextoIdioma("SConexionFlex", "Conexi\xF3n flexible") : TextoIdioma("SConexion", "Conexi\xF3n");
        g.cabecera.push_back({rotulo + " n\xBA:", 0, 0, 148, true});
        g.cabecera.push_back({abrev, 148, 0, 100, true});
        // The kind of connection chooses the map: the same number may exist in both, with
        // different lines.
        for (int f : FilasDeLista(flexible ? porFlex : porConex, abrev)) {
            std::vector<std::string> fila;
            for (const ColumnaFija& c : columnas)
                fila.push_back(ValorFila(asig, f, c.campo));
            g.filas.push_back(std::move(fila));
        }
        l.grupos.push_back(std::move(g));
    }
    return l;
}

// Makes one group per teacher, group or room with its lines of Asig beneath; a type other than
// group or room gives the teachers. Entities without lines keep their heading.
Listado ListadoEstructura(ConexionSQLite& con, TablaListada tipo, const std::string& indice) {
    Listado l;
    l.producto = "ZarviWin Plus V1";
    l.altoCabecera = 59;
    l.anchoLogo = 54;
    l.altoLogo = 55;
    l.xTitulo = 76;
    l.xCentro = 77;
    l.yCentro = 29;
    // A place above 0 separates the time from the date and prints it here, or further right if the
    // date needs the room.
    l.xHora = 418;
    l.altoGrupo = 45;
    l.altoFila = 24;
    const char* tabla = tipo == TablaListada::Grup ? "Grup" : tipo == TablaListada::Aula ? "Aula" : "Prof";
    // The field of Asig that holds the entity's abbreviation. For rooms it is AULA0 alone: the
    // other four are shown in the rows but do not bring a line under their room.
    const char* enlace = tipo == TablaListada::Grup ? "GRUP" : tipo == TablaListada::Aula ? "AULA0" : "PROF";
    l.titulo = tipo == TablaListada::Grup   ? TextoIdioma("SListaGrup", "Lista de grupos")
               : tipo == TablaListada::Aula ? TextoIdioma("SListaAulas", "Lista de aulas")
                                            : TextoIdioma("SListaProf", "Lista de profesores");
    const std::string sesiones = TextoIdioma("SSesiones", "Sesiones");
    // The subject's name and the rooms are made per row; the rest are fields of the line.
    const std::vector<ColumnaFija> columnas = {
        {TextoIdioma("SAsig", "Asig."), 35, nullptr, -2, 225},
        {TextoIdioma("SGrupo", "Grupo"), 229, "GRUP", 229, 90},
        {TextoIdioma("SProf", "Prof."), 326, "PROF", 327, 90},
        {TextoIdioma("SAula", "Aula"), 428, nullptr, 429, 180},
        {"N\xBAH", 614, "NHORAS", 616, 20},
        {sesiones, 639, "SESI", 638, 78},
        {"NALUM", 762, "NALUM", 761, 21},
        {"TIPO", 787, "TIPO", 787, 13},
        {"NCon", 801, "NCON", 802, 31},
        {"NConFlex", 834, "NCONFLEX", 835, 31},
        {TextoIdioma("SNivel", "Nivel"), 879, "NIVELCON", 880, 31},
        {sesiones + TextoIdioma("SCon", "Con"), 925, "SESICON", 925, 67},
    };
    // Placed at the same height as the column heads, but added as a heading text because no column
    // stands below it.
    const TextoBanda numero{TextoIdioma("SNum", "N\xBA"), 3, 27, 30};
    PonerColumnas(l, columnas, 27);
    TablaDatos entidades(con, tabla), asig(con, "Asig"), nombres(con, "NomAsg");
    // All three tables are needed; if one fails, the list goes back with its heads and no groups.
    if (!entidades.Abrir() || !asig.Abrir() || !nombres.Abrir()) return l;
    // An index the table cannot take leaves the table's own order.
    if (!indice.empty()) entidades.FijarIndice(indice);
    const auto lineas = FilasPor(asig, enlace);
    // Subject names by abbreviation, read once for all the rows. If an abbreviation is repeated,
    // emplace keeps the first name.
    std::map<std::string, std::string> nombresAsig;
    for (nombres.Primero(); !nombres.Fin(); nombres.Siguiente())
        nombresAsig.emplace(TextoDeCampo(nombres, "ABREV"), TextoDeCampo(nombres, "NOMBRE"));
    for (entidades.Primero(); !entidades.Fin(); entidades.Siguiente()) {
        const std::string abrev = TextoDeCampo(entidades, "ABREV");
        std::string nombre = TextoDeCampo(entidades, "NOMBRE");
        // For groups, the name is put together from four fields with two blanks between them, for
        // instance "M  ESO  1  A".
        if (tipo == TablaListada::Grup)
            nombre = TextoDeCampo(entidades, "TURNO") + "  " + TextoDeCampo(entidades, "NIVEL") + "  " +
                     TextoDeCampo(entidades, "CURSO") + "  " + TextoDeCampo(entidades, "GRUPO");
        GrupoListado g;
        g.cabecera.push_back({abrev, 8, 0, 115, true});
        g.cabecera.push_back({nombre, 128, 0, 255, true});
        g.cabecera.push_back(numero);
        for (int f : FilasDeLista(lineas, abrev)) {
            std::vector<std::string> fila;
            for (const ColumnaFija& c : columnas) {
                // A cell has three sources: a named field is read directly, a column without a
                // field and with a negative x takes the subject's name, and the remaining one
                // joins the rooms. Changing the sign of that x would therefore change the content,
                // not just the place.
                if (c.campo) {
                    fila.push_back(ValorFila(asig, f, c.campo));
                } else if (c.x < 0) {
                    // An unknown subject leaves an empty cell, so the later values of the row stay
                    // under their heads.
                    const auto it = nombresAsig.find(ValorFila(asig, f, "ASIG"));
                    fila.push_back(it == nombresAsig.end() ? std::string() : it->second);
                } else {
                    std::string aulas;
                    for (const char* a : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"})
                        aulas += ValorFila(asig, f, a) + " ";
                    // Empty rooms leave trailing blanks, which are removed here: "A1" and "B2"
                    // with three empty ones give "A1 B2". If all are empty, npos + 1 is 0 and the
                    // whole text is erased.
                    aulas.erase(aulas.find_last_not_of(' ') + 1);
                    fila.push_back(std::move(aulas));
                }
            }
            g.filas.push_back(std::move(fila));
        }
        l.grupos.push_back(std::move(g));
    }
    return l;
}

// The first row of cells holds the heads and the rest the data. The widths decide which columns
// exist, so cells beyond them are not printed.
Listado ListadoRecuentoPref(const std::vector<std::vector<std::string>>& celdas, const std::vector<double>& anchos) {
    Listado l;
    l.titulo = TextoIdioma("SRecPref", "Recuento de preferencias");
    // Makes rows of uneven length harmless to read: a cell that does not exist counts as empty.
    auto celda = [&](std::size_t fila, std::size_t col) -> const std::string& {
        static const std::string vacia;
        return fila < celdas.size() && col < celdas[fila].size() ? celdas[fila][col] : vacia;
    };
    // A column hidden on screen (no width) is left off the page.
    std::vector<std::size_t> visibles;
    for (std::size_t c = 0; c < anchos.size(); ++c)
        if (anchos[c] > 0) visibles.push_back(c);
    double x = 5;
    // Visible columns are placed side by side from 5. One 40.6 wide puts the next at 45, as only
    // whole pixels are added.
    for (std::size_t c : visibles) {
        ColumnaListado col{celda(0, c), x, std::max(anchos[c], 3.0)};
        x += std::trunc(col.ancho);
        l.columnas.push_back(std::move(col));
    }
    // Rows are printed up to the last one with text in the first column, hidden or not. Blank rows
    // before it stay, later ones are dropped, and if there is none the loop below does not run.
    std::size_t ultima = 0;
    for (std::size_t f = 1; f < celdas.size(); ++f)
        if (!celda(f, 0).empty()) ultima = f;
    for (std::size_t f = 1; f <= ultima; ++f) {
        std::vector<std::string> fila;
        for (std::size_t c : visibles)
            fila.push_back(celda(f, c));
        l.filas.push_back(std::move(fila));
    }
    return l;
}

// Prints the cross table as it is currently arranged. The kinds of its rows and columns choose the
// title, and a pair not in the table leaves the title unset.
Listado ListadoCuadroPGA(const NucleoPGA& t, double anchoO) {
    Listado l;
    static const struct {
        char filas, columnas;
        const char *clave, *defecto;
    } titulos[] = {
        {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
        {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
        {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
        {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
        {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
        {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
    };
    for (const auto& d : titulos)
        if (d.filas == t.TipoFilasPGA && d.columnas == t.TipoColumnasPGA) l.titulo = TextoIdioma(d.clave, d.defecto);
    l.rayaFilas = true;
    // Every column is four characters wide, cut to whole pixels so that the positions added up
    // below stay whole.
    const double ancho = std::trunc(4 * anchoO);
    // The rows' abbreviation, then the columns one character after it.
    l.columnas.push_back({"", 0, ancho});
    // No page holds more than a few dozen of these columns.
    const int columnas = std::min(t.ColumnasPGA(), 500);
    // Leaves one character after the row's abbreviation. With an anchoO of 8.5 the columns are 34
    // wide and start at 42, 76 and 110.
    double x = std::trunc(5 * anchoO);
    for (int c = 1; c <= columnas; ++c) {
        l.columnas.push_back({t.TituloColumnaPGA(c), x, ancho});
        x += ancho;
    }
    // Rows and columns of the cross table count from 1, and the title of each row fills the first
    // column.
    for (int f = 1; f <= t.FilasPGA(); ++f) {
        std::vector<std::string> fila{t.TituloFilaPGA(f)};
        // Uses the same limit as the heads, so each row has as many values as there are columns.
        for (int c = 1; c <= columnas; ++c)
            fila.push_back(t.TextoCeldaPGA(f, c));
        l.filas.push_back(std::move(fila));
    }
    return l;
}
