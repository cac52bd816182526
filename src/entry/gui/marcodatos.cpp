#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"

#include "checks/asignaclav.h"
#include "checks/error.h"
#include "checks/recorrido.h"
#include "checks/tablasdocumento.h"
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
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

using namespace marcodatos;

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
    // Hiding tabs may have moved the tab bar without showing its page.
    if (pageControl_->currentWidget() == paginas_[pagina] && Pagina != pagina)
        PageControlChange(pageControl_->currentIndex());
    else
        pageControl_->setCurrentWidget(paginas_[pagina]);
}

void TMarcoDatos::VerPestana(int pagina, bool visible) {
    if (!pageControl_ || pagina < 0 || pagina >= NumPaginasDatos || !paginas_[pagina]) return;
    cambiando_ = true;
    pageControl_->setTabVisible(pageControl_->indexOf(paginas_[pagina]), visible);
    cambiando_ = false;
}

// Ctrl+Tab and Ctrl+PgDn turn to the next tab shown, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before, wherever the focus is in the window: the
// grids would take Ctrl+Tab for the next cell and the tabs know no Ctrl+PgDn.
// Ctrl+Shift+Tab is bound as Tab: the X11 keyboard offers the shortcuts that
// key as Tab with Ctrl and Shift, never as Backtab, and a Backtab that finds
// no shortcut of its own is tried as Tab.
void TMarcoDatos::AtajosPestanas() {
    const std::pair<QKeySequence, int> atajos[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [teclas, paso] : atajos) {
        auto* atajo = new QShortcut(teclas, this);
        atajo->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atajo, &QShortcut::activated, this, [this, paso = paso] { PasarPestana(paso); });
    }
}

void TMarcoDatos::PasarPestana(int paso) {
    const int n = pageControl_ ? pageControl_->count() : 0;
    for (int k = 1; k < n; ++k) {
        const int i = ((pageControl_->currentIndex() + paso * k) % n + n) % n;
        if (pageControl_->isTabVisible(i) && pageControl_->isTabEnabled(i)) {
            pageControl_->setCurrentIndex(i);
            return;
        }
    }
}

void TMarcoDatos::DibujoPropioPestanas(bool propio) {
    if (auto* p = dynamic_cast<PestanasColor*>(pageControl_)) p->FijarDibujoPropio(propio);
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
    // The commands this tab offers; the filter and find follow below.
    HabilitarEdicionPagina();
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
    if (Pagina == TabPGA) ConstruirTablaPGA();
    if (Pagina == TabResPref) TabResPrefShow();
    if (Pagina == TabProfes) AsigProfIndetCambiada();
    Retitular();
    if (RejillaActual) {
        RejillaActual->SeguirCursor();
        if (Pagina == TabAsig || Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabConex)
            RejillaActual->ActivarCampo("EDIFICIO");
    }
    AjustarErrores();
    Paneles()->MostrarPaneles(*this);
    // The focus may have reached the department lines before they were the current grid.
    if (RejillaEntrada* d = rejillas_[TabDepart];
        Pagina == TabDepart && d && d->isAncestorOf(QApplication::focusWidget()))
        DBGridAsigDepartEnter();
    // Find is offered on the subject names, the lines and the teacher subjects.
    const bool buscar = Pagina == TabNomAsg || Pagina == TabAsig || Pagina == TabAsigProf;
    Principal()->HabilitarComando("MBuscar", buscar);
    if (QAction* a = popup_ ? popup_->findChild<QAction*>("MBuscar") : nullptr) a->setEnabled(buscar);
}

void TMarcoDatos::ActualizarPanelPref() {
    if (panelAlDia_) return;
    Paneles()->ActualizarPanelPref(*this);
}

// The side panels show, and edit, the record of the grid's cursor row, so
// they follow the cursor once it has moved, whatever moved it: a click, a
// key, a sort, a filter, the error jump.
void TMarcoDatos::PanelesSiguenCursor(RejillaEntrada* r) {
    if (!DataMod || DataMod->CargaMasiva) return;
    if (r == RejillaActual && (TablaActual == &DataMod->TablaAsig || TablaActual == &DataMod->TablaAsigEstruct))
        Paneles()->ActualizarPanelPref(*this);
    if (r == rejillas_[TabNomAsg]) Paneles()->ActualizarPanelColor(*this);
}

