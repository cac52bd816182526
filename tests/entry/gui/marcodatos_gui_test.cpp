// The data-entry window driven as a user would: tabs chosen, rows inserted
// and typed into through the grids' editors, the error list double-clicked.
#include "checks/error.h"
#include "constructor/constructor_documento.h"
#include "engine/generacion.h"
#include "entry/gui/fichaentidad.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "solution/gui/marcosoluc.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_datos_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QDialog>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

class VentanaDatos : public VentanaDatosPrueba {
protected:
    // Types a text into a cell of the grid's current row through its editor.
    static void Teclear(RejillaEntrada* r, const char* campo, const QString& texto) {
        const int columna = r->Modelo()->ColumnaDeCampo(campo);
        ASSERT_GE(columna, 0) << campo;
        const QModelIndex i = r->Modelo()->index(r->Modelo()->FilaActual(), columna);
        r->setFocus();
        r->setCurrentIndex(i);
        r->edit(i);
        QWidget* editor = nullptr;
        for (QWidget* w : r->findChildren<QWidget*>(QString("Editor") + campo))
            if (w->isVisible()) editor = w;
        ASSERT_TRUE(editor) << campo;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) editor = combo->lineEdit();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->clear();
        // Key by key, each carrying its text (accented letters included).
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &pulsada);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits through a queued call, and the post waits for the editor to close.
        DespacharPendientes();
        // Closed editors go now, so that the next lookup finds the open one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString Celda(RejillaEntrada* r, const char* campo) {
        return r->Modelo()->index(r->Modelo()->FilaActual(), r->Modelo()->ColumnaDeCampo(campo)).data().toString();
    }
    // Types into an edit field of a record panel and ends with Return.
    void Escribir(const char* editor, const QString& texto) {
        auto* w = Marco()->findChild<QWidget*>(editor);
        ASSERT_TRUE(w) << editor;
        QLineEdit* e = qobject_cast<QLineEdit*>(w);
        if (auto* c = qobject_cast<QComboBox*>(w)) e = c->lineEdit();
        ASSERT_TRUE(e && e->isEnabled()) << editor;
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &pulsada);
        }
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
    }
    QString Texto(const char* editor) const {
        QWidget* w = Marco()->findChild<QWidget*>(editor);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return "<ninguno>";
    }
    static void Insertar(RejillaEntrada* r) {
        r->setFocus();
        QTest::keyClick(r, Qt::Key_Insert);
    }
};

TEST_F(VentanaDatos, NuevoHorarioTecleadoComprobadoGeneradoYReabierto) {
    InterfazDePrueba().Esperar("Se ha habilitado espacio para un nuevo conjunto de datos");
    ventana_->Accion("MNuevosdatos0")->trigger();
    ASSERT_TRUE(Marco());
    EXPECT_EQ(Marco()->parentWidget(), ventana_->PanelDat());
    EXPECT_EQ(Marco()->PaginaVisible(), TabNomAsg);

    // Two subject names: the tab offers an empty first row.
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    ASSERT_EQ(nombres->Modelo()->rowCount(), 1);
    const char* asignaturas[2][2] = {{"MAT", "Matem\u00e1ticas"}, {"LEN", "Lengua"}};
    for (int k = 0; k < 2; ++k) {
        if (k) Insertar(nombres);
        Teclear(nombres, "ABREV", asignaturas[k][0]);
        Teclear(nombres, "NOMBRE", QString::fromUtf8(asignaturas[k][1]));
    }
    EXPECT_EQ(nombres->Modelo()->rowCount(), 2);

    const struct {
        const char* pestana;
        const char* rejilla;
        const char* nombre;
        std::vector<const char*> abreviaturas;
    } entidades[] = {
        {"TabProfes", "DBGridProfes", "NOMBRE", {"ANA", "LUIS", "EVA"}},
        {"TabGrupos", "DBGridGrupos", "DESCRIP", {"1A", "1B"}},

        {"TabAulas", "DBGridAulas", "NOMBRE", {"A1", "A2"}},
    };
    for (const auto& e : entidades) {
        Pestana(e.pestana);
        RejillaEntrada* r = Rejilla(e.rejilla);
        for (const char* a : e.abreviaturas) {
            Insertar(r);
            Teclear(r, "ABREV", a);
            Teclear(r, e.nombre, QString("Nombre ") + a);
            if (e.pestana == std::string("TabGrupos")) {
                // A group needs its level, course and letter.
                Teclear(r, "NIVEL", "1ESO");
                Teclear(r, "CURSO", "1");
                Teclear(r, "GRUPO", QString(a).right(1));
            }
        }
        EXPECT_EQ(r->Modelo()->rowCount(), static_cast<int>(e.abreviaturas.size())) << e.pestana;
    }
    EXPECT_EQ(NumProfesores, 3);
    EXPECT_STREQ(ListaProfesores[2].ABREV, "EVA");

    // Four lines; the last names a teacher that does not exist.
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ASSERT_EQ(lineas->Modelo()->rowCount(), 1);
    const char* datos[4][6] = {{"MAT", "1A", "ANA", "A1", "2", "11"},
                               {"MAT", "1B", "ANA", "A2", "2", "11"},
                               {"LEN", "1A", "LUIS", "A1", "1", "1"},
                               {"LEN", "1B", "XX", "A2", "1", "1"}};
    const char* campos[6] = {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS", "SESI"};
    for (int l = 0; l < 4; ++l) {
        if (l) Insertar(lineas);
        for (int c = 0; c < 6; ++c)
            Teclear(lineas, campos[c], datos[l][c]);
        EXPECT_EQ(Celda(lineas, "PROF"), datos[l][2]);
    }
    EXPECT_EQ(NumAsignaturas, 4);
    EXPECT_STREQ(ListaAsignaturas[3].PROF, "XX");

    // Leaving the tab checks it: the faulty line is listed.
    Pestana("TabNomAsg");
    EXPECT_EQ(Marco()->ComprobarTodo(), 1);
    RejillaEntrada* errores = Rejilla("gridErrores");
    ASSERT_TRUE(errores->isEnabled());
    int fila = -1;
    for (const RegError& e : LeerErrores()) {
        ++fila;
        if (e.TABLA == std::string("ASIG") && e.LINEA >= 0) break;
    }
    ASSERT_GE(fila, 0);
    QApplication::processEvents();
    ASSERT_GT(errores->height(), 20);
    const QModelIndex celda = errores->Modelo()->index(fila, 0);
    errores->setCurrentIndex(celda);
    const QPoint punto = errores->visualRect(celda).center();
    QTest::mousePress(errores->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseRelease(errores->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(errores->viewport(), Qt::LeftButton, {}, punto);

    // The jump lands on the faulty cell of the lines tab.
    EXPECT_EQ(Marco()->PaginaVisible(), TabAsig);
    EXPECT_EQ(Marco()->RejillaActual, lineas);
    EXPECT_EQ(lineas->CampoActivo(), "PROF");
    EXPECT_EQ(Celda(lineas, "PROF"), "XX");
    Teclear(lineas, "PROF", "EVA");
    Pestana("TabNomAsg");
    EXPECT_EQ(Marco()->ComprobarTodo(), 0);
    for (const RegError& e : LeerErrores())
        EXPECT_LT(e.LINEA, 0) << e.TEXTO; // headers only

    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    GenerarOperacion(Operacion::PonerTodas);
    EXPECT_EQ(HaySolucion, 1);

    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "tecleado.dat");
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MSalvarDatosComo")->trigger();
    ASSERT_TRUE(ExisteArchivo(ruta));

    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_TRUE(Marco());
    Pestana("TabAsig");
    lineas = Rejilla("DBGridAsig");
    ASSERT_EQ(lineas->Modelo()->rowCount(), 4);
    // Shown in the tab's order (by subject): every line as it was typed.
    std::multiset<std::string> leidas, tecleadas;
    const char* esperados[4] = {"ANA", "ANA", "LUIS", "EVA"};
    for (int l = 0; l < 4; ++l) {
        lineas->setCurrentIndex(lineas->Modelo()->index(l, 0));
        leidas.insert((Celda(lineas, "ASIG") + "|" + Celda(lineas, "GRUP") + "|" + Celda(lineas, "PROF") + "|" +
                       Celda(lineas, "AULA0") + "|" + Celda(lineas, "NHORAS") + "|" + Celda(lineas, "SESI"))
                          .toStdString());
        tecleadas.insert(std::string(datos[l][0]) + "|" + datos[l][1] + "|" + esperados[l] + "|" + datos[l][3] + "|" +
                         datos[l][4] + "|" + datos[l][5]);
    }
    EXPECT_EQ(leidas, tecleadas);
    EXPECT_STREQ(ListaNombresAsig[0].NOMBRE, "Matem\xE1ticas");
}

class VentanaEscuela : public VentanaDatos {
protected:
    void SetUp() override {
        VentanaDatos::SetUp();
        ConstructorDocumento d;
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.Profesor("ANA");
        d.Profesor("LUIS");
        d.Grupo("1A");
        d.Aula("A1");
        d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
        d.Linea("MAT", "1A", "LUIS", "A1", "2", "11");
        const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "escuela.dat");
        ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
        InterfazDePrueba().ResponderArchivo(ruta);
        ventana_->Accion("MAbrirDatos")->trigger();
        ASSERT_TRUE(Marco());
    }
};

// Typing row after row: Return goes on to the next column (names grid);
// Down on the last row appends one, also straight
// from the editor (which keeps what was typed); an untouched new row gets no
// other; Down from an upper row's editor keeps its text and moves on.
TEST_F(VentanaDatos, FlechaAbajoEnLaUltimaFilaAnadeUna) {
    InterfazDePrueba().Esperar("Se ha habilitado espacio para un nuevo conjunto de datos");
    ventana_->Accion("MNuevosdatos0")->trigger();
    ASSERT_TRUE(Marco());
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    ASSERT_EQ(nombres->Modelo()->rowCount(), 1);
    Teclear(nombres, "ABREV", "MAT");
    const int abrev = nombres->Modelo()->ColumnaDeCampo("ABREV");
    // Columns in the order shown, hidden ones left out.
    QHeaderView* h = nombres->horizontalHeader();
    std::vector<int> vistas;
    for (int v = h->visualIndex(abrev) + 1; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) vistas.push_back(h->logicalIndex(v));
    ASSERT_GE(vistas.size(), 2u);
    EXPECT_EQ(nombres->currentIndex().column(), vistas[0]) << "Return goes on to the next column";
    QTest::keyClick(nombres, Qt::Key_Return);
    EXPECT_EQ(nombres->currentIndex().column(), vistas[1]) << "also without an editor";
    QTest::keyClick(nombres, Qt::Key_Down);
    EXPECT_EQ(nombres->Modelo()->rowCount(), 2);
    EXPECT_EQ(nombres->currentIndex().row(), 1);
    EXPECT_EQ(nombres->currentIndex().column(), vistas[1]) << "typing goes on in the same column";
    QTest::keyClick(nombres, Qt::Key_Down);
    EXPECT_EQ(nombres->Modelo()->rowCount(), 2) << "the new row is still empty";
    // Leaving it untouched takes it away again (no empty name is left behind).
    QTest::keyClick(nombres, Qt::Key_Up);
    DespacharPendientes();
    EXPECT_EQ(nombres->Modelo()->rowCount(), 1);
    EXPECT_EQ(nombres->currentIndex().row(), 0);
    QTest::keyClick(nombres, Qt::Key_Down);
    ASSERT_EQ(nombres->Modelo()->rowCount(), 2);

    // From the editor: what it holds is kept, and the next row follows.
    const QModelIndex i = nombres->Modelo()->index(1, nombres->Modelo()->ColumnaDeCampo("ABREV"));
    nombres->setCurrentIndex(i);
    nombres->edit(i);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && nombres->isAncestorOf(editor));
    for (QChar c : QString("LEN")) {
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor, &pulsada);
    }
    QTest::keyClick(editor, Qt::Key_Down);
    QApplication::processEvents();
    DespacharPendientes();
    EXPECT_EQ(nombres->Modelo()->rowCount(), 3);
    EXPECT_EQ(nombres->currentIndex().row(), 2) << "the typed row is posted before the new one is current";
    EXPECT_EQ(nombres->CampoActivo(), "ABREV");
    EXPECT_EQ(nombres->Modelo()->index(0, abrev).data().toString(), "MAT");
    EXPECT_EQ(nombres->Modelo()->index(1, abrev).data().toString(), "LEN");

    // Down from the editor of an upper row: the text is kept there and typing
    // goes on in the row below (the delayed commit once pulled the cursor back).
    const int nombre = nombres->Modelo()->ColumnaDeCampo("NOMBRE");
    auto teclear = [&](int fila, const QString& texto, Qt::Key fin) {
        const QModelIndex celda = nombres->Modelo()->index(fila, nombre);
        nombres->setCurrentIndex(celda);
        nombres->edit(celda);
        QWidget* ed = QApplication::focusWidget();
        ASSERT_TRUE(ed && nombres->isAncestorOf(ed));
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(ed, &pulsada);
        }
        QTest::keyClick(ed, fin);
        DespacharPendientes();
    };
    teclear(0, "Uno", Qt::Key_Down);
    EXPECT_EQ(nombres->currentIndex().row(), 1);
    EXPECT_EQ(nombres->Modelo()->FilaActual(), 1);
    teclear(nombres->currentIndex().row(), "Dos", Qt::Key_Return);
    EXPECT_EQ(nombres->Modelo()->index(0, nombre).data().toString(), "Uno");
    EXPECT_EQ(nombres->Modelo()->index(1, nombre).data().toString(), "Dos");
    EXPECT_EQ(nombres->Modelo()->rowCount(), 2) << "the third row, never typed into, went when left";
    EXPECT_TRUE(std::any_of(ListaNombresAsig, ListaNombresAsig + NumNombresAsig, [](const RegNombreAsig& n) {
        return std::string(n.ABREV) == "LEN";
    })) << "the model has the name typed";
}

