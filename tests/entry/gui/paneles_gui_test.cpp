// The side panels beside the data-entry window of the sample school show the
// record of the grid's cursor row, however the cursor got there, and what is
// typed into them lands on that record.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/prefer.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/conexion.h"
#include "shell/documento.h"
#include "support/kit_ventanas_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

class PanelesDatos : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
        ASSERT_NO_FATAL_FAILURE(Activar());
    }

    // A field of a row as the grid's table holds it, shown or not.
    static QString Texto(RejillaEntrada* r, int fila, const char* campo) {
        TablaDatos* t = r->Tabla();
        return QString::fromLatin1(t->ValorEn(fila, t->Campo(campo).Posicion()).Texto().c_str());
    }
    // The row that holds these texts in these fields, -1 when none does.
    static int Fila(RejillaEntrada* r, const std::vector<std::pair<const char*, QString>>& valores) {
        for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
            bool todos = true;
            for (const auto& [campo, texto] : valores)
                todos = todos && Texto(r, f, campo) == texto;
            if (todos) return f;
        }
        return -1;
    }
    // Where a click on a field of a row goes.
    static QPoint Celda(RejillaEntrada* r, int fila, const char* campo) {
        return CentroCelda(r, r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo(campo)));
    }
};

// A step that moves the cursor of a grid, and the row it must end on.
struct Paso {
    const char* que;
    std::function<void(RejillaEntrada*)> hacer;
    int fila;
};

// The panel shows the line of the cursor row with its group, teacher and
// room, on the lines tab and on the lines of a teacher.
TEST_F(PanelesDatos, ElPanelDePreferenciasSigueALaFilaDelCursor) {
    auto comprobar = [](RejillaEntrada* r, const Paso& p) {
        ASSERT_EQ(r->Modelo()->FilaActual(), p.fila) << p.que;
        ASSERT_EQ(r->currentIndex().row(), p.fila) << p.que;
        ASSERT_TRUE(FormPref && FormPref->isVisible()) << p.que;
        ASSERT_TRUE(FormPref->Linea) << p.que;
        EXPECT_EQ(QString::number(FormPref->Linea->id), Texto(r, p.fila, "ID")) << p.que;
        EXPECT_EQ(QString::fromLatin1(FormPref->AbrevGrup), Texto(r, p.fila, "GRUP")) << p.que;
        EXPECT_EQ(QString::fromLatin1(FormPref->AbrevProf), Texto(r, p.fila, "PROF")) << p.que;
        EXPECT_EQ(QString::fromLatin1(FormPref->AbrevAula), Texto(r, p.fila, "AULA0")) << p.que;
    };
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ASSERT_TRUE(lineas && lineas->Modelo()->rowCount() > 10);
    auto* filtro = Marco()->findChild<QComboBox*>("CBAsigFiltro");
    ASSERT_TRUE(filtro);
    const Paso pasos[] = {
        {"click on row 4", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 3, "GRUP")); }, 3},
        {"click on row 8", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 7, "GRUP")); }, 7},
        {"Ctrl+Home", [](RejillaEntrada* r) { QTest::keyClick(r, Qt::Key_Home, Qt::ControlModifier); }, 0},
        {"Down twice",
         [](RejillaEntrada* r) {
             QTest::keyClick(r, Qt::Key_Down);
             QTest::keyClick(r, Qt::Key_Down);
         },
         2},
        {"Up", [](RejillaEntrada* r) { QTest::keyClick(r, Qt::Key_Up); }, 1},
        {"click on row 6, other column", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 5, "PROF")); }, 5},
        {"filter MAT typed",
         [filtro](RejillaEntrada*) {
             QTest::mouseClick(filtro->lineEdit(), Qt::LeftButton);
             QTest::keyClicks(filtro->lineEdit(), "MAT");
             QTest::keyClick(filtro->lineEdit(), Qt::Key_Return);
         },
         0},
        {"click on row 3 of the filtered lines", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 2, "AULA0")); },
         2},
    };
    for (const Paso& p : pasos) {
        p.hacer(lineas);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(comprobar(lineas, p));
    }

    ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
    RejillaEntrada* deProfesor = Rejilla("DBGridAsigProf");
    ASSERT_TRUE(deProfesor && deProfesor->Modelo()->rowCount() > 3);
    const Paso enProfesor[] = {
        {"click on the teacher's line 2", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 1, "GRUP")); }, 1},
        {"click on the teacher's line 4", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 3, "GRUP")); }, 3},
        {"Up", [](RejillaEntrada* r) { QTest::keyClick(r, Qt::Key_Up); }, 2},
    };
    for (const Paso& p : enProfesor) {
        p.hacer(deProfesor);
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(comprobar(deProfesor, p));
    }
}

