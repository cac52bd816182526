// The e-mail window on the sample school, driven by object name, sending to
// the SMTP stand-in.

#include "exchange/correo.h"
#include "exchange/gui/enviaremail.h"
#include "fixtures/impresion_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"
#include "support/teclado_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

class EnviarEmail : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(escuela_.Abierto());
        std::memset(ConfigEmail, 0, sizeof *ConfigEmail);
        // Only the first three teachers have an address, the third a wrong
        // one; the first tutors the first group.
        TablaDatos prof(DataMod->FDConnection, "Prof", DataMod->TablaProf.Indice());
        ASSERT_TRUE(prof.Abrir());
        const char* direcciones[] = {"uno@ies.es", "dos@ies.es", "tres ies.es"};
        int fila = 0;
        for (bool hay = prof.Primero(); hay && !prof.Fin(); hay = prof.Siguiente(), ++fila) {
            abrevs_.push_back(prof.Campo("ABREV").Texto());
            numeros_.push_back(static_cast<int>(prof.Campo("N").Entero()));
            ASSERT_TRUE(prof.Editar());
            ASSERT_TRUE(prof.Campo("EMAIL").PonerTexto(fila < 3 ? direcciones[fila] : ""));
            ASSERT_TRUE(prof.Grabar());
        }
        prof.Cerrar();
        for (int g = 0; g < NumGrupos; ++g)
            if (RegEntidad* grupo = EntidadEnUso(ListaGrupos, MaxGrupos, g)) {
                std::snprintf(grupo->TUTOR, sizeof grupo->TUTOR, "%s", abrevs_[0].c_str());
                grupoTutor_ = grupo->ABREV;
                indiceTutor_ = g;
                break;
            }
    }

    // Pages with their titles and subjects, as the default cell layouts print them.
    static void CeldasPorDefecto() {
        for (int m = 0; m < NumModelos; ++m)
            for (int vista = 1; vista <= NumVistas; ++vista)
                PonerConfCeldaDefecto(vista, m, 0);
        for (int vista = 0; vista < NumVistas; ++vista)
            ModeloCelda[vista] = 0;
    }

    template <class T> static T* Hijo(QWidget& w, const char* nombre) {
        T* h = w.findChild<T*>(nombre);
        EXPECT_TRUE(h) << nombre;
        return h;
    }

    void Cuenta(TFormEnviarEmail& v, int puerto, bool gmail) {
        Hijo<QLineEdit>(v, "EdDireccionEmailCentro")->setText("jefatura@ies.es");
        Hijo<QLineEdit>(v, "EdSMTPEmailCentro")->setText("127.0.0.1");
        Hijo<QLineEdit>(v, "EdPuertoSMTPEmailCentro")->setText(QString::number(puerto));
        Hijo<QLineEdit>(v, "EdUsuarioEmailCentro")->setText("jefatura");
        Hijo<QLineEdit>(v, "EdPasswordEmailCentro")->setText("clave-smtp");
        Hijo<QCheckBox>(v, "CBGMail")->setChecked(gmail);
    }

    // The PDFs of the teacher in row `fila` and of the tutored group, named
    // after their records' numbers, and their attachment names.
    std::string PdfProfesor(std::size_t fila) const {
        return RutaPdfCorreo(HorarioCorreo::Profesor, numeros_[fila], abrevs_[fila]);
    }
    std::string PdfGrupo() const {
        return RutaPdfCorreo(HorarioCorreo::Grupo, ListaGrupos[indiceTutor_].N, grupoTutor_);
    }
    std::string AdjuntoProfesor(std::size_t fila) const { return NombreDeRuta(PdfProfesor(fila)); }
    std::string AdjuntoGrupo() const { return NombreDeRuta(PdfGrupo()); }

    InstitutoColocado escuela_;
    std::vector<std::string> abrevs_;
    std::vector<int> numeros_; // the records' N, row by row
    std::string grupoTutor_;
    int indiceTutor_ = -1;
};

