/*
 * Lists the teachers with a mark each and exports them for one school year. The constructor loads
 * them twice, as export records in profes_ and as display rows in the grid, and the two are
 * matched by position only. On export the grid's marks are copied into the records, the records
 * are sent, and the outcome is told before the window closes.
 */
#include "exchange/gui/exportarzarvicontrol.h"

#include "exchange/gui/rejillamarcas.h"
#include "exchange/zarvicontrol.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormExportarZarviControl::TFormExportarZarviControl(QWidget* padre) : QDialog(padre) {
    setObjectName("FormExportarZarviControl");
    setWindowTitle("Exportar profesores a ZarviControl");
    resize(720, 500);
    auto* raiz = new QVBoxLayout(this);
    grid_ = new RejillaMarcas({"N\u00ba", L1(TextoIdioma("SMarca", "Marca")), L1(TextoIdioma("SAbrev", "Abrev")),
                               L1(TextoIdioma("SNombre", "Nombre")),
                               L1(TextoIdiomaSeccion("SelecImprimir", "BDepartamento", "Dapartamento:"))},
                              this);
    grid_->setObjectName("gridProfes");
    grid_->setColumnWidth(2, 80);
    grid_->setColumnWidth(3, 300);
    raiz->addWidget(grid_, 1);
    auto* fila = new QHBoxLayout;
    auto* bMarcar = Boton(this, "BMarcarTodos", "Marcar todos");
    auto* bDesmarcar = Boton(this, "BDesmarcarTodos", "Desmarcar todos");
    fila->addWidget(bMarcar);
    fila->addWidget(bDesmarcar);
    fila->addSpacing(20);
    fila->addWidget(Etiqueta(this, "LabCurso", "Curso:"));
    edCurso_ = new QLineEdit("2018", this);
    edCurso_->setObjectName("EdCurso");
    edCurso_->setMaximumWidth(90);
    fila->addWidget(edCurso_);
    cbBorrar_ = new QCheckBox("Borrar contenido antig\u00fco", this);
    cbBorrar_->setObjectName("CBBorrarAntiguo");
    fila->addWidget(cbBorrar_);
    fila->addStretch(1);
    raiz->addLayout(fila);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* bExportar = new QPushButton("Exportar", this);
    bExportar->setObjectName("BExportar");
    bExportar->setDefault(true);
    auto* bCancelar = Boton(this, "BCancelar", "Cancelar");
    botones->addWidget(bExportar);
    botones->addWidget(bCancelar);
    raiz->addLayout(botones);
    connect(bMarcar, &QPushButton::clicked, this, [this] { grid_->MarcarTodas(true); });
    connect(bDesmarcar, &QPushButton::clicked, this, [this] { grid_->MarcarTodas(false); });
    connect(bExportar, &QPushButton::clicked, this, &TFormExportarZarviControl::BExportarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // A mark is carried over by index alone, so these records and the rows read from Prof below
    // must come in the same order.
    profes_ = LeerProfesZC();
    std::vector<QStringList> filas;
    if (DataMod) {
        TablaDatos t(DataMod->FDConnection, "Prof");
        if (t.Abrir())
            for (bool hay = t.Primero(); hay && !t.Fin(); hay = t.Siguiente())
                filas.push_back(
                    {L1(t.Campo("ABREV").Texto()), L1(t.Campo("NOMBRE").Texto()), L1(t.Campo("DEPART").Texto())});
    }
    // The grid gets exactly one row per record: surplus rows are dropped and lacking ones added
    // without texts. With 5 records and 3 rows read, the last two show just their number and mark.
    filas.resize(profes_.size());
    grid_->Llenar(filas);
}

TFormExportarZarviControl::~TFormExportarZarviControl() = default;

void TFormExportarZarviControl::BExportarClick() {
    for (std::size_t i = 0; i < profes_.size() && i < grid_->Marcas().size(); ++i)
        profes_[i].marcado = grid_->Marcas()[i] != 0;
    const QString curso = edCurso_->text();
    int escritos = 0;
    std::string respuesta, error;
    bool ok;
    {
        // The inner block ends the RelojEspera before a message is shown, so that it covers the
        // export alone.
        const RelojEspera reloj;
        // The view borrows the buffer of `curso`, which is why the text is kept in a local that
        // outlives the call.
        ok = ExportarZarviControl(
            profes_, Latin1DeUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(curso.utf16()), curso.size())),
            cbBorrar_->isChecked(), escritos, respuesta, error);
    }
    if (ok) {
        std::string texto =
            "Se han enviado " + std::to_string(escritos) + " profesores.\nSe han modificado " + respuesta;
        // The literal is split after \xF1 because a hex escape takes in every hex digit that
        // follows, and the next letter is an a.
        if (ClaveInicialPorDefecto())
            texto += "\n" + TextoIdioma("SClaveZCDefecto",
                                        "Los profesores han recibido la contrase\xF1"
                                        "a inicial por defecto: no se ha fijado ClaveZarviControl en los ajustes.");
        Mensaje(texto, TituloInformacion, MB_OK | MB_ICONINFORMATION);
    } else {
        Mensaje(TextoIdioma("SZCNoExportado", "No se han podido exportar los profesores a ZarviControl.") + "\n" +
                    error,
                TituloAtencion, MB_OK | MB_ICONSTOP);
    }
    // The window closes with Accepted after a failure too, so its result does not tell whether the
    // export worked.
    accept();
}
