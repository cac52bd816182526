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

// Longest ring marked as in the way: an option block has nowhere else to go.
constexpr int LargoLevantable = 4;
