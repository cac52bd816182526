/*
 * Keeps the layout of a cell line or a page header as element slots on a surface, and moves it to
 * and from a stored record. A Mostrar function fills the slots from the record, the surface's
 * methods then change them in response to presses and moves, and the matching Guardar function
 * writes them back. An element's index is the same in the surface, in the record's code and
 * rectangle arrays and, for page elements after adding RanuraPagina0, in its font slots. Records
 * hold short text codes, while the surface works with kinds, which are positions from 1 in the two
 * tables here.
 */
#include "printing/disenador.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <cstring>

namespace {

// From a value strictly between two grid lines to the line the key points at;
// other keys, values on a line, negative ones and those past 1000 lines stay.
int Encajar(int valor, int g, int tecla, int haciaAtras, int haciaDelante) {
    if (tecla != haciaAtras && tecla != haciaDelante) return valor;
    if (valor < 0 || valor >= 1000 * g || valor % g == 0) return valor;
    // With g = 5 and valor = 13, k is 2: the backward key gives 10 and the forward key 15.
    const int k = valor / g;
    return tecla == haciaAtras ? k * g : (k + 1) * g;
}

} // namespace

// A step of 1 or less returns before the clamp too, so nothing is limited to the surface when
// snapping is off.
RectDisenio AjustarElemento(RectDisenio e, int anchoSuperficie, int altoSuperficie, int g, int tecla, Ajuste ajuste) {
    if (g <= 1) return e;
    if (e.x < 0) e.x = 0;
    if (e.y < 0) e.y = 0;
    // The far edge is tested after the near one and so wins: an element 200 wide on a surface 150
    // wide first gets x = 0, then x = -50. Encajar leaves that negative value as it is.
    if (e.x + e.ancho > anchoSuperficie) e.x = anchoSuperficie - e.ancho;
    if (e.y + e.alto > altoSuperficie) e.y = altoSuperficie - e.alto;
    if (ajuste == Ajuste::Mover) {
        e.x = Encajar(e.x, g, tecla, TeclaIzquierda, TeclaDerecha);
        e.y = Encajar(e.y, g, tecla, TeclaArriba, TeclaAbajo);
    } else {
        // Resizing snaps the right edge, not the width. With x = 3, width 10 and step 5, the right
        // arrow takes the edge from 13 to 15, and the width becomes 12.
        e.ancho = Encajar(e.x + e.ancho, g, tecla, TeclaIzquierda, TeclaDerecha) - e.x;
        e.alto = Encajar(e.y + e.alto, g, tecla, TeclaArriba, TeclaAbajo) - e.y;
    }
    return e;
}

// The highest kind equals the number of entries in the matching table, 15 for the page and 21 for
// the cell, so EsElemento accepts exactly the kinds that can index it.
SuperficieDisenio::SuperficieDisenio(int numElementos, bool fijos)
    : elementos(static_cast<std::size_t>(numElementos)), fijos_(fijos), maxTipo_(fijos ? 15 : 21) {}

// The chosen slot stays hidden until Pulsar places it. A second call before that press therefore
// finds the same slot again and replaces the waiting kind and text instead of taking another slot.
int SuperficieDisenio::Anadir(int tipo, const std::string& texto, int anchoTexto, int altoTexto) {
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        ElementoDisenio& e = elementos[i];
        if (e.visible) continue;
        // A slot free since the last display takes its text's size; one
        // freed by a removal keeps the size it had.
        if (e.autoTamano) e.rect.ancho = anchoTexto, e.rect.alto = altoTexto;
        e.tipo = tipo;
        e.texto = texto;
        pendiente = static_cast<int>(i);
        // A press on the bare surface now reports kind 0 until TerminarColocacion puts
        // TipoSuperficie back.
        tipoSuperficie = 0;
        return pendiente;
    }
    TerminarColocacion();
    return -1;
}

