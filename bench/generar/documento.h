#pragma once
// Reading a timetable document into the model and writing the model back,
// for the benchmark tools: the tables the engine needs, the time frame, the
// stored sessions and their places, and the connections' cell tables.

#include <string>

// Reads the document at ruta into an empty model. False with a reason.
bool LeerDocumentoBench(const std::string& ruta, std::string& error);
// Writes the model's entity tables, CONFIG and time frames into the
// document at ruta, which must hold the tables already (a copy of the empty
// working database or of another document).
bool EscribirDatosBench(const std::string& ruta, std::string& error);
// Copies origen to destino and writes the model's solution (SOL, the
// connections' cell tables, CONFIG) into the copy.
bool SalvarSolucionBench(const std::string& origen, const std::string& destino, std::string& error);
