/*
 * Builds schools for the generation tests and judges the resulting timetable without asking the
 * engine whether it is right. GeneracionVacia must come first, since it empties the model and sets
 * the week that EscuelaFactible reads; LineaGen then adds lines, creating the names they need.
 * After a run, Conflictos compares the sessions with each other and with the grids, and
 * SesionesSinColocar counts what is missing. LiberarGeneracion ends the cycle by clearing the
 * options and hooks, which are global.
 */
#include "generacion_prueba.h"

#include "checks/numerar.h"
#include "checks/paragen.h"
#include "engine/generacion.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "fixtures/modelo_prueba.h"
#include "generacion/rejillas.h"
#include "model/cuadros.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <map>
#include <string_view>
#include <tuple>

namespace {

int Buscar(const RegEntidad* lista, int cuenta, const char* abrev) {
    for (int i = 0; i < cuenta; ++i)
        if (std::string_view(lista[i].ABREV) == abrev) return i;
    return -1;
}

} // namespace

void GeneracionVacia(int dias, int horas) {
    ReiniciarGeneracion();
    ModeloVacio();
    MarcosPorDefecto();
    nDias = dias;
    nHoras = horas;
    // The defaults come first because the lines below override some of them; called later, this
    // would undo those settings.
    ParametrosGeneracionPorDefecto();
    TipoGeneracion = 4;
    ModoCombinaciones = 0;
    MostrarCambios = 0;
    Potencia = 2;
    TiempoMaxSesion = 0;
    TiempoParada = 0;
    PreferIni = PreferFin = ContigIni = ContigFin = AlterIni = AlterFin = PonderIni = PonderFin = 0;
    MinSesProf = 0;
    ClavesPendientes = 1;
    PreguntarComprobar = 0;
    // A constant seed keeps the runs repeatable. The hooks below stand in for the data check, the
    // backup and the incidence table, so that a run needs no files for them.
    OpcionesMotor.semilla = 7;
    OpcionesMotor.comprobarDatos = [] { return 0; };
    OpcionesMotor.salvarRespaldo = [](const std::string&) { return true; };
    FijarEscritorIncidencias([](int, const std::string&, std::string&) { return true; });
}

void LiberarGeneracion() {
    ReiniciarGeneracion();
    // Tests install hooks that capture their own local variables by reference. They are dropped
    // here so that no later run can call one after those variables are gone.
    OpcionesMotor = {};
    LiberarArraysNumerar();
    FijarEscritorIncidencias(nullptr);
}

int LineaGen(const char* asig, const char* grup, const char* prof, const char* sesi, const char* aula) {
    bool hay = false;
    for (int k = 0; k < NumNombresAsig; ++k)
        hay = hay || std::string_view(ListaNombresAsig[k].ABREV) == asig;
    if (!hay) NuevoNombreAsig(asig);
    if (*grup && Buscar(ListaGrupos, NumGrupos, grup) < 0) NuevoGrupo(grup);
    // A teacher beginning with an asterisk is a pattern and not a name, so no record is made for
    // it; the same goes for rooms below. New teachers get the largest daily maximum, which keeps
    // that limit from making a school impossible.
    if (*prof && prof[0] != '*' && Buscar(ListaProfesores, NumProfesores, prof) < 0) {
        int t = NuevoProfesor(prof);
        ListaProfesores[t].MAXHDIA = MaxHoras;
    }
    if (*aula && aula[0] != '*' && Buscar(ListaAulas, NumAulas, aula) < 0) NuevaAula(aula);
    const int i = NuevaLinea(asig, grup, prof, aula);
    RegAsignatura& a = ListaAsignaturas[i];
    CopiarTexto(a.SESI, sesi);
    int horas = 0;
    for (const char* c = sesi; *c; ++c)
        horas += *c - '0';
    CopiarTexto(a.NHORAS, std::to_string(horas).c_str());
    a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
    a.TIPO = 'A';
    a.BANDAH = 255;
    return i;
}

