#pragma once
// The road's way round a full week, as a user takes it in the solution
// window: take an unplaced session, mark the sessions that stand in its way
// at a few of its places, let "Mover las sesiones marcadas." move them
// elsewhere, and place the session again.

#include <utility>
#include <vector>

// The first sessions of the unplaced rings, from the last session down.
std::vector<int> NoColocadas();

// Marks (state bit 1) the rings that the search's evaluation lists at a few
// candidate places of the unplaced ring of `sesion`: places whose rings in
// the way are all short, the fewest first, `vuelta` choosing which. Returns
// how many rings were marked.
int MarcarEstorbos(int sesion, int vuelta);

// Clears every mark.
void DesmarcarTodas();

// The marked sessions and where they stand, to tell after "MoverMarcadas"
// whether any of them moved.
std::vector<std::pair<int, int>> PosicionesMarcadas();
bool AlgunaMovida(const std::vector<std::pair<int, int>>& antes);

// The first session of an unplaced ring that has a free place now (the
// evaluation lists nothing to displace at one of its candidates), or -1.
int NoColocadaConSitio();

// Longest ring a hand edit may lift: an option block has nowhere else to go.
constexpr int LargoLevantable = 4;

// Whether any member of the ring of `cadena` is fixed: no edit moves it.
bool TieneFija(int cadena);

// Whether a hand edit may lift the ring of `cadena`: placed, short, not fixed.
bool Levantable(int cadena);

// Sessions of valid lines not placed.
int SinColocar();

// The first session of every ring with a valid line, once each.
std::vector<int> Anillos();

// The evaluation lists nothing to lift: the ring of `cadena` stands at
// `posicion` as the week is.
bool Libre(int cadena, int posicion);

// Every member of the ring of `cadena` is placed.
bool Entera(int cadena);

// The chosen room and teacher of a ring's members, to put back after a lift.
struct Elegidos {
    int sesion, aula, profesor;
};
std::vector<Elegidos> ElegidosDe(int cadena);
void Devolver(const std::vector<Elegidos>& elegidos);

// Where every session stands, with the room and teacher it took: a state
// to go back to.
struct Sitio {
    int posicion, aula, profesor;
};
std::vector<Sitio> Foto();
// Back to a state taken by Foto: the rings that stand otherwise are lifted,
// then put where they stood.
void VolverA(const std::vector<Sitio>& foto);
