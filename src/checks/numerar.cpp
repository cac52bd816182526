#include "checks/numerar.h"

#include "checks/asignaclav.h"
#include "checks/pruebas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/textos.h"
#include "platform/interfaz.h"
#include "shell/servicios.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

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

void LiberarArraysMotor() {
    Liberar(UsoAulas);
    Liberar(AlumnosPorProfesor);
    Liberar(HorasClaseProfesor);
    Liberar(HorasClaseGrupo);
    Liberar(HorasClaseAula);
    Liberar(CargaGrupo);
    NumUsoAulas = NumAlumnosPorProfesor = 0;
}

void LiberarArraysNumerar() {
    LiberarArraysMotor();
    LiberarArraysDificultad();
}

float TerminoSesiones(int linea) {
    const RegAuxAsig* x = PtrAuxAsig(linea);
    if (!x || nDias <= 0) return 0.0f;
    int n = 0;
    while (n < 15 && x->sesiones[n] != 0) ++n;
    float t = static_cast<float>(n) / static_cast<float>(nDias);
    int m = 0;
    for (int i = 0; i < 7; ++i) m = std::max(m, static_cast<int>(x->sesiones[i]));
    t = t + static_cast<float>(m * nDias * 2);
    for (int i = 0; i < 14; ++i)
        if (x->sesiones[i] % 2 != 0) {
            t = t * 10.0f;
            break;
        }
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

int CompararDificultad(int i, int j) {
    const float a = OrdenDificultad[i].dificultad;
    const float b = OrdenDificultad[j].dificultad;
    if (a == b) return 0;
    return b > a ? -1 : 1;
}

void IntercambiarDificultad(int i, int j) { std::swap(OrdenDificultad[i], OrdenDificultad[j]); }
