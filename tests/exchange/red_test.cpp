// Network failures as the user reads them: what failed, in Spanish, without
// the library's words or the password, and whether the server was reached.

#include "exchange/red.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// One letter, which any sentence holds inside its words.
const std::string Clave = "o";

// The one sentence for a refused login: HTTP 401, the FTP and SMTP servers that refuse entry, and
// the hand-made 535 reply must all read alike, so the user sees no difference between protocols.
const std::string Acceso(const std::string& host) {
    // The literal is cut after \xF1 because a hex escape takes in every hex digit that follows,
    // and the "a" of "contraseña" is one. The text is Latin-1, with a single byte for the ñ.
    return "El servidor " + host + " no admite el usuario o la contrase\xF1" + "a configurados.";
}

TEST(FalloRed, CadaFalloDiceQueFalloYSiSeLlegoAlServidor) {
    const std::string carpeta = NuevaCarpetaPrueba("red");
    const std::string local = UnirRuta(carpeta, "a.zip");
    // The local file has to exist, or the uploads below would fail for want of it and not because
    // of the server.
    ASSERT_TRUE(EscribirArchivoSeguro(local, "zip"));
    ServidorHttpPrueba http;
    http.Responder("/error", "", 500);
    http.Responder("/clave", "", 401);
    // Two servers for each of FTP and SMTP: one lets the user in, so that a later step can fail,
    // and the other stops at the login.
    ServidorFtpPrueba ftp, ftpSinEntrada;
    ftpSinEntrada.RechazarEntrada();
    SumideroSmtp smtp, smtpSinEntrada;
    smtp.RechazarDestinatario("nadie@ies.es");
    smtpSinEntrada.RechazarAutenticacion();
    // Asked for once and kept, because the same number goes into the call and into the sentence
    // expected from it.
    const int cerrado = PuertoCerrado();
    // With "o" as the password, a message cleaned by cutting out the password wherever it occurs
    // would lose letters of its own words and fail the comparison.
    const auto en = [](int puerto) { return ExtremoRed{"127.0.0.1", puerto, "jefatura", Clave}; };
    // Wraps a mail of one message and one recipient in the shape the table's other calls have; the
    // count of sent messages is needed by the call but not checked.
    const auto correo = [&](int puerto, const std::string& a, FalloRed& f) {
        std::vector<MensajeCorreo> m(1);
        m[0].destinatarios = {a};
        int enviados = 0;
        return EnviarCorreosSmtp(en(puerto), "centro@ies.es", m, enviados, f);
    };
    const struct {
        const char* caso;
        // The rows only store the calls. Each one runs in the loop below, under its own trace.
        std::function<bool(FalloRed&)> hacer;
        std::string texto;
        // True when no server was reached, as with a closed port or no host at all; an answer that
        // refuses, such as 500 or 550, still counts as reached.
        bool sinConexion;
    } casos[] = {
        {"puerto cerrado", [&](FalloRed& f) { return PeticionPost(en(cerrado), "/", nullptr, f); },
         "El servidor 127.0.0.1 rechaza la conexi\xF3n en el puerto " + std::to_string(cerrado) + ".", true},
        {"sin servidor", [&](FalloRed& f) { return SubirFtp({}, "", local, "a.zip", f); },
         "No est\xE1 configurado el servidor", true},
        {"error HTTP", [&](FalloRed& f) { return PeticionPost(en(http.Puerto()), "/error", nullptr, f); },
         "El servidor 127.0.0.1 ha contestado con el error 500.", false},
        {"HTTP sin permiso", [&](FalloRed& f) { return PeticionPost(en(http.Puerto()), "/clave", nullptr, f); },
         Acceso("127.0.0.1"), false},
        {"FTP sin entrada", [&](FalloRed& f) { return SubirFtp(en(ftpSinEntrada.Puerto()), "", local, "a.zip", f); },
         Acceso("127.0.0.1"), false},
        {"FTP sin el archivo",
         [&](FalloRed& f) { return BajarFtp(en(ftp.Puerto()), "no.zip", UnirRuta(carpeta, "b.zip"), f); },
         "El archivo pedido no est\xE1 en el servidor 127.0.0.1.", false},
        {"FTP no borra", [&](FalloRed& f) { return BorrarFtp(en(ftp.Puerto()), "no.zip", f); },
         "El servidor 127.0.0.1 no ha borrado el archivo.", false},
        {"SMTP sin entrada", [&](FalloRed& f) { return correo(smtpSinEntrada.Puerto(), "a@ies.es", f); },
         Acceso("127.0.0.1"), false},
        {"SMTP destinatario", [&](FalloRed& f) { return correo(smtp.Puerto(), "nadie@ies.es", f); },
         "El servidor 127.0.0.1 ha rechazado el correo (respuesta 550).", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new object for each row, so that the text or flag of the previous failure cannot pass
        // for this one's.
        FalloRed f;
        EXPECT_FALSE(c.hacer(f));
        EXPECT_EQ(f.texto, c.texto);
        EXPECT_EQ(f.sinConexion, c.sinConexion);
    }
    // A refused recipient must leave no message accepted by the server that let the user in.
    EXPECT_TRUE(smtp.Correos().empty());
}

// What a stand-in on this machine cannot bring about is told the same way.
TEST(FalloRed, LosDemasFallosTambienSeDicenEnCastellano) {
    const ExtremoRed e{"correo.ies.es", 0, "jefatura", Clave};
    const std::string h = "correo.ies.es";
    const struct {
        // Members left out of the braces take their defaults, which tells two timeouts apart:
        // {CURLE_OPERATION_TIMEDOUT} alone counts as no connection, while the same code with 150
        // and true is a server that was reached and then took too long.
        ResultadoRed r;
        ProtocoloRed p;
        // An error without a sentence of its own is told by curl's number: CURLE_OUT_OF_MEMORY
        // gives 27.
        std::string texto;
        bool sinConexion;
    } casos[] = {
        {{CURLE_COULDNT_RESOLVE_HOST}, ProtocoloRed::Http, "No se encuentra el servidor " + h + ".", true},
        {{CURLE_OPERATION_TIMEDOUT}, ProtocoloRed::Ftp, "El servidor " + h + " no ha contestado en 15 segundos.", true},
        {{CURLE_OPERATION_TIMEDOUT, 150, true},
         ProtocoloRed::Ftp,
         "El servidor " + h + " ha tardado demasiado en responder.",
         false},
        // Without a port of its own the scheme's is the one tried.
        {{CURLE_COULDNT_CONNECT, 0, false, ETIMEDOUT},
         ProtocoloRed::Smtp,
         "El servidor " + h + " no responde en el puerto 25.",
         true},
        {{CURLE_LOGIN_DENIED, 535, true}, ProtocoloRed::Smtp, Acceso(h), false},
        {{CURLE_PEER_FAILED_VERIFICATION, 0, true},
         ProtocoloRed::Smtp,
         "El certificado del servidor " + h + " no es v\xE1lido.",
         false},
        {{CURLE_USE_SSL_FAILED, 0, true},
         ProtocoloRed::Smtp,
         "No se ha podido establecer una conexi\xF3n segura con el servidor " + h + ".",
         false},
        {{CURLE_OUT_OF_MEMORY, 0, true},
         ProtocoloRed::Http,
         "Ha fallado la comunicaci\xF3n con el servidor " + h + " (c\xF3" + "digo 27).",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const FalloRed f = DescribirFalloRed(c.r, c.p, e);
        EXPECT_EQ(f.texto, c.texto);
        EXPECT_EQ(f.sinConexion, c.sinConexion);
    }
    // An account written into the host's name stays out of the message.
    const ExtremoRed conCuenta{"jefatura:secreta@" + h, 0, "", ""};
    EXPECT_EQ(DescribirFalloRed({CURLE_COULDNT_RESOLVE_HOST}, ProtocoloRed::Smtp, conCuenta).texto,
              "No se encuentra el servidor " + h + ".");
}

} // namespace
