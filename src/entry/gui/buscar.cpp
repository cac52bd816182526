/*
 * Searches the active column of the data-entry window's current grid and replaces text there. The
 * click handlers get grid and field from Rejilla and the options from Criterio at the moment of
 * the click, since the user can change grid, column or boxes while this non-modal window stays
 * open. A search moves the table's cursor; a replacement goes through Poner and the grid's model.
 * After either, SeguirCursor and ActivarCampo are called so that the grid follows the table and
 * the searched column is active again.
 */
#include "entry/gui/buscar.h"

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Only builds and connects the widgets. No grid is looked up here, so the window can be created
// before any grid is current.
TFormBuscar::TFormBuscar(TMarcoDatos* marco, QWidget* duenyo) : QDialog(duenyo), marco_(marco) {
    setObjectName(QStringLiteral("FormBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setModal(false);
    auto* raiz = new QVBoxLayout(this);
    auto* textos = new QGridLayout;
    raiz->addLayout(textos);
    LBuscar = new QLabel(QStringLiteral("Buscar:"), this);
    LBuscar->setObjectName(QStringLiteral("LBuscar"));
    TextoBuscar = new QLineEdit(this);
    TextoBuscar->setObjectName(QStringLiteral("TextoBuscar"));
    LReemplazar = new QLabel(QStringLiteral("Reemplazar:"), this);
    LReemplazar->setObjectName(QStringLiteral("LReemplazar"));
    TextoReemplazar = new QLineEdit(this);
    TextoReemplazar->setObjectName(QStringLiteral("TextoReemplazar"));
    LBuscar->setBuddy(TextoBuscar);
    LReemplazar->setBuddy(TextoReemplazar);
    textos->addWidget(LBuscar, 0, 0);
    textos->addWidget(TextoBuscar, 0, 1);
    textos->addWidget(LReemplazar, 1, 0);
    textos->addWidget(TextoReemplazar, 1, 1);
    textos->setColumnStretch(1, 1);

    auto* medio = new QHBoxLayout;
    raiz->addLayout(medio);
    auto* casillas = new QVBoxLayout;
    medio->addLayout(casillas);
    CBPalabraCompleta = new QCheckBox(QStringLiteral("Palabra completa"), this);
    CBPalabraCompleta->setObjectName(QStringLiteral("CBPalabraCompleta"));
    CBMayoMin = new QCheckBox(QString::fromUtf8("May\u00fasculas o min\u00fasculas"), this);
    CBMayoMin->setObjectName(QStringLiteral("CBMayoMin"));
    CBMayoMin->setChecked(true);
    casillas->addWidget(CBPalabraCompleta);
    casillas->addWidget(CBMayoMin);
    casillas->addStretch(1);
    RBDireccion = new QGroupBox(QString::fromUtf8("Direcci\u00f3n"), this);
    RBDireccion->setObjectName(QStringLiteral("RBDireccion"));
    auto* items = new QHBoxLayout(RBDireccion);
    RBArriba = new QRadioButton(QString::fromUtf8("\u2191\u2191"), RBDireccion);
    RBAbajo = new QRadioButton(QString::fromUtf8("\u2193\u2193"), RBDireccion);
    auto* grupo = new QButtonGroup(RBDireccion);
    grupo->addButton(RBArriba, 0);
    grupo->addButton(RBAbajo, 1);
    // A search usually goes on down from the row the user is on.
    RBAbajo->setChecked(true);
    items->addWidget(RBArriba);
    items->addWidget(RBAbajo);
    medio->addWidget(RBDireccion);

    auto* botones = new QHBoxLayout;
    raiz->addLayout(botones);
    BBusca = new QPushButton(QStringLiteral("&Buscar"), this);
    BBusca->setObjectName(QStringLiteral("BBusca"));
    // Enter in a text field presses the default button, so it starts a search rather than a
    // replacement.
    BBusca->setDefault(true);
    BReemplazar = new QPushButton(QStringLiteral("&Reemplazar"), this);
    BReemplazar->setObjectName(QStringLiteral("BReemplazar"));
    BReemplazaTodo = new QPushButton(QStringLiteral("Reemplazar &todo"), this);
    BReemplazaTodo->setObjectName(QStringLiteral("BReemplazaTodo"));
    for (QPushButton* b : {BBusca, BReemplazar, BReemplazaTodo})
        botones->addWidget(b);
    connect(BBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
    connect(BReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
    connect(BReemplazaTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);
    setMinimumWidth(371);
}

// Takes a copy of the options: ReemplazaTodo0Click uses one copy for its whole run, so all its
// rows are tested alike.
CriterioBuscar TFormBuscar::Criterio() const {
    CriterioBuscar c;
    c.Texto = Latin1De(TextoBuscar->text());
    c.PalabraCompleta = CBPalabraCompleta->isChecked();
    c.MayoMin = CBMayoMin->isChecked();
    return c;
}

// campo is filled before the last test, so it can hold a name even when null is returned. Callers
// must go by the pointer.
RejillaEntrada* TFormBuscar::Rejilla(std::string& campo) const {
    // marco_ is a QPointer and becomes null when the data-entry window is destroyed, so a click
    // after that ends here.
    RejillaEntrada* r = marco_ ? marco_->RejillaActual : nullptr;
    if (!r || !r->Tabla() || !r->Modelo() || !r->Tabla()->Abierta()) return nullptr;
    campo = r->CampoActivo();
    return campo.empty() || !r->Tabla()->BuscarCampo(campo) ? nullptr : r;
}

bool TFormBuscar::BuscarSiguiente() {
    std::string campo;
    RejillaEntrada* r = Rejilla(campo);
    if (!r) return false;
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free search function.
    const bool hallado = ::BuscarSiguiente(*r->Tabla(), campo, Criterio(), RBAbajo->isChecked());
    r->SeguirCursor();
    r->ActivarCampo(campo);
    return hallado;
}

void TFormBuscar::FinalLista() {
    Mensaje(TextoIdioma("SFinalLista", "Se ha llegado al final de la lista"), TituloAtencion, MB_OK);
}

// BuscarSiguiente also returns false when Rejilla finds nothing to search, so the end-of-list
// message appears in that case too.
void TFormBuscar::BBuscaClick() {
    if (!BuscarSiguiente()) FinalLista();
}

// Through the grid's model, as a typed value: cut to the field, refused when
// a number field cannot take it, posted at once.
bool TFormBuscar::Poner(RejillaEntrada* rejilla, const std::string& campo, const std::string& valor) {
    ModeloEntrada* m = rejilla->Modelo();
    const int columna = m->ColumnaDeCampo(campo);
    // The value goes to the model's current row, not to a row passed in, so the table must already
    // stand on the row to change.
    const int fila = m->FilaActual();
    if (columna < 0 || fila < 0) return false;
    return m->setData(m->index(fila, columna), QString::fromLatin1(valor.data(), static_cast<qsizetype>(valor.size())),
                      Qt::EditRole);
}

void TFormBuscar::BReemplazarClick() {
    std::string campo;
    RejillaEntrada* r = Rejilla(campo);
    // An empty table has no current record to read the cell from, so the click ends without a
    // message.
    if (!r || r->Tabla()->Vacia()) return;
    const CriterioBuscar c = Criterio();
    const std::string celda = r->Tabla()->Campo(campo).Texto();
    // Only a match is replaced: a row that does not hold one keeps its value.
    if (!::Coincide(celda, c)) {
        BBuscaClick();
        return;
    }
    // The cursor stays on the replaced row. Replacing "aula" by "sala", one click changes the
    // cell; the next finds no match left in it and moves to the following match, which a third
    // click replaces.
    Poner(r, campo, Reemplazado(celda, c, Latin1De(TextoReemplazar->text())));
    r->SeguirCursor();
    r->ActivarCampo(campo);
}

void TFormBuscar::ReemplazaTodo0Click() {
    std::string campo;
    RejillaEntrada* r = Rejilla(campo);
    if (!r) return;
    TablaDatos& t = *r->Tabla();
    const CriterioBuscar c = Criterio();
    const std::string nuevo = Latin1De(TextoReemplazar->text());
    // Remembers the user's row, as the loop moves the table's cursor from match to match.
    const Marcador inicio = t.MarcadorActual();
    // The rows are taken first: a posted row may move in the sort order.
    for (Marcador m : FilasCoincidentes(t, campo, c)) {
        // A bookmark that no longer leads to a row is skipped, and the remaining ones are still
        // handled.
        if (!t.MarcadorValido(m) || !t.IrAMarcador(m)) continue;
        // The cell is read and tested again on arrival, because the posts made since the rows were
        // collected may have changed it.
        const std::string celda = t.Campo(campo).Texto();
        if (!::Coincide(celda, c)) continue;
        // A refused value has been reported: the rest is left as it is.
        if (!Poner(r, campo, Reemplazado(celda, c, nuevo))) break;
    }
    // Also reached after a refused value, so the user returns to the starting row in both cases,
    // provided its bookmark is still valid.
    if (t.MarcadorValido(inicio)) t.IrAMarcador(inicio);
    r->SeguirCursor();
    r->ActivarCampo(campo);
}
