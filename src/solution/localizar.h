#pragma once
// The hit test of the solution grids: which timetable cell, time frame and
// session lie under a point of a grid, in the layout pixels the drawing uses.

#include "model/confcelda.h"
#include "solution/rejilla.h"

// Fills conf's selected cell (CeldaDia, CeldaFranja, CeldaMarco, CeldaEntidad,
// CeldaSesion) for point (x, y) of the drawing area of `vista`, as drawn with
// p. marcoPedido -1 finds the frame from the cell's contents, 0 or 1 takes
// that frame. In views 4 to 6 the row's entity also becomes indiceEntidad.
// False outside the timetable cells or for an entity not in use.
bool LocalizarPunto(const GeometriaRejilla& g, const ParametrosDibujo& p, int vista, int& indiceEntidad,
                    RegConfCelda& conf, int marcoPedido, int x, int y);

// Where slot `franja` of frame m of day `dia` is drawn for entity row `fila`
// (views 4 to 6; views 1 to 3 ignore it): left and top of the slot, pixels.
// False when it is not drawn.
bool PosicionDeFranja(const GeometriaRejilla& g, const ParametrosDibujo& p, int vista, int dia, int franja, int m,
                      int fila, int& x, int& y);
