/*
 * Writes timetables as tab-separated text. The two text functions pick the entities with
 * Seleccion, then walk the hours, halves and days and call TextoDeCelda, which adds either free
 * text or what ComponerTextoCeldaPortapapeles builds from the cell's sessions. Both put each
 * entity into a copy of the context before its cells are written, because the cell functions read
 * it from there. Each cell ends in a TAB even when it has nothing to show, so the columns stay
 * aligned.
 */
#include "solution/portapapeles.h"
#include "platform/texto.h"

#include "checks/paragen.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "solution/edicion.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr char TAB = '\t';
constexpr char LF = '\n';

// Views 4 to 6 show the same entity types as 1 to 3: view 5 gives (5 - 1) % 3 + 1 = 2.
int TipoVista(int vista) {
    return (vista - 1) % 3 + 1;
}

// Ignores case. A code may fill its five characters with no closing zero, hence strnlen; the
// lengths must be equal, so Gr does not match Gru.
bool CodigoEs(const char* codigo, const char* nombre) {
    const std::size_t n = strnlen(codigo, 5);
    if (n != std::strlen(nombre)) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(codigo[i])) != std::tolower(static_cast<unsigned char>(nombre[i])))
            return false;
    return true;
}

// Cut to the width and padded with blanks to it.
std::string Ajustar(std::string t, std::size_t ancho) {
    t.resize(ancho, ' ');
    return t;
}

int Efectiva(const RegSesion& s, int tipo) {
    return tipo == TIPO_PROFESOR ? ProfesorEfectivo(s) : tipo == TIPO_GRUPO ? GrupoEfectivo(s) : AulaEfectiva(s);
}

const RegEntidad* Entidad(int tipo, int i) {
    RegEntidad* l = ListaDeTipo(tipo);
    return l ? EntidadEnUso(l, 1000, i) : nullptr;
}

// The sessions at a cell: a room's ten places in order, a teacher's or a group's frame 0.
std::vector<int> SesionesCelda(int tipo, int entidad, int dia, int franja) {
    std::vector<int> r;
    const RegEntidad* e = Entidad(tipo, entidad);
    if (!e || !e->ocupacion) return r;
    // A day takes two slots per hour: with nHoras = 12, day 2 and half period 5 give 2 * 24 + 5 =
    // 53. Each further place of a room lies FranjasPorMarco entries on.
    const int slot = dia * nHoras * 2 + franja;
    const int capas = tipo == TIPO_AULA ? CapasAula : 1;
    for (int l = 0; l < capas; ++l) {
        const int v = e->ocupacion[l * FranjasPorMarco + slot];
        if (v >= 0) r.push_back(v);
    }
    return r;
}

// The cell of half period franja of day dia for the entity, line l, with its TAB.
void TextoDeCelda(const ContextoPortapapeles& c, std::string& t, int l, int dia, int franja) {
    const int tipo = TipoVista(c.vista);
    const std::vector<int> ses = SesionesCelda(tipo, c.entidad, dia, franja);
    if (ses.empty()) {
        const int x = BuscarTextoEnCelda(dia, franja, ListaDeTipo(tipo), c.entidad);
        if (const RegTextoLibre* tl = PtrTextoLibre(x); tl && l < 5) t += TextoFijo(tl->lineas[l], 26);
        t += TAB;
        return;
    }
    std::string b;
    // A result of 1 already ends in TAB; -1 and -2 leave b empty, so the TAB is added here.
    if (ComponerTextoCeldaPortapapeles(c, ses.front(), b, TAB, ' ', l, franja, dia) == 1)
        t += b;
    else
        t += TAB;
}

// The last cell's TAB becomes the line end, so a line of n cells has n - 1 TABs.
void CerrarLinea(std::string& t) {
    if (!t.empty() && t.back() == TAB)
        t.back() = LF;
    else
        t += LF;
}

std::string Tabs(int n) {
    return std::string(std::max(n, 0), TAB);
}

std::string EtiquetaHora(int franja) {
    if (franja < 0 || franja >= FranjasDia) return {};
    return TextoFijo(HorasMarco[0][franja].TEXTO, sizeof HorasMarco[0][franja].TEXTO);
}

struct Lineas {
    int n1, n2;
};
// With half periods on, the first half gets the odd line: 5 lines become 3 and 2. Otherwise the
// second half gets 0 and the callers write no rows for it.
Lineas LineasHora(const RegConfCelda& conf) {
    const int n = std::max(conf.NumLineas, 1);
    if (usarMediasHoras) return {(n + 1) / 2, n / 2};
    return {n, 0};
}

