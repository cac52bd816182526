/*
 * Holds the editing state of the preference grids of a subject line, a teacher, a group and a
 * room, and carries their marks and macro texts between the screen, the model and the database.
 * PonerLinea and PonerEntidad copy model records into the object's buffers, and CargarPreferencias
 * builds the visible grids and counts from them. Teclear changes just the visible mark;
 * ConfirmarCelda and SalirMacro take edits to the model and call Guardar, which writes the row or
 * queues it while tables are deferred. TipoRejilla picks the grid that typing, macros and the
 * clipboard act on.
 */
#include "entrydialogs/prefer.h"

#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// No terminating zero is written: a grid is a fixed block of FranjasPorMarco marks, so text
// functions need an explicit bound.
void Llenar(char* cuadro) {
    std::memset(cuadro, '.', FranjasPorMarco);
}

// The code of a macro text, and the text written back from it (at most the
// 80 characters a stored code takes).
void Normalizar(char* texto) {
    // Going through the code and back makes the text say exactly what will be stored. The buffer
    // is cleared in between so that no tail of a longer text remains.
    CodigoCondicion codigo;
    TextoACondicion(codigo, texto);
    std::memset(texto, 0, LargoMacro);
    CondicionATexto(codigo, texto, LargoTextoCondicion + 1);
}

void TextoDeCodigo(const char* codigo, char* texto) {
    // Clears LargoMacro bytes, so `texto` must be a full macro buffer and not just long enough for
    // the text.
    std::memset(texto, 0, LargoMacro);
    CondicionATexto(codigo, texto, LargoTextoCondicion + 1);
}

// Teachers, groups and rooms do not alternate: "Alt" (any case) becomes "---".
void QuitarAlternancia(char* texto) {
    // Three characters replace three, so nothing after them shifts: "Alt(" becomes "---(".
    const int largo = static_cast<int>(strnlen(texto, LargoTextoCondicion));
    for (int i = 0; i + 2 < largo; i++)
        if (IgualesSinMayusculas(std::string_view(texto + i, 3), "Alt")) std::memcpy(texto + i, "---", 3);
}

// A room's capacity is a grid mark only: terms with a digit as kind go.
void QuitarCapacidades(char* texto) {
    const int largo = static_cast<int>(strnlen(texto, LargoMacro - 1));
    // Blanks the parenthesis, the digit and the character before the digit: "+3(" becomes three
    // spaces. The rest of the term stays in the text for Normalizar, which SalirMacro runs next.
    for (int i = 1; i < largo; i++)
        if (texto[i] == '(' && texto[i - 1] >= '1' && texto[i - 1] <= '9') {
            texto[i] = texto[i - 1] = ' ';
            if (i >= 2) texto[i - 2] = ' ';
        }
}

// Null for 's' too, because subject lines are RegAsignatura records and not RegEntidad.
RegEntidad* ListaDeMinuscula(char tipo) {
    return tipo == 'p' ? ListaProfesores : tipo == 'g' ? ListaGrupos : tipo == 'a' ? ListaAulas : nullptr;
}
// Any letter but 'p' and 'g' gives the room count, so the type must have been checked through
// ListaDeMinuscula first.
int* CuentaDeMinuscula(char tipo) {
    return tipo == 'p' ? &NumProfesores : tipo == 'g' ? &NumGrupos : &NumAulas;
}

// The teacher, group or room with that abbreviation, or -1 (also for a pattern).
int BuscarEntidadDeTipo(char tipo, const char* abrev) {
    RegEntidad* lista = ListaDeMinuscula(tipo);
    if (!lista) return -1;
    // BuscaAbrev is handed the list but no count, so the global is pointed at the matching count
    // before each search.
    CuentaBusqueda = CuentaDeMinuscula(tipo);
    const int i = BuscaAbrev(lista, abrev, -1);
    return i < VARIOS && i >= 0 && i < MaxProfesores ? i : -1;
}

