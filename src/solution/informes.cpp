/*
 * Builds the column lists of the report grids and ties each grid to its scratch table and layout
 * kind. ColumnasInforme chooses a layout by kind, looks its titles up in the current language and
 * reads the global day and hour counts and the flexible-connection switch. A returned list is
 * therefore a snapshot: after the language or one of those globals changes, it has to be asked for
 * again.
 */
#include "solution/informes.h"

#include "model/idioma.h"
#include "model/modelo.h"

namespace {

std::string L(const char* clave, const char* porDefecto) {
    return TextoIdioma(clave, porDefecto);
}

// Each half is looked up under its own key, so a translated word is shared with the single-line
// titles; "~" then puts the second half on the title's second line.
std::string Dos(const char* c1, const char* d1, const char* c2, const char* d2) {
    return L(c1, d1) + "~" + L(c2, d2);
}

// Appends a column for all MaxDias x MaxHoras periods, whatever the size of the timetable; those
// past nDias or nHoras are only hidden, which keeps the number and order of columns fixed. For d =
// 1, k = 2 the field is "M3" and the title "M~3". The letters in dias must cover MaxDias.
void Periodos(std::vector<ColumnaInforme>& c) {
    static const char dias[] = "LMXJVSD";
    for (int d = 0; d < MaxDias; ++d)
        for (int k = 0; k < MaxHoras; ++k) {
            const std::string campo = std::string(1, dias[d]) + std::to_string(k + 1);
            c.push_back({campo, std::string(1, dias[d]) + "~" + std::to_string(k + 1), 2, d < nDias && k < nHoras});
        }
}

} // namespace

const InformeSolucion InformesSolucion[11] = {
    {"DBGridSinColocar", "SinColoc", RejillaInforme::SinColocar},
    {"DBGridColocadas", "Coloc", RejillaInforme::Colocadas},
    {"DBGridFijas", "Fijas", RejillaInforme::Sesiones},
    {"DBGridMarcadas", "Marcadas", RejillaInforme::Sesiones},
    {"DBGridReasig", "Reasig", RejillaInforme::Sesiones},
    {"DBGridNoProhib", "NoProhib", RejillaInforme::Sesiones},
    {"DBGridNoPref", "NoPrefer", RejillaInforme::Sesiones},
    {"DBGridNoAlter", "NoAlter", RejillaInforme::Sesiones},
    {"DBGridInfoProf", "InfoProf", RejillaInforme::InfoProf},
    {"DBGridProfDisp", "ProfDisp", RejillaInforme::ProfDisp},
    {"DBGridAulasDisp", "AulasDisp", RejillaInforme::AulasDisp},
};

std::vector<ColumnaInforme> ColumnasInforme(RejillaInforme r) {
    std::vector<ColumnaInforme> c;
    switch (r) {
    case RejillaInforme::SinColocar:
    case RejillaInforme::Colocadas:
    case RejillaInforme::Sesiones: {
        // Unplaced and placed sessions share one set of widths; the other reports give NUM 5
        // instead of 6 and ASIG 12 instead of 10.
        const bool otras = r == RejillaInforme::Sesiones;
        // With the switch off, CONFLEX and NIVELCON stay in the list as hidden columns.
        const bool flex = usarConexFlex != 0;
        c = {
            {"NUM", L("SNum", "N\xBA"), otras ? 5 : 6},
            {"ASIG", L("SAsig", "Asig."), otras ? 12 : 10},
            {"ASIGL", L("SAbrevLarga", "Abrev. larga"), 10},
            {"PROF", L("SProf", "Prof."), 12},
            {"PROFR", Dos("SProf", "Prof.", "SReasig", "Reasig"), 12},
            {"GRUP", L("SGrup", "Grup."), 12},
            {"GRUPR", Dos("SGrup", "Grup.", "SReasig", "Reasig"), 12},
            {"AULA", L("SAula", "Aula"), 12},
            {"AULAR", Dos("SAula", "Aula", "SReasig", "Reasig"), 12},
            {"SESION", L("SSesiones", "Sesiones"), 6},
            {"TIPO", L("STipo", "Tipo"), 6},
            {"CON", L("SConexion", "Conexi\xF3n"), otras ? 7 : 8},
            {"CONFLEX", Dos("SConex", "Conex", "SFlexible", "Flexible"), otras ? 7 : 8, flex},
            {"NIVELCON", Dos("SNivel", "Nivel", "SConexion", "Conexion"), otras ? 7 : 8, flex},
            {"DIAHORA", L("SDia", "Dia") + " (" + L("SHora", "Hora") + ")", 15},
        };
        break;
    }
    case RejillaInforme::InfoProf:
        c = {
            {"NUM", L("SNum", "N\xBA")},
            {"PROF", L("SProf", "Prof.")},
            {"NOMPROF", L("SNombre", "Nombre")},
            {"PUESTAS", L("SPuestas", "Puestas")},
            {"SINPONER", L("SSinPoner", "Sin poner")},
            {"HUECOS", L("SHuecos", "Huecos")},
            {"PERMANEN", L("SPermanencia", "Permanencia")},
            {"HDISPEXT", L("SHDispExt", "H.Disp.Exteriores")},
            {"MAXMIN", L("SMinSesProf", "Cumple Max/Min.Ses.Prof")},
        };
        break;
    case RejillaInforme::ProfDisp:
    case RejillaInforme::AulasDisp: {
        // Teachers and rooms share this shape and differ in field names and in the width of the
        // name; the period columns follow the three fixed ones.
        const bool prof = r == RejillaInforme::ProfDisp;
        c = {
            {"NUM", L("SNum", "N\xBA"), 4},
            {prof ? "PROF" : "AULA", prof ? L("SProf", "Prof.") : L("SAula", "Aula"), 14},
            {prof ? "NOMPROF" : "NOMAULA", L("SNombre", "Nombre"), prof ? 50 : 30},
        };
        Periodos(c);
        break;
    }
    }
    return c;
}
