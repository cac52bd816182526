/*
 * Exercises the language files of the program folder: listing them, switching between them,
 * editing their sections, and saving the words and names the program prints. Each test works in
 * its own folder, to which CarpetaPrograma also points, so functions that take a path and
 * functions that rely on the global meet in the same files. Saved values are checked in the
 * globals and again through the file or setting, often after clearing the global first.
 */
#include "model/cambioidioma.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CambioIdioma : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpeta_ = NuevaCarpetaPrueba("idiomas");
        CarpetaPrograma = carpeta_;
    }
    // An open language file is global state that outlives the fixture, so it is closed here before
    // the next test changes folder.
    void TearDown() override { CerrarArchivoIdioma(); }

    // ASSERT_TRUE in a void helper returns from the helper alone: after a failed write the test is
    // marked as failed but carries on.
    void Escribir(const std::string& nombre, const std::string& contenido) {
        ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta_, nombre), contenido));
    }

    std::string carpeta_;
};

TEST_F(CambioIdioma, IdiomasDeLaCarpetaDelPrograma) {
    Escribir("Castellano.IDI", "[Otros]\n");
    Escribir("ingles.idi", "");
    Escribir("Catalan.INI", ""); // shipped texts only: no language in use
    Escribir(".IDI", "");        // no name
    Escribir("Fran\xC3\xA7"
             "ais.IDI",
             ""); // a name in the file system's bytes
    // A directory with the right extension must not be taken for a language.
    std::filesystem::create_directory(UnirRuta(carpeta_, "Carpeta.IDI"));
    // The extension is dropped and matched in either case, as ingles.idi shows. Comparing whole
    // vectors fixes the order as well as the contents.
    const std::vector<std::string> esperados = {"Castellano",
                                                "Fran\xC3\xA7"
                                                "ais",
                                                "ingles"};
    EXPECT_EQ(IdiomasDisponibles(carpeta_), esperados);
    EXPECT_TRUE(IdiomasDisponibles(UnirRuta(carpeta_, "no-existe")).empty());
}

// The language name becomes a path in the program folder: it never leaves it.
TEST_F(CambioIdioma, SoloNombresDentroDeLaCarpeta) {
    struct Caso {
        std::string nombre;
        bool valido;
    };
    // Forty characters is the longest name accepted. The last case passes its length of 3
    // explicitly; otherwise the string would end at the zero byte and become the valid name "a".
    const Caso casos[] = {
        {"Ingles", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {std::string("a\0b", 3), false},
    };
    // This is the one file present, yet the forty-letter name must also be accepted: switching to
    // a valid name does not require its file to exist.
    Escribir("Ingles.IDI", "[Otros]\nSHola=Hello\n");
    for (const Caso& c : casos) {
        // Set again on each round, so a refused name can be seen to leave the current language as
        // it was.
        CopiarTexto(IdiomaActual, "Castellano");
        EXPECT_EQ(NombreIdiomaValido(c.nombre), c.valido) << c.nombre;
        EXPECT_EQ(CambiarIdioma(c.nombre), c.valido) << c.nombre;
        if (!c.valido) {
            EXPECT_STREQ(IdiomaActual, "Castellano") << c.nombre;
        }
    }
    ASSERT_TRUE(CambiarIdioma("ingles")); // the file is found without regard to case
    EXPECT_EQ(TextoIdioma("SHola", "Hola"), "Hello");
}

TEST_F(CambioIdioma, LineasDeUnaSeccionIdaYVuelta) {
    const std::string ruta = UnirRuta(carpeta_, "Prueba.IDI");
    // Covers the parsing rules at once: the line starting with a semicolon is skipped despite its
    // equals sign, and "suno" repeats "SUno" in another case, so the first value stays and two
    // entries remain.
    Escribir("Prueba.IDI", "; comentario\n[Otros]\nSUno=uno\n; nota=no es clave\nSDos = dos \\n tres\nsuno=repetida\n"
                           "[ParaGen]\nBOK=Aceptar\n");
    EXPECT_EQ(SeccionesIdioma(ruta), (std::vector<std::string>{"Otros", "ParaGen"}));
    auto lineas = LineasIdioma(ruta, "otros");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].clave, "SUno");
    EXPECT_EQ(lineas[0].valor, "uno");
    EXPECT_EQ(lineas[1].clave, "SDos");
    EXPECT_EQ(lineas[1].valor, " dos \\n tres"); // kept as written

    lineas[0].valor = "Mi\xE9rcoles";
    // An entry with an empty key must not make the save fail.
    lineas.push_back({"", "sin clave"});
    ASSERT_TRUE(GuardarLineasIdioma(ruta, "Otros", lineas));
    EXPECT_EQ(LineasIdioma(ruta, "Otros")[0].valor, "Mi\xE9rcoles");
    // Rewriting one section must keep the others in the file.
    EXPECT_EQ(LineasIdioma(ruta, "ParaGen")[0].valor, "Aceptar");
    // No section chosen yet: nothing is written.
    ASSERT_TRUE(GuardarLineasIdioma(ruta, "", {{"SUno", "otra"}}));
    EXPECT_EQ(SeccionesIdioma(ruta).size(), 2u);

    // A missing file has no sections; writing creates it.
    const std::string nuevo = UnirRuta(carpeta_, "Nuevo.IDI");
    EXPECT_TRUE(SeccionesIdioma(nuevo).empty());
    ASSERT_TRUE(GuardarLineasIdioma(nuevo, "Otros", {{"SHola", "Hola"}}));
    EXPECT_EQ(ArchivoIni(nuevo).LeerCadena("Otros", "SHola", ""), "Hola");
}

