// The cloud window on the sample school, driven by object name, against the
// FTP and HTTP stand-ins of the maker's service.

#include "exchange/gui/comandosred.h"
#include "exchange/gui/nube.h"
#include "exchange/nube.h"
#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/servidores_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <functional>

namespace {

// Builds the listing the service answers with: one dated line per file, the names numbered from 0.
// Lista(2) lists horario0.zip and horario1.zip, so row i of the window's table is horario followed
// by i.
std::string Lista(int n) {
    std::string r = "<html>\n   ";
    for (int i = 0; i < n; ++i)
        r += "2024-03-01 10:20:30  -  horario" + std::to_string(i) + ".zip<br />";
    return r;
}

// Returns the entry names of a zip held in memory, in the order the archive stores them. If the
// bytes cannot be opened as a zip the result is empty, so a comparison with the expected names
// fails instead of crashing.
std::vector<std::string> Entradas(const std::string& bytes) {
    std::vector<std::string> nombres;
    zip_error_t e;
    // The 0 leaves the buffer owned by the caller: libzip neither copies nor frees it, so bytes
    // has to outlive the open archive.
    zip_source_t* s = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    zip_t* z = zip_open_from_source(s, ZIP_RDONLY, &e);
    for (zip_int64_t i = 0; z && i < zip_get_num_entries(z, 0); ++i)
        nombres.push_back(zip_get_name(z, i, 0));
    if (z) zip_close(z);
    return nombres;
}

class Nube : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(escuela_.Abierto());
        ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", http_.Puerto()));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp_.Puerto()));
        // The centre's id, which the requests carry as cod_centro=C1.
        ASSERT_TRUE(EscribirAjuste("IdCentro", "C1"));
    }
    InstitutoColocado escuela_;
    ServidorFtpPrueba ftp_;
    ServidorHttpPrueba http_;
};

// Without the list only Cancel stays, and the window itself says why, in
// Spanish: the lost connection in its caption only when the service was
// never reached.
TEST_F(Nube, SinListaSoloQuedaCancelarYLaVentanaDiceElMotivo) {
    const int cerrado = PuertoCerrado();
    const struct {
        const char* host;
        int puerto;
        std::string mensaje;
        QString titulo;
    } casos[] = {
        {"127.0.0.1", cerrado,
         "No se puede conectar con la nube\nEl servidor 127.0.0.1 rechaza la conexi\u00f3n en el puerto " +
             std::to_string(cerrado) + ".",
         "No se puede conectar con la nube"},
        {"", cerrado, "No se puede conectar con la nube\nNo est\u00e1 configurado el servidor",
         "No se puede conectar con la nube"},
        {"127.0.0.1", http_.Puerto(),
         "No se ha podido leer la lista de horarios de la nube\nEl servidor 127.0.0.1 ha contestado con el error 503.",
         "Abrir horario desde la nube"},
    };
    // Set once for the three cases, but only the last one reaches this server: the first goes to a
    // closed port and the second has no host.
    http_.Responder("/clv22/nube/lista_nube.php", "", 503);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        ASSERT_TRUE(EscribirAjuste("HostServicio", c.host));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", c.puerto));
        InterfazDePrueba().Esperar(c.mensaje);
        // The argument chooses the window's task: 2 opens a timetable from the list, 1 saves the
        // open document.
        TFormNube v(2);
        v.Conectar();
        // Qt reports a child as not visible until its window is shown, so without this call the
        // checks for hidden buttons would pass whatever the window did.
        v.show();
        EXPECT_FALSE(v.findChild<QPushButton*>("BOK")->isVisible());
        EXPECT_FALSE(v.findChild<QPushButton*>("BBorrar")->isVisible());
        EXPECT_TRUE(v.findChild<QPushButton*>("BCancel")->isVisible());
        EXPECT_EQ(v.windowTitle(), c.titulo);
        auto* estado = v.findChild<QLabel*>("LEstado");
        ASSERT_TRUE(estado);
        EXPECT_TRUE(estado->isVisible());
        // The label keeps the whole text of the message, heading and reason, after the box is
        // closed.
        EXPECT_EQ(estado->text(), QString::fromStdString(c.mensaje));
    }
}

