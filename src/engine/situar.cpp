/*
 * Places one ring of linked sessions and records the outcome in the generation globals.
 * SituarCadena clears earlier choices, stops early when ComprobarDisponibilidad finds a teacher,
 * group or room without a usable cell, and otherwise searches through BuscarSitio. In placing
 * mode, a ring still lacking a teacher takes those of a placed ring of the same shape, or goes to
 * ColocarCadenaLinea, which shares teachers out and places the line's rings one after another.
 * Results travel as 1 or 0 and also through EstadoGeneracion and SesionEnCurso, so the return
 * value alone is not enough.
 */
#include "engine/situar.h"

#include "checks/combinacionconex.h"
#include "engine/arbol.h"
#include "engine/combinaciones.h"
#include "engine/contexto.h"
#include "engine/describir.h"
#include "engine/estadogeneracion.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/idioma.h"

#include <cstring>
#include <string>

// Relies on the members of a ring having consecutive indices, each linked to the one below and the
// lowest linked to the highest, or to itself when alone. If 7 links to 6, 6 to 5 and 5 to 7, a
// call with 7 goes down to 5 and returns 4. The ring that holds session 0 gives -1.
int SesionAnterior(int s) {
    if (s < 0) return s;
    while (s > 0 && ListaSesiones[s].siguiente < s)
        --s;
    return s - 1;
}

// A negative index comes back unchanged, which ColocarCadenaLinea needs when its walk has gone
// past session 0. The bound keeps the reads inside ListaSesiones, but the result itself can be
// MaxSesiones.
int SesionSiguiente(int s) {
    if (s < 0) return s;
    while (s < MaxSesiones - 1 && ListaSesiones[s].siguiente == s - 1)
        ++s;
    return s + 1;
}

namespace {

// Whether a grid (CUAD with the condition applied) has a usable free cell.
bool TieneCeldaUsable(const RegEntidad& e, char clase) {
    // The condition is applied to a local copy, so the entity's own grid stays as it was. The
    // limit clase is exclusive: with 'x', free cells marked 'x' or 'y' do not count; with 'z' they
    // do.
    CuadroHorario c;
    std::memcpy(c, e.CUAD, FranjasPorMarco);
    c[FranjasPorMarco] = 0;
    AplicarCondicion(c, e.condicion, 0);
    int celdas = FranjasSemana();
    for (int k = 0; k < celdas; ++k)
        if (e.ocupacion[k] == -1 && c[k] < clase) return true;
    return false;
}

bool AulaConCeldaUsable(const RegEntidad& e) {
    int celdas = FranjasSemana();
    for (int k = 0; k < celdas; ++k) {
        // A room's layers lie one after another, FranjasPorMarco cells each, so cell k of layer 1
        // is at FranjasPorMarco + k. With capacity 2 and one layer taken, 1 < 2 makes the cell
        // usable; capacity 0 never does.
        int cap = CapacidadAula(e.CUAD, k, 1);
        int ocupadas = 0;
        for (int capa = 0; capa < cap && capa < CapasAula; ++capa)
            ocupadas += e.ocupacion[capa * FranjasPorMarco + k] >= 0;
        if (ocupadas < cap) return true;
    }
    return false;
}

} // namespace

// The answer is 1 when something lacks a usable cell and 0 when nothing does, the reverse of
// BuscarSitio. Each teacher, group and room is tested on its own, so 0 does not promise one cell
// that suits them all. Indices outside the lists are skipped, and clase has no effect on rooms.
int ComprobarDisponibilidad(int sesion, char clase) {
    int resultado = 0;
    RecorrerCadena(sesion, [&](int m) {
        const RegSesion& s = ListaSesiones[m];
        if (resultado || !LineaValida(s)) return;
        int t = ProfesorSesion(s);
        if (t >= 0 && t < MaxProfesores && !TieneCeldaUsable(ListaProfesores[t], clase)) resultado = 1;
        int g = GrupoSesion(s);
        if (!resultado && g >= 0 && g < MaxGrupos && !TieneCeldaUsable(ListaGrupos[g], clase)) resultado = 1;
        int r = AulaSesion(s);
        if (!resultado && r >= 0 && r < MaxAulas && !AulaConCeldaUsable(ListaAulas[r])) resultado = 1;
    });
    return resultado;
}

