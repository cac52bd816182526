#pragma once
// What the data-entry window's units share among themselves: text helpers,
// the name lists of the editors, and the table that lays out the teacher,
// group and room tabs. Only entry/gui's own sources include it.

#include "entry/marcodatos.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class EditoresEntrada;
class QSplitter;
class QValidator;
class TablaDatos;

namespace marcodatos {

std::string T(const char* clave, const char* porDefecto);

// The live abbreviations of an entity list, sorted.
QStringList Abreviaturas(const RegEntidad* lista, int cuenta, int capacidad);
QStringList NombresAsig();
// The grid font chosen in the main window.
QFont FuenteDatos();

// The subject lookups of a grid's editors: the department lines' (depart)
// or the other line grids', on the tab pagina() shows; the activity lookup.
void InstalarBusquedasAsig(EditoresEntrada& e, std::function<int()> pagina, bool depart);
// The level and course columns of a grid picked from the groups' levels and
// courses, each filling the other.
void InstalarNivelCurso(EditoresEntrada& e, const char* nivel, const char* curso);

// What a teacher's department field lets through: no quote characters.
QValidator* ValidadorDepartamento(QObject* padre);

// A tab's form (first) over its lines grid (second): the form keeps the
// height it asks for while there is room, the lines take the rest and never
// fewer than a few rows, and the user's drag collapses neither.
void DividirFichaYLineas(QSplitter* division);

// The columns of every lines grid, in their order.
extern const std::vector<std::string> ColumnasLineas;

// One edit field of a record panel.
struct CampoFicha {
    const char* editor;
    const char* campo;
    const char* etiqueta; // default label
    bool combo;
};

// The components and orders of a teacher, group or room tab.
struct DefEntidad {
    int pagina;
    const char *tab, *caption, *panel, *rejillaEntidad, *rejillaLineas, *boton, *textoBoton;
    std::vector<CampoFicha> campos;
    const char* navegador;
    std::vector<const char*> botones; // first, 10 back, prior, next, 10 forward, last, search, insert, delete
    const char* hintInsertar;
    const char* busqueda;
    const char* tituloBusqueda;
    std::vector<std::pair<const char*, const char*>> orden; // (button, caption), Tag = place + 1
    std::vector<const char*> indices;
    const char* editorNumero;
    const char* editorAbrev;
};

const DefEntidad& Definicion(int pagina);
// The entity table of a teacher, group or room tab, null for another tab.
TablaDatos* TablaEntidad(int pagina);
// The current row's abbreviation, "" on an empty or closed table.
std::string AbrevActual(TablaDatos* t);

template <typename W = QWidget> W* Hijo(QObject* padre, const char* nombre) {
    return padre->findChild<W*>(QString::fromLatin1(nombre));
}

} // namespace marcodatos
