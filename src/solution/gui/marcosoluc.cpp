/*
 * Builds the window that shows a timetable solution in ten tabs: six painted grids for teachers,
 * groups and rooms, eleven report grids and a page of comments. One table cursor per entity type
 * drives the grids: a move ends in FilaCambiada, which sets the entity shown and asks for a
 * refresh. Changing tab goes through PageControlChange, which picks view, layout and grid before
 * that same refresh. Open windows share one solution and one session panel, so a refresh rebuilds
 * a single window and merely repaints the timetable grids of the others. While code walks a cursor
 * for its own ends it raises moviendo_, and FilaCambiada then does nothing.
 */
#include "solution/gui/marcosoluc.h"

#include "platform/gui/controles.h"
#include "solution/gui/edicionmarco.h"
#include "solution/gui/infosesion.h"

#include "checks/asignaclav.h"
#include "checks/comentarios.h"
#include "engine/regenerar.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "model/gui/fuenteqt.h"
#include "shell/configuracion.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/pestanascolor.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/informes.h"
#include "solution/infosesion.h"
#include "solution/listados.h"
#include "solution/permutar.h"
#include "solution/resumen.h"
#include "solution/textocelda.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

// The window in use, or null. The constructor and FormActivate set it; the destructor and
// closeEvent clear it, but just when it still points to the window that is going.
TMarcoSoluc* MarcoSoluc = nullptr;

namespace {

// The living windows in order of creation. The constructor adds and the destructor removes, so a
// pointer held here stays valid between those two points.
std::vector<TMarcoSoluc*>& Ventanas() {
    static std::vector<TMarcoSoluc*> v;
    return v;
}

// The slot is a dynamic property set on the widget. A window without it counts as slot 0, which
// closeEvent and event treat as the docked one.
int RanuraDe(const QWidget* w) {
    const QVariant r = w->property("Ranura");
    return r.isValid() ? r.toInt() : 0;
}

// Tab colours by tab index (0x00BBGGRR).
const ColorRGB ColoresPestana[10] = {13172680, 16777160, 16763110, 13172680, 16777160,
                                     16763110, 13166335, 16770760, 15138760, 16763080};

// Indexed by entity type minus one: type 1 is Prof, type 2 Grup, type 3 Aula. The window's cursors
// and header labels follow the same order.
const char* const NombresTabla[3] = {"Prof", "Grup", "Aula"};

} // namespace

// Returns null when no living window holds the slot, so callers must test the result.
TMarcoSoluc* MarcoSolucDeRanura(int ranura) {
    for (TMarcoSoluc* v : Ventanas())
        if (RanuraDe(v) == ranura) return v;
    return nullptr;
}

// The order of the steps matters: the tabs create the grids that the menus, the layout, the fonts
// and the observers then use, and the first PageControlChange comes once all of them are in place.
TMarcoSoluc::TMarcoSoluc(QWidget* duenyo) : QWidget(duenyo) {
    setObjectName("MarcoSoluc");
    setWindowTitle("Soluciones");
    resize(1090, 468);
    // Registered early, because the PageControlChange at the end of the construction reaches
    // RefrescarSolucion, which looks for its window in this list.
    Ventanas().push_back(this);
    // The window's own cursors, sorted as the data module's tables are.
    if (DataMod) {
        TablaDatos* modulo[3] = {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula};
        for (int t = 0; t < 3; ++t) {
            tablas_[t] = std::make_unique<TablaDatos>(DataMod->FDConnection, NombresTabla[t], "ABREV");
            // If the module's table has no index set, the cursor stays as it was constructed, with
            // ABREV.
            if (!modulo[t]->Indice().empty()) tablas_[t]->FijarIndice(modulo[t]->Indice());
            tablas_[t]->Abrir();
            const int tipo = t + 1;
            // This makes the cursor the driver of the window: buttons, search and code just move
            // it, and the display follows. The callback holds this, so the destructor has to clear
            // it.
            tablas_[t]->DespuesDeMover = [this, tipo](TablaDatos&) { FilaCambiada(tipo); };
        }
    }
    CrearPestanas();
    CrearMenus();
    // Just the three single-entity grids are laid out here. The overview grids get their layout
    // from PageControlChange when their tab is opened, after their rows have been built.
    for (int v : {VISTA_GRUPO, VISTA_AULA, VISTA_PROF})
        DisponerRejilla(rejillas_[v - 1], ConfCeldaDe(v, ModeloCelda[v - 1]));
    Vista = VISTA_PROF;
    ConfCelda = &ConfCeldaDe(1, ModeloCelda[0]);
    RejillaActual = rejillas_[0];
    Entidades = ListaProfesores;
    SesionActual = -1;
    SesionEditada = -1;
    EdicionSesion.Sesion = -1;
    // The eight session reports take the grid font at once; the others
    // when the font is next applied.
    AplicarFuenteRejillas(8);
    ConfigurarRejillasInformes();
    // The current row of a session report is the panel's session.
    if (DataMod) {
        // The position in this array is the report number, the same one that indexes informes_ and
        // that InformeActivo returns. The destructor repeats the order so that each observer id
        // goes back to its own table.
        TablaDatos* tablas[8] = {&DataMod->TablaSinColocar, &DataMod->TablaColocadas, &DataMod->TablaFijas,
                                 &DataMod->TablaMarcadas,   &DataMod->TablaReasig,    &DataMod->TablaNoProhib,
                                 &DataMod->TablaNoPref,     &DataMod->TablaNoAlter};
        for (int k = 0; k < 8; ++k)
            observadores_[k] = tablas[k]->Observar([this, k](const AvisoDatos& a) {
                // A table may move while its report is not on display, and filling a report moves
                // it row by row. Neither may change the session in the panel, hence the test of
                // the active report here and of RellenandoInforme below.
                if (a.tipo != AvisoDatos::Tipo::Movimiento || InformeActivo() != k) return;
                SeleccionEnRejilla = 0;
                if (!RellenandoInforme) MostrarSesionDeInforme();
            });
        // Entering a report grid shows its current row's session too.
        for (int k = 0; k < 8; ++k)
            if (informes_[k])
                informes_[k]->installEventFilter(new AlEvento(informes_[k], QEvent::FocusIn, [this] {
                    SeleccionEnRejilla = 0;
                    if (!RellenandoInforme) MostrarSesionDeInforme();
                }));
    }
    // Mouse, keys and the context menu of the timetable grids.
    new EdicionMarco(this);
    MarcoActual = FranjaActual = DiaActual = 0;
    // Index 0 is the teachers' header and index 1 the rooms' header; the groups' header has no
    // such boxes.
    for (int i = 0; i < 2; ++i) {
        lVerMarcos_[i]->setVisible(usarBandas);
        for (QCheckBox* cb : cbVerMarco_[i])
            cb->setVisible(usarBandas);
    }
    // Set before PageControlChange, which reports to the main window just when this window is the
    // current one.
    MarcoSoluc = this;
    // With moviendo_ raised the move to the first teacher refreshes nothing; PageControlChange
    // below then does it once.
    moviendo_ = true;
    if (TablaProf()) TablaProf()->Primero();
    moviendo_ = false;
    // The first tab is already current, so this emits no change signal, and PageControlChange has
    // to be called by hand.
    pageControl_->setCurrentIndex(0);
    PageControlChange();
    // The docked window becomes the current one when the focus enters it.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // Focus passing between two children of this window leaves dentro as it was and does
        // nothing; crossing the border counts. When the application loses the focus, ahora is null
        // and enfocado_ drops, so coming back runs PageControlEnter again.
        const bool dentro = ahora && isAncestorOf(ahora);
        if (dentro == enfocado_) return;
        enfocado_ = dentro;
        if (dentro) PageControlEnter();
    });
}

