/*
 * Composes the texts and colours of one line in a printed timetable cell. A negative session takes
 * a short path that writes only the cell's mark; a real one must belong to the entity asked for,
 * and then each layout code writes its text at its own index in the result. Sessions are linked in
 * rings through `siguiente`, which the accumulating teacher layout walks to gather groups and
 * pupils. The data comes from the global model tables, so those must be filled before the call.
 */
#include "printing/celdaimpresa.h"

#include "checks/paragen.h"
#include "model/cadenas.h"
#include "model/condicion.h"
#include "model/modelo.h"

#include <cstdio>
#include <cstring>

namespace {

// The width bounds the read, so a field filled to its last byte without a NUL ends there.
std::string Campo(const char* texto, std::size_t ancho) {
    return std::string(texto, strnlen(texto, ancho));
}
// The argument must be a real array: for a pointer, sizeof would give the pointer's size as the
// field width.
#define CAMPO(x) Campo(x, sizeof(x))

RegEntidad* Lista(int tipo) {
    return tipo == 1 ? ListaProfesores : tipo == 2 ? ListaGrupos : ListaAulas;
}

// Starts from a board of dots, lets CondicionACuadro write the entity's condition over it, and
// falls back to the CUAD character where the slot is still a dot. A slot outside the frame gives a
// dot.
char MarcaCelda(int tipo, int entidad, int slot) {
    const RegEntidad& e = Lista(tipo)[entidad];
    char cuadro[LargoCuadro];
    std::memset(cuadro, '.', FranjasPorMarco);
    cuadro[FranjasPorMarco] = 0;
    CondicionACuadro(cuadro, e.condicion, true);
    if (slot < 0 || slot >= FranjasPorMarco) return '.';
    return cuadro[slot] == '.' ? e.CUAD[slot] : cuadro[slot];
}

// Reads the leading digits only: "55" goes 5, then 5 * 10 + 5 = 55, and a field with no leading
// digit gives 0. The cap of 100000 keeps a long run of digits from overflowing the int.
int Duracion(int fila) {
    const RegHoraMarco& h = HorasMarco[0][fila];
    int m = 0;
    for (std::size_t k = 0; k < sizeof h.DURA && h.DURA[k] >= '0' && h.DURA[k] <= '9'; ++k)
        m = std::min(m * 10 + (h.DURA[k] - '0'), 100000);
    return m;
}

// Minutes the ring of sesion lasts from row fila on, by the day's table.
int MinutosSesion(const ContextoCelda& c, int sesion, int entidad, int fila, int dia) {
    const int paso = usarMediasHoras ? 1 : 2;
    const int capa = 0;
    int r = fila;
    // When the first layer does not hold this session at the row, counting starts one row further
    // on. Without a day table the loop ends at once and the total is 0.
    if (!c.sesionesDia || c.sesionesDia[capa][fila] != sesion) r = fila + 1;
    const int posSesion = dia * nHoras * 2 + fila;
    int total = 0;
    for (; r < 2 * nHoras && r < 40; r += paso) {
        const int otra = c.sesionesDia ? c.sesionesDia[capa][r] : -1;
        if (otra < 0) break;
        // A different session number still counts when CadenasEquivalentes accepts it as a
        // continuation: three such rows of 30 minutes add up to 90.
        if (otra != sesion &&
            !CadenasEquivalentes(sesion, otra, posSesion, dia * nHoras * 2 + r, Lista(c.tipo), entidad))
            break;
        total += Duracion(r);
    }
    return total;
}

bool Igual(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

} // namespace

int ComponerLineaCelda(const ContextoCelda& c, int marco, int sesion, int entidad, int linea, int fila, int dia,
                       LineaCelda& out) {
    // Cleared before any return, so a caller that reuses the object never sees the previous line's
    // texts or colours.
    out = LineaCelda{};
    const RegConfCelda& conf = *c.conf;
    const bool cuadro = c.informe == InformeCelda::Cuadro;
    if (c.tipo == 1 && conf.AcumularGrupos && linea > 0) return -2;
    if (cuadro && dia == nDias - 1 && fila >= 2 * nHoras) return -2;
    // Slots run day by day with two rows per hour: with 10 hours, day 2 and row 3 give 2 * 10 * 2
    // + 3 = 43.
    const int slot = dia * nHoras * 2 + fila;

    auto esPref = [](const char* codigo) { return Igual(codigo, "Pref"); };
    if (sesion < 0) {
        if (linea == 0)
            for (int k = 0; k < NumElementosCelda; ++k)
                if (esPref(conf.CodigoCelda[k])) {
                    out.usado[k] = true;
                    out.texto[k] = std::string(1, MarcaCelda(c.tipo, entidad, slot));
                }
        return -2;
    }
    const RegSesion* s = PtrSesion(sesion);
    if (!s) return -1;
    const int asig = s->nombreAsig;
    const int prof = ProfesorEfectivo(*s), grup = GrupoEfectivo(*s), aula = AulaEfectiva(*s);
    const int propia = c.tipo == 1 ? prof : c.tipo == 2 ? grup : aula;
    if (propia != entidad) return -1;

    const bool asigConocida = asig >= 0 && asig < MaxNombresAsig;
    const RegNombreAsig* na = asigConocida ? &ListaNombresAsig[asig] : nullptr;
    // In draft mode the compact sheet keeps the subject's background but prints black text, while
    // the single timetable drops both colours.
    if (na && c.enColor && (cuadro || !conf.Borrador)) {
        out.conFondo = true;
        out.fondo = static_cast<ColorRGB>(na->COLORFONDO) & 0xFFFFFF;
        out.trama = na->ESTILOFOND;
        if (!conf.Borrador) out.colorTexto = static_cast<ColorRGB>(na->COLORFUENT) & 0xFFFFFF;
    }
    const RegAsignatura* lin = PtrAsig(s->linea);
    // A negative index means that the session has no such entity; the pointer stays null and the
    // items that depend on it stay empty.
    const RegEntidad* tp = prof >= 0 ? &ListaProfesores[prof] : nullptr;
    const RegEntidad* tg = grup >= 0 ? &ListaGrupos[grup] : nullptr;
    const RegEntidad* ta = aula >= 0 ? &ListaAulas[aula] : nullptr;
    const bool acumular = c.tipo == 1 && conf.AcumularGrupos;

    // The ring's members with a real group and this session's teacher.
    auto recorrerGrupos = [&](auto&& f) {
        // Follows the ring until it returns to its start. The member limit ends the walk even if
        // the links never close.
        int i = sesion;
        for (int n = 0; n < MaxMiembrosCadena; ++n) {
            const RegSesion* m = PtrSesion(i);
            if (!m) break;
            const int g = GrupoEfectivo(*m);
            if (g >= 0 && ProfesorEfectivo(*m) == prof) f(*m, g);
            i = m->siguiente;
            if (i == sesion) break;
        }
    };

    for (int k = 0; k < NumElementosCelda; ++k) {
        const char* codigo = conf.CodigoCelda[k];
        // Codes under two characters leave the item unused. A longer code that matches no branch
        // is marked used with an empty text.
        if (strnlen(codigo, 5) < 2) continue;
        out.usado[k] = true;
        std::string& t = out.texto[k];
        char buf[32];
        if (Igual(codigo, "Pref")) {
            // Written on the first line only, so a cell with several sessions shows its mark once.
            if (linea == 0) t = std::string(1, MarcaCelda(c.tipo, entidad, slot));
        } else if (Igual(codigo, "Hora")) {
            if (linea == 0 && fila < FranjasDia) t = Campo(HorasMarco[0][fila].HORA, 10);
        } else if (Igual(codigo, "Dura")) {
            if (linea == 0) {
                int minutos;
                if (cuadro)
                    minutos = Duracion(fila) + (usarMediasHoras && fila + 1 < FranjasDia ? Duracion(fila + 1) : 0);
                else
                    minutos = MinutosSesion(c, sesion, entidad, fila, dia);
                std::snprintf(buf, sizeof buf, "[%dm]", minutos);
                t = buf;
            }
        } else if (Igual(codigo, "As4")) {
            if (na) t = CAMPO(na->ABREV);
        } else if (Igual(codigo, "As8")) {
            if (na) t = CAMPO(na->ABREV8);
        } else if (Igual(codigo, "As40")) {
            if (na) t = CAMPO(na->NOMBRE);
        } else if (Igual(codigo, "Pr4")) {
            if (tp) t = CAMPO(tp->ABREV);
        } else if (Igual(codigo, "Pr40")) {
            if (tp) t = CAMPO(tp->NOMBRE);
        } else if (Igual(codigo, "Dep")) {
            if (tp) t = CAMPO(tp->DEPART);
        } else if (Igual(codigo, "Gr")) {
            if (tg) t = CAMPO(tg->ABREV);
        } else if (Igual(codigo, "Tur")) {
            if (tg) t = CAMPO(tg->TURNO);
        } else if (Igual(codigo, "Niv")) {
            if (tg) t = CAMPO(tg->NIVEL);
        } else if (Igual(codigo, "Cur")) {
            if (tg) t = CAMPO(tg->CURSO);
        } else if (Igual(codigo, "Gru")) {
            if (tg && acumular) {
                // Each group adds its name and a comma, and the last comma is dropped afterwards:
                // "A,B," becomes "A,B". Nothing more is added once the text has 200 characters.
                recorrerGrupos([&](const RegSesion&, int g) {
                    if (t.size() < 200) t += CAMPO(ListaGrupos[g].GRUPO) + ",";
                });
                if (!t.empty() && t.back() == ',') t.pop_back();
            } else if (tg) {
                t = CAMPO(tg->GRUPO);
            }
        } else if (Igual(codigo, "Au4")) {
            if (ta) t = CAMPO(ta->ABREV);
        } else if (Igual(codigo, "Au40")) {
            if (ta) t = CAMPO(ta->NOMBRE);
        } else if (Igual(codigo, "Edif")) {
            // The building set on the subject line wins over the room's; a NUL or a space there
            // counts as not set.
            if (lin && lin->EDIFICIO && lin->EDIFICIO != ' ')
                t = std::string(1, lin->EDIFICIO);
            else if (ta && ta->EDIFICIO[0])
                t = std::string(1, ta->EDIFICIO[0]);
        } else if (Igual(codigo, "Con")) {
            if (lin && lin->NCON >= 0 && lin->NCON < VARIOS) {
                std::snprintf(buf, sizeof buf, "%d", lin->NCON);
                t = buf;
            }
        } else if (Igual(codigo, "NAI")) {
            int alumnos = lin ? lin->NALUM : 0;
            // The single line's count is replaced by the sum over the ring: members with 20 and 15
            // pupils print "35". A zero total prints nothing.
            if (acumular) {
                alumnos = 0;
                recorrerGrupos([&](const RegSesion& m, int) {
                    if (const RegAsignatura* l = PtrAsig(m.linea)) alumnos += l->NALUM;
                });
            }
            if (alumnos != 0) {
                std::snprintf(buf, sizeof buf, "%d", alumnos);
                t = buf;
            }
        } else if (Igual(codigo, "DG")) {
            if (tg) t = CAMPO(tg->DESCRIP);
        } else if (Igual(codigo, "HorD")) {
            if (!cuadro && linea == 0 && dia >= 0 && dia < MaxDias && fila < FranjasDia)
                t = CAMPO(EtiquetasDiaHora[0][dia][fila]);
        }
    }
    (void)marco;
    return 1;
}
