/*
 * Keeps the general parameters, the intervals of the day and the two time frames in globals, and
 * applies the values of the parameters dialog to them. ValoresActuales copies the globals into a
 * ValoresParaGen, and AceptarParametros takes it back through numbered steps, storing options,
 * forcing on those the data use, rebuilding the intervals and resizing the week. The kClaves table
 * drives both the defaults and the first part of HuellaParametros. LimitesIntervalos depends on
 * the cuts and on nHoras, so ActualizarIntervalos has to follow a change to either.
 */
#include "checks/paragen.h"

#include "checks/asignaclav.h"
#include "checks/error.h"
#include "checks/redimensiona.h"
#include "model/cadenas.h"
#include "model/confcelda.h"
#include "model/idioma.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/interfaz.h"

#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

RegHoraMarco HorasMarco[NumMarcos][FranjasDia] = {};
char EtiquetasDiaHora[NumMarcos][MaxDias][FranjasDia][LargoEtiqueta] = {};

namespace {

// Latin-1 half-period sign.
constexpr const char* MEDIA = "\xBD";

} // namespace

// ---------------------------------------------------------------------------
// Time frames

void PonerHoraMarco(RegHoraMarco& r, std::string_view hora) {
    // The length is measured on the stored copy, not on `hora`, so a text cut to the field still
    // gets a length that matches what HORA holds.
    CopiarTexto(r.HORA, hora);
    r.largoHORA = static_cast<unsigned char>(std::strlen(r.HORA));
}

void PonerDuraMarco(RegHoraMarco& r, std::string_view dura) {
    CopiarTexto(r.DURA, dura);
    r.largoDURA = static_cast<unsigned char>(std::strlen(r.DURA));
}

namespace {
constexpr int PrimeraHoraPorDefecto = 8;
} // namespace

// Slot r belongs to period r / 2 + 1, and odd slots are its second half. In frame 0, slot 0 gets
// "1", 08:00 and 60 minutes, and slot 1 gets "1\xBD", 08:30 and 30 minutes. The longest slot
// label, "20\xBD", just fills N[4] with its terminator.
void MarcosPorDefecto() {
    char texto[32];
    for (int m = 0; m < NumMarcos; ++m) {
        for (int r = 0; r < FranjasDia; ++r) {
            RegHoraMarco& h = HorasMarco[m][r];
            // Resetting the whole record also clears TEXTO and the two minute fields, which the
            // rest of the loop does not set.
            h = RegHoraMarco{};
            const bool segunda = r % 2 != 0;
            std::snprintf(texto, sizeof texto, "%d%s", r / 2 + 1, segunda ? MEDIA : "");
            CopiarTexto(h.N, texto);
            // A school day starts at eight: one-hour periods from 08:00, not from midnight.
            const int hora = (PrimeraHoraPorDefecto + r / 2) % 24;
            if (m == 0)
                std::snprintf(texto, sizeof texto, segunda ? "%02d:30" : "%02d:00", hora);
            else
                std::snprintf(texto, sizeof texto, segunda ? "%02d:45" : "%02d:30", hora);
            PonerHoraMarco(h, texto);
            PonerDuraMarco(h, segunda ? "30" : "60");
            for (int d = 0; d < MaxDias; ++d) {
                std::snprintf(texto, sizeof texto, "%d-%d%s", d + 1, r / 2 + 1, segunda ? MEDIA : "");
                CopiarTexto(EtiquetasDiaHora[m][d][r], texto);
            }
        }
    }
}

bool FranjaMostrada(int franja) {
    // The clamp keeps the result within FranjasDia even if nHoras is out of range. With nHoras 6,
    // slots 0 to 11 are shown with half periods in use, and 0, 2, 4, 6, 8 and 10 without them.
    const int horas = std::clamp(nHoras, 0, MaxHoras);
    return franja >= 0 && franja < 2 * horas && (usarMediasHoras || franja % 2 == 0);
}

// ---------------------------------------------------------------------------
// Intervals of the day

IntervalosDia CalcularIntervalos(const int cortes[6], int horas) {
    IntervalosDia r;
    std::fill(std::begin(r.limites), std::end(r.limites), -1);
    r.limites[0] = 0;
    r.num = 1;
    for (int k = 1; k <= 6; ++k) {
        if (cortes[k - 1] > 0) {
            ++r.num;
            r.limites[k] = 2 * cortes[k - 1];
            r.limites[k + 1] = 2 * horas;
        }
    }
    // Without any cut the single interval still ends with the day.
    if (r.num == 1) r.limites[1] = 2 * horas;
    return r;
}

void ActualizarIntervalos() {
    const int cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
    const IntervalosDia r = CalcularIntervalos(cortes, nHoras);
    NumIntervalos = r.num;
    std::copy(std::begin(r.limites), std::end(r.limites), LimitesIntervalos);
}