// While an element waits, a press anywhere, even on another element, places it and leaves the
// selection alone. Only a press with nothing waiting selects.
void SuperficieDisenio::Pulsar(int slot, int x, int y) {
    const bool elemento = slot >= 0 && slot < static_cast<int>(elementos.size());
    tipoActual = elemento ? elementos[static_cast<std::size_t>(slot)].tipo : tipoSuperficie;
    if (pendiente >= 0) {
        ElementoDisenio& e = elementos[static_cast<std::size_t>(pendiente)];
        e.rect.x = x;
        e.rect.y = y;
        // The position is already in surface pixels, but the size is scaled here: 40 by 10 at zoom
        // 2 becomes 80 by 20.
        e.rect.ancho = static_cast<int>(e.rect.ancho * zoom);
        e.rect.alto = static_cast<int>(e.rect.alto * zoom);
        e.visible = true;
        e.autoTamano = false;
        TerminarColocacion();
        return;
    }
    if (elemento) seleccionado = slot;
}

// Shared by a finished placement and by Anadir finding no free slot. It leaves kind 0 as the
// current one, which Borrar refuses until a later press sets a real kind.
void SuperficieDisenio::TerminarColocacion() {
    pendiente = -1;
    tipoActual = 0;
    tipoSuperficie = TipoSuperficie;
}

// Works on what the last Pulsar recorded: tipoActual decides the case and seleccionado names the
// slot to adjust.
FinAjuste SuperficieDisenio::FinMovimiento(Ajuste ajuste) {
    // Tested before the grid step, so the fixed page kinds are sent back to their stored place
    // even when snapping is off.
    if (fijos_ && (tipoActual == 1 || tipoActual == 2)) return FinAjuste::Restaurar;
    if (rejilla <= 1) return FinAjuste::Nada;
    // Must come before the range test below, which would turn away kind 100. The surface is only
    // kept from negative positions; its place and size are not snapped.
    if (tipoActual == TipoSuperficie) {
        if (superficie.x < 0) superficie.x = 0;
        if (superficie.y < 0) superficie.y = 0;
        return FinAjuste::Ajustado;
    }
    if (tipoActual < 0 || tipoActual > 21) return FinAjuste::Nada;
    if (seleccionado < 0 || seleccionado >= static_cast<int>(elementos.size())) return FinAjuste::Ajustado;
    ElementoDisenio& e = elementos[static_cast<std::size_t>(seleccionado)];
    e.rect = AjustarElemento(e.rect, superficie.ancho, superficie.alto, rejilla, ultimaTecla, ajuste);
    return FinAjuste::Ajustado;
}

// Only hides the element. Its rectangle and its cleared autoTamano stay, which is how Anadir
// recognises a removed slot and keeps its size.
int SuperficieDisenio::Borrar() {
    if (!EsElemento(tipoActual) || seleccionado < 0 || seleccionado >= static_cast<int>(elementos.size())) return -1;
    ElementoDisenio& e = elementos[static_cast<std::size_t>(seleccionado)];
    if (!e.visible) return -1;
    e.visible = false;
    return seleccionado;
}

// The position in the table is the kind, so inserting or reordering entries renumbers the kinds.
// Codes have at most four characters, to fit a five-byte field with its terminator.
const TipoItemCelda TiposCelda[21] = {
    {"Pref", "BPreferencias", "Preferencias", "PREF"},
    {"As4", "BAbrevAsig", "Asignatura (Abrev)", "ASIG"},
    {"As8", "BAbrevLargaAsig", "Asignatura (Abrev. larga)", "ASIGNAT"},
    {"As40", "BNombreAsig", "Asignatura (nombre)", "ASIGNATURA"},
    {"Pr4", "BAbrevProf", "Profesor (Abrev)", "PROF"},
    {"Pr40", "BNombreProf", "Profesor (Nombre)", "NOMBRE PROFESOR"},
    {"Dep", "BDepartamento", "Departamento", "DEPARTAMENTO"},
    {"Gr", "BGrupoInterno", "Grupo (Nombre interno)", "GRUPO"},
    {"Tur", "BTurno", "Turno", "TUR"},
    {"Niv", "BNivel", "Nivel", "NIV"},
    {"Cur", "BCurso", "Curso", "CUR"},
    {"Gru", "BGrupo", "Grupo", "GRU"},
    {"Au4", "BAbrevAula", "Aula (Abrev)", "AULA"},
    {"Au40", "BNombreAula", "Aula (Nombre)", "NOMBRE AULA"},
    {"Edif", "BEdificio", "Edificio", "EDIFICIO"},
    {"Con", "BConexion", "Conexión", "CONEXION"},
    {"Hora", "BHoraInicio", "Hora de inicio", "HORA DE INICIO"},
    {"Dura", "BDuracion", "Duración de la sesión", "DURACION DE LA SESION"},
    {"NAI", "BNumAlum", "Número de alumnos", "NUMERO DE ALUMNOS"},
    {"DG", "BDescripGrup", "Descripción del grupo", "DESCRIPCIÓN DEL GRUPO"},
    {"HorD", "BHora", "Hora", "HORA"},
};

