// The teacher-group-subject cross table: its axes, the matrix of lines by
// cell, what a cell shows, the edit panel's writes, the drag of a line to
// another cell and the clipboard of one line.
#include "entry/tablapga.h"
#include "platform/texto.h"

#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "entry/marcodatos.h"
#include "entry/reglas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/tabladatos.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The byte order is 0x00BBGGRR, so Amarillo is full green and red without blue.
constexpr ColorRGB Negro = 0x00000000, Blanco = 0x00FFFFFF, Gris = 0x00808080, Amarillo = 0x0000FFFF;

// Text into a fixed field, cut to its size and ended by NUL.
template <std::size_t N> void CopiarTextoCelda(char (&destino)[N], const std::string& texto) {
    // One byte is kept for the NUL: a field of 11 takes at most 10 characters. The rest is zeroed,
    // so nothing of a longer earlier text remains.
    const std::size_t n = std::min(texto.size(), N - 1);
    std::memcpy(destino, texto.data(), n);
    std::memset(destino + n, 0, N - n);
}

// A number of the panel; `vacio` for an empty text or 0.
int16_t NumeroDeCelda(const std::string& texto, int vacio) {
    // A text that does not start with a number also reads as 0 and gives `vacio`; "40000" is held
    // at 32767 so that the 16-bit cast cannot wrap.
    const int n = std::atoi(texto.c_str());
    return static_cast<int16_t>(n == 0 ? vacio : std::clamp(n, -32768, 32767));
}

std::string TextoNumero(int16_t n) {
    // Both marks are narrowed to 16 bits before the comparison, as the record's value already is.
    return n == static_cast<int16_t>(NINGUNO) || n == static_cast<int16_t>(VARIOS) ? std::string() : std::to_string(n);
}

// Fills an axis from an entity table, in its order, with the rows whose ID is below the capacity.
void LlenarEje(EjePGA& eje, TablaDatos* t, int capacidad) {
    eje.indices.clear();
    eje.textos.clear();
    // Sized before the early returns, so an axis whose table cannot be opened is empty but can
    // still be asked for positions.
    eje.posiciones.assign(capacidad, -1);
    if (!t || (!t->Abierta() && !t->Abrir())) return;
    const CampoDatos* id = t->BuscarCampo("ID");
    const CampoDatos* abrev = t->BuscarCampo("ABREV");
    if (!id || !abrev) return;
    for (int f = 0; f < t->NumFilasVista(); ++f) {
        const ValorDatos v = t->ValorEn(f, id->Posicion());
        if (v.EsNulo()) continue;
        const std::int64_t i = v.Entero();
        // The first row with a given ID wins. Skipping repeats keeps indices, textos and
        // posiciones in step: each entity has one entry, and posiciones leads back to it.
        if (i < 0 || i >= capacidad || eje.posiciones[i] >= 0) continue;
        eje.posiciones[i] = eje.Cuenta();
        eje.indices.push_back(static_cast<int>(i));
        eje.textos.push_back(t->ValorEn(f, abrev->Posicion()).Texto().substr(0, 10));
    }
}

} // namespace

int EjePGA::Posicion(int indice) const {
    // An index outside the table counts as not on the axis, so callers can pass a line's index
    // unchecked.
    return indice >= 0 && indice < static_cast<int>(posiciones.size()) ? posiciones[indice] : -1;
}

char NucleoPGA::TercerTipoPGA() const {
    // Two axes exclude at most two of the three kinds, so the loop finds one: with teachers in
    // rows and groups in columns it returns 'A'.
    for (char t : {'P', 'G', 'A'})
        if (t != TipoFilasPGA && t != TipoColumnasPGA) return t;
    return 'A';
}

const EjePGA& NucleoPGA::EjeDeTipo(char tipo) const {
    return tipo == 'P' ? EjeProfPGA : tipo == 'G' ? EjeGrupPGA : EjeAsigPGA;
}

EjePGA& NucleoPGA::EjeDeTipo(char tipo) {
    return tipo == 'P' ? EjeProfPGA : tipo == 'G' ? EjeGrupPGA : EjeAsigPGA;
}

char* NucleoPGA::TextoDeTipo(RegAsignatura& a, char tipo) {
    return tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.ASIG;
}

const char* NucleoPGA::TextoDeTipo(const RegAsignatura& a, char tipo) {
    return tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.ASIG;
}