TEST_F(CambioIdioma, TextoOriginalDelArchivoSuministrado) {
    Escribir("Castellano.INI", "[Otros]\nSHola=Hola\n");
    CopiarTexto(IdiomaActual, "Castellano");
    // The text comes from the .INI file named after IdiomaActual; a missing key or section gives
    // an empty string.
    EXPECT_EQ(TextoOriginalIdioma("Otros", "SHola"), "Hola");
    EXPECT_EQ(TextoOriginalIdioma("Otros", "SNoEsta"), "");
    EXPECT_EQ(TextoOriginalIdioma("Menu", "SHola"), "");
}

// Each printed word keeps 20 Latin-1 characters, in its global and in the file.
TEST_F(CambioIdioma, PalabrasImpresasCortadasA20) {
    Escribir("Castellano.IDI", "[Otros]\nSHorario=Horario\n");
    CopiarTexto(IdiomaActual, "Castellano");
    AbrirIdiomaActual();
    // Order matters: timetable, teacher, group and room come first, then the days from Monday.
    // NombresDias[2] is therefore palabras[4 + 2], "Mi\xE9".
    std::vector<std::string> palabras = {
        std::string(25, '\xF1'), "Docente", "Grupo", "Aula", "Lu", "Ma", "Mi\xE9", "Ju", "Vi", "S\xE1", "Do"};
    ASSERT_TRUE(GuardarPalabrasImpresas(palabras));
    EXPECT_EQ(std::string(TextoHorario), std::string(20, '\xF1'));
    EXPECT_STREQ(TextoProfesor, "Docente");
    EXPECT_STREQ(NombresDias[2], "Mi\xE9");
    ArchivoIni ini(RutaIdioma(carpeta_, "Castellano"));
    EXPECT_EQ(ini.LeerCadena("Otros", "SHorario", ""), std::string(20, '\xF1'));
    EXPECT_EQ(ini.LeerCadena("Otros", "SSabado", ""), "S\xE1");
    // Read back as every later lookup does.
    CopiarTexto(TextoProfesor, "");
    // The global was emptied just before, so "Docente" can come back from the file alone.
    CargarPalabrasImpresas();
    EXPECT_STREQ(TextoProfesor, "Docente");
}

TEST_F(CambioIdioma, NombreDelCentroEnLosAjustes) {
    // The literal is split because the "a" after \xF1 is a hexadecimal digit and would be read as
    // part of the escape.
    ASSERT_TRUE(GuardarNombreCentro("IES Pe\xF1"
                                    "alara"));
    EXPECT_EQ(LeerAjuste("Centro", ""), "IES Pe\xF1"
                                        "alara");
    CopiarTexto(NombreCentro, "");
    LeerNombreCentro();
    EXPECT_STREQ(NombreCentro, "IES Pe\xF1"
                               "alara");
    // A name longer than its buffer is cut, not refused.
    ASSERT_TRUE(GuardarNombreCentro(std::string(400, 'x')));
    // One place of the buffer is kept for the terminating zero.
    EXPECT_EQ(std::string(NombreCentro), std::string(LargoRuta - 1, 'x'));
    ASSERT_TRUE(GuardarNombreCentro(""));
}

TEST_F(CambioIdioma, IdiomaDelUsuario) {
    CopiarTexto(IdiomaActual, "Ingles");
    ASSERT_TRUE(GuardarIdiomaUsuario());
    EXPECT_EQ(LeerAjuste("Idioma", ""), "Ingles");
    CopiarTexto(IdiomaActual, "Castellano");
    ASSERT_TRUE(GuardarIdiomaUsuario());
}

} // namespace