// The mark that the space bar puts after `marca`. The cycle runs . p x z a d o and back to '.',
// but for rooms 'o' leads to '1', the digits count up, and '9' leads to '.'. A mark outside the
// cycle gives 0. The test of `marca` matters because strchr also finds the terminating zero.
char Sucesor(char tipo, char marca) {
    static const char ciclo[] = ".pxzado";
    if (const char* p = std::strchr(ciclo, marca); marca && p) {
        if (p[1]) return p[1];
        return tipo == 'a' ? '1' : '.';
    }
    if (tipo == 'a' && marca >= '1' && marca <= '9') return marca == '9' ? '.' : static_cast<char>(marca + 1);
    return 0;
}

} // namespace

// Row and column count from 0, with two half-hour columns per day and the days stored one after
// another. With 6 hours, row 2 and column 5 are the second half of day 2: 2*6*2 + 2*2 + 1 = 29.
int FranjaDeCelda(int fila, int columna) {
    return (columna / 2) * nHoras * 2 + fila * 2 + columna % 2;
}

ColoresCeldaPref ColoresDeMarca(char marca) {
    switch (marca) {
    case '.':
        return {0xF5FFFF, 0x000000};
    case 'p':
        return {0x808080, 0xFFFFFF};
    case 'x':
        return {0x0000FF, 0xFFFFFF};
    case 'z':
        return {0x800080, 0xFFFFFF};
    case 'a':
        return {0x00FFFF, 0x000000};
    case 'd':
        return {0xFFFF00, 0x000000};
    case 'o':
        return {0x800000, 0xFFFFFF};
    default:
        // The capacity digits of rooms share one colour pair; a character that is no mark is drawn
        // as lying outside the grid.
        if (marca >= '1' && marca <= '9') return {0x000000, 0xFFFFFF};
        return {ColorFueraDeRejilla, 0x000000};
    }
}

// Takes hours, while the callers count half hours and divide by 2.0; one decimal therefore shows
// them exactly, 7 halves as 3.5.
std::string LineaRecuento(double tot, double real, double disp) {
    char buffer[LargoMensaje];
    auto numero = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%3.1f", v);
        return std::string(b);
    };
    const std::string texto = TextoIdioma("STot", "Tot") + ":" + numero(tot) + " " + TextoIdioma("SReal", "Real") +
                              ":" + numero(real) + " " + TextoIdioma("SDisp", "Disp") + ":" + numero(disp) + " ";
    CopiarTexto(buffer, texto);
    return buffer;
}

NucleoPref::NucleoPref() {
    for (char* c : {CuadroCopiado, CuadroPropioAsig, CuadroVistoAsig, CuadroMacroAsig, CuadroEfectivoAsig,
                    CuadroPropioProf, CuadroVistoProf, CuadroMacroProf, CuadroPropioGrup, CuadroVistoGrup,
                    CuadroMacroGrup, CuadroPropioAula, CuadroVistoAula, CuadroMacroAula})
        Llenar(c);
    for (CeldaPref* c : {CeldasAsig, CeldasGrup, CeldasProf, CeldasAula})
        for (int i = 0; i < FranjasPorMarco; i++) {
            // Each cell is a one-character string. The terminator is set here once, and later code
            // replaces the mark alone.
            c[i][0] = '.';
            c[i][1] = 0;
        }
}

// Half-hour slots in use, for example 5 days of 6 hours give 60. Clamping keeps the copies that
// use this length inside buffers sized for MaxDias and MaxHoras.
int NucleoPref::CeldasUsadas() {
    return std::clamp(nDias, 0, MaxDias) * std::clamp(nHoras, 0, MaxHoras) * 2;
}

// The same order, subject, teacher, group, room, indexes PanelVisible, Titulo and Recuento.
int NucleoPref::Indice(char tipo) {
    switch (tipo) {
    case 's':
        return 0;
    case 'p':
        return 1;
    case 'g':
        return 2;
    case 'a':
        return 3;
    default:
        return -1;
    }
}

