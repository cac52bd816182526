/*
 * Defines the line numbers cited per slot, zero until set.
 */
#include "model/tablas.h"

int LineaNomAsg[MaxNombresAsig] = {};
int LineaProf[MaxProfesores] = {};
int LineaGrup[MaxGrupos] = {};
int LineaAula[MaxAulas] = {};
int LineaAsigProf[MaxAsigProf] = {};