// Tab and Shift+Tab from a cell's editor: what was typed is posted and
// typing goes on in the neighbouring cell (the post's rebuild of the rows
// once closed its editor and sent the focus out of the grid, losing the keys).
TEST_F(VentanaDatos, TabulandoDesdeElEditorSeSigueTecleando) {
    InterfazDePrueba().Esperar("Se ha habilitado espacio para un nuevo conjunto de datos");
    ventana_->Accion("MNuevosdatos0")->trigger();
    ASSERT_TRUE(Marco());
    ventana_->activateWindow();
    QApplication::processEvents();
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    const QModelIndex primera = nombres->Modelo()->index(0, nombres->Modelo()->ColumnaDeCampo("ABREV"));
    nombres->setFocus();
    nombres->setCurrentIndex(primera);
    nombres->edit(primera);
    const struct {
        const char* texto;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        const char* campoSiguiente;
    } pasos[] = {
        {"MAT", Qt::Key_Tab, Qt::NoModifier, "ABREV8"},
        {"MATEMAT", Qt::Key_Tab, Qt::NoModifier, "NOMBRE"},
        {"Matem\u00e1ticas", Qt::Key_Backtab, Qt::ShiftModifier, "ABREV8"},
        {"MATEM", Qt::Key_Return, Qt::NoModifier, "NOMBRE"},
    };
    for (const auto& p : pasos) {
        // The first key opens the cell's editor when none is open.
        for (QChar c : QString::fromUtf8(p.texto)) {
            QWidget* destino = QApplication::focusWidget();
            ASSERT_TRUE((destino && nombres->isAncestorOf(destino)) || destino == nombres) << "typing " << p.texto;
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(destino, &pulsada);
        }
        QTest::keyClick(QApplication::focusWidget(), p.tecla, p.modificadores);
        DespacharPendientes();
        EXPECT_EQ(nombres->CampoActivo(), p.campoSiguiente) << p.texto;
    }
    EXPECT_EQ(nombres->Modelo()->rowCount(), 1);
    EXPECT_STREQ(ListaNombresAsig[0].ABREV, "MAT");
    EXPECT_STREQ(ListaNombresAsig[0].ABREV8, "MATEM");
    EXPECT_STREQ(ListaNombresAsig[0].NOMBRE, "Matem\xE1ticas");
    EXPECT_TRUE(nombres->hasFocus()) << "Return leaves the grid with the focus, no editor";
}

// Text left in a cell's editor is not lost by the toolbar's save, which
// takes no focus, nor by closing: both act once it is in its table.
TEST_F(VentanaEscuela, SalvarYCerrarConElEditorAbiertoGuardanLoTecleado) {
    ventana_->show();
    ventana_->activateWindow();
    QApplication::processEvents();
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    const QModelIndex celda = nombres->Modelo()->index(0, nombres->Modelo()->ColumnaDeCampo("NOMBRE"));
    auto teclear = [&](const QString& texto) {
        nombres->setFocus();
        nombres->setCurrentIndex(celda);
        nombres->edit(celda);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && nombres->isAncestorOf(editor));
        if (auto* e = qobject_cast<QLineEdit*>(editor)) e->clear();
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &pulsada);
        }
    };
    teclear("Sin confirmar");
    ventana_->Accion("MSalvarDatos")->trigger();
    DespacharPendientes();
    EXPECT_STREQ(ListaNombresAsig[0].NOMBRE, "Sin confirmar");
    EXPECT_EQ(DatosModificados, 0) << "saved after the text reached the table";

    // A record field's text, typed without Return, is saved as well.
    Pestana("TabProfes");
    auto* campo = Marco()->findChild<QLineEdit*>("wwDBEditNomProf");
    ASSERT_TRUE(campo);
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, "Ana Prieto");
    ventana_->Accion("MSalvarDatos")->trigger();
    QApplication::processEvents();
    EXPECT_STREQ(ListaProfesores[0].NOMBRE, "Ana Prieto");
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(QApplication::focusWidget(), campo) << "the field keeps the focus";

    Pestana("TabNomAsg");
    teclear("Al cerrar");
    InterfazDePrueba().Esperar("Archivo actual (escuela) ha sido modificado", IDCANCEL);
    EXPECT_FALSE(ventana_->close());
    DespacharPendientes();
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u) << "the question came once the text was in";
    EXPECT_STREQ(ListaNombresAsig[0].NOMBRE, "Al cerrar");
    EXPECT_TRUE(ventana_->isVisible());
}

// A comment typed and saved without leaving its tab (the toolbar's save, or
// Yes to the question on closing) is in the document (it reached the
// document only when the tab was left, and was lost).
TEST_F(VentanaEscuela, ElComentarioSeGuardaSinSalirDeSuPestana) {
    ventana_->activateWindow();
    QApplication::processEvents();
    Pestana("TabComent");
    auto* memo = Marco()->findChild<QPlainTextEdit*>("MemoComent");
    ASSERT_TRUE(memo);
    memo->setFocus();
    for (QChar c : QString::fromUtf8("Revisión: José")) {
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(memo, &pulsada);
    }
    DatosModificados = 0;
    memo->insertPlainText(QStringLiteral("."));
    EXPECT_EQ(DatosModificados, 1) << "typing a comment modifies the document";
    ventana_->Accion("MSalvarDatos")->trigger();
    DespacharPendientes();

    // Opened again, the comment is there.
    InterfazDePrueba().ResponderArchivo(std::string(RutaDocumento));
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_TRUE(Marco());
    Pestana("TabComent");
    memo = Marco()->findChild<QPlainTextEdit*>("MemoComent");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->toPlainText().toStdString(), "Revisión: José.");
}