// Returns pointers to the members and no copies, so writing through a Juego changes the object.
// For an unknown type the abbreviation pointer is null, which callers test before using the rest.
NucleoPref::Juego NucleoPref::De(char tipo) {
    switch (tipo) {
    case 's':
        return {AbrevAsig, CuadroPropioAsig, CuadroVistoAsig, CuadroMacroAsig, CeldasAsig, MacroAsig};
    case 'p':
        return {AbrevProf, CuadroPropioProf, CuadroVistoProf, CuadroMacroProf, CeldasProf, MacroProf};
    case 'g':
        return {AbrevGrup, CuadroPropioGrup, CuadroVistoGrup, CuadroMacroGrup, CeldasGrup, MacroGrup};
    case 'a':
        return {AbrevAula, CuadroPropioAula, CuadroVistoAula, CuadroMacroAula, CeldasAula, MacroAula};
    default:
        return {};
    }
}

// Searched anew by abbreviation on each call, so no record pointer is kept between edits. Null for
// 's' and for an abbreviation not in the list.
RegEntidad* NucleoPref::Entidad(char tipo) {
    const int i = BuscarEntidadDeTipo(tipo, De(tipo).abrev);
    return i < 0 ? nullptr : ListaDeMinuscula(tipo) + i;
}

// The copied grid and macro are left alone, so a copy can still be pasted after another entity is
// chosen.
void NucleoPref::Reiniciar() {
    TipoRejilla = 0;
    Linea = nullptr;
    for (char t : {'s', 'p', 'g', 'a'}) {
        Juego j = De(t);
        j.abrev[0] = 0;
        Llenar(j.propio);
        std::memset(j.texto, 0, LargoMacro);
    }
}

void NucleoPref::PonerLinea(RegAsignatura* linea) {
    // Identifiers from NINGUNO upwards do not stand for a usable line.
    if (!linea || linea->id >= NINGUNO) return;
    CopiarTexto(AbrevAsig, linea->ASIG);
    TextoDeCodigo(linea->condicion, MacroAsig);
    std::memcpy(CuadroPropioAsig, linea->CUAD, CeldasUsadas());
    // Must be set before the entities: PonerEntidad looks at it to decide whether an unknown
    // abbreviation is dropped.
    Linea = linea;
    PonerEntidad('g', linea->GRUP);
    PonerEntidad('p', linea->PROF);
    PonerEntidad('a', linea->AULA0);
}

// Without a line, an abbreviation that matches nothing stays in its buffer although false is
// returned. Grid and macro text are copied only when the record is found.
bool NucleoPref::PonerEntidad(char tipo, const char* abrev) {
    Juego j = De(tipo);
    if (!j.abrev || !abrev) return false;
    CopiarTexto(j.abrev, 11, abrev);
    RegEntidad* e = Entidad(tipo);
    if (!e) {
        // A line names it only when it exists.
        if (Linea) j.abrev[0] = 0;
        return false;
    }
    TextoDeCodigo(e->condicion, j.texto);
    std::memcpy(j.propio, e->CUAD, CeldasUsadas());
    return true;
}

void NucleoPref::CargarEntidad(char tipo) {
    Juego j = De(tipo);
    Llenar(j.macro);
    CodigoCondicion codigo;
    TextoACondicion(codigo, j.texto);
    CondicionACuadro(j.macro, codigo, true);
    std::memcpy(j.visto, j.macro, FranjasPorMarco);
    const int n = CeldasUsadas();
    for (int i = 0; i < n; i++) {
        // The macro wins over the entity's own mark: macro 'p' over own 'x' shows 'p', macro '.'
        // shows 'x'. The own grid is not touched, so its mark returns when the macro goes.
        if (j.visto[i] == '.') j.visto[i] = j.propio[i];
        j.celdas[i][0] = j.visto[i];
    }
    Cargado = 1;
    PanelVisible[Indice(tipo)] = true;
}

