// The department tab of the sample school driven as a user would: a
// department chosen, its lines rebuilt from the subject lines, activated and
// turned back into subject lines.
#include "entry/departamentos.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "model/condicion.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class PestanaDepart : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        // The Editar menu's commands follow the window.
        ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
        ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    }
    QString Etiqueta(const char* nombre) const {
        auto* l = Marco()->findChild<QLabel*>(nombre);
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
    // Clicks the department's row in the departments grid.
    void ElegirDepartamento(const QString& nombre) {
        RejillaEntrada* r = Rejilla("DBGridDepart");
        ASSERT_TRUE(r);
        for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
            const QModelIndex i = r->Modelo()->index(f, 0);
            if (i.data().toString() != nombre) continue;
            QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
            ASSERT_EQ(Etiqueta("LDepartDepart2"), nombre);
            return;
        }
        FAIL() << nombre.toStdString();
    }
    // The rows of table AsigDepart of a department, and whether every row of
    // the table has an ID of its own.
    static int FilasDe(const std::string& departamento, bool& idsPropios) {
        TablaDatos t(DataMod->FDConnection, "AsigDepart");
        std::set<std::int64_t> ids;
        int n = 0, filas = 0;
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente()) {
                ++filas;
                ids.insert(t.Campo("ID").Entero());
                n += t.Campo("DEPART").Texto() == departamento;
            }
        idsPropios = static_cast<int>(ids.size()) == filas;
        return n;
    }
    // The department lines the model holds for a department.
    static int EnModelo(const std::string& departamento) {
        int n = 0;
        for (int i = 0; i < NumAsigDepart; ++i)
            n += ListaAsigDepart[i].id == i && departamento == ListaAsigDepart[i].DEPART;
        return n;
    }
    // "Datos > Parámetros generales" answered with OK, which writes the
    // tables again from the model.
    void ParametrosGeneralesOK() {
        ConectarComandosGeneracion(*ventana_);
        GuionVentanas g;
        g.Cuando([] { return Visible("FormParaGen"); }, [] { Pulsar("BOK"); });
        ElegirMenuPrincipal(*ventana_, "MParametrosGenerales");
        DesconectarComandosGeneracion();
        ASSERT_TRUE(g.Terminado());
    }
    // The queued posts of the editors run, and the closed editors go.
    static void Procesar() {
        DespacharPendientes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Double-clicks a cell and returns its open lookup editor.
    static QComboBox* AbrirEditor(RejillaEntrada* r, const QModelIndex& i, const char* nombre) {
        r->scrollTo(i);
        const QPoint punto = r->visualRect(i).center();
        QTest::mousePress(r->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseRelease(r->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(r->viewport(), Qt::LeftButton, {}, punto);
        QComboBox* editor = nullptr;
        for (QComboBox* c : r->findChildren<QComboBox*>(nombre))
            if (c->isVisible()) editor = c;
        EXPECT_TRUE(editor) << nombre;
        return editor;
    }
};

TEST_F(PestanaDepart, ReconstruirActivarYCrearLasAsignaturasDeUnDepartamento) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    EXPECT_EQ(Etiqueta("LNumProfDepart2"), "4");
    EXPECT_EQ(Rejilla("DBGridProfesDepart")->Modelo()->rowCount(), 4);
    EXPECT_EQ(Etiqueta("LTotalHorasDepart2"), "0");

    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    const int filas = lineas->Modelo()->rowCount();
    ASSERT_GT(filas, 0);
    EXPECT_NE(Etiqueta("LTotalHorasDepart2"), "0");
    int enModelo = 0;
    for (int i = 0; i < NumAsigDepart; ++i)
        if (ListaAsigDepart[i].id == i) {
            ++enModelo;
            EXPECT_STREQ(ListaAsigDepart[i].DEPART, "Matem\xE1ticas");
            EXPECT_EQ(ListaAsigDepart[i].MARCA, 0);
        }
    EXPECT_EQ(enModelo, filas);

    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart", Marco()));
    for (int i = 0; i < NumAsigDepart; ++i)
        if (ListaAsigDepart[i].id == i) {
            EXPECT_EQ(ListaAsigDepart[i].MARCA, 1);
        }

    // The lines exist already: each only keeps (or takes) its teacher, none is added.
    const int antes = NumAsignaturas;
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas", Marco()));
    EXPECT_EQ(NumAsignaturas, antes);
    EXPECT_EQ(HayErrores, 0);
}

// The rebuilt lines, clicked, settle: the totals that a move of the cell
// works out rebuild the rows, which put the cell back and once asked for
// the totals again, without end, keeping a processor busy.
TEST_F(PestanaDepart, LasLineasClicadasNoRecalculanSinFin) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    ASSERT_GT(m->rowCount(), 1);
    const QString total = Etiqueta("LTotalHorasDepart2");
    Clic(lineas->viewport(), CentroCelda(lineas, m->index(1, m->ColumnaDeCampo("SESI"))));
    DespacharPendientes();
    EXPECT_EQ(lineas->currentIndex(), m->index(1, m->ColumnaDeCampo("SESI")));
    EXPECT_EQ(Etiqueta("LTotalHorasDepart2"), total);
}