TMarcoSoluc::~TMarcoSoluc() {
    // The focus leaves the children as they go, after this part of the window is gone.
    disconnect(foco_);
    // Comments still being edited are stored now, while the text boxes exist; the base class
    // deletes the child widgets after this body has run.
    if (pageControl_ && pageControl_->currentIndex() == 9) TabComentExit();
    auto& v = Ventanas();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (MarcoSoluc == this) MarcoSoluc = nullptr;
    // The callbacks capture this window, so they are dropped before the cursors themselves are
    // destroyed.
    for (auto& t : tablas_)
        if (t) t->DespuesDeMover = nullptr;
    if (DataMod) {
        TablaDatos* tablas[8] = {&DataMod->TablaSinColocar, &DataMod->TablaColocadas, &DataMod->TablaFijas,
                                 &DataMod->TablaMarcadas,   &DataMod->TablaReasig,    &DataMod->TablaNoProhib,
                                 &DataMod->TablaNoPref,     &DataMod->TablaNoAlter};
        // A negative id means there is no observer to withdraw.
        for (int k = 0; k < 8; ++k)
            if (observadores_[k] >= 0) tablas[k]->DejarDeObservar(observadores_[k]);
    }
}

// Builds the coloured strip above a single-entity grid for type 1 (teachers), 2 (groups) or 3
// (rooms). The panel is created without a parent; it gets one when CrearPestanas puts it into the
// tab's layout.
QWidget* TMarcoSoluc::CrearCabecera(int tipo) {
    static const int colores[3] = {13172680, 16777160, 16763110};
    static const char* const paneles[3] = {"Panel4", "Panel5", "Panel2"};
    auto* panel = new QWidget;
    panel->setObjectName(paneles[tipo - 1]);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ColorQt(colores[tipo - 1]));
    panel->setPalette(pal);
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(4, 2, 4, 2);
    // The row layout must already be set on the panel, because CrearNavegador adds its buttons
    // through padre->layout().
    CrearNavegador(panel, tipo);
    auto etiqueta = [&](const char* nombre, int k, bool negrita) {
        auto* l = new QLabel(panel);
        l->setObjectName(nombre);
        QFont f("Arial", 10);
        f.setBold(negrita);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        l->setPalette(p);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        fila->addWidget(l);
        // Kept by type and position for FilaCambiada, which writes the abbreviation at 0 and the
        // full name at 1.
        etiquetas_[tipo - 1][k] = l;
    };
    if (tipo == 1) {
        etiqueta("DBTAbrevProf", 0, true);
        etiqueta("DBTProf", 1, true);
    } else if (tipo == 2) {
        auto* p7 = new QWidget(panel);
        p7->setObjectName("Panel7");
        auto* f7 = new QHBoxLayout(p7);
        f7->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(p7);
        int k = 0;
        // FilaCambiada fills these five labels by position from ABREV, TURNO, NIVEL, CURSO and
        // GRUPO, so a change of order here needs the same change there.
        for (const char* n : {"DBTAbrevGrup", "DBTTurno", "DBTNivel", "DBTCurso", "DBTGrupo"}) {
            auto* l = new QLabel(p7);
            l->setObjectName(n);
            QFont f("Arial", 10);
            f.setBold(true);
            l->setFont(f);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 255));
            l->setPalette(p);
            f7->addWidget(l);
            etiquetas_[1][k++] = l;
        }
    } else {
        etiqueta("DBTAbrevAula", 0, true);
        etiqueta("DBTAula", 1, true);
    }
    fila->addStretch(1);
    if (tipo != 2) {
        const int i = tipo == 1 ? 0 : 1;
        const char* sufijo = tipo == 1 ? "Prof" : "Aula";
        lVerMarcos_[i] = new QLabel("Ver Marcos:", panel);
        lVerMarcos_[i]->setObjectName(tipo == 1 ? "LVerMarcosProfe" : "LVerMarcosAula");
        fila->addWidget(lVerMarcos_[i]);
        for (int m = 0; m < 2; ++m) {
            auto* cb = new QCheckBox(QString::number(m), panel);
            cb->setObjectName(QString("CBVerMarco%1%2").arg(m).arg(sufijo));
            cb->setChecked(true);
            // The clicked signal comes from the user and not from setChecked, so CBVerMarcosClick
            // can tick a box itself without being called again.
            connect(cb, &QCheckBox::clicked, this, [this] { CBVerMarcosClick(); });
            fila->addWidget(cb);
            cbVerMarco_[i][m] = cb;
        }
    }
    return panel;
}

// The button index b is also the action number in Navegar's switch, so tips, captions and names
// must keep the order of its cases, 0 for the first row up to 8 for the search.
void TMarcoSoluc::CrearNavegador(QWidget* padre, int tipo) {
    static const char* const nombres[3] = {"wwDBNavigatorProf", "wwDBNavigatorGrup", "wwDBNavigatorAula"};
    // The accented letters are Latin-1 bytes, which is why the tips go through fromLatin1 when
    // they are set.
    static const char* const pistas[3][9] = {
        {"Primer profesor", "Retroceder 10 profesores", "Profesor anterior", "Profesor siguiente",
         "Avanzar 10 profesores", "\xDAltimo profesor", "Marcar profesor", "Ir a profesor marcado", "Buscar profesor"},
        {"Primer grupo", "Retroceder 10 grupos", "Grupo anterior", "Grupos siguiente", "Avanzar 10 grupos",
         "\xDAltimo grupo", "Marcar grupo", "Ir a grupo marcado", "Buscar grupo"},
        {"Primer aula", "Retroceder 10 aulas", "Aula anterior", "Aula siguiente", "Avanzar 10 aulas", "\xDAlatima aula",
         "Marcar aula", "Ir a aula marcada", "Buscar aula"}};
    static const char* const textos[9] = {"|<", "<<", "<", ">", ">>", ">|", "M", "->M", "?"};
    static const char* const botones[9] = {"First", "PriorPage",    "Prior",           "Next",        "NextPage",
                                           "Last",  "SaveBookmark", "RestoreBookmark", "SearchDialog"};
    auto* nav = new QWidget(padre);
    nav->setObjectName(nombres[tipo - 1]);
    auto* fila = new QHBoxLayout(nav);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    for (int b = 0; b < 9; ++b) {
        auto* boton = new QToolButton(nav);
        // Names are put together from navigator, button and suffix: type 1 with b = 0 gives
        // wwDBNavigatorProfFirstButton.
        boton->setObjectName(QString(nombres[tipo - 1]) + botones[b] + "Button");
        boton->setText(textos[b]);
        boton->setToolTip(QString::fromLatin1(pistas[tipo - 1][b]));
        boton->setAutoRaise(false);
        boton->setMinimumWidth(26);
        connect(boton, &QToolButton::clicked, this, [this, tipo, b] { Navegar(tipo, b); });
        fila->addWidget(boton);
    }
    padre->layout()->addWidget(nav);
}

