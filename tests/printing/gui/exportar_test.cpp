// PDF export of the sample school's timetables, read back with pdftotext.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "model/confcelda.h"
#include "printing/gui/imprimirhorarios.h"
#include "printing/impresion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text of every page of a PDF file (UTF-8), through pdftotext.
std::vector<std::string> PaginasPdf(const std::string& ruta) {
    std::vector<std::string> paginas;
    const std::string orden = "pdftotext -layout '" + ruta + "' - 2>/dev/null";
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return paginas;
    std::string texto;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        texto.append(buf, n);
    ::pclose(f);
    std::size_t inicio = 0;
    for (std::size_t p; (p = texto.find('\f', inicio)) != std::string::npos; inicio = p + 1)
        paginas.push_back(texto.substr(inicio, p - inicio));
    return paginas;
}

std::string Campo(const char* texto, std::size_t ancho) {
    return Utf8DeLatin1(std::string(texto, strnlen(texto, ancho)));
}

class ExportarPdf : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(escuela_.Abierto());
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
        for (int v = 0; v < NumVistas; ++v)
            ModeloCelda[v] = 0;
        // Room in every cell for the options a group takes at once.
        for (int v = 1; v <= 3; ++v)
            ConfCeldaDe(v, 0).NumLineas = 4;
        ImprimirEnColor = false;
        pdf_ = UnirRuta(NuevaCarpetaPrueba("pdf"), "horarios.pdf");
    }
    void TearDown() override { LiberarFuentesConfCeldas(); }

    // The abbreviations of entity i's placed sessions' subjects.
    static std::vector<std::string> AsignaturasDe(int tipo, int i) {
        std::vector<std::string> r;
        for (int k = 0; k <= UltimaSesion; ++k) {
            const RegSesion& s = ListaSesiones[k];
            if (s.posicion < 0 || s.linea >= VARIOS) continue;
            const int e = tipo == 1 ? ProfesorEfectivo(s) : GrupoEfectivo(s);
            if (e == i) r.push_back(Campo(ListaNombresAsig[s.nombreAsig].ABREV, 11));
        }
        return r;
    }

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
        ExportarHorariosPdf(c.tipo, "", pdf_.c_str());
        ASSERT_TRUE(ExisteArchivo(pdf_));
        const std::vector<std::string> paginas = PaginasPdf(pdf_);
        ASSERT_FALSE(paginas.empty());
        // Every timetable is on some page with its title and every subject it teaches.
        for (int i = 0; i < *c.cuenta; ++i) {
            const std::string abrev = Campo(c.lista[i].ABREV, 11);
            if (abrev.empty() || abrev[0] == '*') continue;
            bool hallado = false;
            for (const std::string& p : paginas) {
                if (p.find(titulo) == std::string::npos) continue;
                if (p.find(" " + abrev + " ") == std::string::npos && p.find(" " + abrev + "\n") == std::string::npos)
                    continue;
                hallado = true;
                for (const std::string& asig : AsignaturasDe(c.tipo, i))
                    EXPECT_NE(p.find(asig), std::string::npos) << abrev << " " << asig;
            }
            EXPECT_TRUE(hallado) << abrev;
        }
        for (const std::string& p : paginas)
            EXPECT_NE(p.find(titulo), std::string::npos);
    }
}

} // namespace
