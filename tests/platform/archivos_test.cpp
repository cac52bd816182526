#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

void Escribir(const std::string& ruta, const std::string& contenido) {
    fs::create_directories(fs::path(ruta).parent_path());
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, contenido));
}

TEST(BuscarArchivo, EncuentraSinMirarMayusculas) {
    std::string c = NuevaCarpetaPrueba("buscar");
    Escribir(c + "/DBRefer/ZARVIS.DB", "x");
    EXPECT_EQ(BuscarArchivo(c + "/dbrefer/zarvis.db"), c + "/DBRefer/ZARVIS.DB");
    EXPECT_TRUE(ExisteArchivo(c + "/dbrefer/Zarvis.Db"));
    EXPECT_TRUE(ExisteCarpeta(c + "/DBREFER"));
    // Nothing found: the caller's spelling comes back, never lower-cased.
    EXPECT_EQ(BuscarArchivo(c + "/DBRefer/Nuevo.DAT"), c + "/DBRefer/Nuevo.DAT");
    // An exact match wins over another spelling.
    Escribir(c + "/DBRefer/zarvis.db", "y");
    EXPECT_EQ(BuscarArchivo(c + "/DBRefer/zarvis.db"), c + "/DBRefer/zarvis.db");
}

TEST(BuscarConExtension, SoloLaExtensionSeBuscaSinMirarMayusculas) {
    std::string c = NuevaCarpetaPrueba("extension");
    Escribir(c + "/Docs/curso.bak", "x");
    Escribir(c + "/Docs/Otro.dat", "x");
    const struct {
        const char* base;
        const char* extension;
        const char* esperado;
    } casos[] = {
        {"/docs/curso", ".BAK", "/Docs/curso.bak"}, // the folder and the extension in any case
        {"/Docs/Curso", ".BAK", "/Docs/Curso.BAK"}, // another document's copy is not this one's
        {"/Docs/otro", ".DAT", "/Docs/otro.DAT"},
        {"/Docs/nuevo", ".CFG", "/Docs/nuevo.CFG"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(BuscarConExtension(c + k.base, k.extension), c + k.esperado) << k.base << k.extension;
    // An exact match wins over another spelling.
    Escribir(c + "/Docs/curso.BAK", "y");
    EXPECT_EQ(BuscarConExtension(c + "/Docs/curso", ".BAK"), c + "/Docs/curso.BAK");
}

TEST(PartesDeRuta, CarpetaNombreYExtension) {
    const struct {
        const char* ruta;
        const char* carpeta;
        const char* nombre;
        const char* extension;
        const char* sinExtension;
    } casos[] = {
        {"/home/ana/curso.dat", "/home/ana", "curso.dat", ".dat", "/home/ana/curso"},
        {"curso.tar.DAT", "", "curso.tar.DAT", ".DAT", "curso.tar"},
        {"/curso.dat", "", "curso.dat", ".dat", "/curso"},
        {"/home/ana.d/curso", "/home/ana.d", "curso", "", "/home/ana.d/curso"}, // a dot of the folder is no extension
        {"/home/ana/.dat", "/home/ana", ".dat", "", "/home/ana/.dat"},          // nor the dot that starts a name
        {"/home/ana/", "/home/ana", "", "", "/home/ana/"},
        {"", "", "", "", ""},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(CarpetaDeRuta(k.ruta), k.carpeta) << k.ruta;
        EXPECT_EQ(NombreDeRuta(k.ruta), k.nombre) << k.ruta;
        EXPECT_EQ(ExtensionDeRuta(k.ruta), k.extension) << k.ruta;
        EXPECT_EQ(RutaSinExtension(k.ruta), k.sinExtension) << k.ruta;
    }
}

TEST(EscribirArchivoSeguro, NoDejaTemporales) {
    std::string c = NuevaCarpetaPrueba("seguro");
    ASSERT_TRUE(EscribirArchivoSeguro(c + "/a.txt", "uno"));
    ASSERT_TRUE(EscribirArchivoSeguro(c + "/a.txt", "dos"));
    std::string leido;
    ASSERT_TRUE(LeerArchivo(c + "/a.txt", leido));
    EXPECT_EQ(leido, "dos");
    EXPECT_EQ(std::distance(fs::directory_iterator(c), fs::directory_iterator()), 1);
    EXPECT_FALSE(EscribirArchivoSeguro(c + "/no-existe/a.txt", "x"));
}

// A file reached through a symbolic link is replaced where it lies: the link stays a link.
TEST(EscribirArchivoSeguro, PorUnEnlaceEscribeElArchivoEnlazado) {
    std::string c = NuevaCarpetaPrueba("enlace");
    Escribir(c + "/datos/real.ini", "uno");
    fs::create_symlink("datos/real.ini", c + "/enlace.ini");
    fs::create_symlink(c + "/enlace.ini", c + "/otro.ini"); // a link to a link
    ASSERT_TRUE(EscribirArchivoSeguro(c + "/otro.ini", "dos"));
    EXPECT_TRUE(fs::is_symlink(c + "/otro.ini"));
    EXPECT_TRUE(fs::is_symlink(c + "/enlace.ini"));
    std::string leido;
    ASSERT_TRUE(LeerArchivo(c + "/datos/real.ini", leido));
    EXPECT_EQ(leido, "dos");
    EXPECT_EQ(std::distance(fs::directory_iterator(c + "/datos"), fs::directory_iterator()), 1);
}

// Replacing a file keeps who may read and write it; a private file stays private.
TEST(EscribirArchivoSeguro, ConservaLosPermisosDelArchivo) {
    std::string c = NuevaCarpetaPrueba("permisos");
    auto modo = [](const std::string& r) { return fs::status(r).permissions() & fs::perms::mask; };
    Escribir(c + "/compartido.ini", "uno");
    fs::permissions(c + "/compartido.ini", fs::perms(0660));
    ASSERT_TRUE(EscribirArchivoSeguro(c + "/compartido.ini", "dos"));
    EXPECT_EQ(modo(c + "/compartido.ini"), fs::perms(0660));
    // A read-only file is replaced by one that its owner can write again.
    fs::permissions(c + "/compartido.ini", fs::perms(0440));
    ASSERT_TRUE(EscribirArchivoSeguro(c + "/compartido.ini", "tres"));
    EXPECT_EQ(modo(c + "/compartido.ini"), fs::perms(0640));
    Escribir(c + "/privado", "uno");
    fs::permissions(c + "/privado", fs::perms(0644));
    ASSERT_TRUE(EscribirArchivoPrivado(c + "/privado", "dos"));
    EXPECT_EQ(modo(c + "/privado"), fs::perms(0600));
}

TEST(CarpetaPrograma, CopiaLoSuministradoQueFalta) {
    std::string raiz = NuevaCarpetaPrueba("programa");
    std::string sum = raiz + "/sum", prog = raiz + "/prog";
    Escribir(sum + "/dbrefer/zarvis.db", "plantilla");
    Escribir(sum + "/Castellano.IDI", "[Otros]\n");
    Escribir(prog + "/Castellano.IDI", "[Otros]\nSAtencion=Mio\n"); // the user's copy stays
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(prog, sum, error)) << error;
    std::string leido;
    ASSERT_TRUE(LeerArchivo(prog + "/dbrefer/zarvis.db", leido));
    EXPECT_EQ(leido, "plantilla");
    ASSERT_TRUE(LeerArchivo(prog + "/Castellano.IDI", leido));
    EXPECT_EQ(leido, "[Otros]\nSAtencion=Mio\n");
}

TEST(CarpetaPrograma, CarpetaImposibleDaUnErrorClaro) {
    std::string raiz = NuevaCarpetaPrueba("programa");
    Escribir(raiz + "/archivo", "no es una carpeta");
    std::string error;
    EXPECT_FALSE(PrepararCarpetaPrograma(raiz + "/archivo/prog", raiz, error));
    EXPECT_NE(error.find("carpeta del programa"), std::string::npos) << error;
}

TEST(CarpetaPrograma, FalloAMitadNoDejaCopiaAMedias) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads unreadable files";
    std::string raiz = NuevaCarpetaPrueba("programa");
    std::string sum = raiz + "/sum", prog = raiz + "/prog";
    Escribir(sum + "/a/uno.txt", "1");
    Escribir(sum + "/b/dos.txt", "2");
    ::chmod((sum + "/b/dos.txt").c_str(), 0);
    std::string error;
    EXPECT_FALSE(PrepararCarpetaPrograma(prog, sum, error));
    EXPECT_FALSE(fs::exists(prog));
}

