#pragma once
// Which teacher-subject row serves a placed session of a line whose teacher
// is the indeterminate teacher "*". The document reader and the regeneration
// call it for every session.

// For a placed session of a "*" line without a teacher of its own: the
// teacher-subject row that serves it, and its chosen teacher counted in the
// row's uses once per line.
void AsignarAsigProfSesion(int sesion);
