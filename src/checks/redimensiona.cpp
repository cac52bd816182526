#include "checks/redimensiona.h"

#include "model/modelo.h"

#include <algorithm>

namespace {

// Re-lays one week of cells in place; `vacia` fills the cells that are new.
// Cells beyond the new week keep what they held.
template <typename T> void Relayout(T* celdas, int dias, int horas, T vacia) {
    T copia[FranjasPorMarco];
    std::copy(celdas, celdas + FranjasPorMarco, copia);
    const int anchoViejo = 2 * nHoras;
    const int anchoNuevo = 2 * horas;
    for (int d = 0; d < dias; ++d)
        for (int h = 0; h < anchoNuevo; ++h)
            celdas[d * anchoNuevo + h] = (d < nDias && h < anchoViejo) ? copia[d * anchoViejo + h] : vacia;
}

void RedimensionaEntidades(RegEntidad* lista, int cuenta, int dias, int horas) {
    if (!lista) return;
    for (int i = 0; i < cuenta; ++i) {
        RegEntidad& e = lista[i];
        Relayout<char>(e.CUAD, dias, horas, '.');
        if (e.ocupacion)
            for (int marco = 0; marco < NumMarcos; ++marco)
                Relayout<int>(e.ocupacion + marco * FranjasPorMarco, dias, horas, -1);
    }
}

} // namespace

void Redimensiona(int dias, int horas) {
    if (dias < 1 || dias > MaxDias || horas < 1 || horas > MaxHoras) return;
    // A layout outside the arrays cannot be read safely; nothing to keep then.
    if (nDias < 1 || nDias > MaxDias || nHoras < 1 || nHoras > MaxHoras) return;
    RedimensionaEntidades(ListaGrupos, std::min(NumGrupos, MaxGrupos), dias, horas);
    RedimensionaEntidades(ListaProfesores, std::min(NumProfesores, MaxProfesores), dias, horas);
    RedimensionaEntidades(ListaAulas, std::min(NumAulas, MaxAulas), dias, horas);

    if (!ListaTextosLibres) return;
    const int anchoViejo = 2 * nHoras;
    for (int i = 0; i < MaxTextosLibres; ++i) {
        RegTextoLibre& t = ListaTextosLibres[i];
        if (t.franja < 0) continue;
        const int dia = t.franja / anchoViejo;
        const int media = t.franja % anchoViejo;
        if (media >= 2 * horas || dia >= dias)
            t.franja = -1;
        else
            t.franja = static_cast<int16_t>(dia * 2 * horas + media);
    }
}
