#pragma once
// The ways up from checks/: what the checks ask of a higher folder, filled
// in explicitly by that folder (README, Layout: the doors). Unset slots do
// what each says.

#include "platform/ranuras.h"

#include <cstdint>
#include <functional>
#include <vector>

struct GanchosComprobaciones {
    // The regeneration that ends every change of the data's structure; it
    // lives with the engine, which the main window installs at start-up.
    // Unset: none runs.
    std::function<int()> RegenerarTrasEstructura;
    // The data-entry window's side of QuitarFiltroLineas: its filter combos
    // and filter dialog emptied. Set while the window exists.
    std::function<void()> QuitarFiltrosVentanaLineas;
    // The data-entry window's lines (those of its current record, or the
    // lines tab) shown again, with their filter, order and numbers, after a
    // run's write of the lines rewrote them in slot order and closed the
    // table of the record's lines. Set while the window exists; unset: that
    // table only opens again.
    std::function<void()> MostrarLineasVentana;
    // The lines the data-entry window's grid shows numbered from 1 while it
    // shows only some of them (one teacher's, group's, room's or
    // connection's, or a filtered lines tab), by ID in the grid's order: a
    // save numbers them first, so that they keep the numbers shown. Set
    // while the window exists; unset: none.
    std::function<std::vector<std::int64_t>()> LineasMostradasVentana;

    template <typename F> void Recorrer(F&& f) {
        f("RegenerarTrasEstructura", RegenerarTrasEstructura, Llenado::Arranque);
        f("QuitarFiltrosVentanaLineas", QuitarFiltrosVentanaLineas, Llenado::Ventana);
        f("MostrarLineasVentana", MostrarLineasVentana, Llenado::Ventana);
        f("LineasMostradasVentana", LineasMostradasVentana, Llenado::Ventana);
    }
};
GanchosComprobaciones& GanchosDeComprobaciones();