// For each cut at 0, looks for a later one of 1 or more: 3, 0, 5 is refused, while 3, 5, 0 and six
// zeros pass.
bool CortesAcumulados(const int cortes[6]) {
    for (int k = 0; k < 5; ++k)
        if (cortes[k] == 0)
            for (int j = k + 1; j < 6; ++j)
                if (cortes[j] >= 1) return false;
    return true;
}

// ---------------------------------------------------------------------------
// CONFIG keys

namespace {

// Each row gives the key, the global it stands for, its default and its smallest and largest
// value. The order matters: the writer follows it and HuellaParametros lists the values in it, so
// a new key needs its place chosen with care.
const ParametroConfig kClaves[] = {
    {"nDias", &nDias, 5, 1, MaxDias},
    {"nHoras", &nHoras, 6, 1, MaxHoras},
    {"Corte1", &Corte1, 0, 0, MaxHoras},
    {"Corte2", &Corte2, 0, 0, MaxHoras},
    {"Corte3", &Corte3, 0, 0, MaxHoras},
    {"Corte4", &Corte4, 0, 0, MaxHoras},
    {"Corte5", &Corte5, 0, 0, MaxHoras},
    {"Corte6", &Corte6, 0, 0, MaxHoras},
    {"maxPrDia", &maxPrDia, 5, 0, MaxHoras},
    {"minPrDia", &minPrDia, 2, 0, MaxHoras},
    {"usarMediasHoras", &usarMediasHoras, 0, 0, 1},
    {"ponerEnterasEnMedias", &ponerEnterasEnMedias, 0, 0, 1},
    {"usarPrGrAs", &usarPrGrAs, 0, 0, 1},
    {"usarProfIndet", &usarProfIndet, 0, 0, 1},
    {"usarAulaIndet", &usarAulaIndet, 0, 0, 1},
    {"usarConexFlex", &usarConexFlex, 0, 0, 1},
    {"UsarMacrosPref", &UsarMacrosPref, 0, 0, 1},
    {"NoNuevosNomasgProfGrupAula", &NoNuevosNomasgProfGrupAula, 0, 0, 1},
    {"usarAulasAlter", &usarAulasAlter, 0, 0, 1},
    {"usarBandas", &usarBandas, 0, 0, 1},
    {"usarNombresAsig", &usarNombresAsig, 0, 0, 1},
    {"usarConcierto", &usarConcierto, 0, 0, 1},
};

} // namespace

std::span<const ParametroConfig> ClavesConfig() {
    return kClaves;
}

void ParametrosPorDefecto() {
    // The exception is recognised by the address of its global, so renaming the key in the table
    // would not affect it.
    for (const ParametroConfig& p : kClaves)
        if (p.valor != &ponerEnterasEnMedias) *p.valor = p.defecto;
}

bool VersionCompatible(std::string_view version) {
    // The size is tested first because version[8] is read last: "zarvis-v2" passes, while a text
    // of eight characters is refused before the ninth is touched.
    return version.size() >= 9 && IgualesSinMayusculas(version.substr(0, 8), "ZARVIS-V") && version[8] >= '2';
}

// ---------------------------------------------------------------------------
// The dialog's values

ValoresParaGen ValoresActuales() {
    ValoresParaGen v;
    v.dias = nDias;
    v.horas = nHoras;
    const int cortes[6] = {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6};
    std::copy(std::begin(cortes), std::end(cortes), v.cortes);
    v.maxPrDia = maxPrDia;
    v.minPrDia = minPrDia;
    v.mediasHoras = usarMediasHoras != 0;
    v.prGrAs = usarPrGrAs != 0;
    v.profIndet = usarProfIndet != 0;
    v.aulaIndet = usarAulaIndet != 0;
    v.aulasAlter = usarAulasAlter != 0;
    v.conexFlex = usarConexFlex != 0;
    v.macrosPref = UsarMacrosPref != 0;
    v.noNuevos = NoNuevosNomasgProfGrupAula != 0;
    v.nombresAsig = usarNombresAsig != 0;
    v.concierto = usarConcierto != 0;
    v.bandas = usarBandas != 0;
    return v;
}

bool CambiarUsarBandas() {
    // The switch is flipped first and then forced back on if a group has marco above 0, so trying
    // to turn it off leaves it on as long as such a group exists. Without a group list the plain
    // toggle stands.
    usarBandas = usarBandas ? 0 : 1;
    if (ListaGrupos)
        for (int i = 0; i < std::min(NumGrupos, MaxGrupos); ++i)
            if (ListaGrupos[i].marco > 0) {
                usarBandas = 1;
                break;
            }
    return usarBandas != 0;
}

