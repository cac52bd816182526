#pragma once
// The road's way round a full week, as a user takes it in the solution
// window: mark the sessions that stand in the way of the unplaced ones at a
// few of their places, let "Mover las sesiones marcadas." move them
// elsewhere, and place the unplaced sessions again.

// Marks (state bit 1) the rings that the search's evaluation lists at a few
// candidate places of every unplaced ring: places whose rings in the way are
// all short, the fewest first, `vuelta` choosing which. Returns how many
// rings were marked.
int MarcarEstorbos(int vuelta);

// Clears every mark.
void DesmarcarTodas();

// The first session of an unplaced ring that has a free place now (the
// evaluation lists nothing to displace at one of its candidates), or -1.
int NoColocadaConSitio();
