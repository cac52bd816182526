/*
 * Carries out copy, cut, paste and drop on the model, with the edited item shared between commands
 * through SesionEditada, TextoLibreEditado and EdicionSesion. Copy and cut load that item from a
 * cell, and paste places it through PonerSesionEditada; a drop does both in one call. When a cell
 * yields a session and a free text, the session takes precedence. Of the placement results, 2 is a
 * refusal and 6 makes the displaced sessions be placed again.
 */
#include "solution/comandos.h"

#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/generacion.h"
#include "engine/probar.h"
#include "model/cadenas.h"
#include "solution/deshacer.h"
#include "solution/edicion.h"

#include <cstring>

namespace {

// An index outside the array leaves the text already in EdicionSesion as it was.
void CopiarTextoEdicion() {
    if (TextoLibreEditado >= 0 && TextoLibreEditado < MaxTextosLibres)
        EdicionSesion.Texto = ListaTextosLibres[TextoLibreEditado];
}

} // namespace

void CopiarCelda(RegEntidad* lista, int entidad, int dia, int franja) {
    SesionEditada = SesionDeCelda(lista, entidad, dia, franja);
    TextoLibreEditado = BuscarTextoEnCelda(dia, franja, lista, entidad);
    if (SesionEditada >= 0)
        EstablecerSesionEditada(SesionEditada);
    else if (TextoLibreEditado >= 0)
        EstablecerTextoEditado(TextoLibreEditado);
}

void CortarCelda(RegEntidad* lista, int entidad, int dia, int franja) {
    SesionEditada = SesionDeCelda(lista, entidad, dia, franja);
    TextoLibreEditado = BuscarTextoEnCelda(dia, franja, lista, entidad);
    // Positions count half periods through the whole week, nHoras * 2 to a day. With nHoras 6, day
    // 2 and franja 3 give 2 * 12 + 3 = 27.
    const int celda = dia * nHoras * 2 + franja;
    int anterior = celda;
    // A current session takes the place of the one found in the cell, and its whole ring is
    // lifted.
    if (SesionActual >= 0 && SesionActual < MaxSesiones) {
        SesionEditada = SesionActual;
        // The origin has to be read while the ring is still placed, because the undo entry needs
        // it after the lift.
        anterior = OrigenCadena(SesionEditada);
        QuitarCadena(SesionEditada);
    } else if (SesionEditada >= 0) {
        anterior = OrigenCadena(SesionEditada);
        QuitarDeCelda(lista, entidad, dia, franja, SesionEditada);
    }
    if (SesionEditada >= 0) {
        EstablecerSesionEditada(SesionEditada);
        // The ring's own origin, so that undo puts it back whole even when the cell was its second period.
        if (anterior >= 0) {
            // A new position of -1 records a pure lift: undo only puts the ring back at anterior,
            // and redo only lifts it again.
            RegistrarPasoDeshacer(SesionEditada, -1, -1, anterior);
            CerrarPasoDeshacer();
        }
    } else if (TextoLibreEditado >= 0) {
        EstablecerTextoEditado(TextoLibreEditado);
        RegistrarPasoDeshacer(-1, TextoLibreEditado, -1, celda);
        CerrarPasoDeshacer();
    }
    SesionActual = SesionEditada;
}

int PegarEnCelda(int dia, int franja) {
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    EdicionSesion.Sesion = SesionEditada;
    CopiarTextoEdicion();
    if (EdicionSesion.Sesion < 0) return 1;
    const int o = DesplazamientoEnCadena(EdicionSesion.Sesion);
    // Moves the start back by the session's offset within its ring, so that this session lands on
    // the chosen cell: franja 5 with offset 2 starts the ring at 3. If that would fall before the
    // start of the day, franja is left alone.
    if (o > 0 && franja - o >= 0) franja -= o;
    const int r = PonerSesionEditada(dia, franja);
    // A refusal returns before SesionActual changes, so the current session stays the same.
    if (r == 2) return r;
    if (r == 6) GenerarOperacion(Operacion::PonerDesplazadas);
    SesionActual = SesionEditada;
    return r;
}

