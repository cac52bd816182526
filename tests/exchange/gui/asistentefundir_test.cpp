// The timetable merge wizard and its command, driven by object names.

#include "checks/tablasdocumento.h"
#include "constructor/constructor_documento.h"
#include "exchange/gui/asistentefundir.h"
#include "exchange/programa_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the merging of two timetable documents into one, partly on a bare wizard and partly
// through CombinarHorarios, which shows the wizard itself. The fixture writes two small documents;
// a test queues the answers to the file dialogs, clicks buttons by object name, then reads labels,
// the wizard's Tag or the globals of the open document. Queued answers and expected messages must
// be in place before the click or command that uses them. Labels are read through a lookup that
// yields "(no existe)" for a missing one, so a renamed label fails a comparison instead of
// crashing the test.
QString Etiqueta(QWidget& w, const char* nombre) {
    auto* l = w.findChild<QLabel*>(nombre);
    return l ? l->text() : QString("(no existe)");
}

class AsistenteFundir : public ::testing::Test {
protected:
    // The program must be prepared first, because Escuela takes its template from programa_. A
    // fatal failure there ends the setup before any document is written.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(programa_.Preparar());
        const std::string carpeta = NuevaCarpetaPrueba("documentos");
        a_ = Escuela(UnirRuta(carpeta, "uno.dat"), "PGA");
        b_ = Escuela(UnirRuta(carpeta, "dos.dat"), "PRU");
    }
    void TearDown() override { programa_.Terminar(); }
    // Writes a document with one subject line of two sessions, only the first of them placed, and
    // returns its path. The two fixture documents share subject and group and differ in the
    // teacher, which is why the merged result counts two teachers.
    std::string Escuela(const std::string& ruta, const char* profesor) {
        ConstructorDocumento d;
        d.NombreAsig("MAT");
        d.Profesor(profesor);
        d.Grupo("1A", "1ESO", "1", "A");
        const int l = d.Linea("MAT", "1A", profesor, "", "2", "11");
        d.ConstruirSesiones();
        d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(0, 1));
        std::string error;
        // EXPECT rather than ASSERT: the fatal macros return without a value, so they do not
        // compile in a function that returns a string.
        EXPECT_TRUE(d.Escribir(ruta, programa_.Plantilla(), &error)) << error;
        return ruta;
    }

    // The merge command on the two documents, its wizard's buttons clicked in turn.
    void Combinar(std::initializer_list<const char*> botones) {
        // Answers are used in the order queued, so `botones` has to press BHorario1 before
        // BHorario2 for a_ to become the first timetable.
        InterfazDePrueba().ResponderArchivo(a_);
        InterfazDePrueba().ResponderArchivo(b_);
        // The script is set up before the command, which does not return until its modal wizard is
        // done; nothing after that call could click a button.
        GuionVentanas g(SegundosEspera);
        g.EnModal<TFormAsistenteFundirHorarios>(
            "the merge wizard", [nombres = std::vector<const char*>(botones)](TFormAsistenteFundirHorarios& w) {
                for (const char* b : nombres)
                    PulsarYa(b, &w);
            });
        CombinarHorarios(nullptr, nullptr, false);
        EXPECT_TRUE(g.Terminado()) << "the merge wizard did not open";
    }

    ProgramaPrueba programa_;
    std::string a_, b_;
};

