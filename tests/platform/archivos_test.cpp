#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"

#include "datos_prueba.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// What is at the path and is not a regular file (nor a link to one) is
// refused with its reason by every write helper and stays as it was: no file
// is ever made where a FIFO, folder or device was, nor through a dangling link.
TEST(EscribirArchivoSeguro, RechazaLoQueNoEsUnArchivoNormal) {
    const struct {
        const char* nombre;
        void (*crear)(const std::string& ruta);
        const char* motivo;
    } casos[] = {
        {"FIFO", [](const std::string& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); }, "es una FIFO"},
        {"enlace a una FIFO",
         [](const std::string& r) {
             ASSERT_EQ(::mkfifo((r + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(fs::path(r).filename().string() + ".fifo", r);
         },
         "es un enlace simb\xF3lico a una FIFO"},
        {"carpeta vac\xC3\xAD"
         "a",
         [](const std::string& r) { fs::create_directory(r); }, "es una carpeta"},
        {"enlace a una carpeta",
         [](const std::string& r) {
             fs::create_directory(r + ".d");
             fs::create_symlink(fs::path(r).filename().string() + ".d", r);
         },
         "es un enlace simb\xF3lico a una carpeta"},
        {"enlace roto", [](const std::string& r) { fs::create_symlink("no-existe/destino", r); },
         "es un enlace simb\xF3lico roto"},
        {"enlace roto a un nombre libre", [](const std::string& r) { fs::create_symlink("libre.txt", r); },
         "es un enlace simb\xF3lico roto"},
    };
    using Escritor = bool (*)(const std::string&, std::string_view, std::string*);
    const std::pair<const char*, Escritor> escritores[] = {{"seguro", EscribirArchivoSeguro},
                                                           {"privado", EscribirArchivoPrivado}};
    for (const auto& caso : casos)
        for (const auto& [nombre, escribir] : escritores) {
            SCOPED_TRACE(std::string(caso.nombre) + ", " + nombre);
            const std::string c = NuevaCarpetaPrueba("destino-hostil");
            const std::string ruta = c + "/salida.txt";
            caso.crear(ruta);
            const auto antes = fs::symlink_status(ruta).type();
            std::string motivo;
            EXPECT_FALSE(escribir(ruta, "contenido", &motivo));
            EXPECT_EQ(motivo, caso.motivo);
            EXPECT_EQ(fs::symlink_status(ruta).type(), antes);
            EXPECT_FALSE(fs::exists(c + "/libre.txt"));
            // A copy onto it is refused the same way.
            Escribir(c + "/origen.txt", "x");
            EXPECT_FALSE(CopiarArchivo(c + "/origen.txt", ruta));
            EXPECT_EQ(fs::symlink_status(ruta).type(), antes);
            int otros = 0;
            for (const auto& e : fs::directory_iterator(c))
                otros += e.path().filename().string().find(".tmp") != std::string::npos;
            EXPECT_EQ(otros, 0);
        }
}

// The two safe writes that end with RenombrarSobreArchivo: a file's and a
// database copy's, each with the reason of a refusal.
using Escritor = std::function<bool(const std::string&, std::string*)>;
std::vector<std::pair<const char*, Escritor>> EscritoresSeguros() {
    return {
        {"seguro", [](const std::string& r, std::string* m) { return EscribirArchivoSeguro(r, "nuevo", m); }},
        {"base de datos",
         [](const std::string& r, std::string* m) {
             ConexionSQLite c(NuevaBase("origen"));
             const bool hecho = c.Abrir() && c.CopiarA(r);
             *m = c.UltimoError();
             return hecho;
         }},
    };
}

// A hostile writer puts a FIFO or a folder at the target's name after the
// last check: the final step refuses it with its reason, leaves it there,
// and leaves no temporary file, for the file writes and the database copy.
TEST(RenombrarSobreArchivo, LoQueOcupaElNombreTrasLaUltimaComprobacionNoSeSustituye) {
    const struct {
        const char* nombre;
        void (*poner)(const std::string&);
        const char* motivo;
        fs::file_type tipo;
    } casos[] = {
        {"FIFO", [](const std::string& r) { ::mkfifo(r.c_str(), 0600); }, "es una FIFO", fs::file_type::fifo},
        {"carpeta", [](const std::string& r) { fs::create_directory(r); }, "es una carpeta", fs::file_type::directory},
    };
    const auto escritores = EscritoresSeguros();
    for (const auto& caso : casos)
        for (const auto& [quien, escribir] : escritores) {
            SCOPED_TRACE(std::string(caso.nombre) + ", " + quien);
            const std::string c = NuevaCarpetaPrueba("ultimo-paso");
            const std::string ruta = c + "/curso.dat";
            Escribir(ruta, "previo");
            AntesDelRenombrado = [&](const std::string& destino) {
                fs::remove(destino);
                caso.poner(destino);
            };
            std::string motivo;
            EXPECT_FALSE(escribir(ruta, &motivo));
            AntesDelRenombrado = nullptr;
            EXPECT_NE(motivo.find(caso.motivo), std::string::npos) << motivo;
            EXPECT_EQ(fs::symlink_status(ruta).type(), caso.tipo);
            for (const auto& e : fs::directory_iterator(c))
                EXPECT_EQ(e.path().filename().string(), "curso.dat");
        }
}

// Only the file a write began to replace goes at its last step: a file of
// the user's moved onto the name meanwhile (over that file, or onto a free
// name), or the file itself changed in place, is put back, never removed, and
// the write refused with the reason; nothing of the write stays beside it.
TEST(RenombrarSobreArchivo, UnArchivoDelUsuarioPuestoEnElNombreVuelveASuSitio) {
    const struct {
        const char* nombre;
        bool previo;
        void (*poner)(const std::string& mio, const std::string& destino);
    } casos[] = {
        {"sobre el anterior", true, [](const std::string& mio, const std::string& d) { fs::rename(mio, d); }},
        {"en un nombre libre", false, [](const std::string& mio, const std::string& d) { fs::rename(mio, d); }},
        {"el anterior cambiado", true,
         [](const std::string& mio, const std::string& d) {
             fs::remove(mio);
             std::ofstream(d, std::ios::app) << " y del usuario";
         }},
    };
    const auto escritores = EscritoresSeguros();
    for (const auto& caso : casos)
        for (const auto& [quien, escribir] : escritores) {
            SCOPED_TRACE(std::string(caso.nombre) + ", " + quien);
            const std::string c = NuevaCarpetaPrueba("ultimo-paso-normal");
            const std::string ruta = c + "/RESPALDO.DAT", mio = c + "/mio.txt";
            if (caso.previo) Escribir(ruta, "previo");
            std::ofstream(mio) << "del usuario";
            std::string esperado;
            AntesDelRenombrado = [&](const std::string& destino) {
                caso.poner(mio, destino);
                ASSERT_EQ(LeerArchivoRegular(destino, esperado, 100), LecturaArchivo::Leido);
            };
            std::string motivo;
            EXPECT_FALSE(escribir(ruta, &motivo));
            AntesDelRenombrado = nullptr;
            EXPECT_NE(motivo.find("otro programa ha puesto o cambiado el archivo mientras se escrib\xED"),
                      std::string::npos)
                << motivo;
            std::string leido;
            ASSERT_TRUE(LeerArchivo(ruta, leido));
            EXPECT_EQ(leido, esperado);
            for (const auto& e : fs::directory_iterator(c))
                EXPECT_EQ(e.path().filename().string(), "RESPALDO.DAT");
        }
}

// A name up to the longest its folder takes is written, through a temporary
// name cut to fit with SQLite's "-journal" after it; a longer one is refused
// in Spanish before anything is written.
TEST(NombreTemporalEscritura, UnNombreLargoSeEscribeConUnTemporalQueCabe) {
    const std::string c = NuevaCarpetaPrueba("nombres-largos"), copias = NuevaCarpetaPrueba("copias-largas");
    ConexionSQLite base(NuevaBase("larga"));
    ASSERT_TRUE(base.Abrir());
    for (const std::size_t largo : {200u, 209u, 213u, 230u, 251u, 255u}) {
        SCOPED_TRACE(largo);
        // Two-byte letters, so that a cut could fall inside one.
        std::string nombre = largo % 2 ? "x" : "";
        while (nombre.size() + 4 < largo)
            nombre += "\xC3\xB1";
        nombre += ".dat";
        ASSERT_EQ(nombre.size(), largo);
        const std::string ruta = UnirRuta(c, nombre);
        const std::string temporal = NombreDeRuta(NombreTemporalEscritura(ruta, 4194304));
        EXPECT_LE(temporal.size() + std::string("-journal").size(), 255u);
        EXPECT_EQ(temporal.compare(0, 100, nombre, 0, 100), 0) << temporal;
        EXPECT_NE(static_cast<unsigned char>(temporal[temporal.find(".zarviwin-") - 1]), 0xC3u) << temporal;
        EXPECT_EQ(ExcesoLargoEscritura(ruta), ExcesoLargo::Ninguno);
        std::string motivo;
        EXPECT_TRUE(EscribirArchivoSeguro(ruta, "texto", &motivo)) << motivo;
        // Over the file the write before left, as a save does.
        EXPECT_TRUE(base.CopiarA(ruta)) << base.UltimoError();
        EXPECT_TRUE(base.CopiarA(ruta)) << base.UltimoError();
        ConexionSQLite copia(ruta);
        EXPECT_TRUE(copia.Abrir()) << copia.UltimoError();
        copia.Cerrar();
        std::string error;
        EXPECT_TRUE(CopiarBaseDatos(ruta, UnirRuta(copias, nombre), &error)) << error;
    }
    const std::string largo = UnirRuta(c, std::string(252, 'x') + ".dat");
    EXPECT_EQ(ExcesoLargoEscritura(largo), ExcesoLargo::Nombre);
    std::string motivo;
    EXPECT_FALSE(EscribirArchivoSeguro(largo, "texto", &motivo));
    EXPECT_EQ(motivo, "el nombre del archivo es demasiado largo");
    EXPECT_FALSE(base.CopiarA(largo));
    EXPECT_EQ(base.UltimoError(),
              "No se puede escribir " + TextoDeRuta(largo) + ": el nombre del archivo es demasiado largo");
    // Only the documents written, no temporary file.
    for (const std::string& carpeta : {c, copias})
        EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 6);

    // A killed writer's leftover of a cut name goes while its target stands.
    const std::string destino = UnirRuta(c, std::string(240, 'y') + ".dat");
    std::ofstream(destino) << "x";
    const std::string resto = NombreTemporalEscritura(destino, PidTerminado());
    const std::string huerfano = NombreTemporalEscritura(UnirRuta(c, std::string(240, 'z') + ".dat"), PidTerminado());
    for (const std::string& r : {resto, resto + "-journal", huerfano})
        std::ofstream(r) << "a medias";
    EXPECT_EQ(BorrarRestosEscritura(c), 2);
    EXPECT_FALSE(fs::exists(resto));
    EXPECT_TRUE(fs::exists(huerfano));
}

// What a save killed half-way left beside its target goes at the start and
// at the first write into the folder; anything else stays, a user's file
// whose name looks like a temporary file's included.
TEST(BorrarRestosEscritura, SoloLosTemporalesDelProgramaDeUnEscritorTerminado) {
    const std::string c = NuevaCarpetaPrueba("restos");
    const long muerto = PidTerminado();
    const std::string m = std::to_string(muerto);
    const std::string doc = c + "/doc.dat";
    const std::string resto = NombreTemporalEscritura(doc, muerto);
    const std::vector<std::string> restos = {resto, resto + "-journal", resto + "-wal"};
    std::string malHex = NombreTemporalEscritura(doc, muerto);
    malHex[malHex.size() - 5] = 'G';
    const std::vector<std::string> ajenos = {
        // A user's own files, of old loose patterns of temporary names.
        c + "/presupuesto.tmp-99999", c + "/copia.tmp99999_a", c + "/horario 2019.tmp-2019",
        c + "/presupuesto.tmp-" + m, c + "/copia.tmp" + m + "_a",
        // Even beside an existing target: those names were never certainly the program's.
        doc + ".tmp-" + m, doc + ".tmp-" + m + "-journal", doc + ".tmp" + m + "_a3f09",
        // The program's names: a writer still running, this process, a target that is gone.
        NombreTemporalEscritura(doc, ::getppid()), NombreTemporalEscritura(doc),
        NombreTemporalEscritura(c + "/borrado.dat", muerto),
        // Names that only look like it.
        malHex, resto + "-x", resto.substr(0, resto.size() - 4), c + "/.zarviwin-" + m + "-0123456789abcdef.tmp",
        // A process id the program never writes so.
        doc + ".zarviwin-0" + m + "-0123456789abcdef.tmp", doc + ".zarviwin-00" + m + "-0123456789abcdef.tmp-journal"};
    std::ofstream(doc) << "x";
    for (const auto* lista : {&restos, &ajenos})
        for (const std::string& r : *lista)
            std::ofstream(r) << "x";
    // Not a regular file: never removed, whatever its name.
    const std::string fifo = NombreTemporalEscritura(doc, muerto);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(BorrarRestosEscritura(c), 3);
    for (const std::string& r : restos)
        EXPECT_FALSE(fs::exists(r)) << r;
    for (const std::string& r : ajenos)
        EXPECT_TRUE(fs::exists(r)) << r;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::exists(doc));
}

