#pragma once
// Text helpers of the model: trimming, bounded copies, wildcard matching,
// the abbreviation and line searches, a Shell sort over callbacks, the next
// k-combination and the accent folding of file names.

#include "model/modelo.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

// Remove trailing / leading blanks in place; return texto.
char* RecortaDerecha(char* texto);
char* RecortaIzquierda(char* texto);
// A copy of texto without the spaces at either end.
std::string Recortado(std::string_view texto);

// Copies texto into destino from position posicion without a terminator of
// its own, never writing the last byte of destino (so a terminated field
// stays terminated). Nothing is copied when posicion is outside the field.
void CopiaTextoEn(char* destino, std::size_t capacidad, const char* texto, int posicion);
template <std::size_t N> void CopiaTextoEn(char (&destino)[N], const char* texto, int posicion) {
    CopiaTextoEn(destino, N, texto, posicion);
}

// "*" matches everything, "Ma*" what begins with "Ma", "*at" what contains
// "at"; any other pattern only the same text. Both are cut to 127 characters;
// with mayusculas the comparison ignores case.
bool CoincideComodin(const char* patron, const char* texto, bool mayusculas);

// Shell sort of items 0 to n - 1 reached only through the callbacks; the
// order among equal keys is part of the behaviour callers rely on.
template <class Comparar, class Intercambiar>
void OrdenaShell(int n, Comparar&& comparar, Intercambiar&& intercambiar) {
    for (int g = n / 2; g >= 1; g /= 2)
        for (int i = 1; i <= n - g; i++)
            for (int c = i; comparar(c - 1, c - 1 + g) > 0;) {
                intercambiar(c - 1, c - 1 + g);
                c -= g;
                if (c <= 0) break;
            }
}

// Steps the k ascending indices of elementos to the next k-combination of n;
// the result is <= 0 once the combinations are exhausted.
int SiguienteCombinacion(unsigned char* elementos, int n, int k);

// The abbreviation of record i of lista (teachers, groups, rooms or subject
// names, capacidad records); empty for an index outside the records ("*",
// none) or a list that is not allocated.
template <class Registro> std::string Abrev(const Registro* lista, int capacidad, int i) {
    if (!lista || i < 0 || i >= capacidad) return {};
    const char* a = lista[i].ABREV;
    return std::string(a, strnlen(a, sizeof lista[i].ABREV));
}

// The abbreviation of entity record i of lista when that record is in use;
// empty otherwise.
std::string AbrevEnUso(const RegEntidad* lista, int capacidad, int i);
// Teacher, group and room i as AbrevEnUso gives them, and subject name i
// among the names in use.
std::string AbrevProf(int i);
std::string AbrevGrup(int i);
std::string AbrevAula(int i);
std::string AbrevAsig(int i);

// Index of the teacher, group or room (the first *CuentaBusqueda records of
// lista) other than excepto with that abbreviation; VARIOS when abrev, as a
// pattern, matches some record; NINGUNO otherwise or for an empty abrev.
int BuscaAbrev(const RegEntidad* lista, const char* abrev, int excepto);
// Index of the subject name other than excepto with that abbreviation, or NINGUNO.
int BuscaAbrevAsig(const char* abrev, int excepto);
// While one stands, BuscaAbrevAsig on its thread answers from an index of
// the subject names as they were when it was made, instead of comparing with
// every name: for the readers and checks that look up every line's names and
// change no name meanwhile.
class IndiceAbrevAsig {
public:
    IndiceAbrevAsig();
    ~IndiceAbrevAsig();
    IndiceAbrevAsig(const IndiceAbrevAsig&) = delete;
    IndiceAbrevAsig& operator=(const IndiceAbrevAsig&) = delete;
    // The lowest index of a name in use with that abbreviation, -1 when none.
    int Primero(const char* abrev) const;

private:
    std::unordered_map<std::string, int> primero_;
    IndiceAbrevAsig* anterior_;
};
// The first line whose subject, group and teacher fit the texts, or NINGUNO.
int BuscaAsignatura(const char* asig, const char* grup, const char* prof);
// The same, preferring a line of connection `conexion`.
int BuscaAsignaturaConex(const char* asig, const char* grup, const char* prof, int conexion);

// Folds accented letters to plain ones and turns the characters that file
// names and URLs dislike into "-". In place; returns texto.
char* QuitaAcentos(char* texto);
