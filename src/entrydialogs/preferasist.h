#pragma once
// The macro assistant without widgets: the terms its choices make, appended
// to a macro text and normalised through the model's condition codes.

#include <string>

struct EleccionAsistente {
    char tipo = 'x';          // "z", "x", "p", "a", "d" or "o"; 0 none
    std::string desde = "0";  // period boundaries as typed (Latin-1)
    std::string hasta;        //
    bool todosLosDias = true; // one every-day term
    bool numeroDeDias = false;
    std::string dias; // the day count of a numeroDeDias term
    bool dia[7] = {}; // Monday to Sunday, one term each
};

// texto with one term per chosen day (or one for every day, or one day-count
// term) appended and normalised; nothing is appended without a choice.
std::string AnadirTerminos(const std::string& texto, const EleccionAsistente& e);
