#include "entry/gui/marcodatos.h"

#include "checks/asignaclav.h"
#include "checks/error.h"
#include "checks/recorrido.h"
#include "checks/tablas.h"
#include "engine/generacion.h"
#include "entry/gui/buscar.h"
#include "entry/gui/fichaentidad.h"
#include "entry/gui/panelesdatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/gui/pestanascolor.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "shell/tablasdocumento.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/rejilla.h"
#include "model/servicios.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString L1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

std::string T(const char* clave, const char* porDefecto) {
    return TextoIdioma(clave, porDefecto);
}

// Each tab is drawn in its own pale colour (0x00BBGGRR), the caption centred.
const ColorRGB ColoresPestana[NumPaginasDatos] = {0x00C8C8FF, 0x00C8FFC8, 0x00FFFFC8, 0x00FFC8E6,
                                                  0x00C8E6FF, 0x00C8FFE6, 0x00C8FFFF, 0x00FFC8FF,
                                                  0x00FFE6C8, 0x00E6FFC8, 0x00FFC8C8, 0x00E6C8FF};

const std::vector<std::string> ColumnasLineas = {"N",        "MARCA",    "ASIG",     "NOMASIG",    "GRUP",  "PROF",
                                                 "AULA0",    "AULA1",    "AULA2",    "AULA3",      "AULA4", "ACTIV",
                                                 "EDIFICIO", "NALUM",    "NHORAS",   "SESI",       "TIPO",  "NCON",
                                                 "SESICON",  "NCONFLEX", "NIVELCON", "CCONCIERTO", "BANDAH"};

QStringList Abreviaturas(const RegEntidad* lista, int cuenta, int capacidad) {
    QStringList r;
    for (int i = 0; i < std::min(cuenta, capacidad) && lista; ++i)
        if (lista[i].id == i && lista[i].ABREV[0]) r << QString::fromLatin1(lista[i].ABREV);
    r.sort();
    return r;
}

QStringList NombresAsig() {
    QStringList r;
    for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig) && ListaNombresAsig; ++i)
        if (ListaNombresAsig[i].id == i && ListaNombresAsig[i].ABREV[0])
            r << QString::fromLatin1(ListaNombresAsig[i].ABREV);
    r.sort();
    return r;
}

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
        if (n < 1 || n > MaxConexion) return false;
        fondo = ListaConexiones[n].COLORFONDO;
        letra = ListaConexiones[n].COLORFUENT;
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TMarcoDatos::TMarcoDatos(int modo, QWidget* padre) : QWidget(padre), NucleoMarcoDatos(modo) {
    setObjectName(QStringLiteral("MarcoDatos"));
    setWindowTitle(QStringLiteral("Datos"));
    if (modo == 2 || !DataMod) return;
    Interfaz().RelojArena(true);
    CrearComponentes();
    if (modo != 2) {
        ComprobarDatosGeneracion = [this] { return ComprobarTodo(); };
        QuitarFiltrosVentanaLineas = [this] { QuitarFiltros(); };
    }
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
    if (ModoApertura != 2 && DataMod) {
        ComprobarDatosGeneracion = nullptr;
        QuitarFiltrosVentanaLineas = nullptr;
        // The grids go before the tables they watch stop being watched.
        for (RejillaEntrada* r : findChildren<RejillaEntrada*>())
            r->FijarTabla(nullptr);
    }
}

RejillaEntrada* TMarcoDatos::NuevaRejilla(const char* nombre, TablaDatos* tabla, std::vector<std::string> orden) {
    auto* r = new RejillaEntrada(this);
    r->setObjectName(QString::fromLatin1(nombre));
    r->FijarTabla(tabla);
    r->FijarOrden(std::move(orden));
    if (ModeloEntrada* m = r->Modelo()) {
        m->EsOrden = [this](const std::string& campo) { return EsCampoOrden(campo); };
        m->Colores = ColoresCelda;
    }
    EditoresEntrada* e = r->Editores();
    auto nombres = [] { return NombresAsig(); };
    e->Listas["ASIG"] = nombres;
    e->Listas["ACTIV"] = nombres;
    e->Listas["GRUP"] = [] { return Abreviaturas(ListaGrupos, NumGrupos, MaxGrupos); };
    e->Listas["PROF"] = [] {
        QStringList l = Abreviaturas(ListaProfesores, NumProfesores, MaxProfesores);
        if (usarProfIndet) l.prepend(QStringLiteral("*"));
        return l;
    };
    for (const char* aula : {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"})
        e->Listas[aula] = [] { return Abreviaturas(ListaAulas, NumAulas, MaxAulas); };
    e->Listas["TIPO"] = [] { return QStringList{QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")}; };
    e->Listas["NIVELCON"] = [] {
        QStringList l{QString()};
        for (int i = 1; i <= 20; ++i)
            l << QString::number(i);
        return l;
    };
    e->Listas["CCONCIERTO"] = [] {
        QStringList l;
        for (int i = 0; i < std::min(NumConciertos, MaxConciertos) && ListaConciertos; ++i)
            if (ListaConciertos[i].id == i) l << QString::fromLatin1(ListaConciertos[i].CODCONC);
        return l;
    };
    for (int k = 1; k <= 10; ++k)
        e->Listas["PR" + std::to_string(k)] = e->Listas["PROF"];
    connect(r, &RejillaEntrada::tituloPulsado, this,
            [this, r](const QString& campo) { DBGridTitleButtonClick(r, campo.toStdString()); });
    if (QItemSelectionModel* s = r->selectionModel())
        connect(s, &QItemSelectionModel::currentChanged, this, [this, r] { RejillaMovida(r); });
    connect(r, &RejillaEntrada::insertarPulsado, this, [this, r] { Insertar(r); });
    connect(r, &RejillaEntrada::borrarPulsado, this, [this, r] { Suprimir(r); });
    r->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(r, &QWidget::customContextMenuRequested, this, [this, r](const QPoint& p) {
        popup_->setProperty("rejilla", QVariant::fromValue(static_cast<QObject*>(r)));
        popup_->popup(r->viewport()->mapToGlobal(p));
    });
    return r;
}

namespace {

struct CampoFicha {
    const char* editor;
    const char* campo;
    const char* etiqueta; // default label
    bool combo;
};

struct DefEntidad {
    int pagina;
    const char *tab, *caption, *panel, *rejillaEntidad, *rejillaLineas, *boton, *textoBoton;
    std::vector<CampoFicha> campos;
    const char* navegador;
    std::vector<const char*> botones; // first, 10 back, prior, next, 10 forward, last, search, insert, delete
    const char* hintInsertar;
    const char* busqueda;
    const char* tituloBusqueda;
    std::vector<std::pair<const char*, const char*>> orden; // (button, caption), Tag = place + 1
    std::vector<const char*> indices;
};

const DefEntidad& Definicion(int pagina) {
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
         {"N", "ABREV", "NOMBRE", "DEPART"}},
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
         {"N", "ABREV", "TURNO;NIVEL;CURSO;GRUPO:A"}},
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
         {"N", "NOMBRE", "ABREV", "EDIFICIO"}},
    };
    return defs[pagina - TabProfes];
}

} // namespace

