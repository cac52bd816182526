/*
 * Compares cell texts with a search criterion and walks a table with that comparison. Coincide is
 * the one test of a match, used by the replacement and by both walks. The walks switch the table's
 * controls off while the cursor moves and on again at the end, and they return early, before
 * touching either, when the column is missing or the table is closed or empty.
 */
#include "entry/busqueda.h"

#include "platform/texto.h"

namespace {

std::string Plegado(std::string_view texto, bool mayoMin) {
    return mayoMin ? MayusculasLatin1(texto) : std::string(texto);
}

} // namespace

bool Coincide(std::string_view celda, const CriterioBuscar& criterio) {
    const std::string c = Plegado(celda, criterio.MayoMin);
    const std::string b = Plegado(criterio.Texto, criterio.MayoMin);
    if (criterio.PalabraCompleta) return c == b;
    return !b.empty() && c.find(b) != std::string::npos;
}

std::string Reemplazado(std::string_view celda, const CriterioBuscar& criterio, std::string_view nuevo) {
    if (!Coincide(celda, criterio)) return std::string(celda);
    if (criterio.PalabraCompleta) return std::string(nuevo);
    // Upper-casing keeps every position, so the folded text's matches are the cell's.
    const std::string c = Plegado(celda, criterio.MayoMin);
    const std::string b = Plegado(criterio.Texto, criterio.MayoMin);
    std::string r;
    std::size_t desde = 0;
    // Each search resumes after the match in the old text, so inserted text is never searched:
    // "ab" replaced by "abc" turns "abab" into "abcabc". Coincide has ruled out an empty search
    // text, which would never advance.
    for (std::size_t p = c.find(b); p != std::string::npos; p = c.find(b, desde)) {
        r.append(celda.substr(desde, p - desde));
        r.append(nuevo);
        desde = p + b.size();
    }
    r.append(celda.substr(desde));
    return r;
}

bool BuscarSiguiente(TablaDatos& tabla, const std::string& campo, const CriterioBuscar& criterio, bool haciaUltima) {
    CampoDatos* f = tabla.BuscarCampo(campo);
    if (!f || !tabla.Abierta() || tabla.Vacia()) return false;
    const Marcador inicio = tabla.MarcadorActual();
    tabla.DesactivarControles();
    bool hallado = false;
    // The cursor moves before the first comparison, so repeated calls step from match to match.
    while (!hallado && (haciaUltima ? tabla.Siguiente() : tabla.Anterior()))
        hallado = Coincide(f->Texto(), criterio);
    if (!hallado && tabla.MarcadorValido(inicio)) tabla.IrAMarcador(inicio);
    tabla.ActivarControles();
    return hallado;
}

std::vector<Marcador> FilasCoincidentes(TablaDatos& tabla, const std::string& campo, const CriterioBuscar& criterio) {
    std::vector<Marcador> filas;
    CampoDatos* f = tabla.BuscarCampo(campo);
    if (!f || !tabla.Abierta() || tabla.Vacia()) return filas;
    const Marcador inicio = tabla.MarcadorActual();
    tabla.DesactivarControles();
    for (tabla.Primero(); !tabla.Fin(); tabla.Siguiente())
        if (Coincide(f->Texto(), criterio)) filas.push_back(tabla.MarcadorActual());
    // The walk ends past the last row, so the cursor has to be put back.
    if (tabla.MarcadorValido(inicio)) tabla.IrAMarcador(inicio);
    tabla.ActivarControles();
    return filas;
}