// Biology, where a class is split between two teachers: the rebuilt lines
// give each teacher the hours of his own subject lines and the total is
// theirs; turned back into subject lines they change nothing, and the message
// says so line by line.
TEST_F(PestanaDepart, LasLineasReconstruidasDanACadaProfesorSusHoras) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Biología")));
    // The hours each teacher of the department teaches, from the subject lines.
    std::map<std::string, int> esperadas;
    int total = 0, lineas = 0;
    std::vector<std::pair<int, int>> profesorDeLinea;
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id != i || a.indProfesor < 0 || a.indProfesor >= NumProfesores ||
            std::strcmp(ListaProfesores[a.indProfesor].DEPART, "Biolog\xED"
                                                               "a") != 0)
            continue;
        esperadas[ListaProfesores[a.indProfesor].ABREV] += LeeMediasHoras(a.NHORAS) / 2;
        total += LeeMediasHoras(a.NHORAS) / 2;
        ++lineas;
        profesorDeLinea.push_back({i, a.indProfesor});
    }
    ASSERT_EQ(esperadas.size(), 2u);

    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    EXPECT_EQ(Etiqueta("LTotalHorasDepart2"), QString::number(total));
    std::map<std::string, int> horas;
    for (int i = 0; i < NumAsigDepart; ++i) {
        const RegAsigDepart& d = ListaAsigDepart[i];
        if (d.id != i) continue;
        int grupos = 0;
        for (int n = 0; n < 10; ++n) {
            if (!d.PR[n][0]) continue;
            horas[d.PR[n]] += d.NGR[n] * (LeeMediasHoras(d.NHORAS) / 2);
            grupos += d.NGR[n];
            // The groups a teacher is given are his.
            for (int g : LeerListaGrupos(d.NIVEL, d.CURSO, d.GR[n])) {
                bool suya = false;
                for (int k = 0; k < NumAsignaturas && !suya; ++k) {
                    const RegAsignatura& a = ListaAsignaturas[k];
                    suya = a.id == k && a.indGrupo == g && std::strcmp(a.ASIG, d.ASIG) == 0 &&
                           std::strcmp(a.SESI, d.SESI) == 0 && a.indProfesor == d.profesores[n];
                }
                EXPECT_TRUE(suya) << d.ASIG << " " << d.NIVEL << " " << ListaGrupos[g].ABREV << " " << d.PR[n];
            }
        }
        EXPECT_EQ(grupos, d.NGRUPOS) << d.ASIG << " " << d.NIVEL << " " << d.SESI;
    }
    EXPECT_EQ(horas, esperadas);

    // A second rebuild adds nothing.
    const int filas = Rejilla("DBGridAsigDepart")->Modelo()->rowCount();
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    EXPECT_EQ(Rejilla("DBGridAsigDepart")->Modelo()->rowCount(), filas);
    EXPECT_EQ(Etiqueta("LTotalHorasDepart2"), QString::number(total));

    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart", Marco()));
    const int antes = NumAsignaturas;
    InterfazDePrueba().Esperar("sin cambios: " + std::to_string(lineas));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas", Marco()));
    ASSERT_FALSE(InterfazDePrueba().Mensajes().empty());
    const std::string texto = InterfazDePrueba().Mensajes().back().texto;
    EXPECT_NE(texto.find("Proceso terminado"), std::string::npos) << texto;
    EXPECT_NE(texto.find("nuevas: 0"), std::string::npos) << texto;
    EXPECT_NE(texto.find("cambian de profesor: 0"), std::string::npos) << texto;
    EXPECT_EQ(NumAsignaturas, antes);
    for (const auto& [linea, profesor] : profesorDeLinea)
        EXPECT_EQ(ListaAsignaturas[linea].indProfesor, profesor) << ListaAsignaturas[linea].GRUP;
}