// Creates the ten pages in tab order, and that order is relied on elsewhere: 0 to 2 are the
// single-entity views, 3 to 5 the overviews, 6 and 7 reports 0 and 1, 8 the nested reports and 9
// the comments.
void TMarcoSoluc::CrearPestanas() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    raiz->addWidget(panel1);
    auto* l1 = new QVBoxLayout(panel1);
    l1->setContentsMargins(0, 0, 0, 0);
    pageControl_ = new PestanasColor(panel1, [](int i) { return ColoresPestana[i % 10]; });
    pageControl_->setObjectName("PageControl");
    // A clicked tab takes the focus, so the window becomes the one in use
    // (the print and edit commands act on it) as when its grid is clicked.
    pageControl_->tabBar()->setFocusPolicy(Qt::StrongFocus);
    l1->addWidget(pageControl_);
    static const char* const nombresTab[10] = {"TabProfe", "TabGrupo",      "TabAula",      "TabProfes", "TabGrupos",
                                               "TabAulas", "TabSinColocar", "TabColocadas", "TabOtros",  "TabComent"};
    static const char* const titulos[10] = {"Prof.", "Grupo",       "Aula",      "Profes.",        "Grupos",
                                            "Aulas", "Sin colocar", "Colocadas", "Otros informes", "Comentarios"};
    static const char* const rejillas[6] = {"DrawGridProf",   "DrawGridGrup",   "DrawGridAula",
                                            "DrawGridProfes", "DrawGridGrupos", "DrawGridAulas"};
    // Adds a report grid to a page whose layout already exists. The number i picks the entry of
    // InformesSolucion and the place in informes_, and the header callback keeps it to say which
    // report is asking.
    auto nuevaRejillaInforme = [&](QWidget* tab, int i) {
        auto* r = new RejillaDatos(tab);
        r->setObjectName(InformesSolucion[i].rejilla);
        r->setAlternatingRowColors(true);
        r->setWordWrap(true);
        r->setSelectionBehavior(QAbstractItemView::SelectRows);
        r->setEditTriggers(QAbstractItemView::NoEditTriggers);
        r->FijarEsOrden([this, i](const std::string& campo) { return DBGridSinColocarCalcTitleAttributes(i, campo); });
        r->setStyleSheet("QTableView { alternate-background-color: #FEF0C5; }"
                         "QHeaderView::section { background-color: #FFFFF5; }");
        tab->layout()->addWidget(r);
        informes_[i] = r;
    };
    for (int i = 0; i < 10; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(nombresTab[i]);
        auto* l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        if (i < 6) {
            if (i < 3) l->addWidget(CrearCabecera(i + 1));
            auto* r = new RejillaSolucion(tab);
            r->setObjectName(rejillas[i]);
            r->FijarFondo(i < 3 ? ColorFondoRejilla : ColorFondoCuadro);
            const int vista = i + 1;
            // The grid asks for its parameters through this callback, so it gets the entity, the
            // cell layout and the frame boxes as they are at that moment. The view number is
            // captured by value because the loop goes on.
            r->FijarParametros([this, vista] {
                ParametrosDibujo p;
                p.conf = &ConfCeldaDe(vista, ModeloCelda[vista - 1]);
                p.entidad = IndiceEntidad;
                const int tipo = TipoDeVista(vista);
                for (int m = 0; m < 2; ++m)
                    p.verMarco[m] = VerMarco(tipo, m);
                // The session numbers of entries 1 to 9 are copied into a member because the
                // result carries just a pointer to them, which must still be valid after the
                // lambda returns.
                for (int n = 1; n < 10; ++n)
                    permutar_[n] = ListaPermutar[n].sesion;
                p.listaPermutar = permutar_;
                return p;
            });
            r->FijarGeometria(&geometrias_[i]);
            l->addWidget(r);
            rejillas_[i] = r;
        } else if (i == 6) {
            nuevaRejillaInforme(tab, 0);
        } else if (i == 7) {
            nuevaRejillaInforme(tab, 1);
        } else if (i == 8) {
            pageControlOtros_ = new QTabWidget(tab);
            pageControlOtros_->setObjectName("PageControlOtros");
            l->addWidget(pageControlOtros_);
            struct Sub {
                const char* tab;
                const char* titulo;
                int informe;
            };
            // The third value is the report number, and it must stay the position plus 2: the tab
            // handlers compute 2 + i instead of reading this table. Position 6, "Info. prof", is
            // thus report 8.
            static const Sub subs[9] = {{"TabFijas", "Fijas", 2},
                                        {"TabMarcadas", "Marcadas", 3},
                                        {"TabLibres", "Reasignadas", 4},
                                        {"TabNoProhib", "No cumplen prohib.", 5},
                                        {"TabNoPrefer", "No cumplen prefer.", 6},
                                        {"TabNoAlter", "No cumplen alter.", 7},
                                        {"TabInfHorProf", "Info. prof", 8},
                                        {"TabProfDisp", "Prof. disp", 9},
                                        {"TabAulasDisp", "Aulas disp.", 10}};
            for (const Sub& s : subs) {
                auto* sub = new QWidget;
                sub->setObjectName(s.tab);
                auto* ls = new QVBoxLayout(sub);
                ls->setContentsMargins(0, 0, 0, 0);
                nuevaRejillaInforme(sub, s.informe);
                if (s.informe == 8) {
                    // The totals of the teachers' report, below its columns.
                    pieInfoProf_ = new QLabel(sub);
                    pieInfoProf_->setObjectName("PieInfoProf");
                    ls->addWidget(pieInfoProf_);
                }
                pageControlOtros_->addTab(sub, s.titulo);
            }
            // Chosen before the signal is connected, so the initial choice neither hides the panel
            // nor fills a report.
            pageControlOtros_->setCurrentIndex(6);
            connect(pageControlOtros_, &QTabWidget::currentChanged, this, [this](int i) {
                static const char* const claves[9] = {"fijas",   "marcadas", "libres",   "noprohib", "nopref",
                                                      "noalter", "infoprof", "profdisp", "aulasdisp"};
                NombreInforme = claves[i];
                if (FormInfoSesion) FormInfoSesion->hide();
                // A change of the inner tab while another outer tab is open just records the name;
                // the report is filled when outer tab 8 is opened.
                if (pageControl_->currentIndex() == 8) LlenarInforme(2 + i);
            });
        } else {
            l->setContentsMargins(6, 6, 6, 6);
            l->setSpacing(4);
            auto* lc = new QLabel(QString::fromLatin1("Comentarios privados a toda la soluci\xF3n"), tab);
            lc->setObjectName("LComentSoluc");
            l->addWidget(lc);
            memoComent_ = new QPlainTextEdit(tab);
            memoComent_->setObjectName("MemoComent");
            memoComent_->setLineWrapMode(QPlainTextEdit::NoWrap);
            l->addWidget(memoComent_, 1);
            auto* lh = new QLabel("Comentarios individuales a un horario (pueden aparecer al imprimir)", tab);
            lh->setObjectName("LComentHor");
            l->addWidget(lh);
            memoComentIndiv_ = new QPlainTextEdit(tab);
            memoComentIndiv_->setObjectName("MemoComentIndiv");
            l->addWidget(memoComentIndiv_, 1);
            auto* fila = new QHBoxLayout;
            auto* la = new QLabel("Aplicar a:", tab);
            la->setObjectName("LAplicar");
            edAplicar_ = new QLineEdit(tab);
            edAplicar_->setObjectName("EdAplicar");
            // Ten characters is what the pattern buffer in TabComentExit holds besides its
            // terminator.
            edAplicar_->setMaxLength(10);
            fila->addWidget(la);
            fila->addWidget(edAplicar_);
            fila->addStretch(1);
            l->addLayout(fila);
        }
        pageControl_->addTab(tab, titulos[i]);
    }
    // Connected after the pages have been added, since adding the first one already changes the
    // current tab.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int i) {
        // The signal gives just the new index, so the old one is remembered here. The comments are
        // stored first, before PageControlChange moves the view and the entity on to the new tab.
        if (pestanaAnterior_ == 9 && i != 9) TabComentExit();
        pestanaAnterior_ = i;
        PageControlChange();
        if (i == 9) TabComentShow();
        // Turns the tab into a report number: tab 6 gives 0, tab 7 gives 1, and tab 8 with its
        // inner tab 3 gives 2 + 3 = 5.
        if (i >= 6 && i <= 8) LlenarInforme(i == 8 ? 2 + pageControlOtros_->currentIndex() : i - 6);
    });
}

