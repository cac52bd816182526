/*
 * Runs the modal window that edits the templates: a combo picks one, and two pages show its
 * subject names with colours and its courses with their subjects. The five template tables live in
 * the global DataMod, and the window opens them together through AbrirTablas, which also binds the
 * grids and the change observers. TablaActualPl says which table the line commands and Renumerar
 * act on, so the page handlers set it before they renumber. A move in the courses table reaches
 * DatSourceNivCurPlDataChange, which refills the two edits, filters the subjects to that course
 * and renumbers. The destructor undoes the bindings and closes the template.
 */
#include "entrydialogs/gui/planti.h"

#include "entrydialogs/color.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/navegadortabla.h"
#include "entrydialogs/plantillas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Empty by default, and then BCrearPlantillaClick asks through an input box.
std::function<QString(QWidget*)> TMarcoPlanti::PedirNombre;

namespace {} // namespace

// The order matters: widgets first, then the template rules, then the tables, and the page and
// splitters last, because AbrirTablas and TabNomAsgEnter use grids, edits and colour panel that
// must already exist.
TMarcoPlanti::TMarcoPlanti(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("MarcoPlanti"));
    setWindowTitle(QStringLiteral("Configuración de plantillas"));
    setModal(true);
    auto* capa = new QVBoxLayout(this);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* arriba = new QHBoxLayout(panel2);
    arriba->setContentsMargins(0, 0, 0, 0);
    arriba->addWidget(Etiqueta(panel2, "LPlantillaActual", QStringLiteral("Plantilla actual:")));
    cbPlantillas_ = new QComboBox(panel2);
    cbPlantillas_->setObjectName(QStringLiteral("cbPlantillas"));
    cbPlantillas_->setEditable(true);
    cbPlantillas_->setInsertPolicy(QComboBox::NoInsert);
    cbPlantillas_->setMinimumWidth(220);
    arriba->addWidget(cbPlantillas_);
    auto* crear = Boton(panel2, "BCrearPlantilla", QStringLiteral("&Crear Plantilla"));
    arriba->addWidget(crear);
    arriba->addStretch(1);
    auto* salir = Boton(panel2, "BSalir", QStringLiteral("&Salir"));
    arriba->addWidget(salir);
    capa->addWidget(panel2);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    capa->addWidget(pageControl_, 1);

    // Subject names, with the colour sample of the current one.
    auto* tabNomAsg = new QWidget(pageControl_);
    tabNomAsg->setObjectName(QStringLiteral("TabNomAsg"));
    auto* capaNomAsg = new QVBoxLayout(tabNomAsg);
    splitNomAsg_ = new QSplitter(tabNomAsg);
    splitNomAsg_->setObjectName(QStringLiteral("SplitNomAsgPl"));
    nombres_ = new RejillaDatos(splitNomAsg_);
    nombres_->setObjectName(QStringLiteral("DBGridNomAsgPl"));
    color_ = new TFormColorNomAsg(splitNomAsg_);
    // A panel of this window: its colour button is translated with the window's texts.
    color_->setObjectName(QStringLiteral("Panel1"));
    // A function and not a stored pointer, so DataMod is read when the colour panel asks for the
    // table.
    color_->TablaActual = [] { return &DataMod->TablaNomAsgPl; };
    splitNomAsg_->addWidget(nombres_);
    splitNomAsg_->addWidget(color_);
    capaNomAsg->addWidget(splitNomAsg_);
    pageControl_->addTab(tabNomAsg, QStringLiteral("Nombres de asignaturas"));

    // Courses: the list with its navigator and edits, and the subjects of the current one.
    auto* tabCursos = new QWidget(pageControl_);
    tabCursos->setObjectName(QStringLiteral("TabCursos"));
    auto* capaCursos = new QVBoxLayout(tabCursos);
    auto* panel3 = new QWidget(tabCursos);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* filaCurso = new QHBoxLayout(panel3);
    filaCurso->setContentsMargins(0, 0, 0, 0);
    splitCursos_ = new QSplitter(tabCursos);
    splitCursos_->setObjectName(QStringLiteral("SplitCursosPl"));
    asigCurso_ = new RejillaDatos(splitCursos_);
    asigCurso_->setObjectName(QStringLiteral("DBGridAsigCurPl"));
    asigCurso_->setItemDelegate(new DelegadoSesiones(asigCurso_));
    cursos_ = new RejillaDatos(splitCursos_);
    cursos_->setObjectName(QStringLiteral("DBGridNivCurPl"));
    // The course rows are read-only in the grid: level and course are typed in the two edits above
    // it and stored by GrabarCurso.
    cursos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitCursos_->addWidget(asigCurso_);
    splitCursos_->addWidget(cursos_);
    filaCurso->addWidget(
        new NavegadorTabla("wwDBNavigator2", cursos_,
                           {NavegadorTabla::Primero, NavegadorTabla::Anterior, NavegadorTabla::Siguiente,
                            NavegadorTabla::Ultimo, NavegadorTabla::Insertar, NavegadorTabla::Borrar},
                           panel3));
    editNivel_ = new QLineEdit(panel3);
    editNivel_->setObjectName(QStringLiteral("EditNivel"));
    editNivel_->setMaxLength(5);
    editNivel_->setMaximumWidth(80);
    editCurso_ = new QLineEdit(panel3);
    editCurso_->setObjectName(QStringLiteral("EditCurso"));
    editCurso_->setMaxLength(3);
    editCurso_->setMaximumWidth(60);
    filaCurso->addWidget(Etiqueta(panel3, "LNivelGrup", QStringLiteral("Nivel:")));
    filaCurso->addWidget(editNivel_);
    filaCurso->addWidget(Etiqueta(panel3, "LCursoGrup", QStringLiteral("Curso:")));
    filaCurso->addWidget(editCurso_);
    filaCurso->addStretch(1);
    capaCursos->addWidget(panel3);
    capaCursos->addWidget(splitCursos_, 1);
    pageControl_->addTab(tabCursos, QStringLiteral("Cursos"));

    // The line commands of both grids.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* insertar = popup->addAction(QStringLiteral("&Insertar línea"));
    insertar->setObjectName(QStringLiteral("MInsertar"));
    insertar->setShortcut(QKeySequence(Qt::Key_Insert));
    QAction* suprimir = popup->addAction(QStringLiteral("&Suprimir línea"));
    suprimir->setObjectName(QStringLiteral("MSuprimirLinea"));
    suprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Only the names and subjects grids get these commands; courses are inserted and deleted with
    // the navigator. Adding the actions to the grids, besides the menu, is what makes their
    // shortcuts work there without opening the menu.
    for (RejillaDatos* r : {nombres_, asigCurso_}) {
        r->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(r, &QWidget::customContextMenuRequested, this,
                [popup, r](const QPoint& p) { popup->popup(r->viewport()->mapToGlobal(p)); });
        r->addAction(insertar);
        r->addAction(suprimir);
    }
    connect(insertar, &QAction::triggered, this, &TMarcoPlanti::MInsertarClick);
    connect(suprimir, &QAction::triggered, this, &TMarcoPlanti::MSuprimirLineaClick);

    connect(crear, &QPushButton::clicked, this, &TMarcoPlanti::BCrearPlantillaClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    // Page 1 is the courses page, by the order of the addTab calls above; a page inserted before
    // it would break this test.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            TabCursosEnter();
        else
            TabNomAsgEnter();
    });
    // Both edits run the same handler, which stores level and course together. The signal comes on
    // Enter or when the edit loses the focus, not on each letter.
    connect(editNivel_, &QLineEdit::editingFinished, this, &TMarcoPlanti::GrabarCurso);
    connect(editCurso_, &QLineEdit::editingFinished, this, &TMarcoPlanti::GrabarCurso);

    InstalarReglasPlantilla();
    // The current template, else the first listed that opens; choosing here
    // changes nothing yet.
    const std::vector<std::string> plantillas = ListarPlantillas();
    {
        const QSignalBlocker b(cbPlantillas_);
        for (const std::string& p : plantillas)
            cbPlantillas_->addItem(L1(p));
    }
    TDataMod& dm = *DataMod;
    // The name returned is opened again through AbrirTablas, because that is where titles, grids,
    // observers and the course filter are set up. If that second opening is refused, abierta_ is
    // cleared and the combo shows nothing.
    abierta_ = AbrirPlantillaInicial(plantillas, {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl,
                                                  &dm.TablaNivCurPlList, &dm.TablaAsigCurPl});
    if (!abierta_.empty() && !AbrirTablas(abierta_)) abierta_.clear();
    MostrarAbierta();
    // Connected only now, so that filling the combo and showing the initial template do not run
    // cbPlantillasChange and open the tables once more.
    connect(cbPlantillas_, &QComboBox::currentTextChanged, this, &TMarcoPlanti::cbPlantillasChange);

    // FormCreate: the names page, and the splitters where they were left.
    pageControl_->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when page 0 is already current, and
    // TablaActualPl would stay null.
    TabNomAsgEnter();
    // A remembered position under 200 counts as unusable: 199 gives 450, while 200 is kept as it
    // is. The destructor writes these positions back.
    splitNomAsg_->setSizes({PosSplitNomAsgPl < 200 ? 450 : PosSplitNomAsgPl, 220});
    splitCursos_->setSizes({PosSplitCursosPl < 200 ? 540 : PosSplitCursosPl, 220});
    resize(1008, 498);
}

