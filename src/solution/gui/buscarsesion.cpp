/*
 * Builds a modal-style form of six search criteria and hands the typed values back as trimmed
 * text. The constructor creates the four lookup boxes, fills them from the model's lists, adds the
 * duration and type boxes and then sets the translated column titles. An event filter sets those
 * titles again whenever a lookup gains focus. The accessors read the text of the boxes at the
 * moment of the call, so they must be used while the dialog still exists.
 */
#include "solution/gui/buscarsesion.h"

#include "model/idioma.h"
#include "model/textos.h"
#include "platform/gui/controles.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "solution/gui/cajabusqueda.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Set by the constructor and reset by the destructor; the dialog does not own itself through it.
TFormBuscarSesion* FormBuscarSesion = nullptr;

namespace {

// The buffer holds 16 bytes, so maximo has to stay below that to leave a closing zero; the one
// call here passes 4. The text is cut first and trimmed afterwards, so leading spaces count
// towards the limit.
std::string AnsiRecortado(const QString& texto, int maximo) {
    char destino[16] = {};
    AnsiDeWideN(destino, texto.left(maximo).toStdU16String(), maximo);
    return Recortado(destino);
}

} // namespace

TFormBuscarSesion::TFormBuscarSesion(QWidget* duenyo) : QDialog(duenyo) {
    setObjectName("FormBuscarSesion");
    setWindowTitle("Buscar sesion");
    FormBuscarSesion = this;
    auto* raiz = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    raiz->addWidget(panel);
    auto* l = new QVBoxLayout(panel);
    l->addWidget(Etiqueta(panel, "LBuscar", L1("Buscar una sesi\xF3n con las siguientes caracter\xEDsticas:")));
    auto* rejilla = new QGridLayout;
    l->addLayout(rejilla);
    wwDBLookupComboDlgNomAsg = new CajaBusqueda(panel, "wwDBLookupComboDlgNomAsg");
    wwDBLookupComboDlgProfes = new CajaBusqueda(panel, "wwDBLookupComboDlgProfes");
    wwDBLookupComboDlgGrupos = new CajaBusqueda(panel, "wwDBLookupComboDlgGrupos");
    wwDBLookupComboDlgAulas = new CajaBusqueda(panel, "wwDBLookupComboDlgAulas");
    // Every subject name is offered, whatever an earlier list filtered.
    LlenarNombresAsig(wwDBLookupComboDlgNomAsg);
    LlenarProfesores(wwDBLookupComboDlgProfes);
    // Without the shift column the list has ABREV, NIVEL, CURSO and GRUPO.
    LlenarGrupos(wwDBLookupComboDlgGrupos, false);
    LlenarAulas(wwDBLookupComboDlgAulas);
    EdSesion = new QLineEdit(panel);
    EdSesion->setObjectName("EdSesion");
    // The same limit as in Sesion(), so nothing the user can type is cut off there.
    EdSesion->setMaxLength(4);
    wwDBComboBoxTipo = new QComboBox(panel);
    wwDBComboBoxTipo->setObjectName("wwDBComboBoxTipo");
    wwDBComboBoxTipo->setEditable(true);
    wwDBComboBoxTipo->addItems({"G", "B"});
    // Adding items to an empty combo box selects the first one; this returns it to no choice, so
    // that G is not a criterion by default.
    wwDBComboBoxTipo->setCurrentIndex(-1);
    // The pattern takes one capital G or B, or nothing, which leaves the type open.
    wwDBComboBoxTipo->setValidator(new QRegularExpressionValidator(QRegularExpression("[GB]?"), wwDBComboBoxTipo));
    struct Fila {
        const char *etiqueta, *titulo;
        QWidget* caja;
    } const filas[] = {{"LAsig", "Asig:", wwDBLookupComboDlgNomAsg},  {"LProf", "Prof:", wwDBLookupComboDlgProfes},
                       {"LGrup", "Grupo:", wwDBLookupComboDlgGrupos}, {"LAula", "Aula:", wwDBLookupComboDlgAulas},
                       {"LSesion", "Sesi\xF3n:", EdSesion},           {"LTipo", "Tipo:", wwDBComboBoxTipo}};
    // The label and its box share row r, which moves on only after the box is placed. The filter
    // goes on all six boxes, though eventFilter acts on the four lookups alone.
    int r = 0;
    for (const Fila& f : filas) {
        QLabel* e = Etiqueta(panel, f.etiqueta, L1(f.titulo));
        e->setBuddy(f.caja);
        rejilla->addWidget(e, r, 0);
        rejilla->addWidget(f.caja, r++, 1);
        f.caja->installEventFilter(this);
    }
    rejilla->setColumnStretch(1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* ok = new QPushButton("OK", panel);
    ok->setObjectName("BOK");
    ok->setDefault(true);
    auto* cancelar = new QPushButton("Cancelar", panel);
    cancelar->setObjectName("BCancelar");
    // Keeps Enter with the OK button even when this one has the focus.
    cancelar->setAutoDefault(false);
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    l->addLayout(botones);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    wwDBLookupComboDlgNomAsg->FijarTituloLista(TextoIdioma("SListaNomAsig", "Lista de nombres de asignaturas"));
    wwDBLookupComboDlgProfes->FijarTituloLista(TextoIdioma("SListaProf", "Lista de profesores"));
    wwDBLookupComboDlgGrupos->FijarTituloLista(TextoIdioma("SListaGrup", "Lista de grupos"));
    wwDBLookupComboDlgAulas->FijarTituloLista(TextoIdioma("SListaAulas", "Lista de aulas"));
    // The lists were filled with their column keys as titles, so the readable ones are set once
    // here, before any box has had the focus.
    wwDBLookupComboDlgNomAsgEnter();
    wwDBLookupComboDlgProfesEnter();
    wwDBLookupComboDlgGruposEnter();
    wwDBLookupComboDlgAulasEnter();
    Principal()->TraducirForm(this);
}

// A second dialog may have taken over the global pointer, in which case it must stay with that
// one.
TFormBuscarSesion::~TFormBuscarSesion() {
    if (FormBuscarSesion == this) FormBuscarSesion = nullptr;
}

// The event is passed on to the base class after the titles are set, so the box still handles its
// focus as usual.
bool TFormBuscarSesion::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (objeto == wwDBLookupComboDlgNomAsg) wwDBLookupComboDlgNomAsgEnter();
        if (objeto == wwDBLookupComboDlgProfes) wwDBLookupComboDlgProfesEnter();
        if (objeto == wwDBLookupComboDlgGrupos) wwDBLookupComboDlgGruposEnter();
        if (objeto == wwDBLookupComboDlgAulas) wwDBLookupComboDlgAulasEnter();
    }
    return QDialog::eventFilter(objeto, e);
}

