// The data-entry window's texts that translation by component name cannot
// reach (column titles and field labels), and the document's options shown
// on its tabs and columns.
#include "entry/gui/fichaentidad.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/rejillaentrada.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/tabladatos.h"

#include <QAction>
#include <algorithm>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace marcodatos;

namespace {

// Puts the window's translated texts into two places, the field labels held by the tables of
// DataMod and the column titles held by each grid's model, and then shows or hides tabs and fields
// as the document's options say. AplicarTextosYOpciones drives it: names first, then subject
// lines, department lines, options and dialog texts, and last the calls that bring the window up
// to date. The order counts, because the line pass makes some fields visible that the options pass
// may hide again. The tables are shared with the rest of the program, so each run has to set
// visibility afresh. The helpers skip a field or grid they cannot find.
void etiqueta(TablaDatos& t, const char* campo, const std::string& texto) {
    if (CampoDatos* c = t.BuscarCampo(campo)) c->FijarEtiqueta(texto);
}

// A field printed in a list carries its grid column's title, and is at
// least as wide as the title's longest line.
void etiquetaDeRejilla(TablaDatos& t, const char* campo, const std::string& titulo) {
    // The titles mark a line break with '~', so the loop measures each piece apart: "Nº~Hor" has
    // pieces of 2 and 3 characters and asks for a width of 3, not 6.
    CampoDatos* c = t.BuscarCampo(campo);
    if (!c) return;
    c->FijarEtiqueta(titulo);
    int ancho = 0;
    // The bound is <= so that an empty title still makes one pass, of length 0. The last piece
    // sets fin to the title's size, which moves inicio one beyond it and ends the loop.
    for (std::size_t inicio = 0; inicio <= titulo.size();) {
        std::size_t fin = titulo.find('~', inicio);
        if (fin == std::string::npos) fin = titulo.size();
        ancho = std::max(ancho, static_cast<int>(fin - inicio));
        inicio = fin + 1;
    }
    // The width is raised but never lowered: a field already wider than its title keeps its own
    // width.
    if (c->Ancho() < ancho) c->FijarAncho(ancho);
}

// The tabs whose grids share one set of line columns and so take the same titles in every loop
// over this list. TabAsigProf and TabDepart have columns of their own and are titled separately.
const int lineas[] = {TabAsig, TabProfes, TabGrupos, TabAulas, TabConex};
// Texts of the search and filter dialogs and of the navigators.
void TextosDialogos() {
    TextosIntl& i = wwIntl1;
    i.SearchDialog.SearchByLabel = T("SwwBuscarPor", "Buscar &por");
    i.SearchDialog.SearchCharLabel = T("SwwBuscarCar", "&Buscar caracteres");
    i.FilterDialog.FieldsLabel = T("SwwBuscarCar", "&Buscar caracteres");
    i.FilterDialog.AllFieldsLabel = T("SwwTodos", "&Todos");
    i.FilterDialog.SearchedFieldsLabel = T("SwwBuscados", "&Buscados");
    i.FilterDialog.FieldOrderLabel = T("SwwOrdenCampos", "Orden de los campos");
    i.FilterDialog.AlphabeticLabel = T("SwwAlfebetico", "&Alfab\xE9tico");
    i.FilterDialog.LogicalLabel = T("SwwLogico", "&L\xF3gico");
    i.FilterDialog.FieldValueLabel = T("SwwValorCampo", "&Valor del campo");
    i.FilterDialog.SummarySearchLabel = T("SwwTipoBusqueda", "Tipo de B\xFAsqueda");
    // Copied from the label just set, so both captions stay the same in any language.
    i.FilterDialog.SearchTypeLabel = i.FilterDialog.SummarySearchLabel;
    i.FilterDialog.MatchExactLabel = T("SwwCoincExacta", "coincidencia &Exacta");
    i.FilterDialog.MatchStartLabel = T("SwwParcialComienzo", "&Parcial al comienzo");
    i.FilterDialog.MatchAnyLabel = T("SwwParcial", "Parcial &cualquier lugar");
    i.FilterDialog.CaseSensitiveLabel = T("SwwSensiMayusc", "Sensible may\xFAsculas");
    i.FilterDialog.ByValueLabel = T("SwwPorValor", "por &Valor");
    i.FilterDialog.ByRangeLabel = T("SwwPorRango", "por &Rango");
    i.FilterDialog.StartingRangeLabel = T("SwwComienzoInterv", "&Comienzo del intervalo");
    i.FilterDialog.EndingRangeLabel = T("SwwFinalInterv", "&Final del intervalo");
    // In this line and the next two the button's caption and its hint share one text.
    i.FilterDialog.BtnViewSummary = i.FilterDialog.BtnViewSummaryHint = T("SwwVerResumen", "Ver resumen");
    i.FilterDialog.BtnNewSearch = i.FilterDialog.BtnNewSearchHint = T("SwwOtraBusqueda", "Otra b\xFAsqueda");
    i.FilterDialog.BtnClearFilterValue = i.FilterDialog.BtnClearFilterValueHint = T("SwwLimpiar", "Limpiar");
    i.FilterDialog.BtnClearMax = i.FilterDialog.BtnClearMin = T("SwwVaciar", "Vaciar");
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the B of "Borrar" is one.
    i.Navigator.ConfirmDeleteMessage = T("SwwBorrarRegistro", "\xBF"
                                                              "Borrar registro actual?");
    i.UserMessages.FilterDlgNoCriteria = T("SwwNoCriterio", "No ha seleccionado ning\xFAn criterio de b\xFAsqueda");
    i.UserMessages.LocateNoMatches = T("SwwNoCoinciden", "No se han encontrado coincidencias");
    i.UserMessages.LocateNoMoreMatches = T("SwwNoMasCoinciden", "No se han encontrado m\xE1s coincidencias");
}

} // namespace