// Splitter positions are read while the widgets still live. The observers capture this, so they
// must go before the window does, and the grids let go of the tables before CerrarPlantilla. The
// subjects filter is switched off too, since the tables belong to DataMod and outlive the window.
TMarcoPlanti::~TMarcoPlanti() {
    TDataMod& dm = *DataMod;
    PosSplitNomAsgPl = splitNomAsg_->sizes().value(0);
    PosSplitCursosPl = splitCursos_->sizes().value(0);
    // An observer id of 0 means that none is installed.
    if (observador_) dm.TablaNivCurPl.DejarDeObservar(observador_);
    if (observadorNombres_) dm.TablaNomAsgPl.DejarDeObservar(observadorNombres_);
    for (RejillaDatos* r : {nombres_, cursos_, asigCurso_})
        r->FijarTabla(nullptr);
    dm.TablaAsigCurPl.FijarFiltrado(false);
    QuitarReglasPlantilla();
    CerrarPlantilla();
}

// Lets go of the previous template before trying the new one, so a refusal leaves the grids
// without tables. A caller that wants the old template back must open it again, as
// cbPlantillasChange does.
bool TMarcoPlanti::AbrirTablas(const std::string& nombre) {
    TDataMod& dm = *DataMod;
    for (RejillaDatos* r : {nombres_, cursos_, asigCurso_})
        r->FijarTabla(nullptr);
    if (observador_) dm.TablaNivCurPl.DejarDeObservar(observador_);
    if (observadorNombres_) dm.TablaNomAsgPl.DejarDeObservar(observadorNombres_);
    // Zeroed before the opening can fail; otherwise the destructor, or the next call, would remove
    // the same observers a second time.
    observador_ = observadorNombres_ = 0;
    if (!AbrirPlantilla(nombre, {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl, &dm.TablaNivCurPlList,
                                 &dm.TablaAsigCurPl}))
        return false;
    // Columns are set up before the grids take the tables, so AjustarAnchos below works with the
    // final titles and widths.
    TraducirTitulos();
    nombres_->FijarTabla(&dm.TablaNomAsgPl);
    cursos_->FijarTabla(&dm.TablaNivCurPl);
    asigCurso_->FijarTabla(&dm.TablaAsigCurPl);
    for (RejillaDatos* r : {nombres_, cursos_, asigCurso_})
        r->AjustarAnchos();
    // The changed field is ignored: any notice from the courses table refreshes edits, filter and
    // numbering.
    observador_ = dm.TablaNivCurPl.ObservarCambios([this](const CampoDatos*) { DatSourceNivCurPlDataChange(); });
    // Colours follow the names table only while it is the active one, so notices from it while the
    // subjects table is active leave the sample alone.
    observadorNombres_ = dm.TablaNomAsgPl.ObservarCambios([this](const CampoDatos*) {
        if (TablaActualPl == &DataMod->TablaNomAsgPl && !DataMod->TablaNomAsgPl.Vacia())
            color_->Mostrar(LeerColoresFila(DataMod->TablaNomAsgPl));
    });
    // The observers have just been installed, so the first course and the first colours are shown
    // by hand.
    FiltrarCurso();
    MostrarCurso();
    if (!dm.TablaNomAsgPl.Vacia()) color_->Mostrar(LeerColoresFila(dm.TablaNomAsgPl));
    return true;
}