TEST_F(Nube, ConVeinteArchivosNoSeSalvaYConDiecinueveSiConElNombrePlegado) {
    // Twenty-one files are over the limit of 20, so the save must be refused.
    http_.Responder("/clv22/nube/lista_nube.php", Lista(21));
    {
        TFormNube v(1);
        v.Conectar();
        v.show();
        auto* sg = v.findChild<QTableWidget*>("SG");
        // Rows count from 0 and the first column from 1, so row 19 is the twentieth file; the name
        // is shown without its .zip.
        EXPECT_EQ(sg->item(19, 1)->text(), "horario19");
        EXPECT_EQ(sg->item(0, 0)->text(), "1");
        InterfazDePrueba().Esperar("El n\u00famero m\u00e1ximo de archivos es 20.");
        Pulsar("BOK", &v);
        // The refusal takes the save button away but leaves the window open, and nothing has
        // reached the FTP server.
        EXPECT_FALSE(v.findChild<QPushButton*>("BOK")->isVisible());
        EXPECT_TRUE(v.isVisible());
        EXPECT_TRUE(ftp_.Archivos().empty());
    }
    // This answer replaces the earlier one for the same path. With 19 files listed there is room
    // for one more.
    http_.Responder("/clv22/nube/lista_nube.php", Lista(19));
    TFormNube v(1);
    v.Conectar();
    v.show();
    auto* nombre = v.findChild<QLineEdit*>("EdNombre");
    EXPECT_TRUE(nombre->isEnabled());
    // The name is folded in two steps: the field loses its accent and reads "Horario Avila Final",
    // and the file name also goes to lower case with underscores for the spaces,
    // horario_avila_final.
    nombre->setText(QString::fromUtf8("Horario \u00c1vila Final"));
    // What was saved, and where, is said.
    InterfazDePrueba().Esperar("Se ha salvado el horario en la nube como horario_avila_final.zip (copia en este "
                               "equipo: " +
                               UnirRuta(CarpetaNube(), "horario_avila_final.dat") + ").");
    Pulsar("BOK", &v);
    EXPECT_EQ(nombre->text(), "Horario Avila Final");
    EXPECT_EQ(v.result(), QDialog::Accepted);
    const auto archivos = ftp_.Archivos();
    ASSERT_EQ(archivos.count("horario_avila_final.zip"), 1u);
    // The comparison includes the order: the document first, then its settings.
    EXPECT_EQ(Entradas(archivos.at("horario_avila_final.zip")),
              (std::vector<std::string>{"horario_avila_final.dat", "horario_avila_final.CFG"}));
    EXPECT_EQ(http_.Peticiones().back().ruta, "/clv22/nube/sube.php?cod_centro=C1&fichero=horario_avila_final.zip");
}