namespace {

// Suits the lists whose columns are ABREV and NOMBRE: subject names, teachers and rooms.
void TitulosAbrevNombre(CajaBusqueda* c) {
    c->FijarTitulo("ABREV", TextoIdioma("SAbrev", "Abrev"));
    c->FijarTitulo("NOMBRE", TextoIdioma("SNombre", "Nombre"));
}

} // namespace

void TFormBuscarSesion::wwDBLookupComboDlgNomAsgEnter() {
    TitulosAbrevNombre(wwDBLookupComboDlgNomAsg);
}

void TFormBuscarSesion::wwDBLookupComboDlgProfesEnter() {
    TitulosAbrevNombre(wwDBLookupComboDlgProfes);
}

void TFormBuscarSesion::wwDBLookupComboDlgAulasEnter() {
    TitulosAbrevNombre(wwDBLookupComboDlgAulas);
}

// FijarTitulo passes over a key the list lacks, so the same calls serve a group list with or
// without the shift column.
void TFormBuscarSesion::wwDBLookupComboDlgGruposEnter() {
    CajaBusqueda* c = wwDBLookupComboDlgGrupos;
    c->FijarTitulo("ABREV", TextoIdioma("SAbrev", "Abrev"));
    c->FijarTitulo("TURNO", TextoIdiomaSeccion("ConfCelda", "BTurno", "Turno"));
    c->FijarTitulo("NIVEL", TextoIdioma("SNivel", "Nivel"));
    c->FijarTitulo("CURSO", TextoIdioma("SCurso", "Curso"));
    c->FijarTitulo("GRUPO", TextoIdioma("SGrupo", "Grupo"));
    c->FijarTitulo("DESCRIP", TextoIdioma("SDescripcion", "Descripcion"));
}

// Returns what stands in the edit field, which need not match a row of the list; choosing a row
// puts its abbreviation there. The limit of 10 equals the width read from ABREV when the list is
// filled.
std::string TFormBuscarSesion::Asig() const {
    return wwDBLookupComboDlgNomAsg->Texto(10);
}
std::string TFormBuscarSesion::Prof() const {
    return wwDBLookupComboDlgProfes->Texto(10);
}
std::string TFormBuscarSesion::Grup() const {
    return wwDBLookupComboDlgGrupos->Texto(10);
}
std::string TFormBuscarSesion::Aula() const {
    return wwDBLookupComboDlgAulas->Texto(10);
}
std::string TFormBuscarSesion::Sesion() const {
    return AnsiRecortado(EdSesion->text(), 4);
}