namespace {

// The kind (from 1) of a stored code, compared exactly; 0 for none.
template <std::size_t N> int TipoDeCodigo(const TipoItemCelda (&tipos)[N], const char (&codigo)[5]) {
    // The length is bounded because a stored code may fill all five bytes without a terminator.
    // Comparing whole strings keeps "As4" apart from "As40".
    const std::string c(codigo, strnlen(codigo, sizeof codigo));
    for (std::size_t t = 0; t < N; ++t)
        if (c == tipos[t].codigo) return static_cast<int>(t) + 1;
    return 0;
}

} // namespace

int TipoCeldaDeCodigo(const char (&codigo)[5]) {
    return TipoDeCodigo(TiposCelda, codigo);
}

// The "." matches no code in either table, so the slot reads back as kind 0, a free slot.
void BorrarCodigo(char (&codigo)[5]) {
    std::memset(codigo, 0, sizeof codigo);
    codigo[0] = '.';
}

namespace {

// Falls back from the slot's own font to the text font and then to a new one, so callers always
// get a usable font by value.
RegFuente RegFuenteDeRanura(const RegConfCelda& reg, int ranura) {
    if (const RegFuente* f = FuenteCelda(reg, ranura)) return *f;
    if (const RegFuente* f = FuenteCelda(reg, RanuraTextos)) return *f;
    return FuenteNueva();
}

int Dividir(int valor, double zoom) {
    return static_cast<int>(valor / zoom); // toward zero
}

} // namespace

void MostrarCelda(const RegConfCelda& reg, SuperficieDisenio& s) {
    const double z = s.zoom;
    s.superficie = {2, 2, static_cast<int>((reg.AnchoLinea < 10 ? 150 : reg.AnchoLinea) * z),
                    static_cast<int>((reg.AltoLinea < 10 ? 25 : reg.AltoLinea) * z)};
    for (int i = 0; i < NumElementosCelda && i < static_cast<int>(s.elementos.size()); ++i) {
        ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        // The reset leaves a slot without a known code hidden and with autoTamano set, so the next
        // Anadir sizes it to its text.
        e = ElementoDisenio{};
        e.fuente = RegFuenteDeRanura(reg, i);
        const int tipo = TipoCeldaDeCodigo(reg.CodigoCelda[i]);
        if (tipo == 0) continue;
        const RectElemento& r = reg.RectCelda[i];
        e.tipo = tipo;
        e.texto = TiposCelda[tipo - 1].texto;
        e.visible = true;
        e.autoTamano = false;
        e.rect = {static_cast<int>(r.Izq * z), static_cast<int>(r.Arriba * z), static_cast<int>((r.Der - r.Izq) * z),
                  static_cast<int>((r.Abajo - r.Arriba) * z)};
    }
}