// A cloud save leaves the open document exactly as modified as it was, the
// upload done or not: only the cloud copy got the changes, and the status bar
// says whether the cloud got it. When the cloud copy is the open document
// itself, the save is the document's own.
TEST_F(Nube, SalvarEnLaNubeNoDaPorSalvadoElDocumentoAbierto) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(1));
    // A copy of the path, since RutaDocumento itself is changed at the end of the test.
    const std::string documento = RutaDocumento;
    std::string antes, despues;
    ASSERT_TRUE(LeerArchivo(documento, antes));
    // Each save uses a new window and returns whether it was accepted. The caller queues the
    // expected message first, because the save has finished by the time the click returns.
    auto salvar = [&](const char* nombre) {
        TFormNube v(1);
        v.Conectar();
        v.show();
        auto* campo = v.findChild<QLineEdit*>("EdNombre");
        // Selecting the text makes the typed name replace whatever the field already holds.
        campo->selectAll();
        Teclear(campo, nombre);
        QTest::mouseClick(v.findChild<QPushButton*>("BOK"), Qt::LeftButton);
        return v.result() == QDialog::Accepted;
    };
    const struct {
        const char* nombre;
        bool subida;
    } casos[] = {{"copia", true}, {"sin_servidor", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both flags are raised again for each case, so a save that cleared either one would be
        // noticed.
        DatosModificados = 1;
        SolucionModificada = 1;
        // Closing only the FTP port lets the list load over HTTP, so the failure comes at the
        // upload and not before.
        ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", c.subida ? ftp_.Puerto() : PuertoCerrado()));
        InterfazDePrueba().Esperar(c.subida ? "Se ha salvado el horario en la nube como copia.zip" : "No se puede");
        EXPECT_EQ(salvar(c.nombre), c.subida);
        // The local copy's save is no save in the cloud: the status bar says what the cloud got.
        ASSERT_FALSE(InterfazDePrueba().Estados().empty());
        EXPECT_EQ(InterfazDePrueba().Estados().back(), c.subida ? "Horario salvado en la nube como copia.zip"
                                                                : "No se ha podido salvar el horario en la nube.");
        EXPECT_EQ(DatosModificados, 1);
        EXPECT_EQ(SolucionModificada, 1);
        EXPECT_EQ(std::string(RutaDocumento), documento);
        // The local copy is there in both cases, since it is written whether or not the upload
        // succeeds.
        EXPECT_TRUE(ExisteArchivo(UnirRuta(CarpetaNube(), std::string(c.nombre) + ".dat")));
        ASSERT_TRUE(LeerArchivo(documento, despues));
        // Compared as a plain condition, so a failure prints this sentence and not the bytes of
        // two documents.
        EXPECT_TRUE(despues == antes) << "the document on disk was written";
    }
    // The last case left the FTP port pointing at a closed one.
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp_.Puerto()));
    const std::string propio = UnirRuta(CarpetaNube(), "propio.dat");
    // copy_file throws if the target exists or its folder does not; the saves above have already
    // created the folder, and none of them used this name.
    std::filesystem::copy_file(documento, propio);
    // From here the open document is the file that saving as "propio" writes, so the cloud copy
    // and the document are the same file.
    RutaDocumento = propio;
    // SolucionModificada is still 1 from the loop, so both flags start raised and both must come
    // down.
    DatosModificados = 1;
    InterfazDePrueba().Esperar("Se ha salvado el horario en la nube como propio.zip");
    EXPECT_TRUE(salvar("propio"));
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(std::string(RutaDocumento), propio);
}

TEST_F(Nube, AbrirBajaElArchivoYLoBorraDeLaTransferenciaUnaVezAbierto) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(3));
    const std::string muestra = UnirRuta(CarpetaSuministrada(), "ejemplos/instituto.dat");
    const std::string origen = NuevaCarpetaPrueba("origen");
    const std::string dat = UnirRuta(origen, "horario1.dat");
    std::string bytes, error;
    ASSERT_TRUE(CopiarArchivo(muestra, dat));
    // The archive is made with the program's own CrearZipNube and holds the sample document under
    // the name the list shows.
    ASSERT_TRUE(CrearZipNube(UnirRuta(origen, "horario1.zip"), {dat}, error)) << error;
    ASSERT_TRUE(LeerArchivo(UnirRuta(origen, "horario1.zip"), bytes));
    ftp_.PonerArchivo("horario1.zip", bytes);
    TFormNube v(2);
    v.Conectar();
    v.show();
    // When opening, the name comes from the list and cannot be typed.
    EXPECT_FALSE(v.findChild<QLineEdit*>("EdNombre")->isEnabled());
    auto* sg = v.findChild<QTableWidget*>("SG");
    // Emitting the signal stands in for a click on row 1, which is horario1.
    emit sg->cellClicked(1, 1);
    EXPECT_EQ(v.findChild<QLineEdit*>("EdNombre")->text(), "horario1");
    Pulsar("BOK", &v);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), UnirRuta(CarpetaNube(), "horario1.dat"));
    EXPECT_EQ(ftp_.Archivos().count("horario1.zip"), 0u);
    // This was the last HTTP request, made before the download: the service is asked for the file,
    // which is then fetched over FTP.
    EXPECT_EQ(http_.Peticiones().back().ruta, "/clv22/nube/baja.php?cod_centro=C1&fichero=horario1.zip");
}