// Creates the three context menus, ties their actions to methods by object name and attaches the
// menus to the grids. It needs the grids from CrearPestanas.
void TMarcoSoluc::CrearMenus() {
    struct Item {
        const char* nombre;
        const char* titulo;
        const char* atajo;
    };
    auto menu = [this](const char* nombre, std::initializer_list<Item> items) {
        auto* m = new QMenu(this);
        m->setObjectName(nombre);
        for (const Item& i : items) {
            QAction* a = m->addAction(QString::fromLatin1(i.titulo));
            a->setObjectName(i.nombre);
            a->setShortcut(QKeySequence(i.atajo));
        }
        return m;
    };
    // The grid menu and its editing commands are shared with the solution toolbar.
    PopupMenuSol = CrearPopupMenuSol(this, *this);
    PopupMenuSinColocar = menu("PopupMenuSinColocar", {{"MCopiar1", "&Copiar", "Ctrl+C"},
                                                       {"MPonerGenerar", "&Poner (Generar)", "Ctrl+G"},
                                                       {"MAsistentePonerGenerar", "&Asistente (Generar)", "Ctrl+A"}});
    PopupMenuOtrosInformes =
        menu("PopupMenuOtrosInformes", {{"MCopiar2", "&Copiar", "Ctrl+C"},
                                        {"MMoverGenerar1", "&Mover (Generar)", "Ctrl+G"},
                                        {"MAsistenteMoverGenerar", "&Asistente (Generar)", "Ctrl+A"}});
    // The wizard items: on the unplaced list it places the current session, elsewhere it moves it.
    const std::tuple<QMenu*, const char*, int> asistente[] = {{PopupMenuSinColocar, "MAsistentePonerGenerar", 2},
                                                              {PopupMenuOtrosInformes, "MAsistenteMoverGenerar", 3},
                                                              {PopupMenuSol, "MAsistenteMoverGenerar2", 3}};
    // An action that is not found in its menu is passed over. The tag is copied into the handler:
    // 2 to place, 3 to move.
    for (const auto& [m, nombre, tag] : asistente)
        if (QAction* a = m->findChild<QAction*>(nombre)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [tag] { Principal()->AsistenteGenerar(tag); });
        }
    connect(PopupMenuSinColocar, &QMenu::aboutToShow, this, [this] { PopupMenuSinColocarPopup(); });
    connect(PopupMenuOtrosInformes, &QMenu::aboutToShow, this, [this] { PopupMenuOtrosInformesPopup(); });
    for (RejillaSolucion* r : rejillas_) {
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this,
                [this, r](const QPoint& p) { PopupMenuSol->popup(r->mapToGlobal(p)); });
    }
    // Connects the action with the given object name to a method and enables it; a name the menu
    // does not hold connects nothing. The property left on the action records that it has a
    // handler.
    auto orden = [this](QMenu* m, const char* nombre, void (TMarcoSoluc::*f)()) {
        for (QAction* a : m->actions())
            if (a->objectName() == nombre) {
                connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
                a->setProperty("conectado", true);
                a->setEnabled(true);
            }
    };
    orden(PopupMenuSol, "MMoverGenerar", &TMarcoSoluc::MMoverGenerarClick);
    orden(PopupMenuSol, "MCopiaClip", &TMarcoSoluc::CopiarHorariosPortapapeles);
    orden(PopupMenuSol, "MConfCelda", &TMarcoSoluc::MConfCeldaClick);
    orden(PopupMenuSinColocar, "MCopiar1", &TMarcoSoluc::MCopiar1Click);
    orden(PopupMenuSinColocar, "MPonerGenerar", &TMarcoSoluc::MPonerGenerarClick);
    orden(PopupMenuOtrosInformes, "MCopiar2", &TMarcoSoluc::MCopiar1Click);
    orden(PopupMenuOtrosInformes, "MMoverGenerar1", &TMarcoSoluc::MMoverGenerarClick);
    for (int k = 0; k < 10; ++k)
        if (informes_[k])
            connect(informes_[k]->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, k](int columna) {
                // A click on a title is passed on by field name, not by column number. Without a
                // model, or for a column with no field, it is ignored.
                const ModeloTablaDatos* m = informes_[k]->Modelo();
                if (const CampoDatos* c = m ? m->CampoDeColumna(columna) : nullptr)
                    DBGridSinColocarTitleButtonClick(k, c->Nombre());
            });
    for (int k = 0; k < 11; ++k) {
        if (!informes_[k] || k == 8) continue; // "Info. prof" has no menu
        QMenu* m = k == 0 ? PopupMenuSinColocar : PopupMenuOtrosInformes;
        informes_[k]->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports the point in the coordinates of its viewport, so it is the
        // viewport that converts it to screen coordinates.
        connect(informes_[k], &QWidget::customContextMenuRequested, this,
                [m, r = informes_[k]](const QPoint& p) { m->popup(r->viewport()->mapToGlobal(p)); });
    }
}

// The leading :: picks the free function of the same name; without it the method would be looked
// up instead.
void TMarcoSoluc::PopupMenuSolPopup() {
    ::PopupMenuSolPopup(PopupMenuSol);
}

// Vista keeps the last timetable view while a report or the comments are open, so the tab index
// decides and those tabs give 0.
int TMarcoSoluc::VistaActiva() {
    return pageControl_ && pageControl_->currentIndex() < 6 ? Vista : 0;
}

// Gives the selected cell through its parameters when it returns true; on false they are left
// untouched. The stored cell is checked against the current sizes because the data may have shrunk
// since it was chosen.
bool TMarcoSoluc::CeldaSeleccionada(int& dia, int& franja, int& entidad) {
    // The selected cell the layout records; in one timetable only the shown entity's.
    if (!VistaActiva() || !ConfCelda) return false;
    const RegConfCelda& c = *ConfCelda;
    const int tipo = TipoDeVista(Vista);
    if (c.CeldaEntidad < 0 || c.CeldaEntidad >= NumEntidadesDeTipo(tipo)) return false;
    if (Vista <= 3 && c.CeldaEntidad != IndiceEntidad) return false;
    // The slot index runs over two frames of nHoras each: with nHoras = 6 the valid values are 0
    // to 11.
    if (c.CeldaDia < 0 || c.CeldaDia >= nDias || c.CeldaFranja < 0 || c.CeldaFranja >= 2 * nHoras) return false;
    dia = c.CeldaDia;
    franja = c.CeldaFranja;
    entidad = c.CeldaEntidad;
    return true;
}