TEST_F(PanelesDatos, LaMuestraDeColorSigueALaFilaDelCursor) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabNomAsg"));
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    ASSERT_TRUE(nombres && nombres->Modelo()->rowCount() > 6);
    ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
    auto* muestra = FormColorNomAsg->findChild<ShapeColor*>("ShapeMuestra");
    ASSERT_TRUE(muestra);
    // Every name of the sample has its own background colour.
    const Paso pasos[] = {
        {"click on row 4", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 3, "NOMBRE")); }, 3},
        {"click on row 6", [](RejillaEntrada* r) { Clic(r->viewport(), Celda(r, 5, "ABREV")); }, 5},
        {"Down", [](RejillaEntrada* r) { QTest::keyClick(r, Qt::Key_Down); }, 6},
        {"Ctrl+Home", [](RejillaEntrada* r) { QTest::keyClick(r, Qt::Key_Home, Qt::ControlModifier); }, 0},
    };
    for (const Paso& p : pasos) {
        p.hacer(nombres);
        QApplication::processEvents();
        ASSERT_EQ(nombres->Modelo()->FilaActual(), p.fila) << p.que;
        TablaDatos& t = DataMod->TablaNomAsg;
        EXPECT_EQ(muestra->Color(), t.Campo("COLORFONDO").Entero()) << p.que << " " << t.Campo("ABREV").Texto();
    }
}

