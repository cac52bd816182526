/*
 * Lets the user design what one cell of a timetable view contains, working directly on the stored
 * layout. MostrarConfCelda copies the layout into the controls and the drawing surface, and
 * GuardarConfCelda copies them back. A change of model or zoom saves first, then switches, then
 * loads again, so that edits are not lost on the way. The layout is reached through a reference to
 * the caller's pointer, so choosing another model also changes which layout the caller holds.
 * ConfigurarCelda runs the dialog modally and afterwards lays out the window's grid again.
 */
#include "printing/gui/confcelda.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/ventanaprincipal.h"
#include "printing/gui/selecimprimir.h"
#include "printing/gui/superficie.h"
#include "solution/gui/marcosoluc.h"
#include "solution/rejilla.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Returns the same pointer with its concrete type, so a widget can be created, named and assigned
// in a single expression.
template <class T> T* Nombrado(T* w, const char* nombre) {
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// The caption is read as UTF-8 because several captions hold accented letters; the object name is
// plain ASCII.
QCheckBox* Casilla(QWidget* padre, const char* nombre, const char* texto) {
    return Nombrado(new QCheckBox(QString::fromUtf8(texto), padre), nombre);
}

// The range has to be set before any value: a spin box clamps what setValue gives it, and its own
// default range is 0 to 99.
QSpinBox* CampoGiro(QWidget* padre, const char* nombre, int minimo, int maximo) {
    auto* s = Nombrado(new QSpinBox(padre), nombre);
    s->setRange(minimo, maximo);
    return s;
}

bool Marcada(const QCheckBox* c) {
    return c->isChecked();
}

} // namespace