int BuscarSitio(ContextoBusqueda& ctx, int sesion, int pista) {
    return ModoCombinaciones ? BuscarCombinaciones(ctx, sesion, pista) : BuscarConvencional(ctx, sesion, pista);
}

// The innermost counter moves fastest: every depth is tried before minSes drops by one, and ponder
// drops last. With Potencia 3, each set of levels is tried at depths 0, 1 and 2, shown as 1 to 3.
// The first pass that returns 1 ends the search.
int BuscarConvencional(ContextoBusqueda& ctx, int sesion, int pista) {
    bool primerPaso = true;
    for (int ponder = PonderIni; ponder >= PonderFin; --ponder)
        for (int alter = AlterIni; alter >= AlterFin; --alter)
            for (int contig = ContigIni; contig >= ContigFin; --contig)
                for (int prefer = PreferIni; prefer >= PreferFin; --prefer)
                    for (int minSes = MinSesProf; minSes >= 0; --minSes)
                        for (int depth = 0; depth < Potencia; ++depth) {
                            ctx.niveles = {ponder, alter, contig, prefer, minSes};
                            ProfundidadMostrada = depth + 1;
                            NivelPonderActual = ponder;
                            NivelAlterActual = alter;
                            NivelContigActual = contig;
                            NivelPreferActual = prefer;
                            NivelProhibActual = RespetarProhib;
                            LimpiarMarcasBusqueda(primerPaso);
                            primerPaso = false;
                            RegNodoArbol* raiz = NuevaRaizArbol(sesion, pista);
                            if (!raiz) return 0;
                            ctx.profundidad = depth;
                            ctx.raiz = raiz;
                            ctx.masHondo = depth > 0;
                            int r = ExplorarDesplazamientos(ctx, raiz, depth);
                            ctx.masHondo = false;
                            // The tree belongs to this pass alone; it is freed and ctx.raiz
                            // cleared before r is tested, so success and failure both leave no
                            // pointer to freed nodes.
                            LiberarArbol(raiz);
                            ctx.raiz = nullptr;
                            if (r == 1) return 1;
                        }
    // After the last pass, a SesionEnCurso at or below SESION_ABANDONADA still answers 1, so
    // SituarCadena does not take it for a refusal and set PARAR.
    return SesionEnCurso <= SESION_ABANDONADA ? 1 : 0;
}

// Only modo 0 shares teachers out; for any other value the 0 tells ColocarCadenaLinea that no
// further mode is left. A result of 1 does not mean every session got a teacher: one with no
// eligible entry in its row stays as it was.
int RepartirProfesoresIndeterminados(int sesion, int modo) {
    if (modo != 0) return 0;
    const RegSesion& base = ListaSesiones[sesion];
    const RegAsignatura* linea = PtrAsig(base.linea);
    int c = linea ? linea->NCON : NINGUNO;
    auto enGrupo = [&](const RegSesion& q) {
        if (q.linea == NINGUNO) return false;
        return c == NINGUNO ? q.linea == base.linea : q.conexion == c;
    };
    // Choices of unplaced sessions are wiped across the whole group before any teacher is handed
    // out, so the next loop sees them as open. Placed sessions keep theirs.
    for (int i = 0; i <= UltimaSesion; ++i) {
        RegSesion& q = ListaSesiones[i];
        if (!enGrupo(q) || q.posicion > -1) continue;
        if (q.conexionFlex != NINGUNO && !CadenasMismaForma(i, sesion)) continue;
        if (q.aula == VARIOS) q.aulaElegida = NINGUNO;
        if (q.profesor == VARIOS) q.profesorElegido = NINGUNO;
    }
    for (int i = 0; i <= UltimaSesion; ++i) {
        RegSesion& q = ListaSesiones[i];
        if (!enGrupo(q)) continue;
        if (!((q.profesor == VARIOS && q.profesorElegido >= VARIOS) || q.profesor == NINGUNO)) continue;
        if (q.asigProf < 0 || q.asigProf >= MaxProfesores || q.asigProf >= MaxAsigProf) continue;
        RegAsigProf& fila = ListaAsigProf[q.asigProf];
        for (int k = 0; k < 10; ++k) {
            int t = fila.profesores[k];
            if (t == NINGUNO) continue;
            bool conflicto = false;
            // Returning true ends the walk. A member in the same real room ends it before its
            // teacher is compared, so sharing t with that member is no conflict; otherwise a
            // fixed, reassigned or chosen t rules the candidate out.
            RecorrerCadena(i, [&](int m) {
                if (m == i) return false;
                const RegSesion& o = ListaSesiones[m];
                if (EsReal(o.aula) && o.aula == q.aula) return true;
                conflicto = (EsReal(o.profesor) && o.profesor == t) ||
                            (EsReal(o.profesorReasignado) && o.profesorReasignado == t) ||
                            (EsReal(o.profesorElegido) && o.profesorElegido == t);
                return conflicto;
            });
            // NGR limits the uses of each teacher in the row. With NGR 2 and usos 1 the teacher is
            // taken and usos becomes 2; the next line has to look at a later k.
            if (conflicto || fila.usos[k] >= fila.NGR[k]) continue;
            q.profesorElegido = t;
            ++fila.usos[k];
            // The whole line receives the teacher, so its other sessions with profesor VARIOS no
            // longer pass the test above and do not add to usos again.
            RecorrerLinea(q.linea, [t](int j) {
                ListaSesiones[j].profesorElegido = t;
                return false;
            });
            break;
        }
    }
    return 1;
}

