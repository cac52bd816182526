#pragma once
// Writing a synthetic school held in the model into a new document.

#include <string>

// Writes the model's entity tables, CONFIG and time frames into the
// document at ruta, which must hold the tables already (an empty document).
bool EscribirDatosBench(const std::string& ruta, std::string& error);