// Rebuilds the panels from the buffers. Counting comes last because the subject's availability is
// read from the effective grid composed here.
void NucleoPref::CargarPreferencias() {
    Llenar(CuadroVistoAsig);
    Cargado = 0;
    std::fill(std::begin(PanelVisible), std::end(PanelVisible), false);
    if (AbrevAsig[0]) {
        Llenar(CuadroMacroAsig);
        Llenar(CuadroEfectivoAsig);
        CodigoCondicion codigo;
        TextoACondicion(codigo, MacroAsig);
        CondicionACuadro(CuadroMacroAsig, codigo, true);
        // Without a line there is nothing to compose, and the subject grid stays all dots.
        if (Linea) ComponerCuadroAsig(*Linea, CuadroEfectivoAsig, 2);
        const int n = CeldasUsadas();
        for (int i = 0; i < n; i++)
            CeldasAsig[i][0] = CuadroEfectivoAsig[i];
        std::memcpy(CuadroVistoAsig, CuadroEfectivoAsig, FranjasPorMarco);
        Cargado = 1;
        PanelVisible[0] = true;
    }
    if (AbrevGrup[0]) CargarEntidad('g');
    // A teacher or room abbreviation starting with '*' gets no grid panel.
    if (AbrevProf[0] && AbrevProf[0] != '*') CargarEntidad('p');
    if (AbrevAula[0] && AbrevAula[0] != '*') CargarEntidad('a');
    ContarPreferencias();
}