QWidget* TMarcoDatos::PanelEntidad(int pagina, TablaDatos& entidad, RejillaEntrada* lineas, QWidget* extra) {
    const DefEntidad& d = Definicion(pagina);
    const int k = pagina - TabProfes;
    auto* division = new QSplitter(Qt::Vertical, this);
    auto* p = new QWidget(division);
    p->setObjectName(QString::fromLatin1(d.panel));
    auto* capa = new QHBoxLayout(p);
    capa->setContentsMargins(2, 2, 2, 2);

    // The record: navigator, edit fields, ordering buttons.
    auto* izquierda = new QWidget(p);
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    RejillaEntrada* r = NuevaRejilla(d.rejillaEntidad, &entidad,
                                     {"N", "ABREV", "NOMBRE", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
    rejillasEntidad_[k] = r;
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
    fichas_[k] = new FichaEntidad(r->Modelo(), this);
    int fila = 0;
    for (const CampoFicha& c : d.campos) {
        auto* etiqueta = new QLabel(QString::fromLatin1(c.etiqueta), izquierda);
        QWidget* editor;
        if (c.combo) {
            auto* combo = new QComboBox(izquierda);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            editor = combo;
        } else {
            editor = new QLineEdit(izquierda);
        }
        editor->setObjectName(QString::fromLatin1(c.editor));
        etiqueta->setObjectName(QStringLiteral("L") + QString::fromLatin1(c.editor));
        if (std::strcmp(c.campo, "BANDAH") == 0)
            etiqueta->setObjectName(pagina == TabProfes ? QStringLiteral("LMarcoPref") : QStringLiteral("LGrupMarco"));
        etiqueta->setBuddy(editor);
        etiquetasFicha_[k].emplace_back(etiqueta, c.campo);
        // Short fields take a short box, names and descriptions the rest of the row.
        CampoDatos* campo = entidad.BuscarCampo(c.campo);
        const int largo = campo && campo->Tamano() > 0 ? campo->Tamano() : 6;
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
        b->setProperty("Tag", static_cast<int>(i + 1));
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
    columna->addLayout(abajo);
    columna->addStretch(1);

    capa->addWidget(izquierda, 2);
    capa->addWidget(r, 3);
    connect(r->Modelo(), &ModeloTablaDatos::filaActualCambiada, this, [this, pagina] { AjustarFicha(pagina); });
    connect(r->Modelo(), &QAbstractItemModel::modelReset, this, [this, pagina] { AjustarFicha(pagina); });
    division->addWidget(p);
    division->addWidget(lineas);
    division->setStretchFactor(0, 2);
    division->setStretchFactor(1, 3);
    return division;
}

void TMarcoDatos::CrearComponentes() {
    TDataMod& dm = *DataMod;
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    auto rejillaPopup = [this] {
        auto* r = qobject_cast<RejillaEntrada*>(popup_->property("rejilla").value<QObject*>());
        return r ? r : RejillaActual;
    };
    QAction* insertar = popup_->addAction(QString::fromUtf8("&Insertar línea"));
    insertar->setObjectName(QStringLiteral("MInsertar"));
    insertar->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(insertar, &QAction::triggered, this, [this, rejillaPopup] { Insertar(rejillaPopup()); });
    QAction* suprimir = popup_->addAction(QString::fromUtf8("&Suprimir línea"));
    suprimir->setObjectName(QStringLiteral("MSuprimirLinea"));
    suprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(suprimir, &QAction::triggered, this, [this, rejillaPopup] { Suprimir(rejillaPopup()); });
    popup_->addSeparator();
    QAction* filtro = popup_->addAction(QStringLiteral("&Filtro"));
    filtro->setObjectName(QStringLiteral("MFiltro"));
    filtro->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(filtro, &QAction::triggered, this, &TMarcoDatos::MFiltroClick);
    QAction* buscar = popup_->addAction(QStringLiteral("B&uscar"));
    buscar->setObjectName(QStringLiteral("MBuscar"));
    buscar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(buscar, &QAction::triggered, this, &TMarcoDatos::MBuscarClick);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    splitErrores_ = new QSplitter(Qt::Vertical, this);
    splitErrores_->setObjectName(QStringLiteral("SplitErrores"));
    capa->addWidget(splitErrores_);
    // A tab's colour is its page's, whichever tabs are shown.
    pageControl_ = new PestanasColor(splitErrores_, [this](int i) {
        return ColoresPestana[pageControl_->tabBar()->tabData(i).toInt() % NumPaginasDatos];
    });
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    splitErrores_->addWidget(pageControl_);

    gridErrores_ = NuevaRejilla("gridErrores", &dm.TablaErrores, {"TEXTO"});
    for (const char* c : {"TABLA", "LINEA", "ITEM"})
        if (CampoDatos* f = dm.TablaErrores.BuscarCampo(c)) f->FijarVisible(false);
    if (CampoDatos* f = dm.TablaErrores.BuscarCampo("TEXTO")) f->FijarAncho(150);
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
    splitErrores_->setStretchFactor(0, 4);
    splitErrores_->setStretchFactor(1, 1);

    auto pagina = [this](int p, const char* nombre, const char* caption, QWidget* contenido) {
        if (qobject_cast<RejillaEntrada*>(contenido)) {
            // A page of its own around a grid, so that the grid keeps its name.
            auto* hoja = new QWidget(this);
            auto* capa = new QVBoxLayout(hoja);
            capa->setContentsMargins(2, 2, 2, 2);
            capa->addWidget(contenido);
            contenido = hoja;
        }
        contenido->setObjectName(QString::fromLatin1(nombre));
        contenido->setProperty("pagina", p);
        paginas_[p] = contenido;
        const int i = pageControl_->addTab(contenido, QString::fromUtf8(caption));
        pageControl_->tabBar()->setTabData(i, p);
    };

    rejillas_[TabNomAsg] = NuevaRejilla("DBGridNomAsg", &dm.TablaNomAsg,
                                        {"N", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV", "DENIVEL", "DECURSO"});
    rejillas_[TabNomAsg]->Modelo()->FijarCasillas({"ACTIV"});
    // Names are typed across the row: Return goes on to the next column.
    rejillas_[TabNomAsg]->FijarEnterATab(true);
    for (const char* c : {"COLORFONDO", "ESTILOFOND", "COLORFUENT", "ID", "N2"})
        if (CampoDatos* f = dm.TablaNomAsg.BuscarCampo(c)) f->FijarVisible(false);
    pagina(TabNomAsg, "TabNomAsg", "Nombres de asig", rejillas_[TabNomAsg]);

    for (int p : {TabProfes, TabGrupos, TabAulas}) {
        const DefEntidad& e = Definicion(p);
        rejillas_[p] = NuevaRejilla(e.rejillaLineas, &dm.TablaAsigEstruct, ColumnasLineas);
        rejillas_[p]->Modelo()->FijarCasillas({"MARCA"});
        QWidget* extra = nullptr;
        if (p == TabProfes) {
            lbAsigProf_ = new QListWidget(this);
            lbAsigProf_->setObjectName(QStringLiteral("LBAsigProf"));
            lbAsigProf_->setMaximumHeight(60);
            extra = lbAsigProf_;
        }
        TablaDatos& entidad = p == TabProfes ? dm.TablaProf : p == TabGrupos ? dm.TablaGrup : dm.TablaAula;
        pagina(p, e.tab, e.caption, PanelEntidad(p, entidad, rejillas_[p], extra));
    }
    for (TablaDatos* t : {&dm.TablaProf, &dm.TablaGrup, &dm.TablaAula})
        for (const char* c : {"ID", "PREF", "CUAD"})
            if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(false);

    auto* depart = new QSplitter(Qt::Horizontal, this);
    auto* panel4 = new QWidget(depart);
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto* capa4 = new QVBoxLayout(panel4);
    capa4->setContentsMargins(2, 2, 2, 2);
    capa4->addWidget(NuevaRejilla("DBGridDepart", &dm.TablaDepart, {"DEP"}));
    depart->addWidget(panel4);
    rejillas_[TabDepart] =
        NuevaRejilla("DBGridAsigDepart", &dm.TablaAsigDepart, {"N", "MARCA", "ASIG", "NIVEL", "CURSO"});
    depart->addWidget(rejillas_[TabDepart]);
    depart->setStretchFactor(1, 3);
    pagina(TabDepart, "TabDepart", "Depart.", depart);

    auto* pga = new QLabel(this);
    pga->setAlignment(Qt::AlignCenter);
    pagina(TabPGA, "TabPGA", "Pr/Gr/As", pga);

    auto* asig = new QWidget(this);
    auto* capaAsig = new QVBoxLayout(asig);
    capaAsig->setContentsMargins(2, 2, 2, 2);
    panel6_ = new QWidget(asig);
    panel6_->setObjectName(QStringLiteral("Panel6"));
    auto* capa6 = new QHBoxLayout(panel6_);
    capa6->setContentsMargins(0, 0, 0, 0);
    const char* combos[5] = {"CBAsigFiltro", "CBProfFiltro", "CBGrupFiltro", "CBAulaFiltro", "CBConexFiltro"};
    for (int k = 0; k < 5; ++k) {
        filtros_[k] = new QComboBox(panel6_);
        filtros_[k]->setObjectName(QString::fromLatin1(combos[k]));
        filtros_[k]->setEditable(true);
        filtros_[k]->setMinimumWidth(90);
        capa6->addWidget(filtros_[k]);
        connect(filtros_[k], &QComboBox::currentTextChanged, this, [this, k](const QString& texto) {
            if (cambiando_) return;
            Filtros[k] = texto.toLatin1().toStdString();
            if (Pagina != TabAsig || HayErroresAsig) return;
            AplicarFiltroAsig();
            Renumerar();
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
    dbGridAsigIButton_->setEnabled(false);
    dbGridAsigIButton_->hide();
    connect(dbGridAsigIButton_, &QToolButton::clicked, this, &TMarcoDatos::MFiltroClick);
    rejillas_[TabAsig] = NuevaRejilla("DBGridAsig", &dm.TablaAsig, ColumnasLineas);
    rejillas_[TabAsig]->Modelo()->FijarCasillas({"MARCA"});
    capaAsig->addWidget(rejillas_[TabAsig]);
    pagina(TabAsig, "TabAsig", "Asignaturas", asig);

    std::vector<std::string> deProf = {"N", "ASIG", "NIVEL", "CURSO"};
    for (int k = 1; k <= 10; ++k) {
        deProf.push_back("PR" + std::to_string(k));
        deProf.push_back("NGR" + std::to_string(k));
    }
    rejillas_[TabAsigProf] = NuevaRejilla("DBGridAsigDeProf", &dm.TablaAsigProf, deProf);
    if (CampoDatos* f = dm.TablaAsigProf.BuscarCampo("ID")) f->FijarVisible(false);
    pagina(TabAsigProf, "TabAsigProf", "Asig. de prof.", rejillas_[TabAsigProf]);

    auto* conex = new QSplitter(Qt::Vertical, this);
    auto* panel7 = new QWidget(conex);
    panel7->setObjectName(QStringLiteral("Panel7"));
    auto* capa7 = new QHBoxLayout(panel7);
    capa7->setContentsMargins(2, 2, 2, 2);
    // The connection's number is all the list shows; its table and colours belong to the panels.
    for (int i = 0; i < dm.TablaConex.NumCampos(); ++i)
        if (dm.TablaConex.Campo(i).Nombre() != "ABREV") dm.TablaConex.Campo(i).FijarVisible(false);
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
    pagina(TabConex, "TabConex", "Conex.", conex);

    auto* resPref = new QLabel(this);
    resPref->setAlignment(Qt::AlignCenter);
    pagina(TabResPref, "TabResPref", "Resumen de pref.", resPref);
    // The summary is not built yet: no empty page is offered.
    pageControl_->setTabVisible(pageControl_->indexOf(resPref), false);

    auto* coment = new QWidget(this);
    auto* capaComent = new QVBoxLayout(coment);
    auto* lComent = new QLabel(QStringLiteral("Comentarios generales privados a este archivo de datos"), coment);
    lComent->setObjectName(QStringLiteral("LComentarios"));
    capaComent->addWidget(lComent);
    memoComent_ = new QPlainTextEdit(coment);
    memoComent_->setObjectName(QStringLiteral("MemoComent"));
    connect(memoComent_, &QPlainTextEdit::textChanged, this, [this] {
        if (cambiando_) return;
        // The model keeps Latin-1; what it cannot hold becomes "?".
        std::string texto;
        for (QChar c : memoComent_->toPlainText())
            texto += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
        Comentario = texto;
        // Into the document as typed: a save or a close from the comment
        // tab itself, which confirms no tab, keeps it too.
        GuardarComentario();
        DatosModificados = 1;
    });
    capaComent->addWidget(memoComent_);
    pagina(TabComent, "TabComent", "Coment.", coment);

    rejillas_[TabConcierto] = NuevaRejilla("DBGridConcierto", &dm.TablaConcierto, {"N", "CODCONC", "DESCONC"});
    if (CampoDatos* f = dm.TablaConcierto.BuscarCampo("ID")) f->FijarVisible(false);
    pagina(TabConcierto, "TabConcierto", "Tipos Concierto", rejillas_[TabConcierto]);

    pageControl_->setTabToolTip(1, QStringLiteral("Datos de los profesores"));
    pageControl_->setTabToolTip(5, QStringLiteral("Cuadro de Profesores frente a grupos"));
    connect(pageControl_, &QTabWidget::currentChanged, this, &TMarcoDatos::PageControlChange);
    // The focus leaving the tabs for another window records what changed.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        auto dentro = [](QWidget* contenedor, QWidget* w) { return w && contenedor->isAncestorOf(w); };
        if (dentro(pageControl_, antes) && !dentro(pageControl_, ahora)) PageControlExit();
        // The focus coming from another panel of the main window activates
        // this one, and entering the tabs switches the main window to data
        // mode. The focus given back by a closing dialog or popup is no such
        // move: what was active before it stays so.
        if (!antes || !ahora || antes->window() != ahora->window()) return;
        for (int p : {TabProfes, TabGrupos, TabAulas, TabConex})
            if (dentro(rejillas_[p], antes) && !dentro(rejillas_[p], ahora)) {
                // The preference panel shows the entity again instead of the line.
                ActualizarPanelPref();
                DBGridAsigEstructExit();
            }
        if (dentro(this, antes) && !dentro(this, ahora)) {
            // After the grid's edit, which the editor posts once it has
            // closed; a focus passing through another panel while the
            // window rearranges itself, and back, is no leaving.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QWidget* f = QApplication::focusWidget();
                    if (!f || f->window() != window() || isAncestorOf(f)) return;
                    // The side panels docked in the information panel work
                    // on this window's current record: no leaving either.
                    for (QWidget* w = f; w; w = w->parentWidget())
                        if (w->objectName() == QLatin1String("PanelInfo")) return;
                    FormDeactivate();
                },
                Qt::QueuedConnection);
            return;
        }
        if (dentro(this, ahora) && !dentro(this, antes)) FormActivate();
        if (dentro(pageControl_, ahora) && !dentro(pageControl_, antes)) PageControlEnter();
        if (dentro(gridErrores_, ahora) && !dentro(gridErrores_, antes)) gridErroresEnter();
        if (QWidget* t = paginas_[TabAsigProf]; t && dentro(t, ahora) && !dentro(t, antes)) TabAsigProfEnter();
        for (int p : {TabProfes, TabGrupos, TabAulas, TabConex})
            if (dentro(rejillas_[p], ahora) && !dentro(rejillas_[p], antes)) DBGridAsigEstructEnter(rejillas_[p]);
    });
}

// ---------------------------------------------------------------------------
// Tabs

RejillaEntrada* TMarcoDatos::RejillaDePagina(int pagina) const {
    return pagina >= 0 && pagina < NumPaginasDatos ? rejillas_[pagina] : nullptr;
}

int TMarcoDatos::PaginaVisible() const {
    QWidget* w = pageControl_ ? pageControl_->currentWidget() : nullptr;
    return w ? w->property("pagina").toInt() : -1;
}

void TMarcoDatos::ActivarPagina(int pagina) {
    if (!pageControl_ || !paginas_[pagina]) return;
    cambiando_ = true;
    const int i = pageControl_->indexOf(paginas_[pagina]);
    pageControl_->setTabVisible(i, true);
    pageControl_->setCurrentIndex(i);
    cambiando_ = false;
}

void TMarcoDatos::ElegirPagina(int pagina) {
    if (!pageControl_ || !paginas_[pagina]) return;
    pageControl_->setCurrentWidget(paginas_[pagina]);
}

void TMarcoDatos::PageControlChange(int indice) {
    if (cambiando_ || indice < 0) return;
    // The focus of the page hidden may pass to another panel of the main
    // window: it stays in this one, where the user is working.
    QPointer<QWidget> foco = QApplication::focusWidget();
    struct Retener {
        TMarcoDatos* marco;
        QPointer<QWidget> antes;
        ~Retener() {
            QWidget* f = QApplication::focusWidget();
            if (antes && f && f->window() == marco->window() && !marco->isAncestorOf(f))
                if (QWidget* destino =
                        marco->RejillaActual ? static_cast<QWidget*>(marco->RejillaActual) : marco->pageControl_)
                    destino->setFocus();
        }
    } retener{this, foco && isAncestorOf(foco) ? foco : QPointer<QWidget>()};
    const int pedida = pageControl_->widget(indice)->property("pagina").toInt();
    OcultarFormBuscar();
    Interfaz().RelojArena(true);
    CambiarPagina(pedida);
    if (Pagina != pedida) ActivarPagina(Pagina);
    DespuesDeMostrar();
    Interfaz().RelojArena(false);
}

// What the widgets show after the core has shown a page.
void TMarcoDatos::DespuesDeMostrar() {
    RejillaActual = RejillaDePagina(Pagina);
    if (Pagina == TabComent) {
        cambiando_ = true;
        memoComent_->setPlainText(L1(Comentario));
        cambiando_ = false;
    }
    if (Pagina == TabAsig) {
        // The filter combos offer every name; the lines' errors hide them.
        cambiando_ = true;
        const QStringList listas[5] = {NombresAsig(), Abreviaturas(ListaProfesores, NumProfesores, MaxProfesores),
                                       Abreviaturas(ListaGrupos, NumGrupos, MaxGrupos),
                                       Abreviaturas(ListaAulas, NumAulas, MaxAulas), QStringList()};
        for (int k = 0; k < 5; ++k) {
            filtros_[k]->clear();
            filtros_[k]->addItem(QString());
            filtros_[k]->addItems(listas[k]);
            filtros_[k]->setEditText(L1(Filtros[k]));
        }
        cambiando_ = false;
        panel6_->setVisible(!HayErroresAsig && !HayCriteriosFiltro());
        HabilitarFiltro();
    }
    if (Pagina == TabConex) lFlex_->setText(L1(TextoFlex));
    if (Pagina == TabProfes) AsigProfIndetCambiada();
    Retitular();
    if (RejillaActual) {
        RejillaActual->SeguirCursor();
        if (Pagina == TabAsig || Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabConex)
            RejillaActual->ActivarCampo("EDIFICIO");
    }
    AjustarErrores();
    Paneles()->MostrarPaneles(*this);
    // Find is offered on the subject names, the lines and the teacher subjects.
    const bool buscar = Pagina == TabNomAsg || Pagina == TabAsig || Pagina == TabAsigProf;
    Principal()->HabilitarComando("MBuscar", buscar);
    if (QAction* a = popup_ ? popup_->findChild<QAction*>("MBuscar") : nullptr) a->setEnabled(buscar);
}

void TMarcoDatos::ActualizarPanelPref() {
    if (panelAlDia_) return;
    Paneles()->ActualizarPanelPref(*this);
}

// The current cell of a grid moved: the side panel of the tab follows it,
// and the grid's cell-changed hook completes the row. The hook waits for the
// queued post of the cell just left, so that it sees what was typed there.
void TMarcoDatos::RejillaMovida(RejillaEntrada* r) {
    if (!DataMod || DataMod->CargaMasiva) return;
    if (r == RejillaActual && (TablaActual == &DataMod->TablaAsig || TablaActual == &DataMod->TablaAsigEstruct))
        ActualizarPanelPref();
    if (r == rejillas_[TabNomAsg]) Paneles()->ActualizarPanelColor(*this);
    if (r == RejillaActual) TituloBuscar();
    QMetaObject::invokeMethod(
        this, [this, r] { CeldaCambiada(r); }, Qt::QueuedConnection);
}

void TMarcoDatos::CeldaCambiada(RejillaEntrada* r) {
    // A post rebuilds the rows and would take an open editor, and what is
    // being typed in it, away: the next move of the cell completes the row.
    if (!DataMod || DataMod->CargaMasiva || r->Editando()) return;
    if (r == rejillas_[TabNomAsg]) DBGridNomAsgCellChanged();
    if (r != RejillaActual) return;
    panelAlDia_ = true;
    TablaDatos* t = r->Tabla();
    if (t == &DataMod->TablaAsig)
        DBGridAsigCellChanged();
    else if (t == &DataMod->TablaAsigEstruct)
        DBGridAsigEstructCellChanged();
    else if (t == &DataMod->TablaAsigProf)
        DBGridAsigDeProfCellChanged();
    else if (t == &DataMod->TablaAsigDepart)
        DBGridAsigDepartCellChanged();
    panelAlDia_ = false;
}

// The titles of PROF, GRUP and AULA0 tell the lines' sort order.
void TMarcoDatos::Retitular() {
    if (!RejillaActual || !DataMod) return;
    if (TablaActual != &DataMod->TablaAsig && TablaActual != &DataMod->TablaAsigEstruct) return;
    if (ModeloEntrada* m = RejillaActual->Modelo()) {
        for (const char* c : {"PROF", "GRUP", "AULA0"})
            m->FijarTitulo(c, TituloLineas(c));
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(m->columnCount() - 1, 0));
    }
    RejillaActual->AjustarColumnas();
}

void TMarcoDatos::ColumnasCambiadas() {
    for (RejillaEntrada* r : findChildren<RejillaEntrada*>())
        if (r->Modelo()) r->Modelo()->ActualizarColumnas();
}

// With synchronisation on, the solution window showing that kind of entity
// moves its list to the teacher, group or room selected here.
void TMarcoDatos::SincronizarSoluc(char tipo, const std::string& abrev) {
    if (!MarcoSoluc || !SincroActivo) return;
    const int vista = tipo == 'P' ? VISTA_PROF : tipo == 'G' ? VISTA_GRUPO : VISTA_AULA;
    if (MarcoSoluc->Vista != vista) return;
    if (TablaDatos* t = MarcoSoluc->TablaDeTipo(vista); t && t->Abierta()) {
        t->FijarIndice("ABREV");
        t->Localizar("ABREV", abrev);
    }
}

void TMarcoDatos::AsigProfIndetCambiada() {
    if (!lbAsigProf_) return;
    lbAsigProf_->clear();
    for (const std::string& s : ListaAsigProfIndet())
        lbAsigProf_->addItem(L1(s));
}

void TMarcoDatos::ErroresCambiados() {
    AjustarErrores();
}

// The error list shows only while there are errors to show.
void TMarcoDatos::AjustarErrores() {
    if (!splitErrores_) return;
    const int alto = std::max(splitErrores_->height(), 200);
    if (HayErrores)
        splitErrores_->setSizes({alto - alto / 4, alto / 4});
    else
        splitErrores_->setSizes({alto, 0});
    gridErrores_->setEnabled(HayErrores != 0);
    Principal()->AjustarPanelSol();
}

void TMarcoDatos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FormResize();
}

void TMarcoDatos::FormResize() {
    if (!splitErrores_) return;
    if (HayErrores)
        SplitErroresResize();
    else
        splitErrores_->setSizes({height(), 0});
}

void TMarcoDatos::SplitErroresResize() {
    if (!splitErrores_ || !HayErrores) return;
    const QList<int> tamanos = splitErrores_->sizes();
    if (!tamanos.isEmpty() && tamanos[0] > height() - 50)
        splitErrores_->setSizes({std::max(height() - 150, 0), std::min(150, height())});
}

void TMarcoDatos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    FormActivate();
}

// ---------------------------------------------------------------------------
// Grid commands

void TMarcoDatos::Insertar(RejillaEntrada* r) {
    TablaDatos* t = r ? r->Tabla() : nullptr;
    if (!t || r == gridErrores_) return;
    if (!t->Anadir()) {
        if (!t->Abortada() && !t->UltimoError().empty()) Mensaje(t->UltimoError(), TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    // The new record's set-up runs with the change handlers quiet: the lines
    // shown would still be those of the record that was current.
    if (t == TablaMaestra) FiltrarLineas();
    r->SeguirCursor();
    r->setFocus();
}

void TMarcoDatos::Suprimir(RejillaEntrada* r) {
    TablaDatos* t = r ? r->Tabla() : nullptr;
    if (!t || r == gridErrores_ || t->Vacia()) return;
    if (!t->Borrar() && !t->Abortada() && !t->UltimoError().empty())
        Mensaje(t->UltimoError(), TituloAtencion, MB_OK | MB_ICONSTOP);
    r->SeguirCursor();
}

void TMarcoDatos::DBGridTitleButtonClick(RejillaEntrada* rejilla, const std::string& campo) {
    if (rejilla != RejillaActual || !TablaActual || !DataMod) return;
    const bool lineas = TablaActual == &DataMod->TablaAsig || TablaActual == &DataMod->TablaAsigEstruct;
    if (lineas && campo == "MARCA") {
        if (Mensaje(T("SDesactivarTodo", "DesactivarTodo"), TituloAdvertencia, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            DesactivarMarcas();
        return;
    }
    Interfaz().RelojArena(true);
    if (OrdenarPorTitulo(campo)) {
        Retitular();
        rejilla->SeguirCursor();
    }
    Interfaz().RelojArena(false);
}

void TMarcoDatos::ConexionCambiada() {
    lFlex_->setText(L1(TextoFlex));
    Paneles()->ActualizarPanelConexion(*this);
}

void TMarcoDatos::RefrescarConexion() {
    lFlex_->setText(Pagina == TabConex ? L1(TextoFlex) : QString());
    if (RejillaEntrada* r = rejillas_[TabConex]) r->viewport()->update();
}

void TMarcoDatos::BConexUsadasClick() {
    Mensaje(ListarConexionesUsadas(), T("SConexUsadas", "Conexiones usadas"), MB_OK);
}

// ---------------------------------------------------------------------------
// The error jump

void TMarcoDatos::gridErroresDblClick() {
    if (!DataMod || !HayErrores) return;
    TablaDatos& e = DataMod->TablaErrores;
    if (e.Vacia()) return;
    const std::string tabla = e.Campo("TABLA").Texto();
    const int linea = static_cast<int>(e.Campo("LINEA").Entero());
    const int item = static_cast<int>(e.Campo("ITEM").Entero());
    if (tabla == "MARCOSHORARIOS") {
        auto& dialogo = GanchosDeDocumento().ParametrosGenerales;
        if (dialogo)
            while (dialogo() == 3) {
            }
        LimpiarErrores();
        ClavesPendientes = 1;
        AsignaClav();
        ClavesPendientes = 0;
        ComprobarMarcos();
        AjustarErrores();
        return;
    }
    std::string columna;
    if (!IrAError(tabla, linea, item, columna)) return;
    ActivarPagina(Pagina);
    DespuesDeMostrar();
    if (RejillaActual) {
        if (!columna.empty()) RejillaActual->ActivarCampo(columna);
        RejillaActual->setFocus();
    }
    // On the entity tabs the faulty row is the teacher, group or room itself.
    if (TablaMaestra)
        for (QObject* o : paginas_[Pagina]->findChildren<RejillaEntrada*>())
            if (auto* r = static_cast<RejillaEntrada*>(o); r->Tabla() == TablaMaestra) {
                r->SeguirCursor();
                r->ActivarCampo("ABREV");
                r->setFocus();
            }
}

// ---------------------------------------------------------------------------
// Texts and options

void TMarcoDatos::AplicarTextosYOpciones() {
    if (!DataMod || ModoApertura == 2) return;
    TDataMod& dm = *DataMod;
    dm.CargaMasiva = 1;
    auto etiqueta = [](TablaDatos& t, const char* campo, const std::string& texto) {
        if (CampoDatos* c = t.BuscarCampo(campo)) c->FijarEtiqueta(texto);
    };
    auto titulo = [this](int pagina, const char* campo, const std::string& texto) {
        if (RejillaEntrada* r = RejillaDePagina(pagina); r && r->Modelo()) r->Modelo()->FijarTitulo(campo, texto);
    };
    const int lineas[] = {TabAsig, TabProfes, TabGrupos, TabAulas, TabConex};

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
    for (const auto& [campo, texto] : nombres)
        titulo(TabNomAsg, campo, texto);
    if (CampoDatos* c = dm.TablaNomAsg.BuscarCampo("N")) c->FijarAncho(4);

    // Field labels of the name, teacher, group and room tables.
    const std::string abrev = T("SAbrev", "Abrev"), nombre = T("SNombre", "Nombre");
    for (TablaDatos* t : {&dm.TablaNomAsgList, &dm.TablaGrupList, &dm.TablaProfList, &dm.TablaAulaList, &dm.TablaGrup,
                          &dm.TablaProf, &dm.TablaAula, &dm.TablaNomAsg})
        etiqueta(*t, "ABREV", abrev);
    for (TablaDatos* t :
         {&dm.TablaNomAsgList, &dm.TablaProfList, &dm.TablaAulaList, &dm.TablaNomAsg, &dm.TablaProf, &dm.TablaAula})
        etiqueta(*t, "NOMBRE", nombre);
    for (TablaDatos* t : {&dm.TablaGrupList, &dm.TablaGrup}) {
        etiqueta(*t, "GRUPO", T("SGrupo", "Grupo"));
        etiqueta(*t, "NIVEL", T("SNivel", "Nivel"));
        etiqueta(*t, "CURSO", T("SCurso", "Curso"));
        etiqueta(*t, "TURNO", TextoIdiomaSeccion("ConfCelda", "BTurno", "Turno"));
    }
    if (CampoDatos* c = dm.TablaAsig.BuscarCampo("ID")) c->FijarVisible(false);
    if (CampoDatos* c = dm.TablaAsigEstruct.BuscarCampo("N")) c->FijarVisible(true);
    for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
        for (const char* c : {"ID", "N2", "PROFN", "GRUPN", "AULAN", "PREF", "CUAD"})
            if (c != std::string("ID") || t == &dm.TablaAsigEstruct)
                if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(false);

    // Line columns: field labels of both line tables and titles of the five line grids.
    const std::string sesiones = T("SSesiones", "Sesiones"), conexTxt = T("SConex", "Conex");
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
            titulo(p, campo, texto);
    }
    for (const char* c : {"NCONFLEX", "NIVELCON"})
        for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
            if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(true);
    for (const char* c : {"N", "ASIG"})
        for (int p : {TabAsigProf, TabDepart})
            titulo(p, c, c == std::string("N") ? T("SNum", "N\xBA") : T("SAsig", "Asig."));
    for (int p : {TabDepart})
        for (const char* c : {"NHORAS", "SESI", "TIPO"})
            if (RejillaEntrada* r = RejillaDePagina(TabAsig)) titulo(p, c, r->Modelo()->Titulo(c));
    const std::string aula = T("SAula", "Aula");
    for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct}) {
        etiqueta(*t, "AULA0", usarAulasAlter ? aula + "1" : aula);
        for (int k = 1; k <= 4; ++k)
            etiqueta(*t, ("AULA" + std::to_string(k)).c_str(), aula + std::to_string(k + 1));
    }
    for (int p : lineas)
        for (int k = 0; k <= 4; ++k)
            titulo(p, ("AULA" + std::to_string(k)).c_str(), aula + std::to_string(k + 1));

    // Department lines and teacher subjects.
    const std::string prof = T("SProf", "Prof.");
    std::string ngr = "N" + T("SGrupos", "Grupos");
    ngr = ngr.substr(0, 3);
    for (int p : {TabAsigProf, TabDepart}) {
        titulo(p, "NIVEL", T("SNivel", "Nivel"));
        titulo(p, "CURSO", T("SCurso", "Curso"));
        for (int k = 1; k <= 10; ++k) {
            titulo(p, ("PR" + std::to_string(k)).c_str(), prof);
            titulo(p, ("NGR" + std::to_string(k)).c_str(), ngr);
        }
    }
    titulo(TabDepart, "MARCA", T("SActiva", "Act~iva"));
    titulo(TabDepart, "NGRUPOS", T("SNumGrup", "Num~grupos"));
    titulo(TabDepart, "GRUPOS", T("SGruposSepComas", "Grupos~(separados por comas)"));
    titulo(TabDepart, "PROFINDET", T("SProfIndet", "Prof~indet"));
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
            titulo(p, "CCONCIERTO", cod);
        const std::string codigo = T("SCodigo", "C\xF3"
                                                "digo"),
                          desc = T("SDescripcion", "Descripci\xF3n");
        etiqueta(dm.TablaConcierto, "CODCONC", codigo);
        etiqueta(dm.TablaConcierto, "DESCONC", desc);
        titulo(TabConcierto, "CODCONC", codigo);
        titulo(TabConcierto, "DESCONC", desc);
    }

    // Tabs and optional fields by the document's options.
    auto verPestana = [this](int p, bool visible) {
        if (pageControl_ && paginas_[p]) pageControl_->setTabVisible(pageControl_->indexOf(paginas_[p]), visible);
    };
    auto ocultar = [&dm](std::initializer_list<const char*> campos) {
        for (TablaDatos* t : {&dm.TablaAsig, &dm.TablaAsigEstruct})
            for (const char* c : campos)
                if (CampoDatos* f = t->BuscarCampo(c)) f->FijarVisible(false);
    };
    // The cross table is not built yet: its page stays hidden whatever the option.
    verPestana(TabPGA, false);
    verPestana(TabAsigProf, usarProfIndet != 0);
    if (lbAsigProf_) lbAsigProf_->setVisible(usarProfIndet != 0);
    if (!usarNombresAsig) ocultar({"NOMASIG"});
    if (!usarConexFlex) ocultar({"NCONFLEX", "NIVELCON"});
    if (!usarBandas) ocultar({"BANDAH"});
    if (!usarAulasAlter) ocultar({"AULA1", "AULA2", "AULA3", "AULA4"});
    if (NoNuevosNomasgProfGrupAula) {
        // New or deleted names, teachers, groups and rooms are refused: the
        // commands that would try are switched off.
        for (QAction* a : popup_->actions())
            a->setEnabled(false);
        for (const char* c : {"wwDBEditAbrevProf", "wwDBEditAbrevGrup", "wwDBEditAbrevAula"})
            if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(c))) w->setEnabled(false);
        for (NavegadorEntidad* n : navegadores_)
            if (n)
                for (int b : {NavegadorEntidad::Insertar, NavegadorEntidad::Borrar})
                    if (n->Boton(b)) n->Boton(b)->hide();
    }
    verPestana(TabConcierto, usarConcierto != 0);
    if (!usarConcierto) ocultar({"CCONCIERTO"});

    // Texts of the search and filter dialogs and of the navigators.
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
    i.FilterDialog.SearchTypeLabel = i.FilterDialog.SummarySearchLabel;
    i.FilterDialog.MatchExactLabel = T("SwwCoincExacta", "coincidencia &Exacta");
    i.FilterDialog.MatchStartLabel = T("SwwParcialComienzo", "&Parcial al comienzo");
    i.FilterDialog.MatchAnyLabel = T("SwwParcial", "Parcial &cualquier lugar");
    i.FilterDialog.CaseSensitiveLabel = T("SwwSensiMayusc", "Sensible may\xFAsculas");
    i.FilterDialog.ByValueLabel = T("SwwPorValor", "por &Valor");
    i.FilterDialog.ByRangeLabel = T("SwwPorRango", "por &Rango");
    i.FilterDialog.StartingRangeLabel = T("SwwComienzoInterv", "&Comienzo del intervalo");
    i.FilterDialog.EndingRangeLabel = T("SwwFinalInterv", "&Final del intervalo");
    i.FilterDialog.BtnViewSummary = i.FilterDialog.BtnViewSummaryHint = T("SwwVerResumen", "Ver resumen");
    i.FilterDialog.BtnNewSearch = i.FilterDialog.BtnNewSearchHint = T("SwwOtraBusqueda", "Otra b\xFAsqueda");
    i.FilterDialog.BtnClearFilterValue = i.FilterDialog.BtnClearFilterValueHint = T("SwwLimpiar", "Limpiar");
    i.FilterDialog.BtnClearMax = i.FilterDialog.BtnClearMin = T("SwwVaciar", "Vaciar");
    i.Navigator.ConfirmDeleteMessage = T("SwwBorrarRegistro", "\xBF"
                                                              "Borrar registro actual?");
    i.UserMessages.FilterDlgNoCriteria = T("SwwNoCriterio", "No ha seleccionado ning\xFAn criterio de b\xFAsqueda");
    i.UserMessages.LocateNoMatches = T("SwwNoCoinciden", "No se han encontrado coincidencias");
    i.UserMessages.LocateNoMoreMatches = T("SwwNoMasCoinciden", "No se han encontrado m\xE1s coincidencias");
    dm.CargaMasiva = 0;
    ColumnasCambiadas();
    RotularFichas();
    for (int p : {TabProfes, TabGrupos, TabAulas})
        AjustarFicha(p);
    Retitular();
}