int NucleoPGA::IndiceDeTipo(const RegAsignatura& a, char tipo) {
    return tipo == 'P' ? a.indProfesor : tipo == 'G' ? a.indGrupo : a.indNombreAsig;
}

// Entries count from 0 and cells from 1, so callers pass fila - 1 or columna - 1; the heading
// becomes -1 and gives an empty text. The abbreviation is read from the model's list, not from the
// text kept in the axis.
std::string NucleoPGA::AbrevEntrada(char tipo, int entrada) const {
    const EjePGA& eje = EjeDeTipo(tipo);
    if (entrada < 0 || entrada >= eje.Cuenta()) return {};
    const int i = eje.indices[entrada];
    return tipo == 'P'   ? Abrev(ListaProfesores, MaxProfesores, i)
           : tipo == 'G' ? Abrev(ListaGrupos, MaxGrupos, i)
                         : Abrev(ListaNombresAsig, MaxNombresAsig, i);
}

// The limits are the same ones LlenarMatrizPGA uses for the matrix size, so entries of an axis
// beyond MaxPosicionPGA have a heading but no usable cell.
bool NucleoPGA::CeldaValida(int fila, int columna) const {
    return fila >= 1 && columna >= 1 && fila <= std::min(FilasPGA(), MaxPosicionPGA) &&
           columna <= std::min(ColumnasPGA(), MaxPosicionPGA);
}

// ---------------------------------------------------------------------------
// Building

void NucleoPGA::MostrarPGA() {
    // Cells are found by the resolved names of the lines.
    ActualizarTablasDerivadas();
    // The order matters: the matrix is sized and filled through the axes, and which axes it uses
    // depends on the two kinds.
    TipoFilasPGA = 'P';
    TipoColumnasPGA = 'G';
    LlenarEjesPGA();
    ConstruirMatrizPGA();
    FilaPGA = ColumnaPGA = 1;
    // The first press after the show is ignored; SoltarPGA clears the flag on its release.
    IgnorarClicPGA = 1;
}

void NucleoPGA::LlenarEjesPGA() {
    TDataMod* dm = DataMod;
    LlenarEje(EjeAsigPGA, dm ? &dm->TablaNomAsg : nullptr, MaxNombresAsig);
    // The indeterminate teacher (ID VARIOS) stays off the teachers' axis.
    LlenarEje(EjeProfPGA, dm ? &dm->TablaProf : nullptr, MaxProfesores);
    LlenarEje(EjeGrupPGA, dm ? &dm->TablaGrup : nullptr, MaxGrupos);
}

void NucleoPGA::ConstruirMatrizPGA() {
    LlenarMatrizPGA();
    AbrevNuevaPGA.clear();
}

// Rebuilds the matrix from the model's lines, placing each by its entity indices. A line with an
// entity missing from either axis gets no cell, and where several lines share a cell the later
// slot overwrites the earlier.
void NucleoPGA::LlenarMatrizPGA() {
    const int ancho = std::min(ColumnasPGA(), MaxPosicionPGA), alto = std::min(FilasPGA(), MaxPosicionPGA);
    MatrizPGA.assign(static_cast<std::size_t>(ancho) * alto, NINGUNO);
    const EjePGA& filas = EjeDeTipo(TipoFilasPGA);
    const EjePGA& columnas = EjeDeTipo(TipoColumnasPGA);
    // The highest slot of a cell stays in it.
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        const int f = filas.Posicion(IndiceDeTipo(a, TipoFilasPGA));
        const int c = columnas.Posicion(IndiceDeTipo(a, TipoColumnasPGA));
        // Axis entries count from 0 and cells from 1. Positions beyond MaxPosicionPGA are dropped
        // by PonerLineaCeldaPGA.
        if (f >= 0 && c >= 0) PonerLineaCeldaPGA(i, f + 1, c + 1);
    }
}

// Rebuilding also undoes what was picked cell by cell: a cell emptied with NuevaAsigPGA or moved
// on with SiguienteLineaCeldaPGA shows its highest slot again.
bool NucleoPGA::ElegirFilasPGA(char tipo) {
    const bool tomado = tipo != TipoColumnasPGA && (tipo == 'P' || tipo == 'G' || tipo == 'A');
    if (tomado) TipoFilasPGA = tipo;
    ConstruirMatrizPGA();
    return tomado;
}

