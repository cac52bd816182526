/*
 * Decides which table and filter each subject lookup reads, and reads the abbreviations from them
 * on request. Entering a lookup takes the group, level or course from the current row into the
 * shared strings, then chooses the catalogue if it is open and has rows, or else the subject
 * names. The buttons only replace the stored filter. Nothing is filtered until Abreviaturas
 * applies it to a cursor of its own. The shared strings belong to the last lookup entered through
 * Entrar, and NivelCurso relies on them.
 */
#include "entry/busquedaasig.h"

#include "entry/marcodatos.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/filtrodatos.h"
#include "platform/tabladatos.h"

#include <memory>

std::string GrupoFiltroAsig, NivelFiltroAsig, CursoFiltroAsig;
// Borrowed from tablaIB, which owns the table; the two are set and cleared together.
TablaDatos* TablaMatIB = nullptr;
BusquedaAsig BusquedaAsigLineas, BusquedaAsigDepart;

namespace {

std::unique_ptr<ConexionSQLite> conexionIB;
// Declared after the connection so that it is destroyed before it, as the table is built on that
// connection.
std::unique_ptr<TablaDatos> tablaIB;

std::string TextoDeFila(TablaDatos& t, const char* campo) {
    // A row being inserted is read too, though the table counts no rows yet.
    if (!t.Abierta() || (t.Vacia() && t.Estado() == EstadoTabla::Navegacion)) return {};
    CampoDatos* c = t.BuscarCampo(campo);
    return c ? c->Texto() : std::string();
}

void Filtrar(BusquedaAsig& b, FiltroDatos f) {
    b.Filtro = std::move(f);
    b.Filtrado = true;
}

TablaDatos* ListaNombres() {
    if (!DataMod) return nullptr;
    TablaDatos* t = &DataMod->TablaNomAsgList;
    if (!t->Abierta()) t->Abrir();
    return t;
}

// The catalogue when it is open and holds rows.
bool CatalogoConFilas() {
    if (!TablaMatIB || !TablaMatIB->Abierta()) return false;
    // A filter left on could make a filled catalogue look empty, so it is taken off before the
    // rows are tested.
    TablaMatIB->FijarFiltrado(false);
    return !TablaMatIB->Vacia();
}

// Level and course of the group GrupoFiltroAsig, where either is missing.
void NivelCursoDelGrupo() {
    if ((!NivelFiltroAsig.empty() && !CursoFiltroAsig.empty()) || !DataMod) return;
    TablaDatos& g = DataMod->TablaGrupList;
    if (!g.Abierta() && !g.Abrir()) return;
    // A filter on the shared group list could hide the group from the search below.
    if (g.Filtrado()) g.FijarFiltrado(false);
    if (!g.Localizar("ABREV", GrupoFiltroAsig)) return;
    // Both values are taken from the group even if only one was missing, so they always belong
    // together.
    NivelFiltroAsig = TextoDeFila(g, "NIVEL");
    CursoFiltroAsig = TextoDeFila(g, "CURSO");
}

// The catalogue narrowed to a level and course, or the active names when either is missing.
void ListaDeNivelCurso(BusquedaAsig& b, const std::string& nivel, const std::string& curso) {
    if (nivel.empty() || curso.empty()) {
        b.Lista = ListaNombres();
        Filtrar(b, FiltroDatos::Igual("ACTIV", "1"));
        return;
    }
    b.Lista = TablaMatIB;
    Filtrar(b, FiltroDatos::Igual("NIVEL", nivel).Y(FiltroDatos::Igual("CURSO", curso)));
}

} // namespace

void AbrirCatalogoAsig() {
    CerrarCatalogoAsig();
    const std::string ruta = BuscarArchivo(UnirRuta(UnirRuta(CarpetaPrograma, "ZTEMP"), "MATIB.DB"));
    if (!ExisteArchivo(ruta)) return;
    auto con = std::make_unique<ConexionSQLite>(ruta);
    if (!con->Abrir() || con->NombreReal("MatIB").empty()) return;
    auto tabla = std::make_unique<TablaDatos>(*con, "MatIB", "ABREV");
    // A catalogue without the columns the lookups read is no catalogue.
    if (!tabla->Abrir() || !tabla->BuscarCampo("NIVEL") || !tabla->BuscarCampo("CURSO") ||
        !tabla->BuscarCampo("NOMBRE"))
        return;
    // The globals are set only once every test has passed. A failed attempt leaves them null and
    // frees its local table and connection on return.
    conexionIB = std::move(con);
    tablaIB = std::move(tabla);
    TablaMatIB = tablaIB.get();
}

void CerrarCatalogoAsig() {
    // This must run while TablaMatIB still holds the old address. A lookup left pointing at the
    // catalogue would otherwise read a destroyed table.
    for (BusquedaAsig* b : {&BusquedaAsigLineas, &BusquedaAsigDepart})
        if (b->Lista == TablaMatIB) b->Lista = nullptr;
    TablaMatIB = nullptr;
    // The table goes before the connection it was built on.
    tablaIB.reset();
    if (conexionIB) conexionIB->Cerrar();
    conexionIB.reset();
}

