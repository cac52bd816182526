/*
 * Checks how the program gets its texts from a language file: look-up by section and key with a
 * default, copying into fixed buffers, the titles of forms, and the filling of translated patterns
 * with values. The open language file is global state, so the fixture resets the model before each
 * test and closes the file afterwards. Most look-up tests write a small Latin-1 file with AbrirCon
 * and then query it. The message tests must announce the expected text to the test interface
 * before they call MensajeIdioma.
 */
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

class Idioma : public testing::Test {
protected:
    void SetUp() override { RestablecerModelo(); }
    void TearDown() override { CerrarArchivoIdioma(); }

    // Opens a language file with the given contents (Latin-1 bytes).
    void AbrirCon(const std::string& contenido) {
        // The file is written as "Prueba.IDI" but asked for as "prueba", so RutaIdioma has to find
        // it whatever the case of its letters.
        std::string carpeta = NuevaCarpetaPrueba("idioma");
        ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta, "Prueba.IDI"), contenido));
        AbrirArchivoIdioma(RutaIdioma(carpeta, "prueba"));
    }
};

TEST_F(Idioma, ClaveDelArchivoOValorPorDefecto) {
    AbrirCon("[Otros]\nSHola=Hello\nSVacia=\nSLineas=uno\\ndos\n[ParaGen]\nBOK=Accept\n");
    // Two results are kept per case because they differ: the buffer gets the text ready to show,
    // while the returned string keeps the backslash and the n as they stand in the file.
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* destino;  // what the buffer receives
        const char* devuelto; // what Traduce returns
    } casos[] = {
        {"Otros", "SHola", "Hello", "Hello"},           {"Otros", "SFalta", "<defecto>", "<defecto>"},
        {"Otros", "SVacia", "<defecto>", "<defecto>"},  // an empty value counts as absent
        {"Otros", "SLineas", "uno \ndos", "uno\\ndos"}, // the pair keeps its two positions
        {"Otros", "BOK", "<defecto>", "<defecto>"},     // another section's key
        {"ParaGen", "BOK", "Accept", "Accept"},         {"NoExiste", "BOK", "<defecto>", "<defecto>"},
    };
    for (const Caso& c : casos) {
        // The old content shows that the buffer is overwritten even when the key is missing.
        char destino[500] = "viejo";
        std::string r = TraduceSeccion(c.seccion, c.clave, "<defecto>", destino);
        EXPECT_STREQ(destino, c.destino) << c.seccion << "/" << c.clave;
        EXPECT_EQ(r, c.devuelto) << c.seccion << "/" << c.clave;
    }
    char destino[500];
    // Without a section given, Traduce looks in Otros.
    Traduce("SHola", "x", destino);
    EXPECT_STREQ(destino, "Hello");
    // TextoIdioma returns the converted text, unlike the return value of Traduce: the two
    // characters \n become a space and a line break, so the length stays the same.
    EXPECT_EQ(TextoIdioma("SLineas", "x"), "uno \ndos");
    EXPECT_EQ(TextoIdioma(" shola ", "x"), "Hello") << "keys match as the INI layer matches them";

    // A text changed in the file (as the translation editor does) is seen at once.
    ASSERT_TRUE(ArchivoIdioma()->EscribirCadena("Otros", "SHola", "Hi"));
    EXPECT_EQ(TextoIdioma("SHola", "x"), "Hi");
    ASSERT_TRUE(ArchivoIdioma()->EscribirCadena("Otros", "SNueva", "New"));
    EXPECT_EQ(TextoIdioma("SNueva", "x"), "New");
}

TEST_F(Idioma, SinArchivoDaElDefectoYNuncaUnTextoAnterior) {
    char destino[500] = "mensaje anterior";
    // Defaults go through the same conversion as texts from the file, so the program can write its
    // own line breaks as \n pairs.
    EXPECT_EQ(Traduce("SHola", "Hola\\nmundo", destino), "Hola\\nmundo");
    EXPECT_STREQ(destino, "Hola \nmundo");

    // A file that does not exist gives the defaults too.
    AbrirArchivoIdioma(UnirRuta(NuevaCarpetaPrueba("sinidioma"), "Nada.IDI"));
    EXPECT_EQ(TextoIdioma("SHola", "Hola"), "Hola");
}

