/*
 * Composes the text of one timetable cell, line by line, into a display list for screen or paper.
 * The cell configuration gives each item a code, a rectangle and a font; ComponerTextoCelda
 * resolves the session's effective teacher, group and room, turns each code into text and places
 * it. Lookups return null for entries out of range or free, and the item is then left blank. The
 * cell's sessions come from walking the ring that starts at one session, keeping those at the same
 * position that belong to the entity shown. Screen and paper share the items but differ in
 * clipping, background and a few texts.
 */
#include "solution/textocelda.h"
#include "platform/texto.h"

#include "checks/paragen.h"
#include "model/cadenas.h"
#include "model/condicion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Five characters take in the terminator of the shorter codes, so "As4" does not match "As40" nor
// "Gr" match "Gru", and the order of the tests in the chain does not matter. Case is ignored, and
// a code that fills all five characters needs no terminator.
bool CodigoEs(const char* codigo, const char* nombre) {
    return strncasecmp(codigo, nombre, 5) == 0;
}

// A valid index is not enough: an entry whose id is NINGUNO or more is a free slot and also gives
// null.
const RegNombreAsig* AsignaturaDe(const RegSesion& s) {
    if (!ListaNombresAsig || s.nombreAsig < 0 || s.nombreAsig >= MaxNombresAsig || s.nombreAsig >= NumNombresAsig)
        return nullptr;
    const RegNombreAsig& n = ListaNombresAsig[s.nombreAsig];
    return n.id >= NINGUNO ? nullptr : &n;
}

// The entity i of a kind when it lies below the kind's in-use count.
const RegEntidad* Entidad(int tipo, int i) {
    if (i < 0 || i >= NumEntidadesDeTipo(tipo)) return nullptr;
    return EntidadEnUso(ListaDeTipo(tipo), 1000, i);
}

// The switch sends every kind other than teacher and group to the room, so callers must pass a
// valid kind.
int EntidadEfectiva(const RegSesion& s, int tipo) {
    switch (tipo) {
    case TIPO_PROFESOR:
        return ProfesorEfectivo(s);
    case TIPO_GRUPO:
        return GrupoEfectivo(s);
    default:
        return AulaEfectiva(s);
    }
}

// Groups of a teacher's ring gathered on one line: the group letters and the pupils.
void AcumularGrupos(int sesion, std::string& grupos, int& alumnos) {
    // Matching uses the sessions' own teacher and group, not the effective ones. Results are added
    // to what the arguments already hold, so the caller must start with an empty string and 0.
    // Groups A, B and C with 10, 12 and 8 pupils give "A,B,C" and 30.
    const int profesor = ListaSesiones[sesion].profesor;
    RecorrerCadena(sesion, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (s.grupo >= 0 && s.grupo < VARIOS && s.profesor == profesor) {
            if (s.grupo < MaxGrupos) grupos += TextoFijo(ListaGrupos[s.grupo].GRUPO);
            grupos += ',';
            if (const RegAsignatura* l = PtrAsig(s.linea)) alumnos += l->NALUM;
        }
    });
    if (!grupos.empty() && grupos.back() == ',') grupos.pop_back();
    if (grupos.size() > 99) grupos.resize(99);
}

// Minutes of the run of equivalent sessions that starts at franja.
int MinutosSeguidos(const ContextoCelda& c, int sesion, int dia, int franja) {
    if (!c.sesionesDia) return 0;
    const int limite = std::min(2 * nHoras, static_cast<int>(FranjasDia));
    // When the day's table holds another session at franja, the count begins one slot later, so
    // that slot's minutes are left out.
    int e = (franja < limite && c.sesionesDia[franja] == sesion) ? franja : franja + 1;
    const int base = dia * nHoras * 2;
    int total = 0;
    while (e >= 0 && e < limite) {
        const int otra = c.sesionesDia[e];
        if (otra != sesion &&
            !CadenasEquivalentes(sesion, otra, base + franja, base + e, ListaDeTipo(c.tipo), c.entidad))
            break;
        // The length is copied with a bound because DURA may fill its field without a terminator.
        // Three equivalent slots of 30 minutes, one unit apart, add up to 90. The run ends at the
        // first slot that is not equivalent or at the end of the day.
        total += std::atoi(std::string(HorasMarco[0][e].DURA, strnlen(HorasMarco[0][e].DURA, 11)).c_str());
        e += Unidad();
    }
    return total;
}

