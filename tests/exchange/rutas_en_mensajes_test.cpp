// Every message, status and dialog text that names a file or folder shows
// it as the user wrote it: a document in "Horarios año 2026/Educación
// Física", the program's working folder in "Área de trabajo", and names whose
// bytes are not UTF-8 (a Latin-1 byte, a byte that spells nothing). Never two
// characters for one: the tests' double refuses any text that holds a path's
// raw bytes (support/interfaz_prueba.cpp).

#include "constructor/constructor_documento.h"
#include "exchange/fusion.h"
#include "exchange/legado.h"
#include "exchange/nube.h"
#include "exchange/publicar.h"
#include "exchange/red.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "shell/documento_prueba.h"
#include "shell/recientes.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder and a document name as the file system holds them, and as the
// user reads them (UTF-8).
struct Variante {
    const char* caso;
    std::string carpeta, documento;
    // Differs from the raw names only where their bytes are not UTF-8: byte F1 on disk is read as
    // ñ (C3 B1), and byte 80, which has no character to show, as "?".
    std::string carpetaVista, documentoVista;
};

// Gives the test a working folder with an accent in its name and a way to write a small document
// under any name, and undoes the global settings a case may leave behind.
class RutasEnMensajes : public PruebaDocumento {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the name is in place before
    // any folder is prepared.
    RutasEnMensajes() { nombrePrograma_ = "\xC3\x81rea de trabajo"; }
    void TearDown() override {
        // These are globals that outlive the fixture. The case that sets the reader clears it too,
        // but if it ended early the next test would inherit the path.
        ProgramaLectorLegado.clear();
        GanchosDeDocumento() = {};
        PruebaDocumento::TearDown();
    }

    // A one-line school, written as `nombre` in the documents folder.
    std::string Escuela(const std::string& nombre) {
        ConstructorDocumento d;
        d.NombreAsig("MAT", "Matem\xE1ticas");
        // Cut after \xED so that the "a" is not read as another hex digit. The document's contents
        // are Latin-1, whatever the encoding of its file name.
        d.Profesor("PGA", "Garc\xED"
                          "a");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Aula("A1");
        d.Linea("MAT", "1A", "PGA", "A1", "2", "11");
        d.ConstruirSesiones();
        return Escribir(d, nombre);
    }
};

// What the user reads of a Latin-1 text.
std::string Visto(const std::string& latin1) {
    // Messages come as Latin-1 and the expected texts are UTF-8, so a raw comparison would miss
    // every accent: ñ is F1 in one and C3 B1 in the other.
    return Utf8DeLatin1(latin1);
}

