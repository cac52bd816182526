#pragma once
// The main window's print command ("&Imprimir" of both menus and the print
// button): prints what the user is looking at, and is enabled only while
// that has a report.

#include <string>
#include <vector>

class QWidget;
struct EstadoVistaImpresion;
class TMainForm;

// What the print command prints in the present state of the windows.
enum class InformeImpresion {
    Nada,
    Horarios,       // a teacher's, group's or room's timetable
    CuadroHorarios, // all teachers', groups' or rooms' timetables
    Incidencias,
    Errores,
    ListaDatos,        // the data-entry tab's table
    Conexiones,        // the connections with their lines
    RecuentoPref,      // the preference summary's grid
    CuadroPGA,         // the teacher-group-subject cross table
    ListaSesiones,     // the solution window's session list in view
    InformeProfesores, // its teacher information or availability
};

void ConectarComandosImpresion(TMainForm& ventana);
// The print reports' view of the current solution window; false without one.
bool EstadoMarcoSoluc(EstadoVistaImpresion& e);
InformeImpresion QueImprime(TMainForm& ventana);
// Enables the print command and its button when there is a report behind them.
void ActualizarComandoImprimir(TMainForm& ventana);
// The print dispatcher.
void FilePrint(TMainForm& ventana);
void ImprimirQuitadas(const std::string& titulos, const std::vector<std::string>& lineas, QWidget* padre);