// Sums are kept in half hours and halved only for display. A teacher, group or room gets title and
// counts only if its record is found.
void NucleoPref::ContarPreferencias() {
    AnchoLeyenda = 0;
    for (int k = 0; k < 4; k++) {
        Titulo[k].clear();
        Recuento[k].clear();
    }
    int sumaProf = 0, sumaGrup = 0, sumaAula = 0, sumaLinea = 0;
    const int lineas = ListaAsignaturas ? std::min(NumAsignaturas, MaxAsignaturas) : 0;
    for (int i = 0; i < lineas; i++) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO) continue;
        const int h = LeeMediasHoras(a.NHORAS);
        if (!std::strcmp(a.PROF, AbrevProf)) sumaProf += h;
        if (!std::strcmp(a.GRUP, AbrevGrup)) sumaGrup += h;
        for (const char* aula : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
            if (!std::strcmp(aula, AbrevAula)) {
                sumaAula += h;
                // A line that names the room in several of its five room fields counts once.
                break;
            }
        if (!std::strcmp(a.ASIG, AbrevAsig) && !std::strcmp(a.PROF, AbrevProf) && !std::strcmp(a.GRUP, AbrevGrup))
            sumaLinea += h;
    }
    auto cabecera = [](const char* clave, const char* porDefecto) { return TextoIdioma(clave, porDefecto) + ":\n"; };
    if (AbrevProf[0]) {
        AnchoLeyenda = 82;
        const std::string texto = cabecera("SProfe", "Profesor");
        if (const int t = BuscarEntidadDeTipo('p', AbrevProf); t >= 0) {
            const RegEntidad& e = ListaProfesores[t];
            Titulo[1] = texto + e.ABREV + " >> " + e.NOMBRE;
            const int real = HorasProfesor(t), disp = CuentaDisponibles(e.CUAD, e.condicion);
            // The subjects the indeterminate teacher shares with this one.
            const int entradas = ListaAsigProf ? std::min(NumAsigProf, MaxAsigProf) : 0;
            for (int i = 0; i < entradas; i++) {
                const RegAsigProf& r = ListaAsigProf[i];
                if (r.id >= NINGUNO) continue;
                for (int k = 0; k < 10; k++)
                    if (!std::strcmp(r.PR[k], AbrevProf))
                        sumaProf = static_cast<int>(HorasAsigProfIndet(r.ASIG, r.NIVEL, r.CURSO) * r.NGR[k] + sumaProf);
            }
            Recuento[1] = LineaRecuento(sumaProf / 2.0, real / 2.0, disp / 2.0);
        }
    }
    if (AbrevGrup[0]) {
        AnchoLeyenda = 82;
        const std::string texto = cabecera("SGrupo", "Grupo");
        if (const int g = BuscarEntidadDeTipo('g', AbrevGrup); g >= 0) {
            const RegEntidad& e = ListaGrupos[g];
            Titulo[2] = texto + e.ABREV + " >> " + e.TURNO + " " + e.NIVEL + " " + e.CURSO + " " + e.GRUPO;
            Recuento[2] =
                LineaRecuento(sumaGrup / 2.0, HorasGrupo(g) / 2.0, CuentaDisponibles(e.CUAD, e.condicion) / 2.0);
        }
    }
    if (AbrevAula[0]) {
        // Later blocks overwrite the width, so the room's wider legend holds only when no subject
        // is set.
        AnchoLeyenda = 186;
        const std::string texto = cabecera("SAula", "Aula");
        if (const int r = BuscarEntidadDeTipo('a', AbrevAula); r >= 0) {
            const RegEntidad& e = ListaAulas[r];
            Titulo[3] = texto + e.ABREV + " >> " + e.NOMBRE;
            Recuento[3] =
                LineaRecuento(sumaAula / 2.0, HorasAula(r) / 2.0, CuentaDisponibles(e.CUAD, e.condicion) / 2.0);
        }
    }
    if (AbrevAsig[0]) {
        AnchoLeyenda = 82;
        const std::string texto = cabecera("SAsignat", "Asignatura");
        // A subject missing from the name list just loses its title; its counts are still written
        // below.
        if (const int n = BuscaAbrevAsig(AbrevAsig, -1); n < NINGUNO && n >= 0 && n < MaxNombresAsig)
            Titulo[0] = texto + AbrevAsig + " >> " + ListaNombresAsig[n].NOMBRE;
        const double tot = Linea ? LeeMediasHoras(Linea->NHORAS) / 2.0 : 0.0;
        const double disp = CuentaDisponibles(CuadroEfectivoAsig, nullptr) / 2.0;
        double real = sumaLinea / 2.0;
        if (Linea && Linea->NCON != NINGUNO) {
            // A connection is given by the columns of its cell table.
            int mayor = 0;
            const RegConexion* c = ListaConexiones && Linea->NCON >= 1 && Linea->NCON <= MaxConexion
                                       ? &ListaConexiones[Linea->NCON]
                                       : nullptr;
            for (int f = 0; c && f < c->filas; f++)
                for (int k = 0; k < c->columnas; k++)
                    if (const CeldaConexion* celda = PtrCeldaConex(Linea->NCON, f, k);
                        celda && celda->linea >= 0 && celda->linea < MaxAsignaturas)
                        mayor = std::max(mayor, k);
            // Columns count from 0, so the highest occupied one plus 1 is the length: cells in
            // columns 0, 1 and 3 give 4. Empty columns in between count too, and a table with no
            // occupied cell gives 1.
            real = 1 + mayor;
        }
        Recuento[0] = LineaRecuento(tot, real, disp);
    }
}

bool NucleoPref::MarcaPermitida(char tipo, char marca) {
    if (marca && std::strchr(".pxzado", marca)) return true;
    return tipo == 'a' && marca >= '1' && marca <= '9';
}

// Puts a typed mark in the visible grid and returns it, or 0 when nothing was put. Row and column
// count from 1. The model does not change until ConfirmarCelda runs for the cell.
char NucleoPref::Teclear(int fila, int columna, char tecla, bool& avanzar) {
    avanzar = false;
    Juego j = De(TipoRejilla);
    if (!j.abrev || fila < 1 || fila > nHoras || columna < 1 || columna > 2 * nDias) return 0;
    DatosModificados = 1;
    TecleoEnCurso = 1;
    const int slot = FranjaDeCelda(fila - 1, columna - 1);
    if (tecla == ' ') {
        const char s = Sucesor(TipoRejilla, j.visto[slot]);
        tecla = s ? s : ' ';
        // Cleared so that `avanzar` ends up false: repeated spaces step one cell through its
        // marks, '.' to 'p' to 'x', instead of moving on.
        TecleoEnCurso = 0;
    }
    if (tecla == '\r' || tecla == '\n') {
        avanzar = true;
        return 0;
    }
    if (std::strchr("PXZADO", tecla)) tecla = static_cast<char>(tecla - 'A' + 'a');
    // Any other key clears the cell, and so does a digit outside the room grid.
    if (!MarcaPermitida(TipoRejilla, tecla)) tecla = '.';
    j.visto[slot] = tecla;
    j.celdas[slot][0] = tecla;
    avanzar = TecleoEnCurso != 0;
    return tecla;
}

