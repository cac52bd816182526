/*
 * Lets the user pick or type a subject and previews its timetable. The constructor fills an
 * editable combo from the subject table, each row carrying its abbreviation as item data. BOKClick
 * takes the combo's text as the subject, has RellenarHorarioAsig prepare the timetable, lays out
 * the report and runs the modal preview before closing. MaxSesionesCelda is read only then, so the
 * caller can set it between construction and OK.
 */
#include "printing/gui/selecasig.h"

#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "printing/gui/pintarinforme.h"
#include "printing/horarioasig.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecAsig::TFormSelecAsig(QWidget* padre) : QDialog(padre) {
    setObjectName("FormSelecAsig");
    setWindowTitle(QString::fromLatin1("Imprimir horario de asignatura"));
    LSelecAsig = new QLabel(QString::fromLatin1("Seleccionar una asignatura para imprimir su horario:"));
    LSelecAsig->setObjectName("LSelecAsig");
    wwDBLookupComboDlgNomAsg = new QComboBox;
    wwDBLookupComboDlgNomAsg->setObjectName("wwDBLookupComboDlgNomAsg");
    wwDBLookupComboDlgNomAsg->setEditable(true);
    // Typed text is not added to the list, but BOKClick still reads it from the edit line.
    wwDBLookupComboDlgNomAsg->setInsertPolicy(QComboBox::NoInsert);
    wwDBLookupComboDlgNomAsg->setToolTip(QString::fromLatin1("Nombres de asignaturas"));
    if (DataMod && DataMod->FDConnection.Abierta()) {
        TablaDatos& t = DataMod->TablaNomAsgList;
        // Read off the table, whose cursor the subject-name lookups share.
        if (t.Abierta() || t.Abrir()) {
            const std::vector<std::string> abrevs = t.TextosDeCampo("ABREV"), nombres = t.TextosDeCampo("NOMBRE");
            // The columns arrive as separate lists paired by row, so the shorter one ends the
            // loop. "MAT" and "Música" would show as "MAT  Música" with "MAT" as data.
            for (std::size_t i = 0; i < abrevs.size() && i < nombres.size(); ++i) {
                const QString abrev = QString::fromStdString(abrevs[i]);
                wwDBLookupComboDlgNomAsg->addItem(abrev + "  " + QString::fromStdString(nombres[i]), abrev);
            }
        }
    }
    // Adding the first row to an empty combo selects it; this undoes that, so the dialog opens
    // with no subject.
    wwDBLookupComboDlgNomAsg->setCurrentIndex(-1);
    wwDBLookupComboDlgNomAsg->setEditText(QString());
    // The text of a chosen row is its abbreviation.
    connect(wwDBLookupComboDlgNomAsg, &QComboBox::activated, this,
            [this](int i) { wwDBLookupComboDlgNomAsg->setEditText(wwDBLookupComboDlgNomAsg->itemData(i).toString()); });
    BOK = new QPushButton(QString::fromLatin1("OK"));
    BOK->setObjectName("BOK");
    BOK->setDefault(true);
    BCancel = new QPushButton(QString::fromLatin1("Cancelar"));
    BCancel->setObjectName("BCancel");
    connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancel);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(LSelecAsig);
    todo->addWidget(wwDBLookupComboDlgNomAsg);
    todo->addLayout(botones);
    setMinimumWidth(420);
}

void TFormSelecAsig::BOKClick() {
    TextoAsignatura = Latin1DeUtf16(wwDBLookupComboDlgNomAsg->currentText().trimmed().toStdU16String());
    // On false there is no preview, yet the dialog is still accepted.
    if (RellenarHorarioAsig(TextoAsignatura, MaxSesionesCelda)) {
        MedidorQt medidor;
        // Declared outside the block so that it outlives reloj: the preview repaints from this
        // document until it closes.
        DocumentoImpreso doc;
        {
            const RelojEspera reloj;
            doc = InformeHorarioAsig(TextoAsignatura, MaxSesionesCelda, medidor);
        }
        VistaPreviaInforme(doc, this);
    }
    accept();
}
