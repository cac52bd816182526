#include "documento_prueba.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/recientes.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
