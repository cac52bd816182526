#pragma once
// The free comment (300 characters) of a teacher, group or room, read and
// written through BufferComentario.

#include "model/modelo.h"

// Copies the comment of entity indice of tabla (ListaProfesores, ListaGrupos
// or ListaAulas) into BufferComentario; 1 when it has one.
int LeeComentario(const RegEntidad* tabla, int indice);
// Stores BufferComentario as that entity's comment; an empty buffer stores
// nothing. A comment that changes marks the document modified.
void GuardaComentario(const RegEntidad* tabla, int indice);