// Signals are blocked because changing the combo's text would otherwise call cbPlantillasChange
// and open the same template again.
void TMarcoPlanti::MostrarAbierta() {
    const QSignalBlocker b(cbPlantillas_);
    if (abierta_.empty())
        cbPlantillas_->setCurrentIndex(-1);
    else
        cbPlantillas_->setCurrentText(L1(abierta_));
}

// All columns of a table are hidden first and then the wanted ones are shown, so a field left out
// of these lists stays out of the grid, such as NIVCUR in TablaAsigCurPl, which FiltrarCurso needs
// but the user does not see.
void TMarcoPlanti::TraducirTitulos() {
    TDataMod& dm = *DataMod;
    auto T = [](const char* clave, const char* porDefecto) { return TextoIdioma(clave, porDefecto); };
    OcultarColumnas(dm.TablaNomAsgPl);
    MostrarColumna(dm.TablaNomAsgPl, "N", T("SNum", "N\xBA"), 4);
    MostrarColumna(dm.TablaNomAsgPl, "ABREV", T("SAbrev", "Abrev"), 10);
    MostrarColumna(dm.TablaNomAsgPl, "ABREV8", T("SAbrevLarga", "Abrev.larga"), 10);
    MostrarColumna(dm.TablaNomAsgPl, "NOMBRE", T("SNombre", "Nombre"), 50);
    MostrarColumna(dm.TablaNomAsgPl, "POND", T("SPond", "Pond."), 5);
    OcultarColumnas(dm.TablaAsigCurPl);
    MostrarColumna(dm.TablaAsigCurPl, "N", T("SNum", "N\xBA"), 4);
    MostrarColumna(dm.TablaAsigCurPl, "ABREV", T("SAsig", "Asig."), 10);
    MostrarColumna(dm.TablaAsigCurPl, "BLOQUE", "Com~Opt", 5);
    MostrarColumna(dm.TablaAsigCurPl, "NHORAS", T("SNHor", "N\xBA~Hor"), 5);
    MostrarColumna(dm.TablaAsigCurPl, "SESIONES", T("SSesiones", "Sesiones"), 28);
    OcultarColumnas(dm.TablaNivCurPl);
    MostrarColumna(dm.TablaNivCurPl, "NIVCUR", "NivCur", 8);
    MostrarColumna(dm.TablaNivCurPl, "NIVEL", T("SNivel", "Nivel"), 5);
    MostrarColumna(dm.TablaNivCurPl, "CURSO", T("SCurso", "Curso"), 5);
}