void NucleoPref::Avanzar(int& fila, int& columna) const {
    // Without half hours only the first column of each day is visited: with 5 days, columns 1, 3,
    // 5, 7 and 9, then column 1 of the next row. The last cell of the last row stays put.
    const int ultima = usarMediasHoras ? 2 * nDias : 2 * nDias - 1;
    const int paso = usarMediasHoras ? 1 : 2;
    if (columna + paso <= ultima)
        columna += paso;
    else if (fila < nHoras) {
        fila++;
        columna = 1;
    }
}

void NucleoPref::ConfirmarCelda(char tipo, int fila, int columna) {
    Juego j = De(tipo);
    if (!j.abrev) return;
    // Row 1000 of the subject grid stands for the whole grid: no single cell is taken over, and
    // the own grid is stored as it is.
    const bool todo = tipo == 's' && fila == 1000;
    if (!todo && (fila < 1 || fila > nHoras || columna < 1 || columna > 2 * nDias)) return;
    const int n = CeldasUsadas();
    if (!todo) {
        const int slot = FranjaDeCelda(fila - 1, columna - 1);
        if (!Cargado) j.visto[slot] = j.macro[slot];
        // A cell covered by the macro cannot be edited: its own mark stays and the visible one
        // goes back to the macro's. Elsewhere the visible mark becomes the own one, and without
        // half hours it fills both halves of the hour.
        if (j.macro[slot] == '.') {
            j.propio[slot] = j.visto[slot];
            if (!usarMediasHoras && slot + 1 < FranjasPorMarco) j.propio[slot + 1] = j.visto[slot];
        } else
            j.visto[slot] = j.macro[slot];
    }
    if (tipo == 's') {
        if (!Linea) return;
        std::memcpy(Linea->CUAD, CuadroPropioAsig, n);
        std::memcpy(CuadroEfectivoAsig, CuadroMacroAsig, n);
        ComponerCuadroAsig(*Linea, CuadroEfectivoAsig, 2);
        // The row number is the line's offset in ListaAsignaturas, so Linea must point into that
        // array.
        Guardar('s', static_cast<int>(Linea - ListaAsignaturas));
        return;
    }
    if (RegEntidad* e = Entidad(tipo)) {
        std::memcpy(e->CUAD, j.propio, n);
        Guardar(tipo, e->id);
    }
    // Done after the entity's record has its new grid, since the line's effective grid is composed
    // again from the model.
    if (Linea) {
        std::memcpy(CuadroEfectivoAsig, Linea->CUAD, n);
        ComponerCuadroAsig(*Linea, CuadroEfectivoAsig, 2);
        // The line's grid shows at once what the entity's mark does to it.
        for (int i = 0; i < n; i++)
            CeldasAsig[i][0] = CuadroEfectivoAsig[i];
    }
}