// A mark typed into the panel's grid of the line after moving from one line
// to another goes to the second line, in the model and in the saved file.
TEST_F(PanelesDatos, LoTecleadoEnElPanelVaALaLineaDelCursor) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    const int mat = Fila(lineas, {{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANT"}});
    const int geh = Fila(lineas, {{"ASIG", "GEH"}, {"GRUP", "1A"}, {"PROF", "ISA"}});
    ASSERT_GE(mat, 0);
    ASSERT_GE(geh, 0);
    const std::string idMat = Texto(lineas, mat, "ID").toStdString(), idGeh = Texto(lineas, geh, "ID").toStdString();
    Clic(lineas->viewport(), Celda(lineas, mat, "GRUP"));
    Clic(lineas->viewport(), Celda(lineas, geh, "GRUP"));
    QApplication::processEvents();
    auto* rejilla = FormPref->findChild<RejillaPref*>("gridPref");
    ASSERT_TRUE(rejilla && rejilla->isVisible());
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->RectCelda(2, 3).center());
    QTest::keyClick(rejilla, Qt::Key_X);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EsperarA([] { return DatosModificados == 0; }, "the document saved");

    ConexionSQLite guardado(RutaDocumento);
    ASSERT_TRUE(guardado.Abrir());
    auto cuadro = [&guardado](const std::string& id) {
        SentenciaSQL s = guardado.Preparar("SELECT CUAD FROM Asig WHERE ID=?1");
        s.VincularEntero(1, std::stoll(id));
        return s.Siguiente() ? s.TextoUtf8(0) : std::string("<none>");
    };
    EXPECT_NE(cuadro(idGeh).find('x'), std::string::npos) << cuadro(idGeh);
    EXPECT_EQ(cuadro(idMat).find('x'), std::string::npos) << cuadro(idMat);
}

// On the teachers', groups' and rooms' tabs the panel of a line shows four
// grids; a click into one of them keeps them (it once went back to the
// entity's grid alone) and the mark typed there is the line's.
struct LineaDeEntidad {
    const char* pestana;
    const char* entidades; // the entity's own grid
    const char* abrev;
    const char* lineas;
    friend void PrintTo(const LineaDeEntidad& e, std::ostream* os) { *os << e.pestana; }
};

class PanelDeLaLineaDeUnaEntidad : public PanelesDatos, public testing::WithParamInterface<LineaDeEntidad> {};

TEST_P(PanelDeLaLineaDeUnaEntidad, LaMarcaTecleadaVaALaLinea) {
    const LineaDeEntidad& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(Pestana(e.pestana));
    RejillaEntrada* entidades = Rejilla(e.entidades);
    ASSERT_TRUE(entidades);
    const int entidad = Fila(entidades, {{"ABREV", e.abrev}});
    ASSERT_GE(entidad, 0) << e.abrev;
    Clic(entidades->viewport(), Celda(entidades, entidad, "ABREV"));
    QApplication::processEvents();
    RejillaEntrada* lineas = Rejilla(e.lineas);
    const int linea = Fila(lineas, {{"ASIG", "PLA"}, {"GRUP", "1B"}, {"PROF", "AGU"}});
    ASSERT_GE(linea, 0) << "PLA 1B AGU";
    const std::string id = Texto(lineas, linea, "ID").toStdString();
    Clic(lineas->viewport(), Celda(lineas, linea, "GRUP"));
    QApplication::processEvents();
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    auto* rejilla = FormPref->findChild<RejillaPref*>("gridPref");
    ASSERT_TRUE(rejilla && rejilla->isVisible()) << "the line's grid";
    ASSERT_TRUE(FormPref->Linea);
    EXPECT_EQ(QString::number(FormPref->Linea->id).toStdString(), id) << "the line clicked";
    for (const char* otra : {"gridPrefProf", "gridPrefGrup", "gridPrefAula"})
        EXPECT_TRUE(FormPref->findChild<RejillaPref*>(otra)->isVisible()) << otra;

    auto marcas = [&id](char marca) {
        ConexionSQLite con(RutaDocumento);
        if (!con.Abrir()) return -1L;
        SentenciaSQL s = con.Preparar("SELECT CUAD FROM Asig WHERE ID=?1");
        s.VincularEntero(1, std::stoll(id));
        const std::string cuadro = s.Siguiente() ? s.TextoUtf8(0) : std::string();
        return static_cast<long>(std::count(cuadro.begin(), cuadro.end(), marca));
    };
    const long antes = marcas('x'), antesZ = marcas('z');
    ASSERT_GE(antes, 0);
    // L1 of the line's grid, typed into as the keyboard does: into the focus.
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
    QApplication::processEvents();
    EXPECT_TRUE(rejilla->isVisible() && rejilla->hasFocus()) << "the panel kept the line";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QApplication::processEvents();
    ASSERT_TRUE(FormPref->Linea);
    EXPECT_EQ(QString::number(FormPref->Linea->id).toStdString(), id);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EsperarA([] { return DatosModificados == 0; }, "the document saved");
    EXPECT_GT(marcas('x'), antes) << "the x on line PLA 1B AGU";
    // Saved, the panel still shows the line, and the next key is the line's too.
    EXPECT_TRUE(rejilla->isVisible() && rejilla->hasFocus()) << "the panel kept the line over the save";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EsperarA([] { return DatosModificados == 0; }, "the document saved again");
    EXPECT_GT(marcas('z'), antesZ) << "the z on line PLA 1B AGU";
}

INSTANTIATE_TEST_SUITE_P(Entidades, PanelDeLaLineaDeUnaEntidad,
                         testing::Values(LineaDeEntidad{"TabProfes", "DBGridProfes", "AGU", "DBGridAsigProf"},
                                         LineaDeEntidad{"TabGrupos", "DBGridGrupos", "1B", "DBGridAsigGrup"},
                                         LineaDeEntidad{"TabAulas", "DBGridAulas", "A2", "DBGridAsigAula"}),
                         [](const testing::TestParamInfo<LineaDeEntidad>& i) { return std::string(i.param.pestana); });

} // namespace