bool NucleoPGA::ElegirColumnasPGA(char tipo) {
    const bool tomado = tipo != TipoFilasPGA && (tipo == 'P' || tipo == 'G' || tipo == 'A');
    if (tomado) TipoColumnasPGA = tipo;
    ConstruirMatrizPGA();
    return tomado;
}

// ---------------------------------------------------------------------------
// Cells

int NucleoPGA::LineaCeldaPGA(int fila, int columna) const {
    if (!CeldaValida(fila, columna)) return NINGUNO;
    // Same layout as in LlenarMatrizPGA: with 20 columns, cell (3, 5) is element 2 * 20 + 4 = 44.
    // The size check covers a matrix that is smaller than the current axes, for example one not
    // built yet.
    const std::size_t k = static_cast<std::size_t>(fila - 1) * std::min(ColumnasPGA(), MaxPosicionPGA) + (columna - 1);
    return k < MatrizPGA.size() ? MatrizPGA[k] : NINGUNO;
}

void NucleoPGA::PonerLineaCeldaPGA(int linea, int fila, int columna) {
    if (!CeldaValida(fila, columna)) return;
    const std::size_t k = static_cast<std::size_t>(fila - 1) * std::min(ColumnasPGA(), MaxPosicionPGA) + (columna - 1);
    if (k < MatrizPGA.size()) MatrizPGA[k] = linea;
}

// Walks the slots in a circle from the line the cell holds and takes the first whose row and
// column texts match. It changes only the matrix, never the lines, and then has the panel show the
// cell again.
void NucleoPGA::SiguienteLineaCeldaPGA(int fila, int columna) {
    const int a = LineaCeldaPGA(fila, columna);
    const int n = std::min(NumAsignaturas, MaxAsignaturas);
    std::string textoFila, textoColumna;
    if (a != NINGUNO && ListaAsignaturas) {
        textoFila = TextoDeTipo(ListaAsignaturas[a], TipoFilasPGA);
        textoColumna = TextoDeTipo(ListaAsignaturas[a], TipoColumnasPGA);
    } else {
        // CortarPGA and SoltarPGA empty the cell before they call, so the texts then come from the
        // axes and not from the slot they have just reset.
        textoFila = AbrevEntrada(TipoFilasPGA, fila - 1);
        textoColumna = AbrevEntrada(TipoColumnasPGA, columna - 1);
    }
    int siguiente = NINGUNO;
    for (int k = 1; k <= n && ListaAsignaturas; ++k) {
        // With 5 slots and the cell on slot 3 the order is 4, 0, 1, 2 and then 3 itself, which is
        // skipped. A lone line therefore leaves NINGUNO and the cell turns empty.
        const int s = (a + k) % n;
        if (s == a) continue;
        const RegAsignatura& l = ListaAsignaturas[s];
        if (l.id != NINGUNO && textoFila == TextoDeTipo(l, TipoFilasPGA) &&
            textoColumna == TextoDeTipo(l, TipoColumnasPGA)) {
            siguiente = s;
            break;
        }
    }
    PonerLineaCeldaPGA(siguiente, fila, columna);
    MostrarCeldaPGA(fila, columna);
}

// Counts over the model's lines because the matrix keeps a single line per cell and cannot tell
// how many share it.
int NucleoPGA::CuentaLineasCeldaPGA(int fila, int columna) const {
    const std::string textoFila = AbrevEntrada(TipoFilasPGA, fila - 1);
    const std::string textoColumna = AbrevEntrada(TipoColumnasPGA, columna - 1);
    // An empty key would match the lines whose own text of that kind is empty, so a heading or an
    // entity without abbreviation counts none.
    if (textoFila.empty() || textoColumna.empty()) return 0;
    int cuenta = 0;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; ++i) {
        const RegAsignatura& l = ListaAsignaturas[i];
        if (l.id != NINGUNO && textoFila == TextoDeTipo(l, TipoFilasPGA) &&
            textoColumna == TextoDeTipo(l, TipoColumnasPGA))
            ++cuenta;
    }
    return cuenta;
}