void NucleoPref::SalirMacro(const char* texto) {
    const char tipo = TipoRejilla;
    Juego j = De(tipo);
    if (j.abrev) {
        // Worked on in a local buffer because Pegar passes MacroCopiada, which must stay as copied
        // for the next paste.
        char nuevo[LargoMacro] = {};
        CopiarTexto(nuevo, texto ? texto : "");
        if (tipo != 's') QuitarAlternancia(nuevo);
        if (tipo == 'a') QuitarCapacidades(nuevo);
        Normalizar(nuevo);
        std::memcpy(j.texto, nuevo, LargoMacro);
        char* codigo = nullptr;
        int indice = -1;
        if (tipo == 's' && Linea) {
            codigo = Linea->condicion;
            indice = static_cast<int>(Linea - ListaAsignaturas);
        } else if (RegEntidad* e = tipo == 's' ? nullptr : Entidad(tipo)) {
            codigo = e->condicion;
            indice = e->id;
        }
        if (codigo) {
            CodigoCondicion nuevoCodigo;
            TextoACondicion(nuevoCodigo, j.texto);
            // Leaving the macro field without a real change neither marks the data as modified nor
            // writes a row.
            if (std::memcmp(codigo, nuevoCodigo, LargoCondicion) != 0) {
                std::memcpy(codigo, nuevoCodigo, LargoCondicion);
                DatosModificados = 1;
                Guardar(tipo, indice);
            }
        }
    }
    CargarPreferencias();
}

bool NucleoPref::Copiar() {
    Juego j = De(TipoRejilla);
    if (!j.abrev) return false;
    EstadoPortapapelesPref = 1;
    // The own grid is copied, not the visible one, so marks that come from the macro do not turn
    // into own marks; the macro travels as text.
    std::memcpy(CuadroCopiado, j.propio, FranjasPorMarco);
    std::memcpy(MacroCopiada, j.texto, LargoMacro);
    return true;
}

bool NucleoPref::Cortar() {
    if (!Copiar()) return false;
    Juego j = De(TipoRejilla);
    Llenar(j.propio);
    std::memset(j.texto, 0, LargoMacro);
    // Must come before ConfirmarCelda: it reloads the visible grid from the emptied one. Otherwise
    // the old mark of cell 1,1 would be copied back into the own grid.
    SalirMacro("");
    // The cleared grid reaches the model at once, as a paste does.
    ConfirmarCelda(TipoRejilla, TipoRejilla == 's' ? 1000 : 1, 1);
    DatosModificados = 1;
    CargarPreferencias();
    return true;
}

bool NucleoPref::Pegar() {
    Juego j = De(TipoRejilla);
    if (!j.abrev || !EstadoPortapapelesPref) return false;
    std::memcpy(j.propio, CuadroCopiado, FranjasPorMarco);
    std::memcpy(j.texto, MacroCopiada, LargoMacro);
    SalirMacro(MacroCopiada);
    // One cell is enough for an entity, because ConfirmarCelda copies the entire own grid to the
    // record; the subject line needs row 1000 for that.
    ConfirmarCelda(TipoRejilla, TipoRejilla == 's' ? 1000 : 1, 1);
    DatosModificados = 1;
    CargarPreferencias();
    return true;
}

// Pastes straight into the model records and leaves the edit buffers alone. Unknown abbreviations
// are skipped; a repeated one counts again in the result but its row is written once.
int NucleoPref::PegarEn(const std::vector<std::string>& abreviaturas) {
    const char tipo = TipoRejilla;
    if (tipo != 'p' && tipo != 'g' && tipo != 'a') return 0;
    int n = 0;
    AplazarTablas();
    for (const std::string& abrev : abreviaturas) {
        const int i = BuscarEntidadDeTipo(tipo, abrev.c_str());
        if (i < 0) continue;
        RegEntidad& e = ListaDeMinuscula(tipo)[i];
        TextoACondicion(e.condicion, MacroCopiada);
        std::memcpy(e.CUAD, CuadroCopiado, CeldasUsadas());
        Guardar(tipo, i);
        n++;
    }
    EscribirTablasAplazadas();
    if (n) DatosModificados = 1;
    return n;
}

void NucleoPref::GuardarEnTabla(char tipo, int indice) {
    EscribirPrefFila(tipo, indice);
}

// The queue holds type and index, not contents, so a row changed several times is written once,
// with what the model holds when the queue is emptied.
void NucleoPref::Guardar(char tipo, int indice) {
    if (!aplazadas_) {
        GuardarEnTabla(tipo, indice);
        return;
    }
    const std::pair<char, int> fila{tipo, indice};
    if (std::find(pendientes_.begin(), pendientes_.end(), fila) == pendientes_.end()) pendientes_.push_back(fila);
}

