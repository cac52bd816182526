/*
 * Counts how one teacher, group or room is placed in the current solution, turns the figures into
 * the summary text, and maps the rows of an entity table to ids. The counts come from the entity's
 * occupancy table and from a pass over the session list. They stay in half periods until
 * TextoResumen halves them for display.
 */
#include "solution/resumen.h"

#include "model/cuadros.h"
#include "model/idioma.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cstring>

void CalcularEstadisticas(int tipo, int indice, EstadisticasEntidad& e) {
    RegEntidad* lista = ListaDeTipo(tipo);
    // These checks come before the reset of e, so a bad index or a free slot leaves the caller's
    // figures alone. A missing occupancy table, tested after it, gives zeros throughout, sinPoner
    // included.
    if (!lista || indice < 0 || indice >= 1000 || lista[indice].id >= NINGUNO) return;
    e = {};
    const int* o = lista[indice].ocupacion;
    if (!o) return;
    const int capas = tipo == TIPO_AULA ? CapasAula : NumMarcos;
    const int franjas = std::min(2 * nHoras, 2 * MaxHoras);
    // Bands of the day begin at 0 and at every cut.
    bool empieza[2 * MaxHoras + 1] = {};
    bool acaba[2 * MaxHoras + 1] = {};
    empieza[0] = true;
    if (franjas > 0) acaba[franjas - 1] = true;
    for (int c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c > 0 && 2 * c < franjas) {
            // Cuts are in whole periods and slots in halves: a cut at 3 ends one band at slot 5
            // and starts the next at slot 6. Cuts at 0 or past the day are ignored.
            empieza[2 * c] = true;
            acaba[2 * c - 1] = true;
        }
    for (int d = 0; d < nDias && d < MaxDias; ++d) {
        int primera = 0, ultima = -1, ocupadas = 0, delDia = 0;
        for (int j = 0; j < franjas; ++j) {
            if (empieza[j]) {
                // Out-of-range start values let the first occupied slot set both ends; ultima
                // still at -1 marks a band with nothing in it, which adds nothing.
                primera = franjas + 1;
                ultima = -1;
                ocupadas = 0;
            }
            for (int l = 0; l < capas; ++l)
                if (o[l * FranjasPorMarco + d * nHoras * 2 + j] >= 0) {
                    ++ocupadas;
                    ++delDia;
                    primera = std::min(primera, j);
                    ultima = std::max(ultima, j);
                }
            if (acaba[j] && ultima >= 0) {
                // With slots 2, 3 and 6 occupied in one layer, the span is 6 - 2 + 1 = 5 and the
                // gaps are 5 - 3 = 2.
                e.permanencia += ultima - primera + 1;
                e.huecos += ultima - primera + 1 - ocupadas;
            }
        }
        e.puestas += delDia;
    }
    // HorasEntidad numbers the kinds differently: group is 1 and teacher 2. The floor at 0 covers
    // entities with more placed than their lines ask for.
    e.sinPoner = std::max(HorasEntidad(tipo == TIPO_GRUPO ? 1 : tipo == TIPO_PROFESOR ? 2 : 3, indice) - e.puestas, 0);
}

// A session counts once even if the entity is both its own and its chosen teacher or room. Groups
// have no chosen value to compare.
int ContarReasignadas(int tipo, int indice) {
    int n = 0;
    for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
        const RegSesion& s = ListaSesiones[i];
        switch (tipo) {
        case TIPO_PROFESOR:
            n += (s.profesor == indice || s.profesorElegido == indice) && s.profesorReasignado < VARIOS;
            break;
        case TIPO_GRUPO:
            n += s.grupo == indice && s.grupoReasignado < VARIOS;
            break;
        default:
            n += (s.aula == indice || s.aulaElegida == indice) && s.aulaReasignada < VARIOS;
            break;
        }
    }
    return n;
}

