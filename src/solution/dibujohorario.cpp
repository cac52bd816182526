// Painting of the solution grids into display lists: views 1 to 3 a day
// column at a time, views 4 to 6 an entity row at a time.

#include "checks/paragen.h"
#include "platform/texto.h"
#include "model/cadenas.h"
#include "solution/rejilla.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Rooms fill up to one row per layer, while teachers and groups use rows 0 and 1, one per time
// frame. The value therefore has to stay at 2 or more.
constexpr int FilasSesiones = CapasAula;

// Layout arithmetic stays in whole pixels and is converted only when an element enters the list:
// P(4) gives 3 points.
double P(int pixeles) {
    return pixeles * PuntosPorPixel;
}

struct Caja {
    int izq = 0, arriba = 0, der = 0, abajo = 0;
    RectPuntos Puntos() const { return {P(izq), P(arriba), P(der), P(abajo)}; }
};

// A stored label wins; otherwise one is built from the start time and the duration in minutes. The
// end wraps at midnight: 23:30 with 60 minutes is 1470 % 1440 = 30, so the label reads
// 23:30-00:30. An unreadable or out-of-range start becomes 00:00, and a negative duration counts
// as 0.
std::string EtiquetaHora(int marco, int franja) {
    const RegHoraMarco& h = HorasMarco[marco][franja];
    std::string texto = TextoFijo(h.TEXTO, sizeof h.TEXTO);
    if (!texto.empty()) return texto;
    int hh = 0, mm = 0;
    // Both the stored length and the first NUL bound the copy, so the read stays inside h.HORA
    // even when the field is full and has no terminator.
    const std::string hora(h.HORA, std::min<std::size_t>(h.largoHORA, strnlen(h.HORA, sizeof h.HORA)));
    if (std::sscanf(hora.c_str(), "%d:%d", &hh, &mm) != 2 || hh < 0 || hh > 23 || mm < 0 || mm > 59) hh = mm = 0;
    const int dura = std::atoi(TextoFijo(h.DURA, sizeof h.DURA).c_str());
    const int fin = (hh * 60 + mm + std::max(dura, 0)) % (24 * 60);
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d-%02d:%02d", hh, mm, fin / 60, fin % 60);
    return b;
}

// What both kinds of grid share: the layout, the entity kind, fonts and the
// per-slot passes, with the box of a slot given by the grid.
class Pintor {
public:
    // Dereferences p.conf, so callers must have ruled out null. The initialisers run in member
    // order: entidades_ needs tipo_, and desde_ and hasta_ need conf_. paso_ counts half-hour
    // slots, 1 when half hours are in use and 2 when only whole hours are shown.
    Pintor(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p)
        : lista_(lista), g_(g), p_(p), conf_(*p.conf), tipo_(TipoDeVista(g.vista)), cuadro_(g.vista > 3),
          entidades_(ListaDeTipo(tipo_)), paso_(usarMediasHoras ? 1 : 2), desde_(std::max(conf_.HoraDesde, 1)),
          hasta_(std::min(conf_.HoraHasta, nHoras)) {
        fuenteRejilla_ = lista_.Fuente(FuenteDeRanura(conf_, RanuraTextos));
        // A height of at least 1 keeps successive text lines moving down the box.
        altoLinea_ = std::max(conf_.AltoLinea, 1);
    }

    // Paints the single entity p_.entidad. Headers and hour labels come first; then each visible
    // day gets its empty slots, and the sessions go over them.
    void Horario();
    void Cuadro();

private:
    // Frame 0 takes part whenever it is in use, the second one only while usarBandas is on. This
    // ignores the user's choice of visible frames, which marcosVisibles_ adds.
    bool MarcoParticipa(int m) const { return MarcoEnUso[m] && (usarBandas || m == 0); }
    // Slots are half hours counted across the week: with nHoras 8, day 2 and slot 3 give 2 * 16 +
    // 3 = 35.
    int Posicion(int dia, int franja) const { return dia * nHoras * 2 + franja; }
    // Rejects boxes scrolled under the fixed name column or the header row. Only the leading edge
    // is tested, so a box that starts in view passes however far it runs past the other side.
    bool Visible(const Caja& c) const {
        return cuadro_ ? c.izq >= (g_.anchos.empty() ? 0 : g_.anchos[0]) : c.arriba > g_.altos[0];
    }
    Caja Linea(const Caja& c) const { return {c.izq, c.arriba, c.der, c.arriba + altoLinea_}; }
    void Texto(const Caja& r, std::string t, ColorRGB color, const ColorRGB* fondo = nullptr) {
        lista_.Texto(r.Puntos(), std::move(t), fuenteRejilla_, color, fondo);
    }
    void Rellenar(const Caja& r, ColorRGB color) { lista_.Rellenar(r.Puntos(), color); }
    void Marco(const Caja& c, ColorRGB relleno, ColorRGB trazo, int grosor) {
        lista_.Caja(c.Puntos(), relleno, trazo, P(grosor));
    }
    void Contorno(const Caja& c, ColorRGB trazo, int grosor) { lista_.Contorno(c.Puntos(), trazo, P(grosor)); }
    // A group follows one frame only, so its empty boxes, labels and free texts all use this one.
    // Other entity kinds get 0.
    int MarcoDeGrupo(int e) const {
        return (tipo_ == TIPO_GRUPO && ListaGrupos[e].marco == 1 && MarcoParticipa(1)) ? 1 : 0;
    }

