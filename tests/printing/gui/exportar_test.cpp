// PDF export of the sample school's timetables, read back with pdftotext.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "model/confcelda.h"
#include "printing/gui/imprimirhorarios.h"
#include "printing/gui/pintarinforme.h"
#include "printing/impresion.h"
#include "support/disco_lleno_prueba.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"

#include <QPrinter>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The text of every page of a PDF file (UTF-8), through pdftotext.
std::vector<std::string> PaginasPdf(const std::string& ruta) {
    // With "-" as its output name, pdftotext writes to standard output and ends each page with a
    // form feed. Text after the last form feed is dropped, so "a\fb\f" gives exactly two pages.
    std::vector<std::string> paginas;
    const std::string texto = SalidaDePrograma("pdftotext", {"-layout", QString::fromStdString(ruta), "-"});
    std::size_t inicio = 0;
    for (std::size_t p; (p = texto.find('\f', inicio)) != std::string::npos; inicio = p + 1)
        paginas.push_back(texto.substr(inicio, p - inicio));
    return paginas;
}

std::string Campo(const char* texto, std::size_t ancho) {
    // The model's text fields have a fixed width and may be full with no terminator, so the length
    // is bounded by the width. They hold Latin-1, while the PDF text is UTF-8.
    return Utf8DeLatin1(std::string(texto, strnlen(texto, ancho)));
}

class ExportarPdf : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a school
        // that did not open.
        ASSERT_TRUE(escuela_.Abierto());
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
        for (int v = 0; v < NumVistas; ++v)
            ModeloCelda[v] = 0;
        // Room in every cell for the options a group takes at once.
        for (int v = 1; v <= 3; ++v)
            ConfCeldaDe(v, 0).NumLineas = 4;
        ColorUltimaImpresion = false;
        pdf_ = UnirRuta(NuevaCarpetaPrueba("pdf"), "horarios.pdf");
    }
    void TearDown() override { LiberarFuentesConfCeldas(); }

    // The abbreviations of entity i's placed sessions' subjects.
    static std::vector<std::string> AsignaturasDe(int tipo, int i) {
        std::vector<std::string> r;
        // UltimaSesion is the index of the last session, not a count, hence the inclusive limit.
        for (int k = 0; k <= UltimaSesion; ++k) {
            const RegSesion& s = ListaSesiones[k];
            // A negative position means the session is not placed, and lines from VARIOS upwards
            // are not looked up either. Neither kind adds a subject to expect on paper.
            if (s.posicion < 0 || s.linea >= VARIOS) continue;
            const int e = tipo == 1 ? ProfesorEfectivo(s) : GrupoEfectivo(s);
            if (e == i) r.push_back(Campo(ListaNombresAsig[s.nombreAsig].ABREV, 11));
        }
        return r;
    }

    // As a member, the school is opened before SetUp runs and closed only after TearDown has freed
    // the cell fonts.
    InstitutoColocado escuela_;
    std::string pdf_;
};

TEST_F(ExportarPdf, CadaPaginaLlevaTituloAbreviaturaYAsignaturas) {
    struct Caso {
        int tipo;
        const char* palabra;
        int* cuenta;
        RegEntidad* lista;
    };
    for (const Caso& c :
         {Caso{1, TextoProfesor, &NumProfesores, ListaProfesores}, Caso{2, TextoGrupo, &NumGrupos, ListaGrupos}}) {
        const std::string titulo = Campo(TextoHorario, 21) + " - " + Campo(c.palabra, 21);
        ExportarHorariosPdf(c.tipo, "", pdf_.c_str(), EstadoVistaImpresion{});
        ASSERT_TRUE(ExisteArchivo(pdf_));
        const std::vector<std::string> paginas = PaginasPdf(pdf_);
        ASSERT_FALSE(paginas.empty());
        // Every timetable is on some page with its title and every subject it teaches.
        for (int i = 0; i < *c.cuenta; ++i) {
            const std::string abrev = Campo(c.lista[i].ABREV, 11);
            // Entities with an empty abbreviation or one starting with an asterisk are not looked
            // for in the PDF.
            if (abrev.empty() || abrev[0] == '*') continue;
            bool hallado = false;
            for (const std::string& p : paginas) {
                if (p.find(titulo) == std::string::npos) continue;
                // The abbreviation must stand between spaces or end its line; otherwise 1A would
                // also be found inside 11A.
                if (p.find(" " + abrev + " ") == std::string::npos && p.find(" " + abrev + "\n") == std::string::npos)
                    continue;
                hallado = true;
                // Each page that matches has to show all the subjects, so a timetable may not be
                // split with some of them on another page.
                for (const std::string& asig : AsignaturasDe(c.tipo, i))
                    EXPECT_NE(p.find(asig), std::string::npos) << abrev << " " << asig;
            }
            EXPECT_TRUE(hallado) << abrev;
        }
        for (const std::string& p : paginas)
            EXPECT_NE(p.find(titulo), std::string::npos);
    }
}

// A group's timetable names its tutor, whom the group keeps by abbreviation.
TEST_F(ExportarPdf, ElGrupoNombraASuTutor) {
    ASSERT_GT(NumGrupos, 0);
    const RegEntidad& g = ListaGrupos[0];
    // BuscaAbrev takes the length of the list from this global pointer, so it must point to the
    // teachers' count before the search. A result of VARIOS or more is not a teacher's index.
    CuentaBusqueda = &NumProfesores;
    const int tutor = BuscaAbrev(ListaProfesores, std::string(g.TUTOR, strnlen(g.TUTOR, sizeof g.TUTOR)).c_str(), -1);
    ASSERT_LT(tutor, VARIOS) << g.TUTOR;
    // The filter is a list with a comma at both ends, such as ",1A,". Choosing a single group must
    // give a single page.
    const std::string lista = "," + std::string(g.ABREV, strnlen(g.ABREV, sizeof g.ABREV)) + ",";
    ExportarHorariosPdf(2, lista.c_str(), pdf_.c_str(), EstadoVistaImpresion{});
    const std::vector<std::string> paginas = PaginasPdf(pdf_);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_NE(paginas[0].find("Tutor: " + Campo(ListaProfesores[tutor].NOMBRE, 81)), std::string::npos) << paginas[0];
}