// Applies every text and option again to an open window. It returns at once without a data module
// or in opening mode 2; the passes it calls dereference DataMod without a test of their own, so
// they rely on this check.
void TMarcoDatos::AplicarTextosYOpciones() {
    if (!DataMod || ModoApertura == 2) return;
    TDataMod& dm = *DataMod;
    // CargaMasiva stays at 1 while the passes rewrite labels, widths and visibility field by
    // field, and goes back to 0 before ColumnasCambiadas, so that call meets the finished state. A
    // new pass that touches fields belongs between the two assignments.
    dm.CargaMasiva = 1;
    TitularNombres();
    TitularLineas();
    TitularDepartamentos();
    AplicarOpciones();
    TextosDialogos();
    dm.CargaMasiva = 0;
    ColumnasCambiadas();
    RotularFichas();
    for (int p : {TabProfes, TabGrupos, TabAulas})
        AjustarFicha(p);
    Retitular();
}

// Changes the title in the grid's model and leaves the table's field label alone. A tab without a
// grid or model is passed over, so callers can loop over tabs without checking which of them
// exist.
void TMarcoDatos::TitularColumna(int pagina, const char* campo, const std::string& texto) {
    if (RejillaEntrada* r = RejillaDePagina(pagina); r && r->Modelo()) r->Modelo()->FijarTitulo(campo, texto);
}

