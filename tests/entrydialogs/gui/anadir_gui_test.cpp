// The add dialogs reached from the data-entry window of the sample school,
// driven as a user would.
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/dialogosentrada.h"
#include "entrydialogs/plantillas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/conexion.h"
#include "platform/gui/rejilladatos.h"
#include "platform/tabladatos.h"
#include "support/combo_prueba.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A slot is in use when its id equals its own index. Used slots need not be contiguous, so the
// whole capacity is scanned.
int EnUso(const RegEntidad* lista, int capacidad) {
    int n = 0;
    for (int i = 0; i < capacidad; ++i)
        if (lista[i].id == i) ++n;
    return n;
}

// A widget of the visible dialog `dialogo`.
template <typename T> T* En(const char* dialogo, const char* nombre) {
    // The dialog is looked up anew on each call. The result is null when the dialog is not visible
    // or has no child of that object name and type, so a script that goes on to use the widget
    // depends on both.
    QWidget* d = Visible(dialogo);
    return d ? d->findChild<T*>(nombre) : nullptr;
}

class AnadirDesdeVentana : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        // A fatal failure inside a called function only leaves that function. The wrapper stops
        // the set-up here too, before the next step uses a window that was not made.
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_TRUE(Marco());
    }
    // Clicks a button of the window that opens a modal dialog, which the script works.
    void Abrir(const char* boton, GuionVentanas& g) {
        // The click returns only after the modal dialog has closed, so the script must be
        // registered in g beforehand. Whatever the script does has already happened when this call
        // ends.
        ASSERT_NO_FATAL_FAILURE(Pulsar(boton, Marco()));
        ASSERT_TRUE(g.Terminado()) << g.Esperando();
    }
};

TEST_F(AnadirDesdeVentana, CincoProfesoresEnUnBloque) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
    const int antes = EnUso(ListaProfesores, MaxProfesores);
    // The grid may be missing; -1 then skips the comparison of its rows at the end.
    const int filas = Rejilla("DBGridProfes") ? Rejilla("DBGridProfes")->Modelo()->rowCount() : -1;
    GuionVentanas g;
    // Stays at -1 if the script stops early at one of its assertions, which makes the check for
    // five rows fail as well.
    int enRejilla = -1;
    g.Cuando([] { return Visible("FormAnadirProfes"); },
             [&enRejilla] {
                 auto* rejilla = En<RejillaDatos>("FormAnadirProfes", "DBGridProfes");
                 ASSERT_TRUE(rejilla);
                 // The dialog's grid starts with the teachers already there, so the new rows are
                 // counted as a difference.
                 const int copiados = rejilla->Modelo()->rowCount();
                 auto* depart = En<QComboBox>("FormAnadirProfes", "wwDBLookupDepartProf");
                 ASSERT_TRUE(depart);
                 // Setting the department also fills in the start of the abbreviation and of the
                 // name: "Lengua" gives "Le" and "Profesor Lengua". The block below uses both as
                 // proposed.
                 depart->setEditText(QStringLiteral("Lengua"));
                 EXPECT_EQ(En<QLineEdit>("FormAnadirProfes", "EdAbrevEmpieza")->text(), "Le");
                 EXPECT_EQ(En<QLineEdit>("FormAnadirProfes", "EdNombreEmpieza")->text(), "Profesor Lengua");
                 En<QSpinBox>("FormAnadirProfes", "EdNumProf")->setValue(5);
                 En<QPushButton>("FormAnadirProfes", "BAnadirBloque")->click();
                 // Has to be counted before BOK, which closes the dialog and its grid.
                 enRejilla = rejilla->Modelo()->rowCount() - copiados;
                 PulsarEn("FormAnadirProfes", "BOK");
             });
    ASSERT_NO_FATAL_FAILURE(Abrir("BAnadirProfes", g));
    EXPECT_EQ(enRejilla, 5);
    EXPECT_EQ(EnUso(ListaProfesores, MaxProfesores), antes + 5);
    bool le01 = false;
    // The first teacher of the block shows that all three texts arrived in the model: the
    // abbreviation has a two-digit number, while the name has the plain 1.
    for (int i = 0; i < MaxProfesores; ++i)
        if (ListaProfesores[i].id == i && std::strcmp(ListaProfesores[i].ABREV, "Le01") == 0) {
            le01 = true;
            EXPECT_STREQ(ListaProfesores[i].NOMBRE, "Profesor Lengua 1");
            EXPECT_STREQ(ListaProfesores[i].DEPART, "Lengua");
        }
    EXPECT_TRUE(le01);
    if (filas >= 0) {
        EXPECT_EQ(Rejilla("DBGridProfes")->Modelo()->rowCount(), filas + 5);
    }
    EXPECT_EQ(DatosModificados, 1);
}