// The entities the options select, in table order.
std::vector<int> Seleccion(const ContextoPortapapeles& c, const OpcionesPortapapeles& o, bool& hayActual) {
    const int tipo = TipoVista(c.vista);
    RegEntidad* lista = ListaDeTipo(tipo);
    const int num = NumEntidadesDeTipo(tipo);
    const RegEntidad* actual = Entidad(tipo, c.entidad);
    hayActual = actual != nullptr;
    const std::string abrevActual = actual ? TextoFijo(actual->ABREV, 11) : std::string();
    // Commas at both ends make the search match whole abbreviations: AB is found in ,AB,CD, but
    // not in ,ABC,.
    const std::string lista2 = o.lista.empty() ? std::string() : "," + o.lista + ",";
    std::vector<int> r;
    int i = 0;
    for (int id : c.ids) {
        if (id == NINGUNO || id < 0 || !lista) continue;
        int e = -1;
        for (int k = 0; k < num && k < 1000; ++k)
            if (lista[k].id == id) {
                e = k;
                break;
            }
        if (e < 0) continue;
        // Counted before the filters below, so a timetable keeps its number whatever else is
        // chosen. Ids not found in the table use up no number.
        ++i;
        const std::string abrev = TextoFijo(lista[e].ABREV, 11);
        // The range applies only when both bounds are at least 1: 2 to 4 keeps the second to the
        // fourth.
        if (!(o.desde < 1 || o.hasta < 1 || (o.desde <= i && i <= o.hasta))) continue;
        if (!lista2.empty() && lista2.find("," + abrev + ",") == std::string::npos) continue;
        if (o.soloActual && abrev != abrevActual) continue;
        r.push_back(e);
    }
    return r;
}

} // namespace

// Nine digits at most, since 999999999 still fits an int and stoi cannot overflow. Signs and
// blanks give 0, which Seleccion takes as no range.
int NumeroPortapapeles(const std::string& texto) {
    if (texto.empty() || texto.size() > 9) return 0;
    for (char ch : texto)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
    return std::stoi(texto);
}