namespace {

std::string L(const char* clave, const char* porDefecto) {
    return TextoIdioma(clave, porDefecto);
}

// User text inside a format: a "%" of a name must not be read as a conversion.
std::string Literal(const char* s, std::size_t n) {
    std::string r;
    for (std::size_t i = 0; i < n && s[i]; ++i) {
        // A name such as "A%" becomes "A%%", which the formatter prints as a single sign.
        r += s[i];
        if (s[i] == '%') r += '%';
    }
    return r;
}

} // namespace

std::string TextoResumen(int vista, int indice, int& sesionActual) {
    const int tipo = (vista - 1) % 3 + 1;
    RegEntidad* lista = ListaDeTipo(tipo);
    if (!lista || indice < 0 || indice >= 1000) return {};
    EstadisticasEntidad e;
    CalcularEstadisticas(tipo, indice, e);
    const int reasignadas = ContarReasignadas(tipo, indice);
    if (vista <= 3)
        for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
            const RegSesion& s = ListaSesiones[i];
            const int propia = tipo == TIPO_PROFESOR ? s.profesor : tipo == TIPO_GRUPO ? s.grupo : s.aula;
            // No break here: later matches overwrite earlier ones, which is what leaves the
            // highest session.
            if (propia == indice) sesionActual = i;
        }
    const RegEntidad& ent = lista[indice];
    const std::string nombre =
        tipo == TIPO_PROFESOR ? Literal(ent.NOMBRE, sizeof ent.NOMBRE) : Literal(ent.ABREV, sizeof ent.ABREV);
    std::string f;
    // Half periods become periods, so 7 shows as 3.5; reassignments are a count of sessions and
    // are not halved.
    const double puestas = e.puestas / 2.0, sinPoner = e.sinPoner / 2.0, huecos = e.huecos / 2.0,
                 permanencia = e.permanencia / 2.0, reasig = reasignadas;
    std::string r;
    if (vista == 1) {
        f = L("SProfesor", "Profesor") + ": " + nombre + "\n" + L("SPuestas", "Puestas") + ": %.1f " + "   " +
            L("SSinPoner", "Sin poner") + ": %.1f " + "\n" + L("SHuecos", "Huecos") + ": %.1f " + "   " +
            L("SReasig", "Reasig") + " : %.1f " + "\n" + L("SPermanencia", "Permanencia") + ": %.1f ";
        // The values are matched to the conversions by position, so reordering the labels means
        // reordering this list too.
        r = FormatearTexto(f, {puestas, sinPoner, huecos, reasig, permanencia}, 199);
    } else if (vista == 4) {
        f = L("SProfesor", "Profesor") + ": " + nombre + "\n" + L("SPuestas", "Puestas") + ": %.1f " + "   " +
            L("SSinPoner", "Sin poner") + " :%.1f " + "\n" + L("SHuecos", "Huecos") + ": %.1f " + "   " +
            L("SReasig", "Reasig") + " : %.1f " + L("SPermanencia", "Permanencia") + " :%.1f " + "\n";
        r = FormatearTexto(f, {puestas, sinPoner, huecos, reasig, permanencia}, 199);
    } else {
        f = (tipo == TIPO_GRUPO ? L("SGrupo", "Grupo") : L("SAula", "Aula")) + ": " + nombre + "\n" +
            L("SPuestas", "Puestas") + ": %.1f " + "\n" + L("SSinPoner", "Sin poner") + ": %.1f " + "\n" +
            L("SReasig", "Reasig") + ": %.1f ";
        r = FormatearTexto(f, {puestas, sinPoner, reasig}, 199);
    }
    return r;
}

void ConstruirEntidadDeFila(int tipo, const std::vector<FilaEntidad>& filas) {
    std::fill(std::begin(EntidadDeFila), std::end(EntidadDeFila), -1);
    NumFilasCuadro = 0;
    for (const FilaEntidad& f : filas) {
        // Skipped rows leave no hole: teacher ids 4, "*", 7 give row 0 the id 4 and row 1 the id
        // 7. Groups keep their "*" row.
        if (tipo != TIPO_GRUPO && f.abrev == "*") continue;
        if (f.id < 0 || f.id >= 1000) continue;
        if (NumFilasCuadro >= 1000) break;
        EntidadDeFila[NumFilasCuadro++] = f.id;
    }
}
