/*
 * Lets the user prepare new rooms or new teachers in a dialog before they are confirmed. The
 * constructor lays out a block scheme on the left and, on the right, a grid over the temporary
 * table chosen by the entity type. The block button gathers the scheme's values and hands them to
 * AnadirBloque, while rows can also be edited one by one through the grid and its navigator. OK
 * calls ConfirmarAnadirEntidades before closing; Cancel closes without that call. The same type
 * value selects the table in every step, so it must stay fixed for the dialog's life.
 */
#include "entrydialogs/gui/anadirentidades.h"

#include "entrydialogs/gui/navegadortabla.h"
#include "model/idioma.h"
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
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

// Builds the widgets for one entity type. The order matters: the editors come first because the
// department callback reads the combo, then the temporary table is opened, and only then is the
// grid attached to it.
TFormAnadirEntidades::TFormAnadirEntidades(TipoAnadir tipo, QWidget* padre) : QDialog(padre), tipo_(tipo) {
    const bool aulas = tipo == TipoAnadir::Aulas;
    setObjectName(aulas ? QStringLiteral("FormAnadirAulas") : QStringLiteral("FormAnadirProfes"));
    setWindowTitle(aulas ? QStringLiteral("Añadir aulas") : QStringLiteral("Añadir profesores"));
    setModal(true);
    auto* capa = new QVBoxLayout(this);
    auto* centro = new QHBoxLayout;
    capa->addLayout(centro, 1);

    // The scheme of a block.
    auto* esquema = new QGridLayout;
    int fila = 0;
    // Adds a label and its editor on the next grid row. The row counter is captured by reference,
    // so the order of the calls is the order on screen, and the counter ends at the first free
    // row, where the block button goes.
    auto campo = [&](const char* etiqueta, const QString& texto, QWidget* editor) {
        QLabel* l = Etiqueta(this, etiqueta, texto);
        l->setBuddy(editor);
        esquema->addWidget(l, fila, 0);
        esquema->addWidget(editor, fila, 1);
        editor->setMinimumWidth(180);
        ++fila;
    };
    edNum_ = new QSpinBox(this);
    edNum_->setObjectName(QStringLiteral("EdNumProf"));
    // The upper limit of 99 keeps the number at two digits, which the abbreviation length below
    // relies on: 8 + 2 = 10 characters. Raising one means lowering the other.
    edNum_->setRange(1, 99);
    edNum_->setValue(5);
    campo("LNumProf", aulas ? QStringLiteral("Número de aulas:") : QStringLiteral("Número de profesores:"), edNum_);
    edAbrev_ = new QLineEdit(this);
    edAbrev_->setObjectName(QStringLiteral("EdAbrevEmpieza"));
    // Two digits of number must still fit the ten characters of an abbreviation.
    edAbrev_->setMaxLength(8);
    campo("LAbrevEmpieza", QStringLiteral("Abreviatura empieza con:"), edAbrev_);
    edNombre_ = new QLineEdit(this);
    edNombre_->setObjectName(QStringLiteral("EdNombreEmpieza"));
    edNombre_->setMaxLength(70);
    campo("LNombreEmpieza", QStringLiteral("Nombre empieza con:"), edNombre_);
    // Building and maximum pupils are created for rooms only, the department combo for teachers
    // only. Code outside this branch must test these pointers before using them.
    if (aulas) {
        edEdificio_ = new QLineEdit(this);
        edEdificio_->setObjectName(QStringLiteral("EdEdificio"));
        edEdificio_->setMaxLength(1);
        campo("LEdificio", QStringLiteral("Edificio:"), edEdificio_);
        edMaxAlum_ = new QSpinBox(this);
        edMaxAlum_->setObjectName(QStringLiteral("EdMaxAlumAula"));
        edMaxAlum_->setRange(0, 500);
        edMaxAlum_->setValue(40);
        campo("LMaxAlumAula", QStringLiteral("Máximo de alumnos por aula: "), edMaxAlum_);
    } else {
        depart_ = new QComboBox(this);
        depart_->setObjectName(QStringLiteral("wwDBLookupDepartProf"));
        depart_->setEditable(true);
        // A department typed by hand stays in the edit field and is not added to the list.
        depart_->setInsertPolicy(QComboBox::NoInsert);
        TablaDatos dep(DataMod->FDConnection, "Depart", "DEP");
        // If the table cannot be opened the list stays empty, but a department can still be typed.
        if (dep.Abrir())
            for (dep.Primero(); !dep.Fin(); dep.Siguiente())
                if (!dep.Campo("DEP").Texto().empty()) depart_->addItem(L1(dep.Campo("DEP").Texto()));
        // The first item added becomes current by itself, so the selection is cleared. This
        // happens before the signal is connected, so the change handler does not run during
        // construction.
        depart_->setCurrentIndex(-1);
        depart_->setEditText(QString());
        campo("LDepartamento", QStringLiteral("Departamento:"), depart_);
        connect(depart_, &QComboBox::currentTextChanged, this, &TFormAnadirEntidades::wwDBLookupDepartProfChange);
    }
    auto* bloque = Boton(this, "BAnadirBloque", QStringLiteral("Añadir este bloque"));
    connect(bloque, &QPushButton::clicked, this, &TFormAnadirEntidades::BAnadirBloqueClick);
    esquema->addWidget(bloque, fila++, 0, 1, 2);
    // The empty row below the button takes the spare height, keeping the fields together at the
    // top.
    esquema->setRowStretch(fila, 1);
    centro->addLayout(esquema);

    edNombre_->setText(aulas ? L1(TextoIdioma("SAula", "Aula")) : L1(TextoIdioma("SProfe", "Profesor")));
    edAbrev_->setText(aulas ? QStringLiteral("Au") : QStringLiteral("Pr"));

    // The scratch rows, a copy of the main table.
    if (!aulas) InstalarDepartamentoProfTemp([this] { return depart_ ? Latin1De(depart_->currentText()) : ""; });
    // The department callback is already installed when the table is opened. It reads the combo at
    // the moment it is called, not a value saved here.
    AbrirAnadirEntidades(tipo_);
    TablaDatos& t = TablaTemporal(tipo_);
    OcultarColumnas(t);
    if (aulas) {
        MostrarColumna(t, "ABREV", "Abrev.", 10);
        MostrarColumna(t, "NOMBRE", "Nombre", 40);
        MostrarColumna(t, "EDIFICIO", "Edif", 4);
        MostrarColumna(t, "MAXALUM", "Max~Alumnos", 8);
        TraducirTitulos();
    } else {
        MostrarColumna(t, "ABREV", "Abrev.", 10);
        MostrarColumna(t, "NOMBRE", "Nombre", 40);
        MostrarColumna(t, "DEPART", "Departamento", 20);
        // The literal is split because "a" is also a hexadecimal digit: written together, the
        // escape would read \xEDa instead of \xED followed by the letter.
        MostrarColumna(t, "MAXHDIA",
                       "Max~Horas D\xED"
                       "a",
                       8);
        MostrarColumna(t, "MINHDIA",
                       "Min~Horas D\xED"
                       "a",
                       8);
    }
    auto* derecha = new QVBoxLayout;
    rejilla_ = new RejillaDatos(this);
    rejilla_->setObjectName(aulas ? QStringLiteral("DBGridAulas") : QStringLiteral("DBGridProfes"));
    rejilla_->FijarTabla(&t);
    rejilla_->AjustarAnchos();
    // Both arguments are ignored, so every cell gets the same background and letter colours.
    rejilla_->FijarColores([](const std::string&, const std::string&, int& fondo, int& letra) {
        fondo = 15790320;
        letra = 0;
        return true;
    });
    auto* nav = new NavegadorTabla("wwDBNavigator1", rejilla_,
                                   {NavegadorTabla::Primero, NavegadorTabla::Anterior, NavegadorTabla::Siguiente,
                                    NavegadorTabla::Ultimo, NavegadorTabla::Insertar, NavegadorTabla::Borrar},
                                   this);
    derecha->addWidget(nav);
    derecha->addWidget(rejilla_, 1);
    centro->addLayout(derecha, 1);

    auto* abajo = new QHBoxLayout;
    QLabel* explica = Etiqueta(
        this, "LExplica",
        aulas ? QStringLiteral("Se pueden añadir bloques de aulas utilizando el esquema de la izquierda o escribir las "
                               "aulas una a una.")
              : QStringLiteral("Se pueden añadir bloques de profesores utilizando el esquema de la izquierda o "
                               "escribir los profesores uno a uno."));
    explica->setWordWrap(true);
    abajo->addWidget(explica, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormAnadirEntidades::BOKClick);
    auto* cancelar = Boton(this, "BCancelar", QStringLiteral("&Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    abajo->addWidget(ok);
    abajo->addWidget(cancelar);
    capa->addLayout(abajo);
    resize(aulas ? 860 : 960, 480);
}

// The grid is a child widget and is destroyed after this body, so it is detached from the table
// first. The department callback captures this dialog and must be removed before the dialog goes;
// the condition matches the one under which it was installed.
TFormAnadirEntidades::~TFormAnadirEntidades() {
    if (rejilla_) rejilla_->FijarTabla(nullptr);
    if (tipo_ == TipoAnadir::Profesores) QuitarDepartamentoProfTemp();
}

// Shows the four room columns again with titles in the current language. It names room columns, so
// the constructor calls it only for rooms.
void TFormAnadirEntidades::TraducirTitulos() {
    TablaDatos& t = TablaTemporal(tipo_);
    MostrarColumna(t, "ABREV", TextoIdioma("SAbrev", "Abrev"), 10);
    MostrarColumna(t, "NOMBRE", TextoIdioma("SNombre", "Nombre"), 40);
    MostrarColumna(t, "MAXALUM",
                   TextoIdioma("SNalum", "N\xBA~"
                                         "Alum"),
                   8);
    MostrarColumna(t, "EDIFICIO", TextoIdioma("SEdif", "Edif"), 4);
}

// Fields whose editor does not exist for this type keep the defaults of BloqueEntidades. The
// dialog stays open, so several blocks can be added in turn.
void TFormAnadirEntidades::BAnadirBloqueClick() {
    BloqueEntidades b;
    b.numero = edNum_->value();
    b.abrev = Latin1De(edAbrev_->text());
    b.nombre = Latin1De(edNombre_->text());
    if (edEdificio_) b.edificio = Latin1De(edEdificio_->text());
    if (edMaxAlum_) b.maxAlum = edMaxAlum_->value();
    if (depart_) b.depart = Latin1De(depart_->currentText());
    AnadirBloque(tipo_, b);
}

void TFormAnadirEntidades::BOKClick() {
    ConfirmarAnadirEntidades(tipo_);
    accept();
}

// Derives both prefixes from the department, replacing whatever was typed in them. With the
// fallback word, "Historia" gives "Hi" and "Profesor Historia"; an empty department gives an empty
// abbreviation and "Profesor " with its trailing space.
void TFormAnadirEntidades::wwDBLookupDepartProfChange(const QString& texto) {
    edAbrev_->setText(texto.left(2));
    edNombre_->setText(L1(TextoIdioma("SProfe", "Profesor")) + QLatin1Char(' ') + texto);
}

// Blocks until the dialog is closed. The result of exec is not needed because BOKClick has already
// confirmed the rows, and the dialog is destroyed on return, which also releases the grid and the
// callback.
void EjecutarAnadirEntidades(TipoAnadir tipo, QWidget* duenio) {
    std::unique_ptr<TFormAnadirEntidades> d;
    if (tipo == TipoAnadir::Aulas)
        d = std::make_unique<TFormAnadirAulas>(duenio);
    else
        d = std::make_unique<TFormAnadirProfes>(duenio);
    Principal()->TraducirForm(d.get());
    d->exec();
}
