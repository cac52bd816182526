/*
 * Builds the saved-states window and the backup settings dialog in code, and connects the menu
 * commands that open them. The states window works on the list read from the shell and uses the
 * selected row as index into it, so both must change together. The backup dialog checks the file
 * name before it closes with result 1, and the calling function copies the settings to the globals
 * on that result alone. Connecting the commands also restarts the backup clock and installs the
 * periodic check.
 */
#include "mainwindow/gui/estados.h"

#include "mainwindow/gui/mainform.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/gui/controles.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormEstados::TFormEstados(QWidget* padre) : QDialog(padre) {
    setObjectName("FormEstados");
    setWindowTitle("Estados anteriores");
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Etiqueta(this, "LFechayhora", "Fecha y hora de los archivos conservados"));
    lista_ = new QListWidget(this);
    lista_->setObjectName("ListBoxEstados");
    lista_->setMinimumSize(300, 220);
    QFont fija("Monospace");
    // The style hint makes Qt pick another typewriter font where "Monospace" is not installed, so
    // the lines keep their columns.
    fija.setStyleHint(QFont::TypeWriter);
    lista_->setFont(fija);
    auto* botones = new QHBoxLayout;
    QPushButton* recuperar = Boton(this, "BRecuperar", "Recuperar");
    QPushButton* borrar = Boton(this, "BBorrar", "Borrar");
    QPushButton* todos = Boton(this, "BBorrartodos", "Borrar todos");
    QPushButton* cancelar = Boton(this, "BCancelar", "Cancelar");
    for (QPushButton* b : {recuperar, borrar, todos, cancelar})
        botones->addWidget(b);
    columna->addWidget(lista_);
    columna->addLayout(botones);
    connect(recuperar, &QPushButton::clicked, this, &TFormEstados::BRecuperarClick);
    // A double click does the same as the button, on the row it has just made current.
    connect(lista_, &QListWidget::itemDoubleClicked, this, &TFormEstados::BRecuperarClick);
    connect(borrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
    connect(todos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);
    // Results are 1 for a recovered state and 2 for Cancelar.
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
    Cargar();
}

// Fills the list in the order of estados_, so row i stands for estados_[i]. The first line is
// selected when there is one; with none the current row is -1 and the handlers return at their
// range test.
void TFormEstados::Cargar() {
    lista_->clear();
    estados_ = ListarEstados();
    for (const auto& e : estados_)
        lista_->addItem(QString::fromLatin1(LineaEstado(e)));
    if (!estados_.empty()) lista_->setCurrentRow(0);
}

void TFormEstados::BRecuperarClick() {
    const int fila = lista_->currentRow();
    // A recovery that fails leaves the window open with its list, so another state can be tried.
    if (fila < 0 || fila >= static_cast<int>(estados_.size())) return;
    // The window closes once the state is open: its lines belong to the document it replaced.
    if (RecuperarEstado(estados_[fila])) done(1);
}

// The vector entry and the list line go together to keep the indexes equal: deleting row 1 of
// three leaves old row 2 as row 1 in both. takeItem hands the item over to the caller, hence the
// delete.
void TFormEstados::BBorrarClick() {
    const int fila = lista_->currentRow();
    if (fila < 0 || fila >= static_cast<int>(estados_.size())) return;
    BorrarEstado(estados_[fila]);
    estados_.erase(estados_.begin() + fila);
    delete lista_->takeItem(fila);
}

void TFormEstados::BBorrartodosClick() {
    BorrarTodosEstados();
    estados_.clear();
    lista_->clear();
}

