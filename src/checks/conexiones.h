#pragma once
// Layout of every connection's cell table: which part of which line goes
// into which column, and the blocks of columns placed together.

#include "model/modelo.h"

// Numbers the multi-part sessions; restarted at -1 for every connection and
// continued by Apila for the lines' own sessions.
extern int ContadorBloques;
// Connection whose previous distribution the next layout must not keep
// (NINGUNO when none).
extern int ConexionRecalculada;
// Whether n is a connection's number (1 to MaxConexion).
bool EsConexion(int n);
// Line l when it is in use (its id below NINGUNO), else null.
const RegAsignatura* LineaViva(int l);
// The connection of line l: NINGUNO when the line is not in use or its
// number names no connection.
int NconDe(int l);
// Both above and the layout's search state back to their start values.
void RestablecerDistribucionConexiones();

// Lays out connection c. 0 when it has no lines, a flexible level is outside
// 1..20, or memory runs out (*faltaMemoria set); else 1.
int DistribuirConexion(int c, bool* faltaMemoria = nullptr);
// Numbers the blocks in the spare row and fills desplazamiento.
void NumerarCeldasConex(int c);
// Writes the empty values into a cell.
void IniciarCeldaConex(CeldaConexion* celda);
// Whether placing linea in columna of connection c would put two lines with
// the same teacher or room at the same time.
bool ConflictoCeldaConex(int c, int linea, int columna);
// Lines listed for connection c before the first -1, at most 200.
int ContarLineasConexion(int c);

// The search of the flexible layout, exposed for the distribution panel and tests.
int ColocarNivelesConex();
void ProbarPermutacionesNivel(int nivel);
// The k-th order of n places (n <= 20) into salida (20 bytes, identity beyond n).
void ObtenerPermutacion(int n, std::uint64_t k, std::uint8_t* salida);
// n!, saturated at the largest 64-bit value (never overflows).
std::uint64_t Factorial(int n);
int CompararNivelesConex(int i, int j);
void IntercambiarNivelesConex(int i, int j);
