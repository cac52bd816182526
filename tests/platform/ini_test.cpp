/*
 * Checks reading and writing of INI files, on small files in test folders: how a line splits into
 * section, key and value, when the default is the answer, and what remains after a write or a
 * deletion. Most tests write a text, open an ArchivoIni on it and compare. Others share one path
 * between two objects or take permissions away, to show that reads follow the disk and that a
 * failed write loses nothing.
 */
#include "platform/archivos.h"
#include "platform/ini.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value; the
// path is returned even if the write failed.
std::string ArchivoCon(const std::string& contenido) {
    std::string ruta = UnirRuta(NuevaCarpetaPrueba("ini"), "prueba.ini");
    EXPECT_TRUE(EscribirArchivoSeguro(ruta, contenido));
    return ruta;
}

struct CasoLectura {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* nombre;
    const char* contenido;
    const char* seccion;
    const char* clave;
    const char* esperado;
};

class LecturaIni : public testing::TestWithParam<CasoLectura> {};

TEST_P(LecturaIni, LeeComoSeEscribio) {
    const CasoLectura& c = GetParam();
    ArchivoIni ini(ArchivoCon(c.contenido));
    // The default is a text that no case stores, so a missing key is told from an empty value:
    // "k=" must give "".
    EXPECT_EQ(ini.LeerCadena(c.seccion, c.clave, "<defecto>"), c.esperado);
}

// The first "=" ends the key, so "Path=a=b" gives "a=b". A ";" makes a comment at the start of a
// line but is plain text inside a value. Blanks around section and key names are dropped while
// those ending a value stay: "  k  =valor " gives "valor ".
INSTANTIATE_TEST_SUITE_P(Casos, LecturaIni,
                         testing::Values(CasoLectura{"MayusculasSeccionYClave", "[Otros]\r\nSAtencion=Cuidado\r\n",
                                                     "OTROS", "satencion", "Cuidado"},
                                         CasoLectura{"ValorConIgual", "[Path]\nPath=a=b\n", "Path", "Path", "a=b"},
                                         CasoLectura{"ValorConPuntoYComa", "[S]\nk=uno;dos\n", "S", "k", "uno;dos"},
                                         CasoLectura{"ValorLatin1", "[S]\nk=Mi\xe9rcoles \xf1\n", "S", "k",
                                                     "Mi\xe9rcoles \xf1"},
                                         CasoLectura{"ValorVacio", "[S]\nk=\n", "S", "k", ""},
                                         CasoLectura{"ClaveAusente", "[S]\nk=1\n", "S", "otra", "<defecto>"},
                                         CasoLectura{"SeccionAusente", "[S]\nk=1\n", "T", "k", "<defecto>"},
                                         CasoLectura{"ComentarioNoEsClave", "[S]\n;k=1\n", "S", ";k", "<defecto>"},
                                         CasoLectura{"PrimeraAparicionGana", "[S]\nk=1\nk=2\n", "S", "k", "1"},
                                         CasoLectura{"BarraNSeQueda", "[S]\nk=uno\\ndos\n", "S", "k", "uno\\ndos"},
                                         CasoLectura{"EspaciosDeClave", "[ S ]\n  k  =valor \n", "S", "k", "valor "}),
                         [](const testing::TestParamInfo<CasoLectura>& i) { return std::string(i.param.nombre); });

TEST(Ini, ArchivoAusenteDaDefectos) {
    ArchivoIni ini(UnirRuta(NuevaCarpetaPrueba("ini"), "no-existe.ini"));
    EXPECT_EQ(ini.LeerCadena("S", "k", "d"), "d");
    EXPECT_EQ(ini.LeerEntero("S", "k", 14), 14);
    EXPECT_TRUE(ini.Secciones().empty());
    EXPECT_FALSE(ini.ExisteSeccion("S"));
}

TEST(Ini, EnteroInvalidoDaDefecto) {
    ArchivoIni ini(ArchivoCon("[S]\na=12\nb=12x\nc=\nd=-3\n"));
    EXPECT_EQ(ini.LeerEntero("S", "a", 0), 12);
    // The whole value must be a number: "12x" gives the default 7, not 12.
    EXPECT_EQ(ini.LeerEntero("S", "b", 7), 7);
    EXPECT_EQ(ini.LeerEntero("S", "c", 7), 7);
    EXPECT_EQ(ini.LeerEntero("S", "d", 0), -3);
}