TEST_F(VentanaEscuela, TituloPulsadoOrdenaYColoreaElCampo) {
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    QHeaderView* h = lineas->horizontalHeader();
    const int prof = lineas->Modelo()->ColumnaDeCampo("PROF");
    const struct { const char* titulo; } pasos[] = {{"Prof.\n(abr)"}, {"Prof.\n(num)"}};
    for (const auto& p : pasos) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(prof) + 5, h->height() / 2));
        EXPECT_EQ(lineas->Modelo()->headerData(prof, Qt::Horizontal).toString(), p.titulo);
        EXPECT_EQ(lineas->Modelo()->headerData(prof, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::red));
    }
    const int grup = lineas->Modelo()->ColumnaDeCampo("GRUP");
    EXPECT_EQ(lineas->Modelo()->headerData(grup, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::black));
    // Two-line titles of the texts.
    EXPECT_EQ(lineas->Modelo()->headerData(lineas->Modelo()->ColumnaDeCampo("NHORAS"), Qt::Horizontal).toString(),
              QString::fromUtf8("Nº\nHor"));
}

// Typing on a cell that holds a text, without opening its editor first,
// replaces the text: in the lookup columns as in the plain ones (the lookup
// editors once added the keys after the old text, "MATLEN").
TEST_F(VentanaEscuela, TeclearSobreUnaCeldaReemplazaSuTexto) {
    ventana_->activateWindow();
    QApplication::processEvents();
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    const struct {
        const char* campo;
        const char* tecleado;
    } casos[] = {{"ASIG", "LEN"}, {"PROF", "LUIS"}, {"AULA0", "A2"}, {"NHORAS", "4"}, {"ACTIV", "Lab"}};
    for (const auto& c : casos) {
        const QModelIndex celda = lineas->Modelo()->index(0, lineas->Modelo()->ColumnaDeCampo(c.campo));
        lineas->setFocus();
        lineas->setCurrentIndex(celda);
        for (QChar letra : QString(c.tecleado)) {
            QWidget* destino = QApplication::focusWidget();
            ASSERT_TRUE((destino && lineas->isAncestorOf(destino)) || destino == lineas) << c.campo;
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(letra));
            QApplication::sendEvent(destino, &pulsada);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        DespacharPendientes();
        EXPECT_EQ(lineas->Modelo()->index(0, celda.column()).data().toString().toStdString(), c.tecleado) << c.campo;
    }
}

// On a new line the "." subject becomes "-" as soon as the cursor moves,
// and hours typed without sessions bring the sessions they propose; typed
// sessions stay.
TEST_F(VentanaEscuela, LaLineaNuevaRecibeSusSesiones) {
    ventana_->activateWindow();
    QApplication::processEvents();
    // The lines tab and the lines of a teacher.
    const struct {
        const char* pestana;
        const char* rejilla;
    } rejillas[] = {{"TabAsig", "DBGridAsig"}, {"TabProfes", "DBGridAsigProf"}};
    const struct {
        const char* campo;
        QString tecleado;
        const char* otro;
        QString esperado;
    } pasos[] = {
        {"ASIG", ".", "ASIG", "-"},
        {"NHORAS", "3\"", "SESI", QString::fromUtf8("111½")},
        {"SESI", "21", "SESI", "21"},
        {"NHORAS", "5", "SESI", "21"},
    };
    for (const auto& g : rejillas) {
        SCOPED_TRACE(g.rejilla);
        Pestana(g.pestana);
        RejillaEntrada* lineas = Rejilla(g.rejilla);
        const int filas = lineas->Modelo()->rowCount();
        Insertar(lineas);
        DespacharPendientes();
        ASSERT_EQ(lineas->Modelo()->rowCount(), filas + 1);
        for (const auto& p : pasos) {
            SCOPED_TRACE(p.campo);
            Teclear(lineas, p.campo, p.tecleado);
            QTest::keyClick(lineas, Qt::Key_Right);
            DespacharPendientes();
            ASSERT_NE(lineas->Modelo()->ColumnaDeCampo(p.campo), lineas->currentIndex().column());
            EXPECT_EQ(Celda(lineas, p.otro), p.esperado);
        }
        EXPECT_EQ(lineas->Modelo()->rowCount(), filas + 1);
        // Tab from the hours' editor: the sessions are there in the next cell.
        Insertar(lineas);
        DespacharPendientes();
        const QModelIndex horas =
            lineas->Modelo()->index(lineas->Modelo()->FilaActual(), lineas->Modelo()->ColumnaDeCampo("NHORAS"));
        lineas->setFocus();
        lineas->setCurrentIndex(horas);
        lineas->edit(horas);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && lineas->isAncestorOf(editor));
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, "2");
        QApplication::sendEvent(editor, &pulsada);
        QTest::keyClick(editor, Qt::Key_Tab);
        DespacharPendientes();
        EXPECT_EQ(Celda(lineas, "NHORAS"), "2");
        EXPECT_EQ(Celda(lineas, "SESI"), "11");
    }
}

TEST_F(VentanaEscuela, TecleoHostilSeRechazaOSeGuardaBien) {
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    lineas->setCurrentIndex(lineas->Modelo()->index(0, 0));
    const struct {
        const char* campo;
        QString tecleado;
        QString guardado;
    } casos[] = {
        {"NHORAS", "2\"", QString::fromUtf8("2½")}, // a double quote is the half-period sign
        {"NALUM", "1a2", "12"},                     // letters never reach a number column
        {"ACTIV", "O'B%", "O'B%"},                  // quotes and percent signs are text
        {"ACTIV", QString::fromUtf8("Núñez"), QString::fromUtf8("Núñez")},
        {"ACTIV", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJ"}, // cut to the column's width
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        Teclear(lineas, c.campo, c.tecleado);
        EXPECT_EQ(Celda(lineas, c.campo), c.guardado);
    }
    EXPECT_STREQ(ListaAsignaturas[0].ACTIV, "ABCDEFGHIJ");
    EXPECT_STREQ(ListaAsignaturas[0].NHORAS, "2\xBD");

    // A number column of an entity table refuses a text outright.
    Pestana("TabProfes");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    const int columna = profes->Modelo()->ColumnaDeCampo("MAXHDIA");
    ASSERT_GE(columna, 0);
    const QModelIndex i = profes->Modelo()->index(0, columna);
    const QString antes = i.data().toString();
    InterfazDePrueba().Esperar("no es un n");
    EXPECT_FALSE(profes->Modelo()->setData(i, "siete"));
    EXPECT_EQ(i.data().toString(), antes);
}

TEST_F(VentanaEscuela, BorrarProfesorEnUsoDesdeLaRejillaYNo) {
    Pestana("TabProfes");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    profes->setCurrentIndex(profes->Modelo()->index(0, profes->Modelo()->ColumnaDeCampo("ABREV")));
    ASSERT_EQ(Celda(profes, "ABREV"), "ANA");
    EXPECT_EQ(Rejilla("DBGridAsigProf")->Modelo()->rowCount(), 1);
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDNO);
    profes->setFocus();
    QTest::keyClick(profes, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(profes->Modelo()->rowCount(), 2);
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "ANA");

    // Renaming from the grid renames the lines shown below it.
    Teclear(profes, "ABREV", "ANAR");
    RejillaEntrada* suyas = Rejilla("DBGridAsigProf");
    ASSERT_EQ(suyas->Modelo()->rowCount(), 1);
    EXPECT_EQ(suyas->Modelo()->index(0, suyas->Modelo()->ColumnaDeCampo("PROF")).data().toString(), "ANAR");
}

TEST_F(VentanaEscuela, LaSolucionSigueAlProfesorElegido) {
    ASSERT_TRUE(MarcoSoluc);
    TablaDatos* suyos = MarcoSoluc->TablaProf();
    ASSERT_TRUE(suyos);
    SincroActivo = 1;
    Pestana("TabProfes");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    for (int fila : {1, 0}) {
        profes->setCurrentIndex(profes->Modelo()->index(fila, profes->Modelo()->ColumnaDeCampo("ABREV")));
        EXPECT_EQ(suyos->Campo("ABREV").Texto(), Celda(profes, "ABREV").toStdString());
    }
    // Without synchronisation the solution's list stays where it is.
    SincroActivo = 0;
    profes->setCurrentIndex(profes->Modelo()->index(1, 0));
    EXPECT_EQ(suyos->Campo("ABREV").Texto(), "ANA");
}

