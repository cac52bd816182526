/*
 * Drives the tabs of the data-entry window: it picks the table a tab shows, filters and orders its
 * rows, renumbers column N, and keeps the lists in memory in step with the edited tables.
 * MostrarPagina sets Pagina, TablaActual and TablaMaestra, which tell the other methods what to
 * act on. Edits arrive through the observers set up by Conectar; the handlers copy the row into
 * the lists and raise the modified flags. ConfirmarPestana orders and checks the tab still in
 * Pagina, so CambiarPagina calls it before MostrarPagina.
 */
#include "entry/marcodatos.h"

#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "checks/error.h"
#include "checks/recorrido.h"
#include "checks/tablasdocumento.h"
#include "entry/busquedaasig.h"
#include "entry/departamentos.h"
#include "entry/reglas.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/conexion.h"
#include "platform/filtrodatos.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

// Sort column of each tab, at the index EntradaOrden gives; OrdenarPorTitulo replaces an entry.
// The values are global, so a chosen order outlives the frame object.
std::string CamposOrden[8] = {"ABREV", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG", "ASIG"};
// Raised by edits to lines. ConfirmarPestana turns it into SesionesAlDia = 0 and lowers it again,
// even when the checks found errors.
int LineasModificadas = 0;
int ProfesModificados = 0, GruposModificados = 0, AulasModificadas = 0;
NucleoMarcoDatos* MarcoDatosActual = nullptr;

namespace {

// Sets a data-module switch for the life of the object and clears it after.
class Interruptor {
public:
    // The destructor writes 0 and not the value found, so two of these on the same switch must not
    // be nested: the inner one would lower it while the outer one still needs it.
    explicit Interruptor(int& s) : s_(s) { s_ = 1; }
    ~Interruptor() { s_ = 0; }
    Interruptor(const Interruptor&) = delete;
    Interruptor& operator=(const Interruptor&) = delete;

private:
    int& s_;
};

// Tells the change handlers to do nothing: there is no data module, or the change comes from a
// bulk write, a walk over the rows or a row still being added (FilaEnAlta is -1 when there is
// none).
bool Quieto() {
    return !DataMod || DataMod->CargaMasiva || DataMod->Recorriendo || DataMod->FilaEnAlta != -1;
}

// Gives -1 when the table has no ID field or the field is null. Handlers use the result as an
// index into the model's lists, so they test its range first.
int IdDeFilaMarco(TablaDatos& t) {
    const CampoDatos* c = t.BuscarCampo("ID");
    return c && !c->EsNulo() ? static_cast<int>(c->Entero()) : -1;
}

void Abrir(TablaDatos& t) {
    if (!t.Abierta()) t.Abrir();
}

void ComprobarLineas() {
    SincronizarAsigProfIndet();
    ComprobarAsignaturas();
    ComprobarAsigProfes();
}

} // namespace

// Builds the filter for the lines of one teacher ('P'), group ('G') or, with another type, room.
// With vacia there is no master row and the filter asks for "####", which works as long as no
// entity has that abbreviation.
FiltroDatos FiltroLineasEntidad(char tipo, const std::string& abrev, bool vacia) {
    if (tipo == 'P') return FiltroDatos::Igual("PROF", vacia ? "####" : abrev);
    if (tipo == 'G') return FiltroDatos::Igual("GRUP", vacia ? "####" : abrev);
    if (vacia) return FiltroDatos::Igual("AULA0", "####");
    // Several rooms, or the indeterminate room, are listed under "*".
    if (abrev == "*") return FiltroDatos::Igual("AULAN", std::to_string(VARIOS));
    // A room lists the lines where it is the only room, in any position.
    std::vector<FiltroDatos> casos;
    // Five cases joined by OR, each an AND over the five room fields. For room A1 the case k = 2
    // asks for AULA2 = A1 and the other four blank, so a line with A1 in AULA0 and B2 in AULA1
    // matches none.
    const char* salas[5] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    for (int k = 0; k < 5; ++k) {
        std::vector<FiltroDatos> caso;
        for (int j = 0; j < 5; ++j)
            caso.push_back(FiltroDatos::Igual(salas[j], j == k ? abrev : std::string()));
        casos.push_back(FiltroDatos::Todos(std::move(caso)));
    }
    return FiltroDatos::Alguno(std::move(casos));
}

std::string ListarConexionesUsadas() {
    // Indexed by the connection number itself, so MaxConexion must stay below 1000. The flags also
    // sort the result and remove repeats: lines with 7, 3 and 7 give "3 7 ", closing space
    // included.
    bool usada[1000] = {};
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        for (int n : {static_cast<int>(a.NCON), static_cast<int>(a.NCONFLEX)})
            if (n >= 1 && n <= MaxConexion) usada[n] = true;
    }
    std::string texto;
    for (int n = 1; n <= MaxConexion; ++n)
        if (usada[n]) texto += std::to_string(n) + " ";
    return texto;
}

