/*
 * Builds a text line by laying fields over a row of blanks at fixed columns: subject, group,
 * teacher, room, length, type and connection. A field without a usable value leaves its columns
 * blank, so the others keep their place.
 */
#include "engine/describir.h"

#include "engine/motorcomun.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kColumnas = 56;

// Copies into the blanks from column col without a terminator, never past the last column.
void EscribirEn(char* texto, const char* valor, int col) {
    // Fields go in from left to right, so a later one overwrites whatever an earlier, longer one
    // left in its columns.
    for (int i = 0; valor[i] && col + i < kColumnas; ++i)
        texto[col + i] = valor[i];
}

void EscribirAbrev(char* texto, const RegEntidad* lista, int indice, int capacidad, int col) {
    if (indice >= 0 && indice < capacidad) EscribirEn(texto, lista[indice].ABREV, col);
}

// The reassigned value comes first, then the session's own, then the chosen one. With none real
// the result is -1, which EscribirAbrev skips.
int PrimeroDeTres(int a, int b, int c) {
    if (EsReal(a)) return a;
    if (EsReal(b)) return b;
    return EsReal(c) ? c : -1;
}

} // namespace

char* DescribirSesion(const RegSesion& s, char* texto) {
    texto[0] = 0;
    if (s.linea == NINGUNO) return texto;
    std::memset(texto, ' ', LargoDescripcion);
    // The bytes from 56 to 59 become the terminator, since EscribirEn writes none.
    std::memset(texto + kColumnas, 0, LargoDescripcion - kColumnas);
    if (s.nombreAsig >= 0 && s.nombreAsig < MaxNombresAsig && ListaNombresAsig)
        EscribirEn(texto, ListaNombresAsig[s.nombreAsig].ABREV, 0);
    EscribirAbrev(texto, ListaGrupos, PrimeroDeTres(s.grupoReasignado, s.grupo, -1), MaxGrupos, 11);
    EscribirAbrev(texto, ListaProfesores, PrimeroDeTres(s.profesorReasignado, s.profesor, s.profesorElegido),
                  MaxProfesores, 22);
    EscribirAbrev(texto, ListaAulas, PrimeroDeTres(s.aulaReasignada, s.aula, s.aulaElegida), MaxAulas, 33);
    int ext = ExtensionSesion(s);
    if (ext > 0) {
        char numero[32];
        // Extension 3 with a unit of 2 shows as 1.5; the cast avoids integer division.
        std::snprintf(numero, sizeof numero, "%1.1f", static_cast<double>(ext) / Unidad());
        EscribirEn(texto, numero, 44);
    }
    if (s.tipo != 0) {
        char tipo[2] = {s.tipo, 0};
        EscribirEn(texto, tipo, 50);
    }
    int conexion = s.conexionFlex != NINGUNO ? s.conexionFlex : (s.conexion != NINGUNO ? s.conexion : -1);
    if (conexion != -1) {
        char numero[16];
        std::snprintf(numero, sizeof numero, "%d", conexion);
        EscribirEn(texto, numero, 53);
    }
    return texto;
}