TEST_F(EnviarEmail, UnCorreoPorProfesorMarcadoConDireccionYElTutorLlevaDosAdjuntos) {
    SumideroSmtp sumidero;
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    v.show();
    auto* grid = Hijo<QTableWidget>(v, "wwDBGridProfes");
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 4)->text(), "uno@ies.es");
    for (int f = 0; f < grid->rowCount(); ++f)
        EXPECT_EQ(grid->item(f, 1)->checkState(), Qt::Checked);
    // Unmarking the wrong address changes nothing of the rows after it.
    grid->item(2, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(v.MarcasEmail()[2], 0);
    Cuenta(v, sumidero.Puerto(), false);
    Hijo<QLineEdit>(v, "EdTituloEmailProfes")->setText("Su horario");
    Hijo<QPlainTextEdit>(v, "MemoTextoEmailProfes")->setPlainText("Hola,\nadjunto su horario.");
    // The window closes saying how many left, to whom, and which marked teachers got nothing.
    std::string sinDireccion;
    for (std::size_t k = 3; k < abrevs_.size(); ++k)
        sinDireccion += (k > 3 ? ", " : "") + abrevs_[k];
    InterfazDePrueba().Esperar("Se han enviado 2 correos:\n  " + abrevs_[0] + ": uno@ies.es\n  " + abrevs_[1] +
                               ": dos@ies.es\nNo han recibido nada:\n  sin direcci\u00f3n de correo: " + sinDireccion);
    QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarProfes"), Qt::LeftButton);
    EXPECT_EQ(v.result(), QDialog::Accepted);
    ASSERT_EQ(InterfazDePrueba().Mensajes().size(), 1u);
    EXPECT_EQ(InterfazDePrueba().Mensajes()[0].texto.find(abrevs_[2] + ":"), std::string::npos);

    const auto correos = sumidero.Correos();
    ASSERT_EQ(correos.size(), 2u);
    EXPECT_EQ(correos[0].destinatarios, std::vector<std::string>{"uno@ies.es"});
    EXPECT_EQ(correos[1].destinatarios, std::vector<std::string>{"dos@ies.es"});
    for (const CorreoRecibido& c : correos) {
        EXPECT_EQ(c.remitente, "jefatura@ies.es");
        EXPECT_NE(c.datos.find("Subject: Su horario"), std::string::npos);
        EXPECT_NE(c.datos.find("adjunto su horario."), std::string::npos);
    }
    EXPECT_NE(correos[0].datos.find("filename=\"" + AdjuntoProfesor(0) + "\""), std::string::npos);
    EXPECT_NE(correos[0].datos.find("filename=\"" + AdjuntoGrupo() + "\""), std::string::npos);
    EXPECT_NE(correos[1].datos.find("filename=\"" + AdjuntoProfesor(1) + "\""), std::string::npos);
    EXPECT_EQ(correos[1].datos.find("filename=\"" + AdjuntoGrupo() + "\""), std::string::npos);
    // No job file with the password stays behind, and the settings keep what was typed.
    EXPECT_FALSE(ExisteArchivo(RutaTrabajoCorreo()));
    EXPECT_STREQ(ConfigEmail->bloques[0], "Su horario");
    EXPECT_STREQ(ConfigEmail->textoProfes, "Hola,\r\nadjunto su horario.\r\n");
    EXPECT_EQ(CuentaDeConfigEmail().clave, "clave-smtp");
}

// The text of the PDF attached as `nombre` to a message as the stand-in received it.
std::string TextoAdjunto(const std::string& datos, const std::string& nombre) {
    const std::size_t adjunto = datos.find("filename=\"" + nombre + "\"");
    if (adjunto == std::string::npos) return {};
    // The stand-in keeps the message's lines ended by "\n".
    const std::size_t inicio = datos.find("\n\n", adjunto);
    const std::size_t fin = datos.find("\n--", inicio);
    if (inicio == std::string::npos || fin == std::string::npos) return {};
    const QByteArray pdf = QByteArray::fromBase64(QByteArray::fromStdString(datos.substr(inicio, fin - inicio)));
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("adjunto"), "adjunto.pdf");
    EXPECT_TRUE(EscribirArchivoSeguro(ruta, pdf.toStdString()));
    return SalidaDePrograma("pdftotext", {"-layout", QString::fromStdString(ruta), "-"});
}

