#include "documento_prueba.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "shell/recientes.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

namespace {

using RecientesTest = PruebaDocumento;

TEST_F(RecientesTest, AbreElDocumentoDeLaHistoria) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    const std::string otro = Escribir(EscuelaPequena(), "Otro.DAT");
    int cerradas = 0;
    GanchosDeDocumento().CerrarVentanasDocumento = [&] { ++cerradas; };

    // A menu caption may carry the mnemonic mark in front of the path.
    AbrirDocumentoReciente("&" + curso);
    ASSERT_EQ(DatosCargados, 1);
    EXPECT_EQ(RutaDocumento, curso);
    EXPECT_EQ(CarpetaDatos, documentos_);
    EXPECT_EQ(ListaHistoria[4], curso);
    EXPECT_EQ(cerradas, 1);

    // A changed document asks first: Cancel keeps it, No replaces it.
    DatosModificados = 1;
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDCANCEL);
    AbrirDocumentoReciente(otro);
    EXPECT_EQ(RutaDocumento, curso);
    EXPECT_EQ(cerradas, 1);
    InterfazDePrueba().Esperar("Archivo actual (curso)", IDNO);
    AbrirDocumentoReciente(otro);
    EXPECT_EQ(RutaDocumento, otro);
    EXPECT_EQ(ListaHistoria[3], curso);
    EXPECT_EQ(ListaHistoria[4], otro);
}

// Names differing only in case are two files here: each keeps its own entry,
// and the newest entry names the document just opened.
TEST_F(RecientesTest, NombresQueSoloDifierenEnMayusculas) {
    const std::string minusculas = Escribir(EscuelaPequena(), "curso.dat");
    const std::string mayusculas = Escribir(EscuelaPequena(), "Curso.DAT");
    AbrirDocumentoReciente(minusculas);
    AbrirDocumentoReciente(mayusculas);
    ASSERT_EQ(RutaDocumento, mayusculas);
    EXPECT_EQ(ListaHistoria[4], mayusculas);
    EXPECT_EQ(ListaHistoria[3], minusculas);
}

TEST_F(RecientesTest, SinExtensionDatNoCambiaNada) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    DatosModificados = 0;
    for (const std::string& ruta :
         {UnirRuta(documentos_, "curso.txt"), UnirRuta(documentos_, "dat"), UnirRuta(documentos_ + "/x.dat", "sin")}) {
        InterfazDePrueba().Esperar("La extensión debe ser  'DAT'");
        AbrirDocumentoReciente(ruta);
        EXPECT_EQ(DatosCargados, 1) << ruta;
        EXPECT_EQ(RutaDocumento, curso);
    }
}

// A recent entry whose file is gone is told before anything is closed: the
// open document, with its unsaved changes, stays as it was.
TEST_F(RecientesTest, UnaEntradaSinArchivoNoCierraElDocumento) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    DatosModificados = 1;
    int cerradas = 0;
    GanchosDeDocumento().CerrarVentanasDocumento = [&] { ++cerradas; };
    for (const std::string& ruta : {UnirRuta(documentos_, "anonimo.dat"), documentos_ + "/carpeta.dat"}) {
        if (ruta.ends_with("carpeta.dat")) std::filesystem::create_directory(ruta);
        InterfazDePrueba().Esperar("Imposible abrir archivo.");
        AbrirDocumentoReciente(ruta);
        EXPECT_EQ(DatosCargados, 1) << ruta;
        EXPECT_EQ(DatosModificados, 1) << ruta;
        EXPECT_EQ(RutaDocumento, curso) << ruta;
        EXPECT_EQ(cerradas, 0) << ruta;
    }
}

// The recent files after each open, from the newest: every document opened
// is there once, up to five; one opened again comes first and costs no other
// its place (a gap left by it once took an entry's place twice).
TEST_F(RecientesTest, LaHistoriaGuardaLosCincoUltimosDistintos) {
    std::map<char, std::string> ruta;
    for (char c : std::string("abcdefg"))
        ruta[c] = Escribir(EscuelaPequena(), std::string(1, c) + ".dat");
    auto historia = [] {
        std::string h;
        for (int i = 4; i >= 0; --i)
            h += ListaHistoria[i].empty() ? '-' : NombreDeRuta(ListaHistoria[i])[0];
        return h;
    };
    struct Paso {
        char abrir;
        const char* despues;
    };
    const Paso pasos[] = {{'a', "a----"}, {'b', "ba---"}, {'a', "ab---"}, {'c', "cab--"},
                          {'d', "dcab-"}, {'e', "edcab"}, {'c', "cedab"}, {'f', "fceda"},
                          {'g', "gfced"}, {'e', "egfcd"}, {'d', "degfc"}, {'g', "gdefc"}};
    for (const Paso& p : pasos) {
        AbrirDocumentoReciente(ruta[p.abrir]);
        ASSERT_EQ(RutaDocumento, ruta[p.abrir]);
        EXPECT_EQ(historia(), p.despues) << "after opening " << p.abrir;
    }
}

// A document that was never written is not offered: a new document, its
// saved state, the automatic backup and a save that failed leave the recent
// files and the data folder as they were; its first save enters it.
TEST_F(RecientesTest, SoloEntraLoQueSeAbreOSeSalva) {
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    AbrirDocumentoReciente(curso);
    ASSERT_EQ(DatosCargados, 1);
    InterfazDePrueba().Esperar("nuevo conjunto de datos");
    FileNew();
    ASSERT_EQ(NombreDocumento, "anonimo");
    ASSERT_TRUE(SalvarEstadoActual());
    ASSERT_TRUE(SalvarCopiaRespaldo(UnirRuta(programa_, "RESPALDO.DAT")));
    const std::string otra = NuevaCarpetaPrueba("otra carpeta");
    InterfazDePrueba().ResponderArchivo(UnirRuta(otra, "sin/carpeta.dat"));
    InterfazDePrueba().Esperar("No se ha podido salvar el horario");
    MSalvarDatosClick();
    EXPECT_EQ(NombreDocumento, "anonimo");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ListaHistoria[i], "") << i;
    EXPECT_EQ(ListaHistoria[4], curso);
    EXPECT_EQ(CarpetaDatos, documentos_);

    InterfazDePrueba().ResponderArchivo(UnirRuta(otra, "nuevo"));
    MSalvarDatosClick();
    EXPECT_EQ(ListaHistoria[4], UnirRuta(otra, "nuevo.DAT"));
    EXPECT_EQ(ListaHistoria[3], curso);
    EXPECT_EQ(CarpetaDatos, otra);
}

} // namespace
