#include "documento_prueba.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using EstadosTest = PruebaDocumento;

void Tocar(const std::string& ruta) {
    std::ofstream(ruta) << "x";
}

std::vector<int> Numeros(const std::vector<EstadoGuardado>& estados) {
    std::vector<int> r;
    for (const auto& e : estados)
        r.push_back(e.numero);
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(EstadosTest, NumeraElPrimerHuecoYListaLosDemas) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    for (const char* n : {"curso.Z01", "CURSO.z02", "curso.Z04", "curso.Z123", "curso.ZOM", "otro.Z05"})
        Tocar(UnirRuta(documentos_, n));
    const auto estados = ListarEstados();
    // 123 is listed but blocks nothing; a comments file ".ZOM" and another
    // document's state are no states of this one.
    EXPECT_EQ(Numeros(estados), (std::vector<int>{1, 2, 4, 123}));
    EXPECT_EQ(SiguienteEstado(estados), 3);

    ASSERT_TRUE(SalvarEstadoActual());
    EXPECT_TRUE(fs::is_regular_file(UnirRuta(documentos_, "curso.Z03")));
    // A state is a copy: the document keeps its name and gets no ".BAK" from it.
    EXPECT_STREQ(RutaDocumento, curso.c_str());
    EXPECT_EQ(SiguienteEstado(ListarEstados()), 5);

    for (int n = 5; n <= 99; ++n)
        Tocar(UnirRuta(documentos_, "curso.Z" + std::to_string(n)));
    EXPECT_EQ(SiguienteEstado(ListarEstados()), 0);
    InterfazDePrueba().Esperar("Se ha alcanzado el limite de estados", IDOK);
    EXPECT_FALSE(SalvarEstadoActual());

    const std::string linea = LineaEstado(EstadoGuardado{7, "", 0});
    EXPECT_EQ(linea.substr(0, 5), "07   ");
    EXPECT_EQ(linea.size(), 5u + 20u);

    // "Borrar todos" takes every ".Z" file of the document, and nothing else.
    Tocar(UnirRuta(documentos_, "curso.BAK"));
    BorrarTodosEstados();
    EXPECT_TRUE(ListarEstados().empty());
    EXPECT_FALSE(fs::exists(UnirRuta(documentos_, "curso.ZOM")));
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "curso.BAK")));
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "otro.Z05")));
    EXPECT_TRUE(fs::exists(curso));
}

TEST_F(EstadosTest, RecuperarPreguntaYAbreElEstado) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    ASSERT_TRUE(SalvarEstadoActual());
    auto estados = ListarEstados();
    ASSERT_EQ(estados.size(), 1u);

    DatosModificados = 1;
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDCANCEL);
    EXPECT_FALSE(RecuperarEstado(estados[0]));
    EXPECT_STREQ(RutaDocumento, curso.c_str());

    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDNO);
    EXPECT_TRUE(RecuperarEstado(estados[0]));
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_STREQ(NombreDocumento, "curso");

    // A state deleted meanwhile opens nothing and keeps the document.
    ASSERT_TRUE(BorrarEstado(estados[0]));
    DatosModificados = 0;
    EXPECT_FALSE(RecuperarEstado(estados[0]));
    EXPECT_EQ(DatosCargados, 1);
}

TEST_F(EstadosTest, RespaldoConRelojFalso) {
    long long ahora = 1000;
    SegundosActuales = [&] { return ahora; };
    MinutosRespaldo = 10;
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso)); // the open resets the clock to 1000
    const std::string respaldo = UnirRuta(CarpetaPrograma, "RESPALDO.DAT");
    auto tic = [&](long long t, bool ocupado = false) {
        ahora = t;
        ComprobarRespaldo(RelojDeRespaldo, ocupado);
        const bool hecho = fs::exists(respaldo);
        fs::remove(respaldo);
        return hecho;
    };
    EXPECT_FALSE(tic(1600));
    EXPECT_TRUE(tic(1601));
    EXPECT_FALSE(tic(1602));
    EXPECT_TRUE(tic(2202));
    // The backup file is a copy: the document keeps its name.
    EXPECT_STREQ(RutaDocumento, curso.c_str());

    // An open restarts the count.
    ahora = 2500;
    ASSERT_TRUE(Abrir(curso));
    EXPECT_FALSE(tic(2900));
    EXPECT_FALSE(tic(3100));
    EXPECT_TRUE(tic(3101));

    // Due while busy (a run, a modal dialog): skipped until the next interval.
    EXPECT_FALSE(tic(3702, true));
    EXPECT_FALSE(tic(3703));
    EXPECT_TRUE(tic(4303));

    // A second already checked does nothing; without a document nothing is saved.
    RelojDeRespaldo.ultimoRespaldo = 0;
    EXPECT_FALSE(tic(4303));
    DatosCargados = 0;
    EXPECT_FALSE(tic(9000));
}

} // namespace
