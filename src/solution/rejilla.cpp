/*
 * Turns the start times and lengths of the slots into pixel positions, column widths and row
 * heights, and those into cell rectangles. DisponerRejilla must run first: it fills the
 * GeometriaRejilla that RectCelda, UltimaColumnaVisible and UltimaFilaVisible read together with
 * the scroll position. Views 1 to 3 have days across and hours down; those above 3 have the hours
 * of all days across. The readers add one pixel of grid line after each column and row.
 */
#include "solution/rejilla.h"

#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "model/cadenas.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

int Trunc(double x) {
    return static_cast<int>(x);
}
// Slots are half periods, two per hour; with half periods off only the even ones are visited.
int Paso() {
    return usarMediasHoras ? 1 : 2;
}
bool MarcoParticipa(int m) {
    return MarcoEnUso[m] && (usarBandas || m == 0);
}

// The hour label of a slot: its own text, or its start and end times.
std::string EtiquetaHora(int marco, int franja) {
    const RegHoraMarco& h = HorasMarco[marco][franja];
    std::string texto(h.TEXTO, strnlen(h.TEXTO, sizeof h.TEXTO));
    if (!texto.empty()) return texto;
    int hh = 0, mm = 0;
    const std::string hora(h.HORA, std::min<std::size_t>(h.largoHORA, strnlen(h.HORA, sizeof h.HORA)));
    // A time that cannot be read counts as 00:00. The end wraps at midnight: 08:30 and 55 minutes
    // give 08:30-09:25, 23:30 and 60 give 23:30-00:30.
    if (std::sscanf(hora.c_str(), "%d:%d", &hh, &mm) != 2 || hh < 0 || hh > 23 || mm < 0 || mm > 59) hh = mm = 0;
    const int dura = std::atoi(std::string(h.DURA, strnlen(h.DURA, sizeof h.DURA)).c_str());
    const int fin = (hh * 60 + mm + std::max(dura, 0)) % (24 * 60);
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d-%02d:%02d", hh, mm, fin / 60, fin % 60);
    return b;
}

int Duracion(int marco, int franja) {
    return HorasMarco[marco][franja].duracionMinutos;
}
int InicioFranja(int marco, int franja) {
    return HorasMarco[marco][franja].inicioMinutos;
}

// The most frequent length of the shown slots of frame 0; a whole or half hour when none is set.
int DuracionHabitual(int desde, int hasta) {
    std::map<int, int> cuenta;
    for (int s = 2 * (desde - 1); s < 2 * hasta && s < FranjasDia; s += Paso())
        if (Duracion(0, s) > 0) ++cuenta[Duracion(0, s)];
    // The map runs from short to long and only a higher count wins, so a tie goes to the shorter
    // length. The result is above 0, as the divisions in DisponerRejilla need.
    int mejor = usarMediasHoras ? 30 : 60, veces = 0;
    for (const auto& [minutos, n] : cuenta)
        if (n > veces) {
            mejor = minutos;
            veces = n;
        }
    return mejor;
}

// The widest abbreviation among the rows of the groups or rooms overview, as
// the row names are drawn.
double AnchoAbreviaturasFilas(const MedidorTexto& medidor, const FuenteTexto& fuente, int vista) {
    const RegEntidad* lista = vista == VISTA_GRUPOS ? ListaGrupos : ListaAulas;
    const int n = vista == VISTA_GRUPOS ? NumGrupos : NumAulas;
    double mayor = 0;
    // Rows without a valid entity are skipped. The width is in points, and the caller converts it
    // to pixels.
    for (int f = 0; lista && f < NumFilasCuadro && f < static_cast<int>(std::size(EntidadDeFila)); ++f) {
        const int e = EntidadDeFila[f];
        if (e < 0 || e >= n || lista[e].id >= NINGUNO) continue;
        const RegEntidad& ent = lista[e];
        mayor =
            std::max(mayor, medidor.AnchoTexto(fuente, std::string(ent.ABREV, strnlen(ent.ABREV, sizeof ent.ABREV))));
    }
    return mayor;
}

} // namespace

int MarcoActual = 0, DiaActual = 0, FranjaActual = 0;

// The last character of the fifth line marks the frame: the value 1, not the digit, means frame 1.
int MarcoDeTexto(const RegTextoLibre& t) {
    return t.lineas[4][25] == 1 ? 1 : 0;
}

