#pragma once
// Writing a synthetic school held in the model into a new document.

#include <string>

// Writes the model's entity tables, CONFIG and time frames into the
// document at ruta, which must hold the tables already (an empty document).
bool EscribirDatosBench(const std::string& ruta, std::string& error);

// Writes the school held in the model, with its stored generation parameters
// (the conventional search, prohibitions respected), as the document named
// pedido: written whole into a temporary file beside it, then renamed over
// it, so the target is never a half-written school. 0 when written, else the
// exit status (2), with the reason on the error output.
int EscribirEscuelaBench(const std::string& pedido);
