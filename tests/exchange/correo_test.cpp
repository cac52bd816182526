// E-mail without the window: the address check, the job file, the settings
// of the account, and sending through the SMTP stand-in.

#include "exchange/correo.h"
#include "exchange/red.h"
#include "fixtures/modelo_prueba.h"
#include "exchange/simulados_prueba.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/proceso.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"
#include "support/servidores_prueba.h"
#include "support/procesos_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Checks e-mail from the address rule to the wire. Trabajo builds one sample job, and the tests
// turn it into job file text with TextoTrabajoCorreo, into a file on disk with
// EscribirTrabajoCorreo, or into messages with MensajesTrabajo that EnviarCorreosSmtp delivers to
// a local sink. The job file tests first point the global CarpetaPrograma at a fresh folder with a
// ZTEMP inside, since RutaTrabajoCorreo is looked up again after each write. Other tests cover the
// account's round trip through ConfigEmail and the PDF names in ZTEMP.
TEST(EsEmailValido, TablaDeCasos) {
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"a@b.cd", true},
        {"ana.perez@centro.es", true},
        {"Z@x.y.org", true},
        // Mail takes digits and its specials in the local part.
        {"1a@b.cd", true},
        {"9agu@instituto.example", true},
        {"o'neil@instituto.example", true},
        {"a!#$%&'*+/=?^_`{|}~-b@c.de", true},
        {"a..b@c.de", false},
        {"a.@c.de", false},
        {"a\"b@c.de", false},
        {"a@bcd", false},
        {"a.b@cd", false},
        {"a@b.", false},
        {"", false},
        {"@b.cd", false},
        {"ab.cd", false},
        {"a@b.c@d", false},
        {".a@b.cd", false},
        {"\xE1@b.cd", false},
        {"a@b@c.d", false},
        // One address, nothing a job file or a list would read as more.
        {"a@b.cd\nArchi1=/etc/shadow", false},
        {"a@b.cd\r\n[PROF99]", false},
        {"a@b.cd\nEmail=x@evil.example", false},
        {"a@b.cd,x@evil.example", false},
        {"a@b.cd;x@evil.example", false},
        {"a b@c.de", false},
        {"a@b.cd\t", false},
        {"a@[b].cd", false},
        {"a=b@c.de", true},
        {"a@b.cd\x7F", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EsEmailValido(c.texto), c.valido) << c.texto;
    // A null pointer must give false like the empty string does, without being read.
    EXPECT_FALSE(EsEmailValido(nullptr));
}

// Returns a new job on each call, so a test may damage its copy freely. The tests rely on its
// shape: for teachers, destinos[0] has one attachment and destinos[1] has two; for the
// administration there is a single destination with both.
TrabajoCorreo Trabajo(bool administracion) {
    TrabajoCorreo t;
    t.administracion = administracion;
    // Filled by position: sender, server, user, password, port, then the gmail and autSegura
    // flags. Reordering the fields of the account would silently shift these values.
    t.cuenta = {"centro@ies.es", "smtp.ies.es", "jefatura", "s3creta", "587", false, false};
    t.asunto = "Horarios";
    // 25 lines on purpose, five more than the job file holds, so that the file's limit and the
    // full SMTP text can be told apart. The \xED is a single Latin-1 byte.
    for (int i = 0; i < 25; ++i)
        t.lineas.push_back("L\xEDnea " + std::to_string(i));
    if (administracion) {
        t.destinos.push_back({"admin@ies.es", "/z/Prof.pdf", "/z/Grup.pdf"});
    } else {
        t.destinos.push_back({"b@ies.es", "/z/B.pdf", ""});
        t.destinos.push_back({"e@ies.es", "/z/E.pdf", "/z/1A.pdf"});
    }
    return t;
}

std::string Textos(const char* clave) {
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += clave + std::to_string(i) + "=L\xEDnea " + std::to_string(i) + "\n";
    return s;
}