TFormRespaldo::TFormRespaldo(QWidget* padre) : QDialog(padre) {
    setObjectName("FormRespaldo");
    setWindowTitle("Copia de seguridad");
    auto* columna = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    intervalo_ = new QSpinBox(this);
    intervalo_->setObjectName("SpinIntervalo");
    intervalo_->setRange(1, 100);
    // A starting value; MCopiaSeguridadClick replaces it with the current interval before the
    // dialog is shown.
    intervalo_->setValue(10);
    archivo_ = new QLineEdit(this);
    archivo_->setObjectName("EdArchivo");
    archivo_->setMaxLength(LargoRuta - 1);
    archivo_->setMinimumWidth(220);
    campos->addRow(Etiqueta(this, "LIntervalo", "Intervalo (minutos):"), intervalo_);
    campos->addRow(Etiqueta(this, "LNomberArchivo", "Nombre del archivo:"), archivo_);
    auto* botones = new QHBoxLayout;
    QPushButton* ok = Boton(this, "BOK", "OK");
    QPushButton* cancelar = Boton(this, "BCancelar", "Cancelar");
    ok->setDefault(true);
    botones->addStretch();
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    columna->addLayout(campos);
    columna->addLayout(botones);
    // The copy is written in the program folder: a name, never a path, spelt
    // as the file system spells names. A refused name stays in the dialog to
    // be corrected.
    connect(ok, &QPushButton::clicked, this, [this] {
        // The text is converted with RutaDe, as when it is stored, so the name checked is the name
        // kept. An empty name skips both checks and is accepted.
        const std::string nombre = RutaDe(archivo_->text());
        if (!nombre.empty() && !NombreSimple(nombre)) {
            MensajeIdioma("SNombreRespaldoMal",
                          "El nombre de la copia de seguridad es un nombre de archivo, sin \"/\", \"\\\" ni \"..\": %s",
                          TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(nombre)});
            archivo_->setFocus();
            archivo_->selectAll();
            return;
        }
        // A name the copy could never be written under is said now, not at every backup.
        if (const std::string largo =
                nombre.empty() ? std::string() : TextoLargoSalvar(UnirRuta(CarpetaPrograma, nombre + ".DAT"));
            !largo.empty()) {
            // The text TextoLargoSalvar returned is itself the message to show. It was asked about
            // the full path, program folder and ".DAT" included, because a name short enough alone
            // may be too long there.
            Mensaje(largo, TituloAtencion, MB_OK | MB_ICONWARNING);
            archivo_->setFocus();
            archivo_->selectAll();
            return;
        }
        done(1);
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
}

void MRecuperarEstadosAnterioresClick(TMainForm& ventana) {
    TFormEstados estados(&ventana);
    ventana.TraducirForm(&estados);
    estados.exec();
}

void MCopiaSeguridadClick(TMainForm& ventana) {
    TFormRespaldo dialogo(&ventana);
    ventana.TraducirForm(&dialogo);
    // Adding 0.5 before the cut to a whole number rounds to the nearest minute: 2.6 becomes 3 and
    // 2.4 becomes 2. The spin box then holds the value within 1 to 100, so 0.2 shows as 1.
    dialogo.Intervalo()->setValue(static_cast<int>(MinutosRespaldo + 0.5));
    dialogo.Archivo()->setText(QStringDeRuta(NombreRespaldo));
    // Any result but 1 leaves both globals as they were. On acceptance the interval becomes the
    // whole number shown, even if the user did not touch it.
    if (dialogo.exec() != 1) return;
    MinutosRespaldo = dialogo.Intervalo()->value();
    NombreRespaldo = RutaDe(dialogo.Archivo()->text());
}

void ConectarComandosEstados(TMainForm& ventana) {
    ventana.FijarComando("MSalvarestadoactual", [] { SalvarEstadoActual(); });
    ventana.FijarComando("MRecuperarEstadosAnteriores", [&ventana] { MRecuperarEstadosAnterioresClick(ventana); });
    for (const char* n : {"MCopiaSeguridad", "MCopiaSeguridad0"})
        ventana.FijarComando(n, [&ventana] { MCopiaSeguridadClick(ventana); });
    // The clock is restarted before the check that reads it is installed, so the first interval
    // counts from here.
    ReiniciarRelojRespaldo();
    // The window passes in whether it is busy; the lambda captures nothing and reads the shared
    // clock at each call.
    ventana.FijarComprobacionRespaldo([](bool ocupado) { ComprobarRespaldo(RelojDeRespaldo, ocupado); });
}