// An archive of more entries than a document and its settings, however
// small, is refused with the bound in the message: the open document stays
// open and unchanged, nothing lands in the transfer folder, and the archive
// stays in the cloud.
TEST_F(Nube, AbrirUnArchivoDeMuchasEntradasLoRechazaYSigueElDocumento) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(1));
    const std::string zip = UnirRuta(NuevaCarpetaPrueba("origen-entradas"), "horario0.zip");
    {
        int codigo = 0;
        zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
        ASSERT_TRUE(z);
        // The loop includes the bound itself, so the archive gets MaxEntradasNube + 1 entries, one
        // too many.
        for (int k = 0; k <= MaxEntradasNube; ++k) {
            zip_source_t* s = zip_source_buffer(z, "x", 1, 0);
            ASSERT_GE(zip_file_add(z, ("e" + std::to_string(k)).c_str(), s, 0), 0);
        }
        // libzip reads the sources and writes the file only on closing, so this has to succeed
        // before the archive is read back.
        ASSERT_EQ(zip_close(z), 0);
    }
    std::string bytes;
    ASSERT_TRUE(LeerArchivo(zip, bytes));
    ftp_.PonerArchivo("horario0.zip", bytes);
    const std::string documento = RutaDocumento;
    const int asignaturas = NumAsignaturas;
    // Raised so that a load that replaced the document, or reset its state, would show in the
    // checks below.
    DatosModificados = 1;
    TFormNube v(2);
    v.Conectar();
    v.show();
    emit v.findChild<QTableWidget*>("SG")->cellClicked(0, 1);
    // The service was reached: the heading says what could not be done, not that it could not connect.
    InterfazDePrueba().Esperar("No se ha podido abrir el horario de la nube\nEl archivo comprimido tiene " +
                               std::to_string(MaxEntradasNube + 1) + " entradas y Zarviwin admite " +
                               std::to_string(MaxEntradasNube) + " como mucho");
    QTest::mouseClick(v.findChild<QPushButton*>("BOK"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NumAsignaturas, asignaturas);
    EXPECT_EQ(std::string(RutaDocumento), documento);
    // Looks for each entry by name, since a partial extraction would leave only some of them.
    for (int k = 0; k <= MaxEntradasNube; ++k)
        EXPECT_FALSE(ExisteArchivo(UnirRuta(CarpetaNube(), "e" + std::to_string(k))));
    EXPECT_EQ(ftp_.Archivos().count("horario0.zip"), 1u);
    EXPECT_NE(v.result(), QDialog::Accepted);
}

