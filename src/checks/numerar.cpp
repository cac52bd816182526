/*
 * Prepares the arrays the timetable engine works with and ranks the lines by how hard they are to
 * place. Numerar drives it: it allocates zeroed arrays, runs Pruebas, derives the load of each
 * group and the difficulty of each line, and sorts OrdenDificultad. After success the engine
 * arrays and that order stay allocated in the globals, while the relative loads are freed.
 */
#include "checks/numerar.h"

#include "checks/asignaclav.h"
#include "checks/conexiones.h"
#include "checks/pruebas.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

RegUsoAula* UsoAulas = nullptr;
int* AlumnosPorProfesor = nullptr;
int* HorasClaseProfesor = nullptr;
int* HorasClaseGrupo = nullptr;
int* HorasClaseAula = nullptr;
std::uint8_t* CargaGrupo = nullptr;
int NumUsoAulas = 0;
int NumAlumnosPorProfesor = 0;

float* CargaRelativaGrupo = nullptr;
float* CargaRelativaProfesor = nullptr;
float* CargaRelativaAula = nullptr;
float* CargaConexion = nullptr;
RegDificultad* OrdenDificultad = nullptr;

namespace {

// Nulling the pointer lets the same list be freed again without harm, which the reserving
// functions rely on when they start by freeing.
template <typename T> void LiberarLista(T*& p) {
    delete[] p;
    p = nullptr;
}

} // namespace

void LiberarArraysDificultad() {
    LiberarLista(CargaRelativaGrupo);
    LiberarLista(CargaRelativaProfesor);
    LiberarLista(CargaRelativaAula);
    LiberarLista(CargaConexion);
    LiberarLista(OrdenDificultad);
}

void LiberarArraysMotor() {
    LiberarLista(UsoAulas);
    LiberarLista(AlumnosPorProfesor);
    LiberarLista(HorasClaseProfesor);
    LiberarLista(HorasClaseGrupo);
    LiberarLista(HorasClaseAula);
    LiberarLista(CargaGrupo);
    // The counts describe arrays that are gone, so they return to zero with them.
    NumUsoAulas = NumAlumnosPorProfesor = 0;
}

void LiberarArraysNumerar() {
    LiberarArraysMotor();
    LiberarArraysDificultad();
}

// Grows with the number of sessions, the longest one, odd lengths and a bracketed group. With 5
// days and sessions 2 and 1: 2/5 = 0.4, plus 2 * 5 * 2 gives 20.4, times 10 for the odd length
// gives 204. A line without a record, or a week without days, gives 0.
float TerminoSesiones(int linea) {
    const RegAuxAsig* x = PtrAuxAsig(linea);
    if (!x || nDias <= 0) return 0.0f;
    int n = 0;
    while (n < 15 && x->sesiones[n] != 0)
        ++n;
    float t = static_cast<float>(n) / static_cast<float>(nDias);
    int m = 0;
    for (int i = 0; i < 7; ++i)
        m = std::max(m, static_cast<int>(x->sesiones[i]));
    t = t + static_cast<float>(m * nDias * 2);
    // One odd length is enough, and the factor is applied once however many there are.
    for (int i = 0; i < 14; ++i)
        if (x->sesiones[i] % 2 != 0) {
            t = t * 10.0f;
            break;
        }
    // Counts the characters from "(" to ")" with the opening one counted twice: "(12)" gives 5, so
    // the term is multiplied by 50.
    int p = 0;
    for (int i = 0; i < 14; ++i) {
        const unsigned char v = x->sesionesConex[i];
        if (v == '(') ++p;
        if (p != 0) ++p;
        if (v == ')') break;
    }
    if (p > 0) t = t * static_cast<float>(10 * p);
    return t;
}

// Both arguments are positions in OrdenDificultad, not line numbers. The result is negative when
// the first is easier.
int CompararDificultad(int i, int j) {
    const float a = OrdenDificultad[i].dificultad;
    const float b = OrdenDificultad[j].dificultad;
    if (a == b) return 0;
    return b > a ? -1 : 1;
}

