// Documents that try to make the program run their code, eat its memory or
// lose the user's work: triggers and views, huge sparse files, a last change
// kept in the journal, paths too long, read-only files, a backup copy that
// cannot be written and names outside Latin-1.

#include "documento_prueba.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "shell/recientes.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using DocumentoHostil = PruebaDocumento;

long long Filas(const std::string& ruta, const std::string& sql) {
    ConexionSQLite con(ruta);
    if (!con.Abrir()) return -1;
    SentenciaSQL s = con.Preparar(sql);
    return s.Siguiente() ? s.Entero(0) : -1;
}

TEST_F(DocumentoHostil, DisparadoresYVistasNoSeEjecutanNiSeGuardan) {
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* rechazo; // null: the document opens
    };
    const Caso casos[] = {
        {"disparador que ignora las sesiones", "CREATE TRIGGER t BEFORE INSERT ON SOL BEGIN SELECT RAISE(IGNORE); END",
         nullptr},
        {"disparador que borra al guardar", "CREATE TRIGGER t AFTER INSERT ON CONFIG BEGIN DELETE FROM Prof; END",
         nullptr},
        {"vista de m\xC3\xA1s", "CREATE VIEW v AS SELECT * FROM SOL", nullptr},
        {"\xC3\xADndice de m\xC3\xA1s", "CREATE INDEX i ON SOL (top)", nullptr},
        {"vista recursiva en lugar de Asig",
         "DROP TABLE Asig; CREATE VIEW Asig AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) "
         "SELECT i AS ID FROM n",
         "Archivo defectuoso"},
        {"vista recursiva en lugar de CONFIG",
         "DROP TABLE CONFIG; CREATE VIEW CONFIG AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) "
         "SELECT i AS nDias, i AS nHoras FROM n",
         "Archivo defectuoso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = Escribir(EscuelaPequena(), "disparadores.dat");
        EjecutarEn(ruta, c.sql);
        if (c.rechazo) {
            InterfazDePrueba().Esperar(c.rechazo);
            EXPECT_FALSE(Abrir(ruta));
            continue;
        }
        ASSERT_TRUE(Abrir(ruta));
        const int sesiones = UltimaSesion + 1;
        const std::string copia = UnirRuta(documentos_, "copia.dat");
        ASSERT_TRUE(SalvarDocumento(copia.c_str()));
        EXPECT_EQ(Filas(copia, "SELECT COUNT(*) FROM SOL"), sesiones);
        EXPECT_EQ(Filas(copia, "SELECT COUNT(*) FROM Prof"), Filas(ruta, "SELECT COUNT(*) FROM Prof"));
        EXPECT_EQ(Filas(copia, "SELECT COUNT(*) FROM sqlite_master WHERE type<>'table'"), 0);
    }
}

TEST_F(DocumentoHostil, UnArchivoEnormeSeRechazaYUnoDispersoSeCopiaSinLeerseEntero) {
    const std::string enorme = Escribir(EscuelaPequena(), "enorme.dat");
    fs::resize_file(enorme, static_cast<std::uintmax_t>(LimiteTamanoDocumento()) + 1);
    InterfazDePrueba().Esperar("demasiado grande");
    EXPECT_FALSE(Abrir(enorme));

    // Bigger than any real document, but what SQLite holds of it is small.
    const std::string disperso = Escribir(EscuelaPequena(), "disperso.dat");
    fs::resize_file(disperso, 512ULL << 20);
    ASSERT_TRUE(Abrir(disperso));
    EXPECT_LT(fs::file_size(UnirRuta(programa_, "zarvis.db")), 64ULL << 20);
}

TEST_F(DocumentoHostil, ElUltimoCambioGuardadoEnElDiarioSeAbreYElDocumentoNoSeToca) {
    const std::string origen = Escribir(EscuelaPequena(), "origen.dat");
    const std::string ruta = UnirRuta(documentos_, "diario.dat");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(origen.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE comentar SET texto='cambio del diario'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Copied while the change is still in the journal, as a program that died would leave it.
        fs::copy_file(origen, ruta);
        fs::copy_file(origen + "-wal", ruta + "-wal");
        sqlite3_close(db);
    }
    const std::string antes = LeerBytes(ruta), diarioAntes = LeerBytes(ruta + "-wal");
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_STREQ(ComentarioSolucion, "cambio del diario");
    EXPECT_EQ(LeerBytes(ruta), antes);
    EXPECT_EQ(LeerBytes(ruta + "-wal"), diarioAntes);
    EXPECT_FALSE(fs::exists(ruta + "-shm"));
}

std::vector<std::string> Contenido(const std::string& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta))
        r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(DocumentoHostil, UnDocumentoEnModoWalSeLeeSinEscribirNadaAlLado) {
    const std::string ruta = Escribir(EscuelaPequena(), "wal.dat");
    EjecutarEn(ruta, "PRAGMA journal_mode=WAL");
    const std::vector<std::string> antes = Contenido(documentos_);
    const std::string bytes = LeerBytes(ruta);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(Contenido(documentos_), antes);
    EXPECT_EQ(LeerBytes(ruta), bytes);
}