// A department without active lines says that it made nothing.
TEST_F(PestanaDepart, SinLineasActivasDiceQueNoCreaNada) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Biología")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    const int antes = NumAsignaturas;
    InterfazDePrueba().Esperar("no se ha creado ninguna l\u00ednea de asignatura");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas", Marco()));
    EXPECT_EQ(NumAsignaturas, antes);
}

// A fault shows the error rows and creates nothing.
TEST_F(PestanaDepart, UnaLineaErroneaSoloDejaErrores) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart", Marco()));
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.IrAFila(1));
    ASSERT_TRUE(t.Editar());
    t.Campo("NGRUPOS").PonerEntero(99);
    ASSERT_TRUE(t.Grabar());
    const int antes = NumAsignaturas;
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas", Marco()));
    EXPECT_EQ(NumAsignaturas, antes);
    EXPECT_NE(HayErrores, 0);
    RejillaEntrada* errores = Rejilla("gridErrores");
    ASSERT_TRUE(errores && errores->isVisible());
    EXPECT_GE(errores->Modelo()->rowCount(), 3);
}

// A line appended in the grid, its subject chosen from the lookup's list
// and its teacher typed, keeps both once the cursor leaves for another row:
// in the grid, in the table and in the model.
TEST_F(PestanaDepart, UnaLineaNuevaGuardaLaAsignaturaElegidaEnLaLista) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int filas = m->rowCount();
    ASSERT_GT(filas, 1);
    Clic(lineas->viewport(), CentroCelda(lineas, m->index(0, 0)));
    QTest::keyClick(lineas, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), filas + 1);
    const int nueva = m->FilaActual();

    // The subject: the editor opened by a double click, its list dropped and
    // an entry clicked (scrolled into view first: a click beside the list
    // chooses nothing and the cell keeps its placeholder).
    QComboBox* combo = nullptr;
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(nueva, m->ColumnaDeCampo("ASIG")), "EditorASIG"));
    const int k = combo->findText("LAT");
    ASSERT_GE(k, 0);
    combo->showPopup();
    QAbstractItemView* vista = combo->view();
    const QModelIndex item = vista->model()->index(k, 0);
    vista->scrollTo(item);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(item).center());
    EXPECT_EQ(combo->currentText(), "LAT");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    Procesar();
    EXPECT_EQ(m->index(nueva, m->ColumnaDeCampo("ASIG")).data().toString(), "LAT");

    // The teacher, typed; a click on another row leaves the editor.
    ASSERT_GT(NumProfesores, 0);
    const std::string profesor = ListaProfesores[0].ABREV;
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(nueva, m->ColumnaDeCampo("PR1")), "EditorPR1"));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(profesor));
    Clic(lineas->viewport(), CentroCelda(lineas, m->index(0, 0)));
    Procesar();

    ASSERT_EQ(m->rowCount(), filas + 1);
    EXPECT_EQ(m->index(nueva, m->ColumnaDeCampo("PR1")).data().toString(), QString::fromLatin1(profesor));
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.Localizar("ASIG", "LAT"));
    EXPECT_EQ(t.Campo("PR1").Texto(), profesor);
    EXPECT_EQ(t.Campo("DEPART").Texto(), "Matem\xE1ticas");
    const int id = static_cast<int>(t.Campo("ID").Entero());
    ASSERT_TRUE(id >= 0 && id < NumAsigDepart);
    EXPECT_STREQ(ListaAsigDepart[id].ASIG, "LAT");
    EXPECT_EQ(ListaAsigDepart[id].PR[0], profesor);
    EXPECT_STREQ(ListaAsigDepart[id].DEPART, "Matem\xE1ticas");
    EXPECT_EQ(ListaAsigDepart[id].MARCA, 1);
}

