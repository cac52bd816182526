#include "checks/paragen.h"

#include "platform/texto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

RegHoraMarco HorasMarco[NumMarcos][FranjasDia] = {};
char EtiquetasDiaHora[NumMarcos][MaxDias][FranjasDia][LargoEtiqueta] = {};

namespace {

// Latin-1 half-period sign.
constexpr const char* MEDIA = "\xBD";

}  // namespace

// ---------------------------------------------------------------------------
// Time frames

void PonerHoraMarco(RegHoraMarco& r, std::string_view hora) {
    CopiarTexto(r.HORA, hora);
    r.largoHORA = static_cast<unsigned char>(std::strlen(r.HORA));
}

void PonerDuraMarco(RegHoraMarco& r, std::string_view dura) {
    CopiarTexto(r.DURA, dura);
    r.largoDURA = static_cast<unsigned char>(std::strlen(r.DURA));
}

void MarcosPorDefecto() {
    char texto[32];
    for (int m = 0; m < NumMarcos; ++m) {
        for (int r = 0; r < FranjasDia; ++r) {
            RegHoraMarco& h = HorasMarco[m][r];
            h = RegHoraMarco{};
            const bool segunda = r % 2 != 0;
            std::snprintf(texto, sizeof texto, "%d%s", r / 2 + 1, segunda ? MEDIA : "");
            CopiarTexto(h.N, texto);
            if (m == 0)
                std::snprintf(texto, sizeof texto, segunda ? "%02d:30" : "%02d:00", r / 2);
            else
                std::snprintf(texto, sizeof texto, segunda ? "%02d:45" : "%02d:30", r / 2);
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

}  // namespace

std::span<const ParametroConfig> ClavesConfig() { return kClaves; }

void ParametrosPorDefecto() {
    for (const ParametroConfig& p : kClaves)
        if (p.valor != &ponerEnterasEnMedias) *p.valor = p.defecto;
}

bool VersionCompatible(std::string_view version) {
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
    usarBandas = usarBandas ? 0 : 1;
    if (ListaGrupos)
        for (int i = 0; i < std::min(NumGrupos, MaxGrupos); ++i)
            if (ListaGrupos[i].marco > 0) {
                usarBandas = 1;
                break;
            }
    return usarBandas != 0;
}