// franja is a slot of frame 1, tested against the slots of frame 0; SeSolapaConMarco1 does the
// reverse.
bool SeSolapaConMarco0(int franja) {
    for (int x = 0; x < 2 * nHoras; x += Paso())
        if (SuperponenFranjas(1, franja, 0, x)) return true;
    return false;
}

bool SeSolapaConMarco1(int franja) {
    for (int x = 0; x < 2 * nHoras; x += Paso())
        if (SuperponenFranjas(0, franja, 1, x)) return true;
    return false;
}

// Also changes conf, whose shown hours stay limited for the caller. Positions are set first,
// because row heights and column widths come from the distances between them.
void DisponerRejilla(GeometriaRejilla& g, int vista, RegConfCelda& conf, int numFilasCuadro,
                     const MedidorTexto& medidor) {
    g.vista = vista;
    const FuenteTexto fuente = FuenteDeRanura(conf, RanuraTextos);
    conf.HoraHasta = std::min(conf.HoraHasta, nHoras);
    // Limited after HoraHasta, which bounds it; max keeps the upper limit of clamp from falling
    // below the lower one. With nHoras = 12, hours 0 to 14 become 1 to 12.
    conf.HoraDesde = std::clamp(conf.HoraDesde, 1, std::max(conf.HoraHasta, 1));
    const int desde = conf.HoraDesde, hasta = conf.HoraHasta;
    g.numHorasVista = std::max(hasta - desde + 1, 0);
    const int paso = Paso();
    const int medias = usarMediasHoras ? 1 : 0;
    g.anchoColumnaDia = conf.AnchoLinea + 20;
    if (g.anchoColumnaDia == 0) g.anchoColumnaDia = 100;
    // Points to pixels at 96 per inch: 12 points give 16.
    g.altoLineaFuente = Trunc(fuente.puntos * 96 / 72);
    const int lineas = std::clamp(conf.NumLineas, 1, 10);
    // A slot of the usual length gets a whole cell: periods of 55 minutes would
    // otherwise cut the last line of every cell.
    const int minutos = DuracionHabitual(desde, hasta);
    // Four lines of 15 pixels and a usual length of 55 minutes give 60 / 55, about 1.09 pixels per
    // minute.
    g.pixelesPorMinutoVertical = static_cast<float>(lineas * conf.AltoLinea) / static_cast<float>(minutos);
    g.pixelesPorMinutoHorizontal = static_cast<float>(g.anchoColumnaDia) / static_cast<float>(minutos);
    const bool cuadro = vista > 3;
    if (!cuadro) {
        g.numColumnas = nDias + 1;
        g.numFilas = g.numHorasVista * (medias + 1) + 1;
    } else {
        // The extra column holds the row names: 6 hours, 5 days and half periods give 6 * 5 * 2 +
        // 1 = 61.
        g.numColumnas = g.numHorasVista * nDias * (medias + 1) + 1;
        g.numFilas = numFilasCuadro + 1;
    }
    // -1 marks a slot with no place, which the lookups below test for.
    for (int m = 0; m < NumMarcos; ++m)
        for (int i = 0; i < ColumnasGeometria; ++i)
            g.posicionFranja[m][i] = g.tamanoFranja[m][i] = -1;
    g.anchos.assign(g.numColumnas, 0);
    g.altos.assign(g.numFilas, AltoFilaDefecto);
    const bool marco1 = usarBandas && MarcoEnUso[1];

    if (!cuadro) {
        // Pixels added so far to slots too short for one line. Later slots move down by them, or
        // they would overlap: with lines of 15, a slot of 10 pixels pushes the next ones 5 down.
        int extra = 0;
        for (int m = 0; m < NumMarcos; ++m) {
            if (!MarcoParticipa(m)) continue;
            for (int s = 0; s < 2 * nHoras && s < FranjasDia; s += paso) {
                g.posicionFranja[m][s] = Trunc(InicioFranja(m, s) * g.pixelesPorMinutoVertical + extra);
                int alto = Trunc(Duracion(m, s) * g.pixelesPorMinutoVertical);
                if (alto < conf.AltoLinea) {
                    extra += conf.AltoLinea - alto;
                    alto = conf.AltoLinea;
                }
                g.tamanoFranja[m][s] = alto;
            }
        }
        // Hour column: wide enough for the widest label of each frame.
        auto anchoEtiquetas = [&](int m) {
            double w = 10;
            for (int s = 2 * (desde - 1); s < 2 * hasta; s += paso) {
                std::string t = EtiquetaHora(m, s);
                if (t.empty()) t = "00:00-00:00";
                w = std::max(w, medidor.AnchoTexto(fuente, t) / PuntosPorPixel);
            }
            return static_cast<int>(std::ceil(w));
        };
        const int w0 = anchoEtiquetas(0);
        g.anchoEtiquetasHora = w0 + 2;
        if (!g.anchos.empty()) g.anchos[0] = marco1 ? w0 + anchoEtiquetas(1) + 10 : w0 + 10;
        for (int c = 1; c < g.numColumnas; ++c)
            g.anchos[c] = g.anchoColumnaDia - 1;
        // Rows follow the slots of frame 0.
        const int f = 2 * (desde - 1);
        auto pos = [&](int s) { return s < ColumnasGeometria ? g.posicionFranja[0][s] : -1; };
        int fila = 1;
        auto poner = [&](int alto) {
            if (fila < g.numFilas) g.altos[fila++] = std::max(alto, 1);
        };
        // The last shown slot has no next one: it takes its own height.
        auto diferencia = [&](int e, int paso0) {
            // e is the slot after the one measured. The distance between starts puts a break into
            // the row before it: starts at 0 and 65 give 65, even if the slot is 55 high.
            if (pos(e) >= 0 && e < 2 * nHoras) return pos(e) - pos(e - paso0);
            return g.tamanoFranja[0][e - paso0];
        };
        for (int e = f; fila < g.numFilas && e + paso < ColumnasGeometria; e += paso)
            poner(diferencia(e + paso, paso));
        if (marco1 && g.numFilas > 1) {
            const int e = 2 * (hasta - 1) + medias;
            const int sobra =
                (g.posicionFranja[1][e] + g.tamanoFranja[1][e]) - (g.posicionFranja[0][e] + g.tamanoFranja[0][e]);
            // The last row grows when frame 1 ends lower than frame 0: ends at 600 and 620 add 20.
            if (sobra > 0) g.altos[g.numFilas - 1] = g.tamanoFranja[0][e] + sobra;
        }
        if (conf.OcultarColumnaHoras && !g.anchos.empty()) g.anchos[0] = 0;
        return;
    }

    const int primera = 2 * (desde - 1);
    const int base = Trunc(InicioFranja(0, primera) * g.pixelesPorMinutoHorizontal);
    int inicioDia = 0;
    // Each day starts where the longest frame of the day before ended, plus the width of 10
    // minutes. Taking base away puts the first shown slot of frame 0 at 0.
    for (int d = 0; d < nDias; ++d) {
        int finDia = 0;
        for (int s = primera; s < 2 * hasta; s += paso)
            for (int m = 0; m < NumMarcos; ++m) {
                if (!MarcoParticipa(m)) continue;
                // Numbers the shown hours only, two slots each even with half periods off: with 6
                // hours shown, the third hour of day 1 is 12 + 4 = 16.
                const int i = g.numHorasVista * 2 * d + s - primera;
                if (i < 0 || i >= ColumnasGeometria) continue;
                int x = Trunc(InicioFranja(m, s) * g.pixelesPorMinutoHorizontal + inicioDia) - base;
                if (d > 0) x = Trunc(x + 10 * g.pixelesPorMinutoHorizontal);
                g.posicionFranja[m][i] = x;
                g.tamanoFranja[m][i] = Trunc(Duracion(m, s) * g.pixelesPorMinutoHorizontal);
                finDia = std::max(finDia, x + g.tamanoFranja[m][i]);
            }
        inicioDia = finDia;
    }
    if (!g.anchos.empty()) {
        g.anchos[0] = g.altoLineaFuente * (vista == VISTA_PROFES ? 15 : 4);
        // Abbreviations are written 5 pixels in; four line heights cut wide ones.
        if (vista != VISTA_PROFES) {
            const int texto =
                static_cast<int>(std::ceil(AnchoAbreviaturasFilas(medidor, fuente, vista) / PuntosPorPixel));
            g.anchos[0] = std::max(g.anchos[0], texto + 10);
        }
    }
    g.altos[0] = g.altoLineaFuente * (marco1 ? 3 : 2);
    for (int r = 1; r < g.numFilas; ++r)
        g.altos[r] = std::max(lineas * conf.AltoLinea - 1, 1);
    // Column c shows the c-th shown slot across the days; its width reaches the next one.
    auto pos = [&](int i) { return i >= 0 && i < ColumnasGeometria ? g.posicionFranja[0][i] : -1; };
    auto tam = [&](int i) { return i >= 0 && i < ColumnasGeometria ? g.tamanoFranja[0][i] : -1; };
    auto indice = [&](int c) { // column c (from 1) to its slot index
        // Must agree with the numbering used for the positions: with 6 hours and no half periods,
        // column 8 gives d = 1 and k = 1, so 12 + 2 = 14.
        const int porDia = g.numHorasVista * (medias + 1);
        const int d = (c - 1) / std::max(porDia, 1), k = (c - 1) % std::max(porDia, 1);
        return g.numHorasVista * 2 * d + k * paso;
    };
    for (int c = 1; c < g.numColumnas; ++c) {
        const int i = indice(c), j = c + 1 < g.numColumnas ? indice(c + 1) : -1;
        // The gap up to the next column belongs to this one, so breaks keep their width.
        const int w = (j >= 0 && pos(j) >= 0) ? pos(j) - pos(i) : tam(i);
        g.anchos[c] = std::max(w - 1, 1);
    }
    if (marco1 && g.numColumnas > 1) {
        const int j = indice(g.numColumnas - 1);
        // How much later the last slot starts in frame 1 than in frame 0; the last column widens
        // by it.
        const int sobra = pos(j) >= 0 && g.posicionFranja[1][j] >= 0 ? g.posicionFranja[1][j] - pos(j) : 0;
        if (sobra > 0) g.anchos[g.numColumnas - 1] += sobra;
    }
}

