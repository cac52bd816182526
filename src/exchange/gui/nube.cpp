/*
 * Saves, opens or deletes a stored document by its name. Conectar has to follow the constructor:
 * it fills archivos_, on which the table, the row clicks and the limit in Salvar depend. The
 * buttons act on the text of the name field, and a click in the table just copies a name into it.
 * Each exchange with the service has a RelojEspera in a block of its own, so that it is over
 * before the FalloRed it may leave is told.
 */
#include "exchange/gui/nube.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormNube* FormNube = nullptr;

namespace {

std::string NoConecta() {
    return TextoIdioma("SNoConectaNube", "No se puede conectar con la nube");
}

// A failure headed by what could not be done; by the lost connection only
// when the service was never reached.
std::string TextoFallo(const FalloRed& error, const std::string& encabezado) {
    return (error.sinConexion ? NoConecta() : encabezado) + "\n" + error.texto;
}

// An empty failure was told already.
void AvisarFalloNube(const FalloRed& error, const std::string& encabezado) {
    if (!error.texto.empty()) Mensaje(TextoFallo(error, encabezado), TituloAtencion, MB_OK | MB_ICONSTOP);
}

} // namespace

TFormNube::TFormNube(int modo, QWidget* padre) : QDialog(padre), Tag(modo) {
    setObjectName("FormNube");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(620, 383);
    setWindowTitle(modo == 1 ? L1(TextoIdioma("SSalvarEnNube", "Salvar horario en la nube"))
                             : L1(TextoIdioma("SAbrirDesdeNube", "Abrir horario desde la nube")));
    auto* raiz = new QVBoxLayout(this);
    // The row count is fixed here. LlenarListaNube sets cells without adding rows, so the rows
    // past the end of the list stay blank.
    sg_ = new QTableWidget(MaxArchivosNube, 3, this);
    sg_->setObjectName("SG");
    sg_->setHorizontalHeaderLabels(
        {"N\u00ba", L1(TextoIdioma("SHorario", "Horario")), L1(TextoIdioma("SFecha", "Fecha"))});
    sg_->verticalHeader()->hide();
    sg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg_->setSelectionMode(QAbstractItemView::SingleSelection);
    sg_->setColumnWidth(0, 32);
    sg_->setColumnWidth(1, 398);
    sg_->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(sg_, 1);
    // Why the list is empty when the service could not be reached.
    lEstado_ = new QLabel(this);
    lEstado_->setObjectName("LEstado");
    lEstado_->setWordWrap(true);
    lEstado_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lEstado_->setStyleSheet("color: #a00000;");
    lEstado_->hide();
    raiz->addWidget(lEstado_);
    auto* fila = new QHBoxLayout;
    fila->addWidget(Etiqueta(this, "LNombre", "Nombre:"));
    edNombre_ = new QLineEdit(this);
    edNombre_->setObjectName("EdNombre");
    // Outside save mode the name cannot be typed: it is the one Conectar proposes or the one of a
    // clicked row.
    edNombre_->setEnabled(modo == 1);
    fila->addWidget(edNombre_, 1);
    raiz->addLayout(fila);
    auto* botones = new QHBoxLayout;
    bBorrar_ = Boton(this, "BBorrar", "Borrar archivo");
    botones->addWidget(bBorrar_);
    botones->addStretch(1);
    bOK_ = Boton(this, "BOK", "OK");
    auto* bCancel = Boton(this, "BCancel", "Cancelar");
    botones->addWidget(bOK_);
    botones->addWidget(bCancel);
    raiz->addLayout(botones);
    connect(bOK_, &QPushButton::clicked, this, &TFormNube::BOKClick);
    connect(bBorrar_, &QPushButton::clicked, this, &TFormNube::BBorrarClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sg_, &QTableWidget::cellClicked, this, [this](int f, int) { SGClick(f); });
}

void TFormNube::Conectar() {
    FalloRed error;
    {
        RelojEspera reloj;
        conectado_ = ListarNube(archivos_, error);
    }
    if (!conectado_) {
        const std::string sinLista =
            TextoIdioma("SNubeSinLista", "No se ha podido leer la lista de horarios de la nube");
        if (error.sinConexion) setWindowTitle(L1(NoConecta()));
        // The label keeps the reason on view after the message box has been closed.
        lEstado_->setText(L1(TextoFallo(error, sinLista)));
        lEstado_->show();
        AvisarFalloNube(error, sinLista);
        bOK_->hide();
        bBorrar_->hide();
        return;
    }
    // The open document's name without folder and extension is the proposal in both modes, as in
    // "curso/horario.x" giving "horario".
    if (DatosCargados) edNombre_->setText(QStringDeRuta(NombreDeRuta(RutaSinExtension(RutaDocumento))));
    LlenarListaNube();
}

TFormNube::~TFormNube() = default;

