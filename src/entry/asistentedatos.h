#pragma once
// The ten steps of the data-entry guide: the tab each shows, its
// instruction and its help context; and where the borderless guide lands
// when it is dragged.

#include <string>

struct PasoAsistente {
    int pagina; // PaginaDatos
    int ayuda;  // help context
};

constexpr int NumPasosAsistente = 10;
// Step 1 to NumPasosAsistente.
const PasoAsistente& PasoDeAsistente(int paso);
// The step's instruction from section "AsistenteEntrarDatos" of the language file (Latin-1).
std::string InstruccionAsistente(int paso);

// The form's top-left corner after a drag of (dx, dy), brought back inside
// a screen of the given size: first a negative top or left becomes 0, then a
// form reaching past the right or bottom edge is moved back to touch it.
struct PuntoPantalla {
    int x, y;
};
PuntoPantalla MoverDentroDePantalla(PuntoPantalla esquina, int dx, int dy, int ancho, int alto, int anchoPantalla,
                                    int altoPantalla);
