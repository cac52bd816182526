// Publishing to the web timetable service through the FTP and HTTP stand-ins.

#include "exchange/publicar.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Publicar : public testing::Test {
protected:
    // The centre identifier holds a slash, a space and an ampersand, so it breaks the query string
    // unless it is percent-encoded; the first test expects 28%2F0%20A%26B.
    void SetUp() override {
        ftp_.CrearCarpeta("html");
        ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", servicio_.Puerto()));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp_.Puerto()));
        ASSERT_TRUE(EscribirAjuste("HostOrvento", "127.0.0.1"));
        ASSERT_TRUE(EscribirAjusteEntero("PuertoOrvento", orvento_.Puerto()));
        ASSERT_TRUE(EscribirAjuste("IdCentro", "28/0 A&B"));
        archivo_ = UnirRuta(NuevaCarpetaPrueba("export"), "zarvisexim.db");
    }
    // Numbers the contents, so a test can tell which export was uploaded: the first writes "base
    // 1", the 6 bytes quoted in the success message.
    bool Exportar() {
        ++exportaciones_;
        return EscribirArchivoSeguro(archivo_, "base " + std::to_string(exportaciones_));
    }

    ServidorFtpPrueba ftp_;
    // Two separate servers, so a request is tied to its service by where it arrived.
    ServidorHttpPrueba servicio_, orvento_;
    std::string archivo_;
    int exportaciones_ = 0;
};

TEST_F(Publicar, ExportaSubeYHaceLasDosPeticionesEnOrden) {
    // What went where is said, and the line the export gave last.
    InterfazDePrueba().Esperar("Proceso terminado\nSe ha enviado " + archivo_ +
                               " (6 bytes) como zarvisexim.db al servidor 127.0.0.1.\nNota final");
    ASSERT_TRUE(PublicarOrvento([this] { return Exportar(); }, archivo_, "Nota final"));
    EXPECT_EQ(ftp_.Archivos().at("zarvisexim.db"), "base 1");
    const auto sube = servicio_.Peticiones();
    const auto mira = orvento_.Peticiones();
    // Both counts are asserted before the first elements are used; they also show that neither
    // request is repeated.
    ASSERT_EQ(sube.size(), 1u);
    ASSERT_EQ(mira.size(), 1u);
    EXPECT_EQ(sube[0].ruta, "/clv22/nube/sube.php?cod_centro=28%2F0%20A%26B&fichero=zarvisexim.db");
    EXPECT_EQ(mira[0].ruta, "/lib/miraprofes.php?id_centro=28%2F0%20A%26B");
    for (const PeticionRecibida& p : {sube[0], mira[0]}) {
        EXPECT_EQ(p.metodo, "POST");
        EXPECT_EQ(p.cabeceras.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(p.cabeceras.at("user-agent"), "Agente");
        // The parameters travel in the address, so the POST has no body and must say so with a
        // length of 0.
        EXPECT_EQ(p.cabeceras.at("content-length"), "0");
        EXPECT_TRUE(p.cuerpo.empty());
    }
    int stor = 0;
    for (const OrdenFtp& o : ftp_.Ordenes())
        if (o.orden.rfind("STOR", 0) == 0) stor = o.secuencia;
    EXPECT_GT(stor, 0);
    EXPECT_LT(stor, sube[0].secuencia);
    EXPECT_LT(sube[0].secuencia, mira[0].secuencia);
}

TEST_F(Publicar, UnaConexionRechazadaSeDiceSinProcesoTerminado) {
    const int cerrado = PuertoCerrado();
    // Just the HTTP port of the cloud is closed. The FTP upload still succeeds, which is why one
    // file is found on the server further down.
    ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", cerrado));
    // What failed, in Spanish, and nothing after it.
    InterfazDePrueba().Esperar("No se puede conectar con la nube\nEl servidor 127.0.0.1 rechaza la conexi\u00f3n en el "
                               "puerto " +
                               std::to_string(cerrado) + ".");
    EXPECT_FALSE(PublicarOrvento([this] { return Exportar(); }, archivo_));
    EXPECT_TRUE(orvento_.Peticiones().empty());
    for (const MensajeRecibido& m : InterfazDePrueba().Mensajes())
        EXPECT_EQ(m.texto.find("Proceso terminado"), std::string::npos);
    // The message must end without a "Detalle" section.
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto.find("\nDetalle"), std::string::npos);
    // A failed export uploads nothing, not even the file an earlier one left.
    EXPECT_EQ(ftp_.Archivos().size(), 1u);
    EXPECT_FALSE(PublicarOrvento([] { return false; }, archivo_));
    EXPECT_EQ(ftp_.Archivos().at("zarvisexim.db"), "base 1");
}

// Every failure is headed by what the user asked for, publishing in
// Orvento; the service that could not be reached is named, and only when it
// could not: a service that answered with an error is no lost connection.
TEST_F(Publicar, SoloUnServicioQueNoSeAlcanzaSeDiceSinConexion) {
    const int cerrado = PuertoCerrado();
    const std::string encabezado = "No se ha podido publicar el horario en Orvento\n";
    // The rows depend on their order: the settings and replies carry over, so each one first mends
    // what the row before broke and then breaks the next step.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        std::string mensaje;
    } casos[] = {
        {"el FTP de la nube no acepta la conexi\u00f3n",
         [&] { ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", cerrado)); },
         encabezado + "No se puede conectar con la nube\nEl servidor 127.0.0.1 rechaza la conexi\u00f3n en el puerto " +
             std::to_string(cerrado) + "."},
        {"la nube contesta con un error",
         [this] {
             ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp_.Puerto()));
             servicio_.Responder("/clv22/nube/sube.php", "", 500);
         },
         encabezado + "El servidor 127.0.0.1 ha contestado con el error 500."},
        {"Orvento no acepta la conexi\u00f3n",
         [&] {
             // With no status given the reply counts as a success, which lets this case get past
             // the cloud and fail at Orvento.
             servicio_.Responder("/clv22/nube/sube.php", "");
             ASSERT_TRUE(EscribirAjusteEntero("PuertoOrvento", cerrado));
         },
         encabezado + "No se puede conectar con Orvento\nEl servidor 127.0.0.1 rechaza la conexi\u00f3n en el puerto " +
             std::to_string(cerrado) + "."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.preparar();
        InterfazDePrueba().Esperar(c.mensaje);
        EXPECT_FALSE(PublicarOrvento([this] { return Exportar(); }, archivo_));
        // Nothing pending means that the expected message did appear.
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        // The recorded text is Latin-1 and the table is UTF-8, so it is converted before the whole
        // message, heading included, is compared.
        EXPECT_EQ(Utf8DeLatin1(InterfazDePrueba().Mensajes().back().texto), c.mensaje);
    }
    EXPECT_TRUE(orvento_.Peticiones().empty());
}

} // namespace
