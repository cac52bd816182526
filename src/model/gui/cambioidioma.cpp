/*
 * Dialog for editing eleven printed words and the school's name. The constructor builds the edits
 * and ends by calling FormCreate, which loads the stored values into them. BOKClick takes the
 * texts back out in the same order and saves the words and the name separately. Index i means the
 * same word in kEdiciones, palabras_ and PalabrasImpresas, so the three must be reordered
 * together.
 */
#include "model/gui/cambioidioma.h"

#include "model/cambioidioma.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "platform/gui/controles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

// Set by the constructor and cleared by the destructor, so it is null while no such dialog exists.
TFormCambioIdioma* FormCambioIdioma = nullptr;

namespace {

// The edits in the order of PalabrasImpresas, with their labels.
constexpr const char* kEdiciones[11] = {"EdHorario", "EdProf", "EdGrup", "EdAula", "EDia1", "EDia2",
                                        "EDia3",     "EDia4",  "EDia5",  "EDia6",  "EDia7"};
// Labels for indices 0 to 3 only; the days, from index 4 on, get numbered labels in the
// constructor.
constexpr const char* kEtiquetas[4] = {"Horario:", "Profesor:", "Grupo:", "Aula:"};

} // namespace

TFormCambioIdioma::TFormCambioIdioma(QWidget* padre) : QDialog(padre) {
    setObjectName("FormCambioIdioma");
    setWindowTitle("Cambio de idioma");
    FormCambioIdioma = this;
    auto* raiz = new QVBoxLayout(this);

    auto* centro = new QHBoxLayout;
    auto* labCentro = Etiqueta(this, "LabCentro", "Centro:");
    edCentro_ = new QLineEdit(this);
    edCentro_->setObjectName("EdCentro");
    // Leaves one byte for the NUL in the LargoRuta buffer that BOKClick fills.
    edCentro_->setMaxLength(LargoRuta - 1);
    edCentro_->setMinimumWidth(320);
    labCentro->setBuddy(edCentro_);
    centro->addWidget(labCentro);
    centro->addWidget(edCentro_, 1);
    raiz->addLayout(centro);

    auto* rejilla = new QGridLayout;
    rejilla->setColumnMinimumWidth(2, 24);
    for (int i = 0; i < 11; ++i) {
        palabras_[i] = new QLineEdit(this);
        palabras_[i]->setObjectName(kEdiciones[i]);
        palabras_[i]->setMinimumWidth(150);
    }
    for (int i = 0; i < 4; ++i) {
        rejilla->addWidget(Etiqueta(this, qPrintable(QString("LabPalabra%1").arg(i + 1)), kEtiquetas[i]), i, 0);
        rejilla->addWidget(palabras_[i], i, 1);
    }
    rejilla->addWidget(Etiqueta(this, "LabDias", "DIAS"), 0, 3, 1, 2, Qt::AlignHCenter);
    for (int d = 0; d < 7; ++d) {
        rejilla->addWidget(Etiqueta(this, qPrintable(QString("LabDia%1").arg(d + 1)), QString("%1 -").arg(d + 1)),
                           d + 1, 3);
        // Row 0 holds the heading, so day d sits in row d + 1: d = 0 puts palabras_[4] in row 1
        // and d = 6 puts palabras_[10] in row 7.
        rejilla->addWidget(palabras_[4 + d], d + 1, 4);
    }
    raiz->addLayout(rejilla);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormCambioIdioma::BOKClick);
    raiz->addWidget(ok, 0, Qt::AlignHCenter);
    // Has to come last, since it writes into edits that must already exist.
    FormCreate();
}

TFormCambioIdioma::~TFormCambioIdioma() {
    // A later dialog may have taken over the pointer; it is cleared only if it still refers to
    // this one.
    if (FormCambioIdioma == this) FormCambioIdioma = nullptr;
}

void TFormCambioIdioma::FormCreate() {
    CargarPalabrasImpresas();
    for (int i = 0; i < 11; ++i)
        palabras_[i]->setText(QString::fromLatin1(PalabrasImpresas[i].destino));
    edCentro_->setText(QString::fromLatin1(NombreCentro));
}

void TFormCambioIdioma::BOKClick() {
    std::vector<std::string> palabras;
    for (QLineEdit* e : palabras_) {
        // Cut as Latin-1 characters, never in the middle of one.
        char palabra[21];
        // 20 characters plus the NUL fill the 21 bytes; a longer entry loses its tail.
        AnsiDeWideN(palabra, e->text().toStdU16String(), 20);
        palabras.emplace_back(palabra);
    }
    char centro[LargoRuta];
    AnsiDeWide(centro, edCentro_->text().toStdU16String());
    // A failed save is reported but does not stop the school's name from being saved next. Without
    // an ini object the message carries an empty path.
    if (!GuardarPalabrasImpresas(palabras)) {
        ArchivoIni* ini = ArchivoIdioma();
        MensajeIdioma("SErrorGuardarTextos", "No se pueden guardar los textos en %s.", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {ini ? TextoDeRuta(ini->Ruta()) : std::string()});
    }
    if (!GuardarNombreCentro(centro))
        MensajeIdioma("SErrorGuardarCentro", "No se puede guardar el nombre del centro en %s.", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {TextoDeRuta(RutaAjustesUsuario())});
    // Reached after either failure too, so the dialog closes with OK whatever was written.
    accept();
}
