/*
 * Turns the counts that ResumenPreferencias leaves in a flat array into the texts of a grid. The
 * patterns are cut and trimmed first; each period then yields four counts, written as two
 * "allowed/forbidden" pairs in neighbouring columns. Three heading rows and one hour column frame
 * the data, so period h of day d lands in row h + 3, columns 2d + 1 and 2d + 2.
 */
#include "entry/resumenpref.h"

#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"

#include <algorithm>
#include <cstdio>

namespace {

// At most 10 characters, without blanks at either end.
std::string Patron(const std::string& s) {
    // The cut comes before the trim, so leading blanks use up part of the 10 characters.
    std::string p = s.substr(0, 10);
    const auto a = p.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return p.substr(a, p.find_last_not_of(' ') - a + 1);
}

std::string Par(int permitidas, int prohibidas) {
    char b[32];
    std::snprintf(b, sizeof b, "%d/%d", permitidas, prohibidas);
    return b;
}

} // namespace

TablaResumenPref ResumenPref(int tipo, const std::string& asig, const std::string& prof, const std::string& grupo,
                             const std::string& aula) {
    // The counts cover the days and periods of the model's grids.
    const int dias = std::clamp(nDias, 0, MaxDias), horas = std::clamp(nHoras, 0, MaxHoras);
    // The max keeps one group of four even when the model has no days or no periods.
    std::vector<int> cuentas(static_cast<std::size_t>(4 * std::max(dias * horas, 1)), 0);
    ResumenPreferencias(Patron(asig).c_str(), Patron(grupo).c_str(), Patron(prof).c_str(), Patron(aula).c_str(), tipo,
                        cuentas.data());
    TablaResumenPref t;
    t.columnas = dias * 2 + 1;
    t.filas = horas + 3;
    t.celdas.assign(t.filas, std::vector<std::string>(t.columnas));
    t.columnaVisible.assign(t.columnas, true);
    t.celdas[1][0] = TextoIdioma("SHora", "Hora");
    for (int d = 0; d < dias; ++d) {
        t.celdas[0][2 * d + 1] = NombresDias[d];
        if (usarMediasHoras) {
            t.celdas[1][2 * d + 1] = "1\xAA/2";
            t.celdas[1][2 * d + 2] = "2\xAA/2";
        } else {
            t.columnaVisible[2 * d + 2] = false;
        }
        // The marks counted as allowed, then those counted as forbidden.
        t.celdas[2][2 * d + 1] = t.celdas[2][2 * d + 2] = ".p/xz";
    }
    for (int h = 0; h < horas; ++h) {
        char hora[16];
        std::snprintf(hora, sizeof hora, "%2d", h + 1);
        t.celdas[h + 3][0] = hora;
        for (int d = 0; d < dias; ++d) {
            // Days run outermost: with 8 periods, d = 1 and h = 2 start at 4 * (1 * 8 + 2) = 40.
            const int* c = &cuentas[static_cast<std::size_t>(4 * (d * horas + h))];
            t.celdas[h + 3][2 * d + 1] = Par(c[0], c[1]);
            t.celdas[h + 3][2 * d + 2] = Par(c[2], c[3]);
        }
    }
    return t;
}