// A department line copied and pasted with the keys, and one suppressed and
// recovered from the grid's menu, each get a slot and an ID of their own: the
// model holds every row, so "Parámetros generales > OK", which writes the
// table again from the model, loses none of them.
TEST_F(PestanaDepart, LineasPegadasYRecuperadasTienenSuPropioID) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    const std::string mat = "Matem\xE1ticas";
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int filas = m->rowCount(), asig = m->ColumnaDeCampo("ASIG");
    ASSERT_GT(filas, 1);
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lineas->visualRect(m->index(0, asig)).center());
    ASSERT_EQ(Marco()->Seleccion.size(), 1u);
    QTest::keyClick(lineas, Qt::Key_C, Qt::ControlModifier);
    Clic(lineas->viewport(), CentroCelda(lineas, m->index(1, asig)));
    QTest::keyClick(lineas, Qt::Key_V, Qt::ControlModifier);
    Procesar();
    ASSERT_EQ(m->rowCount(), filas + 1);

    ClicDerecho(lineas, m->index(0, asig));
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MSuprimirLinea"));
    EXPECT_EQ(m->rowCount(), filas);
    ClicDerecho(lineas, m->index(1, asig));
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MRecuperarLinea"));
    Procesar();
    EXPECT_EQ(m->rowCount(), filas + 1);
    bool propios = false;
    EXPECT_EQ(FilasDe(mat, propios), filas + 1);
    EXPECT_TRUE(propios);
    EXPECT_EQ(EnModelo(mat), filas + 1);

    ASSERT_NO_FATAL_FAILURE(ParametrosGeneralesOK());
    EXPECT_EQ(FilasDe(mat, propios), filas + 1);
    EXPECT_TRUE(propios);
}

// On the department lines the grid's menu and the Editar menu offer
// "Insertar línea", "Suprimir línea" and "Duplicar línea"; a duplicate is a
// line of the model with an ID of its own; and entering the lines of a
// department that has none starts its first line.
TEST_F(PestanaDepart, LasOrdenesDeLineaSeOfrecenEnLasLineasDelDepartamento) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    const std::string mat = "Matem\xE1ticas";
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int filas = m->rowCount(), asig = m->ColumnaDeCampo("ASIG");
    ASSERT_GT(filas, 0);
    ClicDerecho(lineas, m->index(0, asig));
    for (const char* c : {"MInsertar", "MSuprimirLinea", "MDuplicarLinea"}) {
        EXPECT_TRUE(EnMenu(c)->isEnabled()) << c;
        EXPECT_TRUE(ventana_->Accion(c)->isEnabled()) << c;
    }
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MDuplicarLinea"));
    Procesar();
    EXPECT_EQ(m->rowCount(), filas + 1);
    bool propios = false;
    EXPECT_EQ(FilasDe(mat, propios), filas + 1);
    EXPECT_TRUE(propios);
    EXPECT_EQ(EnModelo(mat), filas + 1);
    ClicDerecho(lineas, m->index(0, asig));
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MInsertar"));
    EXPECT_EQ(m->rowCount(), filas + 2);

    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Latín")));
    ASSERT_EQ(m->rowCount(), 0);
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    Procesar();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(DataMod->TablaAsigDepart.Campo("DEPART").Texto(), "Lat\xEDn");
    EXPECT_TRUE(ventana_->Accion("MSuprimirLinea")->isEnabled());
}