TEST(TrabajoCorreo, ProfesoresYAdministracionConLaDisposicionDelArchivo) {
    // Comparing the whole text fixes the order of the keys too, which differs by kind: for
    // teachers the subject comes before PuertoSMTP, for the administration after it. An absent
    // second attachment still gets its empty Archi2 key.
    EXPECT_EQ(TextoTrabajoCorreo(Trabajo(false)),
              "[CONFIG]\nEmailCentro=centro@ies.es\nSMTP=smtp.ies.es\nUsuario=jefatura\nPassword=s3creta\n"
              "AsuntoProfes=Horarios\nPuertoSMTP=587\n" +
                  Textos("TextoProfes") +
                  "\n[PROF1]\nEmail=b@ies.es\nArchi1=/z/B.pdf\nArchi2=\n"
                  "\n[PROF2]\nEmail=e@ies.es\nArchi1=/z/E.pdf\nArchi2=/z/1A.pdf\n");
    EXPECT_EQ(TextoTrabajoCorreo(Trabajo(true)),
              "[CONFIG]\nEmailCentro=centro@ies.es\nSMTP=smtp.ies.es\nUsuario=jefatura\nPassword=s3creta\n"
              "PuertoSMTP=587\nAsuntoAdmin=Horarios\n" +
                  Textos("TextoAdmin") +
                  "\n[ADMINISTRACION]\nEmail=admin@ies.es\nArchi1=/z/Prof.pdf\nArchi2=/z/Grup.pdf\n");
    // A short text leaves the later keys empty; SMTP sends every line.
    TrabajoCorreo corto = Trabajo(false);
    corto.lineas = {"Hola"};
    EXPECT_NE(TextoTrabajoCorreo(corto).find("TextoProfes0=Hola\nTextoProfes1=\n"), std::string::npos);
    // The limit of 20 belongs to the file alone; the messages made from the same job keep all 25
    // lines.
    EXPECT_EQ(MensajesTrabajo(Trabajo(false))[0].lineas.size(), 25u);
}