TEST(Ini, EscrituraVisibleParaOtroObjetoYEnDisco) {
    std::string ruta = UnirRuta(NuevaCarpetaPrueba("ini"), "compartido.ini");
    // Both objects exist before the file does, so what one writes can reach the other only through
    // a later read.
    ArchivoIni a(ruta), b(ruta);
    ASSERT_TRUE(a.EscribirCadena("Transformadores", "Transformado", "0"));
    EXPECT_EQ(b.LeerCadena("transformadores", "TRANSFORMADO", ""), "0");
    ASSERT_TRUE(b.EscribirEntero("Transformadores", "transformado", 1));
    EXPECT_EQ(a.LeerEntero("Transformadores", "Transformado", 0), 1);
    EXPECT_EQ(a.Claves("Transformadores"), std::vector<std::string>{"Transformado"}); // one key, its first spelling
    // Another program rewrites the file: the next read sees it.
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "[Transformadores]\r\nTransformado=25\r\n"));
    EXPECT_EQ(a.LeerEntero("Transformadores", "Transformado", 0), 25);
    // ... also when its new copy has the same size and, renamed over it within one
    // clock tick, the same modification time.
    struct stat antes {};
    ASSERT_EQ(stat(ruta.c_str(), &antes), 0);
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "[Transformadores]\r\nTransformado=26\r\n"));
    // Putting the old times back leaves "25" and "26" alike in size and modification time; a
    // reader that compared only those two would still answer 25.
    const timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, ruta.c_str(), tiempos, 0), 0);
    EXPECT_EQ(a.LeerEntero("Transformadores", "Transformado", 0), 26);
}

TEST(Ini, BorrarClaveYSeccionConservaElResto) {
    std::string ruta = ArchivoCon("; cabecera\n[A]\nx=1\ny=2\n[B]\nz=3\n");
    ArchivoIni ini(ruta);
    // Section and key are matched without regard to case here too: "a" and "X" remove x from [A].
    ASSERT_TRUE(ini.BorrarClave("a", "X"));
    EXPECT_EQ(ini.Claves("A"), std::vector<std::string>{"y"});
    ASSERT_TRUE(ini.BorrarSeccion("b"));
    EXPECT_EQ(ini.Secciones(), std::vector<std::string>{"A"});
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(ini.BorrarClave("A", "no-existe"));
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(ruta, contenido));
    // The comment above the first section survives, and the line ends, written as \n, come back as
    // \r\n.
    EXPECT_EQ(contenido, "; cabecera\r\n[A]\r\ny=2\r\n");
}

TEST(Ini, LineasYClavesDeSeccion) {
    ArchivoIni ini(ArchivoCon("[S]\nuno=1\n;nota\n\ndos=2=b\nsuelta\n"));
    // A key needs an "=", so "suelta" is not listed, nor is the comment. LineasSeccion gives both
    // as they stand and drops only the blank line.
    EXPECT_EQ(ini.Claves("S"), (std::vector<std::string>{"uno", "dos"}));
    EXPECT_EQ(ini.LineasSeccion("s"), (std::vector<std::string>{"uno=1", ";nota", "dos=2=b", "suelta"}));
}

TEST(Ini, ValorLatin1SobreviveAEscritura) {
    std::string ruta = UnirRuta(NuevaCarpetaPrueba("ini"), "latin1.ini");
    ArchivoIni ini(ruta);
    ASSERT_TRUE(ini.EscribirCadena("Otros", "SMiercoles", "Mi\xe9rcoles"));
    // A new object reads the value, so it must come from the disk and not from what `ini`
    // remembers.
    EXPECT_EQ(ArchivoIni(ruta).LeerCadena("Otros", "SMiercoles", ""), "Mi\xe9rcoles");
    // A value that would not read back as written is refused.
    EXPECT_FALSE(ini.EscribirCadena("Otros", "k", "dos\nlineas"));
    // With "=" in the key, the line "a=b=v" would read back as key "a" with value "b=v".
    EXPECT_FALSE(ini.EscribirCadena("Otros", "a=b", "v"));
}

TEST(Ini, EscrituraFallidaDejaElArchivoIntacto) {
    // Root is not held back by permission bits, so the write would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::string carpeta = NuevaCarpetaPrueba("ini");
    std::string ruta = UnirRuta(carpeta, "fijo.ini");
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "[S]\nk=1\n"));
    ::chmod(carpeta.c_str(), 0555);
    // The folder is read-only but the file is not: the write must fail because it needs to put a
    // new file in the folder, and writing in place would succeed.
    ArchivoIni ini(ruta);
    EXPECT_FALSE(ini.EscribirCadena("S", "k", "2"));
    // The same object answers 1: the refused "2" has not stayed in its memory.
    EXPECT_EQ(ini.LeerCadena("S", "k", ""), "1");
    ::chmod(carpeta.c_str(), 0755);
}

TEST(Ini, ArchivoIlegibleNoSeReescribe) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads unreadable files";
    std::string ruta = ArchivoCon("[S]\nk=1\notra=2\n");
    ::chmod(ruta.c_str(), 0200);
    ArchivoIni ini(ruta);
    // The file can be written but not read. Taking the failed read for an empty file would replace
    // it with k=3 alone and lose "otra".
    EXPECT_FALSE(ini.EscribirCadena("S", "k", "3"));
    ::chmod(ruta.c_str(), 0644);
    // Once the file is readable the same object reads it, so the earlier failure is not
    // remembered.
    EXPECT_EQ(ini.LeerCadena("S", "otra", ""), "2");
}

} // namespace