TEST_F(VentanaEscuela, TextosYOpcionesDeLaVentana) {
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    auto titulo = [&](const char* campo) {
        return lineas->Modelo()->headerData(lineas->Modelo()->ColumnaDeCampo(campo), Qt::Horizontal).toString();
    };
    EXPECT_EQ(titulo("AULA0"), "Aula1");
    EXPECT_EQ(titulo("SESICON"), QString::fromUtf8("Sesiones\nConexión"));
    EXPECT_EQ(Rejilla("DBGridNomAsg")->Modelo()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Nº"));
    auto* tabs = Marco()->findChild<QTabWidget*>("PageControl");
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Marco()->findChild<QWidget*>("TabConcierto"))));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Marco()->findChild<QWidget*>("TabAsigProf"))));
    // Optional columns whose option is off are not shown.
    EXPECT_LT(lineas->Modelo()->ColumnaDeCampo("AULA1"), 0);
    EXPECT_LT(lineas->Modelo()->ColumnaDeCampo("NCONFLEX"), 0);
    EXPECT_GE(lineas->Modelo()->ColumnaDeCampo("EDIFICIO"), 0);
    // A second run leaves the same texts.
    Marco()->AplicarTextosYOpciones();
    EXPECT_EQ(titulo("AULA0"), "Aula1");
    // Each filter box of the lines tab after the label that names it.
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    EXPECT_EQ(Marco()->findChild<QLabel*>("LFiltro")->text(), "Filtro-->");
    const std::pair<const char*, const char*> filtros[] = {{"LAsigFiltro", "Asig:"},
                                                           {"LProfFiltro", "Prof:"},
                                                           {"LGrupoFiltro", "Grupo:"},
                                                           {"LAulaFiltro", "Aula:"},
                                                           {"LConexFiltro", "Conex:"}};
    for (const auto& [nombre, texto] : filtros) {
        auto* rotulo = Marco()->findChild<QLabel*>(nombre);
        ASSERT_TRUE(rotulo) << nombre;
        EXPECT_EQ(rotulo->text(), texto);
        ASSERT_TRUE(qobject_cast<QComboBox*>(rotulo->buddy())) << nombre;
        EXPECT_LT(rotulo->x(), rotulo->buddy()->x()) << nombre;
    }
}

TEST_F(VentanaEscuela, FichaDelProfesorConSuNavegador) {
    ventana_->resize(1100, 720);
    ventana_->show();
    Pestana("TabProfes");
    QApplication::processEvents();
    // The side panels narrow the window: every tab stays within the bar.
    QTabBar* barra = Marco()->findChild<QTabWidget*>("PageControl")->tabBar();
    for (int i = 0; i < barra->count(); ++i)
        if (barra->isTabVisible(i)) {
            EXPECT_GE(barra->tabRect(i).left(), 0) << i;
            EXPECT_LE(barra->tabRect(i).right(), barra->width()) << i;
        }
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "ANA");
    RejillaEntrada* suyas = Rejilla("DBGridAsigProf");
    Pulsar("wwDBNavigator1Next", Marco());
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "LUIS");
    ASSERT_EQ(suyas->Modelo()->rowCount(), 1);
    EXPECT_EQ(suyas->Modelo()->index(0, suyas->Modelo()->ColumnaDeCampo("PROF")).data().toString(), "LUIS");
    Pulsar("wwDBNavigator1Next", Marco()); // past the last row it stays there
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "LUIS");
    Pulsar("wwDBNavigator1First", Marco());
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "ANA");

    // Typing into the fields: stored in the model; a text in a number field refused.
    Escribir("wwDBEditNomProf", QString::fromUtf8("Ana Núñez"));
    EXPECT_STREQ(ListaProfesores[0].NOMBRE, "Ana N\xFA\xF1"
                                            "ez");
    InterfazDePrueba().Esperar("no es un n");
    Escribir("wwDBEditMaxHProf", "siete");
    EXPECT_EQ(Texto("wwDBEditMaxHProf"), QString::number(ListaProfesores[0].MAXHDIA));
    // A department not yet on record joins table Depart; blanks only are "-".
    Escribir("wwDBLookupDepartProf", "Ciencias");
    TablaDatos& depart = DataMod->TablaDepart;
    EXPECT_TRUE(depart.Localizar("DEP", "Ciencias"));
    Escribir("wwDBLookupDepartProf", "  ");
    EXPECT_EQ(Texto("wwDBLookupDepartProf"), "-");
    EXPECT_TRUE(depart.Localizar("DEP", "-"));

    // The abbreviation renamed from its field is carried into the lines.
    Escribir("wwDBEditAbrevProf", "ANAR");
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "ANAR");
    // A repeated one is refused and the field shows the stored one again.
    InterfazDePrueba().Esperar("Abreviatura repetida");
    Escribir("wwDBEditAbrevProf", "LUIS");
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "ANAR");

    // Deleting from the navigator asks first; No keeps the teacher.
    InterfazDePrueba().Esperar("Borrar registro actual", IDNO);
    Pulsar("wwDBNavigator1Delete", Marco());
    EXPECT_EQ(Rejilla("DBGridProfes")->Modelo()->rowCount(), 2);
    // The insert button starts a new teacher, typed from its number on.
    Pulsar("wwDBNavigator1Insert", Marco());
    EXPECT_EQ(Rejilla("DBGridProfes")->Modelo()->rowCount(), 3);
    EXPECT_NE(Texto("wwDBEditAbrevProf"), "ANAR");
    Escribir("wwDBEditAbrevProf", "EVA");
    EXPECT_EQ(NumProfesores, 3);
    EXPECT_STREQ(ListaProfesores[2].ABREV, "EVA");
}

TEST_F(VentanaEscuela, BuscarProfesorDesdeElNavegador) {
    Pestana("TabProfes");
    QString titulo;
    GuionVentanas g(SegundosEspera);
    g.EnModal<QDialog>("the teachers' search dialog", [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "wwSearchDialogProf");
        titulo = d.windowTitle();
        auto* texto = d.findChild<QLineEdit*>("EBuscar");
        ASSERT_TRUE(texto);
        QTest::keyClicks(texto, "lu");
        d.accept();
    });
    Pulsar("wwDBNavigator1SearchDialog", Marco());
    EXPECT_TRUE(g.Terminado()) << "the teachers' search dialog did not open";
    EXPECT_EQ(titulo, "Lista de profesores");
    EXPECT_EQ(Texto("wwDBEditAbrevProf"), "LUIS");
    EXPECT_EQ(DataMod->TablaProf.Campo("ABREV").Texto(), "LUIS");
}

