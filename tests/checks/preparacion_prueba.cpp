/*
 * Builds small models for tests directly in the global lists. PrepararModelo resets those globals
 * and so has to run first. PonerLinea then creates the names a line cites before it adds the line
 * itself, so they exist by the time abbreviations are looked up. CeldaDe reads single cells of the
 * connection grids afterwards.
 */
#include "checks/preparacion_prueba.h"

#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "fixtures/modelo_prueba.h"
#include "platform/texto.h"

#include <string_view>

namespace {

int Buscar(const RegEntidad* lista, int cuenta, const char* abrev) {
    for (int i = 0; i < cuenta; ++i)
        if (std::string_view(lista[i].ABREV) == abrev) return i;
    return -1;
}

} // namespace

void PrepararModelo(int dias, int horas, bool medias) {
    ModeloVacio();
    LiberarAuxAsig();
    MarcosPorDefecto();
    nDias = dias;
    nHoras = horas;
    usarMediasHoras = medias ? 1 : 0;
    ClavesPendientes = 1;
}

int Profesor(const char* abrev) {
    const int i = Buscar(ListaProfesores, NumProfesores, abrev);
    return i >= 0 ? i : NuevoProfesor(abrev);
}

int Grupo(const char* abrev) {
    const int i = Buscar(ListaGrupos, NumGrupos, abrev);
    return i >= 0 ? i : NuevoGrupo(abrev);
}

int Aula(const char* abrev) {
    const int i = Buscar(ListaAulas, NumAulas, abrev);
    return i >= 0 ? i : NuevaAula(abrev);
}

int PonerLinea(const LineaPrueba& l) {
    bool hay = false;
    for (int k = 0; k < NumNombresAsig; ++k)
        hay = hay || std::string_view(ListaNombresAsig[k].ABREV) == l.asig;
    if (!hay) NuevoNombreAsig(l.asig);
    if (*l.grup) Grupo(l.grup);
    // Only the first character decides: any text that begins with "*" creates no teacher, and
    // neither does an empty one.
    if (*l.prof && l.prof[0] != '*') Profesor(l.prof);
    if (*l.aula) Aula(l.aula);
    const int i = NuevaLinea(l.asig, l.grup, l.prof, l.aula);
    RegAsignatura& a = ListaAsignaturas[i];
    CopiarTexto(a.SESI, l.sesi);
    CopiarTexto(a.SESICON, l.sesicon);
    CopiarTexto(a.NHORAS, l.nhoras);
    a.NCON = static_cast<int16_t>(l.ncon);
    a.NCONFLEX = static_cast<int16_t>(l.nconflex);
    a.NIVELCON = static_cast<int16_t>(l.nivel);
    return i;
}

const CeldaConexion& CeldaDe(int c, int f, int k) {
    const RegConexion& r = ListaConexiones[c];
    // Cells lie row after row: with 4 columns, row 2 and column 1 is cell 2 * 4 + 1 = 9. The row
    // and column must lie inside the connection's grid.
    return r.celdas[f * r.columnas + k];
}
