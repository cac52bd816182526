#pragma once
// Copying the entity tables of the working copy (NomAsg, Concierto, Prof,
// Grup, Aula, AsigProf, the colours of Conex, the scratch NivCur) to and from
// the model. The subject lines (Asig) are in tablasasig.h.

#include "model/modelo.h"

// The line number by which the checks cite each slot's record: the writers
// set it to the slot index + 1, the readers to the row's place.
extern int LineaNomAsg[MaxNombresAsig];
extern int LineaProf[MaxProfesores];
extern int LineaGrup[MaxGrupos];
extern int LineaAula[MaxAulas];
extern int LineaAsigProf[MaxAsigProf];