TEST_F(VentanaEscuela, BotonesDeOrdenDeLosProfesores) {
    // Names in the reverse order of their abbreviations.
    Pestana("TabProfes");
    Escribir("wwDBEditNomProf", "Zoe");
    Pulsar("wwDBNavigator1Next", Marco());
    Escribir("wwDBEditNomProf", "Adela");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    auto primera = [&] {
        return profes->Modelo()->index(0, profes->Modelo()->ColumnaDeCampo("ABREV")).data().toString();
    };
    const struct {
        const char* boton;
        const char* indice;
        const char* primero;
    } casos[] = {{"BNombreProf", "NOMBRE", "LUIS"}, {"BAbrevProf", "ABREV", "ANA"}, {"BNumProf", "N", "ANA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        Pulsar(c.boton, Marco());
        EXPECT_EQ(DataMod->TablaProf.Indice(), c.indice);
        EXPECT_EQ(DataMod->TablaProfList.Indice(), c.indice);
        EXPECT_EQ(primera(), c.primero);
        // The cursor goes to the first row, which the fields show.
        EXPECT_EQ(Texto("wwDBEditAbrevProf"), c.primero);
    }
    EXPECT_STREQ(ListaProfesores[1].NOMBRE, "Adela");
}

TEST_F(VentanaEscuela, EntrarEnLasPestanasSeleccionaLosComandos) {
    FijarPrincipal(ventana_.get());
    Pestana("TabAsig");
    QAction* poner = ventana_->Accion("MPonerTodas");
    ASSERT_TRUE(poner);
    const struct {
        int errores;
        bool habilitado;
    } casos[] = {{1, false}, {0, true}};
    for (const auto& c : casos) {
        HayErrores = c.errores;
        Marco()->PageControlEnter();
        EXPECT_EQ(poner->isEnabled(), c.habilitado) << c.errores;
        EXPECT_EQ(ventana_->Accion("MReorganizarSistema")->isEnabled(), c.habilitado);
    }
    EXPECT_TRUE(ventana_->findChild<QAction*>("PanelSBDatos_accion")->isVisible());
    EXPECT_FALSE(ventana_->findChild<QAction*>("PanelSBSoluc_accion")->isVisible());
    FijarPrincipal(nullptr);
}

TEST_F(VentanaEscuela, SinNombresNuevosLasAbreviaturasQuedanBloqueadas) {
    NoNuevosNomasgProfGrupAula = 1;
    Marco()->AplicarTextosYOpciones();
    Pestana("TabProfes");
    auto* abrev = Marco()->findChild<QLineEdit*>("wwDBEditAbrevProf");
    ASSERT_TRUE(abrev);
    EXPECT_FALSE(abrev->isEnabled());
    EXPECT_TRUE(Marco()->findChild<QLineEdit*>("wwDBEditNomProf")->isEnabled());
    for (const char* b : {"wwDBNavigator1Insert", "wwDBNavigator1Delete", "wwNavButton7", "wwNavButton21"})
        EXPECT_FALSE(Marco()->findChild<QToolButton*>(b)->isVisible()) << b;
    // Moving on keeps it locked.
    Pulsar("wwDBNavigator1Next", Marco());
    EXPECT_FALSE(abrev->isEnabled());
    NoNuevosNomasgProfGrupAula = 0;
}

TEST_F(VentanaEscuela, FichasDeGruposYAulas) {
    const struct {
        const char *pestana, *insertar, *primero, *ultimo, *abrev, *nuevo, *orden, *indice;
        std::vector<std::pair<const char*, const char*>> campos;
    } casos[] = {
        {"TabGrupos",
         "wwNavButton7",
         "wwNavButton1",
         "wwNavButton6",
         "wwDBEditAbrevGrup",
         "1B",
         "BGrupGrup",
         "TURNO;NIVEL;CURSO;GRUPO:A",
         {{"wwDBEditNivelGrup", "1ESO"}, {"wwDBEditCursoGrup", "1"}, {"wwDBEditGrupoGrup", "B"}}},
        {"TabAulas",
         "wwNavButton21",
         "wwNavButton15",
         "wwNavButton20",
         "wwDBEditAbrevAula",
         "A2",
         "BNomAula",
         "NOMBRE",
         {{"wwDBEditNomAula", "Aula de m\u00fasica"}, {"wwDBEditEdif", "B"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        Pestana(c.pestana);
        Pulsar(c.insertar, Marco());
        Escribir(c.abrev, c.nuevo);
        for (const auto& [editor, texto] : c.campos)
            Escribir(editor, QString::fromUtf8(texto));
        Pulsar(c.primero, Marco());
        const QString primero = Texto(c.abrev);
        EXPECT_NE(primero, c.nuevo);
        Pulsar(c.ultimo, Marco());
        EXPECT_EQ(Texto(c.abrev), c.nuevo);
        for (const auto& [editor, texto] : c.campos)
            EXPECT_EQ(Texto(editor), QString::fromUtf8(texto)) << editor;
        Pulsar(c.orden, Marco());
        EXPECT_EQ((c.pestana == std::string("TabGrupos") ? DataMod->TablaGrup : DataMod->TablaAula).Indice(), c.indice);
    }
    EXPECT_EQ(NumGrupos, 2);
    EXPECT_STREQ(ListaGrupos[1].GRUPO, "B");
    EXPECT_STREQ(ListaAulas[NumAulas - 1].NOMBRE, "Aula de m\xFAsica");
}

// "+" on a teacher, group or room with lines: the new, empty record shows
// none of them, so nothing typed into the grid lands on the other record;
// once it has an abbreviation it shows its own (none yet).
TEST_F(VentanaEscuela, UnRegistroNuevoNoMuestraLasLineasDelAnterior) {
    const struct {
        const char *pestana, *insertar, *abrev, *lineas, *nuevo;
    } casos[] = {
        {"TabProfes", "wwDBNavigator1Insert", "wwDBEditAbrevProf", "DBGridAsigProf", "EVA"},
        {"TabGrupos", "wwNavButton7", "wwDBEditAbrevGrup", "DBGridAsigGrup", "1B"},
        {"TabAulas", "wwNavButton21", "wwDBEditAbrevAula", "DBGridAsigAula", "A2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pestana);
        Pestana(c.pestana);
        RejillaEntrada* lineas = Rejilla(c.lineas);
        ASSERT_TRUE(lineas);
        ASSERT_GT(lineas->Modelo()->rowCount(), 0);
        Pulsar(c.insertar, Marco());
        EXPECT_EQ(lineas->Modelo()->rowCount(), 0);
        Escribir(c.abrev, c.nuevo);
        EXPECT_EQ(lineas->Modelo()->rowCount(), 0);
    }
}

// The save question comes only after a change: opening the sample school
// and then another document, saving, and quitting ask nothing (the test's
// door refuses any message it was not told to expect); one typed change asks.
TEST_F(VentanaDatos, SoloUnCambioHacePreguntarSiSalvar) {
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    Pestana("TabProfes");
    Pestana("TabAsig");
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    EXPECT_TRUE(ventana_->close());

    ventana_->show();
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    Pestana("TabProfes");
    Escribir("wwDBEditNomProf", "Otro nombre");
    EXPECT_EQ(DatosModificados, 1);
    ventana_->Accion("MSalvarDatos")->trigger();
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    Pestana("TabAsig");
    EXPECT_TRUE(ventana_->close());

    ventana_->show();
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    Pestana("TabProfes");
    Escribir("wwDBEditNomProf", "Otro nombre");
    InterfazDePrueba().Esperar("ha sido modificado", IDCANCEL);
    EXPECT_FALSE(ventana_->close());
}

TEST_F(VentanaEscuela, SalirDeLaVentanaConfirmaLaPestana) {
    Activar();
    // A field of another panel of the main window.
    auto* otroPanel = new QLineEdit(ventana_.get());
    otroPanel->setGeometry(0, 0, 80, 20);
    otroPanel->show();
    // A floating solution window open: the tab is left as it is.
    const struct {
        bool flotante;
        int errores;
    } casos[] = {{false, 1}, {true, 0}};
    for (const auto& c : casos) {
        std::unique_ptr<TMarcoSoluc> flotante;
        if (c.flotante) {
            flotante = std::make_unique<TMarcoSoluc>(ventana_.get());
            flotante->setProperty("Ranura", 1);
        }
        Pestana("TabAsig");
        RejillaEntrada* lineas = Rejilla("DBGridAsig");
        lineas->setCurrentIndex(lineas->Modelo()->index(1, 0));
        Teclear(lineas, "PROF", "XX");
        ASSERT_EQ(HayErrores, 0);
        otroPanel->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), otroPanel);
        DespacharPendientes();
        EXPECT_EQ(HayErrores, c.errores) << c.flotante;
        EXPECT_EQ(Marco()->TablaActual, &DataMod->TablaAsig);
        // The window is left on its tab and on the line edited.
        EXPECT_EQ(Marco()->PaginaVisible(), TabAsig);
        EXPECT_EQ(Celda(lineas, "PROF"), "XX");
        EXPECT_EQ(DataMod->TablaAsig.Campo("PROF").Texto(), "XX");
        Teclear(lineas, "PROF", "ANA");
        HayErrores = 0;
        LimpiarErrores();
    }
}

TEST_F(VentanaEscuela, EntrarEnLasLineasDeUnProfesor) {
    FijarPrincipal(ventana_.get());
    Activar();
    // Changing tabs keeps the focus in the window.
    Rejilla("DBGridNomAsg")->setFocus();
    Pestana("TabProfes");
    ASSERT_TRUE(Marco()->isAncestorOf(QApplication::focusWidget()));
    RejillaEntrada* suyas = Rejilla("DBGridAsigProf");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    QAction* insertar = Marco()->findChild<QMenu*>("PopupMenu1")->findChild<QAction*>("MInsertar");
    ASSERT_TRUE(insertar);
    profes->setFocus();
    suyas->setFocus();
    EXPECT_EQ(Marco()->EnRejillaLineas, 1);
    EXPECT_EQ(suyas->CampoActivo(), "EDIFICIO");
    EXPECT_TRUE(insertar->isEnabled());
    EXPECT_TRUE(ventana_->Accion("MInsertar")->isEnabled());
    EXPECT_FALSE(ventana_->Accion("MFiltro")->isEnabled());
    // The main window's command inserts a line of the teacher.
    const int antes = suyas->Modelo()->rowCount();
    ventana_->Accion("MInsertar")->trigger();
    EXPECT_EQ(suyas->Modelo()->rowCount(), antes + 1);
    profes->setFocus();
    EXPECT_EQ(Marco()->EnRejillaLineas, 0);
    EXPECT_TRUE(suyas->selectionModel()->selectedIndexes().isEmpty());

    // A new teacher's empty list gains no line just by being entered.
    Pulsar("wwDBNavigator1Insert", Marco());
    Escribir("wwDBEditAbrevProf", "EVA");
    profes->setFocus();
    ASSERT_EQ(suyas->Modelo()->rowCount(), 0);
    const int lineas = NumAsignaturas;
    suyas->setFocus();
    profes->setFocus();
    EXPECT_EQ(suyas->Modelo()->rowCount(), 0);
    EXPECT_EQ(NumAsignaturas, lineas);
    FijarPrincipal(nullptr);
}

TEST_F(VentanaEscuela, LaListaDeErroresSinErroresNoTomaElFoco) {
    Activar();
    RejillaEntrada* errores = Rejilla("gridErrores");
    ASSERT_TRUE(errores);
    // Errors shown, but only the list's blank row left in it.
    LimpiarErrores();
    HayErrores = 1;
    errores->setEnabled(true);
    errores->setFocus();
    EXPECT_FALSE(errores->isEnabled());
    HayErrores = 0;
}

TEST_F(VentanaEscuela, EntrarEnLasAsignaturasDeProfesorQuitaSuFiltro) {
    FijarPrincipal(ventana_.get());
    Activar();
    usarProfIndet = 1;
    Marco()->AplicarTextosYOpciones();
    Pestana("TabAsigProf");
    TablaDatos* t = Marco()->TablaActual;
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->FijarFiltro(FiltroDatos::EmpiezaPor("ASIG", "ZZ", true))) << t->UltimoError();
    ASSERT_FALSE(t->Filtro().Vacio());
    const bool filtrado = t->Filtrado();
    Rejilla("DBGridAsigDeProf")->setFocus();
    EXPECT_TRUE(t->Filtro().Vacio());
    EXPECT_EQ(t->Filtrado(), filtrado);
    usarProfIndet = 0;
    FijarPrincipal(nullptr);
}

TEST_F(VentanaEscuela, LaFuenteDeLasRejillas) {
    FuenteRejillas = FuenteDe("DejaVu Sans", 15);
    FuenteRejillas.Estilo = FUENTE_NEGRITA;
    ventana_->AplicarFuenteRejillas();
    for (const char* nombre :
         {"DBGridNomAsg", "DBGridAsigProf", "DBGridAsigGrup", "DBGridAsigAula", "DBGridAsig", "DBGridConex"}) {
        RejillaEntrada* r = Rejilla(nombre);
        ASSERT_TRUE(r) << nombre;
        EXPECT_EQ(r->font().pointSize(), 15) << nombre;
        EXPECT_TRUE(r->font().bold()) << nombre;
        EXPECT_EQ(r->horizontalHeader()->font().pointSize(), 15) << nombre;
    }
    // The concierto types take it in their titles only; the comment memo in its text.
    EXPECT_EQ(Rejilla("DBGridConcierto")->horizontalHeader()->font().pointSize(), 15);
    EXPECT_NE(Rejilla("DBGridConcierto")->font().pointSize(), 15);
    EXPECT_EQ(Marco()->findChild<QWidget*>("MemoComent")->font().pointSize(), 15);
}

TEST_F(VentanaEscuela, FiltroDeLasLineas) {
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ASSERT_EQ(lineas->Modelo()->rowCount(), 2);
    QAction* filtro = Marco()->findChild<QMenu*>("PopupMenu1")->findChild<QAction*>("MFiltro");
    ASSERT_TRUE(filtro && filtro->isEnabled());
    const struct {
        const char* criterio;
        const char* aviso;
        int filas;
        const char* primero;
    } casos[] = {
        {"lu", "Filtro activado", 1, "LUIS"},
        {"nadie or AN%", "Filtro activado", 1, "ANA"},
        {"", "Filtro desactivado", 2, nullptr},
    };
    for (const auto& c : casos) {
        QString titulo;
        GuionVentanas g(SegundosEspera);
        g.EnModal<QDialog>("the subjects' filter dialog", [&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "wwFilterDialogAsig");
            titulo = d.windowTitle();
            auto* e = d.findChild<QLineEdit*>("CriterioPROF");
            ASSERT_TRUE(e);
            e->setText(c.criterio);
            d.accept();
        });
        InterfazDePrueba().Esperar(c.aviso);
        filtro->trigger();
        EXPECT_TRUE(g.Terminado()) << "the subjects' filter dialog did not open";
        EXPECT_EQ(titulo, "Filtrar asignaturas");
        ASSERT_EQ(lineas->Modelo()->rowCount(), c.filas) << c.criterio;
        // The filter combos give way to the dialog's filter; the lines shown are numbered from 1.
        EXPECT_EQ(Marco()->findChild<QWidget*>("Panel6")->isHidden(), c.filas == 1) << c.criterio;
        lineas->setCurrentIndex(lineas->Modelo()->index(0, 0));
        EXPECT_EQ(Celda(lineas, "N"), "1");
        if (c.primero) {
            EXPECT_EQ(Celda(lineas, "PROF"), c.primero);
        }
    }
}

// Typing a subject into the first filter box and clearing it again gives
// back the lines in the order and with the numbers they had, also in the
// table a save stores.
TEST_F(VentanaDatos, FiltrarYQuitarElFiltroDevuelveElOrden) {
    ConstructorDocumento d;
    d.NombreAsig("BIO", "Biolog\355a");
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.Profesor("ANA");
    d.Grupo("1A");
    d.Grupo("1B");
    d.Aula("A1");
    // Stored alternating: the tab shows them by subject.
    d.Linea("MAT", "1A", "ANA", "A1", "2", "11");
    d.Linea("BIO", "1A", "ANA", "A1", "2", "11");
    d.Linea("MAT", "1B", "ANA", "A1", "2", "11");
    d.Linea("BIO", "1B", "ANA", "A1", "2", "11");
    ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    auto* combo = Marco()->findChild<QComboBox*>("CBAsigFiltro");
    ASSERT_TRUE(lineas && combo && combo->isVisible());
    auto vistas = [&] {
        std::vector<std::string> filas;
        for (int f = 0; f < lineas->Modelo()->rowCount(); ++f) {
            std::string fila;
            for (const char* campo : {"N", "ASIG", "GRUP"})
                fila += lineas->Modelo()
                            ->index(f, lineas->Modelo()->ColumnaDeCampo(campo))
                            .data()
                            .toString()
                            .toStdString() +
                        " ";
            filas.push_back(fila);
        }
        return filas;
    };
    auto guardadas = [] {
        std::vector<std::string> filas;
        TablaDatos t(DataMod->FDConnection, "Asig", "N");
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente())
                filas.push_back(t.Campo("N").Texto() + " " + t.Campo("ASIG").Texto() + " " + t.Campo("GRUP").Texto() +
                                " ");
        return filas;
    };
    const std::vector<std::string> antes = vistas();
    ASSERT_EQ(antes, (std::vector<std::string>{"1 BIO 1A ", "2 BIO 1B ", "3 MAT 1A ", "4 MAT 1B "}));
    ASSERT_EQ(guardadas(), antes);

    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(combo->lineEdit(), "MAT");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(vistas(), (std::vector<std::string>{"1 MAT 1A ", "2 MAT 1B "}));

    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(vistas(), antes);
    EXPECT_EQ(guardadas(), antes);
}