void IntercambiarDificultad(int i, int j) {
    std::swap(OrdenDificultad[i], OrdenDificultad[j]);
}

// ---------------------------------------------------------------------------
// Numerar

namespace {

// The trailing () zeroes the elements. At least one is allocated, so an empty list still gets a
// valid pointer and null means failure alone.
template <typename T> bool ReservarLista(T*& p, int n, const char* palabra) {
    p = new (std::nothrow) T[static_cast<std::size_t>(std::max(n, 1))]();
    if (p) return true;
    AvisarMemoriaInsuficiente(palabra);
    return false;
}

void MostrarPaso(const char* paso) {
    EscribirEstadoPasajero(TextoIdioma("SOrganizando", "-Un momento... organizando") + paso);
}

void TerminarNumeracion() {
    EscribirEstado("");
    Interfaz().RelojArena(false);
}

// Stops at the first failure and leaves what was already allocated, which the next call frees
// before starting.
bool ReservarArraysMotor() {
    LiberarArraysMotor();
    if (!ReservarLista(UsoAulas, NumAulas + 5, "EN NUMERAR 6")) return false;
    NumUsoAulas = NumAulas + 5;
    if (!ReservarLista(AlumnosPorProfesor, NumProfesores, "EN NUMERAR 7")) return false;
    NumAlumnosPorProfesor = NumProfesores;
    return ReservarLista(HorasClaseProfesor, NumProfesores, "EN NUMERAR 8") &&
           ReservarLista(HorasClaseGrupo, NumGrupos, "EN NUMERAR 9") &&
           ReservarLista(HorasClaseAula, NumAulas, "EN NUMERAR 10") &&
           ReservarLista(CargaGrupo, NumGrupos, "EN NUMERAR 11");
}

bool ReservarArraysDificultad() {
    LiberarArraysDificultad();
    if (ReservarLista(CargaRelativaGrupo, NumGrupos + 5, "EN NUMERAR 1") &&
        ReservarLista(CargaRelativaProfesor, NumProfesores + 5, "EN NUMERAR 2") &&
        ReservarLista(CargaRelativaAula, NumAulas + 5, "EN NUMERAR 3") &&
        ReservarLista(CargaConexion, 1000, "EN NUMERAR 4") &&
        ReservarLista(OrdenDificultad, NumAsignaturas + 5, "EN NUMERAR 5"))
        return true;
    LiberarArraysDificultad();
    return false;
}

bool TieneAsterisco(const RegAsignatura& a) {
    for (const char* t : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
        if (std::strchr(t, '*')) return true;
    return false;
}

float Carga(const float* carga, int indice, int num) {
    return (carga && indice >= 0 && indice < num) ? carga[indice] : 0.0f;
}

// Must run before the sort, while position i of OrdenDificultad still belongs to line i. Hours
// needed over free slots set the base, with a steeper factor as they tighten: 4 over 10 gives 0.8,
// 6 over 10 gives 6, and 12 over 10 gives 24. Connection loads, the session term and the loads of
// group, teacher and room are added.
float Dificultad(int i) {
    const RegAsignatura& a = ListaAsignaturas[i];
    const float G = a.GRUP[0] == '\0' ? 0.0f : Carga(CargaRelativaGrupo, a.indGrupo, NumGrupos);
    float T =
        (a.PROF[0] == '\0' || a.PROF[0] == '*') ? 0.0f : Carga(CargaRelativaProfesor, a.indProfesor, NumProfesores);
    // VARIOS gets a fixed 0.5 in place of a looked-up load; the room below is treated alike.
    if (a.indProfesor == VARIOS) T = 0.5f;
    float R = (a.AULA0[0] == '\0' || TieneAsterisco(a)) ? 0.0f : Carga(CargaRelativaAula, a.indAula, NumAulas);
    if (a.indAula == VARIOS) R = 0.5f;
    float disp = static_cast<float>(OrdenDificultad[i].huecosDisponibles);
    // Avoids a division by zero; the ratio is then the line's whole need, which ranks it high.
    if (disp == 0.0f) disp = 1.0f;
    const float ratio = static_cast<float>(LeeMediasHoras(a.NHORAS)) / disp;
    float base;
    if (ratio >= 1.0f)
        base = 20.0f * ratio;
    else if (ratio >= 0.5f)
        base = 10.0f * ratio;
    else
        base = 2.0f * ratio;
    if (EsConexion(a.NCON)) base = base + CargaConexion[a.NCON];
    if (EsConexion(a.NCONFLEX)) base = base + 2.0f * CargaConexion[a.NCONFLEX];
    const float resto = TerminoSesiones(i) + G + T + R;
    return base + resto;
}

// CargaGrupo of every group: the sums of CargaPonderadaGrupo gathered in one
// pass over the lines instead of one pass per group.
void CargarGrupos() {
    std::vector<int> suma(static_cast<std::size_t>(std::max(NumGrupos, 0)), 0);
    std::unordered_set<long long> contadas; // (group, connection) already summed
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id >= NINGUNO || a.indGrupo < 0 || a.indGrupo >= NumGrupos) continue;
        if (a.indNombreAsig < 0 || a.indNombreAsig > NumNombresAsig || a.indNombreAsig >= MaxNombresAsig) continue;
        // Lines of one group in the same connection count once, through the first met. The key
        // joins both numbers: group 3 and connection 12 give 3012.
        if (a.NCON >= 0 && a.NCON <= MaxConexion &&
            !contadas.insert(static_cast<long long>(a.indGrupo) * 1000 + a.NCON).second)
            continue;
        suma[a.indGrupo] += ListaNombresAsig[a.indNombreAsig].POND * LeeMediasHoras(a.NHORAS);
    }
    for (int g = 0; g < NumGrupos; ++g) {
        const int divisor = HorasClaseGrupo[g];
        // The integer quotient plus 1 keeps loads from starting at zero: a sum of 50 over 20 hours
        // gives 3. A group without hours gets 1.
        CargaGrupo[g] = static_cast<std::uint8_t>(divisor <= 0 ? 1 : suma[g] / divisor + 1);
    }
}

} // namespace