// ---------------------------------------------------------------------------
// Record panels of teachers, groups and rooms

RejillaEntrada* TMarcoDatos::RejillaEntidad(int pagina) const {
    return pagina >= TabProfes && pagina <= TabAulas ? rejillasEntidad_[pagina - TabProfes] : nullptr;
}

namespace {

TablaDatos* TablaEntidad(int pagina) {
    if (!DataMod) return nullptr;
    return pagina == TabProfes   ? &DataMod->TablaProf
           : pagina == TabGrupos ? &DataMod->TablaGrup
           : pagina == TabAulas  ? &DataMod->TablaAula
                                 : nullptr;
}

std::string AbrevActual(TablaDatos* t) {
    return t && t->Abierta() && !t->Vacia() ? t->Campo("ABREV").Texto() : std::string();
}

template <typename W = QWidget> W* Hijo(QObject* padre, const char* nombre) {
    return padre->findChild<W*>(QString::fromLatin1(nombre));
}

} // namespace

void TMarcoDatos::NavegadorPulsado(int pagina, int accion) {
    RejillaEntrada* r = RejillaEntidad(pagina);
    ModeloEntrada* m = r ? r->Modelo() : nullptr;
    if (!m) return;
    // The button's own handler sees the row current when it was pressed.
    wwDBNavigatorClick(pagina);
    const int n = m->rowCount(), f = std::max(m->FilaActual(), 0);
    int destino = -1;
    switch (accion) {
    case NavegadorEntidad::Primero:
        destino = 0;
        break;
    case NavegadorEntidad::PaginaAtras:
        destino = f - 10;
        break;
    case NavegadorEntidad::Anterior:
        destino = f - 1;
        break;
    case NavegadorEntidad::Siguiente:
        destino = f + 1;
        break;
    case NavegadorEntidad::PaginaAdelante:
        destino = f + 10;
        break;
    case NavegadorEntidad::Ultimo:
        destino = n - 1;
        break;
    case NavegadorEntidad::Buscar: {
        const DefEntidad& d = Definicion(pagina);
        std::vector<std::pair<std::string, QString>> campos = {{"ABREV", L1(T("SAbrev", "Abrev"))}};
        if (pagina == TabGrupos)
            for (const char* c : {"TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"})
                campos.emplace_back(c, L1(TablaEntidad(pagina)->Campo(c).Etiqueta()));
        else
            campos.emplace_back("NOMBRE", L1(T("SNombre", "Nombre")));
        const std::string titulo = pagina == TabProfes   ? T("SListaProf", "Lista de profesores")
                                   : pagina == TabGrupos ? T("SListaGrup", "Lista de grupos")
                                                         : T("SListaAulas", "Lista de aulas");
        DialogoBusqueda dialogo(d.busqueda, L1(titulo), m, std::move(campos), this);
        if (dialogo.exec() == QDialog::Accepted) destino = dialogo.FilaElegida();
        break;
    }
    case NavegadorEntidad::Insertar: {
        Insertar(r);
        // The new record is typed into from its number on.
        const char* num = pagina == TabProfes   ? "wwDBEditNumProf"
                          : pagina == TabGrupos ? "wwDBEditNumGrup"
                                                : "wwDBEditNumAula";
        if (pagina == TabGrupos || AbrevActual(TablaEntidad(pagina)) != "*")
            if (auto* e = Hijo(this, num); e && e->isEnabled()) e->setFocus();
        return;
    }
    case NavegadorEntidad::Borrar:
        if (m->rowCount() > 0 &&
            Mensaje(wwIntl1.Navigator.ConfirmDeleteMessage, TituloAtencion, MB_YESNO | MB_ICONQUESTION) == IDYES)
            Suprimir(r);
        return;
    default:
        return;
    }
    if (destino < 0 && accion != NavegadorEntidad::Buscar) destino = 0;
    if (destino >= 0 && n > 0) {
        m->IrAFila(std::min(destino, n - 1));
        r->SeguirCursor();
    }
}