TEST_F(AsistenteFundir, TresPaginasHastaLaFusion) {
    TFormAsistenteFundirHorarios w;
    w.show();
    EXPECT_TRUE(w.findChild<QWidget*>("Panel1")->isVisible());
    EXPECT_FALSE(w.findChild<QPushButton*>("BSiguiente")->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("BAyuda")->isEnabled());
    InterfazDePrueba().ResponderArchivo(a_);
    Pulsar("BHorario1", &w);
    InterfazDePrueba().ResponderArchivo(b_);
    Pulsar("BHorario2", &w);
    EXPECT_EQ(Etiqueta(w, "LHorario11").toStdString(), a_);
    Pulsar("BSiguiente", &w);
    ASSERT_TRUE(w.findChild<QWidget*>("Panel2")->isVisible());
    EXPECT_FALSE(w.findChild<QWidget*>("Panel1")->isVisible());
    EXPECT_EQ(Etiqueta(w, "LHorario21"), "uno.dat");
    EXPECT_EQ(Etiqueta(w, "LnHoras1"), "6");
    EXPECT_EQ(Etiqueta(w, "LnHoras2"), "6");
    auto* ed2 = w.findChild<QLineEdit*>("EdCom2");
    EXPECT_EQ(w.findChild<QLineEdit*>("EdCom1")->text(), "1");
    // The second timetable starts right after the first: 1 + 6 = 7. The day then ends at 7 + 6 - 1
    // = 12, and a start of 4 gives 4 + 6 - 1 = 9.
    EXPECT_EQ(ed2->text(), "7");
    EXPECT_EQ(Etiqueta(w, "LComHor"), "1");
    EXPECT_EQ(Etiqueta(w, "LFinHor"), "12");
    // A start below 1 is not taken; text changes nothing; a smaller start shortens the day.
    ed2->setText("0");
    EXPECT_EQ(ed2->text(), "7");
    ed2->setText("x");
    EXPECT_EQ(w.Comienzo2, 7);
    ed2->setText("4");
    EXPECT_EQ(Etiqueta(w, "LFinHor"), "9");
    // Back and on again: both files are opened anew, the starts back to their defaults.
    Pulsar("BAnterior", &w);
    EXPECT_TRUE(w.findChild<QWidget*>("Panel1")->isVisible());
    Pulsar("BSiguiente", &w);
    EXPECT_EQ(ed2->text(), "7");
    QSignalSpy fin(&w, &QDialog::finished);
    // This click runs the whole merge and closes the wizard, so the spy already holds its one
    // signal when the next check runs.
    Pulsar("BSiguiente", &w);
    ASSERT_EQ(fin.count(), 1);
    EXPECT_EQ(w.Tag, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The merge page showed its text with no way on or back.
    EXPECT_FALSE(w.findChild<QWidget*>("Panel2")->isVisibleTo(&w));
    // The finished dialog is hidden, so isVisible() would be false for every panel.
    // isVisibleTo(&w) tells which one would show if the dialog did.
    EXPECT_TRUE(w.findChild<QWidget*>("Panel3")->isVisibleTo(&w));
    EXPECT_EQ(Etiqueta(w, "LTexto3"), "Combinando horarios");
    EXPECT_FALSE(w.findChild<QPushButton*>("BSiguiente")->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("BAnterior")->isEnabled());
}

TEST_F(AsistenteFundir, ElComandoAbreElResultadoComoDocumentoNuevo) {
    Combinar({"BHorario1", "BHorario2", "BSiguiente", "BSiguiente"});
    ASSERT_TRUE(DatosCargados);
    // Both 6-period days are laid end to end with the default starts, hence 12. The result has no
    // file of its own yet, so it counts as modified.
    EXPECT_EQ(nHoras, 12);
    EXPECT_EQ(NumProfesores, 2);
    EXPECT_EQ(std::string(NombreDocumento), "anonimo");
    EXPECT_TRUE(DatosModificados);
    // The chosen documents are untouched.
    EXPECT_TRUE(ExisteArchivo(a_));
}

// True when either of the merge's two working copies is still on disk; one left behind is enough.
bool HayCopias() {
    return ExisteArchivo(RutaCopiaFusion(1)) || ExisteArchivo(RutaCopiaFusion(2));
}

TEST_F(AsistenteFundir, ElResultadoSeVeEnteroYNoDejaCopias) {
    AbrirDocumento(a_);
    ASSERT_TRUE(DatosCargados);
    // The layouts of the 6-period document open before.
    for (auto& vista : ConfCeldas)
        for (RegConfCelda& c : vista) {
            // Narrowed to 6 on purpose: a layout the merge failed to widen would keep this value
            // and hide periods 7 to 12.
            c.HoraDesde = 1;
            c.HoraHasta = 6;
        }
    const std::string carpeta = CarpetaDatos;
    // The solution window lays out its grids when the document is shown.
    int hastaAlMostrar = 0;
    // Set after a_ was opened, so only the merge can trigger it. A value still 0 afterwards means
    // the hook never ran; 6 means the document was shown before its layouts were widened.
    GanchosDeDocumento().MostrarDocumento = [&hastaAlMostrar] {
        hastaAlMostrar = ConfCeldas[0][0].HoraHasta;
        ReescribirTablasEntidades(0);
    };
    Combinar({"BHorario1", "BHorario2", "BSiguiente", "BSiguiente"});
    // The hook holds a reference to a local variable and must not outlive this test.
    GanchosDeDocumento().MostrarDocumento = nullptr;
    ASSERT_TRUE(DatosCargados);
    ASSERT_EQ(nHoras, 12);
    EXPECT_EQ(hastaAlMostrar, 12);
    for (const auto& vista : ConfCeldas)
        for (const RegConfCelda& c : vista) {
            EXPECT_EQ(c.HoraDesde, 1);
            EXPECT_EQ(c.HoraHasta, 12);
        }
    EXPECT_FALSE(HayCopias());
    for (const auto& h : ListaHistoria)
        EXPECT_EQ(h.find("zarvis1.dat"), std::string::npos) << h;
    EXPECT_EQ(std::string(CarpetaDatos), carpeta);
}

TEST_F(AsistenteFundir, CerrarEnLaSegundaPaginaNoDejaCopias) {
    // The wizard is closed on page two, after both files have been opened but before any merge.
    Combinar({"BHorario1", "BHorario2", "BSiguiente", "BCerrar"});
    EXPECT_FALSE(HayCopias());
}

// A second document damaged past what its pages show is examined as "Abrir
// horario" examines it: the merge says which file and why, and the open
// document stays as it was.
TEST_F(AsistenteFundir, UnSegundoHorarioDanadoNoCierraElAbierto) {
    // The first statement joins SOL with the numbers 1 to 60, adding sixty copies of each row to
    // the original. The second puts the largest signed 32-bit integer in both fields, where even
    // adding one would overflow.
    const char* casos[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<60) "
        "INSERT INTO SOL SELECT SOL.* FROM SOL, n",
        "UPDATE CONEX SET NFIL=2147483647, NCOL=2147483647",
    };
    AbrirDocumento(a_);
    ASSERT_TRUE(DatosCargados);
    for (const char* sql : casos) {
        SCOPED_TRACE(sql);
        // The document is built again for each case, so the damage of one does not carry over to
        // the next.
        ConstructorDocumento d;
        d.NombreAsig("MAT");
        d.NombreAsig("LEN");
        d.Profesor("PRU");
        d.Grupo("1A", "1ESO", "1", "A");
        const int mat = d.Linea("MAT", "1A", "PRU", "", "1", "1");
        const int len = d.Linea("LEN", "1A", "PRU", "", "1", "1");
        // Gives the UPDATE of CONEX a row to change. With none it would still succeed, and the
        // file would stay undamaged.
        d.Conexion(1, {mat, len}, "1");
        d.ConstruirSesiones();
        ASSERT_TRUE(d.Escribir(b_, programa_.Plantilla()));
        {
            // The inner block ends the connection before the command reads the file.
            ConexionSQLite con(b_);
            ASSERT_TRUE(con.Abrir());
            ASSERT_TRUE(con.Ejecutar(sql));
        }
        InterfazDePrueba().Esperar("No se pueden combinar los horarios: " + b_ + " no se puede abrir.");
        Combinar({"BHorario1", "BHorario2", "BSiguiente"});
        EXPECT_TRUE(DatosCargados);
        // Name, periods and modified flag are those of a_, opened before the loop; a refusal that
        // came after the open document was replaced would change them.
        EXPECT_EQ(std::string(NombreDocumento), "uno");
        EXPECT_EQ(nHoras, 6);
        EXPECT_FALSE(DatosModificados);
        EXPECT_FALSE(HayCopias());
    }
}