// Index of the tab's entry in CamposOrden, or -1 for a tab with no stored order. Other methods
// write some of these indices as plain numbers (0, 1, 2, 6 and 7), so a change here must be made
// there too.
int EntradaOrden(int pagina) {
    switch (pagina) {
    case TabNomAsg:
        return 0;
    case TabAsigProf:
        return 1;
    case TabAsig:
    case TabPGA:
        return 2;
    case TabProfes:
        return 3;
    case TabGrupos:
        return 4;
    case TabAulas:
        return 5;
    case TabConex:
        return 6;
    case TabDepart:
        return 7;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------
// Opening and closing

NucleoMarcoDatos::NucleoMarcoDatos(int modo) : ModoApertura(modo) {
    // Mode 2 connects nothing and leaves MarcoDatosActual alone, so the destructor has nothing to
    // undo for such an object.
    if (modo == 2 || !DataMod) return;
    MarcoDatosActual = this;
    TDataMod& dm = *DataMod;
    dm.CargaMasiva = dm.Recorriendo = dm.Sincronizando = 0;
    dm.FilaEnAlta = -1;
    TablaActual = nullptr;
    ReescribirTablasEntidades(modo);
    for (TablaDatos* t : {&dm.TablaNomAsg, &dm.TablaNomAsgList, &dm.TablaProf, &dm.TablaProfList, &dm.TablaGrup,
                          &dm.TablaGrupList, &dm.TablaAula, &dm.TablaAulaList, &dm.TablaAsig, &dm.TablaAsigProf,
                          &dm.TablaConex, &dm.TablaDepart, &dm.TablaConcierto})
        Abrir(*t);
    AbrirCatalogoAsig();
    // The second view of the lines is read when a tab that shows it opens.
    CambiosSinConfirmar = 1;
    LineasModificadas = 1;
    Conectar();
    LimpiarErrores();
    // Line errors of the document before are gone with its error list: they
    // hide no filter of this one.
    HayErroresAsig = 0;
    ComprobacionActiva = 1;
    MostrarPagina(TabNomAsg);
}

NucleoMarcoDatos::~NucleoMarcoDatos() {
    // The observers hold a pointer to this object, so a connected frame must remove them before it
    // goes.
    if (MarcoDatosActual != this) return;
    Desconectar();
    CerrarCatalogoAsig();
    MarcoDatosActual = nullptr;
}

// Installs the row rules and ties each table to its handler. The identifiers from ObservarCambios
// are kept with their table in observadores_, because Desconectar needs both to remove them.
void NucleoMarcoDatos::Conectar() {
    InstalarReglasFilas(this);
    TDataMod& dm = *DataMod;
    auto observar = [this](TablaDatos& t, std::function<void(TablaDatos&)> f) {
        observadores_.emplace_back(&t, t.ObservarCambios([&t, f](const CampoDatos*) { f(t); }));
    };
    observar(dm.TablaNomAsg, [this](TablaDatos& t) { CambioNomAsg(t); });
    observar(dm.TablaConcierto, [this](TablaDatos& t) { CambioConcierto(t); });
    observar(dm.TablaProf, [this](TablaDatos& t) { CambioEntidad('P', t); });
    observar(dm.TablaGrup, [this](TablaDatos& t) { CambioEntidad('G', t); });
    observar(dm.TablaAula, [this](TablaDatos& t) { CambioEntidad('A', t); });
    observar(dm.TablaAsig, [this](TablaDatos& t) { CambioLineas(t); });
    observar(dm.TablaAsigEstruct, [this](TablaDatos& t) { CambioLineas(t); });
    observar(dm.TablaAsigProf, [this](TablaDatos& t) { CambioAsigProf(t); });
    observar(dm.TablaConex, [this](TablaDatos& t) { CambioConex(t); });
    observar(dm.TablaAsigDepart, [this](TablaDatos& t) { CambioAsigDepart(t); });
    observar(dm.TablaDepart, [this](TablaDatos& t) { CambioDepart(t); });
}

void NucleoMarcoDatos::Desconectar() {
    QuitarReglasFilas();
    for (auto [t, id] : observadores_)
        t->DejarDeObservar(id);
    observadores_.clear();
}

// ---------------------------------------------------------------------------
// Showing a tab

void NucleoMarcoDatos::FiltrarLineas() {
    if (!DataMod || !TablaMaestra) return;
    TablaDatos& m = *TablaMaestra;
    TablaDatos& l = DataMod->TablaAsigEstruct;
    Abrir(l);
    FiltroDatos f;
    int entrada = EntradaOrden(Pagina);
    if (Pagina == TabConex) {
        const std::string abrev = m.Vacia() ? "####" : m.Campo("ABREV").Texto();
        int n = 0;
        // LeerNumeroConexion runs first, so ListaConexiones is indexed with a number already known
        // to be in range. A flexible connection is then looked up in NCONFLEX and a plain one in
        // NCON.
        const bool flex = LeerNumeroConexion(abrev, n) && ListaConexiones && ListaConexiones[n].flex;
        f = FiltroDatos::Igual(flex ? "NCONFLEX" : "NCON", abrev);
    } else if (Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabAulas) {
        const char tipo = Pagina == TabProfes ? 'P' : Pagina == TabGrupos ? 'G' : 'A';
        f = FiltroLineasEntidad(tipo, m.Vacia() ? std::string() : m.Campo("ABREV").Texto(), m.Vacia());
    } else {
        return;
    }
    l.DesactivarControles();
    // The rows are numbered in the tab's sort order and then shown by N, so they stay in place
    // when a value in the sort column is edited.
    if (entrada >= 0) l.FijarIndice(CamposOrden[entrada]);
    l.FijarFiltro(f);
    l.FijarFiltrado(true);
    if (!l.Vacia()) RenumerarTabla(l);
    l.FijarIndice("N");
    l.ActivarControles();
}

// Opens the tables and sets the shared state for a tab, without confirming the one being left.
// TablaActual is the table whose rows are edited and TablaMaestra the one whose current row
// selects them, or null. Calling it again for the same tab rebuilds the view but keeps Seleccion.
void NucleoMarcoDatos::MostrarPagina(int pagina) {
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    // The chosen rows are bookmarks of the table left: they go with it.
    if (pagina != Pagina) Seleccion.clear();
    Pagina = pagina;
    EntidadesActuales = nullptr;
    // Only the department tab shows a department's teachers.
    if (pagina != TabDepart && dm.TablaProfList.Filtrado()) dm.TablaProfList.FijarFiltrado(false);
    switch (pagina) {
    case TabNomAsg:
        ConstruirTablaNivCur(1);
        TablaActual = &dm.TablaNomAsg;
        TablaMaestra = nullptr;
        Abrir(dm.TablaNomAsg);
        if (NumNombresAsig == 0 && dm.TablaNomAsg.Vacia()) dm.TablaNomAsg.Anadir();
        dm.TablaNomAsg.FijarIndice(CamposOrden[0]);
        if (!dm.TablaNomAsg.Vacia()) Renumerar();
        break;
    case TabProfes:
    case TabGrupos:
    case TabAulas: {
        // The three tabs share one view of the lines; its tag (1 teachers, 2 groups, 3 rooms, and
        // 4 on the connections tab) records which one is using it.
        TablaDatos& l = dm.TablaAsigEstruct;
        if (pagina == TabAulas) l.FijarFiltrado(false);
        Abrir(l);
        Abrir(dm.TablaDepart);
        if (CampoDatos* c = l.BuscarCampo("PREF")) c->FijarVisible(false);
        l.FijarTag(pagina == TabProfes ? 1 : pagina == TabGrupos ? 2 : 3);
        TablaActual = &l;
        TablaMaestra = pagina == TabProfes ? &dm.TablaProf : pagina == TabGrupos ? &dm.TablaGrup : &dm.TablaAula;
        Abrir(*TablaMaestra);
        EntidadesActuales = pagina == TabProfes ? ListaProfesores : pagina == TabGrupos ? ListaGrupos : ListaAulas;
        OcultarColumnasOpcionales();
        FiltrarLineas();
        break;
    }
    case TabAsig:
        ConstruirTablaNivCur(1);
        dm.TablaAsigEstruct.Cerrar();
        dm.TablaAsig.Cerrar();
        TablaMaestra = nullptr;
        TablaActual = &dm.TablaAsig;
        dm.TablaAsig.FijarIndice("N");
        dm.TablaAsig.Abrir();
        OcultarColumnasOpcionales();
        if (NumAsignaturas == 0 && dm.TablaAsig.Vacia()) dm.TablaAsig.Anadir();
        AplicarFiltroAsig();
        dm.TablaAsig.FijarIndice(CamposOrden[2]);
        if (!dm.TablaAsig.Vacia()) Renumerar();
        break;
    case TabAsigProf:
        ConstruirTablaNivCur(2);
        EscribirTablaAsigProf();
        TablaActual = &dm.TablaAsigProf;
        TablaMaestra = nullptr;
        Abrir(dm.TablaAsigProf);
        dm.TablaAsigProf.FijarIndice(CamposOrden[1]);
        break;
    case TabConex: {
        // The connections' colours are written from their line lists.
        LeerTablaAsig();
        // The order matters: the lines are read into the model, the derived lists are made from
        // them, and then the connections table is written.
        ActualizarTablasDerivadas();
        EscribirTablaConex();
        TablaDatos& l = dm.TablaAsigEstruct;
        Abrir(l);
        if (CampoDatos* c = l.BuscarCampo("PREF")) c->FijarVisible(false);
        l.FijarTag(4);
        TablaActual = &l;
        TablaMaestra = &dm.TablaConex;
        Abrir(dm.TablaConex);
        TextoFlex.clear();
        int n = 0;
        if (!dm.TablaConex.Vacia() && LeerNumeroConexion(dm.TablaConex.Campo("ABREV").Texto(), n) && ListaConexiones &&
            ListaConexiones[n].flex)
            TextoFlex = TextoIdioma("SFlexible", "Flexible");
        FiltrarLineas();
        OcultarColumnasOpcionales();
        break;
    }
    case TabComent: {
        TablaActual = TablaMaestra = nullptr;
        Comentario = ComentarioDatos ? ComentarioDatos : "";
        while (!Comentario.empty() && (Comentario.back() == '\n' || Comentario.back() == '\r'))
            Comentario.pop_back();
        break;
    }
    case TabConcierto:
        TablaActual = &dm.TablaConcierto;
        TablaMaestra = nullptr;
        Abrir(dm.TablaConcierto);
        break;
    case TabDepart: {
        TablaActual = &dm.TablaAsigDepart;
        TablaMaestra = &dm.TablaDepart;
        Abrir(dm.TablaAsigDepart);
        Abrir(dm.TablaDepart);
        TablaDatos& d = dm.TablaDepart;
        // The tab needs at least one department. The calls are chained, so if adding, filling or
        // posting the row fails, it is cancelled and not left half made.
        if (d.Vacia() && !(d.Anadir() && d.Campo("DEP").PonerTexto("-") && d.Grabar())) d.Cancelar();
        {
            // Recorriendo keeps CambioDepart from filtering at each row passed. The block ends
            // before FiltrarDepartamento, which raises and lowers the same switch itself.
            Interruptor recorrido(dm.Recorriendo);
            d.Primero();
            // "-" gathers the teachers without a department: shown first only when alone.
            if (!d.Vacia() && d.Campo("DEP").Texto() == "-" && d.NumRegistros() > 1) d.Siguiente();
        }
        FiltrarDepartamento();
        break;
    }
    case TabPGA:
        TablaActual = TablaMaestra = nullptr;
        MostrarPGA();
        break;
    default:
        TablaActual = TablaMaestra = nullptr;
        break;
    }
}

namespace {

// `texto` cut at every `separador` (case aside), the parts trimmed.
std::vector<std::string> Partes(const std::string& texto, const std::string& separador) {
    // The separator must be in lower case, since it is searched for in the folded copy. The parts
    // are cut from the original text and keep their case: "Ma OR fi" with " or " gives "Ma" and
    // "fi". Folding byte by byte keeps the length, so positions match in both.
    std::string plegado = texto;
    for (char& c : plegado)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> r;
    std::size_t desde = 0;
    for (std::size_t i; (i = plegado.find(separador, desde)) != std::string::npos; desde = i + separador.size())
        r.push_back(Recortado(texto.substr(desde, i - desde)));
    r.push_back(Recortado(texto.substr(desde)));
    return r;
}

} // namespace

// Accepts one to three digits that give a number from 1 to MaxConexion: "007" gives 7. "", "1000"
// and "7a" are refused before n is touched, but "000" after n is set to 0, so use n only when the
// result is true. The length limit also keeps std::stoi from overflowing.
bool LeerNumeroConexion(const std::string& texto, int& n) {
    if (texto.empty() || texto.size() > 3) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    n = std::stoi(texto);
    return n >= 1 && n <= MaxConexion;
}

// Turns the text typed for each field into a filter, with the fields joined by AND. Within a field
// " or " is cut first and " and " inside each piece, so "and" binds tighter: "ma and %x or null"
// keeps values that start with ma and match %x%, or are null. Blank pieces are skipped, and a
// field left without terms sets no condition.
FiltroDatos FiltroDeCriterios(const std::map<std::string, std::string>& criterios) {
    std::vector<FiltroDatos> campos;
    for (const auto& [campo, texto] : criterios) {
        if (Recortado(texto).empty()) continue;
        std::vector<FiltroDatos> alternativas;
        for (const std::string& alternativa : Partes(texto, " or ")) {
            std::vector<FiltroDatos> terminos;
            for (const std::string& t : Partes(alternativa, " and ")) {
                std::string plegado = t;
                for (char& c : plegado)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (t.empty())
                    continue;
                else if (plegado == "null")
                    terminos.push_back(FiltroDatos::EsNulo(campo));
                else if (t.find('%') != std::string::npos)
                    terminos.push_back(FiltroDatos::Como(campo, t + "%", true));
                else
                    terminos.push_back(FiltroDatos::EmpiezaPor(campo, t, true));
            }
            if (!terminos.empty()) alternativas.push_back(FiltroDatos::Todos(std::move(terminos)));
        }
        if (!alternativas.empty()) campos.push_back(FiltroDatos::Alguno(std::move(alternativas)));
    }
    return FiltroDatos::Todos(std::move(campos));
}

bool NucleoMarcoDatos::HayCriteriosFiltro() const {
    return std::any_of(CriteriosFiltro.begin(), CriteriosFiltro.end(),
                       [](const auto& c) { return !Recortado(c.second).empty(); });
}

// Sets the filter of the lines tab. The free criteria win: when there are any, the boxes in
// Filtros are ignored. Otherwise the first four boxes ask for an exact subject, teacher, group and
// first room, and the fifth for a connection. With nothing filled in, the table is left
// unfiltered.
void NucleoMarcoDatos::AplicarFiltroAsig() {
    if (!DataMod) return;
    TablaDatos& t = DataMod->TablaAsig;
    if (HayCriteriosFiltro()) {
        t.FijarFiltro(FiltroDeCriterios(CriteriosFiltro));
        t.FijarFiltrado(true);
        return;
    }
    std::vector<FiltroDatos> condiciones;
    const char* campos[4] = {"ASIG", "PROF", "GRUP", "AULA0"};
    for (int k = 0; k < 4; ++k)
        if (std::string f = Recortado(Filtros[k]); !f.empty()) condiciones.push_back(FiltroDatos::Igual(campos[k], f));
    int n = 0;
    // Text that is no valid connection number is ignored. A valid one is padded to three digits,
    // because the whole text is compared: "7" is looked up as "007".
    if (std::string f = Recortado(Filtros[4]); LeerNumeroConexion(f, n)) {
        char texto[8];
        std::snprintf(texto, sizeof texto, "%03d", n);
        condiciones.push_back(
            FiltroDatos::Igual(ListaConexiones && ListaConexiones[n].flex ? "NCONFLEX" : "NCON", texto));
    }
    t.FijarFiltrado(false);
    if (condiciones.empty()) return;
    t.FijarFiltro(FiltroDatos::Todos(std::move(condiciones)));
    t.FijarFiltrado(true);
}

void NucleoMarcoDatos::CambiarFiltroAsig() {
    if (!DataMod || Pagina != TabAsig) return;
    // The tab is confirmed first, so the numbers the filter leaves are those
    // of the whole table in the tab's order: clearing the filter gives them back.
    ConfirmarPestana();
    if (HayErroresAsig || Pagina != TabAsig) return;
    AplicarFiltroAsig();
    TablaActual = &DataMod->TablaAsig;
    TablaActual->FijarIndice(CamposOrden[2]);
    if (!TablaActual->Vacia()) Renumerar();
}

// Confirms the tab being left while Pagina still names it, then shows the new one; errors do not
// stop the change. ClavesPendientes is raised before ActualizarTablasDerivadas so that names are
// resolved again.
void NucleoMarcoDatos::CambiarPagina(int pagina) {
    LimpiarErrores();
    ConfirmarPestana();
    // The empty row the names tab offers in a new document is no subject name yet.
    const bool nombres = std::any_of(ListaNombresAsig, ListaNombresAsig + std::min(NumNombresAsig, MaxNombresAsig),
                                     [](const RegNombreAsig& r) { return r.id != NINGUNO && r.ABREV[0]; });
    // TabAsigProf needs both lists. Without names the user is sent to the names tab, and with
    // names but no teachers to the teachers tab.
    if (pagina == TabAsigProf && !nombres)
        pagina = TabNomAsg;
    else if (pagina == TabAsigProf && NumProfesores == 0)
        pagina = TabProfes;
    MostrarPagina(pagina);
    ClavesPendientes = 1;
    ActualizarTablasDerivadas();
    if (Pagina == TabProfes) AsigProfIndetCambiada();
}

// ---------------------------------------------------------------------------
// Confirming a tab and checking everything

void NucleoMarcoDatos::GuardarComentario() {
    // The buffer must hold at least 1200 bytes. It is cleared whole and at most 1190 are copied,
    // so the text ends in a zero byte: a comment of 1300 bytes keeps its first 1190.
    if (!ComentarioDatos) return;
    std::memset(ComentarioDatos, 0, 1200);
    const std::size_t n = std::min<std::size_t>(Comentario.size(), 1190);
    std::memcpy(ComentarioDatos, Comentario.data(), n);
}

// Puts the current tab in order and checks it in three steps: the first switch sorts its table
// and, on most tabs, numbers it; ActualizarTablasDerivadas brings the derived data up to date; the
// second switch runs the checks. Tabs that set comprobar to false skip the last two. The outcome
// is left in HayErrores, and the window is told when that value changed.
void NucleoMarcoDatos::ConfirmarPestana() {
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    const int habia = HayErrores;
    // Edited data: the names are resolved again before they are checked.
    if (CambiosSinConfirmar) ClavesPendientes = 1;
    auto renumerar = [this](bool cerrarEstructura) {
        if (!TablaActual || TablaActual->Vacia()) return;
        if (cerrarEstructura) DataMod->TablaAsigEstruct.Cerrar();
        Renumerar();
        if (cerrarEstructura) DataMod->TablaAsigEstruct.Abrir();
    };
    // On the tabs with a master the lines are edited through TablaAsigEstruct. That edit is
    // posted, and TablaAsig is reopened to see it and becomes the current table for the numbering.
    auto reabrirAsig = [&] {
        if (dm.TablaAsigEstruct.Modificada()) dm.TablaAsigEstruct.Grabar();
        dm.TablaAsig.Cerrar();
        dm.TablaAsig.Abrir();
        TablaActual = &dm.TablaAsig;
    };
    // Filtered lines are numbered once their checks are done (LineasFiltradas).
    const bool filtradas = LineasFiltradas();
    // The tab's table is put in order first; its checks then work on the resolved names.
    bool comprobar = true;
    switch (Pagina) {
    case TabNomAsg:
        TablaActual = &dm.TablaNomAsg;
        dm.TablaNomAsg.FijarIndice(CamposOrden[0]);
        renumerar(false);
        break;
    case TabProfes:
    case TabGrupos:
    case TabAulas:
        reabrirAsig();
        dm.TablaAsig.FijarIndice(CamposOrden[EntradaOrden(Pagina)]);
        renumerar(true);
        break;
    case TabPGA:
        EscribirTablaAsig();
        Abrir(dm.TablaAsig);
        TablaActual = &dm.TablaAsig;
        dm.TablaAsig.FijarIndice(CamposOrden[2]);
        renumerar(false);
        break;
    case TabDepart:
        TablaActual = &dm.TablaAsigDepart;
        Abrir(dm.TablaAsigDepart);
        if (dm.TablaAsigDepart.Modificada()) dm.TablaAsigDepart.Grabar();
        dm.TablaAsigDepart.FijarIndice(CamposOrden[7]);
        renumerar(false);
        comprobar = false;
        // Every department's lines, not only the shown ones.
        LeerTablaAsigDepart(dm.TablaAsigDepart);
        break;
    case TabAsig:
        TablaActual = &dm.TablaAsig;
        dm.TablaAsig.FijarIndice(CamposOrden[2]);
        if (!filtradas) renumerar(true);
        break;
    case TabAsigProf:
        if (dm.TablaAsigProf.Modificada()) dm.TablaAsigProf.Grabar();
        TablaActual = &dm.TablaAsigProf;
        dm.TablaAsigProf.FijarIndice(CamposOrden[1]);
        renumerar(false);
        break;
    case TabConex:
        reabrirAsig();
        dm.TablaAsig.FijarIndice(CamposOrden[6]);
        renumerar(true);
        break;
    case TabConcierto:
        TablaActual = &dm.TablaConcierto;
        dm.TablaConcierto.FijarIndice("CODCONC");
        break;
    case TabComent:
        GuardarComentario();
        comprobar = false;
        break;
    default:
        comprobar = false;
        break;
    }
    if (comprobar) ActualizarTablasDerivadas();
    switch (Pagina) {
    case TabNomAsg:
        ComprobarNombresAsig();
        break;
    case TabProfes:
    case TabGrupos:
    case TabAulas:
        ComprobarRecursos(Pagina == TabProfes ? "Prof" : Pagina == TabGrupos ? "Grup" : "Aula", -1);
        ComprobarLineas();
        if (Pagina != TabAulas) EscribirTablaConex();
        break;
    case TabPGA:
    case TabAsig:
        ComprobarLineas();
        EscribirTablaConex();
        break;
    case TabAsigProf:
        ComprobarAsigProfes();
        break;
    case TabConex:
        ComprobarLineas();
        break;
    case TabConcierto:
        ComprobarConciertos();
        break;
    default:
        break;
    }
    if (filtradas) renumerar(true);
    // The changes themselves marked the document: a check of an untouched
    // tab leaves nothing to save.
    if (HayErrores == 0) CambiosSinConfirmar = 0;
    // Tested after the flag may have been lowered: a tab with errors keeps CambiosSinConfirmar and
    // so marks the sessions out of date, while a correct one does it only if lines were edited.
    if (LineasModificadas || CambiosSinConfirmar) SesionesAlDia = 0;
    LineasModificadas = 0;
    if (HayErrores != habia) ErroresCambiados();
}

// Marks what unconfirmed edits have put out of date; nothing is posted or checked here.
// ComprobarTodo calls it first, so that the full check resolves the names again when there are
// edits.
void NucleoMarcoDatos::PageControlExit() {
    if (CambiosSinConfirmar || LineasModificadas || DatosModificados) SesionesAlDia = 0;
    if (CambiosSinConfirmar) ClavesPendientes = 1;
}

int NucleoMarcoDatos::ComprobarTodo() {
    PageControlExit();
    const bool filtradas = LineasFiltradas();
    if (filtradas) DataMod->TablaAsig.FijarIndice(CamposOrden[2]);
    const int r = ::ComprobarTodo();
    if (filtradas) {
        // Lifted by line errors: every line numbered in the order they were cited in.
        if (!DataMod->TablaAsig.Filtrado())
            Renumerar();
        else
            DataMod->TablaAsig.FijarIndice("N");
    }
    ErroresCambiados();
    return r;
}

// The filter of the lines tab numbers the lines it shows from 1, and those it
// hides keep the numbers they had before it. A check with line errors lifts
// the filter and shows every line: so while the tab is filtered the checks
// walk the lines in the tab's order (not by N, where the two numberings mix),
// and the lines are numbered after the checks, all of them once lifted, so
// that each error cites its line by the number it then shows.
bool NucleoMarcoDatos::LineasFiltradas() const {
    return DataMod && Pagina == TabAsig && TablaActual == &DataMod->TablaAsig && DataMod->TablaAsig.Abierta() &&
           DataMod->TablaAsig.Filtrado();
}

// Filters, or sorts and numbers, the lines of the current tab again. With a master table
// FiltrarLineas does it; otherwise it acts just on the lines tab and leaves its filter as it is.
void NucleoMarcoDatos::MostrarLineas() {
    if (!DataMod) return;
    if (TablaMaestra) {
        FiltrarLineas();
        return;
    }
    TablaDatos& asig = DataMod->TablaAsig;
    if (Pagina != TabAsig || TablaActual != &asig || !asig.Abierta()) return;
    asig.FijarIndice(CamposOrden[2]);
    if (!asig.Vacia()) Renumerar();
}

// IDs of the lines the filter lets through, read off the view without moving the cursor. An
// unfiltered table gives an empty list, and so does a filter that shows no rows: the list alone
// does not tell them apart.
std::vector<std::int64_t> NucleoMarcoDatos::LineasMostradas() const {
    std::vector<std::int64_t> ids;
    if (!DataMod || !TablaActual) return ids;
    TablaDatos& t = *TablaActual;
    if ((&t != &DataMod->TablaAsig && &t != &DataMod->TablaAsigEstruct) || !t.Abierta() || !t.Filtrado()) return ids;
    const CampoDatos* id = t.BuscarCampo("ID");
    if (!id) return ids;
    for (int fila = 0; fila < t.NumRegistros(); ++fila)
        if (const ValorDatos v = t.ValorEn(fila, id->Posicion()); !v.EsNulo()) ids.push_back(v.Entero());
    return ids;
}

// ---------------------------------------------------------------------------
// Renumbering

void NucleoMarcoDatos::Renumerar() {
    // Numbers the current table in the order it now has, then shows it by N from the first row.
    // The caller must set the wanted index before.
    if (!TablaActual || !TablaActual->Abierta() || TablaActual->Vacia()) return;
    RenumerarTabla(*TablaActual);
    TablaActual->FijarIndice("N");
    TablaActual->Primero();
}

void NucleoMarcoDatos::RenumerarTabla(TablaDatos& t) {
    NumerarFilas(t, 0, 1);
}

// Gives consecutive values of N to the rows from view position desde (counted from 0) to the end.
// With desde 3 and primero 10, positions 3, 4 and 5 get 10, 11 and 12; the rows above are left
// alone. Rows with unique, non-null IDs are written with one statement; otherwise, or if that
// fails, RenumerarFilaAFila does the work.
void NucleoMarcoDatos::NumerarFilas(TablaDatos& t, int desde, std::int64_t primero) {
    if (!t.Abierta() || t.Vacia() || !t.BuscarCampo("N")) return;
    if (t.Estado() != EstadoTabla::Navegacion) t.Grabar();
    const int n = t.Campo("N").Posicion();
    const CampoDatos* campoId = t.BuscarCampo("ID");
    // The rows out of place, by their ID, read off the view without moving the cursor.
    std::vector<std::pair<std::int64_t, std::int64_t>> cambios; // ID, new N
    std::vector<std::int64_t> ids;
    // Stays true while each row read has an ID. One null is enough to give up the fast path,
    // because the update below finds its rows by ID.
    bool porId = campoId != nullptr;
    for (int fila = std::max(desde, 0); fila < t.NumRegistros(); ++fila) {
        const auto valor = primero + (fila - desde);
        if (porId) {
            const ValorDatos id = t.ValorEn(fila, campoId->Posicion());
            if (id.EsNulo()) {
                porId = false;
            } else {
                ids.push_back(id.Entero());
            }
            const ValorDatos actual = t.ValorEn(fila, n);
            if (porId && (actual.EsNulo() || actual.Entero() != valor)) cambios.emplace_back(id.Entero(), valor);
        }
    }
    if (porId) {
        // After sorting, equal IDs stand side by side, so 4, 7, 7 is caught. A repeated ID would
        // break the primary key of the scratch table.
        std::sort(ids.begin(), ids.end());
        porId = std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    }
    if (porId) {
        if (cambios.empty()) return;
        // One statement for every row, then the view read again once.
        const int recorriendo = DataMod ? DataMod->Recorriendo : 0;
        // Saved and put back by hand, because FiltrarDepartamento calls this with the switch
        // already up and needs it to stay up.
        if (DataMod) DataMod->Recorriendo = 1;
        bool bien = true;
        {
            // The new numbers go into a keyed scratch table, and one pass over
            // the table takes them: row by row the table has no index on ID.
            ConexionSQLite& con = *t.Conexion();
            TransaccionSQLite transaccion(con);
            // A temporary table lasts as long as its connection, so an earlier call may have left
            // it there: it is emptied before use.
            bien = con.Ejecutar("CREATE TEMP TABLE IF NOT EXISTS NumeracionN (ID INTEGER PRIMARY KEY, N INTEGER)") &&
                   con.Ejecutar("DELETE FROM temp.NumeracionN");
            // Prepared after the table exists, since SQLite resolves table names when it prepares
            // a statement.
            SentenciaSQL s = con.Preparar("INSERT INTO temp.NumeracionN (ID, N) VALUES (?1, ?2)");
            bien = bien && s.Valida();
            for (std::size_t k = 0; bien && k < cambios.size(); ++k) {
                s.VincularEntero(1, cambios[k].first);
                s.VincularEntero(2, cambios[k].second);
                bien = s.Ejecutar();
            }
            const std::string tabla = "\"" + t.Nombre() + "\"";
            // The WHERE clause keeps the rows already in place out of the update: for them the
            // inner SELECT finds nothing and would set N to NULL.
            bien =
                bien && con.Ejecutar("UPDATE " + tabla +
                                     " SET N = (SELECT N FROM temp.NumeracionN WHERE temp.NumeracionN.ID = " + tabla +
                                     ".ID) WHERE ID IN (SELECT ID FROM temp.NumeracionN)");
            bien = bien && con.Ejecutar("DELETE FROM temp.NumeracionN");
            // Confirmed only if every step worked. The block ends here so that the statement and
            // the transaction are finished before the view is read again.
            if (bien) transaccion.Confirmar();
        }
        if (bien) t.Refrescar();
        if (DataMod) DataMod->Recorriendo = recorriendo;
        if (bien) return;
    }
    RenumerarFilaAFila(t, desde, primero);
}

// The same through the cursor, row by row: for tables whose rows lack a unique ID.
void NucleoMarcoDatos::RenumerarFilaAFila(TablaDatos& t, int desde, std::int64_t primero) {
    if (t.Estado() != EstadoTabla::Navegacion) t.Grabar();
    // The rows in the order shown; bookmarks keep them while N reorders the table.
    std::vector<Marcador> orden;
    orden.reserve(static_cast<std::size_t>(t.NumRegistros()));
    const Marcador actual = t.MarcadorActual();
    t.DesactivarControles();
    const int recorriendo = DataMod ? DataMod->Recorriendo : 0;
    if (DataMod) DataMod->Recorriendo = 1;
    for (int fila = std::max(desde, 0); fila < t.NumRegistros(); ++fila) {
        t.IrAFilaVista(fila);
        orden.push_back(t.MarcadorActual());
    }
    {
        TransaccionSQLite transaccion(*t.Conexion());
        CampoDatos& n = t.Campo("N");
        // k counts from the first row collected, so row desde gets primero. A row that cannot be
        // reached or edited is skipped without giving its number to the next one, and a failed
        // post cancels just that row.
        for (std::size_t k = 0; k < orden.size(); ++k) {
            if (!t.IrAMarcador(orden[k])) continue;
            const auto valor = primero + static_cast<std::int64_t>(k);
            // Only rows out of place are written: numbering again costs nothing.
            if (!n.EsNulo() && n.Entero() == valor) continue;
            if (!t.Editar()) continue;
            n.PonerEntero(valor);
            if (!t.Grabar()) t.Cancelar();
        }
        transaccion.Confirmar();
    }
    if (DataMod) DataMod->Recorriendo = recorriendo;
    if (t.MarcadorValido(actual)) t.IrAMarcador(actual);
    t.ActivarControles();
}

// ---------------------------------------------------------------------------
// Sorting by a column title

bool NucleoMarcoDatos::EsCampoOrden(const std::string& campo) const {
    // True when the tab is sorted by this column. In the lines tables one column stands for two
    // orders, so PROF also matches a sort by PROFN, GRUP one by GRUPN and AULA0 one by AULAN.
    // Other names are compared without regard to case.
    const int e = EntradaOrden(Pagina);
    if (e < 0) return false;
    const std::string& s = CamposOrden[e];
    const bool lineas = DataMod && (TablaActual == &DataMod->TablaAsig || TablaActual == &DataMod->TablaAsigEstruct);
    if (lineas) {
        if (campo == "PROF") return s == "PROF" || s == "PROFN";
        if (campo == "GRUP") return s == "GRUP" || s == "GRUPN";
        if (campo == "AULA0") return s == "AULA0" || s == "AULAN";
    }
    return s.size() == campo.size() && std::equal(s.begin(), s.end(), campo.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

std::string NucleoMarcoDatos::TituloLineas(const std::string& campo) const {
    // The title shows which of the column's two orders is in use: "~(abr)" for its own field and
    // "~(num)" for the N variant, so a sort by PROFN gives "Prof.~(num)" with the default text. A
    // field other than these three gives an empty title.
    const int e = EntradaOrden(Pagina);
    const std::string s = e >= 0 ? CamposOrden[e] : std::string();
    std::string titulo;
    if (campo == "PROF") {
        titulo = TextoIdioma("SProf", "Prof.");
        if (s == "PROF") titulo += "~(abr)";
        if (s == "PROFN") titulo += "~(num)";
    } else if (campo == "GRUP") {
        titulo = TextoIdioma("SGrupo", "Grupo");
        if (s == "GRUP") titulo += "~(abr)";
        if (s == "GRUPN") titulo += "~(num)";
    } else if (campo == "AULA0") {
        titulo = TextoIdioma("SAula", "Aula");
        if (usarAulasAlter) titulo += "1";
        if (s == "AULA0") titulo += "~(abr)";
        if (s == "AULAN") titulo += "~(num)";
    }
    return titulo;
}

bool NucleoMarcoDatos::OrdenarPorTitulo(const std::string& campo) {
    // Sorts the current table by a column, numbers the rows in that order and stores it in
    // CamposOrden for the next time the tab is shown. Returns false, changing nothing, for column
    // N, for a column the table lacks and for those ruled out below.
    if (!TablaActual || !DataMod || campo == "N") return false;
    TDataMod& dm = *DataMod;
    const int e = EntradaOrden(Pagina);
    const std::string actual = e >= 0 ? CamposOrden[e] : std::string();
    std::string orden = campo;
    const bool lineas = TablaActual == &dm.TablaAsig || TablaActual == &dm.TablaAsigEstruct;
    // Choosing a column twice swaps its order: PROF goes to PROFN, and the next time, since the
    // stored order is no longer PROF, back to PROF.
    if (lineas && (campo == "PROF" || campo == "GRUP" || campo == "AULA0") && actual == campo)
        orden = campo == "PROF" ? "PROFN" : campo == "GRUP" ? "GRUPN" : "AULAN";
    // On these two tabs, fields whose name is all digits cannot be sorted by.
    if ((Pagina == TabDepart || Pagina == TabAsigProf) && !campo.empty() &&
        std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    if (!TablaActual->BuscarCampo(orden)) return false;
    TablaActual->DesactivarControles();
    if (!TablaActual->Vacia()) {
        TablaActual->FijarIndice(orden);
        if (Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabAulas || Pagina == TabConex) {
            RenumerarTabla(*TablaActual);
            Abrir(TablaActual == &dm.TablaAsig ? dm.TablaAsigEstruct : dm.TablaAsig);
        } else {
            RenumerarTabla(*TablaActual);
        }
    }
    TablaActual->ActivarControles();
    TablaActual->FijarIndice(orden);
    if (e >= 0) CamposOrden[e] = orden;
    LimpiarErrores();
    // For these two tables the lists in memory are read again, since N has changed in the rows.
    // ComprobarAsigProfes comes after that reading, and after LimpiarErrores so that what it
    // reports is kept.
    if (TablaActual == &dm.TablaNomAsg) {
        LeerTablaNomAsg(dm.TablaNomAsg);
    } else if (TablaActual == &dm.TablaAsigProf) {
        LeerTablaAsigProf(dm.TablaAsigProf);
        ComprobarAsigProfes();
    }
    SesionesAlDia = 0;
    OcultarColumnasOpcionales();
    ErroresCambiados();
    return true;
}

void NucleoMarcoDatos::DesactivarMarcas() {
    if (!TablaActual || !TablaActual->BuscarCampo("MARCA")) return;
    TablaDatos& t = *TablaActual;
    const Marcador actual = t.MarcadorActual();
    t.DesactivarControles();
    {
        // With CargaMasiva up the handlers do not copy the posted rows into the model, so the mark
        // in the list is cleared by hand below.
        Interruptor carga(DataMod->CargaMasiva);
        TransaccionSQLite transaccion(*t.Conexion());
        for (t.Primero(); !t.Fin(); t.Siguiente()) {
            if (t.Campo("MARCA").Entero() == 0) continue;
            if (t.Editar()) {
                t.Campo("MARCA").PonerEntero(0);
                if (!t.Grabar()) t.Cancelar();
            }
            if (RegAsignatura* a = PtrAsig(IdDeFilaMarco(t))) a->MARCA = 0;
        }
        transaccion.Confirmar();
    }
    if (t.MarcadorValido(actual)) t.IrAMarcador(actual);
    t.ActivarControles();
}

// ---------------------------------------------------------------------------
// Current-cell hooks of the grids

std::string NucleoMarcoDatos::SesionesPorDefecto(const std::string& horas) {
    // Proposes how to split the hours into sessions, one character each. Up to 28 half periods go
    // in sessions of 1, with MedioPeriodo for an odd half: 7 gives "111" plus that character. From
    // 29 to 56 they go in sessions of 2 with the rest at the end: 31 = 7 * 4 + 3 gives seven "2",
    // then "1" and the half. Zero, negative or larger amounts give an empty string, and the result
    // has at most 15 characters.
    const int h = LeeMediasHoras(horas.c_str()); // half periods
    if (h <= 0 || h >= 57) return {};
    if (h <= 28) return std::string(h / 2, '1') + (h % 2 ? std::string(1, MedioPeriodo) : std::string());
    static const std::string resto[4] = {"", std::string(1, MedioPeriodo), "1", std::string("1") + MedioPeriodo};
    return std::string(h / 4, '2') + resto[h % 4];
}

namespace {

bool SoloEspacios(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// A lone "." left as the subject becomes "-"; otherwise a line with hours
// and no sessions is given the proposed ones. The grids post every cell, so
// the change is posted at once. True when the row was changed.
bool NucleoMarcoDatos::CompletarLinea(TablaDatos& t) {
    // The subject is looked at first and one call changes a single field, so a row that needs both
    // corrections takes two calls.
    if (!t.Abierta() || t.Vacia() || !t.BuscarCampo("ASIG")) return false;
    std::string campo, valor;
    if (t.Campo("ASIG").Texto() == ".") {
        campo = "ASIG";
        valor = "-";
    } else if (t.BuscarCampo("NHORAS") && t.BuscarCampo("SESI") && !SoloEspacios(t.Campo("NHORAS").Texto()) &&
               SoloEspacios(t.Campo("SESI").Texto())) {
        campo = "SESI";
        valor = SesionesPorDefecto(t.Campo("NHORAS").Texto());
        if (valor.empty()) return false;
    } else {
        return false;
    }
    if (t.Editar() && t.Campo(campo).PonerTexto(valor) && t.Grabar()) return true;
    if (!t.Abortada() && !t.UltimoError().empty()) Mensaje(t.UltimoError(), TituloAtencion, MB_OK | MB_ICONSTOP);
    t.Cancelar();
    return false;
}

// The next new row is numbered after the current one.
void NucleoMarcoDatos::GuardarFilaNueva() {
    if (TablaActual && TablaActual->Abierta() && !TablaActual->Vacia() && TablaActual->BuscarCampo("N"))
        DataMod->NNuevo = static_cast<int>(TablaActual->Campo("N").Entero());
}

void NucleoMarcoDatos::DBGridAsigCellChanged() {
    // Nothing is completed during a bulk write. GuardarFilaNueva comes last, after CompletarLinea
    // may have posted the row.
    if (!DataMod || DataMod->CargaMasiva) return;
    if (TablaActual == &DataMod->TablaAsig) {
        ActualizarPanelPref();
        CompletarLinea(DataMod->TablaAsig);
    }
    GuardarFilaNueva();
}

void NucleoMarcoDatos::DBGridAsigEstructCellChanged() {
    if (!DataMod || DataMod->CargaMasiva || TablaActual != &DataMod->TablaAsigEstruct) return;
    ActualizarPanelPref();
    CompletarLinea(DataMod->TablaAsigEstruct);
}

void NucleoMarcoDatos::DBGridAsigDeProfCellChanged() {
    if (!DataMod || DataMod->CargaMasiva || TablaActual != &DataMod->TablaAsigProf) return;
    TablaDatos& t = DataMod->TablaAsigProf;
    if (t.Abierta() && !t.Vacia() && t.Campo("ASIG").Texto() == ".") CompletarLinea(t);
}

void NucleoMarcoDatos::DBGridAsigDepartCellChanged() {
    if (!DataMod || DataMod->CargaMasiva || TablaActual != &DataMod->TablaAsigDepart) return;
    {
        Interruptor carga(DataMod->CargaMasiva);
        // The second call proposes the sessions of a row whose "." was just replaced.
        if (CompletarLinea(DataMod->TablaAsigDepart)) CompletarLinea(DataMod->TablaAsigDepart);
    }
    CalcularTotalesDepart();
}

void NucleoMarcoDatos::DBGridNomAsgCellChanged() {
    if (!DataMod || DataMod->CargaMasiva) return;
    GuardarFilaNueva();
}

// ---------------------------------------------------------------------------
// The error jump

bool NucleoMarcoDatos::IrAError(const std::string& tabla, int linea, int item, std::string& columna) {
    // Shows the tab, row and column of an error. tabla is one of the codes below and linea a row
    // position counted from 0; columna comes back empty when no column can be named. An unknown
    // code returns false and moves nothing.
    columna.clear();
    if (!DataMod) return false;
    TDataMod& dm = *DataMod;
    struct Destino {
        const char* codigo;
        int pagina;
        TablaDatos* tabla;
        bool porN;
    };
    const Destino destinos[] = {
        {"NOMASG", TabNomAsg, &dm.TablaNomAsg, false},       {"ASIG", TabAsig, &dm.TablaAsig, false},
        {"ASIGPROF", TabAsigProf, &dm.TablaAsigProf, false}, {"GRUPOS", TabGrupos, &dm.TablaGrup, true},
        {"PROFES", TabProfes, &dm.TablaProf, true},          {"AULAS", TabAulas, &dm.TablaAula, true},
        {"DEPART", TabDepart, &dm.TablaAsigDepart, false},   {"CONCIERTO", TabConcierto, &dm.TablaConcierto, false},
    };
    const Destino* d = nullptr;
    for (const Destino& x : destinos)
        if (tabla == x.codigo) d = &x;
    if (!d) return false;
    // The line the error cites, before anything below numbers the lines again.
    const int id = d->pagina == TabAsig ? LineaNumerada(linea + 1) : -1;
    // Coming from another tab, the filters are removed and the lines numbered before the tab
    // opens, so that linea counts the same rows as the checks did. Renumerar works on TablaActual,
    // which is why it is swapped for a moment and put back.
    if (d->pagina == TabAsig && Pagina != TabAsig) {
        // Rows are counted as the checks read them: every line, in the tab's order.
        dm.TablaAsig.FijarFiltrado(false);
        CriteriosFiltro.clear();
        for (std::string& f : Filtros)
            f.clear();
        Abrir(dm.TablaAsig);
        dm.TablaAsig.FijarIndice(CamposOrden[2]);
        TablaDatos* antes = TablaActual;
        TablaActual = &dm.TablaAsig;
        Renumerar();
        TablaActual = antes;
    }
    if (d->porN) {
        Abrir(*d->tabla);
        d->tabla->FijarIndice("N");
    }
    if (Pagina != d->pagina) MostrarPagina(d->pagina);
    TablaDatos& t = *d->tabla;
    Abrir(t);
    // The line itself, wherever the tab's order has moved it since;
    // otherwise the row is counted from the first.
    if (id < 0 || !t.Localizar("ID", std::to_string(id))) {
        t.Primero();
        if (linea > 0) t.Desplazar(linea);
    }
    if (d->pagina != TabGrupos && d->pagina != TabProfes && d->pagina != TabAulas) {
        // Item 0 names the second field, item 1 the third, and a negative item the first. An item
        // past the last field leaves columna empty.
        const int campo = item >= 0 ? item + 1 : 0;
        if (campo < t.NumCampos()) columna = t.Campo(campo).Nombre();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Optional columns

void NucleoMarcoDatos::OcultarColumnasOpcionales() {
    // Hides the columns of the options that are off, in both views of the lines; it does not show
    // a column again when its option is on. The window is told just when something was hidden,
    // which spares it work on repeated calls.
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    struct Opcional {
        const char* campo;
        bool visible;
    };
    // On the groups tab BANDAH is hidden even with the option on: the lines there have a group,
    // and such a line leaves its own time frame blank.
    const bool bandas = usarBandas && TablaMaestra != &dm.TablaGrup;
    const Opcional opcionales[] = {
        {"NOMASIG", usarNombresAsig != 0}, {"NCONFLEX", usarConexFlex != 0},   {"NIVELCON", usarConexFlex != 0},
        {"AULA1", usarAulasAlter != 0},    {"AULA2", usarAulasAlter != 0},     {"AULA3", usarAulasAlter != 0},
        {"AULA4", usarAulasAlter != 0},    {"CCONCIERTO", usarConcierto != 0}, {"BANDAH", bandas},
    };
    bool cambio = false;
    for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
        for (const Opcional& o : opcionales)
            if (CampoDatos* c = t->BuscarCampo(o.campo); c && !o.visible && c->Visible()) {
                c->FijarVisible(false);
                cambio = true;
            }
    if (cambio) ColumnasCambiadas();
}

// ---------------------------------------------------------------------------
// The indeterminate teacher's subjects of the current teacher

std::vector<std::string> NucleoMarcoDatos::ListaAsigProfIndet() const {
    // Gives one text for each of an entry's ten places that holds the current teacher's
    // abbreviation, so an entry that names the teacher twice gives two.
    std::vector<std::string> lista;
    if (!DataMod || !DataMod->TablaProf.Abierta() || DataMod->TablaProf.Vacia() || !ListaAsigProf) return lista;
    const std::string t = DataMod->TablaProf.Campo("ABREV").Texto();
    for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i) {
        const RegAsigProf& r = ListaAsigProf[i];
        if (r.id == NINGUNO) continue;
        for (int k = 0; k < 10; ++k) {
            if (t != r.PR[k]) continue;
            // The hours come in halves, so a value of 5 with 3 groups gives 5 / 2.0 * 3 = 7.5 h;
            // an integer division would lose the half.
            const double h = HorasAsigProfIndet(r.ASIG, r.NIVEL, r.CURSO) / 2.0 * r.NGR[k];
            lista.push_back(FormatearTexto("%d grups de %s niv %s cur %s (%2.1f h)",
                                           {static_cast<int>(r.NGR[k]), r.ASIG, r.NIVEL, r.CURSO, h}));
        }
    }
    return lista;
}

// ---------------------------------------------------------------------------
// Data-change handlers: edited rows into the model, renames into the lines

bool NucleoMarcoDatos::ActivaCon(TablaDatos& t) const {
    return TablaActual == &t;
}

void NucleoMarcoDatos::CambioNomAsg(TablaDatos& t) {
    // Carries an edited name into the model and then into the lines and entries that use it. The
    // refusals come first: while the post would be questioned or rejected, the model must keep the
    // old name.
    if (Quieto()) return;
    if (t.Modificada()) {
        const int id = IdDeFilaMarco(t);
        const std::string abrev = t.Campo("ABREV").Texto();
        // An emptied abbreviation of a name in use moves nothing: its post asks first.
        if (AbrevVaciadaEnUso(id, abrev)) return;
        DatosModificados = 1;
        CambiosSinConfirmar = 1;
        if (id < 0 || id >= MaxNombresAsig) return;
        // A repeated abbreviation is refused when the row is posted; until then nothing moves.
        if (AbreviaturaRepetida('N', abrev.c_str(), id)) return;
        // A name some line takes as its activity stays an activity.
        if (CampoDatos* activ = t.BuscarCampo("ACTIV");
            activ && activ->Entero() == 0 && ListaNombresAsig[id].id == id && ListaNombresAsig[id].ACTIV)
            for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i)
                if (ListaAsignaturas[i].id != NINGUNO && ListaAsignaturas[i].indActividad == id) {
                    {
                        Interruptor carga(DataMod->CargaMasiva);
                        activ->PonerEntero(1);
                    }
                    MensajeIdioma("SActivUsada", "Actividad usada, no se puede desactivar", TituloAtencion,
                                  MB_OK | MB_ICONWARNING);
                    break;
                }
        LeerFilaNomAsg(t, id);
        const char* nuevo = ListaNombresAsig[id].ABREV;
        bool lineas = false;
        // The lines are found by indNombreAsig, since their text still holds the old abbreviation.
        // The table is written back once, at the end, and only if some line changed.
        for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
            RegAsignatura& a = ListaAsignaturas[i];
            if (a.id != NINGUNO && a.indNombreAsig == id && std::strcmp(a.ASIG, nuevo) != 0) {
                CopiarTexto(a.ASIG, nuevo);
                lineas = true;
            }
        }
        if (lineas) EscribirTablaAsig();
        bool entradas = false;
        for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i) {
            RegAsigProf& r = ListaAsigProf[i];
            if (r.id != NINGUNO && r.indNombreAsig == id && std::strcmp(r.ASIG, nuevo) != 0) {
                CopiarTexto(r.ASIG, nuevo);
                entradas = true;
            }
        }
        if (entradas) EscribirTablaAsigProf();
    }
}

void NucleoMarcoDatos::CambioConcierto(TablaDatos& t) {
    if (Quieto() || !t.Modificada()) return;
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    const int id = IdDeFilaMarco(t);
    if (id < 0 || id >= MaxConciertos || !ListaConciertos) return;
    RegConcierto& r = ListaConciertos[id];
    r.id = id;
    CopiarTexto(r.CODCONC, t.Campo("CODCONC").Texto());
    CopiarTexto(r.DESCONC, t.Campo("DESCONC").Texto());
    // The count must reach past the ID and does not go down here: with a count of 3, ID 4 makes it
    // 5.
    NumConciertos = std::max(NumConciertos, id + 1);
}

void NucleoMarcoDatos::CambioEntidad(char tipo, TablaDatos& t) {
    // Runs when the master row of the teachers, groups or rooms tab moves or is edited. The lines
    // are filtered for it in both cases; the model is updated and a rename carried to the lines
    // just when the row is modified.
    if (Quieto() || TablaMaestra != &t || t.Estado() == EstadoTabla::Insercion) return;
    const int pagina = tipo == 'P' ? TabProfes : tipo == 'G' ? TabGrupos : TabAulas;
    if (Pagina != pagina) return;
    TDataMod& dm = *DataMod;
    FiltrarLineas();
    DBGridAsigEstructExit();
    const std::string abrev = t.Vacia() ? std::string() : t.Campo("ABREV").Texto();
    // Sincronizando stops a change that comes back from SincronizarSoluc from starting it again.
    // "*" is not passed on for teachers and rooms, though it is for groups.
    if (!dm.Sincronizando && !t.Vacia() && (tipo == 'G' || abrev != "*")) {
        Interruptor s(dm.Sincronizando);
        SincronizarSoluc(tipo, abrev);
    }
    // The lines below are found by their resolved indices.
    ActualizarTablasDerivadas();
    if (t.Modificada()) {
        DatosModificados = 1;
        CambiosSinConfirmar = 1;
        (tipo == 'P' ? ProfesModificados : tipo == 'G' ? GruposModificados : AulasModificadas) = 1;
        const int id = IdDeFilaMarco(t);
        const int capacidad = tipo == 'P' ? MaxProfesores : tipo == 'G' ? MaxGrupos : MaxAulas;
        // A row its post will refuse (a repeated abbreviation, an address that is not one) stays out of the model.
        const std::string email = tipo == 'P' && t.BuscarCampo("EMAIL") ? t.Campo("EMAIL").Texto() : std::string();
        if (id >= 0 && id < capacidad && !AbreviaturaRepetida(tipo, abrev.c_str(), id) && EmailAdmisible(id, email)) {
            {
                // Writing the lines back below changes observed tables, and the switch keeps their
                // handlers out. It is lowered before FiltrarLineas runs.
                Interruptor carga(dm.CargaMasiva);
                RegEntidad* lista = tipo == 'P' ? ListaProfesores : tipo == 'G' ? ListaGrupos : ListaAulas;
                if (tipo == 'P') LeerFilaProf(t, id);
                if (tipo == 'G') LeerFilaGrup(t, id);
                if (tipo == 'A') LeerFilaAula(t, id);
                const char* nuevo = lista[id].ABREV;
                bool lineas = false;
                for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
                    RegAsignatura& a = ListaAsignaturas[i];
                    if (a.id == NINGUNO) continue;
                    const int indice = tipo == 'P' ? a.indProfesor : tipo == 'G' ? a.indGrupo : a.indAula;
                    char* texto = tipo == 'P' ? a.PROF : tipo == 'G' ? a.GRUP : a.AULA0;
                    if (indice == id && std::strcmp(texto, nuevo) != 0) {
                        // texto is a plain pointer, so the size of the field cannot be deduced and
                        // is given: PROF, GRUP and AULA0 must each hold 11 bytes.
                        CopiarTexto(texto, 11, nuevo);
                        lineas = true;
                    }
                }
                if (lineas) {
                    const bool abierta = TablaActual && TablaActual->Abierta();
                    EscribirTablaAsig();
                    if (abierta && !TablaActual->Abierta()) TablaActual->Abrir();
                }
                bool entradas = false;
                if (tipo == 'P')
                    for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i)
                        for (int k = 0; k < 10; ++k) {
                            RegAsigProf& r = ListaAsigProf[i];
                            if (r.id != NINGUNO && r.profesores[k] == id && std::strcmp(r.PR[k], nuevo) != 0) {
                                CopiarTexto(r.PR[k], nuevo);
                                entradas = true;
                            }
                        }
                if (entradas) EscribirTablaAsigProf();
            }
            OcultarColumnasOpcionales();
            FiltrarLineas();
        }
    }
    const int k = tipo == 'P' ? 0 : tipo == 'G' ? 1 : 2;
    // The panel is refreshed when the row position changes, not for each edited field. Each kind
    // keeps its own last position: 0 teachers, 1 groups, 2 rooms.
    if (t.NumFila() != ultimaFila_[k]) {
        ultimaFila_[k] = t.NumFila();
        ActualizarPanelPref();
        if (tipo == 'P') AsigProfIndetCambiada();
    }
}

void NucleoMarcoDatos::CambioLineas(TablaDatos& t) {
    // Copies an edited line into the model at once and raises the flags. It listens just to the
    // view the current tab shows, because the same lines can be seen through both.
    if (Quieto() || !ActivaCon(t) || t.Estado() == EstadoTabla::Insercion || !t.Modificada()) return;
    TDataMod& dm = *DataMod;
    if (&t == &dm.TablaAsig && (Pagina != TabAsig || t.Vacia())) return;
    if (&t == &dm.TablaAsigEstruct && Pagina != TabProfes && Pagina != TabGrupos && Pagina != TabAulas &&
        Pagina != TabConex)
        return;
    const int id = IdDeFilaMarco(t);
    if (id < 0 || id >= MaxAsignaturas) return;
    // A line with a group takes its group's time frame: its own is left blank.
    if (CampoDatos* banda = t.BuscarCampo("BANDAH"); banda && usarBandas && !t.Campo("GRUP").Texto().empty()) {
        const std::string b = banda->Texto();
        if (b.find_first_not_of(' ') != std::string::npos) {
            Interruptor carga(dm.CargaMasiva);
            banda->PonerTexto(" ");
        }
    }
    // Read before LeerFilaAsig overwrites the record. 255 stands for a line not yet in the model,
    // so that its first time frame counts as a change.
    const unsigned char marcoAnterior = ListaAsignaturas[id].id == id ? ListaAsignaturas[id].BANDAH : 255;
    LeerFilaAsig(t, id);
    // A line's own time frame changed: its sessions are built again.
    if (usarBandas && ListaAsignaturas[id].indGrupo == NINGUNO && ListaAsignaturas[id].BANDAH != marcoAnterior) {
        ListaAsignaturas[id].marcoCambiado = 1;
        ClavesPendientes = 1;
    }
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
    const RegAsignatura& a = ListaAsignaturas[id];
    CampoDatos* nombre = t.BuscarCampo("NOMASIG");
    // The name shown follows the abbreviation: when the line has changed subject, the text in
    // NOMASIG is replaced. CargaMasiva keeps that write from entering this handler again.
    if (nombre && a.indNombreAsig < MaxNombresAsig && nombre->Texto() != ListaNombresAsig[a.indNombreAsig].NOMBRE) {
        Interruptor carga(dm.CargaMasiva);
        if (t.Editar()) {
            nombre->PonerTexto(ListaNombresAsig[a.indNombreAsig].NOMBRE);
            if (!t.Grabar()) t.Cancelar();
        }
    }
    if (Pagina == TabConex && a.NCONFLEX >= 1 && a.NCONFLEX <= MaxConexion && ListaConexiones &&
        ListaConexiones[a.NCONFLEX].flex)
        ConexionCambiada();
}

void NucleoMarcoDatos::CambioAsigProf(TablaDatos& t) {
    // FilaEnAlta is not tested here, unlike in the handlers that use Quieto, so changes to a row
    // being added reach the model as well.
    if (!DataMod || DataMod->CargaMasiva || DataMod->Recorriendo) return;
    if (!ActivaCon(t) || Pagina != TabAsigProf || !t.Modificada()) return;
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
    const int id = IdDeFilaMarco(t);
    if (id >= 0 && id < MaxAsigProf) LeerFilaAsigProf(t, id);
}

void NucleoMarcoDatos::CambioConex(TablaDatos& t) {
    // Follows the connection chosen in the master table: the flexible mark, the lines shown and
    // the derived lists are renewed before ConexionCambiada is called.
    if (Quieto() || Pagina != TabConex || TablaMaestra != &t || t.Vacia()) return;
    TextoFlex.clear();
    int n = 0;
    if (LeerNumeroConexion(t.Campo("ABREV").Texto(), n) && ListaConexiones && ListaConexiones[n].flex)
        TextoFlex = TextoIdioma("SFlexible", "Flexible");
    FiltrarLineas();
    DBGridAsigEstructExit();
    ActualizarTablasDerivadas();
    ConexionCambiada();
}

// ---------------------------------------------------------------------------
// The department tab

void NucleoMarcoDatos::CambioAsigDepart(TablaDatos& t) {
    if (Quieto() || Pagina != TabDepart || !ActivaCon(t) || t.Vacia() || !t.Modificada()) return;
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    LineasModificadas = 1;
    const int id = IdDeFilaMarco(t);
    if (id >= 0 && id < MaxAsigDepart) LeerFilaAsigDepart(t, id);
}

void NucleoMarcoDatos::CambioDepart(TablaDatos& t) {
    if (Quieto() || Pagina != TabDepart || TablaMaestra != &t || t.Vacia()) return;
    // Compares with the department already shown, so other changes in the row do not filter and
    // total everything again.
    if (DepartamentoActual() != departMostrado_) FiltrarDepartamento();
}

std::string NucleoMarcoDatos::DepartamentoActual() const {
    if (!DataMod) return {};
    TablaDatos& d = DataMod->TablaDepart;
    return d.Abierta() && !d.Vacia() ? d.Campo("DEP").Texto() : std::string();
}

std::vector<std::string> NucleoMarcoDatos::Departamentos() const {
    std::vector<std::string> r;
    if (!DataMod) return r;
    // A table object of its own, so that walking it does not move the cursor of TablaDepart.
    TablaDatos d(DataMod->FDConnection, "Depart", "DEP");
    if (!d.Abrir()) return r;
    for (d.Primero(); !d.Fin(); d.Siguiente())
        r.push_back(d.Campo("DEP").Texto());
    return r;
}

void NucleoMarcoDatos::FiltrarDepartamento() {
    if (!DataMod || Pagina != TabDepart) return;
    TDataMod& dm = *DataMod;
    const std::string dep = DepartamentoActual();
    departMostrado_ = dep;
    TablaDatos& l = dm.TablaAsigDepart;
    TablaDatos& p = dm.TablaProfList;
    Abrir(l);
    Abrir(p);
    {
        Interruptor recorrido(dm.Recorriendo);
        // An open edit belongs to the lines shown until now, so it is posted before the filter
        // changes. The handlers stay quiet until the block ends; CalcularTotalesDepart comes after
        // it because it uses the same switch.
        if (l.Modificada()) l.Grabar();
        l.DesactivarControles();
        l.FijarFiltro(FiltroDatos::Igual("DEPART", dep));
        l.FijarFiltrado(true);
        l.FijarIndice(CamposOrden[7]);
        if (!l.Vacia()) RenumerarTabla(l);
        l.FijarIndice("N");
        l.Primero();
        l.ActivarControles();
        p.FijarFiltro(FiltroDatos::Igual("DEPART", dep));
        p.FijarFiltrado(true);
    }
    CalcularTotalesDepart();
}

void NucleoMarcoDatos::CalcularTotalesDepart() {
    // Works out the hours of each line shown and their sum: 3 groups of 5 half hours give 3 * 5 /
    // 2.0 = 7.5. THORAS is written just in the rows where it differs, and those are copied into
    // the model here, since Recorriendo keeps CambioAsigDepart quiet.
    if (!DataMod || Pagina != TabDepart) return;
    TDataMod& dm = *DataMod;
    TextoProfDepart = std::to_string(ProfesoresDeDepartamento(DepartamentoActual()));
    TablaDatos& t = dm.TablaAsigDepart;
    double total = 0;
    if (t.Abierta()) {
        Interruptor recorrido(dm.Recorriendo);
        if (t.Modificada()) t.Grabar();
        const Marcador m = t.MarcadorActual();
        t.DesactivarControles();
        RecorrerTabla(t, [&] {
            const double horas =
                EnteroCampo(t.BuscarCampo("NGRUPOS")) * LeeMediasHoras(t.Campo("NHORAS").Texto().c_str()) / 2.0;
            CampoDatos* c = t.BuscarCampo("THORAS");
            if (c && c->Real() != horas && t.Editar()) {
                c->PonerReal(horas);
                if (!t.Grabar()) t.Cancelar();
                const int id = IdDeFilaMarco(t);
                if (id >= 0 && id < MaxAsigDepart) LeerFilaAsigDepart(t, id);
            }
            total += horas;
        });
        if (!t.MarcadorValido(m) || !t.IrAMarcador(m)) t.Primero();
        t.ActivarControles();
    }
    char texto[32];
    // The format leaves out needless zeros: 12.0 is shown as "12" and 7.5, after the replacement
    // below, as "7,5".
    std::snprintf(texto, sizeof texto, "%g", total);
    TextoHorasDepart = texto;
    // A decimal comma, as the rest of the window writes numbers.
    std::replace(TextoHorasDepart.begin(), TextoHorasDepart.end(), '.', ',');
    TotalesDepartCambiados();
}

int NucleoMarcoDatos::BCrearAsignaturasClick() {
    // The open edit is posted and the table read into the model before subject lines are created,
    // so that what was just typed counts. A negative result is returned once the window has been
    // told of the errors, and zero with a message; in both cases the tables are not written. In
    // the closing message the literal is cut after some accented letters because an "a" right
    // after a hex escape would be read as one more of its digits.
    if (!DataMod) return 0;
    TDataMod& dm = *DataMod;
    TablaDatos& t = dm.TablaAsigDepart;
    if (t.Modificada()) t.Grabar();
    LeerTablaAsigDepart(t);
    LimpiarErrores();
    int n = 0;
    ResultadoCrearAsignaturas r;
    {
        Interruptor recorrido(dm.Recorriendo);
        n = CrearAsignaturasDepartamento(DepartamentoActual(), &r);
    }
    ErroresCambiados();
    if (n < 0) return n;
    // Nothing to make is said too: the user pressed the button for something.
    if (n == 0) {
        MensajeIdioma("SSinLineasActivas",
                      "El departamento no tiene l\xEDneas activas: no se ha creado ninguna l\xEDnea de asignatura.",
                      TituloInformacion, MB_OK | MB_ICONINFORMATION);
        return n;
    }
    EscribirTablaAsig();
    EscribirTablaAsigProf();
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
    // Lines that already existed were not created: each outcome is counted apart.
    Mensaje(TextoIdioma("SProcesoFin", "Proceso terminado") + "\n" +
                FormatearTexto(TextoIdioma("SLineasCreadasDepart",
                                           "L\xEDneas de asignatura nuevas: %d\nL\xEDneas que ya exist\xED"
                                           "an y "
                                           "cambian de profesor: %d\nL\xEDneas que ya exist\xED"
                                           "an sin cambios: %d"),
                               {r.nuevas, r.cambiadas, r.iguales}),
            TituloInformacion, MB_OK | MB_ICONINFORMATION);
    return n;
}

void NucleoMarcoDatos::MarcarLineasDepart(int marca) {
    // Sets MARCA in the lines the filter shows and leaves the cursor on the first. The walk keeps
    // CambioAsigDepart quiet, so each posted row is copied into the model by hand; a row that
    // fails is cancelled and the walk goes on.
    if (!DataMod || Pagina != TabDepart) return;
    TablaDatos& t = DataMod->TablaAsigDepart;
    if (!t.Abierta() || t.Vacia()) return;
    {
        Interruptor recorrido(DataMod->Recorriendo);
        if (t.Modificada()) t.Grabar();
        t.DesactivarControles();
        RecorrerTabla(t, [&] {
            if (!t.Editar()) return;
            t.Campo("MARCA").PonerEntero(marca);
            if (!t.Grabar()) {
                t.Cancelar();
                return;
            }
            const int id = IdDeFilaMarco(t);
            if (id >= 0 && id < MaxAsigDepart) LeerFilaAsigDepart(t, id);
        });
        t.Primero();
        t.ActivarControles();
    }
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    LineasModificadas = 1;
}

void NucleoMarcoDatos::ReconstruirLineasDepart(const std::string& departamento, const std::vector<int>& seleccion) {
    // Rebuilds the lines in the model, writes the table from it and shows the department again.
    // The current department is passed as the second argument only when departamento is empty.
    if (!DataMod) return;
    TablaDatos& t = DataMod->TablaAsigDepart;
    if (t.Abierta() && t.Modificada()) t.Grabar();
    // What was typed on the tab is in the table: the model follows it first.
    LeerTablaAsigDepart(t);
    ReconstruirLineasDepartamento(departamento, departamento.empty() ? DepartamentoActual() : std::string(), seleccion);
    EscribirTablaAsigDepart();
    DatosModificados = 1;
    CambiosSinConfirmar = 1;
    FiltrarDepartamento();
}
