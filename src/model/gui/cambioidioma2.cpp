/*
 * Dialog that switches the program's language and edits the texts of a language file one section
 * at a time. The table rows belong to the pair rutaIdioma_ and seccionActual_, so each handler
 * that replaces the rows or that pair first calls GuardarYRetraducir, which writes the rows back
 * and retranslates the open windows. Choosing a section reloads the table, while choosing a
 * language empties it and refills the section list. Leaving goes through reject, which saves the
 * rows and the language setting before closing.
 */
#include "model/gui/cambioidioma2.h"

#include "model/cambioidioma.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/gui/controles.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

TFormCambioIdioma2* FormCambioIdioma2 = nullptr;

namespace {

// Table text goes back to Latin-1 bytes, the reverse of the L1 calls that fill the cells.
std::string DeQt(const QString& s) {
    return Latin1DeUtf16(s.toStdU16String());
}
// Language names are also file names, so they are converted as paths and not with L1 like the
// section texts.
QString NombreArchivo(const std::string& s) {
    return QStringDeRuta(s);
}

} // namespace

// Builds the widgets, connects them and finally calls FormCreate to fill the lists; the table
// stays empty until a section is chosen.
TFormCambioIdioma2::TFormCambioIdioma2(QWidget* padre) : QDialog(padre) {
    setObjectName("FormCambioIdioma2");
    setWindowTitle("Cambio de idioma");
    FormCambioIdioma2 = this;
    auto* raiz = new QVBoxLayout(this);

    auto* actual = new QHBoxLayout;
    actual->addWidget(Etiqueta(this, "LabIdiomaActual", "Idioma actual: "));
    labIdioma_ = Etiqueta(this, "labIdioma", "");
    QFont negrita = labIdioma_->font();
    negrita.setBold(true);
    labIdioma_->setFont(negrita);
    actual->addWidget(labIdioma_, 1);
    raiz->addLayout(actual);

    raiz->addWidget(Etiqueta(this, "LabCambiarIdioma", "Para cambiar a otro idioma, despliege la siguiente lista:"));
    idiomas_ = new QComboBox(this);
    idiomas_->setObjectName("ComboBoxIdiomas");
    raiz->addWidget(idiomas_);
    raiz->addWidget(Etiqueta(this, "LabSeccion", "Seleccione la seccion (pantalla) cuyos textos quiere cambiar:"));
    secciones_ = new QComboBox(this);
    secciones_->setObjectName("ComboBoxSecciones");
    secciones_->setMaxVisibleItems(20);
    raiz->addWidget(secciones_);

    editor_ = new QTableWidget(0, 2, this);
    editor_->setObjectName("ValueListEditor1");
    editor_->verticalHeader()->hide();
    editor_->verticalHeader()->setDefaultSectionSize(editor_->fontMetrics().height() + 8);
    editor_->horizontalHeader()->setStretchLastSection(true);
    editor_->setColumnWidth(0, 200);
    editor_->setSelectionMode(QAbstractItemView::SingleSelection);
    editor_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    raiz->addWidget(editor_, 1);

    auto* botones = new QHBoxLayout;
    auto* recuperar = new QPushButton(QString::fromUtf8("&Recuperar línea"), this);
    recuperar->setObjectName("BRecuperar");
    // Keeps Enter from pressing this button in the dialog, where it would replace the text of the
    // current row.
    recuperar->setAutoDefault(false);
    auto* salir = new QPushButton("&Salir", this);
    salir->setObjectName("BSalir");
    salir->setAutoDefault(false);
    botones->addWidget(recuperar);
    botones->addStretch();
    botones->addWidget(salir);
    raiz->addLayout(botones);
    resize(620, 520);

    TitulosColumnas();
    // activated fires only on a choice by the user, so the setCurrentIndex calls in
    // LlenarSecciones and MostrarIdioma do not start a save and reload.
    connect(secciones_, &QComboBox::activated, this, &TFormCambioIdioma2::ComboBoxSeccionesChange);
    connect(idiomas_, &QComboBox::activated, this, &TFormCambioIdioma2::ComboBoxIdiomasChange);
    connect(recuperar, &QPushButton::clicked, this, &TFormCambioIdioma2::BRecuperarClick);
    // The modal result is Cancel: leaving goes through reject().
    connect(salir, &QPushButton::clicked, this, &TFormCambioIdioma2::reject);
    FormCreate();
}

TFormCambioIdioma2::~TFormCambioIdioma2() {
    if (FormCambioIdioma2 == this) FormCambioIdioma2 = nullptr;
}

// Called again after each retranslation, so that the headings follow the language in use.
void TFormCambioIdioma2::TitulosColumnas() {
    editor_->setHorizontalHeaderLabels({L1(TextoIdioma("SElemento", "Elemento")), L1(TextoIdioma("STexto", "Texto"))});
}

// Lists the sections of the file at rutaIdioma_, which must be set beforehand. Each item keeps the
// original bytes as its data, so the lookup key does not depend on the displayed text. Index -1
// leaves no section selected.
void TFormCambioIdioma2::LlenarSecciones() {
    secciones_->clear();
    for (const std::string& s : SeccionesIdioma(rutaIdioma_))
        secciones_->addItem(L1(s), QByteArray::fromStdString(s));
    secciones_->setCurrentIndex(-1);
}

void TFormCambioIdioma2::MostrarIdioma() {
    labIdioma_->setText(NombreArchivo(IdiomaActual));
    // findData gives -1 when the current language is not in the list; the combo then has no
    // selection and shows the placeholder.
    const int i = idiomas_->findData(QByteArray(IdiomaActual));
    idiomas_->setCurrentIndex(i);
    // A language whose file is missing is still named.
    idiomas_->setPlaceholderText(NombreArchivo(IdiomaActual));
}