// A teacher given the department "-" is a teacher without one: "-" does not
// become a department on "Depart.".
TEST_F(AnadirDesdeVentana, ElDepartamentoGuionNoEsUnDepartamento) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
    GuionVentanas g;
    g.Cuando([] { return Visible("FormAnadirProfes"); },
             [] {
                 auto* depart = En<QComboBox>("FormAnadirProfes", "wwDBLookupDepartProf");
                 auto* numero = En<QSpinBox>("FormAnadirProfes", "EdNumProf");
                 ASSERT_TRUE(depart && numero);
                 // Real clicks and keys are used so that the combo gets and loses the focus as it
                 // does for a user; the click on the number box is what leaves the department
                 // field.
                 QTest::mouseClick(depart->lineEdit(), Qt::LeftButton);
                 QTest::keyClicks(depart->lineEdit(), "-");
                 QTest::mouseClick(numero, Qt::LeftButton);
                 // Selects the number already in the box, so that the typed 1 replaces it instead
                 // of being added to its digits.
                 QTest::keyClick(numero, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(numero, "1");
                 QTest::mouseClick(En<QPushButton>("FormAnadirProfes", "BAnadirBloque"), Qt::LeftButton);
                 QTest::mouseClick(En<QPushButton>("FormAnadirProfes", "BOK"), Qt::LeftButton);
             });
    ASSERT_NO_FATAL_FAILURE(Abrir("BAnadirProfes", g));
    int nuevos = 0;
    // The teacher does keep "-" as the text of the department field; only the list of departments
    // must not take it up.
    for (int i = 0; i < MaxProfesores; ++i)
        if (ListaProfesores[i].id == i && std::strcmp(ListaProfesores[i].DEPART, "-") == 0) ++nuevos;
    EXPECT_EQ(nuevos, 1);
    // Asks the table itself first. The grid is checked afterwards, because opening its tab could
    // show a department that the table did not have at this point.
    TablaDatos depart(DataMod->FDConnection, "Depart", "DEP");
    ASSERT_TRUE(depart.Abrir());
    EXPECT_FALSE(depart.Localizar("DEP", "-"));
    ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    ModeloEntrada* m = Rejilla("DBGridDepart")->Modelo();
    for (int f = 0; f < m->rowCount(); ++f)
        EXPECT_NE(m->index(f, 0).data().toString(), "-");
}

TEST_F(AnadirDesdeVentana, CancelarNoAnadeAulas) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAulas"));
    const int antes = EnUso(ListaAulas, MaxAulas);
    GuionVentanas g;
    g.Cuando([] { return Visible("FormAnadirAulas"); },
             [] {
                 EXPECT_EQ(En<QLineEdit>("FormAnadirAulas", "EdAbrevEmpieza")->text(), "Au");
                 // The block goes into the dialog's scratch rows only. BCancelar drops them, so
                 // the rooms of the model must number the same as before.
                 En<QPushButton>("FormAnadirAulas", "BAnadirBloque")->click();
                 PulsarEn("FormAnadirAulas", "BCancelar");
             });
    ASSERT_NO_FATAL_FAILURE(Abrir("BAnadirAulas", g));
    EXPECT_EQ(EnUso(ListaAulas, MaxAulas), antes);
}

} // namespace