namespace {

constexpr int kMaxCadenasLinea = 20;

// The rings of one line with a teacher still to choose, placed one after another.
int ColocarCadenaLinea(ContextoBusqueda& ctx, int sesion, int pista) {
    // If the third ring fails under modo 0, the two placed rings are lifted and modo becomes 1.
    // The sharing-out then returns 0, so agotado turns 1 and modo goes back to modoMejor, here 0.
    // That last run is not undone: if a ring fails again, those before it stay placed and
    // SesionEnCurso names the failing one.
    int agotado = 0;
    int primera = sesion;
    int lineaPrimera = ListaSesiones[sesion].linea;
    int modo = 0, mejor = 0, modoMejor = 0;
    int colocadas[kMaxCadenasLinea];
    while (true) {
        for (int& c : colocadas)
            c = -1;
        if (RepartirProfesoresIndeterminados(sesion, modo) == 0) {
            if (agotado == 0 && modo == 0) return 0;
            agotado = 1;
            modo = modoMejor;
            continue;
        }
        int n = 0;
        bool reintentar = false;
        while (true) {
            int r = BuscarSitio(ctx, sesion, pista);
            if (r == 0 && agotado == 0) {
                if (mejor < n) {
                    mejor = n;
                    modoMejor = modo;
                }
                // Give back the groups counted for the failing ring.
                RecorrerCadena(sesion, [](int m) {
                    const RegSesion& s = ListaSesiones[m];
                    if (!LineaValida(s) || s.profesor != VARIOS || s.asigProf < 0 || s.asigProf >= MaxProfesores)
                        return;
                    RegAsigProf& fila = ListaAsigProf[s.asigProf];
                    for (int k = 0; k < 10; ++k)
                        if (fila.profesores[k] != NINGUNO && fila.profesores[k] == s.profesorElegido &&
                            fila.usos[k] > 0) {
                            --fila.usos[k];
                            break;
                        }
                });
                for (int c : colocadas)
                    if (c >= 0) QuitarCadena(c);
                sesion = primera;
                ++modo;
                reintentar = true;
                break;
            }
            if (r == 0) {
                EstadoGeneracion = PARAR;
                SesionEnCurso = sesion;
                return 0;
            }
            if (n < kMaxCadenasLinea) colocadas[n] = sesion;
            ++n;
            sesion = SesionAnterior(sesion);
            if (sesion < 0) break;
            const RegSesion& s = ListaSesiones[sesion];
            bool seguir = false;
            // Without conexionFlex, one member from the starting line is enough to go on; with it,
            // the ring must have the same shape as the first. The walk stops at the first ring
            // that does not qualify.
            if (s.conexionFlex == NINGUNO) {
                RecorrerCadena(sesion, [&](int m) {
                    const RegSesion& x = ListaSesiones[m];
                    if (LineaValida(x) && x.linea == lineaPrimera && sesion > 0) seguir = true;
                });
            } else {
                seguir = CadenasMismaForma(sesion, primera) != 0;
            }
            if (!seguir) break;
        }
        if (reintentar) continue;
        SesionEnCurso = SesionSiguiente(sesion);
        return 1;
    }
}

} // namespace