// Labels the subject-name grid and the name, teacher, group and room tables, then hides the
// internal number fields of the two line tables.
void TMarcoDatos::TitularNombres() {
    TDataMod& dm = *DataMod;
    // Subject-name grid.
    const std::pair<const char*, std::string> nombres[] = {
        {"N", T("SNum", "N\xBA")},
        {"ABREV8", T("SAbrevLarga", "Abrev.larga")},
        {"NOMBRE", T("SNombre", "Nombre")},
        {"POND", T("SPond", "Pond.")},
        {"DENIVEL", T("SDeNivel", "de Nivel")},
        {"ACTIV", T("SActiv", "Activ.")},
        {"DECURSO", T("SDeCurso", "de Curso")},
    };
    // Each text goes both to the grid column and to the table's field, which also widens to fit:
    // "Abrev.larga" makes ABREV8 at least 11 wide.
    for (const auto& [campo, texto] : nombres) {
        TitularColumna(TabNomAsg, campo, texto);
        etiquetaDeRejilla(dm.TablaNomAsg, campo, texto);
    }
    // Has to follow the loop, since it replaces whatever width N had there with exactly 4.
    if (CampoDatos* c = dm.TablaNomAsg.BuscarCampo("N")) c->FijarAncho(4);

    // Field labels of the name, teacher, group and room tables.
    const std::string abrev = T("SAbrev", "Abrev"), nombre = T("SNombre", "Nombre");
    for (TablaDatos* t : {&dm.TablaNomAsgList, &dm.TablaGrupList, &dm.TablaProfList, &dm.TablaAulaList, &dm.TablaGrup,
                          &dm.TablaProf, &dm.TablaAula, &dm.TablaNomAsg})
        etiqueta(*t, "ABREV", abrev);
    for (TablaDatos* t :
         {&dm.TablaNomAsgList, &dm.TablaProfList, &dm.TablaAulaList, &dm.TablaNomAsg, &dm.TablaProf, &dm.TablaAula})
        etiqueta(*t, "NOMBRE", nombre);
    // Groups are left out of the NOMBRE loop above; they take GRUPO, with level, course and shift
    // beside it. The shift's text comes from the ConfCelda section of the language texts.
    for (TablaDatos* t : {&dm.TablaGrupList, &dm.TablaGrup}) {
        etiqueta(*t, "GRUPO", T("SGrupo", "Grupo"));
        etiqueta(*t, "NIVEL", T("SNivel", "Nivel"));
        etiqueta(*t, "CURSO", T("SCurso", "Curso"));
        etiqueta(*t, "TURNO", TextoIdiomaSeccion("ConfCelda", "BTurno", "Turno"));
    }
    // ID of TablaAsig is hidden here, so the loop below leaves out that one pair and hides ID in
    // TablaAsigEstruct alone.
    if (CampoDatos* c = dm.TablaAsig.BuscarCampo("ID")) c->FijarVisible(false);
    if (CampoDatos* c = dm.TablaAsigEstruct.BuscarCampo("N")) c->FijarVisible(true);
    for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
        for (const char* c : {"ID", "N2", "PROFN", "GRUPN", "AULAN", "PREF", "CUAD"})
            if (c != std::string("ID") || t == &dm.TablaAsigEstruct)
                if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(false);
}