namespace {

// The group dialog opens on the first template that opens (a refused one
// listed before it is said and passed over), with its first course's lists
// loaded for the abbreviation it proposes, as picking that course again
// loads them.
TEST_F(AnadirDesdeVentana, ElDialogoDeGrupoAbreConLasListasDeSuCurso) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabGrupos"));
    // The name puts this template ahead of "Secundaria" in the list, so the dialog meets the
    // unusable one first.
    ASSERT_TRUE(CrearPlantilla("Aaa"));
    {
        // The connection lives in its own block and is closed before the dialog opens the same
        // file.
        ConexionSQLite con(RutaPlantilla("Aaa"));
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(con.Ejecutar("DROP TABLE NivCurPl"));
    }
    // With no current template the dialog has to look for one itself, in list order.
    PlantillaActual[0] = 0;
    // The message appears while the dialog is opening, so it must be announced before the button
    // is pressed.
    InterfazDePrueba().Esperar("La plantilla Aaa no se puede usar: no tiene NivCurPl");
    GuionVentanas g;
    g.Cuando([] { return Visible("FormAnadirGrupo"); },
             [] {
                 EXPECT_EQ(En<QComboBox>("FormAnadirGrupo", "cbPlantillas")->currentText(), "Secundaria");
                 auto* cursos = En<QComboBox>("FormAnadirGrupo", "wwDBLookupComboNivCur");
                 auto* lineas = En<RejillaDatos>("FormAnadirGrupo", "DBGridAsigGrup");
                 auto* optativas = En<QTableWidget>("FormAnadirGrupo", "SGOptativas");
                 ASSERT_TRUE(cursos && lineas && optativas);
                 ASSERT_GT(cursos->count(), 1);
                 const QString curso = cursos->currentText();
                 EXPECT_FALSE(En<QLineEdit>("FormAnadirGrupo", "EdAbrev")->text().isEmpty());
                 // What the dialog shows on opening is kept as the reference: the number of common
                 // lines and the first optional subject. A missing table item counts as an empty
                 // text, which the checks below reject.
                 const int comunes = lineas->Modelo()->rowCount();
                 const QString optativa = optativas->item(0, 0) ? optativas->item(0, 0)->text() : QString();
                 EXPECT_GT(comunes, 0);
                 EXPECT_FALSE(optativa.isEmpty());
                 // Another course is chosen first because choosing the current entry again is no
                 // change of index for the combo. Only the way back makes the dialog load the
                 // original course's lists once more.
                 ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(cursos, cursos->itemText(1)));
                 ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(cursos, curso));
                 EXPECT_EQ(lineas->Modelo()->rowCount(), comunes);
                 EXPECT_EQ(optativas->item(0, 0)->text(), optativa);
                 PulsarEn("FormAnadirGrupo", "BSalir");
             });
    ASSERT_NO_FATAL_FAILURE(Abrir("BAnadirGrupo", g));
}

TEST_F(AnadirDesdeVentana, UnGrupoDesdeLaPlantillaConSusLineas) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabGrupos"));
    GuionVentanas g;
    g.Cuando([] { return Visible("FormAnadirGrupo"); },
             [] {
                 auto* plantillas = En<QComboBox>("FormAnadirGrupo", "cbPlantillas");
                 ASSERT_TRUE(plantillas);
                 EXPECT_EQ(plantillas->currentText(), "Secundaria");
                 auto* cursos = En<QComboBox>("FormAnadirGrupo", "wwDBLookupComboNivCur");
                 // The course and the group letter together give the proposed abbreviation: ESO2
                 // with D becomes E2D, which is then used to find the group and its lines.
                 cursos->setCurrentText(QStringLiteral("ESO2"));
                 EXPECT_EQ(En<QLabel>("FormAnadirGrupo", "lnivelcur")->text(), "ESO 2");
                 En<QLineEdit>("FormAnadirGrupo", "EdGrupo")->setText(QStringLiteral("D"));
                 EXPECT_EQ(En<QLineEdit>("FormAnadirGrupo", "EdAbrev")->text(), "E2D");
                 auto* lineas = En<RejillaDatos>("FormAnadirGrupo", "DBGridAsigGrup");
                 EXPECT_EQ(lineas->Modelo()->rowCount(), 11);
                 auto* optativas = En<QTableWidget>("FormAnadirGrupo", "SGOptativas");
                 ASSERT_EQ(optativas->item(4, 0)->text(), "CIU");
                 // The arrow button works on the current cell, so the cell is selected first. Its
                 // subject moves to the lines, from 11 to 12, and the cell is left empty without
                 // its row being removed.
                 optativas->setCurrentCell(4, 0);
                 En<QToolButton>("FormAnadirGrupo", "SBDer")->click();
                 EXPECT_EQ(lineas->Modelo()->rowCount(), 12);
                 EXPECT_EQ(optativas->item(4, 0)->text(), "");
                 const int grupos = En<RejillaDatos>("FormAnadirGrupo", "wwDBGridGrupos")->Modelo()->rowCount();
                 // Creating the group takes effect at once and leaves the dialog open, so its grid
                 // can be checked before BSalir closes it.
                 En<QPushButton>("FormAnadirGrupo", "BCrearGrupo")->click();
                 EXPECT_EQ(En<RejillaDatos>("FormAnadirGrupo", "wwDBGridGrupos")->Modelo()->rowCount(), grupos + 1);
                 PulsarEn("FormAnadirGrupo", "BSalir");
             });
    ASSERT_NO_FATAL_FAILURE(Abrir("BAnadirGrupo", g));
    int grupo = -1;
    for (int i = 0; i < MaxGrupos; ++i)
        if (ListaGrupos[i].id == i && std::strcmp(ListaGrupos[i].ABREV, "E2D") == 0) grupo = i;
    ASSERT_GE(grupo, 0);
    // The 11 lines of the course plus the optional subject added by hand.
    int lineas = 0;
    for (int i = 0; i < NumAsignaturas; ++i)
        if (ListaAsignaturas[i].id == i && std::strcmp(ListaAsignaturas[i].GRUP, "E2D") == 0) ++lineas;
    EXPECT_EQ(lineas, 12);
    // The lines tab shows them.
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    ModeloEntrada* m = Rejilla("DBGridAsig")->Modelo();
    int enRejilla = 0;
    // The column is found by its field name, so the check does not depend on the order of the
    // columns in the grid.
    const int columna = m->ColumnaDeCampo("GRUP");
    ASSERT_GE(columna, 0);
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->index(f, columna).data().toString() == "E2D") ++enRejilla;
    EXPECT_EQ(enRejilla, 12);
}

} // namespace