void TMarcoDatos::wwDBNavigatorClick(int pagina) {
    TablaDatos* t = TablaEntidad(pagina);
    if (!t || !t->Abierta() || !t->BuscarCampo("ABREV")) return;
    const bool indeterminado = AbrevActual(t) == "*";
    const char* num = pagina == TabProfes   ? "wwDBEditNumProf"
                      : pagina == TabGrupos ? "wwDBEditNumGrup"
                                            : "wwDBEditNumAula";
    const char* abrev = pagina == TabProfes   ? "wwDBEditAbrevProf"
                        : pagina == TabGrupos ? "wwDBEditAbrevGrup"
                                              : "wwDBEditAbrevAula";
    if (pagina == TabGrupos || !indeterminado) {
        AjustarFicha(pagina);
        if (QWidget* e = Hijo(this, NoNuevosNomasgProfGrupAula ? num : abrev); e && e->isEnabled()) e->setFocus();
    }
    // The preference panel follows a real record; the "*" row has none.
    ActualizarPanelPref();
}

// The edit fields follow the current row: the "*" teacher or room is not
// edited, nor is any field of an empty table; abbreviations stay locked while
// new names are forbidden; the frame combo shows only with frames in use.
void TMarcoDatos::AjustarFicha(int pagina) {
    const int k = pagina - TabProfes;
    TablaDatos* t = TablaEntidad(pagina);
    if (k < 0 || k > 2 || !t) return;
    const bool vacia = !t->Abierta() || t->Vacia();
    const bool indeterminado = AbrevActual(t) == "*";
    for (const CampoFicha& c : Definicion(pagina).campos) {
        QWidget* e = Hijo(this, c.editor);
        if (!e) continue;
        bool activo = !vacia && !(indeterminado && pagina != TabGrupos);
        if (std::strcmp(c.campo, "ABREV") == 0 && NoNuevosNomasgProfGrupAula) activo = false;
        e->setEnabled(activo);
        if (std::strcmp(c.campo, "BANDAH") == 0) {
            e->setVisible(usarBandas != 0);
            for (auto& [etiqueta, campo] : etiquetasFicha_[k])
                if (campo == "BANDAH") etiqueta->setVisible(usarBandas != 0);
        }
    }
    // The ordering button of the table's order shows pressed.
    const DefEntidad& d = Definicion(pagina);
    for (std::size_t i = 0; i < d.orden.size() && i < d.indices.size(); ++i)
        if (auto* b = Hijo<QToolButton>(this, d.orden[i].first))
            if (t->Indice() == d.indices[i] && !b->isChecked()) b->setChecked(true);
    if (pagina == TabProfes)
        if (auto* dep = Hijo<QComboBox>(this, "wwDBLookupDepartProf"); dep && DataMod) {
            // The departments on record, without disturbing the text shown.
            const QString texto = dep->currentText();
            QStringList lista;
            TablaDatos& d = DataMod->TablaDepart;
            if (d.Abierta() || d.Abrir()) {
                const Marcador m = d.MarcadorActual();
                for (bool hay = d.Primero(); hay && !d.Fin(); hay = d.Siguiente())
                    lista << L1(d.Campo("DEP").Texto());
                d.IrAMarcador(m);
            }
            if (lista != dep->property("lista").toStringList()) {
                dep->blockSignals(true);
                dep->clear();
                dep->addItems(lista);
                dep->setEditText(texto);
                dep->blockSignals(false);
                dep->setProperty("lista", lista);
            }
        }
}