// Gives one text per line column to both line tables and to the grids of the tabs in lineas, then
// hands some of the same texts to the teacher-subject and department tabs.
void TMarcoDatos::TitularLineas() {
    TDataMod& dm = *DataMod;
    // Line columns: field labels of both line tables and titles of the five line grids.
    const std::string sesiones = T("SSesiones", "Sesiones"), conexTxt = T("SConex", "Conex");
    // Compound titles are joined from translated pieces with '~' between their lines: with the
    // default texts SESICON becomes "Sesiones~Conexión" and NIVELCON "Nivel~CFlex".
    const std::pair<const char*, std::string> columnas[] = {
        {"N", T("SNum", "N\xBA")},
        {"MARCA", T("SMarca", "Marca")},
        {"ASIG", T("SAsig", "Asig.")},
        {"NOMASIG", T("SNomAsig", "Nombre de asignatura")},
        {"GRUP", T("SGrupo", "Grupo")},
        {"PROF", T("SProf", "Prof.")},
        {"ACTIV", T("SActiv", "Activ.")},
        {"NALUM", T("SNalum", "N\xBA~"
                              "Alum")},
        {"NHORAS", T("SNHor", "N\xBA~Hor")},
        {"SESI", sesiones},
        {"TIPO", T("STipo", "Tipo")},
        {"BANDAH", T("SMarco", "Marco")},
        {"NCON", conexTxt},
        {"SESICON", sesiones + "~" + T("SConexion", "Conexi\xF3n")},
        {"NCONFLEX", conexTxt + "~" + T("SFlex", "Flex")},
        {"NIVELCON", T("SNivel", "Nivel") + "~" + T("SCon", "C") + T("SFlex", "Flex")},
        {"EDIFICIO", T("SEdif", "Edif")},
    };
    for (const auto& [campo, texto] : columnas) {
        etiqueta(dm.TablaAsig, campo, texto);
        etiqueta(dm.TablaAsigEstruct, campo, texto);
        for (int p : lineas)
            TitularColumna(p, campo, texto);
    }
    // Shown without looking at usarConexFlex, since AplicarOpciones sets both again by that
    // option. Were this pass to run after it, the columns would reappear in documents that don't
    // use them.
    for (const char* c : {"NCONFLEX", "NIVELCON"})
        for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
            if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(true);
    // c is a plain char pointer; comparing it with a std::string compares the characters and not
    // the addresses.
    for (const char* c : {"N", "ASIG"})
        for (int p : {TabAsigProf, TabDepart})
            TitularColumna(p, c, c == std::string("N") ? T("SNum", "N\xBA") : T("SAsig", "Asig."));
    // These titles are read back from the TabAsig grid, so this must come after the loop that sets
    // them there.
    for (int p : {TabDepart})
        for (const char* c : {"NHORAS", "SESI", "TIPO"})
            if (RejillaEntrada* r = RejillaDePagina(TabAsig)) TitularColumna(p, c, r->Modelo()->Titulo(c));
    const std::string aula = T("SAula", "Aula");
    for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct}) {
        // The first room carries a number when alternative rooms are in use: then AULA0 to AULA4
        // read "Aula1" to "Aula5". Otherwise AULA0 is plain "Aula". The number in the label is one
        // more than the number in the field's name.
        etiqueta(*t, "AULA0", usarAulasAlter ? aula + "1" : aula);
        for (int k = 1; k <= 4; ++k)
            etiqueta(*t, ("AULA" + std::to_string(k)).c_str(), aula + std::to_string(k + 1));
    }
    for (int p : lineas)
        for (int k = 0; k <= 4; ++k)
            TitularColumna(p, ("AULA" + std::to_string(k)).c_str(), aula + std::to_string(k + 1));
}

// Titles the numbered teacher and group columns, the department grid's own columns and, if in use,
// the concierto ones.
void TMarcoDatos::TitularDepartamentos() {
    TDataMod& dm = *DataMod;
    // Department lines and teacher subjects.
    const std::string prof = T("SProf", "Prof.");
    // The heading is cut to three characters to suit narrow columns: "N" and "Grupos" make
    // "NGrupos", which is cut to "NGr".
    std::string ngr = "N" + T("SGrupos", "Grupos");
    ngr = ngr.substr(0, 3);
    for (int p : {TabAsigProf, TabDepart}) {
        TitularColumna(p, "NIVEL", T("SNivel", "Nivel"));
        TitularColumna(p, "CURSO", T("SCurso", "Curso"));
        for (int k = 1; k <= 10; ++k) {
            TitularColumna(p, ("PR" + std::to_string(k)).c_str(), prof);
            TitularColumna(p, ("NGR" + std::to_string(k)).c_str(), ngr);
        }
    }
    // TablaAsigProf also takes the titles as field labels, with widths to match: "Prof." makes PR1
    // to PR10 at least 5 wide.
    for (int k = 1; k <= 10; ++k) {
        etiquetaDeRejilla(dm.TablaAsigProf, ("PR" + std::to_string(k)).c_str(), prof);
        etiquetaDeRejilla(dm.TablaAsigProf, ("NGR" + std::to_string(k)).c_str(), ngr);
    }
    TitularColumna(TabDepart, "MARCA", T("SActiva", "Act~iva"));
    TitularColumna(TabDepart, "NGRUPOS", T("SNumGrup", "Num~grupos"));
    TitularColumna(TabDepart, "GRUPOS", T("SGruposSepComas", "Grupos~(separados por comas)"));
    TitularColumna(TabDepart, "PROFINDET", T("SProfIndet", "Prof~indet"));
    TitularColumna(TabDepart, "THORAS", T("STotalHoras", "Total~horas"));
    for (int k = 1; k <= 10; ++k)
        TitularColumna(TabDepart, ("GR" + std::to_string(k)).c_str(), T("SGrupos", "Grupos"));
    // Looked up by object name because rejillas_[TabDepart] holds the department lines grid, not
    // this list of departments.
    if (auto* r = findChild<RejillaEntrada*>(QStringLiteral("DBGridDepart")); r && r->Modelo()) {
        r->Modelo()->FijarTitulo("DEP", T("SDepartamento", "Departamento"));
        r->AjustarColumnas();
    }

    // Concierto types, only while they are in use.
    if (usarConcierto) {
        const std::string cod = T("SCodConcierto", "Cod.~Concierto");
        etiqueta(dm.TablaAsig, "CCONCIERTO", cod);
        etiqueta(dm.TablaAsigEstruct, "CCONCIERTO", cod);
        for (int p : lineas)
            TitularColumna(p, "CCONCIERTO", cod);
        const std::string codigo = T("SCodigo", "C\xF3"
                                                "digo"),
                          desc = T("SDescripcion", "Descripci\xF3n");
        etiqueta(dm.TablaConcierto, "CODCONC", codigo);
        etiqueta(dm.TablaConcierto, "DESCONC", desc);
        TitularColumna(TabConcierto, "CODCONC", codigo);
        TitularColumna(TabConcierto, "DESCONC", desc);
    }
}