// Zero gives an empty string, so the cell shows nothing instead of a 0.
std::string NumeroEnCelda(int n) {
    return n ? std::to_string(n) : std::string();
}

} // namespace

RegEntidad* ListaDeTipo(int tipo) {
    switch (tipo) {
    case TIPO_PROFESOR:
        return ListaProfesores;
    case TIPO_GRUPO:
        return ListaGrupos;
    case TIPO_AULA:
        return ListaAulas;
    default:
        return nullptr;
    }
}

// The 0 for an unknown kind makes Entidad refuse every index before it asks for the list.
int NumEntidadesDeTipo(int tipo) {
    switch (tipo) {
    case TIPO_PROFESOR:
        return NumProfesores;
    case TIPO_GRUPO:
        return NumGrupos;
    case TIPO_AULA:
        return NumAulas;
    default:
        return 0;
    }
}

// The buffer needs FranjasPorMarco + 1 characters, the last for the terminator. Cells the
// condition has marked take precedence; the entity's own CUAD fills just those still at '.'.
void CuadroMarcas(const RegEntidad& e, char* cuadro) {
    std::memset(cuadro, '.', FranjasPorMarco);
    cuadro[FranjasPorMarco] = 0;
    CondicionACuadro(cuadro, e.condicion, true);
    const int n = std::min(nDias * nHoras * 2, FranjasPorMarco);
    // A zero byte in CUAD is turned into '.', since copying it would end the string early and hide
    // the marks after it.
    for (int i = 0; i < n; ++i)
        if (cuadro[i] == '.') cuadro[i] = e.CUAD[i] ? e.CUAD[i] : '.';
}

// Here posicion counts half periods across the week: with nHoras at 8, day 2 and slot 5 give 2 *
// 16 + 5 = 37. An invalid session or a negative entity gives an empty list.
std::vector<int> SesionesDeCelda(int sesion, int posicion, int tipo, int entidad) {
    std::vector<int> sesiones;
    if (!PtrSesion(sesion) || entidad < 0) return sesiones;
    RecorrerCadena(sesion, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (s.linea >= 0 && s.linea < MaxAsignaturas && s.posicion == posicion && EntidadEfectiva(s, tipo) == entidad)
            sesiones.push_back(m);
    });
    // By index, as the lines were entered (1A, 1B, 1C), whatever way the ring's links run.
    std::sort(sesiones.begin(), sesiones.end());
    return sesiones;
}

void MarcarSesionesOcultas(ListaDibujo& lista, const RectPuntos& caja, int ocultas) {
    if (ocultas <= 0) return;
    const std::string texto = "+" + std::to_string(ocultas);
    // Wide enough for "+99" in a small bold font, inside the cell's border.
    const double ancho = (6 + 5 * static_cast<double>(texto.size())) * PuntosPorPixel;
    // The width grows by 5 pixels a character: "+3" takes 16 and "+12" takes 21. The badge sits 2
    // pixels in from the bottom right corner.
    const double alto = 11 * PuntosPorPixel;
    RectPuntos r{caja.der - ancho - 2 * PuntosPorPixel, caja.abajo - alto - 2 * PuntosPorPixel,
                 caja.der - 2 * PuntosPorPixel, caja.abajo - 2 * PuntosPorPixel};
    // In a cell smaller than the badge, the left and top edges are pulled back inside the border;
    // if no area remains, nothing is drawn.
    r.izq = std::max(r.izq, caja.izq + PuntosPorPixel);
    r.arriba = std::max(r.arriba, caja.arriba + PuntosPorPixel);
    if (r.Vacio()) return;
    const ColorRGB blanco = 0xFFFFFF, rojo = 0x0000FF;
    lista.Texto(r, texto, lista.Fuente(FuenteTexto{"Arial", 7, true, false, false, rojo}), rojo, &blanco, true);
}