// conf_ binds to the caller's pointer itself, not to a copy of it, so that pointer must outlive
// the dialog. The layout it points to may be null; loading and saving then do nothing.
TFormConfCelda::TFormConfCelda(int vista, RegConfCelda*& confCelda, QWidget* padre)
    : QDialog(padre), vista_(vista), conf_(confCelda), superficie_(NumElementosCelda, false) {
    setObjectName("FormConfCelda");
    // The title stops at "de" on purpose: showEvent adds the word for the view when the dialog is
    // first shown.
    setWindowTitle(QStringLiteral("Configuración de celda de"));
    auto* raiz = new QHBoxLayout(this);

    // Left: the surface with its grid and font controls and the item buttons.
    std::vector<BotonTipo> botones;
    // Item types count from 1 while TiposCelda is indexed from 0, so entry 0 becomes type 1 and
    // entry 20 becomes type 21. TextoTipo below subtracts the one again; both must change
    // together.
    for (int t = 0; t < 21; ++t)
        botones.push_back({t + 1, TiposCelda[t].boton, TiposCelda[t].titulo});
    auto* izquierda = new QVBoxLayout;
    editor_ = new EditorDisenio(superficie_, botones, this);
    editor_->TextoTipo = [](int tipo) { return std::string(TiposCelda[tipo - 1].texto); };
    // Written at once: closing without OK keeps the removal.
    editor_->AlBorrar = [this](int slot) {
        // conf_ is read when the removal happens, not when the handler is installed, so after a
        // change of model the code is cleared in the newly chosen layout. The slot number indexes
        // CodigoCelda directly.
        if (conf_) BorrarCodigo(conf_->CodigoCelda[slot]);
    };
    QPalette azul = editor_->Panel()->palette();
    azul.setColor(QPalette::Window, QColor(0x99, 0xCC, 0xFF));
    editor_->Panel()->setPalette(azul);
    izquierda->addWidget(editor_);
    auto* zoom = Nombrado(new QPushButton(QStringLiteral("Zoom"), this), "BitBtn1");
    izquierda->addWidget(zoom, 0, Qt::AlignRight);
    raiz->addLayout(izquierda, 3);

    // Right: explanation, options, models and the closing buttons.
    auto* derecha = new QVBoxLayout;
    auto* explicacion = Nombrado(new QLabel(QStringLiteral("Pulsar en los botones para seleccionar un elemento.\n"
                                                           "A continuación hacer click en la banda azul para "
                                                           "situar el elemento.\n"
                                                           "Los elementos se pueden cambiar de posición y "
                                                           "redimensionar.\n"
                                                           "Se pueden usar un máximo de 10.\n"
                                                           "La banda azul indica el tamaño de cada línea de una "
                                                           "celda.\n"
                                                           "También se puede redimensionar."),
                                            this),
                                 "LExplicacion");
    explicacion->setWordWrap(true);
    derecha->addWidget(explicacion);
    auto* panel2 = Nombrado(new QWidget(this), "Panel2");
    // Lets eventFilter see the presses that reach the options panel, so that these too end a
    // pending placement.
    panel2->installEventFilter(this);
    auto* opciones = new QGridLayout(panel2);
    spinNLin_ = CampoGiro(panel2, "SpinNLin", 1, 10);
    // With no periods defined nHoras is 0, and the lower bound of 1 keeps the range valid as 1 to
    // 1.
    spinDesde_ = CampoGiro(panel2, "SpinDesde", 1, std::max(nHoras, 1));
    spinHasta_ = CampoGiro(panel2, "SpinHasta", 1, std::max(nHoras, 1));
    opciones->addWidget(new QLabel(QStringLiteral("Número de líneas:"), panel2), 0, 0);
    opciones->addWidget(spinNLin_, 0, 1);
    opciones->addWidget(new QLabel(QStringLiteral("Mostrar desde hora:"), panel2), 1, 0);
    opciones->addWidget(spinDesde_, 1, 1);
    opciones->addWidget(new QLabel(QStringLiteral("hasta hora:"), panel2), 2, 0);
    opciones->addWidget(spinHasta_, 2, 1);
    cbColor_ = Casilla(panel2, "CBColor", "Ver en color");
    cbAcumular_ = Casilla(panel2, "CBAcumularGrupos", "Acumular grupos en una sola línea");
    cbRepetir_ = Casilla(panel2, "CBRepEnCadaCelda", "Escribir en todas las celdas (en sesiones múltiples)");
    cbOcultarHoras_ = Casilla(panel2, "CBOcultarColumnaHoras", "Ocultar la primera columna (horas)");
    // Rows 0 to 2 hold the spin boxes. The four visible check boxes take rows 3 to 6, which leaves
    // row 7 for the font button.
    int fila = 3;
    for (QCheckBox* c : {cbColor_, cbAcumular_, cbRepetir_, cbOcultarHoras_})
        opciones->addWidget(c, fila++, 0, 1, 2);
    // Carried through unchanged, never shown.
    cbLineas_ = Casilla(panel2, "CBLineas", "Dibujar líneas");
    cbComentarios_ = Casilla(panel2, "CBComentarios", "Añadir comentarios");
    cbListaProf_ = Casilla(panel2, "CBListaProf", "Añadir lista de profesores");
    cbUnoSolo_ = Casilla(panel2, "CBUnoSolo", "Un solo horario en cada hoja");
    cbBorrador_ = Casilla(panel2, "CBBorrador", "Borrador");
    for (QCheckBox* c : {cbLineas_, cbComentarios_, cbListaProf_, cbUnoSolo_, cbBorrador_})
        c->hide();
    // The button's own font is where the chosen text font lives while the dialog is open:
    // MostrarConfCelda sets it, the font dialog changes it and GuardarConfCelda reads it back.
    bFuenteTextos_ = Nombrado(new QPushButton(QStringLiteral("&Fuente de otros textos"), panel2), "BFuenteTextos");
    opciones->addWidget(bFuenteTextos_, fila++, 0, 1, 2);
    derecha->addWidget(panel2);

    auto* grupoModelos = Nombrado(new QGroupBox(QStringLiteral("Modelos de celdas"), this), "GBModelos");
    auto* capaModelos = new QHBoxLayout(grupoModelos);
    for (int m = 0; m < 5; ++m) {
        modelos_[m] = new QRadioButton(QStringLiteral("Modelo %1").arg(m + 1), grupoModelos);
        modelos_[m]->setObjectName(QStringLiteral("RBModeloCelda%1").arg(m + 1));
        capaModelos->addWidget(modelos_[m]);
    }
    derecha->addWidget(grupoModelos);
    auto* bDefecto =
        Nombrado(new QPushButton(QStringLiteral("&Valores por defecto (modelo &pequeño)"), this), "BDefecto");
    auto* bOK = Nombrado(new QPushButton(QStringLiteral("&OK"), this), "BOK");
    bOK->setDefault(true);
    derecha->addWidget(bDefecto);
    derecha->addStretch(1);
    derecha->addWidget(bOK);
    raiz->addLayout(derecha, 2);

    connect(bOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(zoom, &QPushButton::clicked, this, [this] { ZoomClick(); });
    connect(bDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
    connect(bFuenteTextos_, &QPushButton::clicked, this, [this] {
        bool bien = false;
        const QFont f = QFontDialog::getFont(&bien, bFuenteTextos_->font(), this);
        if (bien) bFuenteTextos_->setFont(f);
    });
    // Connected to clicked, not toggled, because setChecked emits only the latter. Marking the
    // current model at the end of the constructor therefore does not run ModeloClick.
    for (int m = 0; m < 5; ++m)
        connect(modelos_[m], &QRadioButton::clicked, this, [this, m] { ModeloClick(m); });

    // The zoom must be set before loading, since MostrarConfCelda fills the surface and takes the
    // grid scale from it.
    superficie_.zoom = 1;
    MostrarConfCelda();
    // ModeloCelda keeps one model index per view, so view 1 uses entry 0. A value outside 0 to 4
    // leaves all five buttons unmarked.
    const int modelo = ModeloCelda[vista_ - 1];
    if (modelo >= 0 && modelo < 5) modelos_[modelo]->setChecked(true);
}

PanelDisenio* TFormConfCelda::Panel() const {
    return editor_->Panel();
}

TFormConfCelda::~TFormConfCelda() = default;

// The view's word is added here because ConfigurarCelda translates the form after constructing it,
// and the word must follow the translated title. The "titulado" property keeps a second showing
// from adding it again. For view 2, entry 1 gives "Grupo".
void TFormConfCelda::showEvent(QShowEvent* e) {
    static const struct {
        const char *clave, *defecto;
    } palabras[6] = {{"SProfe", "Profesor"},    {"SGrupo", "Grupo"},   {"SAula", "Aula"},
                     {"SProfes", "Profesores"}, {"SGrupos", "Grupos"}, {"SAulas", "Aulas"}};
    if (vista_ >= 1 && vista_ <= 6 && !property("titulado").toBool()) {
        const auto& p = palabras[vista_ - 1];
        setWindowTitle(windowTitle() + ' ' + QString::fromLatin1(TextoIdioma(p.clave, p.defecto).c_str()));
        setProperty("titulado", true);
    }
    QDialog::showEvent(e);
}

// Loads the current layout into the controls. Whatever the controls held is overwritten, so
// callers that want to keep it call GuardarConfCelda first.
void TFormConfCelda::MostrarConfCelda() {
    if (!conf_) return;
    const RegConfCelda& reg = *conf_;
    // The limits are refreshed before the values because setValue clamps: with nHoras at 6, a
    // stored HoraHasta of 8 appears as 6.
    spinDesde_->setMaximum(std::max(nHoras, 1));
    spinHasta_->setMaximum(std::max(nHoras, 1));
    spinNLin_->setValue(reg.NumLineas);
    spinDesde_->setValue(reg.HoraDesde);
    spinHasta_->setValue(reg.HoraHasta);
    // Only bit 0 of Color belongs to this check box. A value of 3 marks it, a value of 2 does not.
    cbColor_->setChecked(reg.Color & 1);
    cbAcumular_->setChecked(reg.AcumularGrupos);
    cbRepetir_->setChecked(reg.RepetirEnCadaCelda);
    cbOcultarHoras_->setChecked(reg.OcultarColumnaHoras);
    cbLineas_->setChecked(reg.DibujarLineas);
    cbComentarios_->setChecked(reg.AnadirComentarios);
    cbListaProf_->setChecked(reg.AnadirLista);
    cbUnoSolo_->setChecked(reg.UnSoloHorario);
    cbBorrador_->setChecked(reg.Borrador);
    // A check box hidden for this view still holds the value loaded above, so saving writes the
    // same value back.
    const bool profesores = vista_ == VISTA_PROF || vista_ == VISTA_PROFES;
    cbAcumular_->setVisible(profesores);
    cbOcultarHoras_->setVisible(vista_ <= VISTA_AULA);
    // A layout may have no font stored for its other texts; a new default one is then shown.
    const RegFuente* textos = FuenteCelda(reg, RanuraTextos);
    bFuenteTextos_->setFont(FuenteDeRegistro(textos ? *textos : FuenteNueva()));
    MostrarCelda(reg, superficie_);
    // The grid step on screen follows the zoom.
    editor_->escala = superficie_.zoom;
    editor_->TerminarColocacion();
    editor_->Mostrar();
}

// The counterpart of MostrarConfCelda: each field loaded there must be stored here, including
// those whose check boxes are hidden.
void TFormConfCelda::GuardarConfCelda() {
    if (!conf_) return;
    RegConfCelda& reg = *conf_;
    reg.NumLineas = spinNLin_->value();
    reg.HoraDesde = spinDesde_->value();
    reg.HoraHasta = spinHasta_->value();
    reg.DibujarLineas = Marcada(cbLineas_);
    reg.Borrador = Marcada(cbBorrador_);
    // Bit 1 is kept as it was, because the printing side uses it for its own colour choice. Color
    // 2 with the box marked becomes 3, and 3 with it unmarked becomes 2.
    reg.Color = static_cast<uint8_t>((reg.Color & 2) | (Marcada(cbColor_) ? 1 : 0));
    reg.AnadirComentarios = Marcada(cbComentarios_);
    reg.AnadirLista = Marcada(cbListaProf_);
    reg.RepetirEnCadaCelda = Marcada(cbRepetir_);
    reg.OcultarColumnaHoras = Marcada(cbOcultarHoras_);
    reg.UnSoloHorario = Marcada(cbUnoSolo_);
    reg.AcumularGrupos = Marcada(cbAcumular_);
    // A QFont carries no colour, so the colour is taken from the stored record before that record
    // is replaced. Without one, the window text colour is used.
    const RegFuente* antes = FuenteCelda(reg, RanuraTextos);
    CrearFuenteCelda(reg, RanuraTextos, RegFuenteDe(bFuenteTextos_->font(), antes ? antes->Color : ColorTextoVentana));
    // Line size, items and their fonts, divided by the zoom.
    GuardarCelda(superficie_, reg);
}

void TFormConfCelda::mousePressEvent(QMouseEvent* e) {
    editor_->TerminarColocacion();
    QDialog::mousePressEvent(e);
}

// Only observes the press: the event goes on to the base class, so the panel still handles it
// normally.
bool TFormConfCelda::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) editor_->TerminarColocacion();
    return QDialog::eventFilter(objeto, evento);
}