void GuardarCelda(const SuperficieDisenio& s, RegConfCelda& reg) {
    const double z = s.zoom;
    reg.AltoLinea = Dividir(s.superficie.alto, z);
    reg.AnchoLinea = Dividir(s.superficie.ancho, z);
    // Copied before the loop starts writing font slots; each free slot receives this font.
    const RegFuente textos = RegFuenteDeRanura(reg, RanuraTextos);
    for (int i = 0; i < NumElementosCelda && i < static_cast<int>(s.elementos.size()); ++i) {
        const ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        if (!e.visible || e.tipo < 1 || e.tipo > 21) {
            BorrarCodigo(reg.CodigoCelda[i]);
            CrearFuenteCelda(reg, i, textos);
            continue;
        }
        std::memset(reg.CodigoCelda[i], 0, sizeof reg.CodigoCelda[i]);
        std::strncpy(reg.CodigoCelda[i], TiposCelda[e.tipo - 1].codigo, sizeof reg.CodigoCelda[i] - 1);
        // Edges are divided, not sizes, so rounding acts on each edge. At zoom 2, x = 5 and width
        // 5 give edges 2 and 5, where halving the width would give 2 and 4. A free slot keeps its
        // old rectangle in the record.
        reg.RectCelda[i] = {Dividir(e.rect.x, z), Dividir(e.rect.y, z), Dividir(e.rect.x + e.rect.ancho, z),
                            Dividir(e.rect.y + e.rect.alto, z)};
        CrearFuenteCelda(reg, i, e.fuente);
    }
    // What the designer stores is what a settings file may hold.
    AcotarConfCelda(reg);
}

// Positions are kinds here too, and TextoPagina, EsLogoPagina and FinMovimiento use the numbers
// directly, so the order must not change without them. "Dep" is kind 9 here but 7 in the cell
// table.
const TipoItemCelda TiposPagina[15] = {
    {"ZVR", nullptr, nullptr, nullptr},
    {"Cen", nullptr, nullptr, nullptr},
    {"Tit", "BTitulo", "Título", "Título"},
    {"Pag", "BPagina", "Página", "Página"},
    {"Num", "BNumero", "Número", "Número"},
    {"Abr", "BAbrev", "Abreviatura", "Abrev"},
    {"Nom", "BNombre", "Nombre", "Nombre"},
    {"TNCG", "BTNCG", "Tur/Niv/Cur/Gru", "Tur/Niv/Cur/Gru"},
    {"Dep", "BDepartamento", "Departamento", "Departamento"},
    {"Tut", "BTutor", "Tutor", "Tutor"},
    {"Log1", "BLogo1", "Logo1", "Logo1"},
    {"Log2", "BLogo2", "Logo2", "Logo2"},
    {"Log3", "BLogo3", "Logo3", "Logo3"},
    {"Log4", "BLogo4", "Logo4", "Logo4"},
    {"Fech", "BFecha", "Fecha", "Fecha"},
};

int TipoPaginaDeCodigo(const char (&codigo)[5]) {
    return TipoDeCodigo(TiposPagina, codigo);
}

const char* TextoAnadidoPagina(int tipo) {
    // Kinds 1 and 2 have a null text in the table, so they give an empty string like any kind out
    // of range.
    return tipo >= 3 && tipo <= 15 ? TiposPagina[tipo - 1].texto : "";
}

bool EsLogoPagina(int tipo) {
    return tipo >= 11 && tipo <= 14;
}

// Views 1 to 3 show one entity and 4 to 6 show all of them. Kinds that describe a single entity
// return an empty text in views where they do not apply, and MostrarPagina still shows the
// element, so it keeps its place in the record.
std::string TextoPagina(int tipo, int vista) {
    const bool uno = vista >= 1 && vista <= 3;
    // Views three apart share a class: 2 and 5 both give 1, groups.
    const int clase = (vista - 1) % 3; // 0 teachers, 1 groups, 2 rooms
    const char* nombre = clase == 0 ? TextoProfesor : clase == 1 ? TextoGrupo : TextoAula;
    const std::string palabra(nombre, strnlen(nombre, sizeof TextoProfesor));
    const std::string horario(TextoHorario, strnlen(TextoHorario, sizeof TextoHorario));
    switch (tipo) {
    case 1:
        return "Zarviwin";
    case 2:
        return std::string(NombreCentro, strnlen(NombreCentro, sizeof NombreCentro));
    case 3:
        return horario + (uno ? " - " : " x ") + palabra;
    case 4:
        return "Pag: --";
    case 5:
        return uno ? TextoIdiomaSeccion("Otros", "SNum", "N\xBA") + ": --" : std::string();
    case 6:
        return uno ? TextoIdiomaSeccion("Otros", "SAbrev", "Abrev") : std::string();
    case 7:
        return uno ? TextoIdiomaSeccion("Otros", "SNombre", "Nombre") + " " + palabra : std::string();
    case 8:
        return vista == 2 ? "Tur/Niv/Cur/Gru" : std::string();
    case 9:
        return vista == 1 ? TextoIdiomaSeccion("SelecImprimir", "BDepartamento", "Departamento:") : std::string();
    case 10:
        return vista == 2 ? TextoIdiomaSeccion("Otros", "STutor", "Tutor:") : std::string();
    case 11:
    case 12:
    case 13:
    case 14:
        // The digit follows the kind: 11 gives '1' and 13 gives '3'.
        return TextoIdiomaSeccion("Otros", "SLogo", "Logo") + static_cast<char>('1' + tipo - 11);
    case 15:
        return TextoIdiomaSeccion("Otros", "SFecha", "Fecha");
    default:
        return {};
    }
}