// Runs the same list of cases for each variant. The cases share state and their order matters: the
// first opens the document that the following ones copy, save and ask about.
TEST_F(RutasEnMensajes, CadaMensajeNombraLaRutaComoSeEscribio) {
    // Names already in UTF-8 must come out byte for byte, so the first variant repeats them as its
    // view; the second has a view of its own.
    const Variante variantes[] = {
        {"acentos", "Horarios a\xC3\xB1o 2026/Educaci\xC3\xB3n F\xC3\xADsica", "colegio peque\xC3\xB1o",
         "Horarios a\xC3\xB1o 2026/Educaci\xC3\xB3n F\xC3\xADsica", "colegio peque\xC3\xB1o"},
        {"bytes que no son UTF-8", "Horarios a\xF1o 2026/Educaci\xF3n", "colegio peque\xF1o \x80",
         "Horarios a\xC3\xB1o 2026/Educaci\xC3\xB3n", "colegio peque\xC3\xB1o ?"},
    };
    for (const Variante& v : variantes) {
        SCOPED_TRACE(v.caso);
        const std::string carpeta = UnirRuta(documentos_, v.carpeta), vista = UnirRuta(documentos_, v.carpetaVista);
        // The folder has to be there before Escuela writes the document into it.
        fs::create_directories(carpeta);
        const std::string documento = Escuela(UnirRuta(v.carpeta, v.documento + ".dat"));
        const std::string documentoVisto = UnirRuta(vista, v.documentoVista + ".dat");
        // Never created: the cases for recent files, merging, publishing and the network need a
        // path that fails because nothing is there.
        const std::string perdido = UnirRuta(carpeta, v.documento + " perdido.dat");
        const std::string perdidoVisto = UnirRuta(vista, v.documentoVista + " perdido.dat");
        std::size_t desde = 0; // the statuses of the case under way
        // Captures `desde` by reference because the loop below moves it before each case; a copy
        // would stay at 0 and accept a status left by an earlier case. On failure it lists the
        // statuses it looked at.
        auto enEstado = [&desde](const std::string& fragmento) {
            const auto e = InterfazDePrueba().Estados();
            std::string vistos;
            for (std::size_t k = desde; k < e.size(); ++k) {
                if (Visto(e[k]).find(fragmento) != std::string::npos) return testing::AssertionSuccess();
                vistos += "\n  " + Visto(e[k]);
            }
            return testing::AssertionFailure() << "no status holds \"" << fragmento << "\":" << vistos;
        };
        auto contiene = [](const std::string& texto, const std::string& fragmento) {
            return texto.find(fragmento) != std::string::npos ? testing::AssertionSuccess()
                                                              : testing::AssertionFailure() << texto;
        };
        const struct {
            const char* que;
            // Returns void because gtest's ASSERT macros need it. A failed ASSERT leaves only its
            // own case, and the loop goes on with the next.
            std::function<void()> hacer;
        } casos[] = {
            {"Trabajando",
             [&] {
                 ASSERT_TRUE(ReiniciarBasesTrabajo());
                 AbrirDocumento(documento);
                 ASSERT_TRUE(DatosCargados);
                 EXPECT_TRUE(enEstado(": " + documentoVisto));
             }},
            {"Copia de respaldo salvada en",
             [&] {
                 EmpezarComandoEstado();
                 // The copy goes to the working folder, so two kinds of name meet in one status.
                 // `programa_` enters the expected text as it is; only the document's part has a
                 // separate view.
                 ASSERT_TRUE(SalvarCopiaRespaldo(UnirRuta(programa_, v.documento + ".DAT")));
                 EXPECT_TRUE(
                     enEstado("Copia de respaldo salvada en " + UnirRuta(programa_, v.documentoVista + ".DAT")));
             }},
            {"Horario salvado en",
             [&] {
                 ASSERT_TRUE(SalvarDocumento());
                 EXPECT_TRUE(enEstado("Horario salvado en " + documentoVisto));
             }},
            {"Estado actual salvado como",
             [&] {
                 ASSERT_TRUE(SalvarEstadoActual());
                 // Here the status gives the file name without its folder. Each variant has its
                 // own document, so both save their first state, Z01.
                 EXPECT_TRUE(enEstado("salvado como " + v.documentoVista + ".Z01 (estado 1)"));
             }},
            {"Salvar?",
             [&] {
                 // Marks the document as changed, so that there is something to ask about. The
                 // answer is No, and the result is still true: declining to save does not stop the
                 // caller.
                 DatosModificados = 1;
                 InterfazDePrueba().Esperar("Archivo actual (" + v.documentoVista + ") ha sido modificado", IDNO);
                 EXPECT_TRUE(PreguntarSalvarDocumento(false));
             }},
            {"el filtro del di\xC3\xA1logo de salvar",
             [&] {
                 InterfazDePrueba().ResponderArchivo("");
                 MSalvarDatosComoClick();
                 // An ASSERT, because back() on an empty list is undefined.
                 ASSERT_FALSE(InterfazDePrueba().Elecciones().empty());
                 EXPECT_TRUE(
                     contiene(Visto(InterfazDePrueba().Elecciones().back().filtro), "(" + v.documentoVista + ".dat)"));
             }},
            {"No se ha podido salvar",
             [&] {
                 ::chmod(documento.c_str(), 0444);
                 // The expected dialog is registered before the call that shows it. The file is
                 // read-only just for this save and gets its write permission back afterwards.
                 InterfazDePrueba().Esperar("No se ha podido salvar el horario en " + documentoVisto +
                                            ".\nEl archivo es de s\xC3\xB3lo lectura.");
                 EXPECT_FALSE(SalvarDocumento());
                 ::chmod(documento.c_str(), 0644);
             }},
            {"Imposible abrir archivo (recientes)",
             [&] {
                 InterfazDePrueba().Esperar("Imposible abrir archivo.\n" + perdidoVisto + ": no existe");
                 AbrirDocumentoReciente(perdido);
             }},
            {"Imposible abrir archivo (combinar)",
             [&] {
                 int horas = 0;
                 InterfazDePrueba().Esperar("Imposible abrir archivo. (" + perdidoVisto + ")");
                 EXPECT_EQ(AbrirHorarioFusion(perdido, 1, horas), 0);
             }},
            {"la nube",
             [&] {
                 const std::string zip = UnirRuta(carpeta, v.documento + ".zip");
                 // The unnamed stream is destroyed at the end of the statement, so the text is on
                 // disk before the extraction opens the file.
                 std::ofstream(zip) << "no es un zip";
                 std::vector<std::string> extraidos;
                 std::string error;
                 EXPECT_FALSE(ExtraerZipNube(zip, carpeta, extraidos, error));
                 // Names the file alone, without its folder. 19 is libzip's ZIP_ER_NOZIP, and the
                 // literal is cut because the "d" after \xB3 is a hex digit.
                 EXPECT_EQ(Visto(error), v.documentoVista + ".zip: no es un archivo zip (c\xC3\xB3"
                                                            "digo de libzip 19)");
             }},
            {"la publicaci\xC3\xB3n",
             [&] {
                 InterfazDePrueba().Esperar("No se ha podido publicar el horario en Orvento\nNo existe " +
                                            perdidoVisto);
                 EXPECT_FALSE(PublicarOrvento([] { return true; }, perdido));
             }},
            {"la red",
             [&] {
                 FalloRed error;
                 // The failure expected is that of the local file, so the result must not depend
                 // on anything listening on port 21.
                 EXPECT_FALSE(SubirFtp({"127.0.0.1", 21, "", ""}, "", perdido, "zarvisexim.db", error));
                 EXPECT_EQ(Visto(error.texto), "No se puede leer " + perdidoVisto);
             }},
            {"el lector de documentos antiguos",
             [&] {
                 // No such program is written, so starting it fails and the message has to name
                 // its path, folder included.
                 ProgramaLectorLegado = UnirRuta(carpeta, "lector " + v.documento);
                 bool danado = false;
                 EXPECT_EQ(Visto(ExaminarLegado(documento, danado)),
                           "No se puede ejecutar el lector de documentos antiguos: " +
                               UnirRuta(vista, "lector " + v.documentoVista));
                 ProgramaLectorLegado.clear();
             }},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.que);
            // Statuses pile up through the whole test; starting from the present count leaves out
            // those of earlier cases.
            desde = InterfazDePrueba().Estados().size();
            c.hacer();
            // Each dialog announced with Esperar must have been shown by now; otherwise a case
            // whose message never appeared would pass unnoticed.
            EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        }
    }
}

} // namespace