// The session to print is looked up again from the cell; sesion only tells whether the cell is
// taken. c.conf must not be null, and both text functions return early when it is. buffer is
// replaced, not appended to, and only when the result is 1.
int ComponerTextoCeldaPortapapeles(const ContextoPortapapeles& c, int sesion, std::string& buffer, char terminador,
                                   char separador, int linea, int franja, int dia) {
    const int tipo = TipoVista(c.vista);
    const RegConfCelda& conf = *c.conf;
    const bool acumular = tipo == TIPO_PROFESOR && conf.AcumularGrupos;
    if (sesion < 0 || (acumular && linea > 0)) return -2;
    // The (linea + 1)-th session of the entity among the cell's sessions and their rings.
    int elegida = -1, cuenta = 0;
    // The count runs on from one ring to the next. ++cuenta stands last in the condition, so a
    // member counts only after passing the other tests: linea = 1 picks the second one that
    // qualifies.
    for (int x : SesionesCelda(tipo, c.entidad, dia, franja)) {
        const int pos = ListaSesiones[x].posicion;
        RecorrerCadena(x, [&](int m) {
            const RegSesion& s = ListaSesiones[m];
            // Only the members that stand at this cell.
            if (s.posicion == pos && s.linea != NINGUNO && Efectiva(s, tipo) == c.entidad && ++cuenta == linea + 1)
                elegida = m;
            return elegida >= 0;
        });
        if (elegida >= 0) break;
    }
    if (elegida < 0) return -1;
    const RegSesion& s = ListaSesiones[elegida];
    const RegAsignatura* l = PtrAsig(s.linea);
    const RegNombreAsig* asig = s.nombreAsig >= 0 && s.nombreAsig < MaxNombresAsig && ListaNombresAsig
                                    ? &ListaNombresAsig[s.nombreAsig]
                                    : nullptr;
    const RegEntidad* prof = Entidad(TIPO_PROFESOR, ProfesorEfectivo(s));
    const RegEntidad* grupo = Entidad(TIPO_GRUPO, GrupoEfectivo(s));
    const RegEntidad* aula = Entidad(TIPO_AULA, AulaEfectiva(s));
    const RegEntidad* propia = Entidad(tipo, c.entidad);

    // Groups and pupils of the teacher's ring members with a group, joined.
    std::string grupos;
    int alumnos = 0;
    // A member with no group adds neither name nor pupils. Groups A and B with 20 and 15 pupils
    // give A,B and 35.
    if (acumular) {
        RecorrerCadena(elegida, [&](int m) {
            const RegSesion& q = ListaSesiones[m];
            if (const RegEntidad* g = Entidad(TIPO_GRUPO, GrupoEfectivo(q)); g && q.profesor == s.profesor) {
                if (!grupos.empty()) grupos += ",";
                grupos += TextoFijo(g->GRUPO, 2);
                if (const RegAsignatura* ql = PtrAsig(q.linea)) alumnos += ql->NALUM;
            }
        });
    }

    std::string t;
    // Every value is followed by separador; the end of the function relies on this to put
    // terminador in place of the last one.
    auto poner = [&](const std::string& v, std::size_t ancho) {
        t += Ajustar(v, ancho);
        t += separador;
    };
    // The layout's order of codes is the order in the text. Codes under two characters are empty
    // places, and unknown ones add nothing.
    for (int i = 0; i < NumElementosCelda; ++i) {
        const char* codigo = conf.CodigoCelda[i];
        if (strnlen(codigo, 5) < 2) continue;
        if (CodigoEs(codigo, "Pref")) {
            // This value, the time and the length belong to the cell and not to a session, so they
            // go on its first line only.
            if (linea == 0 && propia) poner(std::string(1, propia->CUAD[dia * nHoras * 2 + franja]), 1);
        } else if (CodigoEs(codigo, "Hora")) {
            if (linea == 0 && franja < FranjasDia) {
                const RegHoraMarco& h = HorasMarco[0][franja];
                poner(TextoFijo(h.HORA, std::min<std::size_t>(h.largoHORA, sizeof h.HORA)), 5);
            }
        } else if (CodigoEs(codigo, "Dura")) {
            if (linea == 0 && franja < FranjasDia) {
                const RegHoraMarco& h = HorasMarco[0][franja];
                const std::string v = "[" + TextoFijo(h.DURA, std::min<std::size_t>(h.largoDURA, sizeof h.DURA)) + "m]";
                poner(v, std::max<std::size_t>(v.size(), 3));
            }
        } else if (CodigoEs(codigo, "As4")) {
            if (asig) poner(TextoFijo(asig->ABREV, 11), 10);
        } else if (CodigoEs(codigo, "As8")) {
            if (asig) poner(TextoFijo(asig->ABREV8, 8), 10);
        } else if (CodigoEs(codigo, "As40")) {
            if (asig) poner(TextoFijo(asig->NOMBRE, 81), 40);
        } else if (CodigoEs(codigo, "Pr4")) {
            if (prof) poner(TextoFijo(prof->ABREV, 11), 10);
        } else if (CodigoEs(codigo, "Pr40")) {
            if (prof) poner(TextoFijo(prof->NOMBRE, 81), 40);
        } else if (CodigoEs(codigo, "Dep")) {
            if (prof) poner(TextoFijo(prof->DEPART, 81), 40);
        } else if (CodigoEs(codigo, "Gr")) {
            if (grupo) poner(TextoFijo(grupo->ABREV, 11), 10);
        } else if (CodigoEs(codigo, "Tur")) {
            if (grupo) poner(TextoFijo(grupo->TURNO, 2), 1);
        } else if (CodigoEs(codigo, "Niv")) {
            if (grupo) poner(TextoFijo(grupo->NIVEL, 6), 5);
        } else if (CodigoEs(codigo, "Cur")) {
            if (grupo) poner(TextoFijo(grupo->CURSO, 4), 3);
        } else if (CodigoEs(codigo, "Gru")) {
            if (acumular)
                poner(grupos, 10);
            else if (grupo)
                poner(TextoFijo(grupo->GRUPO, 2), 2);
        } else if (CodigoEs(codigo, "Au4")) {
            if (aula) poner(TextoFijo(aula->ABREV, 11), 10);
        } else if (CodigoEs(codigo, "Au40")) {
            if (aula) poner(TextoFijo(aula->NOMBRE, 81), 40);
        } else if (CodigoEs(codigo, "Edif")) {
            // The building set in the class wins over the first letter of the room's. With a class
            // but no building, blanks hold the place.
            if (l && l->EDIFICIO && l->EDIFICIO != ' ')
                poner(std::string(1, l->EDIFICIO), 2);
            else if (aula && aula->EDIFICIO[0])
                poner(std::string(1, aula->EDIFICIO[0]), 2);
            else if (l)
                poner("", 2);
        } else if (CodigoEs(codigo, "Con")) {
            // NINGUNO becomes three blanks, so the values after it stay in line.
            if (l) poner(l->NCON == NINGUNO ? std::string() : std::to_string(l->NCON), 3);
        } else if (CodigoEs(codigo, "NAI")) {
            const int n = acumular ? alumnos : (l ? l->NALUM : 0);
            if (acumular || l) poner(n ? std::to_string(n) : std::string(), 3);
        } else if (CodigoEs(codigo, "DG")) {
            if (grupo) poner(TextoFijo(grupo->DESCRIP, 1), 1);
        }
    }
    // With nothing to show, the terminator alone still makes a complete cell.
    if (t.empty())
        t = std::string(1, terminador);
    else
        t.back() = terminador;
    buffer = t;
    return 1;
}

