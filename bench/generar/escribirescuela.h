#pragma once
// Writing a synthetic school held in the model into a new document.

#include <string>

// Writes the model's entity tables, CONFIG and time frames into the
// document at ruta, which must hold the tables already (an empty document).
bool EscribirDatosBench(const std::string& ruta, std::string& error);

// Writes the school held in the model, with its stored generation parameters
// (the conventional search, prohibitions respected), as the document named
// pedido: written whole in a temporary folder, then put in place by the
// documents' safe write, so the target is never a half-written school and
// never anything but a regular file. 0 when written, else the exit status
// (2), with the reason on the error output.
int EscribirEscuelaBench(const std::string& pedido);
