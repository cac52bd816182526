/*
 * Records hand moves as numbered steps and replays them backwards or forwards. Used entries sit
 * packed at the front of HistorialDeshacer, and the first one with paso -1 ends them. PasoDeshacer
 * is the number being recorded, while UltimoPasoDeshacer is a boundary: steps below it are in
 * effect, and those from it on can be redone. Undo and redo move only the boundary; the next
 * recording drops whatever lies beyond it.
 */
#include "solution/deshacer.h"

#include "model/cadenas.h"
#include "model/modelo.h"
#include "platform/interfaz.h"
#include "solution/edicion.h"

namespace {

// The array bound also ends the count, so a full history needs no end mark. The pointer is not
// tested here: callers must do it first.
int EntradasUsadas() {
    int n = 0;
    while (n < MaxDeshacer && HistorialDeshacer[n].paso != -1)
        ++n;
    return n;
}

void AvisarBotones() {
    Interfaz().EstadoDeshacer(PuedeDeshacer(), PuedeRehacer());
}

// The most recent recorded step below limite, -1 none.
int PasoAnterior(int limite) {
    int st = -1;
    // The highest number below limite wins, whatever the order of the entries: with steps 0, 0, 1
    // and 2 and limite 2 the answer is 1.
    for (int i = 0, n = EntradasUsadas(); i < n; ++i)
        if (HistorialDeshacer[i].paso < limite && HistorialDeshacer[i].paso > st) st = HistorialDeshacer[i].paso;
    return st;
}

// The first recorded step from limite on, -1 none.
int PasoSiguiente(int limite) {
    int st = -1;
    for (int i = 0, n = EntradasUsadas(); i < n; ++i) {
        int p = HistorialDeshacer[i].paso;
        // The lowest number from limite on wins: with steps 0 to 3 and limite 2 the answer is 2.
        if (p >= limite && (st < 0 || p < st)) st = p;
    }
    return st;
}

// Works in two passes, lifting every ring of the step before placing any, so two rings that
// swapped places do not meet in an occupied cell. For a move from 27 to 40, undo lifts the ring
// and places it at 27, and redo places it at 40. A negative position skips that half of the move.
void Reproducir(int st, bool deshacer) {
    const int n = EntradasUsadas();
    for (int i = 0; i < n; ++i) {
        const RegDeshacer& e = HistorialDeshacer[i];
        int quitar = deshacer ? e.posNueva : e.posAnterior;
        if (e.paso == st && e.sesion >= 0 && quitar >= 0) QuitarCadena(e.sesion);
    }
    for (int i = 0; i < n; ++i) {
        const RegDeshacer& e = HistorialDeshacer[i];
        int poner = deshacer ? e.posAnterior : e.posNueva;
        if (e.paso == st && e.sesion >= 0 && poner >= 0) PonerCadena(e.sesion, poner);
    }
}

} // namespace

void RegistrarPasoDeshacer(int sesion, int texto, int posNueva, int posAnterior) {
    if (!HistorialDeshacer) return;
    // Finds a step only after an undo. Further entries of the step being recorded find none, since
    // the boundary already lies just past it.
    const int descartar = PasoSiguiente(UltimoPasoDeshacer);
    if (descartar >= 0) {
        // Steps taken back are dropped; the entries of a step form one run at the end.
        int n = EntradasUsadas();
        int escrito = 0;
        for (int i = 0; i < n; ++i)
            if (HistorialDeshacer[i].paso < UltimoPasoDeshacer) HistorialDeshacer[escrito++] = HistorialDeshacer[i];
        // The freed tail must be marked unused, or EntradasUsadas would go on counting the old
        // entries.
        for (int i = escrito; i < n; ++i)
            HistorialDeshacer[i] = RegDeshacer{-1, 0, 0, 0, 0, 0};
        // Numbering resumes at the first dropped step. With steps 0 to 3 and two undone, the
        // boundary is 2, so steps 2 and 3 go and the new entry becomes step 2.
        PasoDeshacer = descartar;
    }
    const int libre = EntradasUsadas();
    if (libre >= MaxDeshacer) {
        AvisarBotones();
        return;
    }
    HistorialDeshacer[libre] = RegDeshacer{PasoDeshacer, EdicionEnCurso.vista, sesion, texto, posNueva, posAnterior};
    // The step counts as in effect from its first entry, even before CerrarPasoDeshacer is called.
    UltimoPasoDeshacer = PasoDeshacer + 1;
    AvisarBotones();
}

// Closing a step without entries leaves a gap in the numbers, which does no harm because the
// searches look for the nearest recorded step.
void CerrarPasoDeshacer() {
    ++PasoDeshacer;
}

bool PuedeDeshacer() {
    return HistorialDeshacer && PasoAnterior(UltimoPasoDeshacer) >= 0;
}

bool PuedeRehacer() {
    return HistorialDeshacer && PasoSiguiente(UltimoPasoDeshacer) >= 0;
}

bool Deshacer() {
    if (!HistorialDeshacer) return false;
    const int st = PasoAnterior(UltimoPasoDeshacer);
    if (st < 0) return false;
    Reproducir(st, true);
    // The boundary drops to the undone step itself, which makes it the next one to redo.
    UltimoPasoDeshacer = st;
    AvisarBotones();
    return true;
}

bool Rehacer() {
    if (!HistorialDeshacer) return false;
    const int st = PasoSiguiente(UltimoPasoDeshacer);
    if (st < 0) return false;
    Reproducir(st, false);
    // One past the step just replayed, so that it is again the first candidate for undo.
    UltimoPasoDeshacer = st + 1;
    AvisarBotones();
    return true;
}