// On the sample school: the lines sorted by "Grupo", filtered by MAT, a
// line's hours changed so that it no longer matches its sessions, then a
// check: the filter cleared, or a command that checks everything. The check
// lists the line error and lifts the filter; every line comes back in the
// order it had, numbered 1 to n once each; the error cites the line by the
// number it shows, and a save stores those numbers.
class FiltroConErrorDeLinea : public VentanaDatos, public testing::WithParamInterface<const char*> {};

TEST_P(FiltroConErrorDeLinea, LasLineasVuelvenEnOrdenYNumeradas) {
    const std::string comprobacion = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    FijarPrincipal(ventana_.get());
    ConectarComandosGeneracion(*ventana_);
    struct Desconectar {
        ~Desconectar() { DesconectarComandosGeneracion(); }
    } desconectar;
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ModeloEntrada* m = lineas->Modelo();
    auto* filtro = Marco()->findChild<QComboBox*>("CBAsigFiltro");
    ASSERT_TRUE(lineas && filtro);
    QHeaderView* h = lineas->horizontalHeader();
    const int grup = m->ColumnaDeCampo("GRUP");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(grup) + 5, h->height() / 2));
    ASSERT_EQ(m->headerData(grup, Qt::Horizontal).toString(), "Grupo\n(abr)");
    TablaDatos& asig = DataMod->TablaAsig;
    // The IDs of the rows shown, in their order, and whether each row's N is its place.
    auto mostradas = [&] {
        std::vector<std::int64_t> ids;
        for (int f = 0; f < m->rowCount(); ++f)
            ids.push_back(asig.ValorEn(f, asig.Campo("ID").Posicion()).Entero());
        return ids;
    };
    auto numeradas = [&] {
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->index(f, m->ColumnaDeCampo("N")).data().toInt() != f + 1) return false;
        return true;
    };
    const std::vector<std::int64_t> antes = mostradas();
    ASSERT_GT(antes.size(), 100u);
    ASSERT_TRUE(numeradas());

    QTest::mouseClick(filtro->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(filtro->lineEdit(), "MAT");
    QTest::keyClick(filtro->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(asig.Filtrado());
    int fila = -1;
    for (int f = 0; f < m->rowCount() && fila < 0; ++f)
        if (m->index(f, m->ColumnaDeCampo("GRUP")).data().toString() == "1A" &&
            m->index(f, m->ColumnaDeCampo("PROF")).data().toString() == "PIL")
            fila = f;
    ASSERT_GE(fila, 0);
    const std::int64_t id = asig.ValorEn(fila, asig.Campo("ID").Posicion()).Entero();
    const QModelIndex horas = m->index(fila, m->ColumnaDeCampo("NHORAS"));
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(horas).center());
    QTest::keyClicks(lineas, "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EsperarA([&] { return m->index(fila, horas.column()).data().toString() == "5"; }, "the hours 5 posted");

    if (comprobacion == "filter cleared") {
        QTest::mouseClick(filtro->lineEdit(), Qt::LeftButton);
        QTest::keyClick(filtro->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(filtro->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(filtro->lineEdit(), Qt::Key_Return);
    } else {
        ASSERT_TRUE(asig.Filtrado());
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, comprobacion.c_str()));
    }
    QApplication::processEvents();
    ASSERT_EQ(HayErroresAsig, 1);
    EXPECT_FALSE(asig.Filtrado());
    EXPECT_EQ(mostradas(), antes);
    EXPECT_TRUE(numeradas());
    // The error names the line by the number it shows.
    RejillaEntrada* errores = Rejilla("gridErrores");
    QString cita;
    for (int f = 0; f < errores->Modelo()->rowCount(); ++f)
        if (const QString t = errores->Modelo()->index(f, 0).data().toString(); t.contains(QString::fromUtf8("nº ")))
            cita = t;
    ASSERT_FALSE(cita.isEmpty());
    const auto donde = std::find(antes.begin(), antes.end(), id);
    ASSERT_NE(donde, antes.end());
    EXPECT_EQ(cita.section(QString::fromUtf8("nº "), -1).section(QChar(' '), 0, 0).toInt(), donde - antes.begin() + 1)
        << cita.toStdString();

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EsperarA([] { return DatosModificados == 0; }, "the document saved");
    ConexionSQLite guardado(RutaDocumento);
    ASSERT_TRUE(guardado.Abrir());
    SentenciaSQL s = guardado.Preparar("SELECT ID, N FROM Asig ORDER BY N");
    std::vector<std::int64_t> ids;
    bool seguidos = true;
    while (s.Siguiente()) {
        ids.push_back(s.Entero(0));
        seguidos = seguidos && s.Entero(1) == static_cast<std::int64_t>(ids.size());
    }
    EXPECT_TRUE(seguidos);
    EXPECT_EQ(ids, antes);
}

INSTANTIATE_TEST_SUITE_P(Comprobaciones, FiltroConErrorDeLinea,
                         testing::Values("filter cleared", "MPonerTodas", "MReorganizarSistema"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             const std::string n = i.param;
                             return n == "filter cleared" ? std::string("FiltroQuitado") : n.substr(1);
                         });

// A run's checks pass and its lines are written for it (the run stopped at
// its conditions): the lines tab goes on showing them in the order its
// marked title says, numbered from 1.
TEST_F(VentanaDatos, TrasUnaEjecucionLasLineasSiguenEnSuOrden) {
    ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
    ConectarComandosGeneracion(*ventana_);
    struct Desconectar {
        ~Desconectar() { DesconectarComandosGeneracion(); }
    } desconectar;
    VentanasGeneracionPrueba ventanas(*ventana_);
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ModeloEntrada* m = lineas->Modelo();
    QHeaderView* h = lineas->horizontalHeader();
    const int grup = m->ColumnaDeCampo("GRUP");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(grup) + 5, h->height() / 2));
    ASSERT_EQ(m->headerData(grup, Qt::Horizontal).toString(), "Grupo\n(abr)");
    auto enOrden = [&] {
        for (int f = 0; f < m->rowCount(); ++f) {
            if (m->index(f, m->ColumnaDeCampo("N")).data().toInt() != f + 1) return false;
            if (f > 0 && m->index(f - 1, grup).data().toString() > m->index(f, grup).data().toString()) return false;
        }
        return m->rowCount() > 100;
    };
    ASSERT_TRUE(enOrden());

    GuionVentanas g;
    g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { ::Pulsar("BSalir"); });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MPonerTodas"));
    ASSERT_TRUE(g.Terminado());
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(m->headerData(grup, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(enOrden()) << "the lines in the order of their group, numbered from 1";
}

// A document whose lines have errors, found by leaving its lines tab or by
// a refused "Reorganizar sistema", hides its filter bar and the filter
// command; the next document opened starts with both as usual.
class FiltroTrasOtroDocumento : public VentanaDatos, public testing::WithParamInterface<const char*> {};

TEST_P(FiltroTrasOtroDocumento, LaBarraYElFiltroVuelven) {
    const std::string comprobacion = GetParam();
    ConectarComandosGeneracion(*ventana_);
    struct Desconectar {
        ~Desconectar() { DesconectarComandosGeneracion(); }
    } desconectar;
    ConstructorDocumento mal;
    mal.NombreAsig("MAT", "Matem\xE1ticas");
    mal.Profesor("ANA");
    mal.Grupo("1A");
    mal.Aula("A1");
    // Three hours in one session of one hour: a line error.
    mal.Linea("MAT", "1A", "ANA", "A1", "3", "1");
    ASSERT_NO_FATAL_FAILURE(AbrirDocumento(mal));
    ASSERT_NO_FATAL_FAILURE(Activar());
    QWidget* barra = Marco()->findChild<QWidget*>("Panel6");
    ASSERT_TRUE(barra);
    if (comprobacion == "tab left") {
        ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
        ASSERT_NO_FATAL_FAILURE(Pestana("TabNomAsg"));
    } else {
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, comprobacion.c_str()));
    }
    ASSERT_EQ(HayErroresAsig, 1);
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    ASSERT_TRUE(barra->isHidden());

    ConstructorDocumento bien;
    bien.NombreAsig("MAT", "Matem\xE1ticas");
    bien.Profesor("ANA");
    bien.Grupo("1A");
    bien.Aula("A1");
    bien.Linea("MAT", "1A", "ANA", "A1", "3", "111");
    ASSERT_NO_FATAL_FAILURE(AbrirDocumento(bien));
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    barra = Marco()->findChild<QWidget*>("Panel6");
    ASSERT_TRUE(barra);
    EXPECT_TRUE(barra->isVisible());
    EXPECT_TRUE(ventana_->Accion("MFiltro")->isEnabled());
    QAction* filtro = Marco()->findChild<QMenu*>("PopupMenu1")->findChild<QAction*>("MFiltro");
    ASSERT_TRUE(filtro);
    EXPECT_TRUE(filtro->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Comprobaciones, FiltroTrasOtroDocumento, testing::Values("tab left", "MReorganizarSistema"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             const std::string n = i.param;
                             return n == "tab left" ? std::string("PestanaDejada") : n.substr(1);
                         });