// Worked out anew at each opening: generating needs a solution and data without errors, while the
// other actions are enabled regardless.
void TMarcoSoluc::PopupMenuSinColocarPopup() {
    for (QAction* a : PopupMenuSinColocar->actions())
        a->setEnabled(a->objectName() != "MPonerGenerar" || (HaySolucion && !HayErrores));
}

void TMarcoSoluc::PopupMenuOtrosInformesPopup() {
    // Inner tab 7 is "Prof. disp", where the whole menu is disabled. On the other reports just the
    // generating move depends on the state of the solution.
    const bool profDisp = pageControl_->currentIndex() == 8 && pageControlOtros_->currentIndex() == 7;
    for (QAction* a : PopupMenuOtrosInformes->actions())
        a->setEnabled(!profDisp && (a->objectName() != "MMoverGenerar1" || (HaySolucion && !HayErrores)));
}

// Groups have no boxes, so both their frames are shown. A frame number other than 0 or 1 also
// counts as shown, as does a box that was not created.
bool TMarcoSoluc::VerMarco(int tipo, int marco) const {
    if (tipo == TIPO_GRUPO || marco < 0 || marco > 1) return true;
    const QCheckBox* cb = cbVerMarco_[tipo == TIPO_PROFESOR ? 0 : 1][marco];
    return !cb || cb->isChecked();
}

// Recomputes the stored geometry of one grid from its cell layout and hands it over. The view
// number comes from the grid's place in rejillas_, which must therefore be filled before the call.
void TMarcoSoluc::DisponerRejilla(RejillaSolucion* rejilla, RegConfCelda& conf) {
    if (!rejilla) return;
    int vista = 1;
    for (int v = 0; v < 6; ++v)
        if (rejillas_[v] == rejilla) vista = v + 1;
    MedidorQt medidor;
    ::DisponerRejilla(geometrias_[vista - 1], vista, conf, NumFilasCuadro, medidor);
    rejilla->FijarGeometria(&geometrias_[vista - 1]);
}

// Collects the rows of an overview in the order of the cursor, so that it is sorted like the
// table, and passes them to ConstruirEntidadDeFila. In both branches the number stored is the
// entity's index in the model's list.
void TMarcoSoluc::ConstruirFilas(int tipo) {
    TablaDatos* t = TablaDeTipo(tipo);
    std::vector<FilaEntidad> filas;
    if (t && t->Abierta()) {
        // The walk visits the whole table. The flag and the disabled controls keep those moves
        // from changing the entity shown, and the marker puts the cursor back at the end.
        moviendo_ = true;
        const Marcador m = t->MarcadorActual();
        t->DesactivarControles();
        // A table with rows is walked even if Primero returns false; the walk stops at the end or
        // at the first step that fails.
        for (bool hay = t->Primero() || !t->Vacia(); hay && !t->Fin(); hay = t->Siguiente())
            filas.push_back({static_cast<int>(t->Campo("ID").Entero()), t->Campo("ABREV").Texto()});
        t->IrAMarcador(m);
        t->ActivarControles();
        moviendo_ = false;
    } else {
        // Without the tables, the model's own slot order.
        RegEntidad* lista = ListaDeTipo(tipo);
        // Slots whose id is not below NINGUNO are left out, so the row number and the slot number
        // can differ.
        for (int i = 0; lista && i < NumEntidadesDeTipo(tipo); ++i)
            if (lista[i].id < NINGUNO) filas.push_back({i, lista[i].ABREV});
    }
    ConstruirEntidadDeFila(tipo, filas);
}

void TMarcoSoluc::MConfCeldaClick() {
    Principal()->ConfigurarCelda(this);
}

// Brings the window's state into line with the current tab. The view, its cell layout and its grid
// are set together before FilaCambiada, because the refresh at the end of that call reads them.
void TMarcoSoluc::PageControlChange() {
    const int i = pageControl_->currentIndex();
    if (FormInfoSesion) FormInfoSesion->OcultarSinColocar();
    if (i >= 0 && i < 6) {
        const int vista = i + 1, tipo = TipoDeVista(vista);
        if (vista > 3) {
            // The order or number of entities may have changed since the overview was last open,
            // so the rows are rebuilt before the layout is computed from them.
            ConstruirFilas(tipo);
            Entidades = ListaDeTipo(tipo);
            if (IndiceEntidad >= NumEntidadesDeTipo(tipo)) IndiceEntidad = 0;
        }
        Vista = vista;
        ConfCelda = &ConfCeldaDe(vista, ModeloCelda[vista - 1]);
        RejillaActual = rejillas_[i];
        DisponerRejilla(RejillaActual, *ConfCelda);
        // IndiceEntidad may still belong to another type after a change of tab; this takes it
        // again from the cursor of the new type.
        FilaCambiada(tipo);
    }
    for (int k = 0; k < 2; ++k) {
        // The boxes show on tab 0 for teachers and tab 2 for rooms, and just when usarBandas is
        // set; the overviews obey them through VerMarco although they do not display them.
        const bool ver = usarBandas && i == (k == 0 ? 0 : 2);
        lVerMarcos_[k]->setVisible(ver);
        for (QCheckBox* cb : cbVerMarco_[k])
            cb->setVisible(ver);
    }
    // A new tab starts with no session and no free text chosen; where the tab has no panel, this
    // call hides it.
    MostrarInfoSesion(-1, -1);
    if (MarcoSoluc == this) Principal()->MarcoSolucActivado(this, i >= 0 && i < 6, i != 9);
}