TEST(BloqueoInstancia, SegundaInstanciaNoEntra) {
    std::string c = NuevaCarpetaPrueba("bloqueo");
    Escribir(c + "/zarvis.db", "del primero");
    BloqueoInstancia primera, segunda;
    ASSERT_TRUE(primera.Tomar(c));
    EXPECT_FALSE(segunda.Tomar(c));
    std::string leido;
    ASSERT_TRUE(LeerArchivo(c + "/zarvis.db", leido));
    EXPECT_EQ(leido, "del primero");
    // Held elsewhere: no fault of the lock file.
    EXPECT_EQ(segunda.Error(), "");
    primera.Soltar();
    EXPECT_TRUE(segunda.Tomar(c));
}

TEST(BloqueoInstancia, UnArchivoDeBloqueoImposibleDiceQueLeOcurre) {
    const struct {
        const char* nombre;
        void (*crear)(const std::string& ruta);
        const char* error;
    } casos[] = {
        {"carpeta", [](const std::string& r) { fs::create_directory(r); }, "archivo de bloqueo"},
        {"FIFO", [](const std::string& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); }, "no es un archivo normal"},
        {"enlace a un dispositivo", [](const std::string& r) { fs::create_symlink("/dev/null", r); },
         "no es un archivo normal"},
        {"carpeta que no existe", [](const std::string& r) { fs::remove_all(fs::path(r).parent_path()); },
         "archivo de bloqueo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::string c = NuevaCarpetaPrueba("bloqueo-imposible");
        caso.crear(c + "/zarviwin.lock");
        BloqueoInstancia b;
        EXPECT_FALSE(b.Tomar(c));
        EXPECT_NE(b.Error().find(caso.error), std::string::npos) << b.Error();
    }
}

TEST(Ajustes, ValoresDelUsuarioConDefectos) {
    EXPECT_EQ(LeerAjusteEntero("Estilo", 14), 14);
    EXPECT_EQ(LeerAjuste("Idioma", "Castellano"), "Castellano");
    ASSERT_TRUE(EscribirAjuste("Idioma", "Catal\xe0"));
    ASSERT_TRUE(EscribirAjusteEntero("Estilo", 3));
    EXPECT_EQ(LeerAjuste("idioma", ""), "Catal\xe0");
    EXPECT_EQ(LeerAjusteEntero("ESTILO", 14), 3);
    EXPECT_EQ(RutaAjustesUsuario(), CarpetaConfiguracion() + "/registro.ini");
}

} // namespace