// Returns 1 when the arrays are ready and 0 on failure. Once the hourglass is on, each failure
// path ends in TerminarNumeracion, which clears the status text and turns it off.
int Numerar() {
    if (!ActualizarTablasDerivadas()) return 0;
    MostrarPaso(" 1");
    Interfaz().RelojArena(true);

    if (!ReservarArraysMotor() || !ReservarArraysDificultad()) {
        TerminarNumeracion();
        return 0;
    }
    for (int k = 0; k < NumAsigProf; ++k)
        std::memset(ListaAsigProf[k].usos, 0, sizeof ListaAsigProf[k].usos);
    for (int i = 0; i < NumAsignaturas; ++i)
        OrdenDificultad[i].linea = i;

    // Runs after the arrays are zeroed and before anything reads them, since the group hours and
    // free slots used below are filled in between.
    if (!Pruebas()) {
        LiberarArraysNumerar();
        TerminarNumeracion();
        return 0;
    }
    MostrarPaso(" 2");
    CargarGrupos();
    for (int i = 0; i < NumAsignaturas; ++i)
        OrdenDificultad[i].dificultad = Dificultad(i);
    // From here a position no longer equals a line number; the line is found in the linea field,
    // which moves with its record.
    OrdenaShell(NumAsignaturas, CompararDificultad, IntercambiarDificultad);

    // The relative loads served only to compute the difficulties; OrdenDificultad is kept for
    // later steps.
    LiberarLista(CargaRelativaGrupo);
    LiberarLista(CargaRelativaProfesor);
    LiberarLista(CargaRelativaAula);
    LiberarLista(CargaConexion);
    // The status text stays for Apila; the hourglass is nested, so each step
    // restores its own.
    Interfaz().RelojArena(false);
    return 1;
}
