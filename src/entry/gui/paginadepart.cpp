// The department tab: the departments and their teachers, the totals, the
// department lines and the commands that turn them into subject lines and back.
#include "entry/gui/dialogosentrada.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modulo.h"
#include "platform/gui/areadesplazable.h"
#include "platform/tabladatos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

using namespace marcodatos;

// Builds the department tab and carries out its commands. The upper pane holds totals, buttons,
// departments and teachers; the lower one holds the department lines, and its grid is kept in
// rejillas_[TabDepart] for later use. TotalesDepartCambiados refreshes the three value labels
// created here. The create and rebuild commands change the data first and then have the grids
// follow their table's cursor. MEnviaraDepartClick works the other way round, from the rows
// selected in a lines grid to the department the user picks.
QWidget* TMarcoDatos::PaginaDepart(int) {
    TDataMod& dm = *DataMod;
    auto* depart = new QSplitter(Qt::Vertical, this);
    auto* panel4 = new QWidget(depart);
    panel4->setObjectName(QStringLiteral("Panel4"));
    // Without automatic filling a plain child widget lets its parent's background show, and the
    // colour set below would not be painted.
    panel4->setAutoFillBackground(true);
    QPalette paleta = panel4->palette();
    paleta.setColor(QPalette::Window, QColor(0xFF, 0xE6, 0xC8)); // 13166335 as BGR
    panel4->setPalette(paleta);
    auto* capa4 = new QHBoxLayout(panel4);
    capa4->setContentsMargins(4, 4, 4, 4);

    // The totals and the commands, which scroll in a short tab.
    auto* izquierda = new QWidget(panel4);
    izquierda->setObjectName(QStringLiteral("FichaPanel4"));
    auto* datos = new QGridLayout;
    const char* nombres[3][2] = {{"LDepartDepart", "LDepartDepart2"},
                                 {"LNumProfDepart", "LNumProfDepart2"},
                                 {"LTotalHorasDepart", "LTotalHorasDepart2"}};
    const char* textos[3] = {"Departamento:", "N\xBA de profesores:", "Total horas:"};
    // The index k fixes what each lDepart_ label means: 0 the department, 1 the number of
    // teachers, 2 the total hours. TotalesDepartCambiados relies on the same order.
    for (int k = 0; k < 3; ++k) {
        auto* rotulo = new QLabel(QString::fromLatin1(textos[k]), izquierda);
        rotulo->setObjectName(QString::fromLatin1(nombres[k][0]));
        lDepart_[k] = new QLabel(k == 0 ? QString() : QStringLiteral("0"), izquierda);
        lDepart_[k]->setObjectName(QString::fromLatin1(nombres[k][1]));
        QFont negrita = lDepart_[k]->font();
        negrita.setBold(true);
        lDepart_[k]->setFont(negrita);
        datos->addWidget(rotulo, k, 0);
        datos->addWidget(lDepart_[k], k, 1);
    }
    auto* botones = new QVBoxLayout;
    const std::pair<const char*, const char*> defBotones[] = {
        {"BCrearAsignaturas", "Crear Asignaturas desde aqu\xED"},
        {"BMarcarDepart", "Activar todas"},
        {"BDesmarcarDepart", "Desactivar todas"},
        {"BReconstruirDepart", "Reconstruir l\xEDneas desde Asignaturas"},
        {"BExportarDepart", "Exportar hacia ZarvisDep"},
        {"BImportarDepart", "Importar desde ZarvisDep"},
    };
    for (const auto& [nombre, texto] : defBotones) {
        auto* b = new QPushButton(QString::fromLatin1(texto), izquierda);
        b->setObjectName(QString::fromLatin1(nombre));
        // The exchange file's commands come from a higher folder: shown once installed.
        const bool intercambio =
            std::strcmp(nombre, "BExportarDepart") == 0 || std::strcmp(nombre, "BImportarDepart") == 0;
        // The button is hidden, not left out, so the connections at the end of the method still
        // find it by name.
        if (intercambio && !Dialogos()->Disponible(nombre)) b->hide();
        botones->addWidget(b);
    }
    botones->addStretch(1);
    auto* columna = new QVBoxLayout(izquierda);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(datos);
    columna->addLayout(botones);
    capa4->addWidget(new AreaDesplazable(izquierda, Qt::Vertical, panel4));

    // The departments, moved through as the navigator would.
    RejillaEntrada* deps = NuevaRejilla("DBGridDepart", &dm.TablaDepart, {"DEP"});
    // Without edit triggers no click or key opens an editor, so this grid and the teachers' serve
    // for display and choosing.
    deps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    deps->setMinimumWidth(200);
    // Its one column takes the grid's width, neither more nor less: one
    // wider than the grid would cut its centred title at the grid's edge.
    deps->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    capa4->addWidget(deps, 1);
    RejillaEntrada* profes = NuevaRejilla("DBGridProfesDepart", &dm.TablaProfList, {"NOMBRE"});
    profes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    profes->setMinimumWidth(240);
    // The teacher list shows the names alone; its table serves other grids with every column.
    auto soloNombres = [profes] {
        ModeloEntrada* m = profes->Modelo();
        for (int c = 0; c < m->columnCount(); ++c) {
            // A column without a field behind it is hidden too.
            const CampoDatos* campo = m->CampoDeColumna(c);
            profes->setColumnHidden(c, !campo || campo->Nombre() != "NOMBRE");
        }
        profes->horizontalHeader()->setStretchLastSection(true);
    };
    // Run again after every model reset, which can bring other columns, and once directly below
    // for the columns there are now. Passing profes as the context ends the connection when the
    // grid is destroyed.
    connect(profes->Modelo(), &QAbstractItemModel::modelReset, profes, soloNombres);
    soloNombres();
    // Sets the title in this grid's model alone; TitularNombres gives the table's NOMBRE field its
    // own label.
    profes->Modelo()->FijarTitulo("NOMBRE", T("SProfesor", "Profesor"));
    // Stretch 2 against the departments' 1: spare width is shared two to one in favour of the
    // teachers, above the minimum widths.
    capa4->addWidget(profes, 2);
    depart->addWidget(panel4);

    rejillas_[TabDepart] = NuevaRejilla(
        "DBGridAsigDepart", &dm.TablaAsigDepart,
        {"N", "MARCA", "ASIG", "NIVEL", "CURSO", "NHORAS", "SESI", "TIPO", "NGRUPOS", "THORAS", "GRUPOS", "PROFINDET"});
    rejillas_[TabDepart]->Modelo()->FijarCasillas({"MARCA", "PROFINDET"});
    InstalarNivelCurso(*rejillas_[TabDepart]->Editores(), "NIVEL", "CURSO");
    // The line's ID and its department stay in the table as data but are hidden as fields.
    for (const char* c : {"ID", "DEPART"})
        if (CampoDatos* f = dm.TablaAsigDepart.BuscarCampo(c)) f->FijarVisible(false);
    depart->addWidget(rejillas_[TabDepart]);
    // Called once both panes are in the splitter, form first and lines second, which is the order
    // the helper works with.
    DividirFichaYLineas(depart);

    // The buttons are local to the loop above, so they are found again by object name. This works
    // because the splitter was created as a child of this window; a name changed in defBotones
    // must be changed here too.
    connect(findChild<QPushButton*>(QStringLiteral("BCrearAsignaturas")), &QPushButton::clicked, this,
            &TMarcoDatos::BCrearAsignaturasDepartClick);
    connect(findChild<QPushButton*>(QStringLiteral("BMarcarDepart")), &QPushButton::clicked, this,
            [this] { MarcarLineasDepart(1); });
    connect(findChild<QPushButton*>(QStringLiteral("BDesmarcarDepart")), &QPushButton::clicked, this,
            [this] { MarcarLineasDepart(0); });
    connect(findChild<QPushButton*>(QStringLiteral("BReconstruirDepart")), &QPushButton::clicked, this,
            &TMarcoDatos::BReconstruirDepartClick);
    connect(findChild<QPushButton*>(QStringLiteral("BExportarDepart")), &QPushButton::clicked, this,
            &TMarcoDatos::BExportarDepartClick);
    connect(findChild<QPushButton*>(QStringLiteral("BImportarDepart")), &QPushButton::clicked, this,
            &TMarcoDatos::BImportarDepartClick);
    return depart;
}

