#pragma once
// General parameters (the keys of table CONFIG), the intervals of the day, the
// two time frames and the logic of the general-parameters dialog's OK. Their
// tables are read and written by the document's reader (tablasdocumento.h).

#include "model/modelo.h"

#include <span>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Time frames

constexpr int FranjasDia = 2 * MaxHoras; // half-period slots of one day (40)
constexpr int LargoEtiqueta = 21;

// One half-period slot of a time frame. HORA and DURA keep their lengths
// beside them, as the preparation reads only that many characters.
struct RegHoraMarco {
    char N[4];      // label of the slot
    char TEXTO[21]; // free text of the slot
    unsigned char largoHORA;
    char HORA[10]; // start, "hh:mm"
    unsigned char largoDURA;
    char DURA[11]; // duration in minutes
    int inicioMinutos;
    int duracionMinutos;
};
static_assert(sizeof(RegHoraMarco) == 56);

extern RegHoraMarco HorasMarco[NumMarcos][FranjasDia];
extern char EtiquetasDiaHora[NumMarcos][MaxDias][FranjasDia][LargoEtiqueta];

// Store HORA / DURA and their length fields (cut to the field).
void PonerHoraMarco(RegHoraMarco& r, std::string_view hora);
void PonerDuraMarco(RegHoraMarco& r, std::string_view dura);
// The labels, starts and durations of a new document, in both frames.
void MarcosPorDefecto();

// Whether slot `franja` has a row in the time-frame tables: every slot below
// 2 x nHoras with half periods in use, else only the even ones.
bool FranjaMostrada(int franja);

// ---------------------------------------------------------------------------
// Intervals of the day

struct IntervalosDia {
    int num = 1;
    int limites[MaxIntervalos] = {};
};
// The rule: entry 0 is 0, and each cut k above 0 adds an interval whose end
// is 2 x cut k, entry k + 1 being the end of the day (2 x horas).
IntervalosDia CalcularIntervalos(const int cortes[6], int horas);
// NumIntervalos and LimitesIntervalos from Corte1..Corte6 and nHoras.
void ActualizarIntervalos();
// The cuts are set from the left: no cut 0 is followed by a cut above 0.
bool CortesAcumulados(const int cortes[6]);

// ---------------------------------------------------------------------------
// CONFIG

struct ParametroConfig {
    const char* clave; // column of CONFIG
    int* valor;
    int defecto;
    int minimo;
    int maximo;
};
// The keys in the order the writer stores them (after "version").
std::span<const ParametroConfig> ClavesConfig();
// Defaults of a new document; ponerEnterasEnMedias keeps its value.
void ParametrosPorDefecto();
// "ZARVIS-V" (any case) and a ninth character not below "2".
bool VersionCompatible(std::string_view version);

// ---------------------------------------------------------------------------
// The dialog's OK, without the dialog

struct ValoresParaGen {
    int dias = 5, horas = 6;
    int cortes[6] = {};
    int maxPrDia = 5, minPrDia = 2;
    bool mediasHoras = false, prGrAs = false, profIndet = false, aulaIndet = false, aulasAlter = false;
    bool conexFlex = false, macrosPref = false, noNuevos = false, nombresAsig = false, concierto = false;
    bool bandas = false;
};
// The controls as the dialog loads them from the globals.
ValoresParaGen ValoresActuales();

// Modal results of the dialog.
constexpr int PARAGEN_ACEPTADO = 1;
constexpr int PARAGEN_CERRAR = 2;
constexpr int PARAGEN_REPETIR = 3;

// Applies the values (the dialog has read its frame tables first) and returns
// PARAGEN_ACEPTADO, PARAGEN_CERRAR or PARAGEN_REPETIR. The ticks the data
// force on (indeterminate teacher or room, alternative rooms, flexible
// connections, half periods) are written back into `v`.
int AceptarParametros(ValoresParaGen& v);

// Every cell-and-page layout shows the periods 1 to nHoras.
void AjustarHorasConfCeldas();

// What the document stores of the general parameters and the time frames
// (CONFIG's keys, the frames' texts, starts, durations and labels), to tell
// whether anything of it changed in between.
std::string HuellaParametros();

// Toggling "Usar dos marcos horarios": returns the new state, which stays on
// while some group uses frame 1.
bool CambiarUsarBandas();