// Documents in a folder named with accents, one of them with a name a
// Latin-1 system wrote: the wizard's labels and messages name them as the
// user wrote them, and the merge reads the very files chosen.
TEST_F(AsistenteFundir, LosHorariosSeNombranComoSeEscribieron) {
    const std::string carpeta =
        UnirRuta(NuevaCarpetaPrueba("Horarios a\xC3\xB1o 2026"), "Educaci\xC3\xB3n F\xC3\xADsica");
    std::filesystem::create_directories(carpeta);
    a_ = Escuela(UnirRuta(carpeta, "horario a\xC3\xB1o.dat"), "PGA");
    // \xC1 and \xF1 are single Latin-1 bytes, while the folder's name is UTF-8, so the path mixes
    // both encodings. The literal is split because a hex escape takes every hex digit after it and
    // would swallow the "a".
    b_ = Escuela(UnirRuta(carpeta, "\xC1rea peque\xF1"
                                   "a.dat"),
                 "PRU");
    const std::string roto = UnirRuta(carpeta, "roto a\xC3\xB1o.dat");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the wizard reads it.
    std::ofstream(roto) << "no es un horario";

    // A document that would not open is named in the refusal.
    InterfazDePrueba().ResponderArchivo(roto);
    InterfazDePrueba().ResponderArchivo(b_);
    InterfazDePrueba().Esperar("No se pueden combinar los horarios: " + roto + " no se puede abrir.");
    {
        TFormAsistenteFundirHorarios w;
        w.show();
        PulsarYa("BHorario1", &w);
        PulsarYa("BHorario2", &w);
        PulsarYa("BSiguiente", &w);
        // Tag stays 0 after a refusal; a completed merge sets it to 1.
        EXPECT_EQ(w.Tag, 0);
    }

    TFormAsistenteFundirHorarios w;
    w.show();
    InterfazDePrueba().ResponderArchivo(a_);
    PulsarYa("BHorario1", &w);
    InterfazDePrueba().ResponderArchivo(b_);
    PulsarYa("BHorario2", &w);
    EXPECT_EQ(Etiqueta(w, "LHorario11"), QString::fromStdString(a_));
    // The label shows the Latin-1 name converted to UTF-8: \xC1 becomes \xC3\x81 and \xF1 becomes
    // \xC3\xB1. The folder, already UTF-8, is not converted a second time.
    EXPECT_EQ(Etiqueta(w, "LHorario12"), QString::fromStdString(UnirRuta(carpeta, "\xC3\x81rea peque\xC3\xB1"
                                                                                  "a.dat")));
    PulsarYa("BSiguiente", &w);
    ASSERT_TRUE(w.findChild<QWidget*>("Panel2")->isVisible());
    EXPECT_EQ(Etiqueta(w, "LHorario21"), QString::fromUtf8("horario a\xC3\xB1o.dat"));
    EXPECT_EQ(Etiqueta(w, "LHorario22"), QString::fromUtf8("\xC3\x81rea peque\xC3\xB1"
                                                           "a.dat"));
    EXPECT_EQ(Etiqueta(w, "LnHoras1"), "6");
    EXPECT_EQ(Etiqueta(w, "LnHoras2"), "6");
    QSignalSpy fin(&w, &QDialog::finished);
    PulsarYa("BSiguiente", &w);
    ASSERT_EQ(fin.count(), 1);
    // No file exists under the converted spelling, so the merge succeeds only if the wizard kept
    // the original bytes for opening and used the converted name just for display.
    EXPECT_EQ(w.Tag, 1);
}

TEST_F(AsistenteFundir, CerrarDejaElDocumentoAbierto) {
    AbrirDocumento(a_);
    ASSERT_TRUE(DatosCargados);
    // Combinar is not used here: it queues two file answers, and closing on the first page would
    // leave them unused.
    GuionVentanas g(SegundosEspera);
    g.EnModal<TFormAsistenteFundirHorarios>("the merge wizard",
                                            [](TFormAsistenteFundirHorarios& w) { Pulsar("BCerrar", &w); });
    CombinarHorarios(nullptr, nullptr, false);
    EXPECT_TRUE(g.Terminado()) << "the merge wizard did not open";
    EXPECT_TRUE(DatosCargados);
    EXPECT_EQ(std::string(NombreDocumento), "uno");
    EXPECT_EQ(nHoras, 6);
}

} // namespace
