/*
 * Keeps edit fields in step with the current row of an entity table, and supplies the button row
 * and search dialog used with them. In FichaEntidad, model signals lead to Leer, which fills the
 * fields, and the end of an edit leads to Escribir, which sends the text back through the model;
 * two flags keep these paths from setting each other off. NavegadorEntidad moves nothing itself
 * and just emits the number of the pressed button. DialogoBusqueda copies the model's rows into a
 * list and reports the chosen row number, leaving the move to its caller.
 */
#include "entry/gui/fichaentidad.h"

#include "entry/gui/rejillaentrada.h"
#include "platform/gui/controles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// DialogoBusqueda copies its labels from here while it is being built, so a change of texts shows
// only in dialogs created later.
TextosIntl wwIntl1;

namespace {

// A widget that is neither a line edit nor a combo box yields an empty text.
QString TextoDe(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

} // namespace

// ---------------------------------------------------------------------------

FichaEntidad::FichaEntidad(ModeloEntrada* modelo, QObject* padre) : QObject(padre), modelo_(modelo) {
    // Without a model nothing is connected; Leer then shows blanks and Escribir returns at once.
    if (!modelo) return;
    connect(modelo, &ModeloTablaDatos::filaActualCambiada, this, &FichaEntidad::Leer);
    connect(modelo, &QAbstractItemModel::modelReset, this, &FichaEntidad::Leer);
    connect(modelo, &QAbstractItemModel::dataChanged, this, &FichaEntidad::Leer);
}

void FichaEntidad::Enlazar(QWidget* editor, const std::string& campo) {
    campos_.emplace_back(editor, campo);
    // The typed length is limited to the field's size. An unknown field gives 0, which means that
    // no limit is set.
    const int largo =
        modelo_ && modelo_->Tabla().BuscarCampo(campo) ? modelo_->Tabla().BuscarCampo(campo)->Tamano() : 0;
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        if (largo > 0) e->setMaxLength(largo);
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo] { Escribir(e, campo); });
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // Only an editable combo box has a line edit; for another kind this pointer is null.
        if (c->lineEdit()) {
            if (largo > 0) c->lineEdit()->setMaxLength(largo);
            connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c, campo] { Escribir(c, campo); });
        }
        // Qt emits activated for a choice made by the user, not for changes made in code, so Leer
        // filling the box does not cause a write.
        connect(c, &QComboBox::activated, this, [this, c, campo] { Escribir(c, campo); });
    }
    Leer();
}

// leyendo_ stops a nested call and also makes Escribir return while the fields are being filled.
// With no valid current row, or a field that the model has no column for, the text stays empty and
// the editor is cleared.
void FichaEntidad::Leer() {
    if (leyendo_) return;
    leyendo_ = true;
    const int fila = modelo_ ? modelo_->FilaActual() : -1;
    for (auto& [w, campo] : campos_) {
        if (!w) continue;
        QString texto;
        if (fila >= 0 && fila < modelo_->rowCount()) {
            const int columna = modelo_->ColumnaDeCampo(campo);
            if (columna >= 0) texto = modelo_->index(fila, columna).data(Qt::EditRole).toString();
        }
        if (auto* e = qobject_cast<QLineEdit*>(w.data())) {
            // Setting an equal text would still move the caret to the end, so it is left alone.
            if (e->text() != texto) e->setText(texto);
        } else if (auto* c = qobject_cast<QComboBox*>(w.data())) {
            if (c->currentText() != texto) c->setEditText(texto);
        }
    }
    leyendo_ = false;
}

// Qt reports the end of an edit on Enter or loss of focus, so a field still being typed in has not
// been written yet. The text goes to the row that is current now, so call this before moving to
// another one. Editors already destroyed are skipped.
void FichaEntidad::EscribirPendientes() {
    for (auto& [w, campo] : campos_)
        if (w) Escribir(w, campo);
}

void FichaEntidad::Escribir(QWidget* editor, const std::string& campo) {
    // A refusal's message takes the focus, which ends the editing again.
    if (leyendo_ || escribiendo_ || !modelo_) return;
    const int fila = modelo_->FilaActual();
    const int columna = modelo_->ColumnaDeCampo(campo);
    if (fila < 0 || fila >= modelo_->rowCount() || columna < 0) return;
    const QModelIndex i = modelo_->index(fila, columna);
    const QString texto = TextoDe(editor);
    // Leaving a field without changing it must not post the row.
    if (texto == i.data(Qt::EditRole).toString()) return;
    // A refused write leaves the stored value, which is shown again.
    escribiendo_ = true;
    const bool bien = modelo_->setData(i, texto);
    escribiendo_ = false;
    if (!bien) Leer();
}

// ---------------------------------------------------------------------------