void MostrarPagina(const RegConfCelda& reg, SuperficieDisenio& s, int vista) {
    // Fixes the scale at 1, so that Pulsar does not enlarge placed elements and GuardarPagina can
    // store the rectangles undivided.
    s.zoom = 1;
    s.superficie = {2, 2, reg.AnchoCabecera < 10 ? 650 : reg.AnchoCabecera,
                    reg.AltoCabecera < 10 ? 100 : reg.AltoCabecera};
    for (int i = 0; i < NumElementosPagina && i < static_cast<int>(s.elementos.size()); ++i) {
        ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        e = ElementoDisenio{};
        e.fuente = RegFuenteDeRanura(reg, RanuraPagina0 + i);
        const int tipo = TipoPaginaDeCodigo(reg.CodigoPagina[i]);
        if (tipo == 0) continue;
        const RectElemento& r = reg.RectPagina[i];
        e.tipo = tipo;
        // The designer shows UTF-8; the texts of the document are Latin-1.
        e.texto = Utf8DeLatin1(TextoPagina(tipo, vista));
        e.visible = true;
        e.autoTamano = false;
        e.rect = {r.Izq, r.Arriba, r.Der - r.Izq, r.Abajo - r.Arriba};
    }
}

void GuardarPagina(const SuperficieDisenio& s, RegConfCelda& reg) {
    reg.AltoCabecera = s.superficie.alto;
    reg.AnchoCabecera = s.superficie.ancho;
    const RegFuente textos = RegFuenteDeRanura(reg, RanuraTextos);
    for (int i = 0; i < NumElementosPagina && i < static_cast<int>(s.elementos.size()); ++i) {
        const ElementoDisenio& e = s.elementos[static_cast<std::size_t>(i)];
        if (!e.visible || e.tipo < 1 || e.tipo > 15) {
            BorrarCodigo(reg.CodigoPagina[i]);
            CrearFuenteCelda(reg, RanuraPagina0 + i, textos);
            continue;
        }
        std::memset(reg.CodigoPagina[i], 0, sizeof reg.CodigoPagina[i]);
        std::strncpy(reg.CodigoPagina[i], TiposPagina[e.tipo - 1].codigo, sizeof reg.CodigoPagina[i] - 1);
        reg.RectPagina[i] = {e.rect.x, e.rect.y, e.rect.x + e.rect.ancho, e.rect.y + e.rect.alto};
        CrearFuenteCelda(reg, RanuraPagina0 + i, e.fuente);
    }
    // Runs last so that the limits apply to the header size, rectangles and fonts just written.
    AcotarConfCelda(reg);
}

// Answers FinAjuste::Restaurar. It copies stored coordinates unscaled, as MostrarPagina does, and
// leaves the kind and text untouched.
void RestaurarElementoPagina(const RegConfCelda& reg, SuperficieDisenio& s, int slot) {
    if (slot < 0 || slot >= NumElementosPagina || slot >= static_cast<int>(s.elementos.size())) return;
    ElementoDisenio& e = s.elementos[static_cast<std::size_t>(slot)];
    const RectElemento& r = reg.RectPagina[slot];
    e.rect = {r.Izq, r.Arriba, r.Der - r.Izq, r.Abajo - r.Arriba};
    e.fuente = RegFuenteDeRanura(reg, RanuraPagina0 + slot);
    e.visible = true;
}