// A group renamed to a teacher's abbreviation: the tutor gets the group's
// timetable and that teacher their own, each in an attachment of its own.
TEST_F(EnviarEmail, UnProfesorYUnGrupoDeUnaAbreviaturaLlevanCadaUnoSuHorario) {
    ASSERT_GE(indiceTutor_, 0);
    // Renamed in the table the timetables are listed from and in the model they are drawn from.
    TablaDatos grup(DataMod->FDConnection, "Grup", DataMod->TablaGrup.Indice());
    ASSERT_TRUE(grup.Abrir());
    for (bool hay = grup.Primero(); hay && !grup.Fin(); hay = grup.Siguiente())
        if (grup.Campo("ABREV").Texto() == grupoTutor_) {
            ASSERT_TRUE(grup.Editar());
            ASSERT_TRUE(grup.Campo("ABREV").PonerTexto(abrevs_[1]));
            ASSERT_TRUE(grup.Grabar());
        }
    grup.Cerrar();
    std::snprintf(ListaGrupos[indiceTutor_].ABREV, sizeof ListaGrupos[indiceTutor_].ABREV, "%s", abrevs_[1].c_str());
    grupoTutor_ = abrevs_[1];
    CeldasPorDefecto();
    SumideroSmtp sumidero;
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    v.show();
    Cuenta(v, sumidero.Puerto(), false);
    // The third teacher's wrong address is said first; then what left, and to whom.
    InterfazDePrueba().Esperar("no tienen una direcci\xC3\xB3n de correo v\xC3\xA1lida");
    InterfazDePrueba().Esperar("Se han enviado 2 correos:\n  " + abrevs_[0] + ": uno@ies.es\n  " + abrevs_[1] +
                               ": dos@ies.es\n");
    QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarProfes"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const auto correos = sumidero.Correos();
    ASSERT_EQ(correos.size(), 2u);
    EXPECT_NE(AdjuntoGrupo(), AdjuntoProfesor(1));
    const std::string titulo = Utf8DeLatin1(TextoHorario) + " - ";
    const struct {
        std::size_t correo;
        std::string adjunto, clase;
    } adjuntos[] = {{0, AdjuntoProfesor(0), TextoProfesor},
                    {0, AdjuntoGrupo(), TextoGrupo},
                    {1, AdjuntoProfesor(1), TextoProfesor}};
    for (const auto& a : adjuntos) {
        SCOPED_TRACE(a.adjunto);
        const std::string texto = TextoAdjunto(correos[a.correo].datos, a.adjunto);
        EXPECT_NE(texto.find(titulo + Utf8DeLatin1(a.clase)), std::string::npos) << texto;
    }
    LiberarFuentesConfCeldas();
}