// Follows a cursor: takes over its row as the entity shown, writes the header labels and
// refreshes. Moves of a type that is not on display are ignored, since PageControlChange calls
// this again when its tab opens.
void TMarcoSoluc::FilaCambiada(int tipo) {
    if (moviendo_) return;
    TablaDatos* t = TablaDeTipo(tipo);
    const int i = pageControl_ ? pageControl_->currentIndex() : -1;
    if (i < 0 || i >= 6 || TipoDeVista(i + 1) != tipo) return;
    if (t && t->Abierta() && !t->Vacia()) {
        // The navigator never rests on the "*" row.
        if (tipo != TIPO_GRUPO && t->Campo("ABREV").Texto() == "*") {
            moviendo_ = true;
            // The "*" row is left in the direction of the last button pressed; if that step finds
            // no further row, the cursor steps the other way. moviendo_ keeps these extra moves
            // from calling this method again.
            const bool movida = direccion_ > 0 ? t->Siguiente() && !t->Fin() : t->Anterior() && !t->Inicio();
            if (!movida) direccion_ > 0 ? t->Anterior() : t->Siguiente();
            moviendo_ = false;
        }
        const int id = static_cast<int>(t->Campo("ID").Entero());
        // The ID of the row is the index into the entity list. A value outside 0 to 999 leaves the
        // previous entity in place.
        if (id >= 0 && id < 1000) IndiceEntidad = id;
        if (tipo == TIPO_GRUPO) {
            const char* campos[5] = {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"};
            for (int k = 0; k < 5; ++k)
                etiquetas_[1][k]->setText(L1(t->Campo(campos[k]).Texto()));
        } else {
            etiquetas_[tipo - 1][0]->setText(L1(t->Campo("ABREV").Texto()));
            etiquetas_[tipo - 1][1]->setText(L1(t->Campo("NOMBRE").Texto()));
        }
    } else if (IndiceEntidad >= NumEntidadesDeTipo(tipo)) {
        // With no usable row the index is kept as long as the list still reaches it, and goes back
        // to 0 otherwise.
        IndiceEntidad = 0;
    }
    Entidades = ListaDeTipo(tipo);
    RefrescarSolucion();
}

// Carries out the action of a navigator button by moving the cursor; the display follows through
// the cursor's callback.
void TMarcoSoluc::Navegar(int tipo, int accion) {
    TablaDatos* t = TablaDeTipo(tipo);
    if (!t || !t->Abierta()) return;
    // Set before the move, because FilaCambiada runs during it and reads the direction. First
    // looks forwards and Last backwards, so a "*" at either end is left towards the middle of the
    // table.
    direccion_ = (accion == 1 || accion == 2 || accion == 5) ? -1 : 1;
    if (accion == 5) direccion_ = -1;
    if (accion == 0) direccion_ = 1;
    switch (accion) {
    case 0:
        t->Primero();
        break;
    case 1:
        t->Desplazar(-10);
        break;
    case 2:
        t->Anterior();
        break;
    case 3:
        t->Siguiente();
        break;
    case 4:
        t->Desplazar(10);
        break;
    case 5:
        t->Ultimo();
        break;
    case 6:
        // The bookmark is the ID and not a row position, so it still finds its entity after the
        // table is sorted in another way. There is one for each type.
        marcador_[tipo - 1] = static_cast<int>(t->Campo("ID").Entero());
        break;
    case 7:
        if (marcador_[tipo - 1] >= 0) t->Localizar("ID", std::to_string(marcador_[tipo - 1]));
        break;
    case 8:
        Buscar(tipo);
        break;
    }
}

// Lists the entities of one type in a modal dialog and moves the cursor to the one accepted.
// Cancelling leaves the cursor on its row, though the index stays on ABREV until PageControlEnter
// takes over the module's.
void TMarcoSoluc::Buscar(int tipo) {
    TablaDatos* t = TablaDeTipo(tipo);
    if (!t) return;
    static const char* const titulos[3] = {"Buscar profesor", "Buscar grupo", "Buscar aula"};
    static const char* const nombres[3] = {"wwSearchDialogProf", "wwSearchDialogGrup", "wwSearchDialogAula"};
    QDialog d(this);
    d.setObjectName(nombres[tipo - 1]);
    d.setWindowTitle(titulos[tipo - 1]);
    auto* l = new QVBoxLayout(&d);
    auto* ed = new QLineEdit(&d);
    ed->setObjectName("EdBuscar");
    auto* lista = new QListWidget(&d);
    lista->setObjectName("ListaBuscar");
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    l->addWidget(ed);
    l->addWidget(lista);
    l->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    connect(lista, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    // The one-timetable views search in abbreviation order.
    t->FijarIndice("ABREV");
    // As in ConstruirFilas, the walk must neither refresh the window nor lose the current row.
    moviendo_ = true;
    const Marcador m = t->MarcadorActual();
    t->DesactivarControles();
    for (bool hay = t->Primero() || !t->Vacia(); hay && !t->Fin(); hay = t->Siguiente()) {
        std::string texto = t->Campo("ABREV").Texto();
        // Groups have no single name, so five fields are joined after the abbreviation; a field
        // the table lacks is skipped.
        for (const char* c : tipo == 2 ? std::vector<const char*>{"TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"}
                                       : std::vector<const char*>{"NOMBRE"})
            if (CampoDatos* f = t->BuscarCampo(c)) texto += "  " + f->Texto();
        auto* item = new QListWidgetItem(L1(texto), lista);
        // The ID travels with the item, so the choice does not depend on its text, which two
        // entities could share.
        item->setData(Qt::UserRole, static_cast<qlonglong>(t->Campo("ID").Entero()));
    }
    t->IrAMarcador(m);
    t->ActivarControles();
    moviendo_ = false;
    // Typing selects the first item that begins with the text, without regard to case. Each item
    // starts with the abbreviation, so that is what is matched first; with no match the selection
    // stays.
    connect(ed, &QLineEdit::textChanged, lista, [lista](const QString& s) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().startsWith(s, Qt::CaseInsensitive)) {
                lista->setCurrentRow(i);
                return;
            }
    });
    lista->setCurrentRow(0);
    if (d.exec() != QDialog::Accepted || !lista->currentItem()) return;
    // Moving the cursor is enough: its callback shows the entity found.
    t->Localizar("ID", std::to_string(lista->currentItem()->data(Qt::UserRole).toLongLong()));
}

// With both boxes of a header off, frame 0 is ticked again. Clearing box 0 while box 1 is off is
// thus undone at once, and clearing box 1 while box 0 is off brings frame 0 back.
void TMarcoSoluc::CBVerMarcosClick() {
    // At least one time frame stays shown.
    for (auto& cb : cbVerMarco_)
        if (!cb[0]->isChecked() && !cb[1]->isChecked()) cb[0]->setChecked(true);
    RefrescarSolucion();
}

void TMarcoSoluc::RefrescarSolucion() {
    // A word that the timetable was saved holds no more once it changed.
    RevisarEstadoSalvado();
    // Chooses the one window to refresh in full: the docked one in slot 0, unless a window of a
    // higher slot is active; with neither, the oldest window. With no windows at all nothing is
    // painted.
    TMarcoSoluc* w = MarcoSolucDeRanura(0);
    for (TMarcoSoluc* v : Ventanas())
        if (RanuraDe(v) > 0 && v->isActiveWindow()) w = v;
    if (!w && !Ventanas().empty()) w = Ventanas().front();
    if (w) w->RefrescarVentana();
    // Every window shows the one solution: the others' timetables are painted again too.
    for (TMarcoSoluc* v : Ventanas())
        if (v != w && v->RejillaActual) v->RejillaActual->viewport()->update();
}

// Rebuilds what the window shows from the model as it stands: on a timetable tab the grid and the
// summary, then the panel, and on a report tab the list. It does not move the cursors.
void TMarcoSoluc::RefrescarVentana() {
    const int i = pageControl_->currentIndex();
    if (i >= 0 && i < 6) {
        const int tipo = TipoDeVista(i + 1);
        Entidades = ListaDeTipo(tipo);
        // Without entities there is no index to summarise, so the text is emptied and the grid
        // just repainted.
        if (NumEntidadesDeTipo(tipo) <= 0) {
            resumen_.clear();
            if (RejillaActual) RejillaActual->viewport()->update();
        } else {
            // The overviews' name column follows the names, which may have been edited since.
            if (i + 1 > 3 && RejillaActual && ConfCelda) DisponerRejilla(RejillaActual, *ConfCelda);
            if (RejillaActual) {
                RejillaActual->Actualizar();
                RejillaActual->viewport()->update();
            }
            // The text is kept in the window too, since MostrarInfoSesion gives it to a panel
            // created later.
            resumen_ = TextoResumen(i + 1, IndiceEntidad, SesionActual);
            if (FormInfoSesion) FormInfoSesion->FijarResumen(L1(resumen_));
        }
    }
    ActualizarPanelInfo();
    // The report of the current tab is rebuilt from the model as it is now.
    if (const int k = InformeActivo(); k >= 0) LlenarInforme(k);
}

