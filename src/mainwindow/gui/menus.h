#pragma once
// The items of the main window's two menus and of its toolbar panels, as
// data: component name, caption, shortcut, help context and hint.

#include <span>

struct ElementoMenu {
    int nivel;              // 0 a top menu, 1 its item, 2 an item of a submenu...
    const char* nombre;     // component name, also the language key
    const char* texto;      // caption (UTF-8, "&" marks the accelerator); "-" a separator
    const char* atajo;      // shortcut in Qt's portable form, or null
    int ayuda;              // help context number, 0 for none
    const char* sugerencia; // hint: "tooltip|status text", or a single text for both
};

std::span<const ElementoMenu> ElementosMenuInicio();
std::span<const ElementoMenu> ElementosMenuDatos();

// Document commands of the data menu, hidden until a document window exists.
std::span<const char* const> ComandosDocumento();

struct BotonBarra {
    const char* panel; // PanelSBAbrir, PanelSBGuardar, PanelSBDatos, PanelSBSoluc
    const char* nombre;
    const char* sugerencia; // "tooltip|status text"
    const char* accion;     // the menu item it shares its command with, or null
};

std::span<const BotonBarra> BotonesBarra();
