// The data-entry window's components: grids, record panels, pages and the
// grid menu, laid out from tables. Their behaviour is in marcodatos.cpp.
#include "checks/error.h"
#include "checks/ganchos.h"
#include "checks/recorrido.h"
#include "engine/ganchos.h"
#include "engine/generacion.h"
#include "entry/gui/buscar.h"
#include "entry/gui/fichaentidad.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/rejillaentrada.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/gui/areadesplazable.h"
#include "platform/gui/controles.h"
#include "platform/gui/pestanascolor.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

namespace marcodatos {

std::string T(const char* clave, const char* porDefecto) {
    return TextoIdioma(clave, porDefecto);
}

// Shared column order of the lines grids: the teachers', groups' and rooms' pages, the subjects
// page and the connections page pass it to NuevaRejilla, so a line reads the same way in all of
// them. An order changed for one page changes the others too.
const std::vector<std::string> ColumnasLineas = {"N",        "MARCA",    "ASIG",     "NOMASIG",    "GRUP",  "PROF",
                                                 "AULA0",    "AULA1",    "AULA2",    "AULA3",      "AULA4", "ACTIV",
                                                 "EDIFICIO", "NALUM",    "NHORAS",   "SESI",       "TIPO",  "NCON",
                                                 "SESICON",  "NCONFLEX", "NIVELCON", "CCONCIERTO", "BANDAH"};

// Extra height goes to the lower pane: the upper one has stretch factor 0 and keeps its size, and
// neither can be dragged shut. Both panes must already be in the splitter, because the minimum of
// three rows is given to whatever grid is found at index 1; another kind of widget there is left
// as it is.
void DividirFichaYLineas(QSplitter* division) {
    division->setChildrenCollapsible(false);
    division->setStretchFactor(0, 0);
    division->setStretchFactor(1, 1);
    if (auto* lineas = qobject_cast<RejillaEntrada*>(division->widget(1))) lineas->FijarFilasMinimas(3);
}

// An entry counts as in use when its id equals its own index and its abbreviation is not empty;
// other slots are skipped. The smaller of count and capacity bounds the loop, so a count of 40
// over a capacity of 30 reads 30 entries, and a null list gives an empty result. Sorting makes the
// result follow the alphabet instead of the ids.
QStringList Abreviaturas(const RegEntidad* lista, int cuenta, int capacidad) {
    QStringList r;
    for (int i = 0; i < std::min(cuenta, capacidad) && lista; ++i)
        if (lista[i].id == i && lista[i].ABREV[0]) r << QString::fromLatin1(lista[i].ABREV);
    r.sort();
    return r;
}

// Applies the same test as Abreviaturas to the subject names: id equal to index, abbreviation not
// empty, bounded by the smaller of count and capacity, and then sorted.
QStringList NombresAsig() {
    QStringList r;
    for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig) && ListaNombresAsig; ++i)
        if (ListaNombresAsig[i].id == i && ListaNombresAsig[i].ABREV[0])
            r << QString::fromLatin1(ListaNombresAsig[i].ABREV);
    r.sort();
    return r;
}

// Gives the colours of a cell by its field. A subject is looked up by abbreviation; a connection
// is read as a number and used as an index, so "7" takes the colours of ListaConexiones[7]. When
// the result is false, fondo and letra are left untouched, and the caller must not read them.
bool ColoresCelda(const std::string& campo, const std::string& texto, int& fondo, int& letra) {
    if (campo == "ASIG" && !texto.empty()) {
        const int i = BuscaAbrevAsig(texto.c_str(), NINGUNO);
        if (i == NINGUNO || i >= MaxNombresAsig) return false;
        fondo = ListaNombresAsig[i].COLORFONDO;
        letra = ListaNombresAsig[i].COLORFUENT;
        return true;
    }
    if ((campo == "NCON" || campo == "NCONFLEX") && !texto.empty() && ListaConexiones) {
        const int n = std::atoi(texto.c_str());
        // Text that does not start with a number becomes 0 through atoi, so this range test also
        // turns away non-numeric text. Entry 0 is not used as a connection; the valid numbers run
        // from 1 to MaxConexion.
        if (n < 1 || n > MaxConexion) return false;
        fondo = ListaConexiones[n].COLORFONDO;
        letra = ListaConexiones[n].COLORFUENT;
        return true;
    }
    return false;
}
// Gives null without a data module and for pages other than teachers, groups and rooms.
// PaginaEntidad dereferences the result unchecked, which holds because CrearComponentes gives it
// just those three pages and the constructor stops earlier when DataMod is null.
TablaDatos* TablaEntidad(int pagina) {
    if (!DataMod) return nullptr;
    return pagina == TabProfes   ? &DataMod->TablaProf
           : pagina == TabGrupos ? &DataMod->TablaGrup
           : pagina == TabAulas  ? &DataMod->TablaAula
                                 : nullptr;
}

// A null, closed or empty table gives an empty string, so the field is read only when there is a
// record to read it from.
std::string AbrevActual(TablaDatos* t) {
    return t && t->Abierta() && !t->Vacia() ? t->Campo("ABREV").Texto() : std::string();
}