// The combo is editable, so this runs on each letter typed. Only a text equal to a listed name,
// ignoring case, opens anything: with ESO in the list, typing ES does nothing and eso opens it.
void TMarcoPlanti::cbPlantillasChange(const QString& texto) {
    const std::string nombre = Latin1De(texto);
    bool listada = false;
    for (int i = 0; i < cbPlantillas_->count(); ++i)
        if (IgualesSinMayusculas(Latin1De(cbPlantillas_->itemText(i)), nombre)) listada = true;
    if (!listada) return;
    // A refused template is not shown: the one that was open stays.
    if (!AbrirTablas(nombre)) {
        // The failed attempt has already detached the grids, so the former template is opened
        // again in full and its name put back in the combo.
        if (!abierta_.empty()) AbrirTablas(abierta_);
        MostrarAbierta();
        return;
    }
    // The names are updated only after the tables have opened, so abierta_ keeps a name that can
    // be gone back to.
    abierta_ = nombre;
    CopiarTexto(PlantillaActual, nombre);
    // If the names page was already shown, setCurrentIndex emits nothing, hence the direct call
    // below. Coming from the courses page both happen, and the renumbering simply runs twice.
    pageControl_->setCurrentIndex(0);
    TabNomAsgEnter();
}

// Asks for a name, creates the template, lists it and opens it. Cancelling the input box gives an
// empty name, which ends here like a refused creation.
void TMarcoPlanti::BCrearPlantillaClick() {
    const QString nombre =
        PedirNombre ? PedirNombre(this) : QInputDialog::getText(this, L1(TextoIdioma("SNombre", "Nombre")), QString());
    if (nombre.isEmpty() || !CrearPlantilla(Latin1De(nombre))) return;
    cbPlantillas_->addItem(nombre);
    cbPlantillas_->setCurrentText(nombre);
    // Called directly because setCurrentText emits nothing when the combo already holds this text:
    // a user who typed the name there before creating it would otherwise not see the new template
    // open.
    cbPlantillasChange(nombre);
}