void NucleoPref::AplazarTablas() {
    aplazadas_++;
}

void NucleoPref::EscribirTablasAplazadas() {
    // Deferrals nest: after two AplazarTablas calls the first call here only lowers the count from
    // 2 to 1, and the second writes.
    if (aplazadas_ > 0 && --aplazadas_ > 0) return;
    std::vector<std::pair<char, int>> filas;
    // The queue is emptied before the writing starts, so the loop runs over a list of its own.
    filas.swap(pendientes_);
    std::string tipos;
    for (auto [tipo, indice] : filas) {
        EscribirPrefFila(tipo, indice, false);
        if (tipos.find(tipo) == std::string::npos) tipos += tipo;
    }
    for (char tipo : tipos)
        RefrescarCursoresPref(tipo);
}

namespace {

// The data module's cursors that have to be read again after a direct UPDATE of that type's rows.
std::vector<TablaDatos*> CursoresDe(char tipo) {
    if (!DataMod) return {};
    TDataMod& dm = *DataMod;
    switch (tipo) {
    case 's':
        return {&dm.TablaAsig, &dm.TablaAsigEstruct, &dm.TablaAsigEditSes};
    case 'p':
        return {&dm.TablaProf, &dm.TablaProfList};
    case 'g':
        return {&dm.TablaGrup, &dm.TablaGrupList};
    case 'a':
        return {&dm.TablaAula, &dm.TablaAulaList};
    default:
        return {};
    }
}

} // namespace

// Writes one record's grid and macro text to its row. `indice` serves both as position in the
// model's list and as the row's ID, so the two must agree.
void EscribirPrefFila(char tipo, int indice, bool refrescar) {
    if (!DataMod || indice < 0) return;
    const char* cuadro = nullptr;
    const char* codigo = nullptr;
    const char* tabla = nullptr;
    if (tipo == 's') {
        const RegAsignatura* a = PtrAsig(indice);
        if (!a) return;
        cuadro = a->CUAD;
        codigo = a->condicion;
        tabla = "Asig";
    } else {
        RegEntidad* lista = ListaDeMinuscula(tipo);
        if (!lista || indice >= MaxProfesores) return;
        cuadro = lista[indice].CUAD;
        codigo = lista[indice].condicion;
        tabla = tipo == 'p' ? "Prof" : tipo == 'g' ? "Grup" : "Aula";
    }
    ConexionSQLite& con = DataMod->FDConnection;
    if (!con.Abierta()) return;
    char pref[LargoTextoCondicion + 1] = {};
    CondicionATexto(codigo, pref, sizeof pref);
    SentenciaSQL s = con.Preparar(std::string("UPDATE ") + tabla + " SET CUAD=?1, PREF=?2 WHERE ID=?3");
    // The grid need not end in a zero, so its length is bounded by FranjasPorMarco. If any step
    // fails, the function returns without refreshing the cursors.
    if (!s.Valida() || !s.VincularTexto(1, std::string(cuadro, strnlen(cuadro, FranjasPorMarco))) ||
        !s.VincularTexto(2, pref) || !s.VincularEntero(3, indice) || !s.Ejecutar())
        return;
    if (refrescar) RefrescarCursoresPref(tipo);
}

void RefrescarCursoresPref(char tipo) {
    if (!DataMod) return;
    // The cursors read their rows again, so that an edit of the row later
    // copies the new grid into the model rather than the one it had cached.
    TDataMod& dm = *DataMod;
    // The earlier value is put back rather than 0, so a refresh inside a running traversal does
    // not end that state.
    const int antes = dm.Recorriendo;
    dm.Recorriendo = 1;
    for (TablaDatos* t : CursoresDe(tipo))
        if (t->Abierta() && t->Estado() == EstadoTabla::Navegacion) t->Refrescar();
    dm.Recorriendo = antes;
}