FuenteTexto FuenteTextoDe(const RegFuente& f) {
    FuenteTexto t;
    // The name may fill its array with no terminator, hence the bounded length. An empty name or a
    // size of 0 or less gets a default, so the display list receives a usable font.
    t.nombre = std::string(f.Nombre, strnlen(f.Nombre, sizeof f.Nombre));
    if (t.nombre.empty()) t.nombre = "MS Sans Serif";
    t.puntos = f.Tamano > 0 ? f.Tamano : 8;
    t.negrita = f.Estilo & FUENTE_NEGRITA;
    t.cursiva = f.Estilo & FUENTE_CURSIVA;
    t.subrayada = f.Estilo & FUENTE_SUBRAYADA;
    t.color = ColorDocumento(f.Color);
    return t;
}

// A slot without a font of its own falls back to the one FuenteNueva gives.
FuenteTexto FuenteDeRanura(const RegConfCelda& conf, int ranura) {
    if (const RegFuente* f = FuenteCelda(conf, ranura)) return FuenteTextoDe(*f);
    return FuenteTextoDe(FuenteNueva());
}

int ComponerTextoCelda(ListaDibujo& lista, const ContextoCelda& c, const RectPuntos& linea, const RectPuntos& caja,
                       int sesion, int dia, int franja, int numLinea) {
    const RegConfCelda& conf = *c.conf;
    const bool pantalla = c.destino == DestinoCelda::Pantalla;
    const bool acumular = c.tipo == TIPO_PROFESOR && conf.AcumularGrupos;
    if (acumular && numLinea > 0) return TEXTO_TERMINAR;

    const double limiteDer = caja.der - 4 * PuntosPorPixel;
    const double limiteAbajo = caja.abajo - 4 * PuntosPorPixel;
    const int posicion = dia * nHoras * 2 + franja;
    // A mark of 0 means there is none to show, either because no marks were passed or because the
    // position is outside the table.
    const char marca = (c.marcas && posicion >= 0 && posicion < FranjasPorMarco) ? c.marcas[posicion] : 0;
    const ColorRGB blanco = 0xFFFFFF;

    // The rectangle of item i on this line; on paper, empty when it leaves the cell.
    auto rectElemento = [&](int i) {
        const RectElemento& e = conf.RectCelda[i];
        RectPuntos r;
        r.izq = linea.izq + e.Izq * PuntosPorPixel + c.margenIzq;
        r.arriba = linea.arriba + e.Arriba * PuntosPorPixel;
        r.der = r.izq + (e.Der - e.Izq) * PuntosPorPixel;
        r.abajo = r.arriba + (e.Abajo - e.Arriba) * PuntosPorPixel;
        // On screen an item is squeezed to stay 4 pixels inside the cell, and one lying wholly
        // beyond that limit collapses and is skipped. On paper the right edge may be cut, but an
        // item reaching the bottom is dropped whole.
        if (pantalla) {
            r.izq = std::min(r.izq, limiteDer);
            r.der = std::min(r.der, limiteDer);
            r.arriba = std::min(r.arriba, limiteAbajo);
            r.abajo = std::min(r.abajo, limiteAbajo);
        } else if (r.arriba >= caja.abajo || r.izq >= caja.der || r.abajo >= caja.abajo) {
            return RectPuntos{};
        } else {
            r.der = std::min(r.der, caja.der);
        }
        return r;
    };
    auto lineaPapel = [&](ColorRGB fondo) {
        RectPuntos r = linea;
        // A line running past the cell stops 4 pixels short of its bottom, which keeps the fill
        // off the border.
        if (r.abajo > caja.abajo) r.abajo = caja.abajo - 4 * PuntosPorPixel;
        if (!r.Vacio()) lista.Rellenar(r, fondo);
    };

    // An empty cell can still show its preference mark, on the first line and in black. Paper gets
    // a white background as well.
    if (sesion < 0) {
        if (!pantalla) lineaPapel(blanco);
        if (numLinea == 0 && marca)
            for (int i = 0; i < NumElementosCelda; ++i) {
                if (!CodigoEs(conf.CodigoCelda[i], "Pref")) continue;
                const RectPuntos r = rectElemento(i);
                if (r.Vacio()) continue;
                lista.Texto(r, std::string(1, marca), lista.Fuente(FuenteDeRanura(conf, i)), 0,
                            pantalla ? &blanco : nullptr, true);
            }
        return TEXTO_TERMINAR;
    }

    const RegSesion* ps = PtrSesion(sesion);
    // The test on c.entidad is needed even when both values agree: a negative entity must not
    // match a session whose effective value is equally negative.
    if (!ps || EntidadEfectiva(*ps, c.tipo) != c.entidad || c.entidad < 0) return TEXTO_AJENO;
    const RegSesion& s = *ps;
    const RegAsignatura* l = PtrAsig(s.linea);
    const RegNombreAsig* asig = AsignaturaDe(s);
    const RegEntidad* prof = Entidad(TIPO_PROFESOR, ProfesorEfectivo(s));
    const RegEntidad* grupo = Entidad(TIPO_GRUPO, GrupoEfectivo(s));
    const RegEntidad* aula = Entidad(TIPO_AULA, AulaEfectiva(s));
    // Without colour, or without a valid subject to take it from, the cell is drawn black on
    // white.
    const bool enColor = c.color && asig;
    const ColorRGB fondo = enColor ? ColorDocumento(asig->COLORFONDO) : blanco;
    const ColorRGB tinta = enColor ? ColorDocumento(asig->COLORFUENT) : 0;

    if (pantalla && c.color) {
        // Strips of the flexible connection and of the connection, left of the items.
        auto franjaConexion = [&](int conexion, double desde) {
            // Connections are numbered from 1, and the range test guards the table lookup below.
            if (conexion == NINGUNO || conexion < 1 || conexion > MaxConexion || !ListaConexiones) return;
            // Each strip is 5 pixels wide: the flexible connection covers 9 to 14 and the plain
            // one 15 to 20, with a pixel between. On the first line they start 4 pixels lower.
            RectPuntos r{linea.izq + desde * PuntosPorPixel, linea.arriba + (numLinea == 0 ? 4 * PuntosPorPixel : 0),
                         linea.izq + (desde + 5) * PuntosPorPixel, std::min(linea.abajo, limiteAbajo)};
            if (!r.Vacio()) lista.Rellenar(r, ColorDocumento(ListaConexiones[conexion].COLORFONDO));
        };
        franjaConexion(s.conexionFlex, 9);
        franjaConexion(s.conexion, 15);
    }
    // This has to precede the items, which on paper carry no background and would be covered by a
    // later fill.
    if (!pantalla) lineaPapel(fondo);

    std::string grupos;
    int alumnos = 0;
    bool acumulados = false;
    for (int i = 0; i < NumElementosCelda; ++i) {
        const char* codigo = conf.CodigoCelda[i];
        // Codes shorter than two characters mark unused item slots.
        if (strnlen(codigo, 5) < 2) continue;
        const RectPuntos r = rectElemento(i);
        if (r.Vacio()) continue;
        std::string texto;
        if (CodigoEs(codigo, "Pref")) {
            if (numLinea == 0 && marca) texto.assign(1, marca);
        } else if (CodigoEs(codigo, "Hora")) {
            if (numLinea == 0) {
                // On screen, unless horaInicio is set, the label is that of the next slot: franja
                // 3 shows the time of slot 4. For the last slot of the day that index falls
                // outside the table and the item stays empty.
                const int f = (pantalla && !c.horaInicio) ? franja + 1 : franja;
                if (f >= 0 && f < FranjasDia) {
                    const RegHoraMarco& h = HorasMarco[0][f];
                    // The stored length, the terminator and the limit of 10 are all applied, and
                    // the smallest wins.
                    texto.assign(h.HORA, std::min<std::size_t>({h.largoHORA, strnlen(h.HORA, sizeof h.HORA), 10}));
                }
            }
        } else if (CodigoEs(codigo, "Dura")) {
            // A run of 90 minutes reads "[90m]"; follow-on lines leave it out because it describes
            // the cell and not the session.
            if (numLinea == 0) texto = "[" + std::to_string(MinutosSeguidos(c, sesion, dia, franja)) + "m]";
        } else if (CodigoEs(codigo, "As4")) {
            if (asig) texto = TextoFijo(asig->ABREV);
        } else if (CodigoEs(codigo, "As8")) {
            if (asig) texto = TextoFijo(asig->ABREV8);
        } else if (CodigoEs(codigo, "As40")) {
            if (asig) texto = TextoFijo(asig->NOMBRE);
        } else if (CodigoEs(codigo, "Pr4")) {
            if (prof) texto = TextoFijo(prof->ABREV);
        } else if (CodigoEs(codigo, "Pr40")) {
            if (prof) texto = TextoFijo(prof->NOMBRE);
        } else if (CodigoEs(codigo, "Dep")) {
            if (prof) texto = TextoFijo(prof->DEPART);
        } else if (CodigoEs(codigo, "Gr")) {
            if (grupo) texto = TextoFijo(grupo->ABREV);
        } else if (CodigoEs(codigo, "Tur")) {
            if (grupo) texto = TextoFijo(grupo->TURNO);
        } else if (CodigoEs(codigo, "Niv")) {
            if (grupo) texto = TextoFijo(grupo->NIVEL);
        } else if (CodigoEs(codigo, "Cur")) {
            if (grupo) texto = TextoFijo(grupo->CURSO);
        } else if (CodigoEs(codigo, "Gru") || CodigoEs(codigo, "NAI")) {
            const bool esGrupo = CodigoEs(codigo, "Gru");
            if (acumular) {
                // The group and pupil items share one gathering. A second call would append the
                // groups again and double the pupils.
                if (!acumulados) AcumularGrupos(sesion, grupos, alumnos);
                acumulados = true;
                texto = esGrupo ? grupos : NumeroEnCelda(alumnos);
            } else if (esGrupo) {
                if (grupo) texto = TextoFijo(grupo->GRUPO);
            } else if (l) {
                texto = NumeroEnCelda(l->NALUM);
            }
        } else if (CodigoEs(codigo, "Au4")) {
            if (aula) texto = TextoFijo(aula->ABREV);
        } else if (CodigoEs(codigo, "Au40")) {
            if (aula) texto = TextoFijo(aula->NOMBRE);
        } else if (CodigoEs(codigo, "Edif")) {
            // The building given on the line wins over the room's; a space or a zero there counts
            // as not given.
            if (l && l->EDIFICIO && l->EDIFICIO != ' ')
                texto.assign(1, l->EDIFICIO);
            else if (aula && aula->EDIFICIO[0])
                texto.assign(1, aula->EDIFICIO[0]);
        } else if (CodigoEs(codigo, "Con")) {
            // Numbers outside the connection range, such as 0, show nothing.
            if (l && l->NCON >= 1 && l->NCON <= MaxConexion) texto = std::to_string(l->NCON);
        } else if (CodigoEs(codigo, "DG")) {
            if (grupo) texto = TextoFijo(grupo->DESCRIP);
        } else if (CodigoEs(codigo, "HorD")) {
            // The screen takes the label from the session's own time frame, while paper uses frame
            // 0.
            const int marco = (pantalla && s.marco < NumMarcos) ? s.marco : 0;
            if (numLinea == 0 && dia >= 0 && dia < MaxDias && franja >= 0 && franja < FranjasDia)
                texto = TextoFijo(EtiquetasDiaHora[marco][dia][franja]);
        }
        // On paper the line behind holds the colour: an opaque item would
        // cover the cell's border where it reaches the edge. Items are sized
        // for short codes; a longer abbreviation is narrowed rather than cut.
        if (!texto.empty())
            lista.Texto(r, std::move(texto), lista.Fuente(FuenteDeRanura(conf, i)), tinta, pantalla ? &fondo : nullptr,
                        true);
    }
    // Returned even if every item came out empty: it tells that the session belongs here, not that
    // text was drawn.
    return TEXTO_ESCRITO;
}