// Hands the current entity to the panel and updates it; without a panel it does nothing.
// ActualizandoPanel is up just for the length of the update, while RellenarSinColocar is raised
// here and not lowered.
void TMarcoSoluc::ActualizarPanelInfo() {
    if (!FormInfoSesion) return;
    FormInfoSesion->Entidades = Entidades;
    FormInfoSesion->IndiceEntidad = IndiceEntidad;
    RellenarSinColocar = 1;
    ActualizandoPanel = 1;
    FormInfoSesion->ActualizarPanel();
    ActualizandoPanel = 0;
}

// Tells whether the current tab goes with the session panel. The comments do not, nor do inner
// tabs 6 and 7, "Info. prof" and "Prof. disp".
bool TMarcoSoluc::PanelVisible() const {
    const int i = pageControl_->currentIndex();
    if (i == 9) return false;
    if (i == 8) {
        const int j = pageControlOtros_->currentIndex();
        return j != 6 && j != 7;
    }
    return true;
}

// Shows a session or a free text in the panel, with -1 for none, and creates the panel on first
// need. When the tab has no panel or it cannot be docked, it returns early and leaves SesionActual
// and TextoLibreActual as they were.
void TMarcoSoluc::MostrarInfoSesion(int sesion, int texto) {
    Principal()->OcultarPanelesDatos();
    if (!PanelVisible()) {
        if (FormInfoSesion) FormInfoSesion->hide();
        return;
    }
    if (!FormInfoSesion) {
        // The code after this block goes on through FormInfoSesion and not through this local
        // pointer, so the global must point to the new panel by then.
        auto* panel = new TFormInfoSesion;
        if (!Principal()->AcoplarPanelInfo(panel)) {
            // Without a main window to dock into there is no panel.
            delete panel;
            return;
        }
        if (VistaActiva()) panel->FijarResumen(L1(resumen_));
    } else if (!Principal()->AcoplarPanelInfo(FormInfoSesion))
        return;
    Principal()->TraducirForm(FormInfoSesion);
    FormInfoSesion->TraducirRejillas();
    FormInfoSesion->show();
    // The choice is stored before ActualizarPanel, so that the update runs with the new session
    // and text already in place.
    TextoLibreActual = texto;
    SesionActual = sesion;
    FormInfoSesion->Entidades = Entidades;
    FormInfoSesion->ActualizarPanel();
}

// Passes the session of the current report row to the panel. The summary belongs to a timetable
// and is cleared first; reports above 7 do not list sessions, and a row without a session leaves
// the panel's session alone.
void TMarcoSoluc::MostrarSesionDeInforme() {
    if (FormInfoSesion) FormInfoSesion->FijarResumen({});
    const int k = InformeActivo();
    if (k < 0 || k > 7) return;
    const int s = SesionDeFila(k);
    if (s >= 0) MostrarInfoSesion(s, -1);
}

// Shows the session of a timetable cell together with the position of that cell.
void TMarcoSoluc::SesionDeCeldaAlPanel(int dia, int franja, int sesion, int texto) {
    ActualizandoPanel = 1;
    // The panel has to exist before the cell can be written into it, so it is created empty first.
    // The second call then updates it with entity, day and slot in place. It may still be null if
    // it could not be docked.
    if (!FormInfoSesion) MostrarInfoSesion(-1, -1);
    if (FormInfoSesion) {
        FormInfoSesion->Entidades = Entidades;
        FormInfoSesion->IndiceEntidad = IndiceEntidad;
        FormInfoSesion->DiaCelda = dia;
        FormInfoSesion->FranjaCelda = franja;
    }
    MostrarInfoSesion(sesion, texto);
    ActualizandoPanel = 0;
}

void TMarcoSoluc::ConfigurarRejillasInformes() {
    if (!DataMod) return;
    // In report order, as the loop pairs tablas[k] with InformesSolucion[k] and informes_[k].
    TablaDatos* tablas[11] = {&DataMod->TablaSinColocar, &DataMod->TablaColocadas, &DataMod->TablaFijas,
                              &DataMod->TablaMarcadas,   &DataMod->TablaReasig,    &DataMod->TablaNoProhib,
                              &DataMod->TablaNoPref,     &DataMod->TablaNoAlter,   &DataMod->TablaInfoProf,
                              &DataMod->TablaProfDisp,   &DataMod->TablaAulasDisp};
    for (int k = 0; k < 11; ++k) {
        TablaDatos& t = *tablas[k];
        // A table that cannot be opened leaves its grid unattached, and the loop goes on with the
        // next report.
        if (!t.Abierta() && !t.Abrir()) continue;
        t.DesactivarControles();
        for (const ColumnaInforme& c : ColumnasInforme(InformesSolucion[k].tipo))
            if (CampoDatos* f = t.BuscarCampo(c.campo)) {
                f->FijarEtiqueta(c.titulo);
                // A width of 0 in the column list keeps the field's own width.
                if (c.ancho > 0) f->FijarAncho(c.ancho);
                f->FijarVisible(c.visible);
            }
        // The position column is the report's link to the session, not a column to read.
        if (CampoDatos* f = t.BuscarCampo("POSICION")) f->FijarVisible(false);
        t.ActivarControles();
        if (informes_[k]) {
            // Attached after the fields have their titles, widths and visibility, which the grid's
            // columns then follow.
            informes_[k]->FijarTabla(&t);
            informes_[k]->AjustarAnchos();
        }
    }
}

// Sets the font of the first cuantas reports, at most 11. The row height follows the font with 6
// pixels to spare: a font 16 pixels high gives rows of 22.
void TMarcoSoluc::AplicarFuenteRejillas(int cuantas) {
    const QFont f = QtDeFuente(FuenteRejillas);
    for (int k = 0; k < std::min(cuantas, 11); ++k)
        if (RejillaDatos* r = informes_[k]) {
            r->setFont(f);
            r->horizontalHeader()->setFont(f);
            r->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
            r->AjustarAnchos();
        }
}