std::string NucleoPGA::TextoCeldaPGA(int fila, int columna) const {
    const int l = LineaCeldaPGA(fila, columna);
    if (l == NINGUNO || !ListaAsignaturas) return {};
    const char tercero = TercerTipoPGA();
    const EjePGA& eje = EjeDeTipo(tercero);
    const int p = eje.Posicion(IndiceDeTipo(ListaAsignaturas[l], tercero));
    // The text is also empty when the line has no third entity on that axis, so an empty text does
    // not prove an empty cell.
    return p >= 0 ? eje.textos[p] : std::string();
}

std::string NucleoPGA::TituloFilaPGA(int fila) const {
    const EjePGA& eje = EjeDeTipo(TipoFilasPGA);
    return fila >= 1 && fila <= eje.Cuenta() ? eje.textos[fila - 1] : std::string();
}

std::string NucleoPGA::TituloColumnaPGA(int columna) const {
    return AbrevEntrada(TipoColumnasPGA, columna - 1);
}

// Later rules give way to earlier ones: the current line and those sharing its connection, then
// the connection's own colours, then those of the subject name, then the defaults. The hint for
// hidden lines is applied last and overrides them all, but only in the current cell.
ColoresPGA NucleoPGA::ColoresCeldaPGA(int fila, int columna) const {
    ColoresPGA r;
    const int l = LineaCeldaPGA(fila, columna);
    if (l != NINGUNO && ListaAsignaturas) {
        const RegAsignatura& a = ListaAsignaturas[l];
        const int activa = LineaCeldaPGA(FilaPGA, ColumnaPGA);
        const bool conexion = a.NCON >= 1 && a.NCON <= MaxConexion;
        // A valid connection number is required, since lines without one would otherwise be
        // highlighted together for sharing the same "none" value.
        if ((activa != NINGUNO && conexion && a.NCON == ListaAsignaturas[activa].NCON) || l == activa) {
            r = {Negro, Blanco};
        } else if (conexion && ListaConexiones) {
            r = {static_cast<ColorRGB>(ListaConexiones[a.NCON].COLORFONDO),
                 static_cast<ColorRGB>(ListaConexiones[a.NCON].COLORFUENT)};
        } else if (const int n = BuscaAbrevAsig(a.ASIG, NINGUNO); n >= 0 && n < MaxNombresAsig && ListaNombresAsig) {
            r = {static_cast<ColorRGB>(ListaNombresAsig[n].COLORFONDO),
                 static_cast<ColorRGB>(ListaNombresAsig[n].COLORFUENT)};
        }
    }
    // The current cell holds more than it shows: "&Otra Asig." has something to show.
    if (fila == FilaPGA && columna == ColumnaPGA) {
        const int n = CuentaLineasCeldaPGA(fila, columna);
        // The second case is a cell emptied on the table whose only line is still in the model, so
        // there is something to bring back.
        if (n > 1 || (n == 1 && l == NINGUNO)) r = {Gris, Amarillo};
    }
    return r;
}

// ---------------------------------------------------------------------------
// The edit panel

bool NucleoPGA::PanelDeCeldaPGA(int fila, int columna, PanelPGA& p) const {
    // Starts from an empty panel, so no value of the previously shown cell survives in an empty
    // one.
    p = PanelPGA{};
    const int l = LineaCeldaPGA(fila, columna);
    if (l == NINGUNO || !ListaAsignaturas) {
        p.DeTipo(TipoColumnasPGA) = AbrevEntrada(TipoColumnasPGA, columna - 1);
        p.DeTipo(TipoFilasPGA) = AbrevEntrada(TipoFilasPGA, fila - 1);
        return false;
    }
    const RegAsignatura& a = ListaAsignaturas[l];
    p.asig = TextoFijo(a.ASIG, sizeof a.ASIG);
    p.prof = TextoFijo(a.PROF, sizeof a.PROF);
    p.grup = TextoFijo(a.GRUP, sizeof a.GRUP);
    p.aula = TextoFijo(a.AULA0, sizeof a.AULA0);
    p.activ = TextoFijo(a.ACTIV, sizeof a.ACTIV);
    p.nalum = TextoNumero(a.NALUM);
    // TextoNumero would show "0"; an empty box is shown instead, and EscribirPanelPGA turns it
    // back into 0.
    if (a.NALUM == 0) p.nalum.clear();
    p.nhoras = TextoFijo(a.NHORAS, sizeof a.NHORAS);
    p.sesion = TextoFijo(a.SESI, sizeof a.SESI);
    p.edificio = a.EDIFICIO ? std::string(1, a.EDIFICIO) : std::string();
    p.tipo = a.TIPO ? std::string(1, a.TIPO) : std::string();
    p.ncon = TextoNumero(a.NCON);
    p.nconflex = TextoNumero(a.NCONFLEX);
    p.nivelcon = TextoNumero(a.NIVELCON);
    p.sesicon = TextoFijo(a.SESICON, sizeof a.SESICON);
    return true;
}