// Opening a listed file: "No se puede conectar con la nube" heads only a
// connection that could not be made; every other failure says the file could
// not be opened, and why. The open document stays as it was.
TEST_F(Nube, AbrirSoloDiceQueNoConectaCuandoNoConecta) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(1));
    const std::string origen = NuevaCarpetaPrueba("origen-fallos");
    std::string bytes, error;
    // Gives a valid zip whose only entry is not a timetable, so the failure comes from loading the
    // document and not from unpacking it.
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(origen, "horario0.dat"), "no soy un horario"));
    ASSERT_TRUE(CrearZipNube(UnirRuta(origen, "horario0.zip"), {UnirRuta(origen, "horario0.dat")}, error)) << error;
    ASSERT_TRUE(LeerArchivo(UnirRuta(origen, "horario0.zip"), bytes));
    const int cerrado = PuertoCerrado();
    const std::string abrir = "No se ha podido abrir el horario de la nube\n";
    // The cases run in this order and share the servers, so each starts from what the previous one
    // left. The first needs the FTP server still empty, and the last has to undo the 500 set by
    // the one before it.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        std::string mensaje;
    } casos[] = {
        {"no est\u00e1 en la carpeta de transferencia", [] {},
         abrir + "El archivo pedido no est\u00e1 en el servidor 127.0.0.1."},
        {"no es un horario", [&] { ftp_.PonerArchivo("horario0.zip", bytes); }, abrir + "El archivo no es un horario"},
        // What the zip library found, in Spanish, with its code.
        {"no es un zip", [&] { ftp_.PonerArchivo("horario0.zip", "un texto"); },
         abrir + "horario0.zip: no es un archivo zip (c\u00f3digo de libzip 19)"},
        {"el servicio contesta con un error", [&] { http_.Responder("/clv22/nube/baja.php", "", 500); },
         abrir + "El servidor 127.0.0.1 ha contestado con el error 500."},
        {"el FTP no acepta la conexi\u00f3n",
         [&] {
             // With a normal answer again from the service, the attempt gets as far as the FTP
             // connection, which is the one that must fail here.
             http_.Responder("/clv22/nube/baja.php", "");
             ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", cerrado));
         },
         "No se puede conectar con la nube\nEl servidor 127.0.0.1 rechaza la conexi\u00f3n en el puerto " +
             std::to_string(cerrado) + "."},
    };
    const std::string documento = RutaDocumento;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.preparar();
        TFormNube v(2);
        v.Conectar();
        v.show();
        auto* sg = v.findChild<QTableWidget*>("SG");
        // A real click on the cell: visualItemRect gives coordinates of the viewport, so the event
        // is sent there and not to the table.
        QTest::mouseClick(sg->viewport(), Qt::LeftButton, {}, sg->visualItemRect(sg->item(0, 1)).center());
        ASSERT_EQ(v.findChild<QLineEdit*>("EdNombre")->text(), "horario0");
        InterfazDePrueba().Esperar(c.mensaje);
        QTest::mouseClick(v.findChild<QPushButton*>("BOK"), Qt::LeftButton);
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        // The recorded messages are in Latin-1 and the expected ones in UTF-8, so the text is
        // converted before the whole of it is compared.
        EXPECT_EQ(Utf8DeLatin1(InterfazDePrueba().Mensajes().back().texto), c.mensaje);
        EXPECT_NE(v.result(), QDialog::Accepted);
        EXPECT_EQ(std::string(RutaDocumento), documento);
        EXPECT_EQ(DatosCargados, 1);
    }
}

TEST_F(Nube, ElComandoPideLaListaAntesDeMostrarLaVentana) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(2));
    QString titulo, primera;
    bool ok = false;
    GuionVentanas g(SegundosEspera);
    // The step is registered before the command runs, because the command does not return until
    // its window closes. The step reads what it needs while the window exists and then rejects it;
    // the checks come afterwards, on the copies.
    g.Cuando(
        "the cloud window", [] { return FormNube && FormNube->isVisible(); },
        [&] {
            titulo = FormNube->windowTitle();
            primera = FormNube->findChild<QTableWidget*>("SG")->item(0, 1)->text();
            ok = FormNube->findChild<QPushButton*>("BOK")->isVisible();
            FormNube->reject();
        });
    MAbrirhorariodesdelanubeClick(nullptr, nullptr, false);
    EXPECT_TRUE(g.Terminado()) << "the cloud window did not open";
    EXPECT_EQ(titulo, "Abrir horario desde la nube");
    EXPECT_EQ(primera, "horario0");
    EXPECT_TRUE(ok);
    // The global pointer is null again once the command returns, so it cannot be used to look at
    // the closed window.
    EXPECT_EQ(FormNube, nullptr);
}

TEST_F(Nube, BorrarPreguntaYCierraLaVentana) {
    http_.Responder("/clv22/nube/lista_nube.php", Lista(2));
    TFormNube v(2);
    v.Conectar();
    v.show();
    emit v.findChild<QTableWidget*>("SG")->cellClicked(0, 1);
    InterfazDePrueba().Esperar("Esta usted seguro", IDNO);
    Pulsar("BBorrar", &v);
    // Answering no sends nothing: the only request so far is the list asked for by Conectar.
    EXPECT_EQ(http_.Peticiones().size(), 1u);
    InterfazDePrueba().Esperar("Esta usted seguro", IDYES);
    Pulsar("BBorrar", &v);
    const auto p = http_.Peticiones();
    // The first list, the deletion and a second list, in that order. The list is asked for again
    // after the deletion, and the window then closes as accepted.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].ruta, "/clv22/nube/borra.php?cod_centro=C1&fichero=horario0.zip");
    EXPECT_EQ(p[2].ruta, "/clv22/nube/lista_nube.php?cod_centro=C1");
    EXPECT_EQ(v.result(), QDialog::Accepted);
}

} // namespace
