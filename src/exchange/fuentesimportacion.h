#pragma once
// The sources of the import wizard, one row each, in the wizard's order. A
// row carries all its source needs: a stable key (the object name of its
// button, and so its key in the language file), its text, the converter it
// starts and its import. A new source is one more row (README, Layout).

#include <span>
#include <string_view>

struct FuenteImportacion {
    const char* clave;
    const char* texto;    // UTF-8
    const char* programa; // the converter, started with "exportar"; null: the file is read as it is
    // What follows the wizard closed on this row: the exchange-database tool,
    // then the importer. True when a document was imported.
    bool (*importar)(const FuenteImportacion& fuente, const void* ventana);
    // The converter need not write "Transformado": closing its wait still imports.
    bool sinValor = false;
    // The program's own files keep the data-entry window's subject catalogue.
    bool conservaCatalogo = false;
};

std::span<const FuenteImportacion> FuentesImportacion();
// The row of `clave`; null when there is none.
const FuenteImportacion* BuscarFuenteImportacion(std::string_view clave);

// The subject catalogue of the data-entry window ("ZTEMP/MATIB.*"), which
// an import from a source that does not keep it replaces: removed as soon
// as such a source is chosen.
void BorrarCatalogoAsignaturas();

// Before a converter starts: the converters' exchange file of an earlier run
// (and any journal beside it) is removed, so that only what this run leaves
// is read. False, after telling the user, when it is still there.
bool LimpiarBaseConversores();

// What follows the wizard that closed on row `fila` (-1: cancelled): the
// row's import, after which new names are refused. True when a document was
// imported.
bool ImportarFuente(int fila, const void* ventana);