// ---------------------------------------------------------------------------
// The dialog's OK

namespace {

// Counts the non-empty room names of the line; two or more make it a line with alternative rooms,
// which AceptarParametros marks as VARIOS.
int SalasLinea(const RegAsignatura& a) {
    int n = 0;
    for (const char* s : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
        if (s[0]) ++n;
    return n;
}

bool CondicionUsada(const CodigoCondicion& c) {
    // The last element of the code is left out of the test, so a value there alone does not count
    // as a condition in use.
    for (int i = 0; i < LargoCondicion - 1; ++i)
        if (c[i]) return true;
    return false;
}

bool HayMacrosEn(const RegEntidad* lista, int cuenta, int capacidad) {
    // A list that is not allocated has no macros, and the count is capped by the table's capacity
    // so that the loop stays inside it.
    if (!lista) return false;
    for (int i = 0; i < std::min(cuenta, capacidad); ++i)
        if (CondicionUsada(lista[i].condicion)) return true;
    return false;
}

// The sessions that a smaller week would leave outside: their start, or their
// last half period, read in the current layout, falls beyond the new week.
std::vector<int> SesionesFuera(int dias, int horas) {
    std::vector<int> r;
    const int ancho = 2 * nHoras;
    for (int k = 0; k <= UltimaSesion; ++k) {
        const RegSesion* s = PtrSesion(k);
        if (!s || s->posicion < 0) continue;
        const int dia = s->posicion / ancho;
        // A duration below 1 is counted as one half period, so the last slot never falls before
        // the start.
        const int ultima = s->posicion % ancho + std::max<int>(s->duracion, 1) - 1;
        if (dia >= dias || ultima >= 2 * horas) r.push_back(k);
    }
    return r;
}

} // namespace

void AjustarHorasConfCeldas() {
    for (auto& vista : ConfCeldas)
        for (RegConfCelda& c : vista) {
            c.HoraDesde = 1;
            c.HoraHasta = nHoras;
        }
}

std::string HuellaParametros() {
    std::string h;
    // The zero byte after each text keeps neighbours apart, so "ab" followed by "c" differs from
    // "a" followed by "bc". strnlen stops at the field's width even when no terminator is found.
    auto texto = [&h](const char* t, std::size_t ancho) { h.append(t, strnlen(t, ancho)).push_back('\0'); };
    for (const ParametroConfig& p : kClaves)
        h += std::to_string(*p.valor) + ',';
    for (const auto& marco : HorasMarco)
        for (const RegHoraMarco& r : marco) {
            texto(r.N, sizeof r.N);
            texto(r.TEXTO, sizeof r.TEXTO);
            texto(r.HORA, sizeof r.HORA);
            texto(r.DURA, sizeof r.DURA);
            h += static_cast<char>(r.largoHORA);
            h += static_cast<char>(r.largoDURA);
        }
    for (const auto& marco : EtiquetasDiaHora)
        for (const auto& dia : marco)
            for (const auto& e : dia)
                texto(e, LargoEtiqueta);
    return h;
}

// Values are stored as the steps advance and are not rolled back: when a later step returns
// PARAGEN_REPETIR or PARAGEN_CERRAR, the options and cuts already written stay in the globals. The
// new days and hours are held in locals until step 8, because the session test and the resize need
// the old week.
int AceptarParametros(ValoresParaGen& v) {
    // 1. What is stored at once.
    int* const cortesGlobales[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
    for (int k = 0; k < 6; ++k)
        *cortesGlobales[k] = std::clamp(v.cortes[k], 0, MaxHoras);
    maxPrDia = std::clamp(v.maxPrDia, 0, MaxHoras);
    minPrDia = std::clamp(v.minPrDia, 0, MaxHoras);
    usarMediasHoras = v.mediasHoras;
    usarPrGrAs = v.prGrAs;
    const int dias = std::clamp(v.dias, 1, MaxDias);
    const int horas = std::clamp(v.horas, 1, MaxHoras);

    // 2-3. The lines' rooms are resolved again; what the lines use ticks its option.
    const int lineas = std::min(NumAsignaturas, MaxAsignaturas);
    // BuscaAbrev is given the list but no count, so the count is pointed at the rooms before the
    // loop looks any of them up.
    CuentaBusqueda = &NumAulas;
    for (int i = 0; i < lineas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.indAula = SalasLinea(a) >= 2 ? VARIOS : BuscaAbrev(ListaAulas, a.AULA0, NINGUNO);
        if (a.indAula == VARIOS) v.aulaIndet = true;
        if (a.indProfesor == VARIOS) v.profIndet = true;
        if (a.NCONFLEX < VARIOS) v.conexFlex = true;
    }
    usarProfIndet = v.profIndet;
    usarAulaIndet = v.aulaIndet;
    usarAulasAlter = v.aulasAlter;
    usarConexFlex = v.conexFlex;
    usarBandas = v.bandas;
    // This second pass comes after the ticks are copied, so that an unticked option cannot hide
    // data that use it. It is also where alternative rooms are forced on, which is then copied
    // back to `v`.
    for (int i = 0; i < lineas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (SalasLinea(a) >= 2) usarAulasAlter = 1;
        if (a.indAula == VARIOS) usarAulaIndet = 1;
        if (a.indProfesor == VARIOS) usarProfIndet = 1;
        if (a.NCONFLEX < VARIOS) usarConexFlex = 1;
    }
    v.aulasAlter = usarAulasAlter != 0;

    // 4. Macros are on while any condition code is in use.
    UsarMacrosPref = v.macrosPref;
    bool macros = HayMacrosEn(ListaProfesores, NumProfesores, MaxProfesores) ||
                  HayMacrosEn(ListaGrupos, NumGrupos, MaxGrupos) || HayMacrosEn(ListaAulas, NumAulas, MaxAulas);
    // The lines are only searched when no teacher, group or room has a condition, and the search
    // ends at the first one found.
    for (int i = 0; i < lineas && !macros; ++i)
        macros = CondicionUsada(ListaAsignaturas[i].condicion);
    if (macros) UsarMacrosPref = 1;
    v.macrosPref = UsarMacrosPref != 0;
    NoNuevosNomasgProfGrupAula = v.noNuevos;
    usarNombresAsig = v.nombresAsig;
    usarConcierto = v.concierto;

    // 5. Cuts set from the left.
    if (!CortesAcumulados(v.cortes)) {
        MensajeIdioma("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda", TituloAtencion,
                      MB_OK | MB_ICONWARNING);
        return PARAGEN_REPETIR;
    }
    // 6.
    ActualizarIntervalos();

    // 7. Half periods cannot be switched off while something uses them.
    if (!usarMediasHoras) {
        switch (UsaMediasHoras()) {
        case 1:
            MensajeIdioma("SAsigMediasHoras",
                          "Se ha encontrado alguna asignatura que utiliza medias horas.\\n No se puede cambiar esta "
                          "opci\xF3n.",
                          TituloAtencion, MB_OK | MB_ICONWARNING);
            break;
        case 2:
            MensajeIdioma("SSesEnMedio",
                          "Se han encontrado sesiones puestas en medias horas.\\n No se puede cambiar esta opci\xF3n.",
                          TituloAtencion, MB_OK | MB_ICONWARNING);
            break;
        case 3:
            MensajeIdioma("STextEnMedio",
                          "Se ha encontrado textos libres puestos en medias horas.\\n No se puede cambiar esta "
                          "opci\xF3n.",
                          TituloAtencion, MB_OK | MB_ICONWARNING);
            break;
        default:
            goto sinMedias;
        }
        // The option goes back on in both the global and `v`, and the dialog closes here, so a new
        // week asked for at the same time is not applied.
        usarMediasHoras = 1;
        v.mediasHoras = true;
        return PARAGEN_CERRAR;
    }
sinMedias:

    // 8. A new week.
    if (dias != nDias || horas != nHoras) {
        if (dias < nDias || horas < nHoras) {
            const std::vector<int> fuera = SesionesFuera(dias, horas);
            if (!fuera.empty()) {
                if (MensajeIdioma("SQuitarSesiones", "Se han quitar\xE1n algunas sesiones.", TituloAtencion,
                                  MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                    return PARAGEN_CERRAR;
                for (int k : fuera)
                    if (ListaSesiones[k].posicion >= 0) QuitarCadena(k);
            }
        }
        // The resize receives the new size as arguments while nDias and nHoras still describe the
        // old one. The intervals and cell layouts read nHoras, so they are refreshed only after
        // the assignments.
        Redimensiona(dias, horas);
        nDias = dias;
        nHoras = horas;
        ActualizarIntervalos();
        AjustarHorasConfCeldas();
        DatosModificados = 1;
    }

    // 9-10. The time frames are checked with the names resolved again.
    LimpiarErrores();
    ClavesPendientes = 1;
    ActualizarTablasDerivadas();
    ComprobarMarcos();
    // The error texts are joined into one message, one per row, and the dialog stays open. A week
    // changed in step 8 is kept.
    if (HayErrores) {
        std::string texto;
        for (const RegError& e : LeerErrores())
            texto += e.TEXTO + "\n";
        Mensaje(texto, TituloAtencion, MB_OK | MB_ICONWARNING);
        return PARAGEN_REPETIR;
    }
    return PARAGEN_ACEPTADO;
}