// Searches the whole capacity, not only the slots below NumAsignaturas. The slot may lie past that
// count, so callers raise NumAsignaturas to include it.
int NucleoPGA::LineaLibre() const {
    for (int i = 0; i < MaxAsignaturas && ListaAsignaturas; ++i)
        if (ListaAsignaturas[i].id == NINGUNO) return i;
    return -1;
}

// Writes only the two axis texts and leaves the third kind as it is. Each field needs 11 bytes:
// all are zeroed first, then at most 10 are copied, which keeps the ending NUL.
void NucleoPGA::PonerEntidadesCelda(RegAsignatura& a, int fila, int columna) const {
    std::string c = AbrevEntrada(TipoColumnasPGA, columna - 1), f = AbrevEntrada(TipoFilasPGA, fila - 1);
    char* destino = TextoDeTipo(a, TipoColumnasPGA);
    std::memset(destino, 0, 11);
    std::memcpy(destino, c.data(), std::min<std::size_t>(c.size(), 10));
    destino = TextoDeTipo(a, TipoFilasPGA);
    std::memset(destino, 0, 11);
    std::memcpy(destino, f.data(), std::min<std::size_t>(f.size(), 10));
}

// Works in two steps: an empty cell first gets a new line, provided AbrevNuevaPGA names its third
// entity, and then the remaining panel values are written the same way for new and existing lines.
// For an existing line the entity and room texts of the panel are not taken here; SalirComboPGA
// stores them beforehand.
void NucleoPGA::EscribirPanelPGA(int fila, int columna, const PanelPGA& p) {
    if (!CeldaValida(fila, columna) || !ListaAsignaturas) return;
    int l = LineaCeldaPGA(fila, columna);
    if (l == NINGUNO) {
        if (AbrevNuevaPGA.empty()) return;
        l = LineaLibre();
        if (l < 0) return;
        RegAsignatura& a = ListaAsignaturas[l];
        IniciarLinea(a);
        NumAsignaturas = std::max(NumAsignaturas, l + 1);
        // A slot whose id is not NINGUNO is in use, so this takes it out of LineaLibre's reach.
        // The id is always the slot number.
        a.id = l;
        PonerEntidadesCelda(a, fila, columna);
        char* tercero = TextoDeTipo(a, TercerTipoPGA());
        std::memset(tercero, 0, 11);
        std::memcpy(tercero, AbrevNuevaPGA.data(), std::min<std::size_t>(AbrevNuevaPGA.size(), 10));
        // The choice is used up, so a later write to another empty cell does not create a line
        // from it.
        AbrevNuevaPGA.clear();
        int cuenta = NumProfesores;
        CuentaBusqueda = &cuenta;
        // The indices are resolved at once because the matrix and TextoCeldaPGA look up entities
        // by index, not by text.
        a.indProfesor = BuscaAbrev(ListaProfesores, a.PROF, NINGUNO);
        cuenta = NumGrupos;
        a.indGrupo = BuscaAbrev(ListaGrupos, a.GRUP, NINGUNO);
        a.indNombreAsig = BuscaAbrevAsig(a.ASIG, NINGUNO);
        // The room chosen before the line existed is the line's too.
        CopiarTextoCelda(a.AULA0, p.aula);
        PonerLineaCeldaPGA(l, fila, columna);
        LineasModificadas = 1;
        CambiosSinConfirmar = 1;
        DatosModificados = 1;
    }
    RegAsignatura& a = ListaAsignaturas[l];
    CopiarTextoCelda(a.ACTIV, p.activ);
    a.NALUM = NumeroDeCelda(p.nalum, 0);
    CopiarTextoCelda(a.NHORAS, p.nhoras);
    CopiarTextoCelda(a.SESI, p.sesion);
    // A blank counts as no type; 0 is what PanelDeCeldaPGA shows as an empty box.
    a.TIPO = p.tipo.empty() || p.tipo[0] == ' ' ? 0 : p.tipo[0];
    a.EDIFICIO = p.edificio.empty() ? 0 : p.edificio[0];
    a.NCON = NumeroDeCelda(p.ncon, NINGUNO);
    a.NCONFLEX = NumeroDeCelda(p.nconflex, NINGUNO);
    a.NIVELCON = NumeroDeCelda(p.nivelcon, NINGUNO);
    CopiarTextoCelda(a.SESICON, p.sesicon);
    int cuenta = NumAulas;
    CuentaBusqueda = &cuenta;
    // Looked up on each write, because SalirComboPGA may just have changed AULA0.
    a.indAula = BuscaAbrev(ListaAulas, a.AULA0, NINGUNO);
}

