/*
 * Moves the background, brush style and font colour between a ColoresFila and the current row of
 * whichever table is passed in, and holds the fixed lists of styles and colours. Writing reads the
 * old values first, so that only a real change marks the document as modified.
 */
#include "entrydialogs/color.h"

#include "model/modelo.h"
#include "platform/tabladatos.h"

#include <cstdlib>
#include <string>

const char* const ClavesEstiloFondo[NumEstilosFondo][2] = {
    {"SSolido", "S\xF3lido"},
    {"SLimpio", "Limpio"},
    {"SHorizontal", "Horizontal"},
    {"SVertical", "Vertical"},
    {"SDiagonal", "Diagonal"},
    {"SDiagonalInv", "Diagonal inversa"},
    {"SCruz", "Cruz"},
    {"SCruzDiagonal", "Cruz diagonal"},
};

const int ColoresLista[NumColoresLista] = {
    0xffffff, 0x000000, 0xff2020, 0xff4040, 0xff6060, 0xff8080, 0x00ff00, 0x00df00, 0x00bf00,
    0x009f00, 0x2020ff, 0x4040ff, 0x6060ff, 0x8080ff, 0xffff00, 0xffff40, 0xffff80, 0xffffc0,
    0x00ffff, 0x40ffff, 0x80ffff, 0xc0ffff, 0xff00ff, 0xff40ff, 0xff80ff, 0xffc0ff,
};

namespace {

// A missing column, a null and an empty text all give 0, and so does text that does not start with
// a number.
int EnteroDelCampo(TablaDatos& t, const char* campo) {
    CampoDatos* c = t.BuscarCampo(campo);
    if (!c || c->EsNulo()) return 0;
    const std::string texto = c->Texto();
    return texto.empty() ? 0 : static_cast<int>(std::strtol(texto.c_str(), nullptr, 10));
}

} // namespace

ColoresFila LeerColoresFila(TablaDatos& tabla) {
    ColoresFila c;
    if (!tabla.Abierta() || tabla.Vacia()) return c;
    c.fondo = EnteroDelCampo(tabla, "COLORFONDO");
    c.estilo = EnteroDelCampo(tabla, "ESTILOFOND");
    c.letra = EnteroDelCampo(tabla, "COLORFUENT");
    return c;
}

bool EscribirColoresFila(TablaDatos& tabla, const ColoresFila& colores) {
    if (!tabla.Abierta() || tabla.Vacia()) return false;
    // Taken before the edit begins, since afterwards the row already holds the new values.
    const ColoresFila antes = LeerColoresFila(tabla);
    if (!tabla.Editar()) return false;
    const std::pair<const char*, int> valores[] = {
        {"COLORFONDO", colores.fondo}, {"ESTILOFOND", colores.estilo}, {"COLORFUENT", colores.letra}};
    // Columns the table does not have are skipped, so the same function serves tables with fewer
    // of them.
    for (const auto& [campo, valor] : valores)
        if (CampoDatos* c = tabla.BuscarCampo(campo)) c->PonerTexto(std::to_string(valor));
    if (tabla.Grabar()) {
        // The colours of subjects and connections are saved with the document.
        if (antes.fondo != colores.fondo || antes.estilo != colores.estilo || antes.letra != colores.letra)
            DatosModificados = 1;
        return true;
    }
    // A refused post must be cancelled, or the table would stay in edit mode with the new colours
    // pending.
    tabla.Cancelar();
    return false;
}