void TMarcoPlanti::TabNomAsgEnter() {
    TablaActualPl = &DataMod->TablaNomAsgPl;
    Renumerar();
}

// Works in two passes. The names are renumbered first and TablaNomAsgPlList refreshed after that,
// so the list reads the new numbers. Then the subjects table becomes the active one and is
// filtered before its own renumbering, so the count runs over the current course alone.
void TMarcoPlanti::TabCursosEnter() {
    TDataMod& dm = *DataMod;
    TablaActualPl = &dm.TablaNomAsgPl;
    Renumerar();
    if (dm.TablaNomAsgPlList.Abierta()) dm.TablaNomAsgPlList.Refrescar();
    TablaActualPl = &dm.TablaAsigCurPl;
    FiltrarCurso();
    Renumerar();
}

// Limits the subjects to the rows whose NIVCUR equals that of the current course. With no courses
// the comparison is with an empty text, so the key of a former course does not linger. It does
// nothing unless both tables are open.
void TMarcoPlanti::FiltrarCurso() {
    TDataMod& dm = *DataMod;
    if (!dm.TablaNivCurPl.Abierta() || !dm.TablaAsigCurPl.Abierta()) return;
    const std::string nivCur = dm.TablaNivCurPl.Vacia() ? std::string() : dm.TablaNivCurPl.Campo("NIVCUR").Texto();
    // The filter is switched off while its condition is replaced and then on again.
    dm.TablaAsigCurPl.FijarFiltrado(false);
    dm.TablaAsigCurPl.FijarFiltro(FiltroDatos::Igual("NIVCUR", nivCur));
    dm.TablaAsigCurPl.FijarFiltrado(true);
}

void TMarcoPlanti::MostrarCurso() {
    TablaDatos& c = DataMod->TablaNivCurPl;
    // A course being inserted into an empty table is the current row too.
    const bool hay = c.Abierta() && (!c.Vacia() || c.Estado() != EstadoTabla::Navegacion);
    editNivel_->setText(hay ? L1(c.Campo("NIVEL").Texto()) : QString());
    editCurso_->setText(hay ? L1(c.Campo("CURSO").Texto()) : QString());
}