// The names of the writes in progress: beside their target, unmistakable,
// never twice the same.
TEST(BorrarRestosEscritura, LasEscriturasSeguidasEnUnaCarpetaLaMiranUnaVez) {
    const std::string c = NuevaCarpetaPrueba("restos-una-vez");
    const std::string doc = c + "/curso.dat";
    std::ofstream(doc) << "previo";
    const std::string resto = NombreTemporalEscritura(doc, PidTerminado());
    std::ofstream(resto) << "a medias";
    EXPECT_NE(NombreTemporalEscritura(doc), NombreTemporalEscritura(doc));
    EXPECT_EQ(CarpetaDeRuta(NombreTemporalEscritura(doc)), c);

    ConexionSQLite base(NuevaBase("restos-una-vez-base"));
    ASSERT_TRUE(base.Abrir());
    const int antes = RecorridosRestosEscritura();
    for (int k = 0; k < 300; ++k)
        ASSERT_TRUE(EscribirArchivoSeguro(c + "/e" + std::to_string(k), "x"));
    ASSERT_TRUE(base.CopiarA(doc)) << base.UltimoError();
    ASSERT_TRUE(CopiarArchivo(doc, c + "/copia.dat"));
    // The first write took away what the killed one left; none read the folder again.
    EXPECT_FALSE(fs::exists(resto));
    EXPECT_EQ(RecorridosRestosEscritura() - antes, 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(c), fs::directory_iterator()), 302);
}