// A PDF that cannot be written whole (the disk fills up on the way, a FIFO
// or a folder at its name) is reported as not written, with its reason, and
// what was at that name stays as it was, with no stump or temporary file
// beside it.
TEST_F(ExportarPdf, UnPdfQueNoSeEscribeEnteroSeDiceYDejaLoQueHabia) {
    // A complete export comes first to learn the size of the file. Half that size is then the room
    // given to the next attempt, so it fails partway through the writing and not at the start.
    ASSERT_TRUE(ExportarHorariosPdf(1, "", pdf_.c_str(), EstadoVistaImpresion{}));
    const auto tamano = std::filesystem::file_size(pdf_);
    ASSERT_GT(tamano, 4096u);
    const std::string carpeta = CarpetaDeRuta(pdf_);
    // Known contents replace the good PDF, so that any change made by the failed export shows up.
    ASSERT_TRUE(EscribirArchivoSeguro(pdf_, "anterior"));
    std::string motivo;
    {
        // The block ends the life of disco before the file is read back and before the later cases
        // write to the folder.
        DiscoLleno disco(tamano / 2);
        EXPECT_FALSE(ExportarHorariosPdf(1, "", pdf_.c_str(), EstadoVistaImpresion{}, &motivo));
    }
    EXPECT_FALSE(motivo.empty());
    std::string queda;
    ASSERT_TRUE(LeerArchivo(pdf_, queda));
    EXPECT_EQ(queda, "anterior");
    // The folder was new for this test, so the one entry expected is horarios.pdf itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta), std::filesystem::directory_iterator()), 1);

    struct Caso {
        const char* nombre;
        std::function<void(const std::string&)> poner;
        const char* motivo;
        std::filesystem::file_type tipo;
    };
    const Caso casos[] = {
        {"fifo.pdf", [](const std::string& r) { ::mkfifo(r.c_str(), 0600); }, "FIFO", std::filesystem::file_type::fifo},
        {"carpeta.pdf", [](const std::string& r) { std::filesystem::create_directory(r); }, "carpeta",
         std::filesystem::file_type::directory},
    };
    for (const Caso& c : casos) {
        const std::string ruta = UnirRuta(carpeta, c.nombre);
        c.poner(ruta);
        // Cleared each time, so the reason found below comes from this case and not from the one
        // before.
        motivo.clear();
        EXPECT_FALSE(ExportarHorariosPdf(1, "", ruta.c_str(), EstadoVistaImpresion{}, &motivo)) << c.nombre;
        EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
        // Only the type is asked for, without opening the path: opening a FIFO for reading would
        // block until something writes to it.
        EXPECT_EQ(std::filesystem::symlink_status(ruta).type(), c.tipo) << c.nombre;
    }
}

// Printing from the preview prints the pages, order and copies the print
// dialog asked for.
TEST(ImprimirEnImpresora, RangoOrdenYCopiasDelDialogo) {
    DocumentoImpreso doc;
    for (int i = 1; i <= 4; ++i) {
        PaginaImpresa p;
        p.ancho = 595;
        p.alto = 842;
        p.lista.Texto({50, 50, 250, 70}, "Hoja " + std::to_string(i), p.lista.Fuente(FuenteTexto{"Arial", 10}), 0);
        doc.paginas.push_back(p);
    }
    // A zero in desde leaves the print range unset. The range 3 to 9 stops at the last page, 4.
    // Two copies of 3 and 4 come out as 3, 4, 3, 4 when collated and as 3, 3, 4, 4 when not.
    struct Caso {
        int desde, hasta;
        bool inverso;
        int copias;
        bool recopilar;
        std::vector<int> hojas;
    };
    const Caso casos[] = {
        {0, 0, false, 1, true, {1, 2, 3, 4}}, {2, 3, false, 1, true, {2, 3}},
        {2, 3, true, 1, true, {3, 2}},        {3, 9, false, 1, true, {3, 4}},
        {3, 4, false, 2, true, {3, 4, 3, 4}}, {3, 4, false, 2, false, {3, 3, 4, 4}},
    };
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("impresora"), "hojas.pdf");
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desde << "-" << c.hasta << " x" << c.copias);
        // A new printer for each case keeps the range, order and copies of one from carrying over
        // to the next. They all write to the same file, which is read before the next case starts.
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(QString::fromStdString(ruta));
        if (c.desde > 0) {
            impresora.setPrintRange(QPrinter::PageRange);
            impresora.setFromTo(c.desde, c.hasta);
        }
        impresora.setPageOrder(c.inverso ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        impresora.setCopyCount(c.copias);
        impresora.setCollateCopies(c.recopilar);
        if (c.copias > 1 && impresora.supportsMultipleCopies()) continue; // the device makes them
        ImprimirEnImpresora(doc, impresora);
        std::vector<int> hojas;
        for (const std::string& p : PaginasPdf(ruta)) {
            const std::size_t k = p.find("Hoja ");
            // The number follows the five characters of "Hoja ". A page without that text is
            // recorded as 0, so it shows up as a difference and is not silently left out.
            hojas.push_back(k == std::string::npos ? 0 : std::atoi(p.c_str() + k + 5));
        }
        EXPECT_EQ(hojas, c.hojas);
    }
}

} // namespace