namespace {

// The department tab's exchange: exported for the department tool, its
// answer imported into the department's lines.
class IntercambioDesdeVentana : public AnadirDesdeVentana {
protected:
    // The department's row clicked in the departments grid.
    void ElegirDepartamento(const QString& nombre) {
        RejillaEntrada* deps = Rejilla("DBGridDepart");
        ASSERT_TRUE(deps);
        for (int f = 0; f < deps->Modelo()->rowCount(); ++f) {
            const QModelIndex i = deps->Modelo()->index(f, 0);
            if (i.data().toString() != nombre) continue;
            // The viewport of a table view receives the mouse events, and visualRect gives the
            // cell in the viewport's coordinates.
            QTest::mouseClick(deps->viewport(), Qt::LeftButton, {}, deps->visualRect(i).center());
            return;
        }
        // Fails fatally when no row has that name. This ends only the helper, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        FAIL() << nombre.toStdString();
    }
};

TEST_F(IntercambioDesdeVentana, ElArchivoDelDepartamentoVaYVuelve) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    // The lines of the chosen department are rebuilt and then marked. The check at the end takes
    // in marked lines only, so the order matters: rebuild, mark, export, import.
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart", Marco()));
    const std::string destino = NuevaCarpetaPrueba("zarvisdep");
    // Takes the place of the folder dialog. The function refers to the local path, so it is
    // cleared again once the import is done.
    ElegirCarpetaDepart = [&destino](const QString&) { return QString::fromStdString(destino); };
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BExportarDepart", Marco()));
    {
        // The department tool gives ELE two groups of every subject.
        ConexionSQLite con(UnirRuta(destino, "zarvisdep.db"));
        ASSERT_TRUE(con.Abrir());
        // Changes every row of this teacher in the exported file. The connection is closed at the
        // end of the block, before the import reads the file.
        ASSERT_TRUE(con.Ejecutar("UPDATE AsigDeProf SET NGRUPOSPROF = 2 WHERE PROF = 'ELE'"));
    }
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BImportarDepart", Marco()));
    ElegirCarpetaDepart = nullptr;
    // Each subject, level and course takes the teacher once, on its first line.
    std::set<std::string> claves, conEle;
    // Lines with the same subject, level and course share one key. Comparing the two sets
    // therefore asks that at least one line of each key has ELE with two groups, in whichever of
    // the ten teacher slots, and not that all lines have it.
    for (int i = 0; i < NumAsigDepart; ++i) {
        const RegAsigDepart& r = ListaAsigDepart[i];
        if (r.id != i || r.MARCA == 0) continue;
        const std::string clave = std::string(r.ASIG) + "|" + r.NIVEL + "|" + r.CURSO;
        claves.insert(clave);
        for (int k = 0; k < 10; ++k)
            if (std::strcmp(r.PR[k], "ELE") == 0 && r.NGR[k] == 2) conEle.insert(clave);
    }
    EXPECT_FALSE(claves.empty());
    EXPECT_EQ(conEle, claves);
}

