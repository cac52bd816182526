/*
 * Runs the dialog that composes a group from a template. Choices flow one way: the template fills
 * the course combo, the course places the cursor of TablaNivCurPl, and course, shift and letter
 * give a proposed abbreviation, for which the optional list and the lines in TablaAsigTemp are
 * loaded. The arrow buttons then move subjects between those two, and the optional grid is redrawn
 * from the shared Optativas. Nivel and Curso read whatever row TablaNivCurPl stands on, so the
 * course must be located before they are used.
 */
#include "entrydialogs/gui/anadirgrupo.h"

#include "entrydialogs/anadirgrupo.h"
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

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hides the table's columns first, so that just the listed ones show. A name the table lacks is
// skipped, and the field's own label serves until TraducirTitulos replaces it.
void Columnas(TablaDatos& t, std::initializer_list<std::pair<const char*, int>> visibles) {
    OcultarColumnas(t);
    for (const auto& [c, ancho] : visibles)
        if (CampoDatos* f = t.BuscarCampo(c)) MostrarColumna(t, c, f->Etiqueta(), ancho);
}

// MostrarColumna takes heading and width together, so the field's present width is handed back to
// change the heading alone. A missing field is skipped.
void Titulo(TablaDatos& t, const char* campo, const char* clave, const char* porDefecto) {
    if (CampoDatos* f = t.BuscarCampo(campo)) MostrarColumna(t, campo, TextoIdioma(clave, porDefecto), f->Ancho());
}

QToolButton* Flecha(QWidget* padre, const QString& nombre, const char* texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QString::fromUtf8(texto));
    b->setMinimumWidth(36);
    return b;
}

} // namespace