// The page must be TabProfes, TabGrupos or TabAulas: it is turned into an index without a range
// check. The reference stays valid for the whole run, since the table is static.
const DefEntidad& Definicion(int pagina) {
    // Accented letters are Latin-1 escapes, which is why the labels are converted with fromLatin1.
    // Some literals are cut after an escape, as in "d\xED" followed by "a": a hex escape takes as
    // many hex digits as follow it, so an "a" in the same literal would become part of the
    // character.
    static const DefEntidad defs[3] = {
        {TabProfes,
         "TabProfes",
         "Profes.",
         "Panel1",
         "DBGridProfes",
         "DBGridAsigProf",
         "BConexUsdasProf",
         "Conexiones usadas",
         {{"wwDBEditNumProf", "N", "N\xBA", false},
          {"wwDBEditAbrevProf", "ABREV", "Abrev", false},
          {"wwDBEditNomProf", "NOMBRE", "Nombre", false},
          {"wwDBEditMaxHProf", "MAXHDIA",
           "M\xE1x. horas/d\xED"
           "a",
           false},
          {"wwDBEditMinHProf", "MINHDIA",
           "M\xEDn. horas/d\xED"
           "a",
           false},
          {"wwDBLookupDepartProf", "DEPART", "Departamento", true},
          {"wwDBEditemailProf", "EMAIL", "e-mail", false},
          {"wwDBComboBandahProf", "BANDAH", "Marco", true}},
         "wwDBNavigator1",
         {"wwDBNavigator1First", "wwDBNavigator1PriorPage", "wwDBNavigator1Prior", "wwDBNavigator1Next",
          "wwDBNavigator1NextPage", "wwDBNavigator1Last", "wwDBNavigator1SearchDialog", "wwDBNavigator1Insert",
          "wwDBNavigator1Delete"},
         "Insertar registro nuevo",
         "wwSearchDialogProf",
         "Buscar profesor",
         {{"BNumProf", "N\xFAmero"}, {"BAbrevProf", "Abrev."}, {"BNombreProf", "Nombre"}, {"BDepartProf", "Depart."}},
         {"N", "ABREV", "NOMBRE", "DEPART"},
         "wwDBEditNumProf",
         "wwDBEditAbrevProf"},
        {TabGrupos,
         "TabGrupos",
         "Grupos",
         "Panel2",
         "DBGridGrupos",
         "DBGridAsigGrup",
         "BConexUsadasGrup",
         "Conexiones Usadas",
         {{"wwDBEditNumGrup", "N", "N\xBA", false},
          {"wwDBEditAbrevGrup", "ABREV", "Abrev", false},
          {"wwDBEditTurnoGrup", "TURNO", "Turno", false},
          {"wwDBEditNivelGrup", "NIVEL", "Nivel", false},
          {"wwDBEditCursoGrup", "CURSO", "Curso", false},
          {"wwDBEditGrupoGrup", "GRUPO", "Grupo", false},
          {"wwDBEditTutorGrup", "TUTOR", "Tutor", false},
          {"wwDBEditMaxAGrup", "MAXALUM", "M\xE1x. alumnos", false},
          {"wwDBEditDescripGrup", "DESCRIP", "Descripci\xF3n", false},
          {"wwDBComboBandah", "BANDAH", "Marco", true}},
         "wwDBNavigator2",
         {"wwNavButton1", "wwNavButton2", "wwNavButton3", "wwNavButton4", "wwNavButton5", "wwNavButton6",
          "wwNavButton14", "wwNavButton7", "wwNavButton8"},
         "Insertar nuevo grupo",
         "wwSearchDialogGrup",
         "Buscar grupo",
         {{"BNumGrup", "N\xFAmero"}, {"BAbrevGrup", "Abrev."}, {"BGrupGrup", "Grupo"}},
         {"N", "ABREV", "TURNO;NIVEL;CURSO;GRUPO:A"},
         "wwDBEditNumGrup",
         "wwDBEditAbrevGrup"},
        {TabAulas,
         "TabAulas",
         "Aulas",
         "Panel3",
         "DBGridAulas",
         "DBGridAsigAula",
         "BConexUsadasAula",
         "Conexiones usadas",
         {{"wwDBEditNumAula", "N", "N\xBA", false},
          {"wwDBEditAbrevAula", "ABREV", "Abrev", false},
          {"wwDBEditNomAula", "NOMBRE", "Nombre", false},
          {"wwDBEditMaxAAula", "MAXALUM", "M\xE1x. alumnos", false},
          {"wwDBEditEdif", "EDIFICIO", "Edificio", false}},
         "wwDBNavigator3",
         {"wwNavButton15", "wwNavButton16", "wwNavButton17", "wwNavButton18", "wwNavButton19", "wwNavButton20",
          "wwNavButton28", "wwNavButton21", "wwNavButton22"},
         "Insertar nueva aula",
         "wwSearchDialogAula",
         "Buscar aula",
         {{"BNumAula", "N\xFAmero"}, {"BNomAula", "Nombre"}, {"BAbrevAula", "Abrev."}, {"BEdifAula", "Edificio"}},
         {"N", "NOMBRE", "ABREV", "EDIFICIO"},
         "wwDBEditNumAula",
         "wwDBEditAbrevAula"},
    };
    // The three page constants must be consecutive and in the order of the table: TabProfes gives
    // entry 0, the next page entry 1 and the last entry 2. PanelEntidad computes its own index k
    // in the same way.
    return defs[pagina - TabProfes];
}

} // namespace marcodatos

using namespace marcodatos;

namespace {

// Each tab is drawn in its own pale colour (0x00BBGGRR), the caption centred.
const ColorRGB ColoresPestana[NumPaginasDatos] = {0x00C8C8FF, 0x00C8FFC8, 0x00FFFFC8, 0x00FFC8E6,
                                                  0x00C8E6FF, 0x00C8FFE6, 0x00C8FFFF, 0x00FFC8FF,
                                                  0x00FFE6C8, 0x00E6FFC8, 0x00FFC8C8, 0x00E6C8FF};

} // namespace

// ---------------------------------------------------------------------------
// Creation

TMarcoDatos::TMarcoDatos(int modo, QWidget* padre) : QWidget(padre), NucleoMarcoDatos(modo) {
    setObjectName(QStringLiteral("MarcoDatos"));
    setWindowTitle(QStringLiteral("Datos"));
    // In mode 2, or without a data module, the window stays empty: no components are made and no
    // hooks installed. The destructor tests the same two conditions, so a change to one test has
    // to be made in the other. Leaving before the next line also means the wait cursor is not left
    // on.
    if (modo == 2 || !DataMod) return;
    Interfaz().RelojArena(true);
    CrearComponentes();
    if (modo != 2) {
        // The hooks capture this window, so they are valid only while it lives; the destructor
        // sets them back to null. Through them the engine and the checks can run or refresh the
        // window without knowing its class.
        GanchosDeMotor().ComprobarDatos = [this] { return ComprobarTodo(); };
        GanchosDeComprobaciones().QuitarFiltrosVentanaLineas = [this] { QuitarFiltros(); };
        GanchosDeComprobaciones().MostrarLineasVentana = [this] {
            MostrarLineas();
            if (RejillaActual) RejillaActual->SeguirCursor();
        };
        GanchosDeComprobaciones().LineasMostradasVentana = [this] { return LineasMostradas(); };
    }
    // The steps from here on come after CrearComponentes because the grids and pages exist only
    // then. The first page shown is the one of subject names.
    AplicarTextosYOpciones();
    AplicarFuenteRejillas();
    ActivarPagina(TabNomAsg);
    DespuesDeMostrar();
    AjustarErrores();
    Interfaz().RelojArena(false);
}

TMarcoDatos::~TMarcoDatos() {
    // The widgets' destruction moves the focus: nothing of this window may answer it.
    QObject::disconnect(foco_);
    delete FormBuscar;
    // A window that installed no hooks must not clear them either, since they could belong to
    // another window that is still open. For one that did install them, a hook left behind would
    // call into a destroyed object.
    if (ModoApertura != 2 && DataMod) {
        GanchosDeMotor().ComprobarDatos = nullptr;
        GanchosDeComprobaciones().QuitarFiltrosVentanaLineas = nullptr;
        GanchosDeComprobaciones().MostrarLineasVentana = nullptr;
        GanchosDeComprobaciones().LineasMostradasVentana = nullptr;
        // The grids go before the tables they watch stop being watched.
        for (RejillaEntrada* r : findChildren<RejillaEntrada*>())
            r->FijarTabla(nullptr);
    }
}