// Three Biology lines of 1ESO 1 go out in the order shown (the two-period
// line first); the grid is sorted by its periods before the answer comes
// back, and the answer for the first line still reaches the two-period line.
TEST_F(IntercambioDesdeVentana, LaRespuestaVuelveASuLineaAunqueLaRejillaSeOrdene) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Biología")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart", Marco()));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart", Marco()));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int horas = m->ColumnaDeCampo("NHORAS");
    ASSERT_GE(horas, 0);
    // The lines of BIO 1ESO 1 as shown: the first has two periods, the others one.
    auto horasDe = [&] {
        std::vector<std::string> v;
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->index(f, m->ColumnaDeCampo("ASIG")).data().toString() == "BIO" &&
                m->index(f, m->ColumnaDeCampo("NIVEL")).data().toString() == "1ESO" &&
                m->index(f, m->ColumnaDeCampo("CURSO")).data().toString() == "1")
                v.push_back(m->index(f, horas).data().toString().toStdString());
        return v;
    };
    ASSERT_EQ(horasDe(), (std::vector<std::string>{"2", "1", "1"}));

    const std::string destino = NuevaCarpetaPrueba("zarvisdep");
    ElegirCarpetaDepart = [&destino](const QString&) { return QString::fromStdString(destino); };
    // Clears the folder function even when an assertion leaves the test early. It is declared
    // after the path that the function refers to, so it is destroyed first and the function never
    // outlives the path.
    struct Restaurar {
        ~Restaurar() { ElegirCarpetaDepart = nullptr; }
    } restaurar;
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BExportarDepart", Marco()));
    {
        // The department tool gives JOR seven groups of the first of them.
        ConexionSQLite con(UnirRuta(destino, "zarvisdep.db"));
        ASSERT_TRUE(con.Abrir());
        // The lowest rowid picks JOR's first exported row for this subject, level and course,
        // which belongs to the line shown first, the one with two periods.
        ASSERT_TRUE(con.Ejecutar("UPDATE AsigDeProf SET NGRUPOSPROF = 7 WHERE rowid = (SELECT min(rowid) FROM "
                                 "AsigDeProf WHERE PROF = 'JOR' AND ASIG = 'BIO' AND NIVEL = '1ESO' AND CURSO = '1')"));
    }
    // The grid sorted by its periods column: the one-period lines come first.
    QHeaderView* h = lineas->horizontalHeader();
    // Clicks a little inside the left edge of the periods heading, at half its height, to sort as
    // a user would.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(horas) + 5, h->height() / 2));
    QApplication::processEvents();
    // The two-period line is now last. An import that went by grid position would give its answer
    // to a one-period line.
    ASSERT_EQ(horasDe(), (std::vector<std::string>{"1", "1", "2"}));

    // The teachers of each BIO 1ESO 1 line by its ID, with its periods first.
    auto profesores = [] {
        std::map<std::int64_t, std::string> lineas;
        TablaDatos t(DataMod->FDConnection, "AsigDepart");
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente()) {
                if (t.Campo("ASIG").Texto() != "BIO" || t.Campo("NIVEL").Texto() != "1ESO" ||
                    t.Campo("CURSO").Texto() != "1")
                    continue;
                std::string texto = t.Campo("NHORAS").Texto() + ":";
                // The fields are numbered from 1 to 10, unlike the model's arrays, which start at
                // 0. Empty slots are left out of the text.
                for (int k = 1; k <= 10; ++k)
                    if (std::string p = t.Campo("PR" + std::to_string(k)).Texto(); !p.empty())
                        texto += " " + p + "=" + t.Campo("NGR" + std::to_string(k)).Texto();
                lineas[t.Campo("ID").Entero()] = texto;
            }
        return lineas;
    };
    const std::map<std::int64_t, std::string> antes = profesores();
    ASSERT_EQ(antes.size(), 3u);
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BImportarDepart", Marco()));

    // JOR takes seven groups of the two-period line; the others stay as they were.
    std::map<std::int64_t, std::string> esperadas = antes;
    // Only the text that starts with "2:" is altered; the other two must come back exactly as they
    // were.
    for (auto& [id, texto] : esperadas)
        if (texto.starts_with("2:")) {
            const std::size_t jor = texto.find(" JOR=");
            // JOR's number is replaced in place, so "2: XX=1 JOR=3 YY=2" becomes "2: XX=1 JOR=7
            // YY=2". If JOR is last, find gives npos and min turns it into the length, which
            // leaves an empty rest. If JOR is not there yet, the entry goes at the end.
            texto = jor == std::string::npos ? texto + " JOR=7"
                                             : texto.substr(0, jor) + " JOR=7" +
                                                   texto.substr(std::min(texto.find(' ', jor + 1), texto.size()));
        }
    EXPECT_EQ(profesores(), esperadas);
}

} // namespace
