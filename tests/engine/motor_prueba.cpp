/*
 * Puts the engine's global state into known test values, builds small timetables in the model's
 * global lists, and reads the occupancy grids back to check or compare them. MotorVacio has to run
 * first, because it empties the model and allocates the arrays; teachers, lines and rings are then
 * added, and Colocar places the rings. Incidences raised meanwhile collect in one static list that
 * lasts until the next MotorVacio. LiberarMotor ends the cycle.
 */
#include "motor_prueba.h"

#include "checks/numerar.h"
#include "engine/arbol.h"
#include "engine/azar.h"
#include "engine/combinaciones.h"
#include "engine/estadogeneracion.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
std::vector<std::pair<int, std::string>>& Capturadas() {
    static std::vector<std::pair<int, std::string>> v;
    return v;
}
} // namespace

void MotorVacio() {
    ModeloVacio();
    ParametrosGeneracionPorDefecto();
    // Set after the defaults so that these values win over whatever the two calls above leave.
    TipoGeneracion = 4;
    ModoCombinaciones = 0;
    Potencia = 1;
    EstadoGeneracion = EN_CURSO;
    ModoPoner = 1;
    SesionEnCurso = 0;
    RepasoEnCurso = 0;
    GeneracionParada = 0;
    NumCombinaciones = 0;
    OperacionGeneracion = Operacion::PonerTodas;
    SoloSalirGeneracion = 0;
    VerBGenerar = VerBParar = VerBSigSes = VerBSalir = 0;
    MomentoParada = 0.0;
    FijarTextoEstadoGeneracion("");
    ReiniciarCachesGeneracion();
    ReiniciarAvisoIncidencias();
    IniciarAzarSemilla(1);

    LiberarArraysNumerar();
    UsoAulas = new RegUsoAula[MaxAulas + 5]();
    NumUsoAulas = MaxAulas + 5;
    AlumnosPorProfesor = new int[MaxProfesores]();
    NumAlumnosPorProfesor = MaxProfesores;
    // Allocated without (), so its elements start indeterminate and the loop must write each one.
    HorasClaseProfesor = new int[MaxProfesores];
    for (int i = 0; i < MaxProfesores; ++i)
        HorasClaseProfesor[i] = 1000;
    CargaGrupo = new std::uint8_t[MaxGrupos];
    std::memset(CargaGrupo, 1, MaxGrupos);
    // Deleting null is harmless, so this works both after LiberarMotor, which leaves null, and
    // after a set-up that was never released.
    delete[] ListaAuxAsig;
    ListaAuxAsig = new RegAuxAsig[MaxAsignaturas + 5]();

    Capturadas().clear();
    // Keeps only the first text for each line: a second incidence on a captured line is dropped
    // but still reported as written.
    FijarEscritorIncidencias([](int linea, const std::string& texto, std::string&) {
        for (auto& [l, t] : Capturadas())
            if (l == linea) return true;
        Capturadas().emplace_back(linea, texto);
        return true;
    });
}

void LiberarMotor() {
    LiberarArraysNumerar();
    delete[] ListaAuxAsig;
    ListaAuxAsig = nullptr;
    FijarEscritorIncidencias(nullptr);
}

int Profesor(const char* abrev) {
    int t = NuevoProfesor(abrev);
    ListaProfesores[t].MAXHDIA = MaxHoras;
    return t;
}

int Linea(const char* asig, const char* grup, const char* prof, const char* aula) {
    bool existe = false;
    for (int k = 0; k < NumNombresAsig; ++k)
        existe |= std::strcmp(ListaNombresAsig[k].ABREV, asig) == 0;
    // Lines of the same subject share one name entry, so a test may call this repeatedly with one
    // abbreviation.
    if (!existe) NuevoNombreAsig(asig);
    return NuevaLinea(asig, grup, prof, aula);
}

// Three parts with indices 5, 6, 7 are linked 5 -> 7, 7 -> 6, 6 -> 5; a single part points to
// itself. `partes` must be at least 1, since the first element is returned.
int Cadena(int linea, int partes, int duracion) {
    std::vector<int> v;
    for (int k = 0; k < partes; ++k)
        v.push_back(NuevaSesion(linea, duracion, k, partes));
    // lowest -> highest -> highest - 1 -> ... -> lowest
    for (std::size_t k = 0; k < v.size(); ++k)
        ListaSesiones[v[k]].siguiente = k == 0 ? v.back() : v[k - 1];
    return v.front();
}

void Colocar(int sesion, int posicion) {
    PonerCadena(sesion, posicion);
    // A failed ASSERT returns from Colocar only; the calling test goes on with the ring unplaced.
    ASSERT_GE(ListaSesiones[sesion].posicion, 0) << "session " << sesion << " at " << posicion;
}