TEST(TrabajoCorreo, ElArchivoEsPrivadoYSoloGuardaElUltimoTrabajo) {
    const std::string programa = NuevaCarpetaPrueba("programa-correo");
    CarpetaPrograma = programa;
    std::filesystem::create_directories(UnirRuta(programa, "ZTEMP"));
    ASSERT_TRUE(EscribirTrabajoCorreo(Trabajo(false)));
    // Writing twice in a row shows that the second job replaces the first: the text read back must
    // equal the administration job alone, with no teacher section left over.
    ASSERT_TRUE(EscribirTrabajoCorreo(Trabajo(true)));
    std::string texto;
    ASSERT_TRUE(LeerArchivo(RutaTrabajoCorreo(), texto));
    EXPECT_EQ(texto, TextoTrabajoCorreo(Trabajo(true)));
    struct stat st {};
    ASSERT_EQ(stat(RutaTrabajoCorreo().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; what remains must be read and write for the
    // owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No sender is installed: the job file does not stay behind with the password.
    std::string motivo;
    EXPECT_FALSE(EjecutarEnviarGmail("EnviarGmail.exe", nullptr, motivo));
    EXPECT_FALSE(motivo.empty());
    EXPECT_FALSE(ExisteArchivo(RutaTrabajoCorreo()));
}

// The job file holds the password: a program that ends while its sender
// still runs takes the file away, whichever way it ends. The sender, handed
// its job, runs on.
TEST(TrabajoCorreo, NoQuedaCuandoElProgramaTerminaAntesQueElEnviador) {
    // Each row is a way to end, passed to the helper program as its argument, and the state its
    // parent should see: a return or exit counts as finished, a signal or abort as fallen.
    const struct {
        const char* forma;
        FinAparte::Estado estado;
    } casos[] = {
        {"retorno", FinAparte::Terminado}, {"exit", FinAparte::Terminado}, {"TERM", FinAparte::Caido},
        {"HUP", FinAparte::Caido},         {"INT", FinAparte::Caido},      {"QUIT", FinAparte::Caido},
        {"abort", FinAparte::Caido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        CarpetasIntercambio carpetas(std::string("salida-") + c.forma);
        carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "EnviarGmail");
        std::filesystem::create_directories(UnirRuta(carpetas.programa, "ZTEMP"));
        // Set before the launch because child processes inherit the environment, and removed right
        // after it so that later tests do not see it.
        setenv("ZARVIS_SIMULADO", "nunca", 1);
        // The ending is tried in a separate process, as a signal or abort here would take the
        // whole test run down.
        const FinAparte fin =
            EjecutarAparte(ZARVIS_SIMULADO_PROGRAMA, {carpetas.programa, c.forma}, SegundosEspera * 1000);
        unsetenv("ZARVIS_SIMULADO");
        EXPECT_EQ(fin.estado, c.estado);
        if (fin.estado == FinAparte::Terminado) {
            // Only a normal end has an exit code to compare; a process ended by a signal has none.
            EXPECT_EQ(fin.codigo, 0);
        }
        const std::string pid = carpetas.LeerTrabajo("pid.txt");
        // Without proof that the sender ran, the missing job file below would prove nothing, since
        // it might never have been written.
        ASSERT_FALSE(pid.empty()) << "the sender never started";
        EXPECT_FALSE(ExisteArchivo(UnirRuta(carpetas.programa, "ZTEMP/CorreoGmail.ini")));
        // The stand-in sender ends once the program that started it is gone.
        const pid_t enviador = std::stoi(pid);
        LlegaSinEventos([enviador] { return !Vivo(enviador); }, "the sender to end");
        // Fallback when the wait runs out, so no process outlives the test. The negative number
        // addresses the process group with that id.
        if (Vivo(enviador)) ::kill(-enviador, SIGKILL);
    }
}

// A value with a line break would add keys and sections to the job file
// (an attachment, another recipient): the whole job is refused, no file.
TEST(TrabajoCorreo, UnValorQueRompeLasLineasRechazaElTrabajo) {
    const std::string programa = NuevaCarpetaPrueba("programa-correo-hostil");
    CarpetaPrograma = programa;
    std::filesystem::create_directories(UnirRuta(programa, "ZTEMP"));
    // The leading line break ends the value it is appended to; the rest would then read as an
    // attachment key, a new section and its recipient.
    const std::string inyeccion = "\nArchi1=/etc/shadow\n[PROF99]\nEmail=x@evil.example";
    const struct {
        const char* nombre;
        bool administracion;
        void (*danar)(TrabajoCorreo& t, const std::string& v);
        const char* clave;
    } casos[] = {
        {"direcci\xC3\xB3n de un profesor", false,
         [](TrabajoCorreo& t, const std::string& v) { t.destinos[1].email += v; }, "Email e@ies.es"},
        {"direcci\xC3\xB3n con retorno", false,
         [](TrabajoCorreo& t, const std::string&) { t.destinos[0].email = "b@ies.es\r[PROF2]"; }, "Email b@ies.es"},
        {"lista de la administraci\xC3\xB3n", true,
         [](TrabajoCorreo& t, const std::string& v) { t.destinos[0].email += v; }, "Email admin@ies.es"},
        {"adjunto", false, [](TrabajoCorreo& t, const std::string& v) { t.destinos[0].archi1 += v; }, "Archi b@ies.es"},
        {"remitente", false, [](TrabajoCorreo& t, const std::string& v) { t.cuenta.remitente += v; }, "EmailCentro"},
        {"servidor", false, [](TrabajoCorreo& t, const std::string& v) { t.cuenta.smtp += v; }, "SMTP"},
        {"usuario", true, [](TrabajoCorreo& t, const std::string& v) { t.cuenta.usuario += v; }, "Usuario"},
        {"clave", false, [](TrabajoCorreo& t, const std::string& v) { t.cuenta.clave += v; }, "Password"},
        {"puerto", false, [](TrabajoCorreo& t, const std::string& v) { t.cuenta.puerto += v; }, "PuertoSMTP"},
        {"asunto", true, [](TrabajoCorreo& t, const std::string& v) { t.asunto += v; }, "Asunto"},
        {"l\xC3\xADnea del texto", false, [](TrabajoCorreo& t, const std::string&) { t.lineas[3] += '\r'; }, "Texto3"},
        {"NUL", false, [](TrabajoCorreo& t, const std::string&) { t.cuenta.clave += std::string(1, '\0') + "x"; },
         "Password"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TrabajoCorreo t = Trabajo(c.administracion);
        c.danar(t, inyeccion);
        EXPECT_EQ(ValorNoValidoTrabajo(t), c.clave);
        std::string motivo;
        EXPECT_FALSE(EscribirTrabajoCorreo(t, &motivo));
        EXPECT_NE(motivo.find(c.clave), std::string::npos) << motivo;
        // The folder is new and every case is refused, so a file found here could only come from a
        // job that should not have been written.
        EXPECT_FALSE(std::filesystem::exists(RutaTrabajoCorreo()));
    }
    // The sound jobs pass; a text line past the 20 the file holds is not its concern.
    TrabajoCorreo t = Trabajo(false);
    // Index 22 lies beyond the last line written, 19, so its line break cannot reach the file.
    t.lineas[22] += "\r";
    EXPECT_EQ(ValorNoValidoTrabajo(t), "");
    EXPECT_EQ(ValorNoValidoTrabajo(Trabajo(true)), "");
    EXPECT_TRUE(EsListaEmailValida("a@ies.es, b@ies.es;c@ies.es"));
    // Separators and spaces alone hold no address, so they do not make a list.
    EXPECT_FALSE(EsListaEmailValida(" , ;"));
}

TEST(TrabajoCorreo, LaDireccionDeLaAdministracionPuedeSerUnaLista) {
    TrabajoCorreo t = Trabajo(true);
    t.destinos[0].email = "a@ies.es, b@ies.es;c@ies.es";
    const auto m = MensajesTrabajo(t);
    ASSERT_EQ(m.size(), 1u);
    // One destination stays one message: the list is split at "," and ";", the spaces are trimmed
    // and the order is kept.
    EXPECT_EQ(m[0].destinatarios, (std::vector<std::string>{"a@ies.es", "b@ies.es", "c@ies.es"}));
    EXPECT_EQ(m[0].adjuntos, (std::vector<std::string>{"/z/Prof.pdf", "/z/Grup.pdf"}));
}

TEST(ConfigEmail, LaCuentaVaYVuelveYSeCortaASuCampo) {
    ModeloVacio();
    ASSERT_TRUE(ConfigEmail);
    // Values longer than their fields: 120 characters come back as 99, the 90 of the password as
    // 79, and the ten digits of the port as the first eight.
    CuentaCorreo c{std::string(120, 's'), std::string(120, 'h'), "u", std::string(90, 'k'), "5870000000", true, false};
    GuardarCuentaEnConfigEmail(c);
    const CuentaCorreo l = CuentaDeConfigEmail();
    EXPECT_EQ(l.remitente, std::string(99, 's'));
    EXPECT_EQ(l.smtp, std::string(99, 'h'));
    EXPECT_EQ(l.clave, std::string(79, 'k'));
    EXPECT_EQ(l.puerto, "58700000");
    EXPECT_TRUE(l.gmail);
    EXPECT_FALSE(l.autSegura);
    // The two flags are stored as the characters '1' and '0', matching gmail true and autSegura
    // false.
    EXPECT_EQ(ConfigEmail->bloques[6][89], '1');
    EXPECT_EQ(ConfigEmail->bloques[6][90], '0');
    // The port is read from the leading digits, so "25 (smtp)" gives 25. Text that is empty,
    // starts with a letter or exceeds the port range gives 0.
    for (auto [texto, puerto] : {std::pair{"587", 587}, {"25 (smtp)", 25}, {"", 0}, {"x25", 0}, {"99999999", 0}})
        EXPECT_EQ(PuertoSmtp(texto), puerto) << texto;
}

// Every timetable of a run has a file of its own in ZTEMP: a teacher and a
// group of one abbreviation, and abbreviations that fold to one file name.
TEST(RutaPdfCorreo, CadaHorarioTieneSuArchivo) {
    const std::string pdfs[] = {RutaPdfCorreo(HorarioCorreo::Profesor, 1, "JAV"),
                                RutaPdfCorreo(HorarioCorreo::Grupo, 1, "JAV"),
                                RutaPdfCorreo(HorarioCorreo::Profesor, 2, "A/B"),
                                RutaPdfCorreo(HorarioCorreo::Profesor, 3, "A_B"),
                                RutaPdfCorreo("Prof"),
                                RutaPdfCorreo("Grup")};
    for (const std::string& a : pdfs) {
        // The slash in "A/B" must not open a subfolder.
        EXPECT_EQ(CarpetaDeRuta(a), UnirRuta(CarpetaPrograma, "ZTEMP")) << a;
        // A count of one means no other entry shares the path. "A/B" and "A_B" both fold to A_B,
        // and only the numbers 2 and 3 keep them apart.
        EXPECT_EQ(std::count(std::begin(pdfs), std::end(pdfs), a), 1) << a;
    }
    EXPECT_EQ(NombreDeRuta(RutaPdfCorreo(HorarioCorreo::Profesor, 2, "A/B")), "Profesor_2_A_B.pdf");
    // The abbreviation comes in Latin-1 and the file name is UTF-8: the byte BA becomes C2 BA.
    EXPECT_EQ(NombreDeRuta(RutaPdfCorreo(HorarioCorreo::Grupo, 7, "1\xBA A")), "Grupo_7_1\xC2\xBA A.pdf");
}

std::string EscribirPdf(const std::string& carpeta, const std::string& nombre) {
    const std::string ruta = UnirRuta(carpeta, nombre);
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the path is returned.
    std::ofstream(ruta) << "%PDF-1.4 " << nombre;
    return ruta;
}

TEST(CorreoSmtp, UnMensajePorDestinoConSusLineasYAdjuntos) {
    SumideroSmtp sumidero;
    const std::string carpeta = NuevaCarpetaPrueba("adjuntos");
    TrabajoCorreo t = Trabajo(false);
    t.asunto = "Horario del curso";
    // The literal is split after \xED because a hexadecimal escape takes every hex digit that
    // follows, and the "a" would join it. The second line starts with a dot, which SMTP treats
    // specially at the start of a line.
    t.lineas = {"Buenos d\xED"
                "as,",
                ".empieza con punto", "Saludos"};
    t.destinos[0].archi1 = EscribirPdf(carpeta, "B.pdf");
    t.destinos[1].archi1 = EscribirPdf(carpeta, "E.pdf");
    t.destinos[1].archi2 = EscribirPdf(carpeta, "1A.pdf");
    ExtremoRed servidor{"127.0.0.1", sumidero.Puerto(), "jefatura", "s3creta"};
    int enviados = 0;
    FalloRed error;
    ASSERT_TRUE(EnviarCorreosSmtp(servidor, "centro@ies.es", MensajesTrabajo(t), enviados, error)) << error.texto;
    EXPECT_EQ(enviados, 2);
    const auto correos = sumidero.Correos();
    ASSERT_EQ(correos.size(), 2u);
    // A single entry for two messages: both travel in one authenticated session. The length is
    // explicit because the text contains NULs: 1 + 8 + 1 + 7 = 17 bytes.
    EXPECT_EQ(sumidero.Autenticaciones(), (std::vector<std::string>{std::string("\0jefatura\0s3creta", 17)}));
    const char* destinos[] = {"b@ies.es", "e@ies.es"};
    for (int i = 0; i < 2; ++i) {
        const CorreoRecibido& c = correos[i];
        EXPECT_EQ(c.remitente, "centro@ies.es");
        EXPECT_EQ(c.destinatarios, std::vector<std::string>{destinos[i]});
        EXPECT_NE(c.datos.find("Subject: Horario del curso\n"), std::string::npos);
        EXPECT_NE(c.datos.find(std::string("To: ") + destinos[i] + "\n"), std::string::npos);
        // The Latin-1 byte ED becomes C3 AD in UTF-8, which quoted-printable writes as =C3=AD.
        EXPECT_NE(c.datos.find("Buenos d=C3=ADas,"), std::string::npos);
        EXPECT_NE(c.datos.find(".empieza con punto"), std::string::npos);
        EXPECT_NE(c.datos.find("Saludos"), std::string::npos);
        EXPECT_NE(c.datos.find(i == 0 ? "filename=\"B.pdf\"" : "filename=\"E.pdf\""), std::string::npos);
        // Compares presence with the index, so 1A.pdf must be in the second mail and must not be
        // in the first.
        EXPECT_EQ(c.datos.find("filename=\"1A.pdf\"") != std::string::npos, i == 1);
        EXPECT_EQ(c.datos.find("s3creta"), std::string::npos);
    }
}

TEST(CorreoSmtp, UnFalloDiceQueFallaSinLaClave) {
    const std::string carpeta = NuevaCarpetaPrueba("fallo-smtp");
    std::vector<MensajeCorreo> m(1);
    m[0].destinatarios = {"a@b.cd"};
    m[0].adjuntos = {EscribirPdf(carpeta, "A.pdf")};
    // Starts at -1 so that the 0 expected below shows the call sets the counter even when it
    // fails.
    int enviados = -1;
    FalloRed error;
    EXPECT_FALSE(EnviarCorreosSmtp({"127.0.0.1", PuertoCerrado(), "u", "clavesecreta"}, "c@d.ef", m, enviados, error));
    EXPECT_EQ(enviados, 0);
    EXPECT_FALSE(error.texto.empty());
    EXPECT_EQ(error.texto.find("clavesecreta"), std::string::npos);
    // A missing attachment stops before anything is sent.
    SumideroSmtp sumidero;
    // This time the server does answer, so the failure can only come from the attachment, and the
    // message must name it.
    m[0].adjuntos = {UnirRuta(carpeta, "no.pdf")};
    EXPECT_FALSE(EnviarCorreosSmtp({"127.0.0.1", sumidero.Puerto(), "", ""}, "c@d.ef", m, enviados, error));
    EXPECT_NE(error.texto.find("no.pdf"), std::string::npos);
    EXPECT_TRUE(sumidero.Correos().empty());
}

} // namespace
