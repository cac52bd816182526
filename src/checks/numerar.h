#pragma once
// Difficulty order of the subject lines and the per-entity work arrays that
// the preparation allocates for the checks and the engine.

#include <cstdint>

// One entry per line slot; sorted by ascending `dificultad` before the
// sessions are built. 12 bytes, swapped whole by the sort.
struct RegDificultad {
    int linea;
    int huecosDisponibles; // available half periods of the line's effective grid
    float dificultad;
};
static_assert(sizeof(RegDificultad) == 12);

// Room-choice work record of the engine, one per room.
struct RegUsoAula {
    int profesor; // teacher holding the room in the ring being evaluated, NINGUNO when none
    int plazas;   // free seats; 30000 not a candidate, NINGUNO seats do not count
    int uso;      // occupied cells of the room's first layer over the week
};

// Engine arrays: (re)allocated by Numerar, kept until the next Numerar.
extern RegUsoAula* UsoAulas;      // NumAulas + 5
extern int* AlumnosPorProfesor;   // NumProfesores
extern int* HorasClaseProfesor;   // NumProfesores, half periods of class
extern int* HorasClaseGrupo;      // NumGrupos
extern int* HorasClaseAula;       // NumAulas
extern std::uint8_t* CargaGrupo;  // NumGrupos, weighted load
extern int NumUsoAulas;           // entries allocated in UsoAulas
extern int NumAlumnosPorProfesor; // entries allocated in AlumnosPorProfesor

// Arrays that live only through Numerar and Apila.
extern float* CargaRelativaGrupo;      // NumGrupos + 5
extern float* CargaRelativaProfesor;   // NumProfesores + 5
extern float* CargaRelativaAula;       // NumAulas + 5
extern float* CargaConexion;           // 1000, by connection number
extern RegDificultad* OrdenDificultad; // NumAsignaturas + 5

// Resolves the names, runs the pre-generation checks and sorts the lines by
// difficulty into OrdenDificultad. 1 when ready, 0 when the preparation stops.
int Numerar();
// Shape term of a line's sessions in the difficulty score.
float TerminoSesiones(int linea);
// Comparison and exchange handed to OrdenaShell over OrdenDificultad.
int CompararDificultad(int i, int j);
void IntercambiarDificultad(int i, int j);

// Releases the six engine arrays.
void LiberarArraysMotor();
// Releases every array of this unit (engine arrays included).
void LiberarArraysNumerar();
// Releases the four float arrays and OrdenDificultad.
void LiberarArraysDificultad();