int SituarCadena(ContextoBusqueda& ctx, int sesion, int pista) {
    FijarTextoEstadoGeneracion("");
    int resultado = 1;
    RecorrerCadena(sesion, [](int m) {
        RegSesion& s = ListaSesiones[m];
        if (LineaValida(s)) s.aulaElegida = NINGUNO;
    });
    // Chosen teachers are forgotten only when ModoPoner is 1; in the other mode the ring keeps
    // them, while the chosen room is dropped in both.
    if (ModoPoner == 1)
        RecorrerCadena(sesion, [](int m) {
            RegSesion& s = ListaSesiones[m];
            if (LineaValida(s)) s.profesorElegido = NINGUNO;
        });
    const RegSesion& s = ListaSesiones[sesion];
    // Skipping the ring, or stopping because of availability, leaves resultado at 1; those
    // outcomes are told only by EstadoGeneracion.
    if (s.profesor == NINGUNO && s.grupo == NINGUNO && s.aula == NINGUNO) {
        EstadoGeneracion = SALTAR_SESION;
    } else {
        char clase = ProhibicionesRespetadas() ? 'x' : 'z';
        if (ComprobarDisponibilidad(sesion, clase)) {
            EstadoGeneracion = PARAR;
        } else if (ModoPoner == 0) {
            resultado = BuscarSitio(ctx, sesion, pista);
            if (resultado == 0) EstadoGeneracion = PARAR;
        } else {
            ReiniciarOtraCombinacion();
            bool sinProfesor = false;
            RecorrerCadena(sesion, [&](int m) {
                const RegSesion& x = ListaSesiones[m];
                if (LineaValida(x) && x.profesorReasignado >= VARIOS && x.profesor == VARIOS &&
                    x.profesorElegido == NINGUNO)
                    sinProfesor = true;
            });
            if (!sinProfesor) {
                resultado = BuscarSitio(ctx, sesion, pista);
                if (resultado == 0) EstadoGeneracion = PARAR;
            } else {
                int igual = -1;
                for (int i = 0; i <= UltimaSesion && igual < 0; ++i)
                    if (ListaSesiones[i].posicion > -1 && CadenasMismaForma(sesion, i)) igual = i;
                if (igual >= 0) {
                    // A placed ring of the same shape already has its teachers: take them.
                    RecorrerCadena(igual, [](int m) {
                        const RegSesion& x = ListaSesiones[m];
                        if (!LineaValida(x) || x.profesor != VARIOS || !EsReal(x.profesorElegido)) return;
                        RecorrerLinea(x.linea, [&](int j) {
                            RegSesion& o = ListaSesiones[j];
                            // Only unplaced sessions of the line take the teacher, so what is
                            // already on the timetable does not change.
                            if (j != m && o.posicion < 0) o.profesorElegido = x.profesorElegido;
                            return false;
                        });
                    });
                    resultado = BuscarSitio(ctx, sesion, pista);
                    if (resultado == 0) EstadoGeneracion = PARAR;
                } else {
                    resultado = ColocarCadenaLinea(ctx, sesion, pista);
                }
            }
        }
    }
    ContarSinColocarSiSePidio();
    return resultado;
}

void InformarNoColocada(int sesion) {
    if (GeneracionParada == 0 && TiempoParada == 0) return;
    if (sesion < 0) return;
    VerBParar = 0;
    VerBSigSes = 0;
    VerBGenerar = 1;
    VerBSalir = 1;
    // The flags above change even during a RepasoEnCurso, but the stop time and the text do not.
    if (RepasoEnCurso != 0) return;
    MomentoParada = AhoraSegundos() - InicioGeneracion;
    std::string texto;
    if (ParadaPorUsuario) {
        // The ring in hand when the user stopped was not refused by the search.
        // The counter beside the text counts as it does.
        ContarSinColocar();
        texto = TextoParadaPorUsuario();
    } else {
        texto = ModoPoner == 0 ? TextoIdioma("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ")
                               : TextoIdioma("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ");
        texto += " ";
        char d[LargoDescripcion];
        texto += DescribirSesion(ListaSesiones[sesion], d);
        texto += " *\n*";
    }
    // Comes after the general flags because it overrides VerBGenerar: an operation on a single
    // session leaves only VerBSalir set.
    if (EsOperacionDeUnaSesion(OperacionGeneracion)) {
        SoloSalirGeneracion = 1;
        VerBParar = 0;
        VerBSigSes = 0;
        VerBGenerar = 0;
        VerBSalir = 1;
    }
    FijarTextoEstadoGeneracion(texto);
}
