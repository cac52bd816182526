#pragma once
// The context menu of the solution grids (PopupMenuSol) and its editing
// commands. A solution window reaches them through PuertaEdicionSol, which
// tells the selected cell and refreshes the window afterwards; the main
// window's solution toolbar calls the same commands.

#include "model/modelo.h"

#include <functional>

class QMenu;
class QWidget;

class PuertaEdicionSol {
public:
    virtual ~PuertaEdicionSol() = default;
    // The selected cell of a timetable grid (ObtenerCeldaSeleccionada); false outside one.
    virtual bool CeldaSeleccionada(int& dia, int& franja, int& entidad) = 0;
    // ListaProfesores, ListaGrupos or ListaAulas.
    virtual RegEntidad* ListaEntidades() = 0;
    // 1 .. 6 by the active tab, 0 another tab.
    virtual int VistaActiva() = 0;
    // The time frame of the cell under work.
    virtual int MarcoCelda() = 0;
    // RefrescarSolucion.
    virtual void Refrescar() = 0;
    // The owner of the dialogs.
    virtual QWidget* Ventana() = 0;
};

// The menu with its fourteen items by component name; the items of other
// windows' parts ("Conf. &celda", "Mover (&Generar)", "&Asistente
// (Generar)", "Copiar al &portapapeles") stay disabled until the window
// connects them.
QMenu* CrearPopupMenuSol(QWidget* padre, PuertaEdicionSol& puerta);
// Enables the editing items while a solution exists without data errors.
void PopupMenuSolPopup(QMenu* menu);

void MCopiarClick(PuertaEdicionSol& p);
void MQuitarClick(PuertaEdicionSol& p);
void MPonerClick(PuertaEdicionSol& p);
void MFijarClick(PuertaEdicionSol& p);
void MFijartodoClick(PuertaEdicionSol& p);
void MFijarhorarioClick(PuertaEdicionSol& p);
void MMarcarClick(PuertaEdicionSol& p);
void MMarcartodoClick(PuertaEdicionSol& p);
void MPermutarClick(PuertaEdicionSol& p);
void MIntercambiarClick(PuertaEdicionSol& p);
