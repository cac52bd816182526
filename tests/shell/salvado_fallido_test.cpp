// A save that fails half-way: an SQLite file layer whose writes into one
// folder fail once a number of bytes has been written.

#include "documento_prueba.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The default file layer, wrapped: files under `carpeta` accept `limite`
// bytes in all, then every write fails as a full disk would.
struct EscrituraFallida {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs capa{};
    static inline sqlite3_io_methods metodos{};
    static inline std::string carpeta;
    static inline long long limite = 0;
    static inline long long escrito = 0;

    struct Archivo {
        sqlite3_file base;
        bool vigilado;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static Archivo* De(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f); }

    static int Abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
        Archivo* a = De(f);
        a->base.pMethods = nullptr;
        a->vigilado = nombre && std::strncmp(nombre, carpeta.c_str(), carpeta.size()) == 0;
        const int rc = real->xOpen(real, nombre, a->real(), flags, salida);
        if (rc == SQLITE_OK && a->real()->pMethods) a->base.pMethods = &metodos;
        return rc;
    }
    static int Escribir(sqlite3_file* f, const void* datos, int n, sqlite3_int64 desde) {
        Archivo* a = De(f);
        if (a->vigilado) {
            if (escrito + n > limite) return SQLITE_IOERR_WRITE;
            escrito += n;
        }
        return a->real()->pMethods->xWrite(a->real(), datos, n, desde);
    }

    EscrituraFallida(const std::string& vigilada, long long bytes) {
        carpeta = vigilada;
        limite = bytes;
        escrito = 0;
        real = sqlite3_vfs_find(nullptr);
        capa = *real;
        capa.zName = "escritura-fallida";
        capa.szOsFile = static_cast<int>(sizeof(Archivo)) + real->szOsFile;
        capa.xOpen = Abrir;
        // Version 1 methods: no shared memory or memory mapping, so every write passes here.
        metodos = sqlite3_io_methods{};
        metodos.iVersion = 1;
        metodos.xClose = [](sqlite3_file* f) {
            const int rc = De(f)->real()->pMethods->xClose(De(f)->real());
            f->pMethods = nullptr;
            return rc;
        };
        metodos.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return De(f)->real()->pMethods->xRead(De(f)->real(), d, n, o);
        };
        metodos.xWrite = Escribir;
        metodos.xTruncate = [](sqlite3_file* f, sqlite3_int64 t) {
            return De(f)->real()->pMethods->xTruncate(De(f)->real(), t);
        };
        metodos.xSync = [](sqlite3_file* f, int fl) { return De(f)->real()->pMethods->xSync(De(f)->real(), fl); };
        metodos.xFileSize = [](sqlite3_file* f, sqlite3_int64* t) {
            return De(f)->real()->pMethods->xFileSize(De(f)->real(), t);
        };
        metodos.xLock = [](sqlite3_file* f, int l) { return De(f)->real()->pMethods->xLock(De(f)->real(), l); };
        metodos.xUnlock = [](sqlite3_file* f, int l) { return De(f)->real()->pMethods->xUnlock(De(f)->real(), l); };
        metodos.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return De(f)->real()->pMethods->xCheckReservedLock(De(f)->real(), r);
        };
        metodos.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return De(f)->real()->pMethods->xFileControl(De(f)->real(), op, a);
        };
        metodos.xSectorSize = [](sqlite3_file* f) { return De(f)->real()->pMethods->xSectorSize(De(f)->real()); };
        metodos.xDeviceCharacteristics = [](sqlite3_file* f) {
            return De(f)->real()->pMethods->xDeviceCharacteristics(De(f)->real());
        };
        sqlite3_vfs_register(&capa, 1);
    }
    ~EscrituraFallida() { sqlite3_vfs_unregister(&capa); }
};

using SalvadoFallido = PruebaDocumento;

TEST_F(SalvadoFallido, UnaEscrituraQueFallaAMitadDejaElDocumentoAnteriorYLoDice) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(ruta));
    ASSERT_TRUE(SalvarDocumento()); // the document and its ".BAK"
    const std::string bak = UnirRuta(documentos_, "curso.BAK");
    const std::string documento = LeerBytes(ruta), copia = LeerBytes(bak);
    const auto tablas = VolcarBase(ruta);

    ComentarioDatos[0] = 'Z';
    DatosModificados = SolucionModificada = 1;
    {
        // Enough for a part of the new copy, never the whole of it.
        EscrituraFallida fallida(documentos_, 8192);
        InterfazDePrueba().Esperar("No se ha podido salvar");
        EXPECT_FALSE(SalvarDocumento());
        EXPECT_GT(EscrituraFallida::escrito, 0);
    }
    EXPECT_EQ(LeerBytes(ruta), documento);
    EXPECT_EQ(LeerBytes(bak), copia);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    for (const auto& entrada : fs::directory_iterator(documentos_))
        EXPECT_TRUE(entrada.path().extension() == ".dat" || entrada.path().extension() == ".BAK" ||
                    entrada.path().extension() == ".CFG")
            << "left behind: " << entrada.path();

    // The previous document is still whole and opens.
    EXPECT_EQ(VolcarBase(ruta), tablas);
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_STREQ(ComentarioDatos, "Datos del curso \xBD");

    // And the save goes through once the disk accepts it again.
    ComentarioDatos[0] = 'Z';
    ASSERT_TRUE(SalvarDocumento());
    ASSERT_TRUE(Abrir(ruta));
    EXPECT_EQ(ComentarioDatos[0], 'Z');
}

// A command that replaces the document does not go on after its save failed.
TEST_F(SalvadoFallido, LaPreguntaDeSalvarDetieneLaOrdenSiElSalvadoFalla) {
    const std::string ruta = Escribir(EscuelaPequena(), "curso.dat");
    ASSERT_TRUE(Abrir(ruta));
    DatosModificados = 1; // a change
    EscrituraFallida fallida(documentos_, 0);
    InterfazDePrueba().Esperar("ha sido modificado", IDYES);
    InterfazDePrueba().Esperar("No se ha podido salvar");
    EXPECT_FALSE(PreguntarSalvarDocumento());
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(std::string(RutaDocumento), ruta);
}

} // namespace