// Turns the document's options into visible tabs and fields. Each option sets its tab or fields
// either way, shown or hidden, so the result doesn't depend on the document open before.
void TMarcoDatos::AplicarOpciones() {
    TDataMod& dm = *DataMod;
    // Tabs and optional fields by the document's options.
    auto verPestana = [this](int p, bool visible) {
        // The tab is hidden rather than removed, so its page and the indexes of the other tabs
        // stay as they were. A page that was not built is skipped.
        if (pageControl_ && paginas_[p]) pageControl_->setTabVisible(pageControl_->indexOf(paginas_[p]), visible);
    };
    // The line tables outlive the window: a column the last document hid
    // shows again when this one uses it.
    auto verCampos = [&dm](std::initializer_list<const char*> campos, bool visible) {
        for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
            for (const char* c : campos)
                if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(visible);
    };
    verPestana(TabPGA, usarPrGrAs != 0);
    verPestana(TabAsigProf, usarProfIndet != 0);
    if (lbAsigProf_) lbAsigProf_->setVisible(usarProfIndet != 0);
    verCampos({"NOMASIG"}, usarNombresAsig != 0);
    // Has the last word on the two fields that TitularLineas has just made visible.
    verCampos({"NCONFLEX", "NIVELCON"}, usarConexFlex != 0);
    verCampos({"BANDAH"}, usarBandas != 0);
    verCampos({"AULA1", "AULA2", "AULA3", "AULA4"}, usarAulasAlter != 0);
    if (NoNuevosNomasgProfGrupAula) {
        // New or deleted names, teachers, groups and rooms are refused: the
        // commands that would try are switched off.
        for (QAction* a : popup_->actions())
            a->setEnabled(false);
        for (const char* c : {"wwDBEditAbrevProf", "wwDBEditAbrevGrup", "wwDBEditAbrevAula", "BAnadirProfes",
                              "BAnadirGrupo", "BAnadirAulas"})
            if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(c))) w->setEnabled(false);
        // The navigators lose their insert and delete buttons altogether, while the menu commands
        // and fields above are merely greyed. Entries of navegadores_ may be null, and so may a
        // button.
        for (NavegadorEntidad* n : navegadores_)
            if (n)
                for (int b : {NavegadorEntidad::Insertar, NavegadorEntidad::Borrar})
                    if (n->Boton(b)) n->Boton(b)->hide();
    }
    verPestana(TabConcierto, usarConcierto != 0);
    verCampos({"CCONCIERTO"}, usarConcierto != 0);
}
