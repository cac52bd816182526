#pragma once
// Breaking a block of sessions into single-period sessions that move one by
// one, and joining them again when they still lie one after the other.

// Every session of the ring of sesion becomes a ring of its own (part 0 of 1,
// flagged as disaggregated) where it stands. Sessions of a connection are
// left alone. Marks the solution as modified in every case.
void DisgregarSesion(int sesion);
// Joins the block of the disaggregated session sesion into one ring placed
// from the lowest position its sessions had. False (after a warning) when
// they are not contiguous; nothing changes then.
bool AgregarSesion(int sesion);