TFormAnadirGrupo::TFormAnadirGrupo(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FormAnadirGrupo"));
    setWindowTitle(QStringLiteral("Añadir grupo"));
    setModal(true);
    TDataMod& dm = *DataMod;
    auto* capa = new QVBoxLayout(this);

    // Template, course and the group's names.
    auto* arriba = new QGridLayout;
    cbPlantillas_ = new QComboBox(this);
    cbPlantillas_->setObjectName(QStringLiteral("cbPlantillas"));
    cbPlantillas_->setEditable(true);
    cbPlantillas_->setInsertPolicy(QComboBox::NoInsert);
    cbPlantillas_->setMinimumWidth(180);
    nivCur_ = new QComboBox(this);
    nivCur_->setObjectName(QStringLiteral("wwDBLookupComboNivCur"));
    nivCur_->setMinimumWidth(120);
    lnivelcur_ = Etiqueta(this, "lnivelcur", QStringLiteral("----"));
    QFont negrita = lnivelcur_->font();
    negrita.setBold(true);
    lnivelcur_->setFont(negrita);
    edTurno_ = new QLineEdit(this);
    edTurno_->setObjectName(QStringLiteral("EdTurno"));
    edTurno_->setMaxLength(1);
    edGrupo_ = new QLineEdit(this);
    edGrupo_->setObjectName(QStringLiteral("EdGrupo"));
    edGrupo_->setMaxLength(1);
    edAbrev_ = new QLineEdit(this);
    edAbrev_->setObjectName(QStringLiteral("EdAbrev"));
    // A proposal has at most four characters, one each from shift, level, course and letter, so
    // ten leaves room for a longer one typed by hand.
    edAbrev_->setMaxLength(10);
    for (QLineEdit* e : {edTurno_, edGrupo_})
        e->setMaximumWidth(40);
    edAbrev_->setMaximumWidth(110);
    arriba->addWidget(Etiqueta(this, "LPlantillaActual", QStringLiteral("Plantilla actual:")), 0, 0);
    arriba->addWidget(cbPlantillas_, 0, 1);
    arriba->addWidget(Etiqueta(this, "LNivelCurso", QStringLiteral("Nivel/Curso:")), 0, 2);
    arriba->addWidget(nivCur_, 0, 3);
    arriba->addWidget(lnivelcur_, 0, 4);
    arriba->addWidget(Etiqueta(this, "LTurno", QStringLiteral("Turno:")), 1, 0);
    arriba->addWidget(edTurno_, 1, 1);
    arriba->addWidget(Etiqueta(this, "LGrupo", QStringLiteral("Grupo:")), 1, 2);
    arriba->addWidget(edGrupo_, 1, 3);
    arriba->addWidget(Etiqueta(this, "LAbrev", QStringLiteral("Abreviatura:")), 1, 4);
    arriba->addWidget(edAbrev_, 1, 5);
    auto* crear = Boton(this, "BCrearGrupo", QStringLiteral("3 - Crear grupo"));
    arriba->addWidget(crear, 1, 6);
    arriba->setColumnStretch(7, 1);
    capa->addLayout(arriba);
    QLabel* explica =
        Etiqueta(this, "LExplica",
                 QStringLiteral(
                     "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se mostrarán "
                     "las asig optativas a la izquierda y las comunes a la derecha. Ahora puede añadir las asig. "
                     "optativas. 3-Pulse crear grupo"));
    explica->setWordWrap(true);
    capa->addWidget(explica);

    // The optional list, the arrows, the group's lines and the groups.
    auto* centro = new QHBoxLayout;
    auto* izq = new QVBoxLayout;
    izq->addWidget(Etiqueta(this, "Label1", QStringLiteral("Optativas")));
    optativas_ = new QTableWidget(FilasOptativas, 2, this);
    optativas_->setObjectName(QStringLiteral("SGOptativas"));
    optativas_->horizontalHeader()->hide();
    optativas_->verticalHeader()->hide();
    optativas_->setColumnWidth(0, 60);
    optativas_->setColumnWidth(1, 200);
    optativas_->verticalHeader()->setDefaultSectionSize(18);
    optativas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    optativas_->setSelectionBehavior(QAbstractItemView::SelectRows);
    optativas_->setSelectionMode(QAbstractItemView::SingleSelection);
    optativas_->setMinimumWidth(280);
    izq->addWidget(optativas_, 1);
    centro->addLayout(izq);
    auto* flechas = new QVBoxLayout;
    flechas->addStretch(1);
    QToolButton* der = Flecha(this, QStringLiteral("SBDer"), "\xE2\x96\xB6");
    QToolButton* derTodo = Flecha(this, QStringLiteral("SBDerTodo"), "\xE2\x96\xB6\xE2\x96\xB6");
    QToolButton* izqUno = Flecha(this, QStringLiteral("SBIzq"), "\xE2\x97\x80");
    QToolButton* izqTodo = Flecha(this, QStringLiteral("SIzqTodo"), "\xE2\x97\x80\xE2\x97\x80");
    for (QToolButton* b : {der, derTodo, izqUno, izqTodo})
        flechas->addWidget(b);
    flechas->addStretch(1);
    centro->addLayout(flechas);

    TablaDatos& temp = dm.TablaAsigTemp;
    if (!temp.Abierta()) temp.Abrir();
    Columnas(temp, {{"ASIG", 10}, {"PROF", 10}, {"NHORAS", 7}, {"SESI", 20}});
    auto* medio = new QVBoxLayout;
    medio->addWidget(Etiqueta(this, "Label2", QStringLiteral("Asignaturas del grupo")));
    lineas_ = new RejillaDatos(this);
    lineas_->setObjectName(QStringLiteral("DBGridAsigGrup"));
    lineas_->FijarTabla(&temp);
    // A Qt view does not own its delegate, so the grid is made its parent and frees it.
    lineas_->setItemDelegate(new DelegadoSesiones(lineas_));
    medio->addWidget(new NavegadorTabla("wwDBNavigator1", lineas_,
                                        {NavegadorTabla::Primero, NavegadorTabla::Anterior, NavegadorTabla::Siguiente,
                                         NavegadorTabla::Ultimo, NavegadorTabla::Insertar, NavegadorTabla::Borrar},
                                        this));
    medio->addWidget(lineas_, 1);
    centro->addLayout(medio, 1);

    // The dialog owns this table object over Grup, so the list has its own cursor. The delete hook
    // is set before the table opens and a row can be deleted.
    tablaGrup2_ = std::make_unique<TablaDatos>(dm.FDConnection, "Grup", "N");
    tablaGrup2_->AntesDeBorrar = AntesDeBorrarGrupo;
    tablaGrup2_->Abrir();
    Columnas(*tablaGrup2_, {{"ABREV", 8}, {"TURNO", 2}, {"NIVEL", 5}, {"CURSO", 4}, {"GRUPO", 4}});
    auto* derecha = new QVBoxLayout;
    QLabel* creados = Etiqueta(this, "Label3", QStringLiteral("Grupos creados"));
    creados->setAlignment(Qt::AlignRight);
    derecha->addWidget(creados);
    grupos_ = new RejillaDatos(this);
    grupos_->setObjectName(QStringLiteral("wwDBGridGrupos"));
    grupos_->FijarTabla(tablaGrup2_.get());
    grupos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grupos_->setMinimumWidth(260);
    derecha->addWidget(new NavegadorTabla("wwDBNavigator2", grupos_,
                                          {NavegadorTabla::Primero, NavegadorTabla::Anterior, NavegadorTabla::Siguiente,
                                           NavegadorTabla::Ultimo, NavegadorTabla::Borrar},
                                          this));
    derecha->addWidget(grupos_, 1);
    centro->addLayout(derecha);
    capa->addLayout(centro, 1);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    auto* salir = Boton(this, "BSalir", QStringLiteral("&Salir"));
    abajo->addWidget(salir);
    capa->addLayout(abajo);

    TraducirTitulos();
    lineas_->AjustarAnchos();
    grupos_->AjustarAnchos();

    // Connected only now, so that building the widgets sets off no handler, yet before the
    // template is chosen, since setCurrentText below relies on the signal to call
    // cbPlantillasChange.
    connect(cbPlantillas_, &QComboBox::currentTextChanged, this, &TFormAnadirGrupo::cbPlantillasChange);
    connect(nivCur_, &QComboBox::currentTextChanged, this, &TFormAnadirGrupo::wwDBLookupComboNivCurChange);
    connect(edGrupo_, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdGrupoChange);
    connect(edAbrev_, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdAbrevChange);
    connect(der, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerClick);
    connect(derTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerTodoClick);
    connect(izqUno, &QToolButton::clicked, this, &TFormAnadirGrupo::SBIzqClick);
    connect(izqTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SIzqTodoClick);
    connect(grupos_, &QAbstractItemView::clicked, this, &TFormAnadirGrupo::wwDBGridGruposRowChanged);
    connect(crear, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    // The current template, else the first listed that opens.
    AbrirAnadirGrupo();
    tablaGrup2_->Refrescar();
    const std::vector<std::string> plantillas = ListarPlantillas();
    const std::string elegida = AbrirPlantillaInicial(plantillas, {&DataMod->TablaNivCurPl});
    {
        // The first item added to an empty combo becomes current, which would open that template.
        // Signals are held back while the list fills, and index -1 then clears the text so that
        // the choice below counts as a change.
        const QSignalBlocker b(cbPlantillas_);
        for (const std::string& p : plantillas)
            cbPlantillas_->addItem(L1(p));
        cbPlantillas_->setCurrentIndex(-1);
    }
    cbPlantillas_->setCurrentText(L1(elegida));
    // With no template chosen the text stays empty and no signal is sent, so the handler is called
    // directly to reset the course combo and the label.
    if (elegida.empty()) cbPlantillasChange(QString());
    // The dialog opens with the first course chosen and its lists loaded for
    // the abbreviation proposed, as a course chosen afterwards would be.
    MostrarListas();
    resize(1000, 560);
}

// The grids are child widgets, destroyed by the base class after the member tablaGrup2_ has gone.
// They are detached first, or they would be left pointing at a destroyed table.
TFormAnadirGrupo::~TFormAnadirGrupo() {
    if (lineas_) lineas_->FijarTabla(nullptr);
    if (grupos_) grupos_->FijarTabla(nullptr);
    CerrarPlantilla();
}

// Reads the current row of TablaNivCurPl, not the combo's text, so it follows the last Localizar.
// A closed or empty table gives an empty string, which callers can join without a check.
std::string TFormAnadirGrupo::Nivel() const {
    TablaDatos& c = DataMod->TablaNivCurPl;
    return c.Abierta() && !c.Vacia() ? c.Campo("NIVEL").Texto() : std::string();
}

std::string TFormAnadirGrupo::Curso() const {
    TablaDatos& c = DataMod->TablaNivCurPl;
    return c.Abierta() && !c.Vacia() ? c.Campo("CURSO").Texto() : std::string();
}

void TFormAnadirGrupo::TraducirTitulos() {
    TablaDatos& t = DataMod->TablaAsigTemp;
    Titulo(t, "ASIG", "SAsig", "Asig.");
    Titulo(t, "PROF", "SProf", "Prof.");
    Titulo(t, "NHORAS", "SNHor", "N\xBA~Hor");
    Titulo(t, "SESI", "SSesiones", "Sesiones");
    Titulo(*tablaGrup2_, "ABREV", "SAbrev", "Abrev");
    Titulo(*tablaGrup2_, "TURNO", "STurno", "T");
    Titulo(*tablaGrup2_, "NIVEL", "SNivel", "Nivel");
    Titulo(*tablaGrup2_, "CURSO", "SCurso", "Curso");
    Titulo(*tablaGrup2_, "GRUPO", "SGrupo", "Grupo");
}

// Redraws the whole fixed grid from Optativas. With three subjects, rows 0 to 2 get their texts
// and the rows from 3 on are blanked, which wipes what a longer list left. Subjects beyond
// FilasOptativas are not shown.
void TFormAnadirGrupo::MostrarListas() {
    for (int f = 0; f < FilasOptativas; ++f)
        for (int c = 0; c < 2; ++c) {
            const std::size_t i = static_cast<std::size_t>(f);
            const std::string texto = i < Optativas.size() ? (c ? Optativas[i].second : Optativas[i].first) : "";
            QTableWidgetItem* item = optativas_->item(f, c);
            if (!item) optativas_->setItem(f, c, item = new QTableWidgetItem);
            item->setText(L1(texto));
        }
    // The first row is chosen only when none is current, so the selection stays in place after a
    // move.
    if (!Optativas.empty() && optativas_->currentRow() < 0) optativas_->setCurrentCell(0, 0);
}

void TFormAnadirGrupo::cbPlantillasChange(const QString& texto) {
    TDataMod& dm = *DataMod;
    AbrirPlantilla(Latin1De(texto), {&dm.TablaNivCurPl});
    // Held to the end of the method. Otherwise the first addItem would call the course handler,
    // whose Localizar would move the cursor of the very table the loop is walking.
    const QSignalBlocker b(nivCur_);
    nivCur_->clear();
    TablaDatos& c = dm.TablaNivCurPl;
    if (c.Abierta())
        for (c.Primero(); !c.Fin(); c.Siguiente())
            nivCur_->addItem(L1(c.Campo("NIVCUR").Texto()));
    // The loop ends past the last row; the cursor returns to the course that index 0 shows.
    if (c.Abierta()) c.Primero();
    nivCur_->setCurrentIndex(nivCur_->count() ? 0 : -1);
    VaciarListas();
    // The blocker is still active, so the course handler is called by hand, once, with the final
    // text.
    wwDBLookupComboNivCurChange(nivCur_->currentText());
}

// Localizar must come first, since the label and the proposal both read the row it finds. An empty
// text moves nothing and shows the dashes. The proposal is then rebuilt, because level and course
// are part of it.
void TFormAnadirGrupo::wwDBLookupComboNivCurChange(const QString& texto) {
    TablaDatos& c = DataMod->TablaNivCurPl;
    if (c.Abierta() && !texto.isEmpty()) c.Localizar("NIVCUR", Latin1De(texto));
    const bool hay = c.Abierta() && !c.Vacia() && !texto.isEmpty();
    lnivelcur_->setText(hay ? L1(Nivel() + " " + Curso()) : QStringLiteral("----"));
    EdGrupoChange();
}

// Joins the first characters of shift, level and course with the group letter: shift M, level ESO,
// course 2 and letter A give ME2A. An empty part adds nothing, so without a shift the result is
// E2A.
void TFormAnadirGrupo::EdGrupoChange() {
    // The proposal takes the group letter too: without it every group of a
    // course would get one abbreviation, and each would replace the last.
    auto primera = [](const std::string& s) { return s.empty() ? std::string() : s.substr(0, 1); };
    const std::string propuesta =
        Latin1De(edTurno_->text()).substr(0, 1) + primera(Nivel()) + primera(Curso()) + Latin1De(edGrupo_->text());
    // The flag makes EdAbrevChange ignore the signal from setText. The direct call below then
    // loads the lists once, even when the proposal equals the old text and no signal is sent.
    cargando_ = true;
    edAbrev_->setText(L1(propuesta));
    cargando_ = false;
    EdAbrevChange();
}

// The shared abbreviation and course are set before the lists are loaded. Each edit by hand comes
// through here, so the lists follow the typing.
void TFormAnadirGrupo::EdAbrevChange() {
    if (cargando_) return;
    AbrevGrupoActual = Latin1De(edAbrev_->text());
    NivCurActual = Nivel() + Curso();
    CargarListas(Latin1De(nivCur_->currentText()), AbrevGrupoActual);
    MostrarListas();
}

void TFormAnadirGrupo::SBDerClick() {
    if (MoverDerecha(optativas_->currentRow(), Latin1De(nivCur_->currentText()))) MostrarListas();
}

void TFormAnadirGrupo::SBDerTodoClick() {
    // Row 0 is asked for each time: the loop counts on every successful move bringing the next
    // subject to the front, and on a false result to end.
    while (MoverDerecha(0, Latin1De(nivCur_->currentText()))) {
    }
    MostrarListas();
}

void TFormAnadirGrupo::SBIzqClick() {
    if (MoverIzquierda()) MostrarListas();
}

void TFormAnadirGrupo::SIzqTodoClick() {
    // MoverIzquierda takes no row, so the cursor is set on the first line before the loop; the
    // single arrow starts from wherever the cursor stands.
    DataMod->TablaAsigTemp.Primero();
    while (MoverIzquierda()) {
    }
    MostrarListas();
}

// Loads an existing group into the fields. The abbreviation is written after the letter because a
// changed letter runs EdGrupoChange, which puts a proposal in that field. The shared values are
// set last, from the group's own row, so that they are the ones that stay.
void TFormAnadirGrupo::wwDBGridGruposRowChanged() {
    TablaDatos& g = *tablaGrup2_;
    if (g.Vacia()) return;
    const std::string abrev = g.Campo("ABREV").Texto();
    cargando_ = true;
    edTurno_->setText(L1(g.Campo("TURNO").Texto()));
    edGrupo_->setText(L1(g.Campo("GRUPO").Texto()));
    edAbrev_->setText(L1(abrev));
    cargando_ = false;
    AbrevGrupoActual = abrev;
    NivCurActual = g.Campo("NIVEL").Texto() + g.Campo("CURSO").Texto();
    CargarListas(Latin1De(nivCur_->currentText()), abrev);
    MostrarListas();
}

void TFormAnadirGrupo::BCrearGrupoClick() {
    // The order is shift, letter, abbreviation, level, course. The last two come from the
    // template's current row, not from the label.
    CrearGrupo({Latin1De(edTurno_->text()), Latin1De(edGrupo_->text()), Latin1De(edAbrev_->text()), Nivel(), Curso()});
    tablaGrup2_->Refrescar();
    DataMod->TablaAsigTemp.Primero();
}

// The dialog lives on the stack, so its destructor detaches the grids and closes the template as
// soon as exec has returned.
void EjecutarAnadirGrupo(QWidget* duenio) {
    TFormAnadirGrupo d(duenio);
    Principal()->TraducirForm(&d);
    d.exec();
}