void BusquedaAsig::Entrar(int pagina) {
    if (!Lista) Lista = ListaNombres();
    Tag = 0;
    Filtrado = false;
    Boton1 = TextoIdioma("STodo", "Todo");
    Boton2 = TextoIdioma("SNivCur", "Niv<-->NivCur");
    GrupoFiltroAsig.clear();
    NivelFiltroAsig.clear();
    CursoFiltroAsig.clear();
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    switch (pagina) {
    case TabGrupos:
        GrupoFiltroAsig = Recortado(TextoDeFila(dm.TablaGrup, "ABREV"));
        break;
    case TabProfes:
    case TabAulas:
        GrupoFiltroAsig = Recortado(TextoDeFila(dm.TablaAsigEstruct, "GRUP"));
        break;
    case TabAsig:
        GrupoFiltroAsig = Recortado(TextoDeFila(dm.TablaAsig, "GRUP"));
        break;
    case TabAsigProf:
        NivelFiltroAsig = TextoDeFila(dm.TablaAsigProf, "NIVEL");
        CursoFiltroAsig = TextoDeFila(dm.TablaAsigProf, "CURSO");
        break;
    default:
        break;
    }
    // Without a group there is nothing to widen or narrow, so both buttons are hidden and the list
    // stays unfiltered.
    if (GrupoFiltroAsig.empty()) {
        Boton1.clear();
        Boton2.clear();
        return;
    }
    if (!TablaMatIB) return;
    // The names are the fallback if the catalogue turns out to have no rows.
    Lista = ListaNombres();
    if (!CatalogoConFilas()) return;
    NivelCursoDelGrupo();
    ListaDeNivelCurso(*this, NivelFiltroAsig, CursoFiltroAsig);
}

// Takes level and course straight from the current department line. The shared strings, the button
// captions and Tag are left as they were.
void BusquedaAsig::EntrarDepart() {
    if (!Lista) Lista = ListaNombres();
    Filtrado = false;
    if (!TablaMatIB) return;
    Lista = ListaNombres();
    if (!CatalogoConFilas() || !DataMod) return;
    ListaDeNivelCurso(*this, TextoDeFila(DataMod->TablaAsigDepart, "NIVEL"),
                      TextoDeFila(DataMod->TablaAsigDepart, "CURSO"));
}

void BusquedaAsig::Todo() {
    Filtrar(*this, FiltroDatos());
    // The next press of the level button starts again with the wider of its two filters.
    Tag = 0;
}

void BusquedaAsig::NivelCurso() {
    if (Tag != 0 && Tag != 1) return;
    NivelCursoDelGrupo();
    // The names keep a subject's level and course in DENIVEL and DECURSO, the catalogue in NIVEL and CURSO.
    const bool catalogo = Lista && Lista == TablaMatIB;
    const std::string nivel = catalogo ? "NIVEL" : "DENIVEL", curso = catalogo ? "CURSO" : "DECURSO";
    // With level "1" and course "B", the first press offers the subjects of level 1 whose course
    // is empty or B, the second only those of course B, and the third is like the first.
    if (Tag == 0) {
        Filtrar(*this, FiltroDatos::Igual(nivel, NivelFiltroAsig)
                           .Y(FiltroDatos::Igual(curso, "").O(FiltroDatos::Igual(curso, CursoFiltroAsig))));
        Tag = 1;
    } else {
        Filtrar(*this, FiltroDatos::Igual(nivel, NivelFiltroAsig).Y(FiltroDatos::Igual(curso, CursoFiltroAsig)));
        Tag = 0;
    }
}

std::vector<std::string> BusquedaAsig::Abreviaturas() const {
    std::vector<std::string> r;
    if (!Lista || !Lista->Conexion()) return r;
    // A cursor of its own: the list others read (and the grids) see nothing of the filter.
    TablaDatos t(*Lista->Conexion(), Lista->Nombre(), "ABREV");
    // A filter naming a column the list lacks offers nothing rather than everything.
    if (Filtrado && !(t.FijarFiltro(Filtro) && t.FijarFiltrado(true))) return r;
    if (!t.Abrir()) return r;
    for (t.Primero(); !t.Fin(); t.Siguiente())
        if (std::string a = TextoDeFila(t, "ABREV"); !a.empty()) r.push_back(std::move(a));
    return r;
}

std::vector<std::string> NombresActividad() {
    // A local lookup, so the state of the two shared ones is not disturbed.
    BusquedaAsig b;
    b.Lista = ListaNombres();
    Filtrar(b, FiltroDatos::Igual("ACTIV", "1"));
    return b.Abreviaturas();
}

void RestablecerBusquedaAsig() {
    // The catalogue is closed first, and then the lookups lose their list, filter and captions.
    // The next entry takes the list of names again.
    CerrarCatalogoAsig();
    BusquedaAsigLineas = BusquedaAsigDepart = BusquedaAsig();
    GrupoFiltroAsig.clear();
    NivelFiltroAsig.clear();
    CursoFiltroAsig.clear();
}