// The path comes first because LlenarSecciones reads from it, and the languages are listed before
// MostrarIdioma searches them.
void TFormCambioIdioma2::FormCreate() {
    rutaIdioma_ = RutaIdioma(CarpetaPrograma, IdiomaActual);
    LlenarSecciones();
    idiomas_->clear();
    for (const std::string& n : IdiomasDisponibles(CarpetaPrograma))
        idiomas_->addItem(NombreArchivo(n), QByteArray::fromStdString(n));
    MostrarIdioma();
}

// Text still being typed is not yet in the table item, so callers run this before they read or
// replace cells. The current cell is put back afterwards.
void TFormCambioIdioma2::CerrarEdicion() {
    // Moving the current cell commits the text of an open cell editor.
    const QModelIndex actual = editor_->currentIndex();
    editor_->setCurrentIndex(QModelIndex());
    editor_->setCurrentIndex(actual);
}

// Commits the open edit, writes the rows to the section they came from, then retranslates this
// dialog, its headings and the other windows. The order matters: the retranslation comes after the
// write so that it can pick up the new texts. A failed write is reported and the retranslation
// still runs.
void TFormCambioIdioma2::GuardarYRetraducir() {
    CerrarEdicion();
    std::vector<LineaIdioma> filas;
    for (int f = 0; f < editor_->rowCount(); ++f) {
        const QTableWidgetItem* clave = editor_->item(f, 0);
        const QTableWidgetItem* texto = editor_->item(f, 1);
        // A row without a key item cannot be matched to a line of the file and is left out; a
        // missing text item is stored as an empty text.
        if (!clave) continue;
        filas.push_back({clave->data(Qt::UserRole).toByteArray().toStdString(), texto ? DeQt(texto->text()) : ""});
    }
    if (!GuardarLineasIdioma(rutaIdioma_, seccionActual_, filas))
        MensajeIdioma("SErrorGuardarTextos", "No se pueden guardar los textos en %s.", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {TextoDeRuta(rutaIdioma_)});
    Principal()->TraducirForm(this);
    TitulosColumnas();
    Principal()->RetraducirVentanas();
    RecargarTextosIdioma();
}

// Saves under the old seccionActual_ before changing it; in the opposite order the rows on screen
// would be written into the newly chosen section.
void TFormCambioIdioma2::ComboBoxSeccionesChange() {
    GuardarYRetraducir();
    seccionActual_ = secciones_->currentData().toByteArray().toStdString();
    editor_->setRowCount(0);
    for (const LineaIdioma& l : LineasIdioma(rutaIdioma_, seccionActual_)) {
        const int f = editor_->rowCount();
        editor_->insertRow(f);
        auto* clave = new QTableWidgetItem(L1(l.clave));
        // The key's original bytes travel with the item, and saving reads them from here instead
        // of converting the visible text back.
        clave->setData(Qt::UserRole, QByteArray::fromStdString(l.clave));
        // Without the editable flag the key column is read-only; only the text column can be
        // changed.
        clave->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        editor_->setItem(f, 0, clave);
        editor_->setItem(f, 1, new QTableWidgetItem(L1(l.valor)));
    }
}

void TFormCambioIdioma2::ComboBoxIdiomasChange() {
    const std::string nombre = idiomas_->currentData().toByteArray().toStdString();
    // The rows shown belong to the language being left.
    GuardarYRetraducir();
    // With an unusable name the language stays as it was and the combo returns to it, though the
    // edits have already been saved.
    if (!NombreIdiomaValido(nombre)) {
        MostrarIdioma();
        return;
    }
    CerrarArchivoIdioma();
    // Must precede the last GuardarYRetraducir: rutaIdioma_ points to the new language by then,
    // and rows left here would be written into its file.
    editor_->setRowCount(0);
    CambiarIdioma(nombre);
    rutaIdioma_ = RutaIdioma(CarpetaPrograma, IdiomaActual);
    MostrarIdioma();
    LlenarSecciones();
    // With the table empty this call has no rows to carry over; it is here to retranslate the
    // windows into the new language.
    GuardarYRetraducir();
}

// Puts the original text of the current row back into its cell. The file is not touched until the
// next GuardarYRetraducir, so a further edit can still replace it.
void TFormCambioIdioma2::BRecuperarClick() {
    // An editor left open could later commit its text over the recovered one.
    CerrarEdicion();
    const int f = editor_->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is recovered.
    const QTableWidgetItem* clave = f >= 0 ? editor_->item(f, 0) : nullptr;
    if (!clave) return;
    const std::string texto =
        TextoOriginalIdioma(seccionActual_, clave->data(Qt::UserRole).toByteArray().toStdString());
    if (QTableWidgetItem* celda = editor_->item(f, 1))
        celda->setText(L1(texto));
    else
        editor_->setItem(f, 1, new QTableWidgetItem(L1(texto)));
}

// Run by reject, not connected to the button directly. Saves the rows, then the configuration,
// then the user's language, whose result alone decides the message below.
void TFormCambioIdioma2::BSalirClick() {
    bool guardado;
    {
        // The inner block destroys reloj before the message about the language can open, which is
        // why guardado is declared outside it.
        const RelojEspera reloj;
        GuardarYRetraducir();
        Principal()->GuardarConfiguracionIdioma();
        guardado = GuardarIdiomaUsuario();
    }
    if (!guardado)
        MensajeIdioma("SErrorGuardarIdioma", "No se puede guardar el idioma en %s.", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {TextoDeRuta(RutaAjustesUsuario())});
}

// Qt also routes Escape and the window's close button here, so those exits save just as the Salir
// button does. The dialog closes even if a save failed.
void TFormCambioIdioma2::reject() {
    BSalirClick();
    QDialog::reject();
}