// Lifts the dragged item from its cell and tries to place it on the target, keeping enough of the
// old state to undo a refusal. The origin, the chosen rooms and the free text must therefore be
// saved before QuitarDeCelda runs.
int SoltarEnCelda(RegEntidad* lista, int entidad, int diaOrigen, int franjaOrigen, int dia, int franja) {
    int arrastrada = SesionDeCelda(lista, entidad, diaOrigen, franjaOrigen);
    int texto = BuscarTextoEnCelda(diaOrigen, franjaOrigen, lista, entidad);
    if ((dia == diaOrigen && franja == franjaOrigen) || (arrastrada < 0 && texto < 0)) return 0;
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    const int D = nHoras * 2;
    if (arrastrada >= 0 && D > 0) {
        // The drag may have begun on a later half period of the session, so the origin becomes the
        // session's own position. With 12 half periods a day, position 27 gives day 2 and franja
        // 3.
        const int p = ListaSesiones[arrastrada].posicion;
        if (p >= 0) {
            diaOrigen = p / D;
            franjaOrigen = p % D;
        }
        // Adds the dragged ring with its old position to the moves of the combination about to be
        // applied; a full list takes no entry.
        RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
        if (c.numMovimientos >= 0 && c.numMovimientos < MaxMovimientos)
            c.movimientos[c.numMovimientos++] = {UltimaDeCadena(arrastrada), -1, p};
    }
    // Both lookups are repeated because the origin may just have moved to the start of the
    // session.
    TextoLibreEditado = TextoLibreActual = BuscarTextoEnCelda(diaOrigen, franjaOrigen, lista, entidad);
    SesionEditada = SesionActual = SesionDeCelda(lista, entidad, diaOrigen, franjaOrigen);
    EdicionSesion.Sesion = SesionEditada;
    if (TextoLibreEditado >= 0) EdicionSesion.Texto = ListaTextosLibres[TextoLibreEditado];
    const int s = EdicionSesion.Sesion;
    int origen = -1;
    if (s >= 0) {
        origen = OrigenCadena(s);
        // Sessions with room VARIOS carry a chosen room that a placement may replace, so the
        // choice is kept aside for the refusal branch.
        RecorrerCadena(s, [](int m) {
            RegSesion& r = ListaSesiones[m];
            if (r.aula == VARIOS) r.aulaElegidaPrevia = r.aulaElegida;
            return false;
        });
    }
    // A copy by value, so the text survives its removal from the cell and can be stored again.
    const RegTextoLibre copiaTexto = EdicionSesion.Texto;
    QuitarDeCelda(lista, entidad, diaOrigen, franjaOrigen, SesionEditada);
    const int F = s >= 0 ? DesplazamientoEnCadena(s) : 0;
    // Same shift as in PegarEnCelda: the grabbed session, not the start of its ring, lands on the
    // target.
    if (s >= 0 && F > 0 && franja - F >= 0) franja -= F;
    const int r = PonerSesionEditada(dia, franja);
    // The drop was refused: the chosen rooms return first, then the ring goes back to its saved
    // origin, and last its state is written again.
    if (r == 2 && s >= 0) {
        RecorrerCadena(s, [](int m) {
            RegSesion& x = ListaSesiones[m];
            if (x.aula == VARIOS) x.aulaElegida = x.aulaElegidaPrevia;
            return false;
        });
        const unsigned char estado = ListaSesiones[s].estado;
        if (origen >= 0) PonerCadena(s, origen);
        // PonerCadena clears nothing of the state, but keep the ring's fixed or marked bits as they were.
        RecorrerCadena(s, [&](int m) {
            ListaSesiones[m].estado = estado;
            return false;
        });
        // With the ring back in place nothing remains to be edited, so the edited session is
        // cleared in all three places.
        EdicionSesion.Sesion = -1;
        SesionEditada = -1;
        EstablecerSesionEditada(-1);
    } else if (r == 2 && texto >= 0) {
        int t = ReservarTextoLibre();
        if (t >= 0) {
            ListaTextosLibres[t] = copiaTexto;
            // The text goes back to the cell it was dragged from, as a week position: day 1 and
            // franja 4 with 12 half periods a day give 16.
            ListaTextosLibres[t].franja = static_cast<int16_t>(diaOrigen * D + franjaOrigen);
            EstablecerTextoEditado(t);
            TextoLibreEditado = t;
        }
    } else if (r == 6)
        GenerarOperacion(Operacion::PonerDesplazadas);
    if (SesionEditada >= 0)
        EstablecerSesionEditada(SesionEditada);
    else if (TextoLibreEditado >= 0)
        EstablecerTextoEditado(TextoLibreEditado);
    return r;
}