// The current cell of a grid moved: the side panel of the tab follows it,
// and the grid's cell-changed hook completes the row. The hook waits for the
// queued post of the cell just left, so that it sees what was typed there.
// A rebuild of the rows (`reconstruida`), which leaves no current cell
// before it, that the hook itself makes (the department's totals) puts the
// cell back with no move: calling the hook again would rebuild the rows
// again, without end, keeping a processor busy.
void TMarcoDatos::RejillaMovida(RejillaEntrada* r, bool reconstruida) {
    if (!DataMod || DataMod->CargaMasiva) return;
    // A cell of another row is current before the cursor has gone there:
    // the cursor's own move brings the panels. On the cursor's row the cell
    // may have changed column (the room column of alternative rooms).
    if (r->Modelo() && r->currentIndex().row() == r->Modelo()->FilaActual()) PanelesSiguenCursor(r);
    if (r == RejillaActual) TituloBuscar();
    if (reconstruida && enGancho_) return;
    QMetaObject::invokeMethod(
        this, [this, r] { CeldaCambiada(r); }, Qt::QueuedConnection);
}

void TMarcoDatos::CeldaCambiada(RejillaEntrada* r) {
    // A post rebuilds the rows and would take an open editor, and what is
    // being typed in it, away: the next move of the cell completes the row.
    if (!DataMod || DataMod->CargaMasiva || r->Editando()) return;
    enGancho_ = true;
    struct Fin {
        bool& gancho;
        ~Fin() { gancho = false; }
    } fin{enGancho_};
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
    if (!MarcoSoluc || !SincroActivo || HayErrores) return;
    const int vista = tipo == 'P' ? VISTA_PROF : tipo == 'G' ? VISTA_GRUPO : VISTA_AULA;
    if (MarcoSoluc->VistaActiva() != vista) return;
    if (TablaDatos* t = MarcoSoluc->TablaDeTipo(vista); t && t->Abierta()) {
        t->FijarIndice("ABREV");
        t->Localizar("ABREV", abrev);
    }
}

