/*
 * Shows the table of one connection, with a line per cell, and lets its sessions be redistributed
 * by rebuilding, by dragging or by searching for exchanges within a row. MostrarConexion sets the
 * state the rest works on: the counts of rows and columns, the selected row, the session marks,
 * the search and its history. Dragging goes through IniciarArrastre and Soltar, and the row search
 * through BOtra2Click, AvanzarEleccion and AplicarSiguienteCambio. Changes made outside the row
 * search clear DistribucionVigente, which makes the next BOtra2Click show the connection again and
 * start its search anew.
 */
#include "entrydialogs/districonex.h"

#include "checks/asignaclav.h"
#include "checks/combinacionconex.h"
#include "checks/comprobar.h"
#include "checks/conexiones.h"
#include "engine/regenerar.h"
#include "entry/marcodatos.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "platform/medidas.h"
#include "platform/tabladatos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr ColorRGB Blanco = RGBColor(255, 255, 255);
constexpr ColorRGB Negro = 0;
constexpr ColorRGB Gris = 8421504;
constexpr ColorRGB Rojo = 255;
constexpr ColorRGB FondoRejilla = 14349822;

// Gives null for a dead line, for a name index outside the list and for a name slot that is free,
// so callers need a single test before using the record.
const RegNombreAsig* NombreDe(int l) {
    const RegAsignatura* a = LineaViva(l);
    if (!a || !ListaNombresAsig || a->indNombreAsig < 0 || a->indNombreAsig >= MaxNombresAsig) return nullptr;
    const RegNombreAsig& n = ListaNombresAsig[a->indNombreAsig];
    return n.id < NINGUNO ? &n : nullptr;
}

// The connection number of a Conex row's ABREV, 0 when it is none.
int NumeroConexion(const std::string& abrev) {
    char* fin = nullptr;
    const long n = std::strtol(abrev.c_str(), &fin, 10);
    // Trailing blanks are accepted but nothing else: "12 " gives 12 when that is a connection,
    // while "12a" gives 0.
    while (fin && *fin == ' ')
        ++fin;
    return (fin && *fin == '\0' && EsConexion(static_cast<int>(n))) ? static_cast<int>(n) : 0;
}

// A null cell counts as not placed, so callers that go on to use the cell must test the pointer
// themselves.
bool CeldaColocada(const CeldaConexion* x) {
    return x && x->posicion >= 0;
}

// Both the measuring in Geometria and the drawing cut the text here, so the column width matches
// what is drawn.
std::string DosCaracteres(std::string t) {
    if (t.size() > 2) t.resize(2);
    return t;
}