// Labels of the edit fields: the field labels the texts give, else their
// own, which also title the record grid's columns of those fields.
void TMarcoDatos::RotularFichas() {
    for (int p : {TabProfes, TabGrupos, TabAulas}) {
        TablaDatos* t = TablaEntidad(p);
        ModeloEntrada* m = RejillaEntidad(p) ? RejillaEntidad(p)->Modelo() : nullptr;
        for (const CampoFicha& f : Definicion(p).campos) {
            CampoDatos* c = t ? t->BuscarCampo(f.campo) : nullptr;
            const bool propia = c && c->Etiqueta() != f.campo;
            for (auto& [etiqueta, campo] : etiquetasFicha_[p - TabProfes])
                if (campo == f.campo && propia) etiqueta->setText(L1(c->Etiqueta()));
            if (m && !propia) m->FijarTitulo(f.campo, std::strcmp(f.campo, "N") == 0 ? T("SNum", "N\xBA") : f.etiqueta);
        }
        if (RejillaEntidad(p)) RejillaEntidad(p)->AjustarColumnas();
    }
}

void TMarcoDatos::BOrdenarClick(int pagina, int tag) {
    TablaDatos* t = TablaEntidad(pagina);
    const DefEntidad& d = Definicion(pagina);
    if (!t || !DataMod || tag < 1 || tag > static_cast<int>(d.indices.size())) return;
    TDataMod& dm = *DataMod;
    const std::string indice = d.indices[tag - 1];
    Interfaz().RelojArena(true);
    // Availability grids and preferences live in the model until the document
    // is saved: the tables get them before the table is read back.
    EscribirCuadPref(dm.FDConnection);
    for (TablaDatos* x : {&dm.TablaProf, &dm.TablaGrup, &dm.TablaAula, &dm.TablaAsig})
        if (x->Abierta()) x->Refrescar();
    {
        const int antes = dm.Sincronizando;
        dm.Sincronizando = 1;
        TablaDatos* lista = pagina == TabProfes   ? &dm.TablaProfList
                            : pagina == TabGrupos ? &dm.TablaGrupList
                                                  : &dm.TablaAulaList;
        TablaDatos* temporal = pagina == TabProfes   ? &dm.TablaProfTemp
                               : pagina == TabGrupos ? &dm.TablaGrupTemp
                                                     : &dm.TablaAulaTemp;
        for (TablaDatos* x : {t, lista, temporal})
            x->FijarIndice(indice);
        if (MarcoSoluc) {
            const int vista = pagina == TabProfes ? VISTA_PROF : pagina == TabGrupos ? VISTA_GRUPO : VISTA_AULA;
            if (TablaDatos* s = MarcoSoluc->TablaDeTipo(vista)) s->FijarIndice(indice);
        }
        dm.Sincronizando = antes;
    }
    LimpiarErrores();
    if (pagina == TabProfes)
        LeerTablaProf();
    else if (pagina == TabGrupos)
        LeerTablaGrup();
    else
        LeerTablaAula();
    t->Primero();
    if (RejillaEntrada* r = RejillaEntidad(pagina)) r->SeguirCursor();
    AjustarErrores();
    ActualizarPanelPref();
    Interfaz().RelojArena(false);
    const char* num = pagina == TabProfes   ? "wwDBEditNumProf"
                      : pagina == TabGrupos ? "wwDBEditNumGrup"
                                            : "wwDBEditNumAula";
    if (pagina == TabGrupos || AbrevActual(t) != "*")
        if (QWidget* e = Hijo(this, num); e && e->isEnabled()) e->setFocus();
}