    // The sessions of entity e on day d: rows of places (rooms) or time frames.
    void Reunir(int e, int d, int filas[FilasSesiones][FranjasDia]) const;
    // Must run before Marca, Sesiones, Cortes or any read of filas_ and textos_, as it loads the
    // state of one entity and one day that they share. sesionesDia refers to row 0 of filas_,
    // which Reunir fills just afterwards.
    void PreparaEntidad(int e, int d) {
        entidad_ = e;
        dia_ = d;
        CuadroMarcas(entidades_[e], marcas_);
        contexto_ = ContextoCelda{};
        contexto_.conf = &conf_;
        contexto_.tipo = tipo_;
        contexto_.entidad = e;
        contexto_.marcas = marcas_;
        contexto_.sesionesDia = filas_[0];
        contexto_.color = conf_.Color & 1;
        Reunir(e, d, filas_);
        // Free texts of this entity, found once per day rather than once per slot.
        for (int& t : textos_)
            t = -1;
        if (!ListaTextosLibres) return;
        const int id = entidades_[e].id;
        // Runs backwards so that the lowest index is written last and wins when two texts share a
        // slot.
        for (int i = MaxTextosLibres - 1; i >= 0; --i) {
            const RegTextoLibre& t = ListaTextosLibres[i];
            // Turns the week position into a slot of day d; other days fall out of range. With
            // nHoras 8 and d = 1 the day starts at 16, so 19 becomes slot 3 while 35 becomes 19
            // and is dropped.
            const int f = t.franja - Posicion(d, 0);
            if (t.franja < 0 || f < 0 || f >= 2 * nHoras || f >= FranjasDia) continue;
            // Free texts refer to entities by id, not by their index in entidades_.
            const int x = tipo_ == TIPO_PROFESOR ? t.profesor : tipo_ == TIPO_GRUPO ? t.grupo : t.aula;
            if (x == id) textos_[f] = i;
        }
    }
    // Passes session -1, so the cell is composed from the slot alone, on the first text line of
    // the box.
    void Marca(const Caja& caja, int franja, int numLinea = 0) {
        ComponerTextoCelda(lista_, contexto_, Linea(caja).Puntos(), caja.Puntos(), -1, dia_, franja, numLinea);
    }
    // Tells whether two slots of the current entity and day can share a box. An empty slot (-1)
    // matches nothing, not even another empty one.
    bool Equivalente(int a, int b, int fa, int fb) const {
        if (a < 0 || b < 0) return false;
        return a == b || CadenasEquivalentes(a, b, Posicion(dia_, fa), Posicion(dia_, fb), entidades_, entidad_);
    }
    // Finds the place, 1 to 9, of a session or of any member of its chain in the list to permute;
    // 0 means not listed. Entry 0 of the list is not read, so the list needs ten entries.
    int Permutacion(int sesion) const {
        if (!p_.listaPermutar || sesion < 0) return 0;
        for (int n = 1; n <= 9; ++n) {
            const int v = p_.listaPermutar[n];
            if (v >= 0 && (v == sesion || EnMismaCadena(v, sesion))) return n;
        }
        return 0;
    }
    // The break line under (beside) a box after a break hour.
    void Cortes(int franja, const Caja& caja) {
        if (!conf_.DibujarLineas || !Corte(franja)) return;
        // Time runs sideways in views 4 to 6, so the break is a vertical line at the right edge
        // there and a horizontal one at the lower edge otherwise. One extra pixel at each end
        // joins it to the neighbouring boxes' lines.
        if (cuadro_)
            lista_.Linea(P(caja.der), P(caja.arriba - 1), P(caja.der), P(caja.abajo + 1), 0, P(1));
        else
            lista_.Linea(P(caja.izq - 1), P(caja.abajo), P(caja.der + 1), P(caja.abajo), 0, P(1));
    }
    // Break hours count from 1 and 0 means unset. A break after hour 3 matches slot 4, where the
    // third hour starts.
    bool Corte(int franja) const {
        for (int c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
            if (c > 0 && franja + 2 == 2 * c) return true;
        return false;
    }
    int SesionDeMarco(int franja, int k) const;
    // `caja` is taken by value because it is stretched over the following slots when a session
    // runs on.
    void Sesiones(int franja, int k, Caja caja, const Caja& cajaTexto);
    void Contornos(int ses, int franja, const Caja& caja);
    int LineasSesiones(int ses, int franja, int k, const Caja& caja);

    ListaDibujo& lista_;
    // Geometry, parameters and configuration are held by reference and must outlive the painter;
    // the entry points use it as a temporary within one call.
    const GeometriaRejilla& g_;
    const ParametrosDibujo& p_;
    RegConfCelda& conf_;
    const int tipo_;
    const bool cuadro_;
    RegEntidad* entidades_;
    const int paso_, desde_, hasta_;
    int16_t fuenteRejilla_ = 0;
    int altoLinea_ = 13;
    // Set at the start of Horario and Cuadro: the frames that take part and that the user shows.
    // Groups disregard the user's choice.
    int marcosVisibles_[NumMarcos] = {0, 0};
    int entidad_ = -1, dia_ = 0;
    char marcas_[LargoCuadro] = {};
    // Session indices by row and slot, -1 when empty. For teachers and groups the row is the
    // frame; for rooms it is only a place, and the frame has to be read from the session.
    int filas_[FilasSesiones][FranjasDia];
    // Index into ListaTextosLibres for each slot of the day, or -1.
    int textos_[FranjasDia];
    ContextoCelda contexto_;
    // The box of slot s of frame m for the entity being painted.
    std::function<Caja(int m, int s)> caja_;
};

void Pintor::Reunir(int e, int d, int filas[FilasSesiones][FranjasDia]) const {
    for (int r = 0; r < FilasSesiones; ++r)
        for (int s = 0; s < FranjasDia; ++s)
            filas[r][s] = -1;
    const int* o = entidades_[e].ocupacion;
    // An entity without an occupation table keeps every slot at -1 and is painted as empty.
    if (!o) return;
    for (int s = 0; s < 2 * nHoras && s < FranjasDia; ++s) {
        const int x = Posicion(d, s);
        if (tipo_ == TIPO_AULA) {
            int r = 0;
            // Occupied layers are packed towards row 0: layers 0 and 2 in use fill rows 0 and 1.
            // The row never exceeds the layer, so it stays within FilasSesiones.
            for (int capa = 0; capa < CapasAula; ++capa)
                if (o[capa * FranjasPorMarco + x] >= 0) filas[r++][s] = o[capa * FranjasPorMarco + x];
        } else {
            // The occupation table holds the slots of frame 0 first and those of frame 1 from
            // FranjasPorMarco on.
            filas[0][s] = o[x];
            filas[1][s] = o[FranjasPorMarco + x];
        }
    }
}

// The rows of a room are not tied to frames, so with usarBandas they are searched for the first
// session whose own frame is k. In the other cases row k is the answer.
int Pintor::SesionDeMarco(int franja, int k) const {
    if (tipo_ == TIPO_AULA && usarBandas) {
        for (int r = 0; r < FilasSesiones; ++r) {
            const int v = filas_[r][franja];
            if (v >= 0 && ListaSesiones[v].marco == k) return v;
        }
        return -1;
    }
    return filas_[k][franja];
}

// Adds the outlines in rising priority, since later list elements are painted over earlier ones:
// equivalents of the selected session, then the selected cell, then the fixed and marked states.
void Pintor::Contornos(int ses, int franja, const Caja& caja) {
    const int sel = conf_.CeldaSesion;
    const RegSesion* s = PtrSesion(ses);
    // The selected session must be placed and belong to a real line before its equivalents are
    // looked for. The selected cell itself gets this outline too and is then covered by the red
    // one.
    if (const RegSesion* x = PtrSesion(sel);
        x && x->posicion >= 0 && x->linea < NINGUNO && s && conf_.CeldaEntidad >= 0 && conf_.CeldaEntidad < 1000 &&
        CadenasEquivalentesSinAula(ses, sel, Posicion(dia_, franja), conf_.CeldaDia * nHoras * 2 + conf_.CeldaFranja,
                                   entidades_, conf_.CeldaEntidad))
        Contorno(caja, ColorGranate, 3);
    // In views 1 to 3 the two frames have separate boxes for one slot number, so the frame must
    // match as well before the cell counts as selected.
    const bool celda = conf_.CeldaDia == dia_ && conf_.CeldaFranja == franja && conf_.CeldaEntidad == entidad_;
    if (s && celda && (cuadro_ || s->marco == conf_.CeldaMarco)) Contorno(caja, ColorRojo, 3);
    if (s && (s->estado & ESTADO_FIJA))
        Contorno({caja.izq + 2, caja.arriba + 2, caja.der - 2, caja.abajo - 2}, ColorLima, 3);
    // Uses the same inset box as the fixed state, so a session with both flags shows the marked
    // colour.
    if (s && (s->estado & ESTADO_MARCADA))
        Contorno({caja.izq + 2, caja.arriba + 2, caja.der - 2, caja.abajo - 2}, ColorAguamarina, 3);
}

// Writes the session lines of slot `franja`, frame k, into the box; returns the lines written.
int Pintor::LineasSesiones(int ses, int franja, int k, const Caja& caja) {
    // A timetable slot gets twice NumLineas when half hours are in use: 4 becomes 8. Views 4 to 6
    // keep NumLineas as it is.
    const int lineasPorFranja = cuadro_ ? conf_.NumLineas : conf_.NumLineas * (usarMediasHoras + 1);
    int numLinea = 0;
    Caja linea = Linea(caja);
    int anillos[FilasSesiones];
    int n = 0;
    // Keeps one representative per chain, so a chain found in several rows is not written twice.
    // It is called at most once per row, which keeps `anillos` within its size.
    auto anillo = [&](int v) {
        for (int i = 0; i < n; ++i)
            if (anillos[i] == v || EnMismaCadena(anillos[i], v)) return;
        anillos[n++] = v;
    };
    // A room can hold several unrelated sessions of one frame in a slot, so all its rows are
    // gathered. A teacher stops at the first match, and a group reads row k directly.
    if (tipo_ != TIPO_GRUPO && ses >= 0) {
        for (int r = 0; r < FilasSesiones; ++r) {
            const int v = filas_[r][franja];
            if (v < 0 || ListaSesiones[v].marco != k) continue;
            if (usarBandas && !marcosVisibles_[k]) continue;
            anillo(v);
            if (tipo_ != TIPO_AULA) break;
        }
    } else if (filas_[k][franja] >= 0 && marcosVisibles_[k]) {
        anillo(filas_[k][franja]);
    }
    // A cell holding more than its lines show says how many it leaves out.
    int ocultas = 0;
    bool terminada = false;
    for (int i = 0; i < n; ++i) {
        const std::vector<int> sesiones = SesionesDeCelda(anillos[i], Posicion(dia_, franja), tipo_, entidad_);
        for (const int m : sesiones) {
            // Once the lines are used up or fewer than 6 pixels remain, the loop goes on only to
            // count. In a box from 100 to 140 with 13-pixel lines, the tops 100, 113 and 126 fit
            // and 139 does not, as it lies past 134.
            if (terminada || numLinea >= lineasPorFranja || caja.abajo - 6 < linea.arriba) {
                ++ocultas;
                continue;
            }
            const int r =
                ComponerTextoCelda(lista_, contexto_, linea.Puntos(), caja.Puntos(), m, dia_, franja, numLinea);
            if (r == TEXTO_TERMINAR) {
                // Only a teacher's gathered groups end a cell early: they stand on the line written.
                terminada = true;
                continue;
            }
            // Only a written line moves the position down; any other result leaves the same line
            // for the next session.
            if (r == TEXTO_ESCRITO) {
                linea.arriba += altoLinea_;
                linea.abajo += altoLinea_;
                ++numLinea;
            }
        }
    }
    // With gathered groups the sessions left over already stand on the written line, so counting
    // them as hidden would mislead.
    if (!(tipo_ == TIPO_PROFESOR && conf_.AcumularGrupos)) MarcarSesionesOcultas(lista_, caja.Puntos(), ocultas);
    return numLinea;
}

// Paints what frame k holds in slot s over the empty box put there earlier. It picks the session,
// stretches the box over the slots it runs on, or leaves only a mark when the box began earlier,
// and then writes session lines, free text, permutation number and break line.
void Pintor::Sesiones(int s, int k, Caja caja, const Caja& cajaTexto) {
    const int t = textos_[s];
    const int tm = t >= 0 ? MarcoDeTexto(ListaTextosLibres[t]) : 0;
    // The slot's free text belongs to a frame that is switched off; without a session there is
    // then nothing to show.
    const bool ocultar = usarBandas && tipo_ != TIPO_GRUPO && t >= 0 && !marcosVisibles_[tm];
    int ses = filas_[k][s];
    if (usarBandas && tipo_ != TIPO_GRUPO) {
        // Replaces row k by the session that really belongs to frame k, which matters for rooms,
        // and drops it when that frame is hidden.
        ses = marcosVisibles_[k] ? SesionDeMarco(s, k) : -1;
        if (ses < 0 && ocultar) return;
    }
    if (!Visible(caja) || (ses < 0 && t < 0)) return;
    const ColorRGB relleno = k == 1 ? ColorCajaMarco1 : ColorCaraBoton;
    const ColorRGB trazo = k == 1 ? ColorGranate : ColorTextoGris;
    const bool repetir = conf_.RepetirEnCadaCelda;
    const RegSesion* sp = PtrSesion(ses);
    // Keeps a stretched box in views 4 to 6 from leaving the hours shown: with hasta_ 8 the last
    // slot reached is 14. A timetable may run to the end of the day.
    const int limite = cuadro_ ? 2 * (hasta_ - 1) : 2 * nHoras;
    bool dibujada = false;
    ColorRGB fondoTexto = ColorBlanco;
    if (ses >= 0 || (t >= 0 && tm == k)) {
        if (!repetir && ses >= 0) {
            int e = s;
            // Grows the box while the next slot holds the same session or a later part of an
            // equivalent one. With steps of 2, a session in slots 4 and 6 moves e from 4 to 6, and
            // the box ends where slot 6 ends. An equivalent session with part 0 starts a box of
            // its own. The limit is tested first, so filas_ is not read past FranjasDia.
            while (e + paso_ < std::min(limite + (cuadro_ ? 1 : 0), FranjasDia) &&
                   Equivalente(filas_[k][e], filas_[k][e + paso_], s, e + paso_) && filas_[k][e + paso_] >= 0 &&
                   (filas_[k][e + paso_] == filas_[k][e] || ListaSesiones[filas_[k][e + paso_]].parte != 0))
                e += paso_;
            // A slot whose time lies before this one's (a frame typed out of order)
            // never turns the box over the column and its header.
            if (e != s) {
                const Caja fin = caja_(k, e);
                if (cuadro_)
                    caja.der = std::max(caja.der, fin.der);
                else
                    caja.abajo = std::max(caja.abajo, fin.abajo);
            }
        }
        // A later part of a session whose box starts above: only the mark.
        const int primera = 2 * (desde_ - 1);
        // The first shown hour is excluded: a session that began in a hidden hour has no box above
        // and must draw its own. With desde_ 3 and steps of 2, slot 4 always draws and slot 6 may
        // continue. The same test keeps s - paso_ from going negative. A slot with free text is
        // also painted in full.
        const bool continuacion = !repetir && sp && s >= primera + paso_ && t < 0 &&
                                  (sp->parte > 0 || filas_[k][s - paso_] == ses) &&
                                  Equivalente(ses, filas_[k][s - paso_], s, s - paso_);
        if (continuacion) {
            // In a timetable only frame 0 writes the mark, so two frames do not both write it.
            if (k == 0 || cuadro_) Marca(caja, s);
            Cortes(s, caja);
            return;
        }
        Marco(caja, relleno, trazo, 1);
        fondoTexto = relleno;
        dibujada = true;
        if (ses >= 0) Contornos(ses, s, caja);
    }
    int numLinea = 0;
    if (sp) numLinea = LineasSesiones(ses, s, k, caja);
    // Free text: below the session lines in one timetable, alone in the overview.
    bool textoEscrito = false;
    // In a timetable only the pass of the text's own frame writes it. In views 4 to 6 it appears
    // only where this frame has no session. A group shows only texts of the frame it follows.
    if (t >= 0 && (!cuadro_ || ses < 0) && (tipo_ != TIPO_GRUPO || tm == MarcoDeGrupo(entidad_)) &&
        (cuadro_ || tm == k)) {
        const RegTextoLibre& texto = ListaTextosLibres[t];
        Caja r = cajaTexto;
        r.izq += 20;
        r.arriba += 3;
        r.der = r.izq + conf_.AnchoLinea - 5;
        // Starts below the session lines already written.
        if (!cuadro_) r.arriba += altoLinea_ * numLinea;
        const int lineasPorFranja = cuadro_ ? conf_.NumLineas : conf_.NumLineas * (usarMediasHoras + 1);
        const ColorRGB fondo = cuadro_ ? fondoTexto : relleno;
        // Black ink would vanish on a black fill.
        const ColorRGB tinta = fondo == 0 ? ColorBlanco : 0;
        // Session lines use up the allowance first: with 6 lines and 2 written, at most 4 of the 5
        // text lines follow. A blank text line counts against the allowance but takes no height.
        for (int j = numLinea; j < lineasPorFranja && j - numLinea < 5; ++j) {
            const std::string linea = TextoFijo(texto.lineas[j - numLinea], j - numLinea == 4 ? 25 : 26);
            if (linea.empty()) continue;
            if (cuadro_ && caja.abajo - 6 < r.arriba) break;
            Caja l{r.izq, r.arriba, r.der, r.arriba + g_.altoLineaFuente};
            // Cuts the last line short inside the box so that its opaque background does not cover
            // the lower border.
            if (l.abajo > caja.abajo) l.abajo = caja.abajo - (cuadro_ ? 4 : 2);
            if (cuadro_) l.der = std::min(l.der, caja.der - 4);
            Texto(l, linea, tinta, &fondo);
            textoEscrito = true;
            r.arriba = l.abajo;
        }
    }
    // In views 4 to 6 the mark shares the space of the session lines and the text, so it is
    // written only when both are absent.
    if (cuadro_ && numLinea == 0 && !textoEscrito) Marca(caja, s);
    // Tied to a box drawn in this call, so the slots a long session continues into do not repeat
    // the number.
    if (const int n = Permutacion(filas_[k][s]); n > 0 && dibujada) {
        const ColorRGB negro = 0;
        Texto({caja.izq + 1, caja.arriba, caja.izq + 9, caja.arriba + g_.altoLineaFuente}, std::to_string(n),
              ColorBlanco, &negro);
    }
    Cortes(s, caja);
}

void Pintor::Horario() {
    const int n = NumEntidadesDeTipo(tipo_);
    const int ultimaCol = UltimaColumnaVisible(g_, p_);
    const RectPixeles todo{0, 0, p_.anchoVisible, p_.altoVisible};
    // With no entities the whole visible area is filled, so nothing of an earlier picture shows
    // through.
    if (n <= 0) {
        Rellenar({todo.izq, todo.arriba, todo.der, todo.abajo}, ColorFondoRejilla);
        return;
    }
    const int e = p_.entidad;
    // An index out of range or an entity without a valid id leaves the list untouched.
    if (e < 0 || e >= n || entidades_[e].id >= NINGUNO) return;
    for (int m = 0; m < NumMarcos; ++m)
        marcosVisibles_[m] = MarcoParticipa(m) && (tipo_ == TIPO_GRUPO || p_.verMarco[m]);
    // Slot of the top row on screen: with desde_ 2, filaSuperior 3 and steps of 2 it is 2 + 2 * 2
    // = 6.
    const int primeraVisible = 2 * (desde_ - 1) + (p_.filaSuperior - 1) * paso_;
    // Scroll offset in pixels. Frame 0 supplies it for both frames, which keeps them aligned on
    // one time scale.
    const int ppf = primeraVisible < ColumnasGeometria ? g_.posicionFranja[0][primeraVisible] : 0;
    const RectPixeles arriba = RectCelda(g_, p_, 0, p_.filaSuperior);
    // Each row has a separator pixel and the last one is dropped by starting at -1: two rows of 20
    // give 41.
    int altoVisible = -1;
    for (int f = p_.filaSuperior; f < g_.numFilas; ++f)
        altoVisible += g_.altos[f] + 1;
    const int y0 = arriba.arriba;
    // Places a slot from its position less the scroll offset: y0 30, position 120, offset 80 and
    // size 40 give a box from 70 to 109. Slots scrolled away land above the header, where Visible
    // rejects them.
    auto cajaFranja = [&](int m, int s, int izq, int der) {
        Caja c;
        c.izq = izq;
        c.der = der;
        c.arriba = y0 + g_.posicionFranja[m][s] - ppf;
        c.abajo = c.arriba + g_.tamanoFranja[m][s] - 1;
        return c;
    };
    // Corner, header row and hour column.
    const RectPixeles esquina = RectCelda(g_, p_, 0, 0);
    Rellenar({esquina.izq, esquina.arriba, esquina.der, esquina.abajo}, ColorFondoRejilla);
    for (int c = p_.columnaIzquierda; c <= ultimaCol; ++c) {
        const RectPixeles r = RectCelda(g_, p_, c, 0);
        Rellenar({r.izq, r.arriba, r.der, r.abajo}, ColorFondoRejilla);
        if (c - 1 < MaxDias)
            Texto({r.izq + 5, r.arriba, r.der, r.abajo}, TextoFijo(NombresDias[c - 1], sizeof NombresDias[0]), 0);
    }
    const int grupoMarco = MarcoDeGrupo(e);
    // A zero width means the hour column is not shown.
    if (g_.anchos[0] > 0) {
        Rellenar({arriba.izq, arriba.arriba, arriba.der, arriba.arriba + altoVisible}, ColorFondoRejilla);
        for (int s = 0; s < 2 * hasta_; s += paso_)
            for (int m = 0; m < NumMarcos; ++m) {
                if (!marcosVisibles_[m] || (tipo_ == TIPO_GRUPO && m != grupoMarco)) continue;
                // The second frame's labels stand beside the first's, since their times can fall
                // at the same height. A group has a single set, at the left edge.
                const int izq = (m == 1 && tipo_ != TIPO_GRUPO) ? g_.anchoEtiquetasHora : arriba.izq;
                Caja r = cajaFranja(m, s, izq, arriba.der);
                r.abajo = r.arriba + g_.altoLineaFuente;
                if (Visible(r))
                    Texto({r.izq + 2, r.arriba, r.der, r.abajo}, EtiquetaHora(m, s), m == 1 ? ColorGranate : 0);
            }
    }
    for (int c = p_.columnaIzquierda; c <= ultimaCol; ++c) {
        const int d = c - 1;
        if (d >= nDias || d >= MaxDias) continue;
        const RectPixeles r = RectCelda(g_, p_, c, p_.filaSuperior);
        Rellenar({r.izq, r.arriba, r.der, r.arriba + altoVisible}, ColorBlanco);
        PreparaEntidad(e, d);
        // `r` is copied, but cajaFranja is a local held by reference, so caja_ is valid only while
        // this method runs.
        caja_ = [&, r](int m, int s) { return cajaFranja(m, s, r.izq, r.der); };
        const bool vis0 = marcosVisibles_[0], vis1 = marcosVisibles_[1];
        if (tipo_ != TIPO_GRUPO) {
            for (int s = 0; s < 2 * hasta_; s += paso_) {
                // Without usarBandas both stay at -1, so every shown slot gets an empty box and
                // Sesiones covers it where needed.
                int ses0 = -1, ses1 = -1;
                if (usarBandas) {
                    if (tipo_ == TIPO_AULA) {
                        for (int k = 0; k < FilasSesiones && ses0 < 0 && ses1 < 0; ++k)
                            if (const int v = filas_[k][s]; v >= 0) (ListaSesiones[v].marco == 1 ? ses1 : ses0) = v;
                    } else {
                        ses0 = filas_[0][s];
                        ses1 = filas_[1][s];
                    }
                }
                const int t = textos_[s];
                const int txt1 = (t >= 0 && MarcoDeTexto(ListaTextosLibres[t]) == 1) ? t : -1;
                const int txt0 = (t >= 0 && txt1 < 0) ? t : -1;
                Caja caja;
                bool hay = false;
                // An empty box of the second frame is drawn only where it would not overlap one of
                // the first, unless the first is hidden.
                if (vis1 && ses1 < 0 && txt1 < 0 && (!vis0 || !SeSolapaConMarco0(s))) {
                    caja = caja_(1, s);
                    hay = true;
                    if (Visible(caja)) Marco(caja, ColorBlanco, ColorGranate, 1);
                }
                if (vis0 && ses0 < 0 && txt0 < 0) {
                    caja = caja_(0, s);
                    hay = true;
                    if (Visible(caja)) Marco(caja, ColorBlanco, ColorTextoGris, 1);
                }
                // `caja` is the last box chosen, frame 0's when both were drawn, so a slot gets a
                // single mark.
                if (hay && Visible(caja)) {
                    Marca(caja, s);
                    // Break lines run under empty slots as well as under sessions.
                    Cortes(s, caja);
                }
            }
        } else {
            for (int s = primeraVisible; s < 2 * hasta_; s += paso_) {
                const Caja caja = caja_(grupoMarco, s);
                Marco(caja, ColorBlanco, grupoMarco == 1 ? ColorGranate : ColorTextoGris, 1);
                // Contornos outlines only slots with a session, so an empty selected cell gets its
                // thick border here.
                if (conf_.CeldaDia == d && conf_.CeldaFranja == s && conf_.CeldaEntidad == e &&
                    filas_[grupoMarco][s] < 0 && textos_[s] < 0)
                    Contorno(caja, grupoMarco == 1 ? ColorGranate : ColorTextoGris, 3);
                Marca(caja, s);
                Cortes(s, caja);
            }
        }
        // Runs after all the empty boxes of the day: a session box may span several slots and
        // would otherwise be overdrawn by the empty boxes of later ones.
        for (int s = 0; s < 2 * hasta_; s += paso_)
            for (int k = 0; k < NumMarcos; ++k) {
                if (!MarcoParticipa(k)) continue;
                const int t = textos_[s];
                // The free text is positioned by its own frame's box, which may differ from the
                // box of frame k.
                const int tm = t >= 0 ? MarcoDeTexto(ListaTextosLibres[t]) : k;
                Sesiones(s, k, caja_(k, s), caja_(tm, s));
            }
    }
}

// Paints every visible entity as a row with all days side by side. Each entity and day is loaded
// by PreparaEntidad, then gets its empty boxes and afterwards its sessions, frame by frame.
void Pintor::Cuadro() {
    const int n = NumEntidadesDeTipo(tipo_);
    if (n <= 0 || !entidades_) return;
    for (int m = 0; m < NumMarcos; ++m)
        marcosVisibles_[m] = MarcoParticipa(m) && (tipo_ == TIPO_GRUPO || p_.verMarco[m]);
    const int primera = 2 * (desde_ - 1);
    // The geometry counts only shown hours, always in half-hour slots: with 5 hours shown and
    // primera 2, day 1 and slot 4 give 10 + 4 - 2 = 12.
    auto indice = [&](int d, int s) { return g_.numHorasVista * 2 * d + s - primera; };
    // Column c's slot index; the geometry is indexed by shown slot across the days.
    const int porDia = g_.numHorasVista * (usarMediasHoras + 1);
    const int colDia = (p_.columnaIzquierda - 1) / std::max(porDia, 1);
    // Column 0 holds the names, hence the - 1. With 5 whole hours a day, column 8 is day 1 and its
    // third hour: 10 + 2 * 2 = 14.
    const int primeraIndice = g_.numHorasVista * 2 * colDia + ((p_.columnaIzquierda - 1) % std::max(porDia, 1)) * paso_;
    const int ppf = primeraIndice < ColumnasGeometria ? std::max(g_.posicionFranja[0][primeraIndice], 0) : 0;
    const int ancho0 = g_.anchos.empty() ? 0 : g_.anchos[0];
    const int x0 = ancho0 + 1;
    int anchoVisible = -1;
    for (int c = p_.columnaIzquierda; c < g_.numColumnas; ++c)
        anchoVisible += g_.anchos[c] + 1;
    auto cajaFranja = [&](int m, int d, int s, int arriba, int abajo) {
        const int i = indice(d, s);
        Caja c;
        c.arriba = arriba;
        c.abajo = abajo;
        // A negative position means the frame has no place for this slot. The box then gets izq =
        // -1, and callers test that before using it.
        if (i < 0 || i >= ColumnasGeometria || g_.posicionFranja[m][i] < 0) {
            c.izq = c.der = -1;
            return c;
        }
        c.izq = x0 + g_.posicionFranja[m][i] - ppf;
        c.der = c.izq + g_.tamanoFranja[m][i] - 1;
        return c;
    };
    const RectPixeles esquina = RectCelda(g_, p_, 0, 0);
    Rellenar({esquina.izq, esquina.arriba, esquina.der, esquina.abajo}, ColorFondoRejilla);
    // Header: the day on the first line of every slot, the hour labels below.
    const RectPixeles cab = RectCelda(g_, p_, p_.columnaIzquierda, 0);
    Rellenar({cab.izq, cab.arriba, cab.izq + anchoVisible, cab.abajo}, ColorFondoRejilla);
    for (int d = 0; d < nDias && d < MaxDias; ++d)
        for (int s = primera; s < 2 * hasta_; s += paso_)
            for (int m = 0; m < NumMarcos; ++m) {
                if (!MarcoParticipa(m)) continue;
                const Caja c = cajaFranja(m, d, s, cab.arriba, cab.abajo);
                if (c.izq < 0 || !Visible(c)) continue;
                // The day name belongs to both frames, so only frame 0 writes it. The hour labels
                // go on the second and third header lines, one per frame.
                if (m == 0)
                    Texto({c.izq + 5, c.arriba, c.der, c.arriba + g_.altoLineaFuente},
                          TextoFijo(NombresDias[d], sizeof NombresDias[0]), 0);
                const int y = c.arriba + (m + 1) * g_.altoLineaFuente;
                Texto({c.izq + 2, y, c.der, y + g_.altoLineaFuente}, EtiquetaHora(m, s), m == 1 ? ColorGranate : 0);
            }
    const int ultimaFila = UltimaFilaVisible(g_, p_);
    for (int f = p_.filaSuperior; f <= ultimaFila && f - 1 < NumFilasCuadro; ++f) {
        // Rows are mapped to entities through EntidadDeFila, so row order need not follow the
        // index; rows without a valid entity are skipped.
        const int e = EntidadDeFila[f - 1];
        if (e < 0 || e >= n || entidades_[e].id >= NINGUNO) continue;
        const RectPixeles nombre = RectCelda(g_, p_, 0, f);
        Rellenar({nombre.izq, nombre.arriba, nombre.der, nombre.abajo}, ColorFondoRejilla);
        const RegEntidad& ent = entidades_[e];
        Texto({nombre.izq + 5, nombre.arriba, nombre.der, nombre.abajo},
              tipo_ == TIPO_PROFESOR ? TextoFijo(ent.NOMBRE, sizeof ent.NOMBRE)
                                     : TextoFijo(ent.ABREV, sizeof ent.ABREV),
              0);
        const RectPixeles fila = RectCelda(g_, p_, p_.columnaIzquierda, f);
        Rellenar({fila.izq, fila.arriba, fila.izq + anchoVisible, fila.abajo}, ColorBlanco);
        const int grupoMarco = MarcoDeGrupo(e);
        for (int d = 0; d < nDias && d < MaxDias; ++d) {
            PreparaEntidad(e, d);
            caja_ = [&, d, fila](int m, int s) { return cajaFranja(m, d, s, fila.arriba, fila.abajo); };
            for (int s = primera; s < 2 * hasta_; s += paso_) {
                if (tipo_ != TIPO_GRUPO) {
                    int ses0 = -1, ses1 = -1;
                    if (usarBandas) {
                        if (tipo_ == TIPO_AULA) {
                            // Every row is visited and a later one may replace an earlier; only
                            // whether each frame holds something is used below.
                            for (int k = 0; k < FilasSesiones; ++k)
                                if (const int v = filas_[k][s]; v >= 0) (ListaSesiones[v].marco == 1 ? ses1 : ses0) = v;
                        } else {
                            ses0 = filas_[0][s];
                            ses1 = filas_[1][s];
                        }
                    }
                    const int t0 = textos_[s];
                    const int t1 = (t0 >= 0 && MarcoDeTexto(ListaTextosLibres[t0]) == 1) ? t0 : -1;
                    // Both frames hold sessions and the free text is in the second, so no empty
                    // box is needed. In other cases frame 0 is drawn even below a session, which
                    // then covers it.
                    if (t0 >= 0 && t1 >= 0 && ses0 >= 0 && ses1 >= 0) continue;
                    const Caja c0 = caja_(0, s);
                    if (c0.izq >= 0 && Visible(c0)) {
                        Marco(c0, ColorBlanco, ColorTextoGris, 1);
                        Marca(c0, s);
                        Cortes(s, c0);
                    }
                    if (ses1 < 0 && t1 < 0 && MarcoParticipa(1) && !SeSolapaConMarco0(s)) {
                        const Caja c1 = caja_(1, s);
                        if (c1.izq >= 0 && Visible(c1)) {
                            Marco(c1, ColorBlanco, ColorGranate, 1);
                            Marca(c1, s);
                        }
                    }
                } else {
                    const Caja c = caja_(grupoMarco, s);
                    if (c.izq < 0 || !Visible(c)) continue;
                    Marco(c, ColorBlanco, grupoMarco == 1 ? ColorGranate : ColorTextoGris, 1);
                    if (conf_.CeldaDia == d && conf_.CeldaFranja == s && conf_.CeldaEntidad == e &&
                        filas_[grupoMarco][s] < 0 && textos_[s] < 0)
                        Contorno(c, grupoMarco == 1 ? ColorGranate : ColorTextoGris, 3);
                    Marca(c, s);
                    Cortes(s, c);
                }
            }
            for (int k = 0; k < NumMarcos; ++k) {
                if (!MarcoParticipa(k)) continue;
                for (int s = primera; s < 2 * hasta_; s += paso_) {
                    const Caja c = caja_(k, s);
                    if (c.izq < 0) continue;
                    const int t = textos_[s];
                    const int tm = t >= 0 ? MarcoDeTexto(ListaTextosLibres[t]) : k;
                    Caja ct = caja_(tm, s);
                    // When the text's frame has no place for this slot, the text falls back on the
                    // box of the frame being painted.
                    if (ct.izq < 0) ct = c;
                    Sesiones(s, k, c, ct);
                }
            }
        }
    }
}

} // namespace

// These checks are what Pintor relies on: it dereferences p.conf on construction and reads the
// first width and height without testing them.
void DibujarHorario(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p) {
    if (!p.conf || g.anchos.empty() || g.altos.empty() || nHoras <= 0) return;
    Pintor(lista, g, p).Horario();
}

// g.vista has to be above 3 here, because Pintor takes its orientation from the view and not from
// the method called.
void DibujarCuadro(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p) {
    if (!p.conf || g.anchos.empty() || g.altos.empty() || nHoras <= 0) return;
    Pintor(lista, g, p).Cuadro();
}

void DibujarRejilla(ListaDibujo& lista, const GeometriaRejilla& g, const ParametrosDibujo& p) {
    if (g.vista > 3)
        DibujarCuadro(lista, g, p);
    else
        DibujarHorario(lista, g, p);
}
