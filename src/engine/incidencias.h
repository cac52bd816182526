#pragma once
// The rows the search writes into table Inciden: one per subject line.

#include <functional>
#include <string>

// Writes (NASIG = linea, TEXTO = texto, Latin-1) unless a row of that line
// exists. A failed write is reported once per run and never stops the search.
bool AnotarIncidencia(int linea, const std::string& texto);
// Whether this run already wrote the line's row: the search meets the same
// line at every candidate position and need not ask the database again.
bool IncidenciaAnotada(int linea);

// Where incidences go. The default writes table Inciden of the scratch
// database "zarvistemp.db" in the program folder. A writer returns false
// with a reason on failure.
using EscritorIncidencias = std::function<bool(int linea, const std::string& texto, std::string& error)>;
void FijarEscritorIncidencias(EscritorIncidencias escritor);
// Forgets the lines written and allows the failure report again (every run
// starts with it, after table Inciden has been emptied).
void ReiniciarAvisoIncidencias();
