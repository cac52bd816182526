/*
 * Picks sessions, teachers and rooms out of the in-memory model, turns them into display text and
 * rewrites the database table of the chosen report. For a session report, EscribirInformeSesiones
 * takes the indices from SesionesInforme, which filters with CumpleInforme, and formats each one
 * with FilaDeSesion. The teacher and availability fills walk the entity lists directly but follow
 * the same order: open the connection, start the transaction, empty the table, prepare one INSERT,
 * run it per row and confirm last. Positions and durations count half periods, hence the divisions
 * by 2 before a figure is written.
 */
#include "solution/listados.h"

#include "engine/probar.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/textos.h"
#include "solution/resumen.h"
#include "solution/textocelda.h"

#include <algorithm>
#include <cstdio>

int RellenandoInforme = 0;
std::string ClaveOrdenInforme;
int TotalHuecosProf = 0;
float TotalPuestasProf = 0;
float TotalSinPonerProf = 0;

namespace {

struct DatosInforme {
    const char* clave;
    const char* tabla;
};
// Indexed by the numeric value of InformeSesiones, so the entries must keep the order of the enum;
// a swapped pair would write one report's sessions into another's table.
const DatosInforme Informes[NumInformesSesiones] = {
    {"sincolocar", "SinColoc"}, {"colocadas", "Coloc"},   {"fijas", "Fijas"},     {"libres", "Reasig"},
    {"marcadas", "Marcadas"},   {"noprohib", "NoProhib"}, {"nopref", "NoPrefer"}, {"noalter", "NoAlter"},
};

// A value from 0 to VARIOS - 1 is an index into an entity list; anything else is not taken as one.
bool Real(int v) {
    return v >= 0 && v < VARIOS;
}

// NINGUNO marks a number that was not given, so it becomes an empty text and not its numeric
// value.
std::string TextoDeNumero(int v) {
    if (v == NINGUNO) return {};
    return std::to_string(v);
}

std::string DecimalDeReal(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%1.1f", v); // the C locale: "." as decimal separator
    return b;
}

bool FalloDeListado(SentenciaSQL& st, std::string* error) {
    if (error) *error = st.Error();
    return false;
}

bool Vaciar(ConexionSQLite& con, const char* tabla, std::string* error) {
    if (!con.Abrir() || !con.VaciarTabla(tabla)) {
        if (error) *error = con.UltimoError();
        return false;
    }
    return true;
}

// Keeps an absent text apart from an empty one: the column gets NULL when escrito is false,
// whatever t holds.
void VincularTextoONulo(SentenciaSQL& st, int i, bool escrito, const std::string& t) {
    if (escrito)
        st.VincularTexto(i, t);
    else
        st.VincularNulo(i);
}

// First letter of the availability columns, indexed by day from Monday; X is Wednesday, since M is
// taken by Tuesday. A day index must stay below 7.
const char LetrasDias[] = "LMXJVSD";

} // namespace

const char* ClaveInforme(InformeSesiones i) {
    return Informes[static_cast<int>(i)].clave;
}

const char* TablaInforme(InformeSesiones i) {
    return Informes[static_cast<int>(i)].tabla;
}

// The key is compared exactly, case included, and i is left untouched when nothing matches.
bool InformeDeClave(const std::string& clave, InformeSesiones& i) {
    for (int k = 0; k < NumInformesSesiones; ++k)
        if (clave == Informes[k].clave) {
            i = static_cast<InformeSesiones>(k);
            return true;
        }
    return false;
}

// A null session record meets no condition. Every report except SinColoc and Reasig also requires
// the session to be placed.
bool CumpleInforme(InformeSesiones i, int s) {
    const RegSesion* p = PtrSesion(s);
    if (!p) return false;
    const bool puesta = p->posicion != -1;
    switch (i) {
    case InformeSesiones::SinColoc:
        return !puesta;
    case InformeSesiones::Coloc:
        return puesta;
    case InformeSesiones::Fijas:
        return (p->estado & 1) && puesta;
    case InformeSesiones::Reasig:
        return p->profesorReasignado < VARIOS || p->grupoReasignado < VARIOS || p->aulaReasignada < VARIOS;
    case InformeSesiones::Marcadas:
        return (p->estado & 2) && puesta;
    // NoProhib and NoPrefer run the same check at the session's current position and split its
    // negative results between them. The two sets of codes do not overlap, so a session falls in
    // at most one of these reports.
    case InformeSesiones::NoProhib: {
        if (!puesta) return false;
        const int r = ComprobarCondicionesSesion(*p, p->posicion);
        return r == -1 || r == -2 || r == -3 || r == -7;
    }
    case InformeSesiones::NoPrefer: {
        if (!puesta) return false;
        const int r = ComprobarCondicionesSesion(*p, p->posicion);
        return r == -4 || r == -5 || r == -6 || r == -8;
    }
    case InformeSesiones::NoAlter: {
        if (!puesta) return false;
        const RegAuxAsig* aux = PtrAuxAsig(p->linea);
        const int c = aux ? aux->sesionesAsigGrupo : 0;
        // Alternation is tested only for a count from 2 to nDias - 2: with 5 days that means 2 or
        // 3, so 1 or 4 is not listed. A line without auxiliary data counts as 0 and drops out too.
        if (c < 2 || c > nDias - 2) return false;
        return CompruebaAlternancia(*p, p->posicion, 2) <= 0;
    }
    }
    return false;
}