void Marcar(char* cuadro, int desde, int n, char marca) {
    // Cells past the end of the frame are dropped: starting at its last slot with n = 3 marks one
    // cell. Nothing guards against a negative `desde`.
    for (int k = desde; k < desde + n && k < FranjasPorMarco; ++k)
        cuadro[k] = marca;
}

namespace {

bool MismaCadena(int a, int b) {
    if (a == b) return true;
    // Ends only on coming back to `a`, so the links must form a closed ring.
    for (int m = ListaSesiones[a].siguiente; m != a; m = ListaSesiones[m].siguiente)
        if (m == b) return true;
    return false;
}

} // namespace

bool RejillasCoherentes(std::string& error) {
    // Slots are half periods: with 6 periods a day d is 12, and slot 14 is the third slot of the
    // second day.
    const int d = 2 * nHoras, semana = nDias * d;
    struct Rejilla {
        RegEntidad* lista;
        int num, capas;
        const char* nombre;
    } rejillas[] = {{ListaProfesores, NumProfesores, NumMarcos, "teacher"},
                    {ListaGrupos, NumGrupos, NumMarcos, "group"},
                    {ListaAulas, NumAulas, CapasAula, "room"}};
    for (const Rejilla& r : rejillas)
        for (int e = 0; e < r.num; ++e)
            for (int capa = 0; capa < r.capas; ++capa)
                for (int c = 0; c < semana; ++c) {
                    // Layers lie one after another, FranjasPorMarco cells each; a negative value
                    // is a free cell.
                    int v = r.lista[e].ocupacion[capa * FranjasPorMarco + c];
                    if (v < 0) continue;
                    const RegSesion& s = ListaSesiones[v];
                    // The end is exclusive: a session at 4 with duration 2 covers slots 4 and 5.
                    if (s.posicion < 0 || c < s.posicion || c >= s.posicion + s.duracion) {
                        error = std::string(r.nombre) + " " + std::to_string(e) + " cell " + std::to_string(c) +
                                " holds session " + std::to_string(v) + " at " + std::to_string(s.posicion);
                        return false;
                    }
                }
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (s.linea == NINGUNO || s.posicion < 0) continue;
        // The opposite direction, from sessions to grids. The division stops the walk at the end
        // of the starting day.
        for (int c = s.posicion; c < s.posicion + s.duracion && c / d == s.posicion / d; ++c) {
            for (auto [lista, indice] : {std::pair{ListaProfesores, s.profesor}, std::pair{ListaGrupos, s.grupo}}) {
                // Indices from VARIOS up do not pick out one entity, so there is no grid to look
                // in.
                if (indice >= VARIOS) continue;
                int v = lista[indice].ocupacion[s.marco * FranjasPorMarco + c];
                // Another member of the same ring may hold the cell, as ring members can share a
                // teacher or group at the same time.
                if (v < 0 || !MismaCadena(i, v)) {
                    error = "session " + std::to_string(i) + " missing at " + std::to_string(c);
                    return false;
                }
            }
        }
    }
    return true;
}

const std::vector<std::pair<int, std::string>>& Incidencias() {
    return Capturadas();
}

bool Instantanea::operator==(const Instantanea& o) const {
    if (ocupacion != o.ocupacion || sesiones.size() != o.sesiones.size()) return false;
    // The sizes were compared first, so memcmp stays within both arrays. It compares raw bytes, so
    // a field that owned memory would be compared by its pointer.
    return std::memcmp(sesiones.data(), o.sesiones.data(), sesiones.size() * sizeof(RegSesion)) == 0;
}

Instantanea Tomar() {
    Instantanea i;
    for (int t = 0; t < NumProfesores; ++t)
        i.ocupacion.insert(i.ocupacion.end(), ListaProfesores[t].ocupacion,
                           ListaProfesores[t].ocupacion + NumMarcos * FranjasPorMarco);
    for (int g = 0; g < NumGrupos; ++g)
        i.ocupacion.insert(i.ocupacion.end(), ListaGrupos[g].ocupacion,
                           ListaGrupos[g].ocupacion + NumMarcos * FranjasPorMarco);
    for (int r = 0; r < NumAulas; ++r)
        i.ocupacion.insert(i.ocupacion.end(), ListaAulas[r].ocupacion,
                           ListaAulas[r].ocupacion + CapasAula * FranjasPorMarco);
    // UltimaSesion is an index, not a count, hence the + 1.
    i.sesiones.assign(ListaSesiones, ListaSesiones + UltimaSesion + 1);
    // The tree keeps its working copies of the chosen teacher and room here.
    for (RegSesion& s : i.sesiones)
        s.profesorElegidoPrevio = s.aulaElegidaPrevia = 0;
    return i;
}