// ---------------------------------------------------------------------------
// Entering the tabs and the window

namespace {

constexpr const char* ComandosGeneracion[] = {"MAsistenteGenerar", "MPonerTodas",       "MMover",
                                              "MPonerNoColocadas", "MPonerEditada",     "MMoverNoCondic",
                                              "MMoverMarcadas",    "MMoverEditada",     "MReorganizarSistema",
                                              "MPonerActual",      "MPonerAsigMarcadas"};

} // namespace

void TMarcoDatos::PageControlEnter() {
    if (ModoApertura == 2 || !DataMod) return;
    VentanaPrincipal* v = Principal();
    v->ModoDatos();
    const bool generar = HaySolucion && !HayErrores;
    for (const char* c : ComandosGeneracion)
        v->HabilitarComando(c, generar);
    if (Pagina >= TabProfes && Pagina <= TabAulas) AjustarFicha(Pagina);
    if (Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabAulas || Pagina == TabDepart ||
        Pagina == TabAsigProf || Pagina == TabAsig)
        ActualizarPanelPref();
    // The teacher-subject lines stay editable while new names are forbidden.
    const bool lineasProf = Pagina == TabAsigProf && NoNuevosNomasgProfGrupAula;
    for (const char* c : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea", "MRecuperarLinea"}) {
        if (lineasProf) v->HabilitarComando(c, true);
        if (QAction* a = popup_ ? popup_->findChild<QAction*>(c) : nullptr; a && lineasProf) a->setEnabled(true);
    }
    v->AjustarPanelSol();
}