TEST_F(DocumentoHostil, UnDiarioQueNoEsUnArchivoNormalRechazaElDocumentoEnSeguida) {
    for (const char* resto : {"-journal", "-wal", "-shm"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(resto) + (fifo ? " FIFO" : " enlace a una FIFO"));
            const std::string ruta = Escribir(EscuelaPequena(), "diario.dat");
            const std::string lateral = ruta + resto;
            if (fifo) {
                ASSERT_EQ(::mkfifo(lateral.c_str(), 0600), 0);
            } else {
                ASSERT_EQ(::mkfifo((lateral + ".fifo").c_str(), 0600), 0);
                fs::create_symlink(fs::path(lateral).filename().string() + ".fifo", lateral);
            }
            InterfazDePrueba().Esperar(std::string("diario.dat") + resto + " no es un archivo normal");
            EXPECT_FALSE(Abrir(ruta));
            EXPECT_EQ(DatosCargados, 0);
            fs::remove(lateral);
            fs::remove(lateral + ".fifo");
            fs::remove(ruta);
        }
    }
}

// The program's tables, each with its definition, as the empty working copy has them.
std::vector<std::string> Definiciones(const std::string& ruta) {
    std::vector<std::string> r;
    ConexionSQLite con(ruta);
    if (!con.Abrir()) return r;
    SentenciaSQL s = con.Preparar("SELECT name, sql FROM sqlite_master ORDER BY name");
    while (s.Siguiente())
        r.push_back(s.Texto(0) + ": " + s.Texto(1));
    return r;
}

TEST_F(DocumentoHostil, LasDefinicionesDeLasTablasSonLasDelProgramaNoLasDelDocumento) {
    const std::string ruta = Escribir(EscuelaPequena(), "definiciones.dat");
    // Every row a save writes would take a default of 200 KB.
    EjecutarEn(ruta, "CREATE TABLE SOL2 (top INTEGER, sesion BLOB, pad BLOB DEFAULT (zeroblob(200000)));"
                     "INSERT INTO SOL2 (top, sesion, pad) SELECT top, sesion, NULL FROM SOL;"
                     "DROP TABLE SOL; ALTER TABLE SOL2 RENAME TO SOL;"
                     "CREATE TABLE Prof2 AS SELECT *, 1 AS extra FROM Prof; DROP TABLE Prof;"
                     "ALTER TABLE Prof2 RENAME TO Prof;"
                     "CREATE TABLE Ajena (x TEXT DEFAULT (zeroblob(200000)))");
    const long long tamano = static_cast<long long>(fs::file_size(ruta));
    InterfazDePrueba().Esperar("no conoce; no se leen ni se guardan:\nAjena, Prof.extra, SOL.pad");
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_GT(UltimaSesion, 0);
    const std::string copia = UnirRuta(documentos_, "copia.dat");
    ASSERT_TRUE(SalvarDocumento(copia.c_str()));
    EXPECT_LT(static_cast<long long>(fs::file_size(copia)), 2 * tamano);
    EXPECT_EQ(Definiciones(copia), Definiciones(Plantilla()));
    // What both know is read and written back as the sound document's is.
    const std::string sano = UnirRuta(documentos_, "sano-copia.dat");
    ASSERT_TRUE(Abrir(Escribir(EscuelaPequena(), "sano.dat")));
    ASSERT_TRUE(SalvarDocumento(sano.c_str()));
    EXPECT_EQ(VolcarBase(copia), VolcarBase(sano));
}

// However long, a path is taken whole; one longer than the system takes is
// refused, never cut to the name of something else.
TEST_F(DocumentoHostil, UnaRutaQueNoCabeSeRechazaEnVezDeCortarse) {
    std::string carpeta = documentos_;
    while (carpeta.size() < 300)
        carpeta += "/carpeta-de-nombre-bastante-largo";
    fs::create_directories(carpeta);
    const std::string larga = carpeta + "/horario.dat";
    ASSERT_TRUE(fs::copy_file(Escribir(EscuelaPequena(), "horario.dat"), larga));
    AbrirDocumentoReciente(larga);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(RutaDocumento, larga);

    const std::string demasiado = carpeta + "/" + std::string(PATH_MAX, 'x') + ".dat";
    InterfazDePrueba().Esperar("demasiado largo");
    EXPECT_FALSE(Abrir(demasiado));
    EXPECT_EQ(RutaDocumento, "");
    InterfazDePrueba().Esperar("Imposible abrir");
    AbrirDocumentoReciente(demasiado);
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(RutaDocumento, "");
}