// Takes a corner and a size in pixels and returns left, top, right and bottom in points.
RectPuntos RectEnPuntos(double izq, double arriba, double ancho, double alto) {
    return {izq * PuntosPorPixel, arriba * PuntosPorPixel, (izq + ancho) * PuntosPorPixel,
            (arriba + alto) * PuntosPorPixel};
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry

double GeometriaConex::Y(int fila) const {
    // Row 1 is the block band, with a height of its own, so it breaks the regular step. With
    // altoFila 16, altoBloque 4 and linea 1, row 1 starts at 17, row 2 at 22 and row 3 at 39.
    if (fila <= 0) return 0;
    if (fila == 1) return altoFila + linea;
    return altoFila + altoBloque + 2 * linea + (fila - 2) * (altoFila + linea);
}

int GeometriaConex::ColumnaEn(double x) const {
    // Negative positions are caught first because the cast rounds towards zero and would turn -0.5
    // into column 0. There is no upper limit, so the result can lie beyond the last column.
    if (x < 0) return -1;
    return static_cast<int>(x / (anchoColumna + linea));
}

int GeometriaConex::FilaEn(double y) const {
    // The inverse of Y, with each separating line counted as part of the row above it. With the
    // heights 16 and 4 and a line of 1, y 38 is still row 2 and y 39 is row 3.
    if (y < 0) return -1;
    if (y < Y(1)) return 0;
    if (y < Y(2)) return 1;
    return 2 + static_cast<int>((y - Y(2)) / (altoFila + linea));
}

// ---------------------------------------------------------------------------
// Showing a connection

NucleoDistriConex::NucleoDistriConex() : HistorialFilas_(EntradasHistorial * FranjasPorMarco, -1) {}

NucleoDistriConex::~NucleoDistriConex() = default;

// A valid connection may still have no table, so callers that read cells must also test celdas.
RegConexion* NucleoDistriConex::Conexion() const {
    if (!EsConexion(ConexionActual) || !ListaConexiones) return nullptr;
    return ListaConexiones + ConexionActual;
}

// The table has one row more than the connection: at index NumFilas, duracion holds the block
// number of each column.
CeldaConexion* NucleoDistriConex::Celda(int fila, int columna) const {
    return PtrCeldaConex(ConexionActual, fila, columna);
}

// Searches from the right for the last column with a real line and never returns less than 1. In a
// table of 10 columns whose last line is at index 6 the result is 7; empty columns in between are
// counted.
int NucleoDistriConex::ContarColumnas() const {
    const RegConexion* r = Conexion();
    if (!r || !r->celdas) return 1;
    for (int k = r->columnas - 1; k >= 0; --k)
        for (int f = 0; f < r->filas; ++f)
            if (LineaReal(r->celdas[f * r->columnas + k].linea)) return k + 1;
    return 1;
}

void NucleoDistriConex::PrepararBusqueda() {
    const int K = PosicionesPorCambio;
    // Choices of K columns among NumColumnas, in unsigned 32-bit; the chosen
    // columns are bytes, so wider rows offer no choice.
    std::uint32_t combinaciones = 0;
    if (NumColumnas >= K && NumColumnas <= 255) {
        std::uint32_t v = 1;
        for (int i = 0; i < K; ++i)
            v *= static_cast<std::uint32_t>(NumColumnas - i);
        // The product is divided only at the end: 8 columns taken 2 at a time give 8 * 7 / 2 = 28.
        combinaciones = v / static_cast<std::uint32_t>(Factorial(K));
    }
    for (BusquedaFila& b : Busqueda) {
        // Each row starts with the first K columns chosen. The permutation counter is 0 because
        // BOtra2Click increments it before its first try, so permutation 0 is passed over.
        for (int j = 0; j < K; ++j)
            b.PosicionesElegidas[j] = b.PermutacionActual[j] = static_cast<unsigned char>(j);
        b.ContadorPermutacion = 0;
        b.IndiceCombinacion = 0;
        b.NumPermutaciones = static_cast<std::uint32_t>(Factorial(K));
        b.NumCombinaciones = combinaciones;
    }
}

// An entry starting with -1 is unused, and FilaYaVista stops at the first such entry.
void NucleoDistriConex::ReiniciarHistorial() {
    std::fill(HistorialFilas_.begin(), HistorialFilas_.end(), -1);
    NumHistorial = 0;
}

// Stores the lines of the selected row in the entry NumHistorial points at. After the last entry
// the index returns to 0 and the oldest rows are overwritten, so the memory of seen rows is
// limited.
void NucleoDistriConex::RegistrarFila() {
    std::int16_t* e = HistorialFilas_.data() + static_cast<std::size_t>(NumHistorial) * FranjasPorMarco;
    std::fill(e, e + FranjasPorMarco, -1);
    for (int k = 0; k < NumColumnas && k < FranjasPorMarco; ++k)
        if (const CeldaConexion* x = Celda(FilaActual, k)) e[k] = static_cast<std::int16_t>(x->linea);
    NumHistorial = NumHistorial >= EntradasHistorial - 1 ? 0 : NumHistorial + 1;
}

void NucleoDistriConex::MarcarSesiones() {
    RegConexion* r = Conexion();
    if (!r || !r->celdas) return;
    // Marks of an earlier showing would name sessions rebuilt since.
    for (int i = 0; i < (r->filas + 1) * r->columnas; ++i) {
        r->celdas[i].posicion = -1;
        r->celdas[i].sesion = -1;
    }
    // UltimaSesion is itself a valid index, hence the inclusive limit. A session inside a normal
    // connection that belongs to a flexible one is marked in whichever of the two is being shown,
    // and any negative position becomes -1.
    for (int k = 0; k <= UltimaSesion; ++k) {
        const RegSesion* s = PtrSesion(k);
        if (!s || (s->conexionFlex != ConexionActual && s->conexion != ConexionActual)) continue;
        if (CeldaConexion* x = Celda(s->fila, s->columna)) {
            x->posicion = s->posicion >= 0 ? s->posicion : -1;
            x->sesion = k;
        }
    }
}

// The number is stored first because Conexion, Celda and ContarColumnas all read it. The columns
// must be counted before PrepararBusqueda, which derives the number of choices from them, and the
// row must be in range before RegistrarFila uses it.
void NucleoDistriConex::MostrarConexion(int n) {
    ConexionActual = n;
    ColumnaArrastre = -1;
    if (!EsConexion(n) || !ListaConexiones) return;
    const RegConexion& r = ListaConexiones[n];
    NumColumnas = ContarColumnas();
    NumFilas = r.celdas ? r.filas : 0;
    if (r.flex > 0) PrepararBusqueda();
    SinTabla = !r.celdas || (r.filas == 0 && r.columnas == 0);
    Fijada = r.flex == 2;
    Flexible = r.flex != 0;
    ConexionMostrada();
    // A connection without rows stops here: the upper bound of the clamp below would be -1, under
    // its lower bound, which std::clamp does not allow.
    if (NumFilas == 0) return;
    // A row selected in a connection with more rows becomes this one's last.
    FilaActual = std::clamp(FilaActual, 0, NumFilas - 1);
    ReiniciarHistorial();
    RegistrarFila();
    MarcarSesiones();
    DistribucionVigente = 1;
}

std::string NucleoDistriConex::TextoDiaHora(int fila, int columna) const {
    const CeldaConexion* x = Celda(fila, columna);
    if (!x || fila >= NumFilas || fila < 0) return {};
    // When a normal connection is shown, sessions that also belong to a flexible one give no text;
    // Dibujar leaves out their placed mark by the same test.
    if (const RegSesion* s = PtrSesion(x->sesion))
        if (x->sesion >= 0 && s->conexion == ConexionActual && EsConexion(s->conexionFlex)) return {};
    if (x->posicion < 0 || nHoras <= 0) return {};
    // Positions count half hours, with 2 * nHoras of them in a day. With 6 hours a day, position
    // 15 is day 15 / 12 + 1 = 2 and hour (3 + 2) / 2 = 2.5, and position 0 is day 1, hour 1.0.
    const int h = 2 * nHoras;
    const int dia = x->posicion / h + 1;
    const double hora = (x->posicion % h + 2) / 2.0;
    // The literal is split because the letter a is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    return TextoIdioma("SDia", "D\xED"
                               "a") +
           FormatearTexto(": %d, ", {dia}) + TextoIdioma("SHora", "Hora") + FormatearTexto(": %1.1f", {hora});
}