// The labels are created together in PaginaDepart, so testing the first is enough to do nothing
// until the tab is built.
void TMarcoDatos::TotalesDepartCambiados() {
    if (!lDepart_[0]) return;
    lDepart_[0]->setText(L1(DepartamentoActual()));
    lDepart_[1]->setText(L1(TextoProfDepart));
    lDepart_[2]->setText(L1(TextoHorasDepart));
}

void TMarcoDatos::BCrearAsignaturasDepartClick() {
    // A result of 0 leaves the grids as they are.
    if (BCrearAsignaturasClick() != 0) {
        // The lines grids show the table again, with the new lines or the error list.
        for (RejillaEntrada* r : findChildren<RejillaEntrada*>())
            r->SeguirCursor();
    }
}

// Refreshes just the department lines grid, and skips that if the tab has none.
void TMarcoDatos::BReconstruirDepartClick() {
    ReconstruirLineasDepart(std::string());
    if (RejillaEntrada* r = rejillas_[TabDepart]) r->SeguirCursor();
}

// Sends the selected subject lines to a department picked in a small dialog. It needs a current
// table and a selection, and changes no data if the user cancels.
void TMarcoDatos::MEnviaraDepartClick() {
    if (!DataMod || !TablaActual || Seleccion.empty()) return;
    // The department, chosen from the list as the search dialog offers it.
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("wwSearchDialogDepart"));
    dialogo.setWindowTitle(QStringLiteral("Buscar departamento"));
    auto* capa = new QVBoxLayout(&dialogo);
    auto* lista = new QListWidget(&dialogo);
    lista->setObjectName(QStringLiteral("ListaDepart"));
    for (const std::string& d : Departamentos())
        lista->addItem(L1(d));
    // With no departments there is nothing to pick, so the method ends before any dialog appears.
    if (lista->count() == 0) return;
    // With the first row preselected, OK works at once; a double click on a row accepts as well.
    lista->setCurrentRow(0);
    capa->addWidget(lista);
    auto* pie = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    connect(pie, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(pie, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    connect(lista, &QListWidget::itemDoubleClicked, &dialogo, &QDialog::accept);
    capa->addWidget(pie);
    dialogo.setMaximumHeight(400);
    if (dialogo.exec() != QDialog::Accepted || !lista->currentItem()) return;
    const std::string departamento = lista->currentItem()->text().toLatin1().toStdString();

    // The IDs of the rows chosen in the lines grid.
    std::vector<int> ids;
    TablaDatos& t = *TablaActual;
    // The loop moves the table's own cursor from one selected row to the next, so the user's place
    // is kept here and restored afterwards if its marker is still valid.
    const Marcador m = t.MarcadorActual();
    // A marker that can't be reached, or a row whose ID is null, is skipped: of five selected rows
    // with one gone and one without ID, three IDs are passed on.
    for (Marcador elegida : Seleccion)
        if (t.IrAMarcador(elegida))
            if (const CampoDatos* c = t.BuscarCampo("ID"); c && !c->EsNulo())
                ids.push_back(static_cast<int>(c->Entero()));
    if (t.MarcadorValido(m)) t.IrAMarcador(m);
    // If no row gave an ID the rebuild isn't called at all.
    if (!ids.empty()) ReconstruirLineasDepart(departamento, ids);
}
