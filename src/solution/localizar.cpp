/*
 * Converts between pixels of a drawn grid and timetable slots, in both directions. LocalizarPunto
 * finds the cell with CeldaBajo, settles the entity, compares the point with the slot positions in
 * the geometry and asks ContenidoEnMarco what lies there; PosicionDeFranja does the reverse
 * arithmetic. Views up to 3 show one entity with days across and slots downwards, while higher
 * views have an entity per row and all slots across. Both functions compute the scroll offset
 * alike, so a change to one must be made in the other.
 */
#include "solution/localizar.h"

#include "solution/edicion.h"

#include <algorithm>

namespace {

// Slots are half periods, so one grid step is 1 slot with half hours in use and 2 without.
int PasoVista() {
    return usarMediasHoras ? 1 : 2;
}

RegEntidad* ListaDeVista(int vista) {
    switch (TipoDeVista(vista)) {
    case 1:
        return ListaProfesores;
    case 2:
        return ListaGrupos;
    default:
        return ListaAulas;
    }
}

// Upper bound for an entity index; each case must count the list that ListaDeVista returns for the
// same type.
int VistaEnUso(int vista) {
    switch (TipoDeVista(vista)) {
    case 1:
        return NumProfesores;
    case 2:
        return NumGrupos;
    default:
        return NumAulas;
    }
}

// The grid cell (column, row) under the point; false outside the visible cells.
bool CeldaBajo(const GeometriaRejilla& g, const ParametrosDibujo& p, int x, int y, int& col, int& fila) {
    col = fila = -1;
    const int ultimaCol = UltimaColumnaVisible(g, p), ultimaFila = UltimaFilaVisible(g, p);
    // Cell 0 is the fixed header; the walk then jumps to the first scrolled column, so
    // columnaIzquierda = 4 visits 0, 4, 5 and so on. That value must be at least 1, or the walk
    // would not leave 0. Edges are inclusive, so on a shared edge the first cell visited wins.
    for (int c = 0; c <= ultimaCol && col < 0; c = (c == 0 ? p.columnaIzquierda : c + 1)) {
        RectPixeles r = RectCelda(g, p, c, 0);
        if (x >= r.izq && x <= r.der) col = c;
    }
    for (int f = 0; f <= ultimaFila && fila < 0; f = (f == 0 ? p.filaSuperior : f + 1)) {
        RectPixeles r = RectCelda(g, p, 0, f);
        if (y >= r.arriba && y <= r.abajo) fila = f;
    }
    return col >= 0 && fila >= 0;
}

// The session (or the free text's frame) of slot x of the entity in frame m; -1 none, -2 a free text.
int ContenidoEnMarco(const RegEntidad* lista, int e, int dia, int franja, int m) {
    const int x = dia * nHoras * 2 + franja;
    const int* oc = lista[e].ocupacion;
    if (!oc || x < 0 || x >= FranjasPorMarco) return -1;
    if (lista == ListaAulas) {
        // A room's layers are not time frames, so the session's own marco decides whether it
        // belongs to frame m. For teachers and groups layer m is frame m and is read directly
        // below.
        for (int n = 0; n < CapasAula; ++n) {
            int s = oc[n * FranjasPorMarco + x];
            if (s >= 0) {
                if (ListaSesiones[s].marco == m) return s;
            } else {
                int t = BuscarTextoEnCelda(dia, franja, lista, e);
                if (t >= 0 && MarcoDeTexto(ListaTextosLibres[t]) == m) return -2;
            }
        }
        return -1;
    }
    int s = oc[m * FranjasPorMarco + x];
    if (s >= 0) return s;
    int t = BuscarTextoEnCelda(dia, franja, lista, e);
    return (t >= 0 && MarcoDeTexto(ListaTextosLibres[t]) == m) ? -2 : -1;
}

} // namespace