// A timetable whose PDF cannot be written is never attached: the teacher
// without one gets nothing, the tutor without the group's gets only their
// own, and both are named before the rest is sent; the same for the
// administration's two.
TEST_F(EnviarEmail, UnPdfQueNoSeEscribeNoSeAdjuntaYSeDiceQuienNoRecibeNada) {
    SumideroSmtp sumidero;
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    v.show();
    auto* grid = Hijo<QTableWidget>(v, "wwDBGridProfes");
    grid->item(2, 1)->setCheckState(Qt::Unchecked);
    Cuenta(v, sumidero.Puerto(), false);
    // Something the program cannot replace stands at those two PDFs' names.
    for (const std::string& pdf : {PdfProfesor(1), PdfGrupo()})
        std::filesystem::create_directories(UnirRuta(pdf, "dentro"));
    InterfazDePrueba().Esperar(abrevs_[1] + ": no recibe nada (es una carpeta)");
    // The run's count then names the teacher whose PDF was not written.
    InterfazDePrueba().Esperar("sin su horario en PDF: " + abrevs_[1]);
    QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarProfes"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const auto m = InterfazDePrueba().Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(Utf8DeLatin1(m[0].texto)
                  .find(abrevs_[0] +
                        ": se le env\xC3\xAD"
                        "a sin el horario del grupo " +
                        grupoTutor_),
              std::string::npos)
        << m[0].texto;
    const auto correos = sumidero.Correos();
    ASSERT_EQ(correos.size(), 1u);
    EXPECT_EQ(correos[0].destinatarios, std::vector<std::string>{"uno@ies.es"});
    EXPECT_NE(correos[0].datos.find("filename=\"" + AdjuntoProfesor(0) + "\""), std::string::npos);
    EXPECT_EQ(correos[0].datos.find("filename=\"" + AdjuntoGrupo() + "\""), std::string::npos);

    // The administration gets what was written, and the closing message does
    // not claim the timetable that was not.
    std::filesystem::create_directories(UnirRuta(RutaPdfCorreo("Grup"), "dentro"));
    TFormEnviarEmail admin{EstadoVistaImpresion{}};
    admin.show();
    Cuenta(admin, sumidero.Puerto(), false);
    auto* barra = Hijo<QTabWidget>(admin, "PageControl1")->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    Hijo<QLineEdit>(admin, "EdDireccionEmailAdmin")->setText("admin@ies.es");
    InterfazDePrueba().Esperar("no se adjuntan:\nGrupos (es una carpeta)");
    InterfazDePrueba().Esperar("Se ha enviado el correo a admin@ies.es, sin los horarios que no se han podido");
    QTest::mouseClick(Hijo<QPushButton>(admin, "BEnviarAdmin"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const auto todos = sumidero.Correos();
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_NE(todos[1].datos.find("filename=\"Prof.pdf\""), std::string::npos);
    EXPECT_EQ(todos[1].datos.find("filename=\"Grup.pdf\""), std::string::npos);
}

TEST_F(EnviarEmail, LaAdministracionRecibeTodosLosHorariosYUnFalloSeDiceComoErrorSmtp) {
    {
        SumideroSmtp sumidero;
        TFormEnviarEmail v{EstadoVistaImpresion{}};
        Cuenta(v, sumidero.Puerto(), false);
        Hijo<QLineEdit>(v, "EdDireccionEmailAdmin")->setText("admin@ies.es");
        Hijo<QLineEdit>(v, "EdTituloEmailAdmin")->setText("Horarios del centro");
        InterfazDePrueba().Esperar("Se ha enviado el correo a admin@ies.es, con los horarios de profesores y grupos.");
        Hijo<QPushButton>(v, "BEnviarAdmin")->click();
        const auto correos = sumidero.Correos();
        ASSERT_EQ(correos.size(), 1u);
        EXPECT_EQ(correos[0].destinatarios, std::vector<std::string>{"admin@ies.es"});
        EXPECT_NE(correos[0].datos.find("filename=\"Prof.pdf\""), std::string::npos);
        EXPECT_NE(correos[0].datos.find("filename=\"Grup.pdf\""), std::string::npos);
    }
    // The server is gone: the failure is shown under "SMTP Error" in Spanish,
    // without the password; the window stays open with what was typed, to
    // correct the settings.
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    v.show();
    const int puerto = PuertoCerrado();
    Cuenta(v, puerto, false);
    auto* barra = Hijo<QTabWidget>(v, "PageControl1")->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    Hijo<QLineEdit>(v, "EdDireccionEmailAdmin")->setText("admin@ies.es");
    InterfazDePrueba().Esperar("No se han podido enviar los correos (enviados: 0 de 1).\nEl servidor 127.0.0.1 "
                               "rechaza la conexi\u00f3n en el puerto " +
                               std::to_string(puerto) + ".");
    QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarAdmin"), Qt::LeftButton);
    const auto m = InterfazDePrueba().Mensajes();
    ASSERT_EQ(m.size(), 2u); // the first run's count, then the failure
    EXPECT_EQ(m[1].titulo, "SMTP Error");
    EXPECT_EQ(m[1].texto.find("clave-smtp"), std::string::npos);
    EXPECT_TRUE(v.isVisible());
    EXPECT_NE(v.result(), QDialog::Accepted);
    EXPECT_EQ(Hijo<QLineEdit>(v, "EdDireccionEmailAdmin")->text(), "admin@ies.es");
    EXPECT_EQ(Hijo<QLineEdit>(v, "EdPuertoSMTPEmailCentro")->text(), QString::number(puerto));
}

TEST_F(EnviarEmail, ConServidorGmailNadaVaPorSmtpYUnaDireccionMalaNoEnviaNada) {
    SumideroSmtp sumidero;
    {
        TFormEnviarEmail v{EstadoVistaImpresion{}};
        Cuenta(v, sumidero.Puerto(), true);
        // A marked teacher with a wrong address is skipped and named.
        InterfazDePrueba().Esperar("no tienen una direcci\xC3\xB3n de correo v\xC3\xA1lida y no se les env\xC3\xAD"
                                   "a nada:\n");
        // No external sender is installed here: that is said, and the job file goes.
        InterfazDePrueba().Esperar("EnviarGmail");
        Hijo<QPushButton>(v, "BEnviarProfes")->click();
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        EXPECT_FALSE(ExisteArchivo(RutaTrabajoCorreo()));
    }
    {
        TFormEnviarEmail v{EstadoVistaImpresion{}};
        Cuenta(v, sumidero.Puerto(), false);
        // A wrong administration address is said, and the window stays to correct it.
        for (const char* mala : {"admin@sinpunto", "admin@ies.es\nArchi1=/etc/shadow"}) {
            Hijo<QLineEdit>(v, "EdDireccionEmailAdmin")->setText(mala);
            InterfazDePrueba().Esperar("La direcci\xC3\xB3n de correo de administraci\xC3\xB3n no es v\xC3\xA1lida");
            Hijo<QPushButton>(v, "BEnviarAdmin")->click();
            EXPECT_NE(v.result(), QDialog::Accepted);
        }
    }
    EXPECT_TRUE(sumidero.Correos().empty());
    // The window opened again marks every teacher, and the stored Gmail flag is back.
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    for (int marca : v.MarcasEmail())
        EXPECT_EQ(marca, 1);
    EXPECT_FALSE(Hijo<QCheckBox>(v, "CBGMail")->isChecked());
}

// The attachments are named after the number their timetables print, the
// record's Nº, however the list is ordered: the list's first row is no
// record Nº 1 here, nor is the tutored group numbered after its place.
TEST_F(EnviarEmail, CadaAdjuntoLlevaElNumeroQueImprimeSuHorario) {
    ASSERT_GE(indiceTutor_, 0);
    ASSERT_NE(numeros_[0], 1);
    constexpr int NumeroGrupo = 40;
    TablaDatos grup(DataMod->FDConnection, "Grup", DataMod->TablaGrup.Indice());
    ASSERT_TRUE(grup.Abrir());
    for (bool hay = grup.Primero(); hay && !grup.Fin(); hay = grup.Siguiente())
        if (grup.Campo("ABREV").Texto() == grupoTutor_) {
            ASSERT_TRUE(grup.Editar());
            ASSERT_TRUE(grup.Campo("N").PonerEntero(NumeroGrupo));
            ASSERT_TRUE(grup.Grabar());
        }
    grup.Cerrar();
    ListaGrupos[indiceTutor_].N = NumeroGrupo;
    CeldasPorDefecto();
    SumideroSmtp sumidero;
    TFormEnviarEmail v{EstadoVistaImpresion{}};
    v.show();
    Cuenta(v, sumidero.Puerto(), false);
    InterfazDePrueba().Esperar("no tienen una direcci\xC3\xB3n de correo v\xC3\xA1lida");
    InterfazDePrueba().Esperar("Se han enviado 2 correos:");
    QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarProfes"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const auto correos = sumidero.Correos();
    ASSERT_EQ(correos.size(), 2u);
    const struct {
        std::size_t correo;
        std::string adjunto;
        int numero;
    } adjuntos[] = {
        {0, "Profesor_" + std::to_string(numeros_[0]) + "_" + abrevs_[0] + ".pdf", numeros_[0]},
        {0, "Grupo_" + std::to_string(NumeroGrupo) + "_" + grupoTutor_ + ".pdf", NumeroGrupo},
        {1, "Profesor_" + std::to_string(numeros_[1]) + "_" + abrevs_[1] + ".pdf", numeros_[1]},
    };
    for (const auto& a : adjuntos) {
        SCOPED_TRACE(a.adjunto);
        const std::string texto = TextoAdjunto(correos[a.correo].datos, a.adjunto);
        const std::string numero = "N\xC2\xBA " + std::to_string(a.numero);
        const std::size_t p = texto.find(numero);
        ASSERT_NE(p, std::string::npos) << texto;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(texto[p + numero.size()]))) << texto;
    }
    LiberarFuentesConfCeldas();
}