std::vector<int> SesionesInforme(InformeSesiones i) {
    std::vector<int> r;
    if (!ListaSesiones) return r;
    const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
    // Lines that have a first session of a block: their later sessions are not listed.
    std::vector<char> conPrimera(MaxAsignaturas, 0);
    // A separate first pass, so the filter below does not depend on the first part of a block
    // being stored before the others.
    for (int j = 0; j <= ultima; ++j) {
        const RegSesion& s = ListaSesiones[j];
        if (s.parte == 0 && s.linea >= 0 && s.linea < MaxAsignaturas) conPrimera[s.linea] = 1;
    }
    for (int j = 0; j <= ultima; ++j) {
        const RegSesion& s = ListaSesiones[j];
        if (s.linea == NINGUNO) continue;
        // A later part is hidden when its line has a part 0 anywhere, even if that first part does
        // not meet the report's condition. Without a part 0 the later parts are tested one by one,
        // so the block does not vanish from the report.
        if (s.parte > 0 && s.linea >= 0 && s.linea < MaxAsignaturas && conPrimera[s.linea]) continue;
        if (CumpleInforme(i, j)) r.push_back(j);
    }
    return r;
}

std::string TextoSesionBloque(const RegSesion& s) {
    // f is the length of one unit in half periods: 1 with half hours in use, otherwise 2. A
    // duration longer than a unit is taken as it is; otherwise the units from this part to the
    // last are counted. Part 1 of 3 with f = 2 gives (3 - 1) * 2 = 4, shown as 2.0.
    const int f = 2 - (usarMediasHoras ? 1 : 0);
    const int j = s.duracion > f ? s.duracion : (s.partes - s.parte) * f;
    return j > 0 ? DecimalDeReal(j / 2.0) : std::string();
}

std::string TextoDiaHora(int posicion) {
    if (posicion < 0 || nHoras <= 0) return ".......";
    // A position counts half periods through the week, nHoras * 2 per day. With nHoras = 6,
    // position 17 is day 1 and h = 5, shown as (5 + 2) / 2 = 3.5: periods are numbered from 1 and
    // .5 is the second half.
    const int dia = posicion / (nHoras * 2), h = posicion % (nHoras * 2);
    const char* nombre = dia < MaxDias ? NombresDias[dia] : "";
    return std::string(nombre) + " (" + DecimalDeReal((h + 2) / 2.0) + ")";
}

FilaInformeSesion FilaDeSesion(int s, int num) {
    FilaInformeSesion f;
    f.num = num;
    // This is the session's index in the model, not its place in the timetable, which goes into
    // diahora as text.
    f.posicion = s;
    const RegSesion* p = PtrSesion(s);
    if (!p) return f;
    if (p->nombreAsig >= 0 && p->nombreAsig < MaxNombresAsig && ListaNombresAsig) {
        f.conAsig = true;
        f.asig = ListaNombresAsig[p->nombreAsig].ABREV;
        f.asigl = ListaNombresAsig[p->nombreAsig].ABREV8;
    }
    // A real index in profesor wins over profesorElegido, and the room below follows the same
    // rule; reassigned values go to columns of their own.
    f.prof = Real(p->profesor) ? Abrev(ListaProfesores, MaxProfesores, p->profesor)
                               : Abrev(ListaProfesores, MaxProfesores, p->profesorElegido);
    f.profr = Abrev(ListaProfesores, MaxProfesores, p->profesorReasignado);
    f.grup = Abrev(ListaGrupos, MaxGrupos, p->grupo);
    f.grupr = Abrev(ListaGrupos, MaxGrupos, p->grupoReasignado);
    f.aula = Real(p->aula) ? Abrev(ListaAulas, MaxAulas, p->aula) : Abrev(ListaAulas, MaxAulas, p->aulaElegida);
    f.aular = Abrev(ListaAulas, MaxAulas, p->aulaReasignada);
    f.sesion = TextoSesionBloque(*p);
    if (p->tipo) f.tipo = std::string(1, p->tipo);
    if (const RegAsignatura* l = PtrAsig(p->linea)) {
        f.con = TextoDeNumero(l->NCON);
        f.conflex = TextoDeNumero(l->NCONFLEX);
        f.nivelcon = TextoDeNumero(l->NIVELCON);
    }
    f.diahora = TextoDiaHora(p->posicion);
    return f;
}