// Stores the two edits in the current course. It may run with nothing changed, since leaving an
// edit is enough to trigger it, so the early returns keep it from touching the record without
// need.
void TMarcoPlanti::GrabarCurso() {
    TablaDatos& c = DataMod->TablaNivCurPl;
    // moviendo_ is set while MostrarCurso fills the edits; texts on their way from the table must
    // not be written back to it.
    if (!c.Abierta() || moviendo_) return;
    const std::string nivel = Latin1De(editNivel_->text()), curso = Latin1De(editCurso_->text());
    if (c.Vacia() && nivel.empty() && curso.empty()) return;
    if (c.Estado() == EstadoTabla::Navegacion) {
        // Same texts as the record: no edit is opened, so passing through the edits leaves the row
        // alone.
        if (!c.Vacia() && c.Campo("NIVEL").Texto() == nivel && c.Campo("CURSO").Texto() == curso) return;
        if (!c.Editar()) return;
    }
    // The fields are set even when the record is not stored yet. In an insertion with a level but
    // no course, both values wait in the record, and the call that brings the second one stores
    // it.
    c.Campo("NIVEL").PonerTexto(nivel);
    c.Campo("CURSO").PonerTexto(curso);
    // A new course is stored once it has both; a refused one stays for the user to correct.
    if (c.Estado() == EstadoTabla::Edicion || (!nivel.empty() && !curso.empty())) c.Grabar();
}

// Runs on each notice from the courses table. The filter must follow the new course before
// Renumerar; on the names page Renumerar acts on the names instead, as TablaActualPl says.
void TMarcoPlanti::DatSourceNivCurPlDataChange() {
    TDataMod& dm = *DataMod;
    if (!dm.TablaNivCurPl.Abierta() || !dm.TablaAsigCurPl.Abierta()) return;
    moviendo_ = true;
    MostrarCurso();
    moviendo_ = false;
    FiltrarCurso();
    Renumerar();
}

// Walks the active table in its present order and writes 1, 2, 3 into N: after a deletion, 1, 2, 4
// becomes 1, 2, 3. It does nothing while a row is being edited or inserted, since moving would
// disturb that pending row.
void TMarcoPlanti::Renumerar() {
    TablaDatos* t = TablaActualPl;
    if (!t || !t->Abierta() || t->Estado() != EstadoTabla::Navegacion) return;
    const Marcador m = t->Vacia() ? MarcadorNulo : t->MarcadorActual();
    // From here on there is no early return, only a break, so ActivarControles at the end is
    // reached and the controls are not left disabled.
    t->DesactivarControles();
    int n = 0;
    for (t->Primero(); !t->Fin(); t->Siguiente()) {
        // A refused edit stops the walk. A row that cannot be stored is cancelled and keeps its
        // old N, but its number is used up: if the second of three fails, the third still gets 3.
        if (!t->Editar()) break;
        t->Campo("N").PonerEntero(++n);
        if (!t->Grabar()) t->Cancelar();
    }
    t->FijarIndice("N");
    // The position is restored after the index is set, and only if the bookmark still holds.
    if (m != MarcadorNulo && t->MarcadorValido(m)) t->IrAMarcador(m);
    t->ActivarControles();
}

// The new line takes the number of the row it is inserted at, or 1 in an empty table: on row 3,
// NNuevo is 3. It must be set before Insertar starts the new record.
void TMarcoPlanti::MInsertarClick() {
    TablaDatos* t = TablaActualPl;
    if (!t || !t->Abierta()) return;
    DataMod->NNuevo = t->Vacia() ? 1 : static_cast<int>(t->Campo("N").Entero());
    t->Insertar();
}

// On the courses page this deletes a subject of the current course, not the course, because
// TablaActualPl is the subjects table there.
void TMarcoPlanti::MSuprimirLineaClick() {
    TablaDatos* t = TablaActualPl;
    if (t && t->Abierta() && !t->Vacia()) t->Borrar();
}

// The translation comes after the constructor because it needs the child widgets. On return the
// destructor saves the splitters and closes the template.
void EjecutarMarcoPlanti(QWidget* duenio) {
    TMarcoPlanti v(duenio);
    Principal()->TraducirForm(&v);
    v.exec();
}