// ---------------------------------------------------------------------------
// Commands

void NucleoDistriConex::BActDistribSesClick() {
    if (!DataMod || DataMod->TablaConex.Vacia() || !Conexion()) return;
    // The marks are refreshed first, so that the search for placed sessions below sees current
    // positions.
    MarcarSesiones();
    RegConexion& r = *Conexion();
    bool hayColocadas = false;
    for (int i = 0; r.celdas && i < r.filas * r.columnas && !hayColocadas; ++i)
        hayColocadas = r.celdas[i].posicion >= 0;
    if (hayColocadas) {
        // Answering anything but yes leaves before a session is lifted or the distribution
        // rebuilt. The literal is split before "Continuar" because C would continue the
        // hexadecimal escape.
        if (MensajeIdioma("SHaySesColocEnConex",
                          "Hay sesiones colocadas en esta conexi\xF3n. Para efectuar esta acci\xF3n hay que "
                          "quitarlas. \xBF"
                          "Continuar?",
                          TituloAdvertencia, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        for (int i = 0; i < r.filas * r.columnas; ++i) {
            const CeldaConexion& x = r.celdas[i];
            // The cell's position is a copy made by MarcarSesiones, and an earlier QuitarCadena in
            // this loop may have lifted this session too, so the session's own position is tested
            // as well.
            if (x.sesion >= 0 && x.posicion >= 0 && PtrSesion(x.sesion) && ListaSesiones[x.sesion].posicion >= 0)
                QuitarCadena(x.sesion);
        }
        SolucionModificada = 1;
    }
    ReiniciarOtraCombinacion();
    LimpiarErrores();
    AjustarPanelSol();

    // The rebuild of the sessions lays every connection out again and keeps
    // the distribution it had; only a pending change of the data asks for
    // this connection's first one.
    ConexionRecalculada = ClavesPendientes ? ConexionActual : NINGUNO;
    // The order matters: the derived tables are updated before the sessions are rebuilt from the
    // data, and the connection is shown again only then, because its counts, marks and history
    // describe the previous layout.
    ActualizarTablasDerivadas();
    Regenerar();
    MostrarConexion(ConexionActual);
    if (NucleoMarcoDatos* m = MarcoDatosActual) {
        if (TablaDatos* t = m->TablaActual) {
            t->DesactivarControles();
            m->RenumerarTabla(*t);
            if (t == &DataMod->TablaAsig)
                DataMod->TablaAsigEstruct.Abrir();
            else if (t == &DataMod->TablaAsigEstruct)
                DataMod->TablaAsig.Abrir();
            t->ActivarControles();
        }
        m->ComprobarTodo();
    } else {
        ComprobarTodo();
    }
    // The value set above must hold through the rebuild and the checks, and is withdrawn here so
    // that later rebuilds do not single out this connection.
    ConexionRecalculada = NINGUNO;

    if (NucleoMarcoDatos* m = MarcoDatosActual) {
        m->OcultarColumnasOpcionales();
        // The text follows the current row of TablaConex, which need not be the connection shown.
        // NumeroConexion returns 0 unless the number is valid, so it can be used as an index
        // afterwards.
        const int numero = DataMod->TablaConex.Vacia() ? 0 : NumeroConexion(DataMod->TablaConex.Campo("ABREV").Texto());
        if (numero && ListaConexiones[numero].flex != 0) m->TextoFlex = TextoIdioma("SFlexible", "Flexible");
    }
    RefrescarMarcoDatos();
    Repintar();
    DesactivarFiltro();
    if (!HayErrores) RefrescarSolucion();
    DistribucionVigente = 0;
}

// A fixed connection is left alone. When no further combination is found the search is reset, so
// the next press starts from the beginning; that press changes no data and is not repainted.
void NucleoDistriConex::BOtraClick() {
    RegConexion* r = Conexion();
    if (!r || r->flex == 2) return;
    if (OtraCombinacionConex(ConexionActual)) {
        DatosModificados = 1;
        Repintar();
    } else {
        ReiniciarOtraCombinacion();
    }
    DistribucionVigente = 0;
}

void NucleoDistriConex::CBFijarConexClick(bool marcada) {
    RegConexion* r = Conexion();
    if (!r || r->flex == 0) return;
    // In flex, 0 is a normal connection, 1 a flexible one and 2 a flexible one whose distribution
    // is fixed. Setting the value it already has does not mark the document as modified.
    const int flex = marcada ? 2 : 1;
    if (r->flex != flex) DatosModificados = 1;
    r->flex = flex;
    Fijada = marcada;
}

// The current row of TablaConex must be that of ConexionActual; the match is not checked here.
void NucleoDistriConex::CopiarColoresConex() {
    RegConexion* r = Conexion();
    if (!r || !DataMod || DataMod->TablaConex.Vacia()) return;
    TablaDatos& t = DataMod->TablaConex;
    r->COLORFONDO = static_cast<int>(t.Campo("COLORFONDO").Entero());
    r->ESTILOFOND = static_cast<int>(t.Campo("ESTILOFOND").Entero());
    r->COLORFUENT = static_cast<int>(t.Campo("COLORFUENT").Entero());
}

void NucleoDistriConex::SeleccionarFila(int filaRejilla) {
    // The grid has two heading rows above the table, so grid row 4 is table row 2. A heading
    // selects row 0 and a row past the end selects the last one.
    FilaActual = std::clamp(filaRejilla - 2, 0, std::max(0, NumFilas - 1));
}

// ---------------------------------------------------------------------------
// Dragging

bool NucleoDistriConex::CabeEnColumna(int linea, int columna) const {
    // Decides whether a line can enter a column: no cell there may be placed, the selected row
    // included, and no other row may use the same teacher or room. The selected row is left out of
    // the clash test, and a line without teacher or room cannot clash over it. For a dead line
    // only the placed cells count.
    const RegConexion* r = Conexion();
    if (!r || !r->celdas || columna < 0 || columna >= r->columnas) return false;
    const RegAsignatura* l = LineaViva(linea);
    for (int f = 0; f < r->filas; ++f) {
        const CeldaConexion* x = Celda(f, columna);
        if (CeldaColocada(x)) return false;
        if (f == FilaActual || !l) continue;
        const RegAsignatura* o = LineaViva(x->linea);
        if (!o) continue;
        if (l->indProfesor != NINGUNO && o->indProfesor == l->indProfesor) return false;
        if (l->indAula != NINGUNO && o->indAula == l->indAula) return false;
    }
    return true;
}

// Leaves the first column of what is dragged in ColumnaArrastre and its width in AnchoArrastre; -1
// means that nothing is dragged. The row is selected in any case, also in a normal connection,
// where dragging stops there.
void NucleoDistriConex::IniciarArrastre(int filaRejilla, int columna) {
    const RegConexion* r = Conexion();
    if (!r || !r->celdas) return;
    NumColumnas = ContarColumnas();
    SeleccionarFila(filaRejilla);
    ColumnaArrastre = -1;
    if (r->flex == 0) return;
    if (columna < 0 || columna > NumColumnas - 1) return;
    const CeldaConexion* x = Celda(FilaActual, columna);
    // An empty cell carries no session: there is nothing to drag.
    if (!x || !LineaReal(x->linea) || CeldaColocada(x)) return;
    ColumnaArrastre = columna;
    AnchoArrastre = 1;
    const int g = x->conexion;
    if (g == NINGUNO) {
        // A session of several parts moves whole, whichever part was pressed: with three parts in
        // columns 4 to 6, pressing column 5 gives column 4 and width 3.
        if (x->partes > 1) {
            while (ColumnaArrastre > 0 && Celda(FilaActual, ColumnaArrastre)->parte > 0)
                --ColumnaArrastre;
            AnchoArrastre = std::max<int>(1, Celda(FilaActual, ColumnaArrastre)->partes);
        }
        return;
    }
    // A normal connection inside the flexible one moves as one block over every row.
    auto alguna = [&](int k, auto&& cumple) {
        for (int f = 0; f < r->filas; ++f) {
            const CeldaConexion* c = Celda(f, k);
            if (c && c->conexion == g && LineaReal(c->linea) && cumple(*c)) return true;
        }
        return false;
    };
    // The block grows to the left while some row continues a session from the previous column,
    // then to the right while some row's session goes on. With one line in columns 2 and 3 and
    // another in 3 and 4, pressing column 3 gives column 2 and width 3.
    while (ColumnaArrastre > 0 && alguna(ColumnaArrastre, [](const CeldaConexion& c) { return c.parte > 0; }))
        --ColumnaArrastre;
    int j = ColumnaArrastre;
    while (j < NumColumnas - 1 && alguna(j, [](const CeldaConexion& c) { return c.parte < c.partes - 1; }))
        ++j;
    AnchoArrastre = j - ColumnaArrastre + 1;
    // One placed session anywhere in the block cancels the whole drag.
    for (int k = ColumnaArrastre; k <= j; ++k)
        if (alguna(k, [](const CeldaConexion& c) { return c.posicion >= 0; })) ColumnaArrastre = -1;
}

// Tells whether a line may start in the block of the destination column: not when the row already
// has another start of it there. If a line starts in block 1 and in block 2, the second start
// cannot be moved into block 1. Moves within one block and lines of type 'B' are exempt.
bool NucleoDistriConex::ReglaBloque(int fila, int linea, int columnaOrigen, int destino) const {
    const RegAsignatura* a = LineaViva(linea);
    const CeldaConexion* bo = Celda(NumFilas, columnaOrigen);
    const CeldaConexion* bd = Celda(NumFilas, destino);
    if ((a && a->TIPO == 'B') || !bo || !bd || bo->duracion == bd->duracion) return true;
    const RegConexion* r = Conexion();
    for (int k = 0; k < r->columnas; ++k) {
        const CeldaConexion* x = Celda(fila, k);
        if (x->linea == linea && x->parte == 0 && Celda(NumFilas, k)->duracion == bd->duracion) return false;
    }
    return true;
}

// Ends a drag at the given column. A negative column or the block's own first column moves
// nothing, a used column needs room for the whole block, and a column past the last used one
// appends it. The drag state is cleared and TrasSoltar runs even if nothing moved.
bool NucleoDistriConex::Soltar(int columna) {
    RegConexion* r = Conexion();
    if (!r || !r->celdas) return false;
    bool movida = false;
    const CeldaConexion* origen = ColumnaArrastre >= 0 ? Celda(FilaActual, ColumnaArrastre) : nullptr;
    int f = columna;
    if (r->flex != 0 && origen && LineaReal(origen->linea) && f >= 0 && f == ColumnaArrastre) ColumnaArrastre = -1;
    if (r->flex != 0 && origen && LineaReal(origen->linea) && f >= 0 && ColumnaArrastre >= 0) {
        const int desde = ColumnaArrastre, ancho = AnchoArrastre;
        const int g = NconDe(origen->linea);
        // The rows that move: the selected one, and with a normal connection
        // every row holding one of its cells in the block's columns.
        std::vector<int> filas{FilaActual};
        if (g != NINGUNO)
            for (int i = 0; i < NumFilas; ++i)
                for (int k = 0; k < ancho && i != FilaActual; ++k)
                    if (const CeldaConexion* x = Celda(i, desde + k); x && x->conexion == g && LineaReal(x->linea)) {
                        filas.push_back(i);
                        break;
                    }
        // Picks the cells that travel: those of the selected row for a loose line, or those of the
        // same normal connection in any row. Empty cells within the block stay where they are.
        auto mueve = [&](int i, int k) {
            const CeldaConexion* x = Celda(i, desde + k);
            return x && LineaReal(x->linea) && (g == NINGUNO ? i == FilaActual : x->conexion == g);
        };
        bool vale = true;
        if (f < NumColumnas) {
            vale = !CeldaColocada(origen);
            for (int i : filas)
                for (int k = 0; k < ancho && vale; ++k) {
                    // Every destination cell must be empty, the block's own cells included, so a
                    // session in columns 4 and 5 cannot be shifted to column 5.
                    const CeldaConexion* destino = Celda(i, f + k);
                    if (!destino || LineaReal(destino->linea) || CeldaColocada(destino)) {
                        vale = false;
                        break;
                    }
                    if (mueve(i, k) && !CabeEnColumna(Celda(i, desde + k)->linea, f + k)) vale = false;
                }
            for (int i : filas)
                if (vale) vale = ReglaBloque(i, Celda(i, desde)->linea, desde, f);
        } else {
            // Any drop beyond the used columns goes to the first free one: with 7 columns in use,
            // dropping at 9 writes at 7. No clash test is needed there, because those columns hold
            // no lines.
            f = NumColumnas;
            // The block must fit in the table after the last used column.
            vale = f + ancho <= r->columnas;
        }
        if (vale) {
            std::vector<std::pair<int, int>> celdas; // (row, k) that move
            std::vector<CeldaConexion> copia;
            for (int i = 0; i < NumFilas; ++i)
                for (int k = 0; k < ancho; ++k)
                    if (mueve(i, k)) {
                        celdas.emplace_back(i, k);
                        // The copy has to be taken before the next statement empties the cell.
                        copia.push_back(*Celda(i, desde + k));
                        IniciarCeldaConex(Celda(i, desde + k));
                    }
            for (std::size_t n = 0; n < celdas.size(); ++n)
                *Celda(celdas[n].first, f + celdas[n].second) = copia[n];
            movida = !celdas.empty();
            if (movida) DatosModificados = 1;
        }
    }
    ColumnaArrastre = -1;
    TrasSoltar();
    return movida;
}

void NucleoDistriConex::TrasSoltar() {
    // A move can empty the last used column or add new ones, so the columns are counted before the
    // cells are numbered and drawn.
    NumColumnas = ContarColumnas();
    NumerarCeldasConex(ConexionActual);
    Repintar();
    DistribucionVigente = 0;
}

// ---------------------------------------------------------------------------
// The per-level search

bool NucleoDistriConex::ParValido() const {
    // Tells whether exchanging the chosen columns of the selected row is allowed and would change
    // anything. Each occupied one must hold the first part of an unplaced session outside any
    // normal connection. Besides, at least one pair must differ: one empty and one occupied, or
    // two lines with another subject, group, teacher or room. Two empty columns are therefore
    // rejected.
    const int K = PosicionesPorCambio;
    const BusquedaFila& b = Busqueda[FilaActual];
    const CeldaConexion* c[MaxPosicionesPorCambio] = {};
    for (int j = 0; j < K; ++j) {
        c[j] = Celda(FilaActual, b.PosicionesElegidas[j]);
        if (!c[j]) return false;
        if (!LineaReal(c[j]->linea)) continue;
        if (c[j]->posicion >= 0 || c[j]->parte > 0 || NconDe(c[j]->linea) != NINGUNO) return false;
    }
    for (int i = 0; i < K; ++i)
        for (int j = i + 1; j < K; ++j) {
            const bool li = LineaReal(c[i]->linea), lj = LineaReal(c[j]->linea);
            if (li != lj) return true;
            if (!li) continue;
            const RegAsignatura* x = LineaViva(c[i]->linea);
            const RegAsignatura* y = LineaViva(c[j]->linea);
            if (!x || !y) continue;
            if (x->indNombreAsig != y->indNombreAsig || x->indGrupo != y->indGrupo ||
                x->indProfesor != y->indProfesor || x->indAula != y->indAula)
                return true;
        }
    return false;
}

bool NucleoDistriConex::FilaYaVista() const {
    // Entries are filled in order, so the first unused one ends the search; once the history has
    // wrapped round, all of them are compared.
    for (int e = 0; e < EntradasHistorial; ++e) {
        const std::int16_t* v = HistorialFilas_.data() + static_cast<std::size_t>(e) * FranjasPorMarco;
        if (v[0] == -1) break;
        bool igual = true;
        for (int k = 0; k < NumColumnas && k < FranjasPorMarco && igual; ++k) {
            const CeldaConexion* x = Celda(FilaActual, k);
            igual = x && v[k] == static_cast<std::int16_t>(x->linea);
        }
        if (igual) return true;
    }
    return false;
}

bool NucleoDistriConex::AvanzarEleccion(BusquedaFila& b) {
    const int K = PosicionesPorCambio;
    // Starting at 1 passes over permutation 0, as the first press does in BOtra2Click.
    b.ContadorPermutacion = 1;
    do {
        SiguienteCombinacion(b.PosicionesElegidas, NumColumnas, K);
        ++b.IndiceCombinacion;
        // With 28 combinations the valid indices are 0 to 27. Reaching 28 leaves the index at the
        // limit, which is how BOtra2Click knows that the search has to start over.
        if (b.IndiceCombinacion >= b.NumCombinaciones) return false;
    } while (!ParValido());
    for (int j = 0; j < K; ++j)
        b.PermutacionActual[j] = static_cast<unsigned char>(j);
    return true;
}

// A run of columns of a row that holds whole unplaced sessions of lines
// outside any normal connection: exchanging it splits nothing and leaves no
// member of a normal connection behind.
bool NucleoDistriConex::RachaEntera(int fila, int columna, int ancho) const {
    for (int k = 0; k < ancho; ++k) {
        const CeldaConexion* x = Celda(fila, columna + k);
        if (!x || CeldaColocada(x)) return false;
        if (LineaReal(x->linea) && NconDe(x->linea) != NINGUNO) return false;
    }
    // The edges are tested apart: the run may not begin in the middle of a session, nor end where
    // the next cell continues one. A run of width 1 over the first of two parts fails because the
    // following cell has parte 1.
    const CeldaConexion* primera = Celda(fila, columna);
    const CeldaConexion* siguiente = Celda(fila, columna + ancho);
    return !(LineaReal(primera->linea) && primera->parte > 0) &&
           !(siguiente && LineaReal(siguiente->linea) && siguiente->parte > 0);
}

bool NucleoDistriConex::DosInicioEnBloque(int fila) const {
    // Counts the starts per line and block, so the same line may start once in each block of the
    // row; later parts of a session are not counted.
    std::map<std::pair<int, int>, int> inicios;
    for (int k = 0; k < NumColumnas; ++k) {
        const CeldaConexion* x = Celda(fila, k);
        if (!x || !LineaReal(x->linea) || x->parte != 0) continue;
        if (++inicios[{x->linea, Celda(NumFilas, k)->duracion}] > 1) return true;
    }
    return false;
}

// Looks for the next exchange in the selected row that keeps the rules and gives a row not seen
// yet, and returns true once it has been made. The position of the search stays in Busqueda, so
// the next press goes on from there.
bool NucleoDistriConex::AplicarSiguienteCambio() {
    RegConexion* r = Conexion();
    if (!r || !r->celdas || FilaActual < 0 || FilaActual >= NumFilas || FilaActual >= MaxFilasBusqueda) return false;
    const int K = PosicionesPorCambio, R = FilaActual;
    BusquedaFila& b = Busqueda[R];
    // The table as the press found it: a search that runs out puts it back,
    // so that no rejected exchange (one breaking the block rule) stays.
    const std::vector<CeldaConexion> inicial(r->celdas, r->celdas + (r->filas + 1) * r->columnas);
    // Each turn consumes a permutation, and when those of a choice run out AvanzarEleccion
    // supplies another one, so the loop ends with an accepted exchange or with no combinations
    // left.
    for (;;) {
        if (b.ContadorPermutacion >= b.NumPermutaciones && !AvanzarEleccion(b)) {
            std::copy(inicial.begin(), inicial.end(), r->celdas);
            return false;
        }
        std::uint8_t orden[20];
        for (int j = 0; j < 20; ++j)
            orden[j] = static_cast<std::uint8_t>(j);
        ObtenerPermutacion(K, b.ContadorPermutacion, orden);
        for (int j = 0; j < K; ++j)
            b.PermutacionActual[j] = orden[j];
        ++b.ContadorPermutacion;
        // The first choice of a search has not been through AvanzarEleccion, so it is validated
        // here.
        if (!ParValido()) continue;

        // All runs take the width of the longest chosen session. With a session of two parts at
        // column 0 and one of a single part at column 4, w is 2 and columns 0 and 1 change places
        // with 4 and 5.
        int w = 1;
        for (int j = 0; j < K; ++j)
            if (const CeldaConexion* x = Celda(R, b.PosicionesElegidas[j]); x && LineaReal(x->linea))
                w = std::max<int>(w, x->partes);
        bool vale = true;
        for (int j = 0; j < K && vale; ++j) {
            const int h = b.PosicionesElegidas[j];
            const int c = b.PosicionesElegidas[b.PermutacionActual[j]];
            // Runs closer than w would overlap and duplicate or lose parts.
            for (int i = j + 1; i < K; ++i)
                if (std::abs(h - b.PosicionesElegidas[i]) < w) vale = false;
            if (!vale || h + w > r->columnas || c + w > r->columnas || !RachaEntera(R, h, w)) {
                vale = false;
                break;
            }
            // Keeps an exchange from carrying a session beyond the last used column, which is the
            // task of a drop in Soltar.
            if (LineaReal(Celda(R, h)->linea) && c + w > NumColumnas) vale = false;
            // Every line of the run, not only its first, must fit where it goes.
            for (int k = 0; k < w && vale; ++k) {
                const CeldaConexion* x = Celda(R, h + k);
                if (LineaReal(x->linea) && !CabeEnColumna(x->linea, c + k)) vale = false;
            }
        }
        if (!vale) {
            ++b.ContadorPermutacion;
            continue;
        }

        // The exchange reads from this copy because the first run written would otherwise destroy
        // what the other still needs.
        std::vector<CeldaConexion> fila(r->celdas + R * r->columnas, r->celdas + (R + 1) * r->columnas);
        for (int j = 0; j < K; ++j) {
            const int h = b.PosicionesElegidas[j];
            const int c = b.PosicionesElegidas[b.PermutacionActual[j]];
            for (int k = 0; k < w; ++k)
                *Celda(R, h + k) = fila[static_cast<std::size_t>(c + k)];
        }
        // For each chosen column the largest parte among the other rows becomes the displacement
        // of all its occupied cells: if the others hold parts 0 and 1, it is 1.
        for (int j = 0; j < K; ++j) {
            const int p = b.PosicionesElegidas[j];
            int t = 0;
            for (int i = 0; i < NumFilas; ++i)
                if (i != R) t = std::max<int>(t, Celda(i, p)->parte);
            for (int i = 0; i < NumFilas; ++i)
                if (Celda(i, p)->partes >= 1) Celda(i, p)->desplazamiento = static_cast<std::int16_t>(t);
        }
        // This test and the next judge the finished row, so they can only run once the exchange
        // has been made.
        if (DosInicioEnBloque(R)) continue;
        if (FilaYaVista()) {
            ++b.ContadorPermutacion;
            continue;
        }
        // The accepted row goes into the history, so that later presses do not offer it again.
        RegistrarFila();
        NumerarCeldasConex(ConexionActual);
        DatosModificados = 1;
        Repintar();
        return true;
    }
}

void NucleoDistriConex::BOtra2Click(int filaRejilla) {
    const RegConexion* r = Conexion();
    if (!r || !r->celdas || r->flex != 1) return;
    // After a drag, a rebuild or another combination the stored search refers to an older layout;
    // showing the connection again resets it for every row along with the history.
    if (!DistribucionVigente) MostrarConexion(ConexionActual);
    SeleccionarFila(filaRejilla);
    const int R = FilaActual;
    if (R < 0 || R >= NumFilas || R >= MaxFilasBusqueda) return;
    BusquedaFila& b = Busqueda[R];
    if (b.NumCombinaciones == 0) return;
    const int K = PosicionesPorCambio;
    // The previous press used up all combinations, so the search returns to the first columns and
    // forgets the rows seen, except the present one.
    if (b.IndiceCombinacion >= b.NumCombinaciones) {
        for (int j = 0; j < K; ++j)
            b.PosicionesElegidas[j] = b.PermutacionActual[j] = static_cast<unsigned char>(j);
        b.ContadorPermutacion = b.IndiceCombinacion = 0;
        ReiniciarHistorial();
        RegistrarFila();
    }
    // With two columns per exchange there are 2 permutations: the first press raises the counter
    // to 1 and tries that one, and a later press finds the limit passed and moves on to the next
    // pair of columns.
    if (++b.ContadorPermutacion >= b.NumPermutaciones && !AvanzarEleccion(b)) return;
    AplicarSiguienteCambio();
}

// ---------------------------------------------------------------------------
// Drawing

int NucleoDistriConex::ColumnasRejilla() const {
    const RegConexion* r = Conexion();
    // One column is for the row headings. A flexible connection gets another, empty one at the
    // end, where a session can be dropped to append it: 7 used columns give 9 in the grid, or 8 in
    // a normal connection.
    return NumColumnas + 1 + (r && r->flex > 0 ? 1 : 0);
}

int NucleoDistriConex::FilasRejilla() const {
    return NumFilas + 2;
}

FuenteTexto NucleoDistriConex::FuenteRejilla() {
    FuenteTexto f;
    f.nombre = "Arial";
    f.puntos = 8;
    return f;
}

GeometriaConex NucleoDistriConex::Geometria(const MedidorTexto& medidor) const {
    GeometriaConex g;
    const FuenteTexto f = FuenteRejilla();
    // Text is measured in points and the geometry is in pixels, hence the division. The starting
    // width leaves room for two digits in the headings, and the sizes the geometry already has act
    // as minimums.
    double ancho = medidor.AnchoTexto(f, "20") / PuntosPorPixel;
    const RegConexion* r = Conexion();
    for (int i = 0; r && r->celdas && i < r->filas * r->columnas; ++i)
        if (const RegNombreAsig* n = NombreDe(r->celdas[i].linea))
            ancho = std::max(ancho, medidor.AnchoTexto(f, DosCaracteres(n->ABREV)) / PuntosPorPixel);
    // One pixel each side of the text.
    g.anchoColumna = std::max(g.anchoColumna, std::ceil(ancho) + 2);
    g.altoFila = std::max(g.altoFila, std::ceil(medidor.AltoLinea(f) / PuntosPorPixel) + 4);
    return g;
}

ListaDibujo NucleoDistriConex::Dibujar(const GeometriaConex& g, int filaRejilla, int columnaRejilla) const {
    ListaDibujo l;
    const RegConexion* r = Conexion();
    if (!r) return l;
    const int columnas = ColumnasRejilla(), filas = FilasRejilla();
    const int16_t fuente = l.Fuente(FuenteRejilla());
    // The background is painted first and shows between the cells, which makes the grid lines;
    // cells that belong together are widened by one line to cover it.
    l.Rellenar(RectEnPuntos(0, 0, g.AnchoTotal(columnas), g.AltoTotal(filas)), FondoRejilla);
    const bool flexible = r->flex > 0;
    auto texto = [&](double x, double y, double ancho, double alto, const std::string& t, ColorRGB color) {
        if (!t.empty()) l.Texto(RectEnPuntos(x + 1, y + 3, ancho - 1, alto - 3), DosCaracteres(t), fuente, color);
    };
    for (int fi = 0; fi < filas; ++fi)
        for (int co = 0; co < columnas; ++co) {
            const double x = g.X(co), y = g.Y(fi), alto = g.Alto(fi);
            double ancho = g.anchoColumna;
            ColorRGB fondo = Blanco, letra = Negro;
            std::string t;
            const CeldaConexion* celda = nullptr;
            if (fi == 0) {
                if (co >= 1) {
                    const bool impar = co % 2 == 1;
                    fondo = impar ? Gris : Blanco;
                    letra = impar ? Blanco : Gris;
                    t = (co < 10 ? " " : "") + std::to_string(co);
                }
            } else if (fi == 1) {
                const CeldaConexion* b = co >= 1 ? Celda(NumFilas, co - 1) : nullptr;
                // Block 255 stands for a column without a block and is painted grey; the others
                // alternate, odd ones white and even ones black, so neighbouring blocks can be
                // told apart.
                const int bloque = b ? b->duracion : 255;
                fondo = bloque == 255 ? Gris : (bloque % 2 == 1 ? Blanco : Negro);
                const CeldaConexion* siguiente = co >= 1 ? Celda(NumFilas, co) : nullptr;
                if (b && siguiente && bloque != 255 && siguiente->duracion == bloque && co + 1 < columnas)
                    ancho += g.linea;
            } else if (co == 0) {
                const bool impar = fi % 2 == 1;
                fondo = impar ? Gris : Blanco;
                letra = impar ? Blanco : Gris;
                if (flexible && fi - 2 == FilaActual) letra = Rojo;
                // The heading is the row's ordinal, 3 for grid row 4, unless the first live line
                // in the row has a NIVELCON from 0 to 20, which then replaces it.
                int nivel = fi - 1;
                for (int k = 0; k < r->columnas; ++k)
                    if (const RegAsignatura* a = LineaViva(Celda(fi - 2, k) ? Celda(fi - 2, k)->linea : -1)) {
                        if (a->NIVELCON >= 0 && a->NIVELCON <= 20) nivel = a->NIVELCON;
                        break;
                    }
                t = std::to_string(nivel);
            } else {
                celda = Celda(fi - 2, co - 1);
                if (const RegNombreAsig* n = celda ? NombreDe(celda->linea) : nullptr) {
                    fondo = static_cast<ColorRGB>(n->COLORFONDO);
                    letra = static_cast<ColorRGB>(n->COLORFUENT);
                    t = n->ABREV;
                }
                // The selected cell is highlighted by exchanging its background and text colours,
                // only in flexible connections.
                if (flexible && fi == filaRejilla && co == columnaRejilla) std::swap(fondo, letra);
                if (celda && LineaReal(celda->linea) && celda->parte < celda->partes - 1) ancho += g.linea;
            }
            l.Rellenar(RectEnPuntos(x, y, ancho, alto), fondo);
            texto(x, y, g.anchoColumna, alto, t, letra);
            if (celda && celda->posicion >= 0) {
                const RegSesion* s = PtrSesion(celda->sesion);
                // A placed session gets a white strip three pixels high with a red line in the
                // middle, above the text, which starts three pixels down. In a normal connection
                // the mark is left out for sessions that belong to a flexible one.
                const bool deFlexible = s && celda->sesion >= 0 && EsConexion(s->conexionFlex);
                if (flexible || !deFlexible) {
                    l.Rellenar(RectEnPuntos(x, y, ancho, 3), Blanco);
                    l.Rellenar(RectEnPuntos(x, y + 1, ancho, 1), Rojo);
                }
            }
        }
    return l;
}