bool EscribirInformeSesiones(ConexionSQLite& con, InformeSesiones i, std::string* error) {
    const char* tabla = TablaInforme(i);
    if (!con.Abierta() && !con.Abrir()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    // Started before the table is emptied, so the deletion and the new rows are confirmed
    // together.
    TransaccionSQLite t(con);
    if (!Vaciar(con, tabla, error)) return false;
    SentenciaSQL st = con.Preparar(std::string("INSERT INTO ") + IdentificadorSQL(tabla) +
                                   " (NUM, POSICION, ASIG, ASIGL, PROF, PROFR, GRUP, GRUPR, AULA, AULAR, SESION, TIPO, "
                                   "CON, CONFLEX, NIVELCON, DIAHORA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!st.Valida()) return FalloDeListado(st, error);
    int n = 0;
    for (int s : SesionesInforme(i)) {
        const FilaInformeSesion f = FilaDeSesion(s, ++n);
        st.VincularEntero(1, f.num);
        st.VincularEntero(2, f.posicion);
        VincularTextoONulo(st, 3, f.conAsig, f.asig);
        VincularTextoONulo(st, 4, f.conAsig, f.asigl);
        // The order must match the columns from PROF to DIAHORA, which take parameters 5 to 16.
        // All 16 are bound again for each row, so no value of the previous one remains.
        const std::string* textos[] = {&f.prof,   &f.profr, &f.grup, &f.grupr,   &f.aula,     &f.aular,
                                       &f.sesion, &f.tipo,  &f.con,  &f.conflex, &f.nivelcon, &f.diahora};
        for (int k = 0; k < 12; ++k)
            st.VincularTexto(5 + k, *textos[k]);
        if (!st.Ejecutar()) return FalloDeListado(st, error);
    }
    if (!t.Confirmar()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    return true;
}

std::string MaxMinProfesor(int t) {
    const RegEntidad& e = ListaProfesores[t];
    const int f = 2 - (usarMediasHoras ? 1 : 0);
    int maxima = 0, minima = 100;
    // Adds up each day's load in the first time frame and keeps the extremes. A day without
    // sessions counts as 0, so one free day is enough to miss a minimum above 0.
    for (int d = 0; d < nDias && d < MaxDias; ++d) {
        int carga = 0;
        // Advancing by f reads one slot per unit, so a whole period is not counted once for each
        // of its halves.
        for (int s = 0; s < 2 * nHoras && s < 2 * MaxHoras; s += f) {
            const int o = e.ocupacion ? e.ocupacion[d * nHoras * 2 + s] : -1;
            const RegSesion* p = PtrSesion(o);
            if (p && p->tipo != 'G') carga += p->duracion;
        }
        maxima = std::max(maxima, carga);
        minima = std::min(minima, carga);
    }
    const std::string si = TextoIdioma("SSi", "Si"), no = TextoIdioma("SNo", "No");
    // The limits are multiplied by f to be in the same unit as the loads, and both are inclusive.
    // With f = 2 a maximum of 5 becomes 10, so a busiest day of 10 gives Si and one of 12 gives
    // No.
    return (e.MAXHDIA * f < maxima ? no : si) + " / " + (e.MINHDIA * f > minima ? no : si);
}

bool EscribirInfoProf(ConexionSQLite& con, std::string* error) {
    // Cleared before anything can fail, so a fill that stops early does not keep the totals of the
    // previous one.
    TotalHuecosProf = 0;
    TotalPuestasProf = TotalSinPonerProf = 0;
    if (!con.Abierta() && !con.Abrir()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    TransaccionSQLite t(con);
    if (!Vaciar(con, "InfoProf", error)) return false;
    SentenciaSQL st = con.Preparar("INSERT INTO InfoProf (NUM, PROF, NOMPROF, PUESTAS, SINPONER, HUECOS, PERMANEN, "
                                   "HDISPEXT, MAXMIN) VALUES (?,?,?,?,?,?,?,?,?)");
    if (!st.Valida()) return FalloDeListado(st, error);
    for (int i = 0; i < NumProfesores && i < MaxProfesores && ListaProfesores; ++i) {
        const RegEntidad& e = ListaProfesores[i];
        if (e.id == NINGUNO) continue;
        EstadisticasEntidad x;
        CalcularEstadisticas(TIPO_PROFESOR, i, x);
        // The integer total drops an odd half for each teacher: 3 half periods of gaps add 1 here,
        // while column HUECOS gets 1.5.
        TotalHuecosProf += x.huecos / 2;
        TotalPuestasProf += x.puestas / 2.0f;
        TotalSinPonerProf += x.sinPoner / 2.0f;
        // Numbered by list index, so entries skipped as not in use leave jumps in NUM.
        st.VincularEntero(1, i + 1);
        st.VincularTexto(2, e.ABREV);
        st.VincularTexto(3, e.NOMBRE);
        st.VincularReal(4, x.puestas / 2.0);
        st.VincularReal(5, x.sinPoner / 2.0);
        st.VincularReal(6, x.huecos / 2.0);
        st.VincularReal(7, x.permanencia / 2.0);
        // Periods of the week outside the teacher's stay: 5 days of 6 periods and a stay of 20
        // half periods give 30 - 10 = 20.
        st.VincularReal(8, nDias * nHoras - x.permanencia / 2);
        st.VincularTexto(9, MaxMinProfesor(i));
        if (!st.Ejecutar()) return FalloDeListado(st, error);
    }
    if (!t.Confirmar()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    return true;
}

namespace {
// A period is free when neither of its half slots holds a session in any of the layers; a null
// table counts as free. With nHoras = 6, d = 1 and k = 2 read slots 16 and 17 of each layer.
// Nothing is range-checked, so d must be below nDias and k below nHoras.
bool Libres(const int* o, int capas, int d, int k) {
    if (!o) return true;
    for (int l = 0; l < capas; ++l)
        for (int h = 0; h < 2; ++h)
            if (o[l * FranjasPorMarco + d * nHoras * 2 + 2 * k + h] >= 0) return false;
    return true;
}
} // namespace

bool PeriodoLibreProfesor(int t, int d, int k) {
    return Libres(ListaProfesores[t].ocupacion, NumMarcos, d, k);
}

bool PeriodoLibreAula(int r, int d, int k) {
    return Libres(ListaAulas[r].ocupacion, 6, d, k);
}

bool EscribirDisponibilidad(ConexionSQLite& con, bool profesores, std::string* error) {
    const char* tabla = profesores ? "ProfDisp" : "AulasDisp";
    if (!con.Abierta() && !con.Abrir()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    TransaccionSQLite t(con);
    if (!Vaciar(con, tabla, error)) return false;
    const int dias = std::min(nDias, MaxDias), horas = std::min(nHoras, MaxHoras);
    std::string sql =
        std::string("INSERT INTO ") + tabla + (profesores ? " (NUM, PROF, NOMPROF" : " (NUM, AULA, NOMAULA");
    std::string valores = "?,?,?";
    // Column names and placeholders grow in the same loop and so stay paired. Two days of two
    // periods give L1, L2, M1, M2 and seven parameters in all.
    for (int d = 0; d < dias; ++d)
        for (int k = 0; k < horas; ++k) {
            sql += ", " + std::string(1, LetrasDias[d]) + std::to_string(k + 1);
            valores += ",?";
        }
    SentenciaSQL st = con.Preparar(sql + ") VALUES (" + valores + ")");
    if (!st.Valida()) return FalloDeListado(st, error);
    RegEntidad* lista = profesores ? ListaProfesores : ListaAulas;
    const int num = profesores ? std::min(NumProfesores, MaxProfesores) : std::min(NumAulas, MaxAulas);
    for (int i = 0; i < num && lista; ++i) {
        const RegEntidad& e = lista[i];
        if (e.id == NINGUNO) continue;
        st.VincularEntero(1, i + 1);
        st.VincularTexto(2, e.ABREV);
        st.VincularTexto(3, e.NOMBRE);
        int c = 4;
        // Days and periods must be visited in the order that built the statement, because c only
        // counts up. A busy period is written as empty text, not NULL.
        for (int d = 0; d < dias; ++d)
            for (int k = 0; k < horas; ++k) {
                const bool libre = profesores ? PeriodoLibreProfesor(i, d, k) : PeriodoLibreAula(i, d, k);
                st.VincularTexto(c++, libre ? "D" : "");
            }
        if (!st.Ejecutar()) return FalloDeListado(st, error);
    }
    if (!t.Confirmar()) {
        if (error) *error = con.UltimoError();
        return false;
    }
    return true;
}
