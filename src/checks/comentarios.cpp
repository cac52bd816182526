/*
 * Keeps one comment per entity in ListaComentarios, keyed by a type letter and the entity's id,
 * and moves the text through BufferComentario. Both public functions resolve the key with
 * IdEntidad and scan the same leading part of the list. Reading also tidies that part, clearing
 * free records and duplicates.
 */
#include "checks/comentarios.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int LargoTexto = 300;

// Compares addresses, so tabla must be the start of the list, not a pointer to one of its entries.
char TipoDe(const RegEntidad* tabla) {
    if (tabla == ListaProfesores) return 'P';
    if (tabla == ListaGrupos) return 'G';
    if (tabla == ListaAulas) return 'A';
    return 0;
}

int Capacidad(const RegEntidad* tabla) {
    if (tabla == ListaProfesores) return MaxProfesores;
    if (tabla == ListaGrupos) return MaxGrupos;
    return MaxAulas;
}

// As an entity keeps one comment, 30 teachers, 20 groups and 10 rooms need 60 records at most.
// Records beyond that are not looked at.
int RegistrosExplorados() {
    return std::clamp(NumProfesores + NumGrupos + NumAulas, 0, MaxComentarios);
}

void LiberarComentario(RegComentario& r) {
    std::memset(&r, 0, sizeof r);
    // Free records are recognised by NINGUNO; a zero left here would read as an entity id.
    r.entidad = NINGUNO;
}

// The entity's id, or NINGUNO when tabla or indice name no entity.
int IdEntidad(const RegEntidad* tabla, int indice, char& tipo) {
    tipo = TipoDe(tabla);
    if (!tipo || !ListaComentarios || !BufferComentario || indice < 0 || indice >= Capacidad(tabla)) return NINGUNO;
    return tabla[indice].id;
}

} // namespace

int LeeComentario(const RegEntidad* tabla, int indice) {
    // Cleared before any return, so an entity without a comment does not show the previous text.
    if (BufferComentario) std::memset(BufferComentario, 0, LargoTexto);
    char tipo;
    const int id = IdEntidad(tabla, indice, tipo);
    if (id >= NINGUNO) return 0;
    const int n = RegistrosExplorados();
    int hallado = -1;
    for (int i = 0; i < n; ++i) {
        RegComentario& r = ListaComentarios[i];
        if (r.entidad == NINGUNO) {
            LiberarComentario(r);
            continue;
        }
        if (r.tipo != tipo || r.entidad != id) continue;
        if (hallado < 0)
            hallado = i;
        else
            LiberarComentario(r); // an entity keeps one comment
    }
    if (hallado < 0) return 0;
    std::memcpy(BufferComentario, ListaComentarios[hallado].texto, LargoTexto);
    BufferComentario[LargoTexto - 1] = '\0';
    return 1;
}

void GuardaComentario(const RegEntidad* tabla, int indice) {
    char tipo;
    const int id = IdEntidad(tabla, indice, tipo);
    // The id test must come first: IdEntidad answers NINGUNO when BufferComentario is null.
    if (id >= NINGUNO || BufferComentario[0] == '\0') return;
    const int n = RegistrosExplorados();
    RegComentario* destino = nullptr;
    for (int i = 0; i < n && !destino; ++i)
        if (ListaComentarios[i].tipo == tipo && ListaComentarios[i].entidad == id) destino = &ListaComentarios[i];
    for (int i = 0; i < n && !destino; ++i)
        if (ListaComentarios[i].entidad == NINGUNO) destino = &ListaComentarios[i];
    // With no record of its own and none free, the text is dropped without notice.
    if (!destino) return;
    // Compared before the copy below, which would make both texts equal.
    const bool igual = destino->entidad == id && destino->tipo == tipo &&
                       std::strncmp(destino->texto, BufferComentario, LargoTexto - 1) == 0;
    destino->entidad = id;
    destino->tipo = tipo;
    std::memcpy(destino->texto, BufferComentario, LargoTexto);
    destino->texto[LargoTexto - 1] = '\0';
    // The comments are part of the document.
    if (!igual) DatosModificados = 1;
}
