#include "checks/numerar.h"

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

template <typename T>
void Liberar(T*& p) {
    delete[] p;
    p = nullptr;
}

}  // namespace

void LiberarArraysDificultad() {
    Liberar(CargaRelativaGrupo);
    Liberar(CargaRelativaProfesor);
    Liberar(CargaRelativaAula);
    Liberar(CargaConexion);
    Liberar(OrdenDificultad);
}

void LiberarArraysNumerar() {
    Liberar(UsoAulas);
    Liberar(AlumnosPorProfesor);
    Liberar(HorasClaseProfesor);
    Liberar(HorasClaseGrupo);
    Liberar(HorasClaseAula);
    Liberar(CargaGrupo);
    NumUsoAulas = 0;
    NumAlumnosPorProfesor = 0;
    LiberarArraysDificultad();
}