// Stores what EscribirPanelPGA needs before calling it: the chosen abbreviation for an empty cell,
// or the text and room directly in an existing line. If the chosen text is empty in an empty cell,
// no line is created.
void NucleoPGA::SalirComboPGA(const PanelPGA& panel, bool modificado) {
    if (modificado) {
        LineasModificadas = 1;
        CambiosSinConfirmar = 1;
    }
    // A copy, because DeTipo hands out a reference that can be written and is not callable on a
    // const panel.
    PanelPGA p = panel;
    const int l = LineaCeldaPGA(FilaPGA, ColumnaPGA);
    if (l == NINGUNO) {
        AbrevNuevaPGA = p.DeTipo(TercerTipoPGA()).substr(0, 10);
    } else if (ListaAsignaturas) {
        RegAsignatura& a = ListaAsignaturas[l];
        char* tercero = TextoDeTipo(a, TercerTipoPGA());
        const std::string& texto = p.DeTipo(TercerTipoPGA());
        std::memset(tercero, 0, 11);
        std::memcpy(tercero, texto.data(), std::min<std::size_t>(texto.size(), 10));
        CopiarTextoCelda(a.AULA0, p.aula);
        if (modificado) DatosModificados = 1;
    }
    EscribirPanelPGA(FilaPGA, ColumnaPGA, p);
}

// Only the matrix changes. The hidden line can be reached again with SiguienteLineaCeldaPGA, while
// choosing a third entity now creates a second line for the same cell.
void NucleoPGA::NuevaAsigPGA() {
    if (LineaCeldaPGA(FilaPGA, ColumnaPGA) != NINGUNO) {
        PonerLineaCeldaPGA(NINGUNO, FilaPGA, ColumnaPGA);
        MostrarCeldaPGA(FilaPGA, ColumnaPGA);
    }
}

// ---------------------------------------------------------------------------
// Dragging a line

void NucleoPGA::PulsarPGA(int fila, int columna, bool arrastrable) {
    // Row or column 0 is accepted, so a heading can become the current position; the methods that
    // change lines check for it themselves.
    if (IgnorarClicPGA || fila < 0 || columna < 0) return;
    FilaPGA = FilaOrigenPGA = fila;
    ColumnaPGA = ColumnaOrigenPGA = columna;
    // LineaCeldaPGA gives NINGUNO for headings, so a drag cannot start there.
    ArrastrandoPGA = arrastrable && LineaCeldaPGA(fila, columna) != NINGUNO ? 1 : 0;
}

