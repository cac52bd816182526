#pragma once
// Rebuilding the sessions after a change of data while keeping the solution:
// the old sessions are copied, the sessions rebuilt, every old ring's place
// handed to the rebuilt ring that matches it, and the rings the change
// brought into conflict lifted again.

#include <string>
#include <vector>

struct RegSesion;

// 1 when the sessions were rebuilt (however many places came back); 0 when
// the copy could not be allocated or the rebuild failed.
int Regenerar();

// The sessions copied before a rebuild the checks refused, back in place with
// their grids and their teachers' counts (free texts are not touched).
void DevolverSesiones(const RegSesion* guardadas, int ultima);

// The session that session s (an index before the last regeneration) became
// in it: the rebuild numbers the sessions anew, so an index kept across it
// names another session. -1 when nothing took its place (its line is gone).
int SucesorRegeneracion(int s);
void OlvidarSucesoresRegeneracion();

// The sessions the last regeneration took out (one description each, in
// index order); shown in the removed-sessions list and printed from it.
extern std::vector<std::string> SesionesQuitadasRegeneracion;