// Fills the comments page from the model and keeps a copy of what it shows, so that TabComentExit
// can tell whether anything was edited.
void TMarcoSoluc::TabComentShow() {
    for (int i = 0; i < NumProfesores; ++i)
        LeeComentario(ListaProfesores, i);
    for (int i = 0; i < NumGrupos; ++i)
        LeeComentario(ListaGrupos, i);
    for (int i = 0; i < NumAulas; ++i)
        LeeComentario(ListaAulas, i);
    // Takes off a single final line break: a text ending in two of them still shows one.
    auto sinLineaFinal = [](QString s) {
        if (s.endsWith('\n')) s.chop(1);
        return s;
    };
    // The length is bounded by the size of the buffer, so a text that fills it without a
    // terminator is not read past its end.
    memoComent_->setPlainText(sinLineaFinal(
        ComentarioSolucion ? QString::fromLatin1(ComentarioSolucion, strnlen(ComentarioSolucion, 1200)) : QString()));
    const int tipo = TipoActual();
    RegEntidad* lista = ListaDeTipo(tipo);
    // The buffer is shared by the reads above, so it is emptied first; otherwise, with no valid
    // entity, the box would show the comment left by the last one read.
    if (BufferComentario) BufferComentario[0] = 0;
    if (lista && IndiceEntidad >= 0 && IndiceEntidad < NumEntidadesDeTipo(tipo)) LeeComentario(lista, IndiceEntidad);
    memoComentIndiv_->setPlainText(sinLineaFinal(
        BufferComentario ? QString::fromLatin1(BufferComentario, strnlen(BufferComentario, 300)) : QString()));
    // The entity shown is the default target; the user can type a pattern here to store the same
    // comment for several.
    edAplicar_->setText(lista && IndiceEntidad >= 0 && IndiceEntidad < NumEntidadesDeTipo(tipo)
                            ? QString::fromLatin1(lista[IndiceEntidad].ABREV)
                            : QString());
    // Copied from the boxes and not from the buffers, because the boxes may normalise the text and
    // the later comparison is made against them.
    comentariosMostrados_[0] = memoComent_->toPlainText();
    comentariosMostrados_[1] = memoComentIndiv_->toPlainText();
    comentariosMostrados_[2] = edAplicar_->text();
}

// Stores the edited comments without leaving the tab; on any other tab it does nothing, as they
// were stored when the comments tab was left.
void TMarcoSoluc::GuardarComentariosAbiertos() {
    if (pageControl_ && pageControl_->currentIndex() == 9) TabComentExit();
}

// Stores the solution's comment, and the individual one for each entity of the current type whose
// abbreviation fits the pattern. It relies on TabComentShow having filled the boxes.
void TMarcoSoluc::TabComentExit() {
    if (!ComentarioSolucion || !BufferComentario) return;
    // Untouched, the comments stay as stored (the tab shows them without a last line break).
    if (memoComent_->toPlainText() == comentariosMostrados_[0] &&
        memoComentIndiv_->toPlainText() == comentariosMostrados_[1] && edAplicar_->text() == comentariosMostrados_[2])
        return;
    // Copied before the buffer is wiped, so that the document is marked as modified just when the
    // stored text really differs.
    const std::string antes(ComentarioSolucion, strnlen(ComentarioSolucion, 1200));
    std::memset(ComentarioSolucion, 0, 1200);
    AnsiDeWideN(ComentarioSolucion, memoComent_->toPlainText().toStdU16String(), 1190);
    // The solution's comment is part of the document.
    if (antes != std::string_view(ComentarioSolucion, strnlen(ComentarioSolucion, 1200))) DatosModificados = 1;
    std::memset(BufferComentario, 0, 300);
    // The limit of 299 leaves room for the terminator in the 300 bytes just cleared; the pattern
    // below keeps one byte over its 10 for the same reason.
    AnsiDeWideN(BufferComentario, memoComentIndiv_->toPlainText().toStdU16String(), 299);
    char patron[11] = {};
    AnsiDeWideN(patron, edAplicar_->text().toStdU16String(), 10);
    const int tipo = TipoActual();
    RegEntidad* lista = ListaDeTipo(tipo);
    // GuardaComentario is given just the list and the index, so the text has to be in
    // BufferComentario before this loop. Slots not in use are skipped.
    for (int i = 0; lista && i < NumEntidadesDeTipo(tipo); ++i)
        if (lista[i].id < NINGUNO && CoincideComodin(patron, lista[i].ABREV, false)) GuardaComentario(lista, i);
    // Recorded as the new starting point, so a second call without further edits returns at once.
    // That happens when closeEvent has stored the comments and the destructor calls again.
    comentariosMostrados_[0] = memoComent_->toPlainText();
    comentariosMostrados_[1] = memoComentIndiv_->toPlainText();
    comentariosMostrados_[2] = edAplicar_->text();
}

// Makes this the window in use. The derived names are resolved first and the sessions rebuilt if
// they are out of date, so that the PageControlChange that follows shows current data.
void TMarcoSoluc::FormActivate() {
    // The data-entry window may have left the names unresolved.
    ActualizarTablasDerivadas();
    if (ReorganizarAutomat && !SesionesAlDia) Regenerar();
    MarcoSoluc = this;
    PageControlChange();
    // A session report listed before the sessions were built again (here or
    // elsewhere) is listed anew, so that a row chosen names its session.
    if (const int k = InformeActivo(); k >= 0 && k < 8 && InformeCaducado(k)) LlenarInforme(k);
}

// Runs when the focus enters the window. With errors in the data it shows them and stops, leaving
// the window as it was.
void TMarcoSoluc::PageControlEnter() {
    if (HayErrores) {
        Principal()->MostrarErroresDatos();
        return;
    }
    // Re-read the entity tables the data-entry window may have changed, in its order.
    if (DataMod) {
        TablaDatos* modulo[3] = {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula};
        for (int t = 0; t < 3; ++t)
            if (tablas_[t]) {
                // Refreshing and sorting move the cursor; with the flag raised the entity shown
                // changes just once, in the FormActivate below.
                moviendo_ = true;
                const Marcador m = tablas_[t]->MarcadorActual();
                tablas_[t]->Refrescar();
                // This also restores the module's order after Buscar has sorted the cursor by
                // abbreviation.
                if (!modulo[t]->Indice().empty() && modulo[t]->Indice() != tablas_[t]->Indice())
                    tablas_[t]->FijarIndice(modulo[t]->Indice());
                // The marked row may have been deleted in the meantime; the cursor then goes to
                // the first one.
                if (!tablas_[t]->IrAMarcador(m)) tablas_[t]->Primero();
                moviendo_ = false;
            }
    }
    FormActivate();
    // Both the focus handler and EntrarAntesDeLaPulsacion set enfocado_ before calling here, so
    // this change of focus does not start a second entry.
    if (pageControl_->currentIndex() < 6 && RejillaActual) RejillaActual->setFocus();
}

// Does the work of entering ahead of the focus change, so that a press acts on refreshed data.
// Setting the flag first keeps the focus change that follows from repeating it.
void TMarcoSoluc::EntrarAntesDeLaPulsacion() {
    if (enfocado_) return;
    enfocado_ = true;
    PageControlEnter();
}

// Activation counts just for windows with a slot above 0. Qt passes the event on to child widgets
// too, so the docked window would otherwise react whenever the main window is activated; it relies
// on the focus instead.
bool TMarcoSoluc::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && RanuraDe(this) > 0) FormActivate();
    return QWidget::event(e);
}

void TMarcoSoluc::closeEvent(QCloseEvent* e) {
    const int ranura = RanuraDe(this);
    // The docked window is never closed by the user.
    if (ranura == 0 && parentWidget() && !isWindow()) {
        // Handled by the base class alone: the slot stays taken and the window is not set to be
        // deleted.
        QWidget::closeEvent(e);
        return;
    }
    // Stored before the slot is released, while this is still a complete window.
    if (pageControl_->currentIndex() == 9) TabComentExit();
    Principal()->LiberarRanuraSoluc(ranura);
    // Cleared here already, because the deletion asked for below may come later than this event,
    // and a closing window must not count as the current one until then.
    if (MarcoSoluc == this) MarcoSoluc = nullptr;
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(e);
}
