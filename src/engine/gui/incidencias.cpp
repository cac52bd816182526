/*
 * Shows the texts of TablaIncidencias in a one-column table inside a dialog and offers to print
 * them. The caller builds the dialog, calls Cargar to fill the rows and then runs it; the
 * constructor leaves the list empty. Printing goes through the shared hook returned by
 * GanchoInformeIncidencias, so this code needs no knowledge of the report's layout.
 */
#include "engine/gui/incidencias.h"

#include "model/modulo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TFormIncidencias* FormIncidencias = nullptr;

// The function object lives inside the function, so it is built on the first call and can be
// assigned from another unit's start-up code. Returning a reference is what lets that assignment
// install the report.
std::function<void(QWidget*)>& GanchoInformeIncidencias() {
    static std::function<void(QWidget*)> gancho;
    return gancho;
}

bool TFormIncidencias::HayInforme() const {
    return true;
}

// An empty hook makes this a no-op; calling an empty std::function would throw.
void TFormIncidencias::ImprimirInforme(QWidget* padre) {
    if (GanchoInformeIncidencias()) GanchoInformeIncidencias()(padre);
}

TFormIncidencias::TFormIncidencias(QWidget* padre) : QDialog(padre) {
    setObjectName("FormIncidencias");
    setWindowTitle(QString::fromUtf8("Incidencias en la generación"));
    FormIncidencias = this;
    auto* raiz = new QVBoxLayout(this);
    rejilla_ = new QTableWidget(0, 1, this);
    rejilla_->setObjectName("wwDBGrid1");
    rejilla_->setHorizontalHeaderLabels({"Advertencias"});
    rejilla_->horizontalHeader()->setStretchLastSection(true);
    rejilla_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rejilla_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rejilla_->setWordWrap(true);
    rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla_->setAlternatingRowColors(true);
    // Light grey with white alternate rows; every text black.
    QPalette pal = rejilla_->palette();
    pal.setColor(QPalette::Base, QColor(240, 240, 240));
    pal.setColor(QPalette::AlternateBase, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    rejilla_->setPalette(pal);
    raiz->addWidget(rejilla_, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* texto = new QLabel(QString::fromUtf8("Durante la generación se han producido algunas incidencias"), panel);
    texto->setObjectName("Label1");
    fila->addWidget(texto, 1);
    auto* imprimir = new QPushButton("&Imprimir", panel);
    imprimir->setObjectName("BImprimir");
    // The hook is read once here, so it must be installed before the dialog is built for the
    // button to be enabled.
    imprimir->setEnabled(static_cast<bool>(GanchoInformeIncidencias()));
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirInforme(this); });
    auto* cerrar = new QPushButton("&Cerrar", panel);
    cerrar->setObjectName("BCerrar");
    cerrar->setDefault(true);
    fila->addWidget(imprimir);
    fila->addWidget(cerrar);
    raiz->addWidget(panel);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 420);
}

TFormIncidencias::~TFormIncidencias() {
    if (FormIncidencias == this) FormIncidencias = nullptr;
}

// The zero timer lets pending layout work finish before the rows are measured. Naming the table as
// context drops the call if the table is destroyed first.
void TFormIncidencias::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Wrapped texts take the height the column's present width gives them.
    QTimer::singleShot(0, rejilla_, [r = rejilla_] { r->resizeRowsToContents(); });
}

// Replaces earlier rows. A null DataMod or a table that fails to open gives 0, the same result as
// an empty table.
int TFormIncidencias::Cargar() {
    rejilla_->setRowCount(0);
    if (!DataMod) return 0;
    TablaDatos& t = DataMod->TablaIncidencias;
    // Remembered so that a table already open stays open afterwards, though its cursor ends past
    // the last row.
    const bool abierta = t.Abierta();
    if (!abierta && !t.Abrir()) return 0;
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        const int fila = rejilla_->rowCount();
        rejilla_->insertRow(fila);
        const std::string s = t.Campo("TEXTO").Texto();
        rejilla_->setItem(fila, 0, new QTableWidgetItem(QString::fromLatin1(s.data(), static_cast<int>(s.size()))));
    }
    if (!abierta) t.Cerrar();
    return rejilla_->rowCount();
}