NavegadorEntidad::NavegadorEntidad(const char* nombre, const std::vector<const char*>& nombres,
                                   const std::vector<QString>& hints, QWidget* padre)
    : QWidget(padre) {
    setObjectName(QString::fromLatin1(nombre));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    // Plain glyphs read the same in every style and language.
    const char* glifos[] = {"|\xE2\x97\x80",
                            "\xE2\x97\x80\xE2\x97\x80",
                            "\xE2\x97\x80",
                            "\xE2\x96\xB6",
                            "\xE2\x96\xB6\xE2\x96\xB6",
                            "\xE2\x96\xB6|",
                            "?",
                            "+",
                            "\xE2\x88\x92"};
    // The index k ties name, glyph, hint and emitted action together: button 3 emits 3, which is
    // Siguiente. Nine is the number of glyphs. A shorter nombres drops the last actions, and Boton
    // must not be asked for those.
    for (std::size_t k = 0; k < nombres.size() && k < 9; ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombres[k]));
        b->setText(QString::fromUtf8(glifos[k]));
        if (k < hints.size()) b->setToolTip(hints[k]);
        b->setMinimumWidth(26);
        b->setAutoRaise(false);
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, k] { emit pulsado(static_cast<int>(k)); });
        botones_.push_back(b);
    }
    fila->addStretch(1);
}

// ---------------------------------------------------------------------------

DialogoBusqueda::DialogoBusqueda(const char* nombre, const QString& titulo, ModeloEntrada* modelo,
                                 std::vector<std::pair<std::string, QString>> campos, QWidget* padre)
    : QDialog(padre), modelo_(modelo), campos_(std::move(campos)) {
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    setMaximumHeight(400);
    auto* capa = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    auto* lPor = new QLabel(L1(wwIntl1.SearchDialog.SearchByLabel), this);
    por_ = new QComboBox(this);
    por_->setObjectName(QStringLiteral("CBBuscarPor"));
    for (const auto& [campo, t] : campos_)
        por_->addItem(t);
    lPor->setBuddy(por_);
    auto* lTexto = new QLabel(L1(wwIntl1.SearchDialog.SearchCharLabel), this);
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("EBuscar"));
    lTexto->setBuddy(texto_);
    rejilla->addWidget(lPor, 0, 0);
    rejilla->addWidget(por_, 0, 1);
    rejilla->addWidget(lTexto, 1, 0);
    rejilla->addWidget(texto_, 1, 1);
    capa->addLayout(rejilla);
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("LBResultados"));
    capa->addWidget(lista_, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    capa->addWidget(botones);
    connect(texto_, &QLineEdit::textChanged, this, &DialogoBusqueda::Buscar);
    // Connected after the combo box is filled and the list exists: adding the first item already
    // changes the index, and Llenar would then use a null lista_.
    connect(por_, &QComboBox::currentIndexChanged, this, [this] {
        Llenar();
        Buscar();
    });
    connect(lista_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    Llenar();
    // List rows and model rows coincide after Llenar, so the model's row number can be used
    // directly. In an empty list row 0 does not exist and nothing becomes current.
    if (modelo_) lista_->setCurrentRow(std::max(modelo_->FilaActual(), 0));
    resize(420, 360);
}

// The rows in the model's order, the searched field first.
void DialogoBusqueda::Llenar() {
    lista_->clear();
    if (!modelo_) return;
    // The index is -1 when no fields were given; it becomes 0 and the size test below then adds no
    // column.
    const int elegido = std::max(por_->currentIndex(), 0);
    std::vector<int> columnas;
    if (elegido < static_cast<int>(campos_.size())) columnas.push_back(modelo_->ColumnaDeCampo(campos_[elegido].first));
    // With three fields and the third chosen, the columns come out in the order 2, 0, 1.
    for (int k = 0; k < static_cast<int>(campos_.size()); ++k)
        if (k != elegido) columnas.push_back(modelo_->ColumnaDeCampo(campos_[k].first));
    for (int f = 0; f < modelo_->rowCount(); ++f) {
        QStringList partes;
        for (int c : columnas)
            partes << (c >= 0 ? modelo_->index(f, c).data(Qt::EditRole).toString() : QString());
        auto* item = new QListWidgetItem(partes.join(QStringLiteral("  \u2014  ")), lista_);
        // Each item carries its model row for FilaElegida and the searched field's text alone for
        // Buscar, so that a match cannot run on into the other fields.
        item->setData(Qt::UserRole, f);
        item->setData(Qt::UserRole + 1, partes.value(0));
    }
}

void DialogoBusqueda::Buscar() {
    const QString buscado = texto_->text();
    // Every text begins with an empty one, so searching for it would throw the selection back to
    // the first row.
    if (buscado.isEmpty()) return;
    // The scan takes the first match from the top and needs no sorted rows: "ma" stops at the
    // first text starting with "Ma" or "MA". Without a match the current row stays as it was.
    for (int k = 0; k < lista_->count(); ++k)
        if (lista_->item(k)->data(Qt::UserRole + 1).toString().startsWith(buscado, Qt::CaseInsensitive)) {
            lista_->setCurrentRow(k);
            return;
        }
}

// The number dates from the last Llenar, so it is right only while the model's rows are unchanged.
// It is returned after Cancel as well, so the caller has to check the dialog's result first.
int DialogoBusqueda::FilaElegida() const {
    QListWidgetItem* i = lista_->currentItem();
    return i ? i->data(Qt::UserRole).toInt() : -1;
}