bool LocalizarPunto(const GeometriaRejilla& g, const ParametrosDibujo& p, int vista, int& indiceEntidad,
                    RegConfCelda& conf, int marcoPedido, int x, int y) {
    int col = 0, fila = 0;
    if (!CeldaBajo(g, p, x, y, col, fila)) return false;
    const int paso = PasoVista();
    // Hours count from 1. If desde lies beyond nHoras, hasta ends up below it and no slot is
    // tried.
    const int desde = std::max(conf.HoraDesde, 1), hasta = std::min(std::max(conf.HoraHasta, desde), nHoras);
    RegEntidad* lista = ListaDeVista(vista);
    int dia = 0, franja = 0, marco = 0, sesion = -1;
    bool hallado = false;
    // Slots of frame m under the point, as (day, half period) pairs, tried in order.
    auto bajo = [&](int m, auto f) {
        if (vista <= 3) {
            // A point in the header column counts as the first day.
            const int d = col == 0 ? 0 : col - 1;
            const int primeraVisible = 2 * (desde - 1) + (p.filaSuperior - 1) * paso;
            const int ppf = primeraVisible < ColumnasGeometria ? g.posicionFranja[0][primeraVisible] : 0;
            // y1 is measured from just below the header, and ppf is the layout position of the
            // first visible slot. With a header of 20, ppf = 80 and a slot at 120 of size 40, y =
            // 70 gives y1 = 49, inside 40 to 79.
            const int y1 = y - (g.altos.empty() ? 0 : g.altos[0]) - 1;
            for (int s = 2 * (desde - 1); s < 2 * hasta; s += paso)
                if (g.posicionFranja[m][s] >= 0 && y1 >= g.posicionFranja[m][s] - ppf &&
                    y1 < g.posicionFranja[m][s] - ppf + g.tamanoFranja[m][s])
                    if (f(d, s)) return;
        } else {
            const int primera = 2 * (desde - 1);
            const int porDia = std::max(g.numHorasVista * (usarMediasHoras + 1), 1);
            const int colDia = (p.columnaIzquierda - 1) / porDia;
            // Turns the first visible column into a layout index, which has two slots per period
            // even without half hours. With 6 hours in view and a step of 2, column 9 is day 1
            // with remainder 2, so 12 + 2 * 2 = 16.
            const int primeraIndice = g.numHorasVista * 2 * colDia + ((p.columnaIzquierda - 1) % porDia) * paso;
            const int ppf = primeraIndice < ColumnasGeometria ? std::max(g.posicionFranja[0][primeraIndice], 0) : 0;
            const int x1 = x - (g.anchos.empty() ? 0 : g.anchos[0]) - 1;
            for (int d = 0; d < nDias; ++d)
                for (int s = primera; s < 2 * hasta; s += paso) {
                    // Layout indices count from the first hour in view, not from hour 1, hence the
                    // subtraction.
                    const int i = g.numHorasVista * 2 * d + s - primera;
                    if (i < 0 || i >= ColumnasGeometria || g.posicionFranja[m][i] < 0) continue;
                    if (x1 >= g.posicionFranja[m][i] - ppf && x1 < g.posicionFranja[m][i] - ppf + g.tamanoFranja[m][i])
                        if (f(d, s)) return;
                }
        }
    };
    int e = indiceEntidad;
    if (vista > 3) {
        const int r = (fila == 0 ? p.filaSuperior : fila) - 1;
        if (r < 0 || r >= 1000 || r >= NumFilasCuadro) return false;
        e = EntidadDeFila[r];
        // This changes even if the checks below then reject the point, whereas conf is written
        // only after a hit.
        indiceEntidad = e;
    } else if (col - 1 >= nDias)
        return false;
    if (e < 0 || e >= VistaEnUso(vista) || lista[e].id >= NINGUNO) return false;
    if (marcoPedido < 0) {
        // Empty slots are passed over, so the first frame with a session or a text under the point
        // wins. A text is a hit too, but leaves sesion at -1.
        for (int m = 0; m < NumMarcos && !hallado; ++m)
            bajo(m, [&](int d, int s) {
                int c = ContenidoEnMarco(lista, e, d, s, m);
                if (c == -1) return false;
                dia = d, franja = s, marco = m, sesion = c >= 0 ? c : -1;
                hallado = true;
                return true;
            });
        if (!hallado) {
            // With no content under the point, geometry alone finds the slot, and it is reported
            // in frame 0 whichever frame's layout was used.
            const int m0 = (vista == VISTA_GRUPO || vista == VISTA_GRUPOS) && lista[e].marco == 1 ? 1 : 0;
            bajo(m0, [&](int d, int s) {
                dia = d, franja = s, hallado = true;
                return true;
            });
            marco = 0;
        }
    } else {
        // A requested frame takes the first slot under the point, empty or not.
        marco = std::clamp(marcoPedido, 0, NumMarcos - 1);
        bajo(marco, [&](int d, int s) {
            dia = d, franja = s, hallado = true;
            int c = ContenidoEnMarco(lista, e, d, s, marco);
            sesion = c >= 0 ? c : -1;
            return true;
        });
    }
    if (!hallado) return false;
    conf.CeldaDia = dia;
    conf.CeldaFranja = franja;
    conf.CeldaMarco = marco;
    conf.CeldaEntidad = e;
    conf.CeldaSesion = sesion;
    return true;
}

bool PosicionDeFranja(const GeometriaRejilla& g, const ParametrosDibujo& p, int vista, int dia, int franja, int m,
                      int fila, int& x, int& y) {
    if (m < 0 || m >= NumMarcos || !p.conf) return false;
    const int paso = PasoVista();
    const int desde = std::max(p.conf->HoraDesde, 1);
    if (vista <= 3) {
        const int primeraVisible = 2 * (desde - 1) + (p.filaSuperior - 1) * paso;
        const int ppf = primeraVisible < ColumnasGeometria ? g.posicionFranja[0][primeraVisible] : 0;
        if (franja < 0 || franja >= ColumnasGeometria || g.posicionFranja[m][franja] < 0) return false;
        const RectPixeles r = RectCelda(g, p, dia + 1, 0);
        if (r.izq < 0) return false;
        x = r.izq;
        y = (g.altos.empty() ? 0 : g.altos[0]) + 1 + g.posicionFranja[m][franja] - ppf;
        // Refuses a slot scrolled off above the first visible one. With a header of 20 and ppf =
        // 80, a slot at 80 gives y = 21 and one at 40 gives -19. By then x and y have been
        // written, so they mean nothing after false.
        return y > (g.altos.empty() ? 0 : g.altos[0]);
    }
    const int primera = 2 * (desde - 1);
    const int porDia = std::max(g.numHorasVista * (usarMediasHoras + 1), 1);
    const int colDia = (p.columnaIzquierda - 1) / porDia;
    const int primeraIndice = g.numHorasVista * 2 * colDia + ((p.columnaIzquierda - 1) % porDia) * paso;
    const int ppf = primeraIndice < ColumnasGeometria ? std::max(g.posicionFranja[0][primeraIndice], 0) : 0;
    const int i = g.numHorasVista * 2 * dia + franja - primera;
    // A negative position marks a slot that is not drawn, and row 0 is the header.
    if (i < 0 || i >= ColumnasGeometria || g.posicionFranja[m][i] < 0 || fila < 1) return false;
    const RectPixeles r = RectCelda(g, p, 0, fila);
    if (r.arriba < 0) return false;
    x = (g.anchos.empty() ? 0 : g.anchos[0]) + 1 + g.posicionFranja[m][i] - ppf;
    y = r.arriba;
    return x > (g.anchos.empty() ? 0 : g.anchos[0]);
}