// Every name the system takes is saved, its ".BAK" and its backup too,
// through temporary names that fit; a name or a path that cannot be is
// refused in Spanish before anything is written, and a sound document at the
// longest path the system takes opens: nothing calls it damaged.
TEST_F(DocumentoHostil, LosNombresYRutasLargosSeSalvanOSeRechazanEnCastellano) {
    for (const std::size_t largo : {213u, 230u, 255u}) {
        SCOPED_TRACE(largo);
        const std::string ruta = UnirRuta(documentos_, std::string(largo - 4, 'h') + ".dat");
        fs::rename(Escribir(EscuelaPequena(), "corto.dat"), ruta);
        ASSERT_TRUE(Abrir(ruta));
        ASSERT_TRUE(SalvarDocumento());
        EXPECT_TRUE(fs::is_regular_file(UnirRuta(documentos_, std::string(largo - 4, 'h') + ".BAK")));
        ASSERT_TRUE(Abrir(ruta));
        EXPECT_EQ(RutaDocumento, ruta);
        fs::remove(ruta);
    }
    for (const auto& e : fs::directory_iterator(documentos_))
        EXPECT_EQ(e.path().filename().string().find("zarviwin-"), std::string::npos) << e.path();

    // The backup under a long name, and one whose file name cannot be.
    const std::string curso = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(curso));
    NombreRespaldo = std::string(251, 'r');
    EXPECT_TRUE(SalvarCopiaRespaldo(UnirRuta(programa_, NombreRespaldo + ".DAT")));
    NombreRespaldo = std::string(252, 'r');
    InterfazDePrueba().Esperar("El nombre del archivo es demasiado largo.");
    EXPECT_FALSE(SalvarCopiaRespaldo(UnirRuta(programa_, NombreRespaldo + ".DAT")));
    NombreRespaldo = "RESPALDO";

    // A sound document at the longest path the system takes.
    std::string carpeta = documentos_;
    const std::string archivo = "/horario.dat";
    // Folders of "/" and up to 200 letters, none left of one byte.
    for (std::size_t falta = PATH_MAX - 1 - carpeta.size() - archivo.size(); falta > 0;) {
        std::size_t parte = std::min<std::size_t>(201, falta);
        if (falta - parte == 1) --parte;
        carpeta += "/" + std::string(parte - 1, 'c');
        falta -= parte;
    }
    ASSERT_TRUE(fs::create_directories(carpeta));
    const std::string larga = carpeta + archivo;
    ASSERT_EQ(larga.size(), static_cast<std::size_t>(PATH_MAX - 1));
    ASSERT_TRUE(fs::copy_file(curso, larga));
    ASSERT_TRUE(Abrir(larga));
    EXPECT_EQ(RutaDocumento, larga);
    InterfazDePrueba().Esperar("No se ha podido salvar el horario en " + larga +
                               ".\nLa ruta del archivo es demasiado larga.");
    EXPECT_FALSE(SalvarDocumento());
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
}

TEST_F(DocumentoHostil, UnDocumentoDeSoloLecturaNoSeSobrescribe) {
    const std::string ruta = Escribir(EscuelaPequena(), "lectura.dat");
    ASSERT_TRUE(Abrir(ruta));
    ::chmod(ruta.c_str(), 0444);
    const std::string antes = LeerBytes(ruta);
    InterfazDePrueba().Esperar("lectura");
    EXPECT_FALSE(SalvarDocumento());
    EXPECT_EQ(LeerBytes(ruta), antes);
    struct stat st {};
    ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ::chmod(ruta.c_str(), 0644);
}

TEST_F(DocumentoHostil, UnaCopiaBakQueNoSePuedeEscribirNoQuedaAntigua) {
    const std::string ruta = Escribir(EscuelaPequena(), "bak.dat");
    const std::string bak = UnirRuta(documentos_, "bak.BAK");
    ASSERT_TRUE(EscribirArchivoSeguro(bak, "copia de un guardado anterior"));
    ASSERT_TRUE(Abrir(ruta));
    // The new copy is written through a temporary file beside it: taken away
    // before its rename, the write fails.
    AntesDelRenombrado = [&](const std::string& destino) {
        if (destino != bak) return;
        for (const auto& e : fs::directory_iterator(documentos_))
            if (e.path().filename().string().rfind("bak.BAK.zarviwin-", 0) == 0) fs::remove(e.path());
    };
    InterfazDePrueba().Esperar("No se ha podido escribir la copia");
    EXPECT_TRUE(SalvarDocumento());
    AntesDelRenombrado = nullptr;
    EXPECT_FALSE(fs::exists(bak));
}

TEST_F(DocumentoHostil, LosTextosQueNoCabenEnLatin1SeAvisan) {
    const std::string ruta = Escribir(EscuelaPequena(), "latin.dat");
    EjecutarEn(ruta, "UPDATE Prof SET NOMBRE='Zo\xC3\xAB \xE2\x82\xAC\xE2\x82\xAC' WHERE ABREV='SOF'");
    InterfazDePrueba().Esperar("no puede representar (2)");
    ASSERT_TRUE(Abrir(ruta));
}

} // namespace