// Two lines inserted on Biología with a visit to another tab between them
// (which reads the lines back into the model, where a row still holding the
// placeholder has no slot) get IDs of their own, so both subjects typed into
// them survive "Parámetros generales > OK", which writes the table again
// from the model.
TEST_F(PestanaDepart, DosLineasInsertadasConOtraPestanaEntreMedias) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Biología")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    const std::string bio = "Biolog\xED"
                            "a";
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int filas = m->rowCount(), asig = m->ColumnaDeCampo("ASIG");
    ASSERT_GT(filas, 0);
    ClicDerecho(lineas, m->index(0, asig));
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MInsertar"));
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    ASSERT_EQ(Etiqueta("LDepartDepart2"), QString::fromUtf8("Biología"));
    ClicDerecho(lineas, m->index(0, asig));
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MInsertar"));
    Procesar();
    ASSERT_EQ(m->rowCount(), filas + 2);
    bool propios = false;
    EXPECT_EQ(FilasDe(bio, propios), filas + 2);
    EXPECT_TRUE(propios);

    // The subjects typed into the two new rows, each closed with Return.
    for (const char* abrev : {"MAT", "FQ"}) {
        int nueva = -1;
        // A new row holds the placeholder "." until it is left, then "-".
        for (int f = 0; f < m->rowCount() && nueva < 0; ++f)
            if (const QString a = m->index(f, asig).data().toString(); a == "." || a == "-") nueva = f;
        ASSERT_GE(nueva, 0) << abrev;
        QComboBox* combo = nullptr;
        ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(nueva, asig), "EditorASIG"));
        ASSERT_TRUE(combo);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), abrev);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        Procesar();
    }
    EXPECT_EQ(EnModelo(bio), filas + 2);

    ASSERT_NO_FATAL_FAILURE(ParametrosGeneralesOK());
    EXPECT_EQ(FilasDe(bio, propios), filas + 2);
    EXPECT_TRUE(propios);
    TablaDatos t(DataMod->FDConnection, "AsigDepart");
    ASSERT_TRUE(t.Abrir());
    for (const char* abrev : {"MAT", "FQ"})
        EXPECT_TRUE(t.LocalizarCampos({"DEPART", "ASIG"}, {bio, abrev})) << abrev;
}

// "Nivel" and "Cur" of the department lines are picked from the groups'
// levels and courses: a level no group has is questioned (No leaves the line
// as it was), and a row picked from the drop-down fills both columns.
TEST_F(PestanaDepart, NivelYCursoSeEligenDeLosDeLosGrupos) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Biología")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    ASSERT_GT(m->rowCount(), 0);
    const int nivel = m->ColumnaDeCampo("NIVEL");
    Clic(lineas->viewport(), CentroCelda(lineas, m->index(0, nivel)));
    const std::int64_t id = DataMod->TablaAsigDepart.Campo("ID").Entero();
    auto fila = [id] {
        TablaDatos t(DataMod->FDConnection, "AsigDepart");
        return t.Abrir() && t.Localizar("ID", std::to_string(id))
                   ? t.Campo("NIVEL").Texto() + "|" + t.Campo("CURSO").Texto()
                   : std::string("<ninguna>");
    };
    const std::string antes = fila();

    InterfazDePrueba().Esperar("Ning\xC3\xBAn grupo es del nivel \"ZZZ\"", IDNO);
    QComboBox* combo = nullptr;
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(0, nivel), "EditorNIVEL"));
    ASSERT_TRUE(combo);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "ZZZ");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    Procesar();
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(fila(), antes);

    // The last row of the drop-down, reached with the keys.
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(0, nivel), "EditorNIVEL"));
    ASSERT_TRUE(combo);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    auto* vista = qobject_cast<QTableView*>(combo->view());
    ASSERT_TRUE(vista && vista->isVisible());
    const int ultima = vista->model()->rowCount() - 1;
    const std::string elegida = vista->model()->index(ultima, 0).data().toString().toStdString() + "|" +
                                vista->model()->index(ultima, 1).data().toString().toStdString();
    ASSERT_NE(elegida, antes);
    QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(vista, Qt::Key_Return);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    Procesar();
    EXPECT_EQ(fila(), elegida);
    EXPECT_EQ(std::string(ListaAsigDepart[id].NIVEL) + "|" + ListaAsigDepart[id].CURSO, elegida);
}

} // namespace