void EscuelaFactible(int grupos, int ocupacion) {
    // A hidden timetable: at every period of the week, group g has class
    // with teacher (g + period) mod grupos when (g * 7 + period) mod 100 is
    // below the occupation; the periods of one pair of group and teacher
    // become the sessions of one line, one period each.
    const int periodos = nDias * nHoras;
    std::map<std::pair<int, int>, int> horas;
    // At any one period, (g + p) mod grupos gives each group a different teacher, so the hidden
    // timetable has no clash. For g = 1 and p = 2 the test value is 37 + 26 = 63: with four groups
    // and an occupation of 70, group 1 has teacher 3 then.
    for (int g = 0; g < grupos; ++g)
        for (int p = 0; p < periodos; ++p)
            if ((g * 37 + p * 13) % 100 < ocupacion) horas[{g, (g + p) % grupos}]++;
    // A line has at most one session a day.
    for (auto [clave, n] : horas) {
        const std::string grup = "G" + std::to_string(clave.first), prof = "P" + std::to_string(clave.second);
        // In a week of five days, seven periods become a line "11111" and a line "11", under
        // subject names that differ in their last number.
        for (int k = 0; n > 0; ++k) {
            const std::string asig =
                "A" + std::to_string(clave.first) + "_" + std::to_string(clave.second) + "_" + std::to_string(k);
            const int m = n < nDias ? n : nDias;
            LineaGen(asig.c_str(), grup.c_str(), prof.c_str(), std::string(m, '1').c_str());
            n -= m;
        }
    }
}

std::vector<std::string> Conflictos() {
    std::vector<std::string> fallos;
    std::map<std::tuple<char, int, int>, int> ocupada;
    std::map<std::pair<int, int>, int> enAula;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (s.linea < 0 || s.linea >= MaxAsignaturas || s.posicion < 0) continue;
        const int g = GrupoEfectivo(s), t = ProfesorEfectivo(s), r = AulaEfectiva(s);
        for (int R = 0; R < s.duracion; ++R) {
            const int x = s.posicion + R;
            for (auto [tipo, e] : {std::pair<char, int>{'G', g}, {'P', t}}) {
                if (e < 0) continue;
                // The first session at a time stays in the map, so a later one is reported
                // together with it. A grid cell holds one number, so either of the two may stand
                // there without a second report.
                auto [it, nueva] = ocupada.try_emplace({tipo, e, x}, i);
                if (!nueva)
                    fallos.push_back(std::string(1, tipo) + std::to_string(e) + " twice at " + std::to_string(x) +
                                     ": " + std::to_string(it->second) + ", " + std::to_string(i));
                const int* o = tipo == 'G' ? ListaGrupos[e].ocupacion : ListaProfesores[e].ocupacion;
                if (o[x] != i && o[x] != it->second)
                    fallos.push_back("session " + std::to_string(i) + " missing from its grid at " + std::to_string(x));
            }
            if (r >= 0) {
                // A capacity that is not positive counts as room for one session.
                const int c = CapacidadAula(ListaAulas[r].CUAD, s.posicion, s.duracion);
                if (++enAula[{r, x}] > (c > 0 ? c : 1))
                    fallos.push_back("room " + std::to_string(r) + " over capacity at " + std::to_string(x));
            }
        }
    }
    // And no cell holds a session that does not stand there.
    for (const CeldaSobrante& c : CeldasSobrantes())
        fallos.push_back(std::string(1, c.tipo) + std::to_string(c.entidad) + " holds " + std::to_string(c.sesion) +
                         " at " + std::to_string(c.franja) + " where it does not stand");
    return fallos;
}

// Counts sessions and not rings, so an unplaced lesson of two periods adds two.
int SesionesSinColocar() {
    int n = 0;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (s.linea >= 0 && s.linea < MaxAsignaturas && s.posicion < 0) ++n;
    }
    return n;
}