TEST_F(Idioma, ElDestinoNuncaSeDesborda) {
    std::string largo(2000, 'a');
    AbrirCon("[Otros]\nSLargo=" + largo + "\n");
    // No length is passed to Traduce, yet the cut follows each array: 499 characters here and 20
    // in the day name, each with room for the closing zero.
    char mensaje[LargoMensaje];
    Traduce("SLargo", "", mensaje);
    EXPECT_EQ(std::strlen(mensaje), 499u);
    char dia[21];
    Traduce("SLargo", "", dia);
    EXPECT_EQ(std::strlen(dia), 20u);
    // Filling the array with z removes every zero, so strlen gives 20 only if Traduce closes the
    // string itself. A long default must be cut just as a long text from the file is.
    std::memset(dia, 'z', sizeof dia);
    Traduce("SNo", largo.c_str(), dia);
    EXPECT_EQ(std::strlen(dia), 20u);
}

TEST_F(Idioma, TitulosDiasYPalabrasImpresas) {
    AbrirCon("[Otros]\nSAtencion=Attention\nSLunes=Monday\nSHorario=Timetable\n");
    CargarTitulosYDias();
    EXPECT_STREQ(TituloAtencion, "Attention");
    EXPECT_STREQ(TituloInformacion, "Informaci\xF3n");
    EXPECT_STREQ(NombresDias[0], "Monday");
    EXPECT_STREQ(NombresDias[5], "S\xE1"
                                 "bado");
    EXPECT_STREQ(TextoHorario, "") << "the activation reloads captions and days only";
    // The printed words are loaded by a call of their own; after CargarTitulosYDias alone they are
    // still empty.
    CargarPalabrasImpresas();
    EXPECT_STREQ(TextoHorario, "Timetable");
    EXPECT_STREQ(TextoAula, "Aula");
}

// The shipped Spanish file says what the program's defaults say, accents included.
TEST_F(Idioma, ArchivoCastellanoSuministrado) {
    std::string ruta = RutaIdioma(CarpetaSuministrada(), "Castellano");
    ASSERT_TRUE(ExisteArchivo(ruta)) << ruta;
    ASSERT_TRUE(ExisteArchivo(RutaIdioma(CarpetaSuministrada(), "Castellano", ".INI")));
    CarpetaPrograma = CarpetaSuministrada();
    AbrirIdiomaActual();
    EXPECT_STREQ(IdiomaActual, "Castellano");
    ASSERT_NE(ArchivoIdioma(), nullptr);
    EXPECT_EQ(ArchivoIdioma()->Ruta(), ruta);
    // The default asked for is "<falta>" and not the word's own, or a key missing from the shipped
    // file would pass unnoticed.
    for (const PalabraIdioma& p : TitulosMensaje)
        EXPECT_EQ(TextoIdioma(p.clave, "<falta>"), p.porDefecto) << p.clave;
    for (const PalabraIdioma& p : PalabrasImpresas)
        EXPECT_EQ(TextoIdioma(p.clave, "<falta>"), p.porDefecto) << p.clave;
    // The spaces at the start of this text and at the end of the next are part of them and must
    // survive the reading.
    EXPECT_EQ(TextoIdioma("STrabajando", ""), " - Trabajando . . .");
    EXPECT_EQ(TextoIdioma("SMemoriaInsuf", ""), "MEMORIA INSUFICIENTE ");
}

TEST_F(Idioma, SeccionYTitulosDeUnFormulario) {
    // The section is the form's name without its Form or Marco prefix and without anything from an
    // underscore on, so FormBuscar_1 gives Buscar. MarcoSoluc and MainForm have sections of their
    // own, and a name with no prefix stays as it is.
    struct Caso {
        const char* formulario;
        const char* seccion;
    } casos[] = {
        {"FormParaGen", "ParaGen"},
        {"MarcoDatos", "Datos"},
        {"MarcoSoluc", "Soluciones"},
        {"MainForm", "Menu"},
        {"FormBuscar_1", "Buscar"},
        {"_FormX", ""},
        {"", ""},
        {"Incidencias", "Incidencias"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SeccionDeFormulario(c.formulario), c.seccion) << c.formulario;
    // Of the 80 characters left after the prefix, only 50 are kept.
    EXPECT_EQ(SeccionDeFormulario("Form" + std::string(80, 'x')).size(), 50u);

    std::string carpeta = NuevaCarpetaPrueba("formulario");
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta, "Ingles.IDI"),
                                      "[ParaGen]\nFormParaGen=General settings\nBOK=Accept\n"));
    CarpetaPrograma = carpeta;
    CopiarTexto(IdiomaActual, "ingles");
    // No language file has been opened here: the object finds it through CarpetaPrograma and
    // IdiomaActual, which must be set first.
    TraduccionFormulario t("FormParaGen");
    // The form's own name is the key of its window title, beside the keys of its components.
    EXPECT_EQ(t.Titulo("FormParaGen", "Par\xE1metros generales"), "General settings");
    EXPECT_EQ(t.Titulo("BOK", "OK"), "Accept");
    EXPECT_EQ(t.Titulo("BCancelar", "Cancelar"), "Cancelar");
    // FormOtro has no section in the file, so the BOK of ParaGen must not be used for it.
    EXPECT_EQ(TraduccionFormulario("FormOtro").Titulo("BOK", "OK"), "OK");
}