bool NucleoPGA::SoltarPGA(int fila, int columna) {
    CambiosSinConfirmar = 1;
    if (IgnorarClicPGA) {
        // The release ends the ignored press, so the following press works normally.
        IgnorarClicPGA = 0;
        return false;
    }
    if (!ArrastrandoPGA) return false;
    ArrastrandoPGA = 0;
    FilaPGA = fila;
    ColumnaPGA = columna;
    if ((fila == FilaOrigenPGA && columna == ColumnaOrigenPGA) || !CeldaValida(fila, columna)) {
        // Dropped where it cannot go: the line stays in its cell, which stays current.
        FilaPGA = FilaOrigenPGA;
        ColumnaPGA = ColumnaOrigenPGA;
        return false;
    }
    const int l = LineaCeldaPGA(FilaOrigenPGA, ColumnaOrigenPGA);
    std::memset(&LineaArrastrePGA, 0, sizeof LineaArrastrePGA);
    if (l == NINGUNO || !ListaAsignaturas) return false;
    // The copy has to come first: IniciarLinea then resets the slot, which may be the only free
    // one left for the moved line.
    LineaArrastrePGA = ListaAsignaturas[l];
    IniciarLinea(ListaAsignaturas[l]);
    PonerLineaCeldaPGA(NINGUNO, FilaOrigenPGA, ColumnaOrigenPGA);
    // The origin cell goes on to another of its lines, if it has one, instead of staying empty.
    SiguienteLineaCeldaPGA(FilaOrigenPGA, ColumnaOrigenPGA);
    const int destino = LineaLibre(); // the slot just freed at the latest
    NumAsignaturas = std::max(NumAsignaturas, destino + 1);
    // The line may change slot: dragged from slot 7 while slot 4 is free, it ends in 4. The copied
    // record still carries the old id, hence the new one below.
    RegAsignatura& a = ListaAsignaturas[destino];
    a = LineaArrastrePGA;
    a.id = destino;
    PonerEntidadesCelda(a, fila, columna);
    AbrevNuevaPGA.clear();
    // A line the target cell was showing is not lost: it stays in the model and only gives up its
    // place in the matrix.
    PonerLineaCeldaPGA(destino, fila, columna);
    MostrarCeldaPGA(fila, columna);
    DatosModificados = 1;
    LineasModificadas = 1;
    return true;
}

// ---------------------------------------------------------------------------
// The clipboard of one line

void NucleoPGA::CortarPGA() {
    if (FilaPGA < 1 || ColumnaPGA < 1) return;
    const int l = LineaCeldaPGA(FilaPGA, ColumnaPGA);
    // Cleared before the check, so cutting or copying an empty data cell also empties the deposit.
    std::memset(&LineaDepositoPGA, 0, sizeof LineaDepositoPGA);
    if (l == NINGUNO || !ListaAsignaturas) return;
    LineaDepositoPGA = ListaAsignaturas[l];
    IniciarLinea(ListaAsignaturas[l]);
    PonerLineaCeldaPGA(NINGUNO, FilaPGA, ColumnaPGA);
    SiguienteLineaCeldaPGA(FilaPGA, ColumnaPGA);
    HabilitarEdicionPGA("MPegar", true);
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
}

void NucleoPGA::CopiarPGA() {
    if (FilaPGA < 1 || ColumnaPGA < 1) return;
    const int l = LineaCeldaPGA(FilaPGA, ColumnaPGA);
    std::memset(&LineaDepositoPGA, 0, sizeof LineaDepositoPGA);
    if (l == NINGUNO || !ListaAsignaturas) return;
    LineaDepositoPGA = ListaAsignaturas[l];
    HabilitarEdicionPGA("MPegar", true);
}

void NucleoPGA::PegarPGA() {
    if (DepositoPGAVacio() || !CeldaValida(FilaPGA, ColumnaPGA) || !ListaAsignaturas) return;
    const int l = LineaLibre();
    if (l < 0) return;
    NumAsignaturas = std::max(NumAsignaturas, l + 1);
    RegAsignatura& a = ListaAsignaturas[l];
    // The deposit is kept, so the same line can be pasted several times, each time into its own
    // slot.
    a = LineaDepositoPGA;
    a.id = l;
    // The copy takes the row and column entities of the target cell and keeps the copied line's
    // entity of the third kind.
    PonerEntidadesCelda(a, FilaPGA, ColumnaPGA);
    PonerLineaCeldaPGA(l, FilaPGA, ColumnaPGA);
    MostrarCeldaPGA(FilaPGA, ColumnaPGA);
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
}

// Unlike CortarPGA, this empties the deposit, so the line cannot be pasted back, and it leaves the
// cell empty even if other lines belong to it.
void NucleoPGA::BorrarPGA() {
    if (FilaPGA < 1 || ColumnaPGA < 1) return;
    std::memset(&LineaDepositoPGA, 0, sizeof LineaDepositoPGA);
    const int l = LineaCeldaPGA(FilaPGA, ColumnaPGA);
    if (l != NINGUNO && ListaAsignaturas) {
        IniciarLinea(ListaAsignaturas[l]);
        PonerLineaCeldaPGA(NINGUNO, FilaPGA, ColumnaPGA);
        LineasModificadas = 1;
        CambiosSinConfirmar = 1;
    }
    MostrarCeldaPGA(FilaPGA, ColumnaPGA);
    DatosModificados = 1;
}