// An SMTP failure says in Spanish what failed, and only that: a password of
// one letter, which any word holds, leaves the words alone.
TEST_F(EnviarEmail, UnFalloSmtpDiceQueFalloConLasPalabrasEnteras) {
    SumideroSmtp sinEntrada;
    sinEntrada.RechazarAutenticacion();
    const int cerrado = PuertoCerrado();
    const struct {
        int puerto;
        std::string motivo;
    } casos[] = {
        {cerrado, "El servidor 127.0.0.1 rechaza la conexi\u00f3n en el puerto " + std::to_string(cerrado) + "."},
        {sinEntrada.Puerto(), "El servidor 127.0.0.1 no admite el usuario o la contrase\u00f1a configurados."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        TFormEnviarEmail v{EstadoVistaImpresion{}};
        v.show();
        Cuenta(v, c.puerto, false);
        auto* barra = Hijo<QTabWidget>(v, "PageControl1")->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
        auto* clave = Hijo<QLineEdit>(v, "EdPasswordEmailCentro");
        ASSERT_TRUE(clave->isVisible());
        QTest::mouseClick(clave, Qt::LeftButton);
        QTest::keyClick(clave, Qt::Key_A, Qt::ControlModifier);
        Teclear(clave, "o");
        ASSERT_EQ(clave->text(), "o");
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        auto* direccion = Hijo<QLineEdit>(v, "EdDireccionEmailAdmin");
        QTest::mouseClick(direccion, Qt::LeftButton);
        Teclear(direccion, "admin@ies.es");
        const std::string mensaje = "No se han podido enviar los correos (enviados: 0 de 1).\n" + c.motivo;
        InterfazDePrueba().Esperar(mensaje);
        QTest::mouseClick(Hijo<QPushButton>(v, "BEnviarAdmin"), Qt::LeftButton);
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        const auto m = InterfazDePrueba().Mensajes();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(Utf8DeLatin1(m.back().texto), mensaje);
        EXPECT_EQ(m.back().titulo, "SMTP Error");
    }
}

} // namespace