std::string TextoHorariosPortapapeles(const ContextoPortapapeles& c0, const OpcionesPortapapeles& o) {
    ContextoPortapapeles c = c0;
    bool hayActual = false;
    const std::vector<int> sel = Seleccion(c, o, hayActual);
    // A current entity is needed even when the options select others; without one the text is
    // empty.
    if (c.entidad < 0 || !c.conf) return {};
    const Lineas n = LineasHora(*c.conf);
    const int desde = std::max(c.conf->HoraDesde, 1), hasta = std::min(c.conf->HoraHasta, MaxHoras);
    std::string t;
    for (int e : sel) {
        c.entidad = e;
        // nDias - 1 TABs make as many cells as there are days: 5 days, 4 TABs.
        if (o.marcas) t += "ZINICIO" + Tabs(nDias - 1) + LF;
        if (o.ident) t += TextoFijo(ListaDeTipo(TipoVista(c.vista))[e].ABREV, 11) + Tabs(nDias - 1) + LF;
        if (o.dias) {
            std::string l = o.horas ? std::string(1, TAB) : std::string();
            for (int d = 0; d < nDias; ++d)
                l += TextoFijo(NombresDias[d], 21) + TAB;
            CerrarLinea(l);
            t += l;
        }
        for (int k = desde; k <= hasta; ++k)
            for (int mitad = 0; mitad < 2; ++mitad) {
                // Half periods count from 0, two per hour: the second half of hour 3 is (3 - 1) *
                // 2 + 1 = 5.
                const int franja = (k - 1) * 2 + mitad;
                for (int l = 0; l < (mitad ? n.n2 : n.n1); ++l) {
                    std::string linea;
                    if (o.horas) {
                        if (l == 0) linea += EtiquetaHora(franja);
                        linea += TAB;
                    }
                    for (int d = 0; d < nDias; ++d)
                        TextoDeCelda(c, linea, l, d, franja);
                    CerrarLinea(linea);
                    t += linea;
                }
            }
        if (o.marcas) t += "ZFIN" + Tabs(nDias - 1) + LF;
    }
    // A line of empty cells closes the text, even when nothing was selected.
    t += Tabs(nDias - 1) + LF;
    return t;
}

std::string TextoCuadroPortapapeles(const ContextoPortapapeles& c0, const OpcionesPortapapeles& o) {
    ContextoPortapapeles c = c0;
    bool hayActual = false;
    OpcionesPortapapeles op = o;
    std::vector<int> sel = Seleccion(c, op, hayActual);
    // With no current entity, Seleccion compares against an empty abbreviation, which an entry
    // without one would match; the selection is emptied instead.
    if (op.soloActual && !hayActual) sel.clear();
    if (!c.conf) return {};
    const Lineas n = LineasHora(*c.conf);
    const int desde = std::max(c.conf->HoraDesde, 1), hasta = std::min(c.conf->HoraHasta, MaxHoras);
    const int h = std::max(hasta - desde + 1, 0);
    std::string t;
    if (o.dias) {
        std::string l(1, TAB);
        // h TABs carry the next day's name to its first hour column: with 6 hours shown, six cells
        // further on.
        for (int d = 0; d < nDias; ++d)
            l += TextoFijo(NombresDias[d], 21) + Tabs(h);
        CerrarLinea(l);
        t += l;
    }
    if (o.horas) {
        std::string l(1, TAB);
        for (int d = 0; d < nDias; ++d)
            for (int k = desde; k <= hasta; ++k)
                l += EtiquetaHora((k - 1) * 2) + TAB;
        CerrarLinea(l);
        t += l;
    }
    const int tipo = TipoVista(c.vista);
    for (int e : sel) {
        c.entidad = e;
        const RegEntidad& ent = ListaDeTipo(tipo)[e];
        t += tipo == TIPO_PROFESOR ? TextoFijo(ent.NOMBRE, 81) : TextoFijo(ent.ABREV, 11);
        for (int mitad = 0; mitad < 2; ++mitad)
            for (int l = 0; l < (mitad ? n.n2 : n.n1); ++l) {
                // Ends the name on the first line; on the others it leaves the name's cell empty.
                t += TAB;
                for (int d = 0; d < nDias; ++d)
                    for (int k = desde; k <= hasta; ++k)
                        TextoDeCelda(c, t, l, d, (k - 1) * 2 + mitad);
                t += LF;
            }
    }
    return t;
}
