/*
 * Turns a step number of the data-entry guide into its tab, help context and instruction, and
 * keeps a dragged form on the screen. The table and the switch below describe the same ten steps
 * in parallel, so a step inserted or moved in one must move in the other. Both clamp the step
 * first, so a number out of range gets the nearest step and no error. Nothing here keeps state
 * between calls.
 */
#include "entry/asistentedatos.h"

#include "entry/marcodatos.h"
#include "model/idioma.h"

#include <algorithm>

namespace {

// Indexed by step minus one. Steps 8 to 10 go back to the tabs and help contexts of steps 2 to 4,
// and only their instruction differs.
const PasoAsistente kPasos[NumPasosAsistente] = {
    {TabNomAsg, 1032}, {TabProfes, 1033}, {TabGrupos, 1034}, {TabAulas, 1035},  {TabDepart, 1036},
    {TabAsig, 1038},   {TabConex, 1040},  {TabProfes, 1033}, {TabGrupos, 1034}, {TabAulas, 1035},
};

} // namespace

// Step 0 gives the first entry and step 11 the tenth, so the index stays within 0 to 9. The
// reference points into the constant table and never dangles.
const PasoAsistente& PasoDeAsistente(int paso) {
    return kPasos[std::clamp(paso, 1, NumPasosAsistente) - 1];
}

std::string InstruccionAsistente(int paso) {
    switch (std::clamp(paso, 1, NumPasosAsistente)) {
    case 1:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoNomAsg",
                                  "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.");
    case 2:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoProfes",
                                  "Complete la ficha de todos los profesores, incluyendo las preferencias.");
    case 3:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoGrupos",
                                  "Complete la ficha de todos los grupos, incluyendo las preferencias.");
    case 4:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAulas",
                                  "Complete la ficha de todas las aulas, incluyendo las preferencias.");
    case 5:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoDepart",
                                  "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir "
                                  "entre las distintas v\xED"
                                  "as posibles");
    case 6:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAsig",
                                  "Escriba una l\xEDnea para cada asignatura de cada grupo.");
    case 7:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoConex", "Revise las conexiones.");
    case 8:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoProfes2",
                                  "Revise las horas de todos los profesores, comprobando las sumas.");
    case 9:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoGrupos2",
                                  "Revise las horas de todos los grupos, comprobando las sumas.");
    // Only step 10 comes here, since the clamp has already brought larger numbers down to it.
    default:
        return TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAulas2",
                                  "Revise las horas de todas las aulas, comprobando las sumas.");
    }
}

PuntoPantalla MoverDentroDePantalla(PuntoPantalla esquina, int dx, int dy, int ancho, int alto, int anchoPantalla,
                                    int altoPantalla) {
    PuntoPantalla p{esquina.x + dx, esquina.y + dy};
    p.y = std::max(p.y, 0);
    p.x = std::max(p.x, 0);
    if (p.x + ancho > anchoPantalla) p.x = anchoPantalla - ancho;
    if (p.y + alto > altoPantalla) p.y = altoPantalla - alto;
    return p;
}