void TFormConfCelda::BOKClick() {
    GuardarConfCelda();
    TMarcoSoluc::RefrescarSolucion();
    accept();
}

// Saving comes first, while conf_ still points to the model being left. Those edits then stay in
// that layout even if the dialog is later closed without OK.
void TFormConfCelda::ModeloClick(int modelo) {
    GuardarConfCelda();
    ModeloCelda[vista_ - 1] = modelo;
    // Assigns through the reference, so the caller's pointer moves to the new model too.
    conf_ = &ConfCeldaDe(vista_, modelo);
    MostrarConfCelda();
}

// The surface holds zoomed measures, and saving divides them by the current zoom. The layout must
// therefore be saved before the factor switches between 1 and 2, then loaded again at the new one.
void TFormConfCelda::ZoomClick() {
    GuardarConfCelda();
    Panel()->setFocus();
    superficie_.zoom = superficie_.zoom == 1 ? 2 : 1;
    MostrarConfCelda();
}

// Unlike the other handlers this does not save first: what the controls hold is dropped and they
// are loaded again at zoom 1. With no model button marked, model 0 is reset.
void TFormConfCelda::BDefectoClick() {
    int modelo = 0;
    for (int m = 0; m < 5; ++m)
        if (modelos_[m]->isChecked()) modelo = m;
    PonerConfCeldaDefecto(vista_, modelo, 1);
    superficie_.zoom = 1;
    MostrarConfCelda();
}

void ConfigurarCelda(TMarcoSoluc& marco) {
    if (marco.Vista < 1 || marco.Vista > 6) return;
    // The dialog receives this pointer by reference, so it is filled in beforehand if the window
    // has no layout yet.
    if (!marco.ConfCelda) marco.ConfCelda = &ConfCeldaDe(marco.Vista, ModeloCelda[marco.Vista - 1]);
    {
        TFormConfCelda dialogo(marco.Vista, marco.ConfCelda, &marco);
        Principal()->TraducirForm(&dialogo);
        dialogo.exec();
    }
    // Done whatever the dialog's result, since a change of model, a zoom or a removal writes to
    // the layouts without waiting for OK.
    marco.ConfCelda = &ConfCeldaDe(marco.Vista, ModeloCelda[marco.Vista - 1]);
    if (marco.RejillaActual) marco.DisponerRejilla(marco.RejillaActual, *marco.ConfCelda);
}