void TFormNube::LlenarListaNube() {
    // This removes the cells but keeps rows and headings, so a list that got shorter leaves no old
    // lines behind.
    sg_->clearContents();
    for (int i = 0; i < static_cast<int>(archivos_.size()); ++i) {
        sg_->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        sg_->setItem(i, 1, new QTableWidgetItem(L1(archivos_[i].nombre)));
        sg_->setItem(i, 2, new QTableWidgetItem(L1(archivos_[i].fecha)));
    }
    // Salvar hides the button when the list is full; filling the list brings it back.
    bOK_->show();
}

void TFormNube::SGClick(int fila) {
    // The blank rows can be clicked too: with 3 documents only rows 0 to 2 have an entry in
    // archivos_.
    if (fila >= 0 && fila < static_cast<int>(archivos_.size())) edNombre_->setText(L1(archivos_[fila].nombre));
}

void TFormNube::BOKClick() {
    if (Tag == 1)
        Salvar();
    else
        Abrir();
}

void TFormNube::Salvar() {
    // The limit is checked against the list last read and before the name, so a full list refuses
    // a name that is already in it as well.
    if (static_cast<int>(archivos_.size()) >= MaxArchivosNube) {
        const std::string texto = TextoIdioma("SMaxArchivosNube", "El n\xFAmero m\xE1ximo de archivos es 20.");
        setWindowTitle(L1(texto));
        Mensaje(texto, TituloAtencion, MB_OK | MB_ICONSTOP);
        bOK_->hide();
        return;
    }
    std::string plegado;
    const std::string nombre = NombreNube(Latin1De(edNombre_->text()), &plegado);
    // The name as NombreNube left it goes back into the field before the empty check, so the user
    // sees it even when nothing is sent.
    edNombre_->setText(L1(plegado));
    if (nombre.empty()) return;
    FalloRed error;
    bool ok;
    {
        RelojEspera reloj;
        ok = SalvarEnNube(nombre, error);
    }
    if (!ok) {
        AvisarFalloNube(error, TextoIdioma("SNubeNoSalvado", "No se ha podido salvar el horario en la nube"));
        // The window stays open with its name, and the save can be tried again.
        return;
    }
    MensajeIdioma("SSalvadoEnNube", "Se ha salvado el horario en la nube como %s (copia en este equipo: %s).",
                  TituloInformacion, MB_OK | MB_ICONINFORMATION,
                  {nombre + ".zip", TextoDeRuta(UnirRuta(CarpetaNube(), RutaDeTexto(nombre) + ".dat"))});
    accept();
}

void TFormNube::Abrir() {
    // Folder and extension are dropped, so "curso.zip" in the field asks for "curso". BBorrarClick
    // does the same.
    const std::string nombre = NombreDeRuta(RutaSinExtension(Latin1De(edNombre_->text())));
    if (nombre.empty()) return;
    std::string documento;
    FalloRed error;
    bool ok;
    {
        RelojEspera reloj;
        ok = BajarDeNube(nombre, documento, error);
    }
    if (!ok) {
        AvisarFalloNube(error, TextoIdioma("SNubeNoAbierto", "No se ha podido abrir el horario de la nube"));
        return;
    }
    // Accepting hides this window first: it is set to stay on top and would otherwise cover
    // anything the opening shows. The values used from here on are locals.
    accept();
    AbrirDocumentoElegido(documento);
    // The transfer copy goes once the document it held has opened.
    // The open is done whatever became of the copy: that is what the heading says.
    if (DatosCargados && !BorrarTransferenciaNube(nombre, error))
        Mensaje(TextoIdioma("SNubeCopiaNoBorrada", "El horario se ha abierto, pero no se ha podido borrar su copia de "
                                                   "la carpeta de transferencia de la nube") +
                    "\n" + error.texto,
                TituloAtencion, MB_OK | MB_ICONWARNING);
}

void TFormNube::BBorrarClick() {
    const std::string nombre = NombreDeRuta(RutaSinExtension(Latin1De(edNombre_->text())));
    if (nombre.empty()) return;
    // Any answer but yes leaves everything as it was. The literal is split after \xBF because the
    // E that follows would be read as part of the hex escape.
    if (MensajeIdioma("SEstaSeguro",
                      "\xBF"
                      "Esta usted seguro?.",
                      TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    FalloRed error;
    bool borrado, ok;
    {
        RelojEspera reloj;
        borrado = BorrarDeNube(nombre, error);
        // The list is read again only after a successful deletion. `borrado` then tells the two
        // failures apart: if it is true, the document is gone and just the new list is lacking.
        ok = borrado && ListarNube(archivos_, error);
    }
    if (!ok) {
        AvisarFalloNube(error,
                        borrado ? TextoIdioma("SNubeSinLista", "No se ha podido leer la lista de horarios de la nube")
                                : TextoIdioma("SNubeNoBorrado", "No se ha podido borrar el archivo de la nube"));
        return;
    }
    LlenarListaNube();
    // A deletion ends the window with Accepted, the same result as a save or an open.
    accept();
}