// Creates a grid and connects it to this window: cell colours, selection, pick lists, row commands
// and the context menu. The object name is more than a label, because it decides which subject
// search is installed and whether key releases reach DBGridKeyUp. The grid starts as a child of
// the window and moves to another parent when a layout or splitter takes it.
RejillaEntrada* TMarcoDatos::NuevaRejilla(const char* nombre, TablaDatos* tabla, std::vector<std::string> orden) {
    auto* r = new RejillaEntrada(this);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijarTabla(tabla);
    r->FijarOrden(std::move(orden));
    // The model asks these functions while it draws, so they read the state of the window at that
    // moment. The selection is kept by bookmark, not by row: the view row is translated first, so
    // the mark stays with its record when rows are reordered. The table is tested as well, since
    // the destructor detaches it from the grid.
    if (ModeloEntrada* m = r->Modelo()) {
        m->EsOrden = [this](const std::string& campo) { return EsCampoOrden(campo); };
        m->Colores = ColoresCelda;
        // The selection of the current grid shows blue on white.
        m->Seleccionada = [this, r](int fila) {
            return !Seleccion.empty() && r == RejillaActual && r->Tabla() &&
                   Seleccionado(r->Tabla()->MarcadorEnFilaVista(fila));
        };
    }
    // The pick lists are stored as functions, not as finished lists. Each call reads the global
    // arrays again, so a group, teacher or room added later appears without rebuilding the grid.
    EditoresEntrada* e = r->Editores();
    InstalarBusquedasAsig(
        *e, [this] { return Pagina; }, std::strcmp(nombre, "DBGridAsigDepart") == 0);
    e->Listas["GRUP"] = [] { return Abreviaturas(ListaGrupos, NumGrupos, MaxGrupos); };
    e->Listas["PROF"] = [] {
        QStringList l = Abreviaturas(ListaProfesores, NumProfesores, MaxProfesores);
        // The asterisk is put in after Abreviaturas has sorted the names, so it heads the list
        // whatever the abbreviations are. The option is tested at each call and can therefore
        // change while the window is open.
        if (usarProfIndet) l.prepend(QStringLiteral("*"));
        return l;
    };
    for (const char* aula : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"})
        e->Listas[aula] = [] { return Abreviaturas(ListaAulas, NumAulas, MaxAulas); };
    // A line's time frame: none (its group's), or one of the two.
    e->Listas["BANDAH"] = [] { return QStringList{QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("1")}; };
    e->Listas["TIPO"] = [] { return QStringList{QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")}; };
    // Offers an empty choice followed by 1 to 20, which makes 21 entries; the empty one lets the
    // level be cleared.
    e->Listas["NIVELCON"] = [] {
        QStringList l{QString()};
        for (int i = 1; i <= 20; ++i)
            l << QString::number(i);
        return l;
    };
    // These codes are left in the order of their ids, unlike the abbreviation lists, which are
    // sorted. An entry whose id differs from its index is skipped.
    e->Listas["CCONCIERTO"] = [] {
        QStringList l;
        for (int i = 0; i < std::min(NumConciertos, MaxConciertos) && ListaConciertos; ++i)
            if (ListaConciertos[i].id == i) l << QString::fromLatin1(ListaConciertos[i].CODCONC);
        return l;
    };
    // PR1 to PR10 get a copy of the function stored under PROF, so this loop has to come after
    // that one is set; before it, the copies would be empty.
    for (int k = 1; k <= 10; ++k)
        e->Listas["PR" + std::to_string(k)] = e->Listas["PROF"];
    connect(r, &RejillaEntrada::tituloPulsado, this,
            [this, r](const QString& campo) { DBGridTitleButtonClick(r, campo.toStdString()); });
    // A view has a selection model only once it has a model, hence the test. The flag passed to
    // RejillaMovida is true when no cell was current before, which tells the first positioning in
    // the grid from a move between two cells.
    if (QItemSelectionModel* s = r->selectionModel())
        connect(s, &QItemSelectionModel::currentChanged, this,
                [this, r](const QModelIndex&, const QModelIndex& anterior) { RejillaMovida(r, !anterior.isValid()); });
    // After the grid's own following of the cursor, connected when its table was set.
    if (ModeloEntrada* m = r->Modelo())
        connect(m, &ModeloTablaDatos::filaActualCambiada, this, [this, r] { PanelesSiguenCursor(r); });
    connect(r, &QAbstractItemView::pressed, this, [this, r] { DBGridMouseDown(r); });
    connect(r, &RejillaEntrada::insertarPulsado, this, [this, r] { Insertar(r); });
    connect(r, &RejillaEntrada::anadirPulsado, this, [this, r] { Anadir(r); });
    connect(r, &RejillaEntrada::borrarPulsado, this, [this, r] { BorrarPulsado(r); });
    // The lines grids follow the selection of the current grid as keys are released.
    for (const char* lineas : {"DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridAsigDepart", "DBGridAsig",
                               "DBGridAsigDeProf", "DBGridConex"})
        if (std::strcmp(nombre, lineas) == 0)
            connect(r, &RejillaEntrada::teclaSoltada, this, [this] { DBGridKeyUp(); });
    r->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(r, &QWidget::customContextMenuRequested, this, [this, r](const QPoint& p) {
        // One menu serves the grids, so the grid that was clicked is noted on the menu itself
        // before it opens. The menu commands that need a particular grid read this property back
        // through rejillaPopup in CrearPopup.
        popup_->setProperty("rejilla", QVariant::fromValue(static_cast<QObject*>(r)));
        // A scroll area reports the position of a context menu in the coordinates of its viewport,
        // not of the whole grid. Mapping from the grid itself would shift the menu by the size of
        // the headers.
        popup_->popup(r->viewport()->mapToGlobal(p));
    });
    return r;
}

// Builds a page as two panes: above, the record (navigator, fields, ordering buttons) beside the
// grid of the entity's records; below, the lines grid received from the caller. The widget in
// extra may be null. Names, captions and fields come from Definicion, so the three entities share
// this code.
QWidget* TMarcoDatos::PanelEntidad(int pagina, TablaDatos& entidad, RejillaEntrada* lineas, QWidget* extra) {
    const DefEntidad& d = Definicion(pagina);
    // Runs from 0 to 2 and indexes the window's arrays of entity grids, navigators, records and
    // labels, which have one place for each of the three pages.
    const int k = pagina - TabProfes;
    auto* division = new QSplitter(Qt::Vertical, this);
    auto* p = new QWidget(division);
    p->setObjectName(QString::fromLatin1(d.panel));
    auto* capa = new QHBoxLayout(p);
    capa->setContentsMargins(2, 2, 2, 2);

    // The record: navigator, edit fields, ordering buttons.
    auto* izquierda = new QWidget(p);
    izquierda->setObjectName(QStringLiteral("Ficha") + QString::fromLatin1(d.panel));
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    // One column order serves the three tables: NOMBRE is edited for teachers and rooms, while
    // TURNO to DESCRIP are edited for groups. The grid is made before the form because the form is
    // built on its model.
    RejillaEntrada* r = NuevaRejilla(d.rejillaEntidad, &entidad,
                                     {"N", "ABREV", "NOMBRE", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
    rejillasEntidad_[k] = r;
    // These nine hints go by position with the nine names in d.botones: first, ten back, previous,
    // next, ten forward, last, search, insert, delete. The group and room buttons have numbered
    // names that do not show their role, so wwNavButton14 is the search button just because it
    // stands seventh. Changing one list's order requires the same change in the other.
    const std::vector<QString> hints = {
        QStringLiteral("Ir a primer registro"),     QStringLiteral("Ir 10 registros atr\u00e1s"),
        QStringLiteral("Ir al registro anterior"),  QStringLiteral("Ir a siguiente registro"),
        QStringLiteral("Ir 10 registros adelante"), QStringLiteral("Ir a \u00faltimo registro"),
        QString::fromLatin1(d.tituloBusqueda),      QString::fromLatin1(d.hintInsertar),
        QStringLiteral("Borrar registro")};
    auto* nav = new NavegadorEntidad(d.navegador, d.botones, hints, izquierda);
    navegadores_[k] = nav;
    connect(nav, &NavegadorEntidad::pulsado, this, [this, pagina](int accion) { NavegadorPulsado(pagina, accion); });
    columna->addWidget(nav);

    auto* formulario = new QGridLayout;
    formulario->setHorizontalSpacing(6);
    formulario->setVerticalSpacing(2);
    // The fields and the grid beside them share one model, so both work on the same current
    // record.
    fichas_[k] = new FichaEntidad(r->Modelo(), this);
    int fila = 0;
    for (const CampoFicha& c : d.campos) {
        auto* etiqueta = new QLabel(QString::fromLatin1(c.etiqueta), izquierda);
        QWidget* editor;
        if (c.combo) {
            auto* combo = new QComboBox(izquierda);
            // The combo must be made editable before the next steps, because lineEdit() is null on
            // one that is not, and the DEPART validator is set on that editor. NoInsert keeps
            // typed text from being added to the list of choices.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (std::strcmp(c.campo, "DEPART") == 0) combo->lineEdit()->setValidator(ValidadorDepartamento(combo));
            editor = combo;
        } else {
            editor = new QLineEdit(izquierda);
        }
        editor->setObjectName(QString::fromLatin1(c.editor));
        // A label is named after its editor with an L in front, as in LwwDBEditNumProf. The BANDAH
        // labels are renamed just below to two fixed names; rooms have no such field, so the
        // choice between teachers and groups is enough.
        etiqueta->setObjectName(QStringLiteral("L") + QString::fromLatin1(c.editor));
        if (std::strcmp(c.campo, "BANDAH") == 0)
            etiqueta->setObjectName(pagina == TabProfes ? QStringLiteral("LMarcoPref") : QStringLiteral("LGrupMarco"));
        etiqueta->setBuddy(editor);
        etiquetasFicha_[k].emplace_back(etiqueta, c.campo);
        // Short fields take a short box, names and descriptions the rest of the row.
        CampoDatos* campo = entidad.BuscarCampo(c.campo);
        // A field that is not found, or that reports no size, is treated as 6 characters long.
        const int largo = campo && campo->Tamano() > 0 ? campo->Tamano() : 6;
        // A field of 2 characters counts as 4 and gets a box of 8 average characters plus 12
        // pixels; one of 6 gets 10 characters plus 12. Above 12 characters no maximum is set, and
        // the box fills the stretching second column.
        if (largo <= 12) editor->setMaximumWidth(fontMetrics().averageCharWidth() * (std::max(largo, 4) + 4) + 12);
        formulario->addWidget(etiqueta, fila, 0);
        formulario->addWidget(editor, fila, 1);
        ++fila;
        fichas_[k]->Enlazar(editor, c.campo);
    }
    formulario->setColumnStretch(1, 1);
    columna->addLayout(formulario);

    auto* ordenes = new QHBoxLayout;
    ordenes->setSpacing(1);
    auto* grupo = new QButtonGroup(izquierda);
    grupo->setExclusive(true);
    for (std::size_t i = 0; i < d.orden.size(); ++i) {
        auto* b = new QToolButton(izquierda);
        b->setObjectName(QString::fromLatin1(d.orden[i].first));
        b->setText(QString::fromLatin1(d.orden[i].second));
        b->setCheckable(true);
        // Button numbers start at 1, so the entry at index 0 has tag 1, the same value as its id
        // in the group. The group passes that number to BOrdenarClick, so a button's position in
        // d.orden decides the order it asks for.
        b->setProperty("Tag", static_cast<int>(i + 1));
        // The first button, the one for the number, starts pressed. The group reports clicks and
        // not changes of state made by code, so this sets off no reordering.
        b->setChecked(i == 0);
        grupo->addButton(b, static_cast<int>(i + 1));
        ordenes->addWidget(b);
    }
    connect(grupo, &QButtonGroup::idClicked, this, [this, pagina](int tag) { BOrdenarClick(pagina, tag); });
    ordenes->addStretch(1);
    columna->addLayout(ordenes);

    auto* abajo = new QHBoxLayout;
    if (extra) abajo->addWidget(extra, 1);
    auto* b = new QPushButton(QString::fromUtf8(d.textoBoton), izquierda);
    b->setObjectName(QString::fromLatin1(d.boton));
    connect(b, &QPushButton::clicked, this, &TMarcoDatos::BConexUsadasClick);
    abajo->addWidget(b, 0, Qt::AlignTop);
    // BotonAnadir may give null for a page, which then has no such button.
    if (QPushButton* anadir = BotonAnadir(pagina, izquierda)) abajo->addWidget(anadir, 0, Qt::AlignTop);
    columna->addLayout(abajo);
    columna->addStretch(1);

    // A short tab scrolls the record rather than squeezing its fields together.
    capa->addWidget(new AreaDesplazable(izquierda, Qt::Vertical, p), 2);
    capa->addWidget(r, 3);
    // The record is adjusted both when the cursor moves to another row and when the model is
    // rebuilt, since after a reset the current row may hold other data.
    connect(r->Modelo(), &ModeloTablaDatos::filaActualCambiada, this, [this, pagina] { AjustarFicha(pagina); });
    connect(r->Modelo(), &QAbstractItemModel::modelReset, this, [this, pagina] { AjustarFicha(pagina); });
    // The order of these two calls matters: the record must be pane 0 and the lines grid pane 1,
    // as DividirFichaYLineas finds them by position.
    division->addWidget(p);
    division->addWidget(lineas);
    DividirFichaYLineas(division);
    return division;
}

// Builds the window from the outside in: menu, outer splitter, tabs, error grid and then the
// pages, whose builders fill rejillas_ and paginas_. The signals for page and focus changes are
// connected last, because their handlers use those arrays.
void TMarcoDatos::CrearComponentes() {
    CrearPopup();
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    splitErrores_ = new QSplitter(Qt::Vertical, this);
    splitErrores_->setObjectName(QStringLiteral("SplitErrores"));
    capa->addWidget(splitErrores_);
    // A tab's colour is its page's, whichever tabs are shown.
    pageControl_ = new PestanasColor(splitErrores_, [this](int i) {
        // The colour is looked up by the page number kept in the tab's data, not by the tab's
        // position, which changes when tabs are hidden. The remainder keeps the index inside the
        // table. A tab whose data is not yet set reads as 0 and takes the first colour.
        return ColoresPestana[pageControl_->tabBar()->tabData(i).toInt() % NumPaginasDatos];
    });
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    splitErrores_->addWidget(pageControl_);
    // Must follow the adding of the tabs: CrearErrores appends its grid to the same splitter and
    // sets the stretch factors by index, with the tabs at 0 and the errors at 1.
    CrearErrores();

    // The pages in tab order, each from its builder.
    struct DefPagina {
        int pagina;
        const char *nombre, *caption;
        // A pointer to the member function that builds the page. It receives the page number,
        // which PaginaEntidad needs because it serves three pages; the simpler builders ignore it.
        QWidget* (TMarcoDatos::*crear)(int);
    };
    static const DefPagina definiciones[] = {
        {TabNomAsg, "TabNomAsg", "Nombres de asig", &TMarcoDatos::PaginaNomAsg},
        {TabProfes, "TabProfes", "Profes.", &TMarcoDatos::PaginaEntidad},
        {TabGrupos, "TabGrupos", "Grupos", &TMarcoDatos::PaginaEntidad},
        {TabAulas, "TabAulas", "Aulas", &TMarcoDatos::PaginaEntidad},
        {TabDepart, "TabDepart", "Depart.", &TMarcoDatos::PaginaDepart},
        {TabPGA, "TabPGA", "Pr/Gr/As", &TMarcoDatos::PaginaPGA},
        {TabAsig, "TabAsig", "Asignaturas", &TMarcoDatos::PaginaAsig},
        {TabAsigProf, "TabAsigProf", "Asig. de prof.", &TMarcoDatos::PaginaAsigProf},
        {TabConex, "TabConex", "Conex.", &TMarcoDatos::PaginaConex},
        {TabResPref, "TabResPref", "Resumen de pref.", &TMarcoDatos::PaginaResPref},
        {TabComent, "TabComent", "Coment.", &TMarcoDatos::PaginaComent},
        {TabConcierto, "TabConcierto", "Tipos Concierto", &TMarcoDatos::PaginaConcierto},
    };
    for (const DefPagina& d : definiciones) {
        QWidget* contenido = (this->*d.crear)(d.pagina);
        if (qobject_cast<RejillaEntrada*>(contenido)) {
            // A page of its own around a grid, so that the grid keeps its name.
            auto* hoja = new QWidget(this);
            auto* capaHoja = new QVBoxLayout(hoja);
            capaHoja->setContentsMargins(2, 2, 2, 2);
            capaHoja->addWidget(contenido);
            contenido = hoja;
        }
        contenido->setObjectName(QString::fromLatin1(d.nombre));
        contenido->setProperty("pagina", d.pagina);
        paginas_[d.pagina] = contenido;
        const int i = pageControl_->addTab(contenido, QString::fromUtf8(d.caption));
        // From here the tab can be traced back to its page whatever its position. The colour
        // function relies on this value.
        pageControl_->tabBar()->setTabData(i, d.pagina);
    }
    TDataMod& dm = *DataMod;
    for (TablaDatos* t : {&dm.TablaProf, &dm.TablaGrup, &dm.TablaAula})
        for (const char* c : {"ID", "PREF", "CUAD"})
            if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(false);
    // The least height of a tab keeps the titles and three rows of each of its grids.
    for (QWidget* pagina : paginas_)
        if (pagina)
            for (RejillaEntrada* r : pagina->findChildren<RejillaEntrada*>())
                r->FijarFilasMinimas(3);
    // Tooltips are set by tab position, not by page constant: with the table above, 1 is the
    // teachers' tab and 5 is the one captioned Pr/Gr/As. Adding or moving an entry before them
    // puts these texts on the wrong tabs.
    pageControl_->setTabToolTip(1, QStringLiteral("Datos de los profesores"));
    pageControl_->setTabToolTip(5, QStringLiteral("Cuadro de Profesores frente a grupos"));
    // Connected once the tabs are in place, because a tab widget already reports a change of page
    // when its first tab is added. PageControlChange would otherwise run while the other pages did
    // not exist.
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMarcoDatos::PageControlChange);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMarcoDatos::AltoMinimoCambiado);
    AtajosPestanas();
    // The focus leaving the tabs for another window records what changed.
    foco_ = connect(qApp, &QApplication::focusChanged, this, &TMarcoDatos::FocoCambiado);
}

void TMarcoDatos::CrearPopup() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    // Gives the grid on which the menu was opened, or the current grid when none has been noted.
    // It is evaluated when a command runs, not when the menu is built.
    auto rejillaPopup = [this] {
        auto* r = qobject_cast<RejillaEntrada*>(popup_->property("rejilla").value<QObject*>());
        return r ? r : RejillaActual;
    };
    struct DefComando {
        const char *nombre, *texto;
        QKeySequence atajo;
        std::function<void()> hacer;
    };
    // Wraps a command name as an action. The pointer itself is captured and not a copy of the
    // text, so the name must be a literal, as it is in the calls below.
    auto edicion = [this](const char* comando) { return [this, comando] { EjecutarEdicion(comando); }; };
    // An entry without a name stands for a separator. MReplicarLinea carries no action because it
    // becomes a submenu in the loop below, which recognises it by its name.
    const DefComando comandos[] = {
        {"MCortar", "Cor&tar", QKeySequence(Qt::CTRL | Qt::Key_X), edicion("MCortar")},
        {"MCopiar", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), edicion("MCopiar")},
        {"MPegar", "&Pegar", QKeySequence(Qt::CTRL | Qt::Key_V), edicion("MPegar")},
        {"MBorrar", "&Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete), edicion("MBorrar")},
        {"MInsertar", "&Insertar línea", QKeySequence(Qt::Key_Insert),
         [this, rejillaPopup] { Insertar(rejillaPopup()); }},
        {"MSuprimirLinea", "&Suprimir línea", QKeySequence(Qt::CTRL | Qt::Key_S),
         [this, rejillaPopup] {
             // The current grid's line goes to the deposit; a record of the
             // teachers', groups' or rooms' own list is deleted.
             if (RejillaEntrada* r = rejillaPopup(); r && r != RejillaActual)
                 Suprimir(r);
             else
                 EjecutarEdicion("MSuprimirLinea");
         }},
        {"MRecuperarLinea", "&Recuperar línea", QKeySequence(Qt::CTRL | Qt::Key_R), edicion("MRecuperarLinea")},
        {"MDuplicarLinea", "Duplicar línea", QKeySequence(Qt::CTRL | Qt::Key_D), edicion("MDuplicarLinea")},
        {"MReplicarLinea", "Replicar línea", {}, {}},
        {nullptr, nullptr, {}, {}},
        {"MFiltro", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { MFiltroClick(); }},
        {"MBuscar", "B&uscar", QKeySequence(Qt::CTRL | Qt::Key_U), [this] { MBuscarClick(); }},
        {nullptr, nullptr, {}, {}},
        {"MEnviaraDepart", "&Enviar selección a Departamentos", {}, [this] { MEnviaraDepartClick(); }},
    };
    for (const DefComando& c : comandos) {
        if (!c.nombre) {
            popup_->addSeparator();
            continue;
        }
        if (std::strcmp(c.nombre, "MReplicarLinea") == 0) {
            QMenu* replicar = popup_->addMenu(QString::fromUtf8(c.texto));
            replicar->setObjectName(QStringLiteral("MReplicarLinea"));
            replicar->menuAction()->setObjectName(QStringLiteral("MReplicarLinea_accion"));
            for (auto [nombre, texto] : {std::pair{"MReplicarLineaProfes", "En todos los profesores"},
                                         std::pair{"MReplicarLineaGrupos", "En todos los grupos"}}) {
                QAction* a = replicar->addAction(QString::fromUtf8(texto));
                a->setObjectName(QString::fromLatin1(nombre));
                connect(a, &QAction::triggered, this, edicion(nombre));
            }
            continue;
        }
        // The menu texts are written as UTF-8 in this source, unlike the Latin-1 labels of
        // Definicion, so the conversion differs. With fromLatin1 the accented letters in "línea"
        // would come out as two characters.
        QAction* a = popup_->addAction(QString::fromUtf8(c.texto));
        a->setObjectName(QString::fromLatin1(c.nombre));
        a->setShortcut(c.atajo);
        // An entry with no action is shown but disabled. Of the entries above, just MReplicarLinea
        // lacks one, and it has already left the loop body by this point.
        if (c.hacer)
            connect(a, &QAction::triggered, this, c.hacer);
        else
            a->setEnabled(false);
    }
}

void TMarcoDatos::CrearErrores() {
    TDataMod& dm = *DataMod;
    gridErrores_ = NuevaRejilla("gridErrores", &dm.TablaErrores, {"TEXTO"});
    // These three fields are hidden from the user but stay in the table, so the message text is
    // what the list shows of them. BuscarCampo may give null, and then the field is skipped.
    for (const char* c : {"TABLA", "LINEA", "ITEM"})
        if (CampoDatos* f = dm.TablaErrores.BuscarCampo(c)) f->FijarVisible(false);
    if (CampoDatos* f = dm.TablaErrores.BuscarCampo("TEXTO")) f->FijarAncho(150);
    // The visibility and width of the fields were changed after NuevaRejilla had attached the
    // table, so the columns are brought up to date before the title is set.
    gridErrores_->Modelo()->ActualizarColumnas();
    gridErrores_->Modelo()->FijarTitulo("TEXTO", ".");
    gridErrores_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridErrores_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridErrores_->setAlternatingRowColors(true);
    gridErrores_->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #FEF2C5; } "
                                               "QHeaderView::section { color: blue; font-weight: bold; }"));
    gridErrores_->horizontalHeader()->setStretchLastSection(true);
    connect(gridErrores_, &QAbstractItemView::doubleClicked, this, [this] { gridErroresDblClick(); });
    splitErrores_->addWidget(gridErrores_);
    connect(splitErrores_, &QSplitter::splitterMoved, this, [this] { SplitErroresResize(); });
    // Of the height gained when the window grows, four parts go to the tabs and one to the errors.
    // The indexes count panes in the order they were added.
    splitErrores_->setStretchFactor(0, 4);
    splitErrores_->setStretchFactor(1, 1);
}