void TMarcoDatos::FormActivate() {
    if (ModoApertura == 2 || !DataMod) return;
    EntidadesActuales = Pagina == TabGrupos ? ListaGrupos : Pagina == TabAulas ? ListaAulas : ListaProfesores;
    if (Pagina != TabProfes && Pagina != TabGrupos && Pagina != TabAulas) EntidadesActuales = nullptr;
    if (!TextosAplicados) {
        // After the translation by component name, whose captions these override.
        Principal()->TraducirForm(this);
        AplicarTextosYOpciones();
        TextosAplicados = 1;
    }
    VentanaPrincipal* v = Principal();
    v->ModoDatos();
    v->HabilitarComando("MAsistenteGenerar", true);
    v->HabilitarComando("MPonerTodas", true);
    for (const char* c : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas",
                          "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
        v->HabilitarComando(c, HaySolucion != 0);
    if (Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabAulas || Pagina == TabAsig || Pagina == TabPGA ||
        Pagina == TabDepart)
        ActualizarPanelPref();
    AjustarErrores();
}

void TMarcoDatos::FormDeactivate() {
    if (ModoApertura == 2 || !DataMod) return;
    // While a floating solution window is open the tab is not confirmed.
    bool flotante = false;
    for (int r = 1; r < 10; ++r)
        if (MarcoSolucDeRanura(r)) flotante = true;
    if (!flotante) {
        // The tab stays shown: its grid's table stays the current one, on
        // the same row (the panel taking the focus may be editing it).
        TablaDatos* actual = TablaActual;
        TablaDatos* maestra = TablaMaestra;
        std::string id;
        if (actual && actual->Abierta() && !actual->Vacia())
            if (CampoDatos* c = actual->BuscarCampo("ID")) id = c->Texto();
        Interfaz().RelojArena(true);
        // The errors of this confirmation replace those shown, as on a tab change.
        LimpiarErrores();
        ConfirmarPestana();
        TablaActual = actual;
        TablaMaestra = maestra;
        if (actual && !id.empty() && actual->Abierta()) actual->Localizar("ID", id);
        for (RejillaEntrada* r :
             paginas_[Pagina] ? paginas_[Pagina]->findChildren<RejillaEntrada*>() : QList<RejillaEntrada*>())
            r->SeguirCursor();
        AjustarErrores();
        Interfaz().RelojArena(false);
    }
    EntidadesActuales = nullptr;
}

// ---------------------------------------------------------------------------
// Entering and leaving the lines grids and the error list

void TMarcoDatos::DesactivarEdicion() {
    VentanaPrincipal* v = Principal();
    // The speed buttons share the menu items' actions.
    for (const char* c : {"MCortar", "MCopiar", "MPegar", "MFiltro", "MBorrar", "MSuprimirLinea", "MInsertar",
                          "MDuplicarLinea", "MReplicarLinea", "MRecuperarLinea", "MBuscar", "MEnviaraDepart"}) {
        v->HabilitarComando(c, false);
        if (QAction* a = popup_ ? popup_->findChild<QAction*>(c) : nullptr) a->setEnabled(false);
    }
}

void TMarcoDatos::DBGridAsigEstructEnter(RejillaEntrada* rejilla) {
    if (ModoApertura == 2 || !DataMod || !rejilla) return;
    EnRejillaLineas = 1;
    DesactivarEdicion();
    // An empty list starts no row by itself: a new row is a line of the
    // model at once, and one left untouched would stay as an empty line.
    rejilla->ActivarCampo("EDIFICIO");
    VentanaPrincipal* v = Principal();
    for (const char* c : {"MSuprimirLinea", "MInsertar"}) {
        v->HabilitarComando(c, true);
        if (QAction* a = popup_ ? popup_->findChild<QAction*>(c) : nullptr) a->setEnabled(true);
    }
}

void TMarcoDatos::DBGridAsigEstructExit() {
    if (ModoApertura == 2 || !DataMod) return;
    EnRejillaLineas = 0;
    if (!RejillaActual) return;
    RejillaActual->clearSelection();
    RejillaActual->viewport()->update();
    VentanaPrincipal* v = Principal();
    for (const char* c : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"}) {
        v->HabilitarComando(c, false);
        if (QAction* a = popup_ ? popup_->findChild<QAction*>(c) : nullptr) a->setEnabled(false);
    }
}

void TMarcoDatos::gridErroresEnter() {
    // The list always keeps a blank row: it cannot take the focus without errors to show.
    if (!DataMod || !gridErrores_) return;
    if (DataMod->TablaErrores.NumRegistros() < 2 || !HayErrores) gridErrores_->setEnabled(false);
}

void TMarcoDatos::QuitarFiltros() {
    // Lines with errors are all listed, so that every faulty one can be reached.
    const bool previo = cambiando_;
    cambiando_ = true;
    for (int k = 0; k < 5; ++k) {
        Filtros[k].clear();
        if (filtros_[k]) filtros_[k]->setEditText(QString());
    }
    cambiando_ = previo;
    if (panel6_) panel6_->setVisible(false);
    if (TablaActual == &DataMod->TablaAsig) CriteriosFiltro.clear();
    HabilitarFiltro();
}

void TMarcoDatos::TabAsigProfEnter() {
    // The teacher-subject lines are shown whole and with no side panel over them.
    if (TablaActual) TablaActual->FijarFiltro(FiltroDatos());
    Principal()->OcultarPanelesDatos();
    if (FormInfoSesion) FormInfoSesion->hide();
}

void TMarcoDatos::MInsertarClick() {
    Insertar(RejillaActual);
}

void TMarcoDatos::MSuprimirLineaClick() {
    Suprimir(RejillaActual);
}

// ---------------------------------------------------------------------------
// The grid font

void TMarcoDatos::AplicarFuenteRejillas() {
    if (ModoApertura == 2 || !DataMod) return;
    QFont f(QString::fromLatin1(FuenteRejillas.Nombre));
    f.setPointSize(std::max<int>(FuenteRejillas.Tamano, 1));
    f.setBold(FuenteRejillas.Estilo & FUENTE_NEGRITA);
    f.setItalic(FuenteRejillas.Estilo & FUENTE_CURSIVA);
    f.setUnderline(FuenteRejillas.Estilo & FUENTE_SUBRAYADA);
    f.setStrikeOut(FuenteRejillas.Estilo & FUENTE_TACHADA);
    // Cells and titles of the data grids; the concierto types keep their cell font.
    for (int p : {TabNomAsg, TabProfes, TabGrupos, TabAulas, TabAsig, TabAsigProf, TabConex, TabConcierto}) {
        RejillaEntrada* r = rejillas_[p];
        if (!r) continue;
        if (p != TabConcierto) {
            r->setFont(f);
            r->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        }
        r->horizontalHeader()->setFont(f);
        r->AjustarColumnas();
    }
    if (memoComent_) memoComent_->setFont(f);
}

// ---------------------------------------------------------------------------
// The lines filter dialog

// Offered on the lines tab without errors, unless the filter combos filter.
void TMarcoDatos::HabilitarFiltro() {
    const bool activo =
        Pagina == TabAsig && !HayErroresAsig && (HayCriteriosFiltro() || !DataMod || !DataMod->TablaAsig.Filtrado());
    Principal()->HabilitarComando("MFiltro", activo);
    if (QAction* a = popup_ ? popup_->findChild<QAction*>("MFiltro") : nullptr) a->setEnabled(activo);
}

// ---------------------------------------------------------------------------
// Find and replace

void TMarcoDatos::MBuscarClick() {
    if (ModoApertura == 2 || !DataMod) return;
    if (!FormBuscar) {
        FormBuscar = new TFormBuscar(this, Principal()->Ventana());
        Principal()->TraducirForm(FormBuscar);
    }
    FormBuscar->show();
    FormBuscar->raise();
    // Typing goes to the text to find, not on into the grid's cell.
    FormBuscar->activateWindow();
    FormBuscar->TextoBuscar->setFocus();
    FormBuscar->TextoBuscar->selectAll();
    Principal()->TraducirForm(FormBuscar);
    TituloBuscar();
}

void TMarcoDatos::TituloBuscar() {
    if (!FormBuscar || !FormBuscar->isVisible()) return;
    std::string columna;
    if (RejillaActual && RejillaActual->Modelo()) {
        const std::string campo = RejillaActual->CampoActivo();
        if (!campo.empty()) columna = RejillaActual->Modelo()->Titulo(campo);
    }
    // A two-line title reads as one line.
    std::replace(columna.begin(), columna.end(), '~', ' ');
    FormBuscar->setWindowTitle(L1(T("SBuscar", "Buscar") + " " + columna));
}

void TMarcoDatos::OcultarFormBuscar() {
    if (FormBuscar && FormBuscar->isVisible()) FormBuscar->hide();
}

void TMarcoDatos::MFiltroClick() {
    CambiarFiltro();
}

void TMarcoDatos::CambiarFiltro() {
    if (ModoApertura == 2 || !DataMod || !RejillaActual || RejillaActual != rejillas_[TabAsig]) return;
    TablaDatos& asig = DataMod->TablaAsig;
    QDialog d(this);
    d.setObjectName(QStringLiteral("wwFilterDialogAsig"));
    d.setWindowTitle(L1(T("SFiltrarAsig", "Filtrar asignaturas")));
    auto* formulario = new QFormLayout(&d);
    std::vector<std::pair<std::string, QLineEdit*>> criterios;
    for (const char* campo : {"ASIG", "GRUP", "PROF", "AULA0", "ACTIV", "EDIFICIO", "TIPO", "NCON", "NCONFLEX"}) {
        CampoDatos* c = asig.BuscarCampo(campo);
        if (!c) continue;
        auto* e = new QLineEdit(L1(CriteriosFiltro[campo]), &d);
        e->setObjectName(QStringLiteral("Criterio") + QString::fromLatin1(campo));
        e->setMaxLength(80);
        e->setMinimumWidth(200);
        std::string etiqueta = c->Etiqueta().empty() ? std::string(campo) : c->Etiqueta();
        std::replace(etiqueta.begin(), etiqueta.end(), '~', ' ');
        formulario->addRow(L1(etiqueta), e);
        criterios.emplace_back(campo, e);
        if (campo == std::string("GRUP")) e->setFocus();
    }
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    formulario->addRow(botones);
    if (d.exec() == QDialog::Accepted)
        for (const auto& [campo, e] : criterios) {
            // The table keeps Latin-1; what it cannot hold becomes "?".
            std::string texto;
            for (QChar c : e->text())
                texto += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
            CriteriosFiltro[campo] = texto;
        }
    const bool hay = HayCriteriosFiltro();
    const std::string aviso = hay ? T("SFiltAct", "Filtro activado") : T("SFiltDesAct", "Filtro desactivado");
    dbGridAsigIButton_->setToolTip(L1(aviso));
    dbGridAsigIButton_->setEnabled(hay);
    panel6_->setVisible(!hay && !HayErroresAsig);
    if (!hay) CriteriosFiltro.clear();
    AplicarFiltroAsig();
    HabilitarFiltro();
    Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONWARNING);
    if (TablaActual && !TablaActual->Vacia()) Renumerar();
    RejillaActual->SeguirCursor();
}