// A private file (a password) is never written through a link: the link's
// target, a user's file, keeps what it held.
TEST(EscribirArchivoPrivado, UnEnlaceSeRechazaYSuDestinoQuedaIntacto) {
    const std::string c = NuevaCarpetaPrueba("privado-enlace");
    Escribir(c + "/del-usuario.txt", "del usuario");
    fs::create_symlink("del-usuario.txt", c + "/correo.clave");
    std::string motivo;
    EXPECT_FALSE(EscribirArchivoPrivado(c + "/correo.clave", "secreto", &motivo));
    EXPECT_EQ(motivo, "es un enlace simb\xF3lico");
    std::string leido;
    ASSERT_TRUE(LeerArchivo(c + "/del-usuario.txt", leido));
    EXPECT_EQ(leido, "del usuario");
    EXPECT_TRUE(fs::is_symlink(c + "/correo.clave"));
}

TEST(NombreSimple, UnNombreNuncaEsUnaRuta) {
    for (const char* bueno : {"RESPALDO", "copia 2", "a..b", ".oculto", "Ni\xF1o"})
        EXPECT_TRUE(NombreSimple(bueno)) << bueno;
    for (const char* malo : {"", ".", "..", "../../victima", "/tmp/x", "a/b", "a\\b", "a\nb", "a\tb"})
        EXPECT_FALSE(NombreSimple(malo)) << malo;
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
        {"enlace a una FIFO",
         [](const std::string& r) {
             ASSERT_EQ(::mkfifo((r + ".fifo").c_str(), 0600), 0);
             fs::create_symlink("zarviwin.lock.fifo", r);
         },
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