void TMarcoDatos::SincronizarActual() {
    if (ModoApertura == 2 || !DataMod || DataMod->Sincronizando) return;
    const char tipo = Pagina == TabProfes ? 'P' : Pagina == TabGrupos ? 'G' : Pagina == TabAulas ? 'A' : 0;
    TablaDatos* t = tipo ? TablaEntidad(Pagina) : nullptr;
    if (!t || !t->Abierta() || t->Vacia()) return;
    // The solution window's own row handlers must not follow back.
    DataMod->Sincronizando = 1;
    SincronizarSoluc(tipo, t->Campo("ABREV").Texto());
    DataMod->Sincronizando = 0;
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

void TMarcoDatos::MostrarErrores() {
    AjustarErrores();
}

int TMarcoDatos::AltoMinimoPagina() const {
    QWidget* pagina = pageControl_ ? pageControl_->currentWidget() : nullptr;
    if (!pagina) return 0;
    // The tabs above the page, its least height, the frame under it.
    int alto = pagina->mapTo(this, QPoint(0, 0)).y() + pagina->minimumSizeHint().height() +
               2 * pageControl_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The error list under the tabs while it shows; its divider even while it is shut.
    if (gridErrores_ && !gridErrores_->isHidden()) {
        alto += splitErrores_->handleWidth();
        if (splitErrores_->sizes().value(1) > 0) alto += gridErrores_->minimumSizeHint().height();
    }
    return alto;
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
    // The tab's own grid takes the new line before its cursor row; the
    // teachers', groups' and rooms' lists, a new record at their end.
    if (r == RejillaActual && t == TablaActual) {
        const int filas = t->NumRegistros();
        InsertarLinea();
        if (t->NumRegistros() == filas && t->Estado() != EstadoTabla::Insercion && !t->Abortada() &&
            !t->UltimoError().empty())
            Mensaje(t->UltimoError(), TituloAtencion, MB_OK | MB_ICONSTOP);
        if (t == &DataMod->TablaAsig || t == &DataMod->TablaAsigEstruct) r->ActivarCampo("EDIFICIO");
        r->SeguirCursor();
        r->setFocus();
        return;
    }
    Anadir(r);
}

void TMarcoDatos::Anadir(RejillaEntrada* r) {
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

// Ctrl+Del on the current grid is the delete command: the rows chosen go,
// and with none chosen nothing does (the cursor row goes by the line
// suppression, which keeps it for recovery). On the lists of teachers,
// groups and rooms it deletes the record, as the navigator's button does.
void TMarcoDatos::BorrarPulsado(RejillaEntrada* r) {
    if (!r || r == gridErrores_) return;
    if (r != RejillaActual) return Suprimir(r);
    if (!Seleccion.empty()) EjecutarEdicion("MBorrar");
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
        ActualizarTablasDerivadas();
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
// Record panels of teachers, groups and rooms

RejillaEntrada* TMarcoDatos::RejillaEntidad(int pagina) const {
    return pagina >= TabProfes && pagina <= TabAulas ? rejillasEntidad_[pagina - TabProfes] : nullptr;
}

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
        const char* num = Definicion(pagina).editorNumero;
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
    const char* num = Definicion(pagina).editorNumero;
    const char* abrev = Definicion(pagina).editorAbrev;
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
    const char* num = Definicion(pagina).editorNumero;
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
    // The names' colours and the connection's distribution take the
    // information panel back from the session panel.
    if (Pagina == TabNomAsg || Pagina == TabConex) MostrarPanelPestana();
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
    // Entered from the solution window, whose session panel holds the
    // information panel: the tab's own panel takes it back.
    MostrarPanelPestana();
    AjustarErrores();
}

void TMarcoDatos::MostrarPanelPestana() {
    if (ModoApertura == 2 || !DataMod) return;
    if (Pagina == TabNomAsg || Pagina == TabProfes || Pagina == TabGrupos || Pagina == TabAulas || Pagina == TabAsig ||
        Pagina == TabPGA || Pagina == TabDepart || Pagina == TabConex)
        Paneles()->MostrarPaneles(*this);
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

void TMarcoDatos::HabilitarEdicion(const char* comando, bool activo) {
    // The speed buttons share the main window's menu items' actions.
    Principal()->HabilitarComando(comando, activo);
    HabilitarPopupPGA(comando, activo);
    if (!popup_) return;
    if (auto* m = popup_->findChild<QMenu*>(QString::fromLatin1(comando)))
        m->menuAction()->setEnabled(activo);
    else if (QAction* a = popup_->findChild<QAction*>(QString::fromLatin1(comando)))
        a->setEnabled(activo);
}

void TMarcoDatos::DBGridAsigEstructEnter(RejillaEntrada* rejilla) {
    if (ModoApertura == 2 || !DataMod || !rejilla) return;
    EnRejillaLineas = 1;
    DesactivarEdicion();
    // An empty list starts no row by itself: a new row is a line of the
    // model at once, and one left untouched would stay as an empty line.
    // Entered by a press on a cell, that cell is the one chosen: moving to
    // EDIFICIO first would scroll another row under the mouse.
    if (QApplication::mouseButtons() == Qt::NoButton) rejilla->ActivarCampo("EDIFICIO");
    for (const char* c : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea"})
        HabilitarEdicion(c, true);
    // What the deposit holds goes into these lines too.
    if (!DataMod->TablaDeposito.Vacia() && !DepositoDistinto()) HabilitarEdicion("MPegar", true);
}

std::string TMarcoDatos::RegistroMaestro() const {
    if (!TablaMaestra || !TablaMaestra->Abierta() || TablaMaestra->Vacia()) return {};
    const CampoDatos* id = TablaMaestra->BuscarCampo("ID");
    const CampoDatos* abrev = TablaMaestra->BuscarCampo("ABREV");
    return (id ? id->Texto() : std::string()) + "/" + (abrev ? abrev->Texto() : std::string());
}

void TMarcoDatos::DBGridAsigEstructExit() {
    if (ModoApertura == 2 || !DataMod) return;
    // The side panel editing a line keeps it while its record is the one
    // shown: a save, reading the tables again, changes no record.
    if (lineasEnPanel_ && RegistroMaestro() == registroEnPanel_) return;
    lineasEnPanel_ = nullptr;
    EnRejillaLineas = 0;
    if (!RejillaActual) return;
    Seleccion.clear();
    RejillaActual->clearSelection();
    RejillaActual->viewport()->update();
    for (const char* c : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
        HabilitarEdicion(c, false);
}

void TMarcoDatos::DBGridAsigDepartEnter() {
    RejillaEntrada* r = rejillas_[TabDepart];
    if (ModoApertura == 2 || !DataMod || !r || r != RejillaActual) return;
    DesactivarEdicion();
    // An empty department starts its first line at once.
    TablaDatos& t = DataMod->TablaAsigDepart;
    if (r->isEnabled() && t.Abierta() && t.Vacia() && !DataMod->TablaDepart.Vacia()) {
        if (t.Anadir()) r->SeguirCursor();
    }
    for (const char* c : {"MSuprimirLinea", "MInsertar", "MDuplicarLinea"})
        HabilitarEdicion(c, true);
    if (!DataMod->TablaDeposito.Vacia() && !DepositoDistinto()) HabilitarEdicion("MPegar", true);
}

void TMarcoDatos::DBGridAsigDepartExit() {
    if (ModoApertura == 2 || !DataMod || !RejillaActual) return;
    Seleccion.clear();
    RejillaActual->viewport()->update();
    for (const char* c : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
        HabilitarEdicion(c, false);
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
    EjecutarEdicion("MSuprimirLinea");
}

// The line clipboard's commands on the current grid, from the grid's menu
// or the main window's; the grid shows the rows and the cursor after them.
// On the cross table cut, copy, paste and delete act on its current cell,
// which shows itself again.
void TMarcoDatos::EjecutarEdicion(const std::string& comando) {
    const bool pga = Pagina == TabPGA;
    if (ModoApertura == 2 || !DataMod || (!pga && (!RejillaActual || RejillaActual == gridErrores_))) return;
    OcultarFormBuscar();
    Interfaz().RelojArena(true);
    if (comando == "MCortar")
        Cortar();
    else if (comando == "MCopiar")
        Copiar();
    else if (comando == "MPegar")
        Pegar();
    else if (comando == "MBorrar")
        Borrar();
    else if (comando == "MSuprimirLinea")
        SuprimirLinea(1);
    else if (comando == "MRecuperarLinea")
        RecuperarLinea();
    else if (comando == "MDuplicarLinea")
        DuplicarLinea();
    else if (comando == "MReplicarLineaProfes")
        ReplicarLinea(1);
    else if (comando == "MReplicarLineaGrupos")
        ReplicarLinea(2);
    Interfaz().RelojArena(false);
    if (pga || !RejillaActual) return;
    if (TablaMaestra)
        if (RejillaEntrada* e = RejillaEntidad(Pagina)) e->viewport()->update();
    RejillaActual->SeguirCursor();
    RejillaActual->viewport()->update();
    RejillaActual->setFocus();
}

// A left click on a row of the current grid builds the selection the
// clipboard acts on; another button leaves it as it is (the right one opens
// the menu, whose commands act on it), the commands following it.
void TMarcoDatos::DBGridMouseDown(RejillaEntrada* r) {
    if (r != RejillaActual || ModoApertura == 2 || !DataMod) return;
    if (r->BotonPulsado() != Qt::LeftButton) {
        DBGridKeyUp();
        return;
    }
    const Qt::KeyboardModifiers teclas = r->TeclasPulsadas();
    SeleccionarConRaton(teclas & Qt::ControlModifier, (teclas & Qt::ShiftModifier) && !(teclas & Qt::ControlModifier));
    r->viewport()->update();
}

// ---------------------------------------------------------------------------
// The grid font

void TMarcoDatos::AplicarFuenteRejillas() {
    if (ModoApertura == 2 || !DataMod) return;
    const QFont f = FuenteDatos();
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
    // Three rows of another height.
    emit AltoMinimoCambiado();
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
            CriteriosFiltro[campo] = Latin1De(e->text());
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