QWidget* TMarcoDatos::PaginaNomAsg(int) {
    TDataMod& dm = *DataMod;
    RejillaEntrada* r = NuevaRejilla("DBGridNomAsg", &dm.TablaNomAsg,
                                     {"N", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV", "DENIVEL", "DECURSO"});
    rejillas_[TabNomAsg] = r;
    r->Modelo()->FijarCasillas({"ACTIV"});
    InstalarNivelCurso(*r->Editores(), "DENIVEL", "DECURSO");
    // Names are typed across the row: Return goes on to the next column.
    r->FijarEnterATab(true);
    // Colours are not shown here as numbers: ColoresCelda paints cells with the ones held in
    // ListaNombresAsig. Hiding a field affects its column, not its data.
    for (const char* c : {"COLORFONDO", "ESTILOFOND", "COLORFUENT", "ID", "N2"})
        if (CampoDatos* f = dm.TablaNomAsg.BuscarCampo(c)) f->FijarVisible(false);
    return r;
}

// Serves teachers, groups and rooms. No other page may be passed, since Definicion indexes its
// table with the number and the result of TablaEntidad is dereferenced.
QWidget* TMarcoDatos::PaginaEntidad(int p) {
    TDataMod& dm = *DataMod;
    // These lines grids and the one in PaginaConex are attached to the same table,
    // TablaAsigEstruct. They are separate views of one set of rows, so a change to its rows or
    // cursor concerns the grids of the other pages as well.
    rejillas_[p] = NuevaRejilla(Definicion(p).rejillaLineas, &dm.TablaAsigEstruct, ColumnasLineas);
    rejillas_[p]->Modelo()->FijarCasillas({"MARCA"});
    QWidget* extra = nullptr;
    // Only the teachers' page has this list beside its button; for the other two extra stays null
    // and PanelEntidad leaves the space out.
    if (p == TabProfes) {
        lbAsigProf_ = new QListWidget(this);
        lbAsigProf_->setObjectName(QStringLiteral("LBAsigProf"));
        lbAsigProf_->setMaximumHeight(60);
        extra = lbAsigProf_;
    }
    return PanelEntidad(p, *TablaEntidad(p), rejillas_[p], extra);
}

QWidget* TMarcoDatos::PaginaAsig(int) {
    auto* asig = new QWidget(this);
    auto* capaAsig = new QVBoxLayout(asig);
    capaAsig->setContentsMargins(2, 2, 2, 2);
    panel6_ = new QWidget(asig);
    panel6_->setObjectName(QStringLiteral("Panel6"));
    auto* capa6 = new QHBoxLayout(panel6_);
    capa6->setContentsMargins(0, 0, 0, 0);
    // The names, the labels, filtros_ and Filtros go by the same index: 0 subject, 1 teacher, 2
    // group, 3 room, 4 connection. A change of order in one has to be made in the others.
    const char* combos[5] = {"CBAsigFiltro", "CBProfFiltro", "CBGrupFiltro", "CBAulaFiltro", "CBConexFiltro"};
    // Each box after the label that says what it filters.
    const std::pair<const char*, const char*> rotulos[5] = {{"LAsigFiltro", "Asig:"},
                                                            {"LProfFiltro", "Prof:"},
                                                            {"LGrupoFiltro", "Grupo:"},
                                                            {"LAulaFiltro", "Aula:"},
                                                            {"LConexFiltro", "Conex:"}};
    auto* lFiltro = new QLabel(QStringLiteral("Filtro-->"), panel6_);
    lFiltro->setObjectName(QStringLiteral("LFiltro"));
    capa6->addWidget(lFiltro);
    for (int k = 0; k < 5; ++k) {
        auto* rotulo = new QLabel(QString::fromLatin1(rotulos[k].second), panel6_);
        rotulo->setObjectName(QString::fromLatin1(rotulos[k].first));
        capa6->addWidget(rotulo);
        filtros_[k] = new QComboBox(panel6_);
        filtros_[k]->setObjectName(QString::fromLatin1(combos[k]));
        rotulo->setBuddy(filtros_[k]);
        filtros_[k]->setEditable(true);
        // Narrow enough that the bar with its labels fits beside the side panel on a small screen.
        filtros_[k]->setMinimumWidth(66);
        capa6->addWidget(filtros_[k]);
        connect(filtros_[k], &QComboBox::currentTextChanged, this, [this, k](const QString& texto) {
            // While cambiando_ is set, the boxes are being changed by the program and not by the
            // user, so neither the stored filter nor the lines are touched.
            if (cambiando_) return;
            // The text is stored before the tests that follow, so a change made on another page,
            // or while there are line errors, is remembered even though no filtering takes place
            // then.
            Filtros[k] = texto.toLatin1().toStdString();
            if (Pagina != TabAsig || HayErroresAsig) return;
            CambiarFiltroAsig();
            // The filter dialog and the combos exclude each other.
            HabilitarFiltro();
            if (RejillaActual) RejillaActual->SeguirCursor();
        });
    }
    capa6->addStretch(1);
    auto* bAsig = new QPushButton(QStringLiteral("Conexiones usadas"), panel6_);
    bAsig->setObjectName(QStringLiteral("BConexUsadasAsig"));
    connect(bAsig, &QPushButton::clicked, this, &TMarcoDatos::BConexUsadasClick);
    capa6->addWidget(bAsig);
    capaAsig->addWidget(panel6_);
    // The way out of the dialog's filter while the filter combos are hidden.
    dbGridAsigIButton_ = new QToolButton(asig);
    dbGridAsigIButton_->setObjectName(QStringLiteral("DBGridAsigIButton"));
    dbGridAsigIButton_->setText(QStringLiteral("Filtro"));
    dbGridAsigIButton_->setToolTip(QStringLiteral("Filtro desactivado"));
    // The button starts disabled and hidden, and it is not put in the page's layout, so showing it
    // does not by itself give it a place.
    dbGridAsigIButton_->setEnabled(false);
    dbGridAsigIButton_->hide();
    connect(dbGridAsigIButton_, &QToolButton::clicked, this, &TMarcoDatos::MFiltroClick);
    // This page has a table of its own, TablaAsig, while the entity and connection pages share
    // TablaAsigEstruct. Filtering the lines here therefore works on a different table from theirs.
    rejillas_[TabAsig] = NuevaRejilla("DBGridAsig", &DataMod->TablaAsig, ColumnasLineas);
    rejillas_[TabAsig]->Modelo()->FijarCasillas({"MARCA"});
    capaAsig->addWidget(rejillas_[TabAsig]);
    return asig;
}

QWidget* TMarcoDatos::PaginaAsigProf(int) {
    std::vector<std::string> deProf = {"N", "ASIG", "NIVEL", "CURSO"};
    // Adds the names in pairs, PR1, NGR1, PR2, NGR2 and so on to NGR10: 20 columns after the first
    // 4, which makes 24. The PR fields find their list of teachers in NuevaRejilla, whose loop
    // covers the same 1 to 10.
    for (int k = 1; k <= 10; ++k) {
        deProf.push_back("PR" + std::to_string(k));
        deProf.push_back("NGR" + std::to_string(k));
    }
    rejillas_[TabAsigProf] = NuevaRejilla("DBGridAsigDeProf", &DataMod->TablaAsigProf, deProf);
    InstalarNivelCurso(*rejillas_[TabAsigProf]->Editores(), "NIVEL", "CURSO");
    if (CampoDatos* f = DataMod->TablaAsigProf.BuscarCampo("ID")) f->FijarVisible(false);
    return rejillas_[TabAsigProf];
}

QWidget* TMarcoDatos::PaginaConex(int) {
    TDataMod& dm = *DataMod;
    auto* conex = new QSplitter(Qt::Vertical, this);
    auto* panel7 = new QWidget(conex);
    panel7->setObjectName(QStringLiteral("Panel7"));
    auto* capa7 = new QHBoxLayout(panel7);
    capa7->setContentsMargins(2, 2, 2, 2);
    // The connection's number is all the list shows; its table and colours belong to the panels.
    for (int i = 0; i < dm.TablaConex.NumCampos(); ++i)
        if (dm.TablaConex.Campo(i).Nombre() != "ABREV") dm.TablaConex.Campo(i).FijarVisible(false);
    // Created after the other fields are hidden. This grid is kept in no member of the window:
    // rejillas_[TabConex] is the lines grid below, so the focus rules for lines grids in
    // FocoCambiado do not apply to this one.
    RejillaEntrada* conexiones = NuevaRejilla("DBGridConexiones", &dm.TablaConex, {"ABREV"});
    conexiones->Modelo()->ActualizarColumnas();
    conexiones->Modelo()->FijarTitulo("ABREV", "Conex");
    conexiones->setMaximumWidth(160);
    capa7->addWidget(conexiones, 1);
    lFlex_ = new QLabel(panel7);
    lFlex_->setObjectName(QStringLiteral("LFlex"));
    capa7->addWidget(lFlex_, 0, Qt::AlignTop);
    conex->addWidget(panel7);
    rejillas_[TabConex] = NuevaRejilla("DBGridConex", &dm.TablaAsigEstruct, ColumnasLineas);
    rejillas_[TabConex]->Modelo()->FijarCasillas({"MARCA"});
    conex->addWidget(rejillas_[TabConex]);
    conex->setStretchFactor(1, 3);
    return conex;
}

QWidget* TMarcoDatos::PaginaComent(int) {
    auto* coment = new QWidget(this);
    auto* capaComent = new QVBoxLayout(coment);
    auto* lComent = new QLabel(QStringLiteral("Comentarios generales privados a este archivo de datos"), coment);
    lComent->setObjectName(QStringLiteral("LComentarios"));
    capaComent->addWidget(lComent);
    memoComent_ = new QPlainTextEdit(coment);
    memoComent_->setObjectName(QStringLiteral("MemoComent"));
    connect(memoComent_, &QPlainTextEdit::textChanged, this, [this] {
        // Text set by the program while cambiando_ is on is not taken as typing; without this
        // test, loading a comment would write it back and mark the data as modified.
        if (cambiando_) return;
        Comentario = Latin1De(memoComent_->toPlainText());
        // Into the document as typed: a save or a close from the comment
        // tab itself, which confirms no tab, keeps it too.
        GuardarComentario();
        DatosModificados = 1;
    });
    capaComent->addWidget(memoComent_);
    return coment;
}

QWidget* TMarcoDatos::PaginaConcierto(int) {
    rejillas_[TabConcierto] = NuevaRejilla("DBGridConcierto", &DataMod->TablaConcierto, {"N", "CODCONC", "DESCONC"});
    if (CampoDatos* f = DataMod->TablaConcierto.BuscarCampo("ID")) f->FijarVisible(false);
    return rejillas_[TabConcierto];
}

namespace {

// The side panels docked in the main window's information panel, which work
// on the data-entry window's current record.
bool EnPanelesLaterales(QWidget* w) {
    // The search starts at the widget itself and climbs through its parents. A null widget, which
    // is what a focus change reports when no widget has the focus, gives false.
    for (; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("PanelInfo")) return true;
    return false;
}

// Climbing through the parents makes this true for a cell's editor too, since the editor lives
// inside the grid's viewport.
bool EnRejilla(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<RejillaEntrada*>(w)) return true;
    return false;
}

} // namespace

// The focus moving in and out of the window, its tabs and its grids.
void TMarcoDatos::FocoCambiado(QWidget* antes, QWidget* ahora) {
    // A null widget is inside nothing, and isAncestorOf does not cross window borders, so a dialog
    // opened from here does not count as inside. The container itself must not be null: the grids
    // tested without a check are built before CrearComponentes connects this handler.
    auto dentro = [](QWidget* contenedor, QWidget* w) { return w && contenedor->isAncestorOf(w); };
    // A key that runs the checks may hide or disable the field it was typed
    // into (line errors take the filter bar away): the focus then passes on
    // down the chain, often into a grid, where the keys typed next would
    // land in a line. It goes to the tab bar instead, which drops them.
    if (antes && ahora && dentro(this, antes) && !EnRejilla(antes) && (!antes->isVisible() || !antes->isEnabled()) &&
        dentro(this, ahora) && EnRejilla(ahora) && pageControl_->tabBar()->isVisible()) {
        // Moving the focus raises another focus change, which runs this method again with the tab
        // bar as its destination. The present change is abandoned, so the grid the focus was about
        // to enter gets no entry call from it.
        pageControl_->tabBar()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // This stands before the test on windows further down, so it also runs when the focus goes to
    // a dialog or to nowhere. Pending changes of the page are thus dealt with in those cases too.
    if (dentro(pageControl_, antes) && !dentro(pageControl_, ahora)) PageControlExit();
    // The focus coming from another panel of the main window activates
    // this one, and entering the tabs switches the main window to data
    // mode. The focus given back by a closing dialog or popup is no such
    // move: what was active before it stays so.
    if (!antes || !ahora || antes->window() != ahora->window()) return;
    // A lines grid left for the side panel is not left: the panel edits the
    // grid's line (its preferences, its connection). It is left once the
    // focus goes on from the panel anywhere but back into it.
    RejillaEntrada* vuelta = nullptr;
    if (lineasEnPanel_ && EnPanelesLaterales(antes) && !EnPanelesLaterales(ahora)) {
        RejillaEntrada* r = lineasEnPanel_;
        // Cleared before the handlers run, so that a focus change caused by them does not find the
        // grid still waiting and leave it a second time.
        lineasEnPanel_ = nullptr;
        // Another tab shown meanwhile has set the panel and commands itself.
        if (dentro(r, ahora)) {
            // Remembered so that the entry loop at the end skips this grid. Its exit was not run
            // when the focus went to the panel, and an entry now would be one without a matching
            // exit.
            vuelta = r;
        } else if (r == RejillaActual) {
            ActualizarPanelPref();
            DBGridAsigEstructExit();
        }
    }
    // Compares both ends of the move, so going from one cell to another inside a grid does
    // nothing. From a lines grid to the side panel, the exit is postponed and the grid noted; from
    // the panel back to it, neither exit nor entry runs; from the panel to elsewhere, the
    // postponed exit runs above if the grid is still the current one.
    for (int p : {TabProfes, TabGrupos, TabAulas, TabConex})
        if (dentro(rejillas_[p], antes) && !dentro(rejillas_[p], ahora)) {
            if (EnPanelesLaterales(ahora)) {
                lineasEnPanel_ = rejillas_[p];
                // The master record is noted together with the grid, as it stands when the focus
                // leaves for the panel.
                registroEnPanel_ = RegistroMaestro();
                continue;
            }
            // The preference panel shows the entity again instead of the line.
            ActualizarPanelPref();
            DBGridAsigEstructExit();
        }
    // This grid has no exception for the side panel: moving the focus there counts as leaving it,
    // unlike the four grids above. Its page may be absent, hence the null test.
    RejillaEntrada* depart = rejillas_[TabDepart];
    if (depart && dentro(depart, antes) && !dentro(depart, ahora)) DBGridAsigDepartExit();
    if (dentro(this, antes) && !dentro(this, ahora)) {
        // After the grid's edit, which the editor posts once it has
        // closed; a focus passing through another panel while the
        // window rearranges itself, and back, is no leaving.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The focus is read again when the queued call runs, because it may have moved
                // since. The window is deactivated only if the focus is then in the same top-level
                // window, outside this widget and outside the side panels. With this object as the
                // context, the call is dropped if the window is destroyed first.
                QWidget* f = QApplication::focusWidget();
                if (!f || f->window() != window() || isAncestorOf(f)) return;
                // The side panels docked in the information panel work
                // on this window's current record: no leaving either.
                if (EnPanelesLaterales(f)) return;
                FormDeactivate();
            },
            Qt::QueuedConnection);
        // Nothing below can apply once the focus is outside, since the remaining tests require it
        // to be inside this window or one of its parts.
        return;
    }
    // Entries run from the outside in: window, tabs, error grid, page and then lines grid. One
    // move can set off several of them, so the window is activated before a grid handles its own
    // entry.
    if (dentro(this, ahora) && !dentro(this, antes)) FormActivate();
    if (dentro(pageControl_, ahora) && !dentro(pageControl_, antes)) PageControlEnter();
    if (dentro(gridErrores_, ahora) && !dentro(gridErrores_, antes)) gridErroresEnter();
    if (QWidget* t = paginas_[TabAsigProf]; t && dentro(t, ahora) && !dentro(t, antes)) TabAsigProfEnter();
    for (int p : {TabProfes, TabGrupos, TabAulas, TabConex})
        if (dentro(rejillas_[p], ahora) && !dentro(rejillas_[p], antes) && rejillas_[p] != vuelta)
            DBGridAsigEstructEnter(rejillas_[p]);
    if (depart && dentro(depart, ahora) && !dentro(depart, antes)) DBGridAsigDepartEnter();
}