// Mail's addresses are taken (a digit first, an apostrophe), and an address
// stored before, even one the check refuses, never blocks another edit of
// the teacher; only a typed address that is not one is refused.
TEST_F(VentanaDatos, LaDireccionGuardadaNoBloqueaAlProfesor) {
    ConstructorDocumento d;
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.Profesor("ANA", "Ana", "", "ana perez@ies.es");
    d.Grupo("1A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "ANA", "A1", "2", "11");
    ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabProfes");
    auto teclear = [&](const char* nombre, const QString& texto) {
        auto* e = Marco()->findChild<QLineEdit*>(nombre);
        ASSERT_TRUE(e && e->isVisible() && e->isEnabled()) << nombre;
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &pulsada);
        }
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(teclear("wwDBEditNomProf", "Ana Prieto"));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_STREQ(ListaProfesores[0].NOMBRE, "Ana Prieto");
    EXPECT_STREQ(ListaProfesores[0].EMAIL, "ana perez@ies.es");

    for (const char* buena : {"9agu@instituto.example", "o'neil@instituto.example"}) {
        ASSERT_NO_FATAL_FAILURE(teclear("wwDBEditemailProf", buena));
        EXPECT_STREQ(ListaProfesores[0].EMAIL, buena);
    }
    InterfazDePrueba().Esperar("La direcci\xC3\xB3n de correo no es v\xC3\xA1lida: ana@ies.es, jefe@ies.es", IDOK);
    ASSERT_NO_FATAL_FAILURE(teclear("wwDBEditemailProf", "ana@ies.es, jefe@ies.es"));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_STREQ(ListaProfesores[0].EMAIL, "o'neil@instituto.example");
}

TEST_F(VentanaEscuela, LineasConErroresQuitanLosFiltros) {
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    auto* combo = Marco()->findChild<QComboBox*>("CBProfFiltro");
    ASSERT_TRUE(combo);
    combo->setEditText("ANA");
    ASSERT_EQ(lineas->Modelo()->rowCount(), 1);
    Marco()->CriteriosFiltro["GRUP"] = "1";
    // A faulty line: the check lists every line again, with no filter left.
    Teclear(lineas, "PROF", "XX");
    EXPECT_EQ(Marco()->ComprobarTodo(), 1);
    EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_TRUE(Marco()->Filtros[1].empty());
    EXPECT_FALSE(Marco()->HayCriteriosFiltro());
    EXPECT_TRUE(Marco()->findChild<QWidget*>("Panel6")->isHidden());
    EXPECT_FALSE(Marco()->findChild<QMenu*>("PopupMenu1")->findChild<QAction*>("MFiltro")->isEnabled());
    EXPECT_FALSE(DataMod->TablaAsig.Filtrado());
}

TEST_F(VentanaEscuela, LaListaDeErroresSigueEnVistaSoloConErrores) {
    auto* division = Marco()->findChild<QSplitter*>("SplitErrores");
    ASSERT_TRUE(division);
    // A window tall enough for the tabs above a list 150 pixels high.
    ventana_->resize(1300, 1800);
    QApplication::processEvents();
    const int alto = Marco()->height();
    ASSERT_GT(alto, 500);
    // With errors, a list dragged down out of sight comes back 150 pixels high.
    HayErrores = 1;
    division->setSizes({alto, 0});
    Marco()->resize(Marco()->width() - 1, alto);
    QApplication::processEvents();
    EXPECT_EQ(division->sizes().value(1), 150);
    // Without errors a resize hides it.
    HayErrores = 0;
    Marco()->resize(Marco()->width() + 1, alto);
    QApplication::processEvents();
    EXPECT_EQ(division->sizes().value(1), 0);
}

// "Insertar línea" (the Ins key) puts the new line before the cursor row,
// with its Nº; the rows from there on take the numbers after it, and the
// line keeps its place once typed and saved.
TEST_F(VentanaEscuela, InsertarLineaLaPoneAntesDeLaFilaDelCursor) {
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ModeloEntrada* m = lineas->Modelo();
    auto clic = [&](int fila) {
        QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                          lineas->visualRect(m->index(fila, m->ColumnaDeCampo("ASIG"))).center());
        QApplication::processEvents();
    };
    // Each row as "N PROF NHORAS".
    auto filas = [&] {
        QStringList f;
        for (int r = 0; r < m->rowCount(); ++r)
            f << m->index(r, m->ColumnaDeCampo("N")).data().toString() + " " +
                     m->index(r, m->ColumnaDeCampo("PROF")).data().toString() + " " +
                     m->index(r, m->ColumnaDeCampo("NHORAS")).data().toString();
        return f.join(",");
    };
    ASSERT_EQ(filas(), "1 ANA 3,2 LUIS 2");
    clic(1);
    QTest::keyClick(lineas, Qt::Key_Insert);
    QApplication::processEvents();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(lineas->currentIndex().row(), 1);
    EXPECT_EQ(lineas->CampoActivo(), "EDIFICIO");
    EXPECT_EQ(Celda(lineas, "N"), "2");
    EXPECT_EQ(m->index(2, m->ColumnaDeCampo("N")).data().toString(), "3");
    for (const auto& [campo, texto] :
         {std::pair{"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANA"}, {"AULA0", "A1"}, {"NHORAS", "1"}, {"SESI", "1"}})
        Teclear(lineas, campo, texto);
    clic(0);
    EXPECT_EQ(filas(), "1 ANA 3,2 ANA 1,3 LUIS 2");

    ventana_->Accion("MSalvarDatos")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(DatosModificados, 0);
    {
        ConexionSQLite guardado(RutaDocumento);
        ASSERT_TRUE(guardado.Abrir());
        SentenciaSQL s = guardado.Preparar("SELECT N, PROF, NHORAS FROM Asig ORDER BY N");
        QStringList leidas;
        while (s.Siguiente())
            leidas << QString::fromStdString(s.TextoUtf8(0) + " " + s.TextoUtf8(1) + " " + s.TextoUtf8(2));
        EXPECT_EQ(leidas.join(","), "1 ANA 3,2 ANA 1,3 LUIS 2");
    }
}

