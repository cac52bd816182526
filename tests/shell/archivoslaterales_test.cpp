// Side files that are not what their names say: a FIFO, a link to a device,
// a folder or a huge sparse file in place of a settings, language or INI
// file is never read, the user is told, and a settings file that could not
// be read is not replaced by the defaults.

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

enum class Clase { Fifo, EnlaceFifo, Carpeta, Enorme };

const struct {
    Clase clase;
    const char* nombre;
    const char* motivo;
} kClases[] = {
    {Clase::Fifo, "FIFO", "no es un archivo normal"},
    {Clase::EnlaceFifo, "enlace a una FIFO", "no es un archivo normal"},
    {Clase::Carpeta, "carpeta", "no es un archivo normal"},
    {Clase::Enorme, "archivo disperso de 3 GiB", "es demasiado grande"},
};

void Crear(Clase c, const std::string& ruta) {
    std::error_code ec;
    fs::remove_all(ruta, ec);
    switch (c) {
    case Clase::Fifo:
        ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
        break;
    case Clase::EnlaceFifo:
        // The FIFO beside it, in the test's folder: never a link into /dev.
        fs::remove(ruta + ".fifo", ec);
        ASSERT_EQ(::mkfifo((ruta + ".fifo").c_str(), 0600), 0);
        fs::create_symlink(fs::path(ruta).filename().string() + ".fifo", ruta);
        break;
    case Clase::Carpeta:
        fs::create_directory(ruta);
        break;
    case Clase::Enorme: {
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 3LL << 30), 0);
        ::close(fd);
        break;
    }
    }
}

// Still the very thing the test put there.
bool Intacto(Clase c, const std::string& ruta) {
    std::error_code ec;
    switch (c) {
    case Clase::Fifo:
        return fs::is_fifo(ruta, ec);
    case Clase::EnlaceFifo:
        return fs::is_symlink(ruta, ec) && fs::is_fifo(ruta, ec);
    case Clase::Carpeta:
        return fs::is_directory(ruta, ec);
    case Clase::Enorme:
        return fs::file_size(ruta, ec) == (3ULL << 30);
    }
    return false;
}

class ArchivosLaterales : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpeta_ = NuevaCarpetaPrueba("laterales");
        CarpetaPrograma = carpeta_;
        RutaDocumento = carpeta_ + "/Instituto.dat";
        LeerConfiguracion(ConfigDefecto);
        actual_ = fs::current_path();
        fs::current_path(carpeta_);
    }
    void TearDown() override {
        fs::current_path(actual_);
        LiberarFuentesConfCeldas();
        CerrarArchivoIdioma();
    }
    std::string carpeta_;
    fs::path actual_;
};

TEST(LeerArchivoRegular, SoloArchivosNormalesYDentroDelLimite) {
    const std::string carpeta = NuevaCarpetaPrueba("regular");
    for (const auto& c : kClases) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = carpeta + "/x";
        Crear(c.clase, ruta);
        std::string datos = "previo";
        const LecturaArchivo r = LeerArchivoRegular(ruta, datos, 1000);
        EXPECT_EQ(MotivoLectura(r), c.motivo);
        EXPECT_EQ(datos, "previo");
        if (c.clase != Clase::Enorme) {
            EXPECT_NE(LeerInicioArchivo(ruta, 20, datos), LecturaArchivo::Leido);
        }
    }
    const std::string normal = carpeta + "/normal";
    ASSERT_TRUE(EscribirArchivoSeguro(normal, std::string(1000, 'a')));
    std::string datos;
    EXPECT_EQ(LeerArchivoRegular(normal, datos, 1000), LecturaArchivo::Leido);
    EXPECT_EQ(datos.size(), 1000u);
    EXPECT_EQ(LeerArchivoRegular(normal, datos, 999), LecturaArchivo::Grande);
    EXPECT_EQ(LeerArchivoRegular(carpeta + "/falta", datos, 10), LecturaArchivo::NoExiste);
    // A link to a regular file is read through.
    fs::create_symlink(normal, carpeta + "/enlace");
    EXPECT_EQ(LeerArchivoRegular(carpeta + "/enlace", datos, 1000), LecturaArchivo::Leido);
}

TEST_F(ArchivosLaterales, SeAvisaSeUsanLosValoresPorDefectoYNoSeSobrescriben) {
    struct Archivo {
        const char* nombre;
        std::function<std::string()> ruta;
        // Reads the file as the program does (the message is expected by then).
        std::function<void()> leer;
        // Writes it as the program does; null for files only read.
        std::function<bool()> escribir;
    };
    const Archivo archivos[] = {
        {"ZARVIWIN.CFG", [] { return RutaConfiguracion(ConfigPrograma); }, [] { LeerConfiguracion(ConfigPrograma); },
         [] { return EscribirConfiguracion(ConfigPrograma); }},
        {"configuración del documento", [] { return RutaConfiguracion(ConfigDocumento); },
         [] { LeerConfiguracion(ConfigDocumento); }, [] { return EscribirConfiguracion(ConfigDocumento); }},
        {"archivo de idioma", [this] { return carpeta_ + "/Catalan"; },
         [this] { AbrirArchivoIdioma(carpeta_ + "/Catalan"); }, nullptr},
        {"zarviwin.ini", [this] { return carpeta_ + "/zarviwin.ini"; },
         [] { EXPECT_EQ(LeerCarpetaDatosIni(), std::string(CarpetaPrograma)); },
         [this] {
             EscribirCarpetaDatosIni("/otra");
             return false;
         }},
    };
    for (const Archivo& a : archivos) {
        for (const auto& c : kClases) {
            SCOPED_TRACE(std::string(a.nombre) + ", " + c.nombre);
            const std::string ruta = a.ruta();
            Crear(c.clase, ruta);
            InterfazDePrueba().Esperar(c.motivo);
            a.leer();
            EXPECT_EQ(nDias, 5);
            if (a.escribir) {
                EXPECT_FALSE(a.escribir());
            }
            EXPECT_TRUE(Intacto(c.clase, ruta));
        }
    }
}

TEST_F(ArchivosLaterales, AjustesDelUsuarioIlegibles) {
    for (const auto& c : kClases) {
        SCOPED_TRACE(c.nombre);
        fs::create_directories(CarpetaConfiguracion());
        Crear(c.clase, RutaAjustesUsuario());
        EXPECT_EQ(LeerAjuste("Idioma", "ninguno"), "ninguno");
        EXPECT_EQ(AjustesIlegibles(), c.motivo);
        EXPECT_FALSE(EscribirAjuste("Idioma", "Catalan"));
        EXPECT_TRUE(Intacto(c.clase, RutaAjustesUsuario()));
    }
    std::error_code ec;
    fs::remove_all(RutaAjustesUsuario(), ec);
    EXPECT_EQ(AjustesIlegibles(), "");
}

} // namespace