RectPixeles RectCelda(const GeometriaRejilla& g, const ParametrosDibujo& p, int col, int fila) {
    RectPixeles r;
    // Index 0 is fixed at 0 and the rest follow it from the scrolled one on: with widths 50, 99,
    // 99 and column 2 leftmost, column 2 starts at 51. Those scrolled out get -100000, far outside
    // the view.
    auto borde = [](const std::vector<int>& tam, int fija, int primera, int i) {
        int x = 0;
        if (i == 0) return 0;
        x = (tam.empty() ? 0 : tam[0]) + 1;
        for (int k = std::max(primera, fija); k < i && k < static_cast<int>(tam.size()); ++k)
            x += tam[k] + 1;
        return i < primera ? -100000 : x;
    };
    r.izq = borde(g.anchos, 1, p.columnaIzquierda, col);
    r.arriba = borde(g.altos, 1, p.filaSuperior, fila);
    r.der = r.izq + (col < static_cast<int>(g.anchos.size()) ? g.anchos[col] : 0);
    r.abajo = r.arriba + (fila < static_cast<int>(g.altos.size()) ? g.altos[fila] : 0);
    return r;
}

// The result may be cut by the edge, as the loop passes only columns that fit whole. With widths
// 50, 99, 99, 99, column 1 leftmost and 200 pixels, column 1 ends at 151 and column 2 would reach
// 251, so 2 is returned.
int UltimaColumnaVisible(const GeometriaRejilla& g, const ParametrosDibujo& p) {
    int x = (g.anchos.empty() ? 0 : g.anchos[0]) + 1, c = p.columnaIzquierda;
    while (c + 1 < g.numColumnas && x + g.anchos[c] + 1 < p.anchoVisible)
        x += g.anchos[c++] + 1;
    return std::min(c, g.numColumnas - 1);
}

int UltimaFilaVisible(const GeometriaRejilla& g, const ParametrosDibujo& p) {
    int y = (g.altos.empty() ? 0 : g.altos[0]) + 1, f = p.filaSuperior;
    while (f + 1 < g.numFilas && y + g.altos[f] + 1 < p.altoVisible)
        y += g.altos[f++] + 1;
    // Keeps the result on the last row when the scroll position lies past it.
    return std::min(f, g.numFilas - 1);
}