// The lines sorted by a column title: a teacher mistyped moves its line to
// the end, and "Poner todas" stops at the error, which cites the line by its
// row. Another line's teacher changed moves it past the faulty one; the
// double click on the error still lands on the faulty line.
TEST_F(VentanaEscuela, ElSaltoAUnErrorLlegaASuLineaEnCualquierOrden) {
    FijarPrincipal(ventana_.get());
    ConectarComandosGeneracion(*ventana_);
    struct Desconectar {
        ~Desconectar() { DesconectarComandosGeneracion(); }
    } desconectar;
    Pestana("TabAsig");
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ModeloEntrada* m = lineas->Modelo();
    const int prof = m->ColumnaDeCampo("PROF");
    QHeaderView* h = lineas->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(prof) + 5, h->height() / 2));
    auto clic = [&](int fila) {
        QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(m->index(fila, prof)).center());
        QApplication::processEvents();
    };
    auto profesores = [&] {
        QStringList p;
        for (int f = 0; f < m->rowCount(); ++f)
            p << m->index(f, prof).data().toString();
        return p.join(",");
    };
    ASSERT_EQ(profesores(), "ANA,LUIS");
    clic(0);
    Teclear(lineas, "PROF", "XX");
    ASSERT_EQ(profesores(), "LUIS,XX");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MPonerTodas"));
    RejillaEntrada* errores = Rejilla("gridErrores");
    int fila = -1;
    for (int f = 0; f < errores->Modelo()->rowCount() && fila < 0; ++f)
        if (errores->Modelo()->index(f, 0).data().toString().startsWith("Profesor desconocido")) fila = f;
    ASSERT_GE(fila, 0);
    const QString texto = errores->Modelo()->index(fila, 0).data().toString();
    const int numero = texto.section(QString::fromUtf8("nº "), 1).toInt();
    ASSERT_EQ(m->index(numero - 1, prof).data().toString(), "XX") << texto.toStdString();

    ASSERT_EQ(Marco()->PaginaVisible(), TabAsig);
    clic(0);
    Teclear(lineas, "PROF", "ZZ");
    ASSERT_EQ(profesores(), "XX,ZZ");
    const QModelIndex celda = errores->Modelo()->index(fila, 0);
    const QPoint punto = errores->visualRect(celda).center();
    QTest::mouseClick(errores->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(errores->viewport(), Qt::LeftButton, {}, punto);
    QApplication::processEvents();
    EXPECT_EQ(Marco()->PaginaVisible(), TabAsig);
    EXPECT_EQ(Celda(lineas, "PROF"), "XX");
}

// Ctrl+Tab and Ctrl+PgDn turn to the next tab shown, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before, from a grid (which takes Ctrl+Tab for its next
// cell) as from an edit field; past the last tab the first one follows.
TEST_F(VentanaEscuela, CtrlTabYCtrlAvPagCambianDePestana) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabNomAsg");
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                      nombres->visualRect(nombres->Modelo()->index(0, 1)).center());
    ASSERT_TRUE(nombres->hasFocus());
    QTabBar* barra = Marco()->findChild<QTabWidget*>("PageControl")->tabBar();
    int primera = -1, ultima = -1;
    for (int i = 0; i < barra->count(); ++i)
        if (barra->isTabVisible(i)) {
            if (primera < 0) primera = barra->tabData(i).toInt();
            ultima = barra->tabData(i).toInt();
        }
    ASSERT_EQ(primera, TabNomAsg);
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers teclas;
        int pagina;
    } pasos[] = {
        {Qt::Key_Tab, Qt::ControlModifier, TabProfes},
        {Qt::Key_PageDown, Qt::ControlModifier, TabGrupos},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, TabProfes},
        // Ctrl+Shift+Tab as the X11 keyboard maps it for shortcuts: Tab with both keys held.
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, TabNomAsg},
        {Qt::Key_Tab, Qt::ControlModifier, TabProfes},
        {Qt::Key_PageUp, Qt::ControlModifier, TabNomAsg},
        {Qt::Key_PageUp, Qt::ControlModifier, ultima},
        {Qt::Key_Tab, Qt::ControlModifier, TabNomAsg},
    };
    for (const auto& p : pasos) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && Marco()->isAncestorOf(foco)) << p.pagina;
        QTest::keyClick(foco, p.tecla, p.teclas);
        QApplication::processEvents();
        EXPECT_EQ(Marco()->PaginaVisible(), p.pagina) << p.tecla;
    }
    // From the teacher's abbreviation field too.
    Pestana("TabProfes");
    auto* abrev = Marco()->findChild<QLineEdit*>("wwDBEditAbrevProf");
    ASSERT_TRUE(abrev);
    QTest::mouseClick(abrev, Qt::LeftButton);
    ASSERT_TRUE(abrev->hasFocus());
    QTest::keyClick(abrev, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Marco()->PaginaVisible(), TabGrupos);
}

// "de Nivel" and "de Curso" of the subject names are picked from the
// groups' levels and courses: choosing a row fills both columns, a typed
// text is matched to a row, and one that no group has is questioned.
class NivelCurso : public VentanaDatos {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatos::SetUp());
        ConstructorDocumento d;
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Grupo("2A", "2ESO", "2", "A");
        ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
        nombres_ = Rejilla("DBGridNomAsg");
        ASSERT_TRUE(nombres_);
    }
    // A double click on the cell opens its editor.
    QComboBox* Abrir(const char* campo) {
        ModeloEntrada* m = nombres_->Modelo();
        const QModelIndex i = m->index(0, m->ColumnaDeCampo(campo));
        nombres_->scrollTo(i);
        const QPoint punto = nombres_->visualRect(i).center();
        QTest::mouseClick(nombres_->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(nombres_->viewport(), Qt::LeftButton, {}, punto);
        for (auto* c : nombres_->findChildren<QComboBox*>(QString("Editor") + campo))
            if (c->isVisible()) return c;
        return nullptr;
    }
    static void Cerrar(QComboBox* c) {
        QTest::keyClick(c, Qt::Key_Return);
        DespacharPendientes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The drop-down opened with Alt+Down, the row reached with the arrow keys and taken with Return.
    void Elegir(const char* campo, int fila) {
        QComboBox* c = Abrir(campo);
        ASSERT_TRUE(c) << campo;
        QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
        auto* vista = qobject_cast<QTableView*>(c->view());
        ASSERT_TRUE(vista && vista->isVisible());
        EXPECT_EQ(vista->model()->columnCount(), 2);
        QTest::keyClick(vista, Qt::Key_Home);
        for (int k = 0; k < fila; ++k)
            QTest::keyClick(vista, Qt::Key_Down);
        QTest::keyClick(vista, Qt::Key_Return);
        EXPECT_FALSE(vista->isVisible());
        Cerrar(c);
    }
    void Teclear(const char* campo, const char* texto) {
        QComboBox* c = Abrir(campo);
        ASSERT_TRUE(c) << campo;
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), texto);
        Cerrar(c);
    }
    // The level and course of the row, as "level|course".
    static std::string Fila() {
        TablaDatos& t = DataMod->TablaNomAsg;
        return t.Campo("DENIVEL").Texto() + "|" + t.Campo("DECURSO").Texto();
    }
    RejillaEntrada* nombres_ = nullptr;
};

TEST_F(NivelCurso, ElegirUnaFilaLlenaLasDosColumnas) {
    // The rows: both empty, 1ESO, 1ESO 1, 2ESO, 2ESO 2.
    ASSERT_NO_FATAL_FAILURE(Elegir("DENIVEL", 2));
    EXPECT_EQ(Fila(), "1ESO|1");
    EXPECT_EQ(ListaNombresAsig[0].DENIVEL, std::string("1ESO"));
    EXPECT_EQ(ListaNombresAsig[0].DECURSO, std::string("1"));
    ASSERT_NO_FATAL_FAILURE(Elegir("DECURSO", 4));
    EXPECT_EQ(Fila(), "2ESO|2");
    ASSERT_NO_FATAL_FAILURE(Elegir("DENIVEL", 0));
    EXPECT_EQ(Fila(), "|");
}

TEST_F(NivelCurso, LoTecleadoSeBuscaEnLaListaYLoDesconocidoSePregunta) {
    // A level as typed in other letters is the listed one, with its course if it has one.
    ASSERT_NO_FATAL_FAILURE(Teclear("DENIVEL", "2eso"));
    EXPECT_EQ(Fila(), "2ESO|");
    ASSERT_NO_FATAL_FAILURE(Teclear("DECURSO", "2"));
    EXPECT_EQ(Fila(), "2ESO|2");
    // A mistyped level: No keeps the row as it was, Yes takes the text.
    InterfazDePrueba().Esperar("Ning\xC3\xBAn grupo es del nivel \"2ES\"", IDNO);
    ASSERT_NO_FATAL_FAILURE(Teclear("DENIVEL", "2ES"));
    EXPECT_EQ(Fila(), "2ESO|2");
    InterfazDePrueba().Esperar("Ning\xC3\xBAn grupo es del nivel \"3ESO\"", IDYES);
    ASSERT_NO_FATAL_FAILURE(Teclear("DENIVEL", "3ESO"));
    EXPECT_EQ(Fila(), "3ESO|2");
    // A course the level's groups do not have.
    InterfazDePrueba().Esperar("Ning\xC3\xBAn grupo del nivel \"3ESO\" es del curso \"1\"", IDNO);
    ASSERT_NO_FATAL_FAILURE(Teclear("DECURSO", "1"));
    EXPECT_EQ(Fila(), "3ESO|2");
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
}

} // namespace