// Patterns a program writes: the result must be what printf gives.
TEST(FormatearTexto, ComoPrintfConPatronesValidos) {
    char esperado[200];
    std::snprintf(esperado, sizeof esperado, "L\xEDnea %d de %s: %03d %-4s| %5.1f %%", 7, "Asig", 5, "ab", 2.25);
    EXPECT_EQ(FormatearTexto("L\xEDnea %d de %s: %03d %-4s| %5.1f %%", {7, "Asig", 5, "ab", 2.25}), esperado);
    std::snprintf(esperado, sizeof esperado, "%ld %u %x %c %.2s %2.1f %e", 12L, 3u, 255, 'Z', "abc", 1.5, 0.5);
    EXPECT_EQ(FormatearTexto("%ld %u %x %c %.2s %2.1f %e", {12L, 3u, 255, 'Z', "abc", 1.5, 0.5}), esperado);
}

// Patterns a translator may write: shown safely, never handed to printf.
TEST(FormatearTexto, PatronesHostilesNoRompenNada) {
    // A null expected text means that only the length of the result is checked.
    struct Caso {
        const char* nombre;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {"escritura %n", "Hecho%n %s", "Hecho%n uno"},
        {"puntero %p", "%p y %s", "%p y uno"},
        {"faltan argumentos", "%s %s %s %d", "uno 2 %s %d"},
        {"tanto por ciento final", "100%", "100%"},
        {"anchura enorme", "%999999999d|", nullptr},
        {"asterisco", "%*d %s", "%*d uno"},
        {"texto por numero", "%d", "0"},
    };
    for (const Caso& c : casos) {
        // Every pattern gets the same two values. A conversion that is not accepted is copied as
        // it stands and uses up no value, so in "%*d %s" the word still goes to %s. Once the
        // values run out, the remaining conversions are copied too.
        std::string r = FormatearTexto(c.patron, {"uno", 2});
        if (c.esperado)
            EXPECT_EQ(r, c.esperado) << c.nombre;
        else
            EXPECT_LE(r.size(), 300u) << c.nombre;
    }
    // A long value into the message buffer is cut, not written past its end.
    std::string largo(5000, 'v');
    char destino[LargoMensaje];
    FormatearEn(destino, "Valor: %s fin", {largo});
    // Both the buffer's limit and the start of the text are checked, so the cut must fall at the
    // end.
    EXPECT_EQ(std::strlen(destino), static_cast<std::size_t>(LargoMensaje - 1));
    EXPECT_EQ(std::string(destino, 7), "Valor: ");
}

TEST_F(Idioma, PatronTraducidoHostilSeMuestraSinRiesgo) {
    AbrirCon("[Otros]\nSErrX=Error %s en %n l\xEDnea %d %s %s\n");
    // The interface is given UTF-8 while the buffers hold Latin-1, hence two bytes for the
    // accented letter here and one below. With only two values, the last two %s stay as written.
    InterfazDePrueba().Esperar("Error Prof en %n l\xC3\xADnea 3 %s %s", IDOK);
    EXPECT_EQ(MensajeIdioma("SErrX", "Error %s en l\xEDnea %d", TituloAtencion, MB_OK | MB_ICONWARNING, {"Prof", 3}),
              IDOK);
    // TextoMensaje keeps the translated pattern and MensajeFormateado the filled one.
    EXPECT_STREQ(TextoMensaje, "Error %s en %n l\xEDnea %d %s %s");
    EXPECT_STREQ(MensajeFormateado, "Error Prof en %n l\xEDnea 3 %s %s");
}

// A message shows its values whole, however long: a path cut short in it
// would name another file.
TEST_F(Idioma, UnMensajeLargoSeMuestraEntero) {
    // The path alone has 1 + 500 + 12 = 513 characters, more than the message buffer holds, so the
    // text shown cannot be taken from that buffer.
    const std::string ruta = "/" + std::string(LargoMensaje, 'r') + "/horario.dat";
    InterfazDePrueba().Esperar("No se puede abrir " + ruta + ".\nfin", IDOK);
    MensajeIdioma("SPruebaLarga", "No se puede abrir %s.\n%s", TituloAtencion, MB_OK, {ruta, "fin"});
}

} // namespace
