// Cloud storage without the window: the list reply, the names, the zip
// archives and the download through the stand-ins.

#include "exchange/nube.h"
#include "exchange/serviciosweb.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "constructor/zip_entradas.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>

#include <sys/stat.h>

namespace {

std::string Entrada(const std::string& fecha, const std::string& nombre) {
    return fecha + "  -  " + nombre + "<br />";
}

// The header is 10 characters long, and "corta" and the empty reply are shorter than that. The
// rows fix two behaviours: an entry whose name does not end in lower-case ".zip" is skipped and
// reading goes on, whereas a stray byte between entries or a missing "<br />" ends the list,
// keeping what was read before it.
TEST(ListaNube, TablaDeRespuestas) {
    const std::string cabeza = "<html>\n   ";
    const std::string f = "2024-03-01 10:20:30";
    struct Caso {
        std::string respuesta;
        std::vector<std::string> nombres;
    } casos[] = {
        {cabeza + Entrada(f, "curso.zip") + Entrada(f, "notas.txt"), {"curso"}},
        {cabeza + Entrada(f, "a/b/curso 2.zip") + Entrada(f, "otro.ZIP") + Entrada(f, "x.zip"), {"curso 2", "x"}},
        {cabeza + Entrada(f, "uno.zip") + " " + Entrada(f, "dos.zip"), {"uno"}},
        {cabeza + Entrada(f, "uno.zip") + f + "  -  sin-marca.zip", {"uno"}},
        {cabeza + Entrada(f, "uno.zip") + "\xE9" + Entrada(f, "dos.zip"), {"uno"}},
        {cabeza, {}},
        {"corta", {}},
        {"", {}},
    };
    // Each date is compared as well as the name, so a parser that slipped by a character would
    // fail even where the names came out right.
    for (const Caso& c : casos) {
        std::vector<std::string> nombres;
        for (const ArchivoNube& a : LeerListaNube(c.respuesta)) {
            nombres.push_back(a.nombre);
            EXPECT_EQ(a.fecha, f);
        }
        EXPECT_EQ(nombres, c.nombres) << c.respuesta;
    }
    // The list is capped at 20 entries and keeps the first ones: of h0 to h24, the last returned
    // is h19.
    std::string muchas = cabeza;
    for (int i = 0; i < 25; ++i)
        muchas += Entrada(f, "h" + std::to_string(i) + ".zip");
    const auto lista = LeerListaNube(muchas);
    ASSERT_EQ(lista.size(), 20u);
    EXPECT_EQ(lista.back().nombre, "h19");
}

TEST(ListaNube, NombreConAcentosMayusculasYBlancos) {
    std::string plegado;
    // The literal is Latin-1 and is split after \xF1 because a hex escape takes every hex digit
    // that follows, so the "a" of "España" would be read as part of it. The result drops the
    // extension, folds accents and case and turns spaces into underscores.
    EXPECT_EQ(NombreNube("Horario Espa\xF1"
                         "a \xC1vila.dat",
                         &plegado),
              "horario_espana_avila");
    // The second output is only folded: accents go, but capitals, spaces and the extension stay.
    EXPECT_EQ(plegado, "Horario Espana Avila.dat");
    // A folder cannot come through the name.
    EXPECT_EQ(NombreNube("dir/Curso 1"), "dir-curso_1");
}

// Builds an archive with libzip directly, so entry names can be ones that climb out of a folder.
// zip_source_buffer with a last argument of 0 leaves the buffer to the caller, and libzip reads it
// at zip_close; hence each entry is added, the archive closed, the copy deleted and the archive
// reopened for the next. The file name is fixed, so a second call on the same folder replaces the
// earlier archive.
std::string ZipCon(const std::string& carpeta, const std::vector<std::pair<std::string, std::string>>& entradas) {
    const std::string ruta = UnirRuta(carpeta, "prueba.zip");
    int e = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    for (const auto& [nombre, datos] : entradas) {
        auto* copia = new std::string(datos);
        zip_source_t* s = zip_source_buffer(z, copia->data(), copia->size(), 0);
        zip_file_add(z, nombre.c_str(), s, ZIP_FL_OVERWRITE);
        zip_close(z);
        delete copia;
        z = zip_open(ruta.c_str(), 0, &e);
    }
    zip_close(z);
    return ruta;
}

TEST(ZipNube, IdaYVueltaYUnaEntradaQueSaleDeLaCarpetaSeRechaza) {
    const std::string origen = NuevaCarpetaPrueba("zip-origen");
    const std::string destino = NuevaCarpetaPrueba("zip-destino");
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(origen, "curso.dat"), "datos"));
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(origen, "curso.cfg"), "ajustes"));
    std::string error;
    const std::string zip = UnirRuta(origen, "curso.zip");
    ASSERT_TRUE(CrearZipNube(zip, {UnirRuta(origen, "curso.dat"), UnirRuta(origen, "curso.cfg")}, error)) << error;
    std::vector<std::string> extraidos;
    ASSERT_TRUE(ExtraerZipNube(zip, destino, extraidos, error)) << error;
    // Both files were packed by full path but come out directly under the destination, as the read
    // of curso.cfg below confirms.
    EXPECT_EQ(extraidos.size(), 2u);
    std::string t;
    ASSERT_TRUE(LeerArchivo(UnirRuta(destino, "curso.cfg"), t));
    EXPECT_EQ(t, "ajustes");

    // A parent step, a subfolder, an absolute path and the bare parent name: an entry has to be a
    // plain file name.
    for (const char* malo : {"../x", "sub/x", "/x", ".."}) {
        const std::string vacia = NuevaCarpetaPrueba("zip-malo");
        // The good entry goes first on purpose. If extraction wrote entries as it met them,
        // bueno.dat would already be in the folder when the bad name was found, and the emptiness
        // check would fail.
        const std::string z = ZipCon(origen, {{"bueno.dat", "b"}, {malo, "fuera"}});
        EXPECT_FALSE(ExtraerZipNube(z, vacia, extraidos, error)) << malo;
        EXPECT_TRUE(std::filesystem::is_empty(vacia)) << malo;
        EXPECT_FALSE(ExisteArchivo(UnirRuta(origen, "x"))) << malo;
    }
}

// An entry that would inflate past the bound is refused before it is
// inflated, and an entry whose name is taken by a FIFO in the folder is
// refused with the reason, the FIFO left as it was.
TEST(ZipNube, UnaEntradaEnormeOSobreUnaFifoSeRechaza) {
    const std::string origen = NuevaCarpetaPrueba("zip-enorme");
    std::vector<std::string> extraidos;
    std::string error;
    {
        const std::string vacia = NuevaCarpetaPrueba("zip-enorme-destino");
        // The second entry is one byte over the limit, and the small one before it must not be
        // left behind either.
        const std::string z =
            ZipCon(origen, {{"curso.cfg", "a"}, {"curso.dat", std::string(LimiteEntradaNube + 1, '\0')}});
        // Zeros compress to almost nothing, so the archive is under a hundredth of the limit. A
        // check on the size of the archive file alone would let it through.
        EXPECT_LT(std::filesystem::file_size(z), LimiteEntradaNube / 100);
        EXPECT_FALSE(ExtraerZipNube(z, vacia, extraidos, error));
        EXPECT_NE(error.find("curso.dat del archivo comprimido es demasiado grande"), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(vacia));
    }
    {
        const std::string destino = NuevaCarpetaPrueba("zip-fifo-destino");
        // Opening a FIFO for writing normally waits until somebody reads from it, so extraction
        // that simply opened the existing name would hang here instead of failing.
        ASSERT_EQ(::mkfifo(UnirRuta(destino, "curso.dat").c_str(), 0600), 0);
        const std::string z = ZipCon(origen, {{"curso.dat", "datos"}});
        EXPECT_FALSE(ExtraerZipNube(z, destino, extraidos, error));
        EXPECT_NE(error.find("es una FIFO"), std::string::npos) << error;
        // The name must still be a FIFO, neither deleted nor replaced by a regular file.
        EXPECT_TRUE(std::filesystem::is_fifo(UnirRuta(destino, "curso.dat")));
    }
}

// Every entry of the archive at `ruta` claims `tamano` bytes, in its local
// header and in the central directory.
void MentirTamanos(const std::string& ruta, std::uint32_t tamano) {
    std::string z;
    ASSERT_TRUE(LeerArchivo(ruta, z));
    // Writes the size as four little-endian bytes, the order zip headers use: 10 becomes 0A 00 00
    // 00.
    auto poner = [&](std::size_t p) {
        for (int k = 0; k < 4; ++k)
            z[p + k] = static_cast<char>((tamano >> (8 * k)) & 0xFF);
    };
    // A central directory header has 46 fixed bytes, so stopping there keeps both writes inside
    // the string.
    for (std::size_t p = 0; p + 46 <= z.size(); ++p) {
        // The uncompressed size sits at offset 22 of a local header and at 24 of a central one.
        // Both are changed so that they agree; the compressed sizes and the checksums are left as
        // they were.
        if (z.compare(p, 4, "PK\x03\x04") == 0) poner(p + 22);
        if (z.compare(p, 4, "PK\x01\x02") == 0) poner(p + 24);
    }
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, z));
}

// Entries that claim a few bytes each and inflate to far more: what they
// inflate to, all together, is bounded; the archive is refused with a
// message and nothing is written.
TEST(ZipNube, EntradasQueMientenSobreSuTamanoNoPasanDelLimiteEntreTodas) {
    const std::string origen = NuevaCarpetaPrueba("zip-mentira");
    const std::string destino = NuevaCarpetaPrueba("zip-mentira-destino");
    std::vector<std::pair<std::string, std::string>> entradas;
    // Six entries of 300000 bytes make 1800000 in all. Against the bound of 1000000 passed below,
    // the fourth one crosses it at 1200000, while the claimed sizes add up to just 60.
    for (int k = 0; k < 6; ++k)
        entradas.emplace_back("e" + std::to_string(k) + ".dat", std::string(300000, static_cast<char>('a' + k)));
    const std::string z = ZipCon(origen, entradas);
    // An ASSERT inside a helper returns from the helper alone; this wrapper stops the test too, so
    // it never goes on with an unpatched archive.
    ASSERT_NO_FATAL_FAILURE(MentirTamanos(z, 10));
    std::vector<std::string> extraidos;
    std::string error;
    // Each entry alone is within the bound; the six are not.
    EXPECT_FALSE(ExtraerZipNube(z, destino, extraidos, error, 1000000));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(extraidos.empty());
    EXPECT_TRUE(std::filesystem::is_empty(destino));
}

// An archive of `n` tiny stored entries.
std::string ZipDeEntradas(const std::string& carpeta, int n) {
    const std::string z = ZipDeEntradasPequenas(n);
    const std::string ruta = UnirRuta(carpeta, "entradas.zip");
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function that returns void.
    EXPECT_TRUE(EscribirArchivoSeguro(ruta, z));
    return ruta;
}

// An archive of the service holds a document and its settings: one of many
// entries, however small, is refused by its count before anything is read
// or written, with the bound in the message.
TEST(ZipNube, MasEntradasDeLasQueCabenSeRechazanDiciendoElLimite) {
    const std::string origen = NuevaCarpetaPrueba("zip-entradas");
    // The limit itself must pass and one more must fail, which pins the comparison; 20000 shows
    // that the message gives the real count and not merely the first one over.
    for (const int n : {MaxEntradasNube, MaxEntradasNube + 1, 20000}) {
        SCOPED_TRACE(n);
        const std::string destino = NuevaCarpetaPrueba("zip-entradas-destino");
        std::vector<std::string> extraidos;
        std::string error;
        const bool cabe = n <= MaxEntradasNube;
        EXPECT_EQ(ExtraerZipNube(ZipDeEntradas(origen, n), destino, extraidos, error), cabe) << error;
        EXPECT_EQ(extraidos.size(), cabe ? static_cast<std::size_t>(n) : 0u);
        // An accepted archive has no message to compare and its folder is not empty, so the
        // remaining checks are for refusals.
        if (cabe) continue;
        EXPECT_EQ(error, "El archivo comprimido tiene " + std::to_string(n) + " entradas y Zarviwin admite " +
                             std::to_string(MaxEntradasNube) + " como mucho");
        EXPECT_TRUE(std::filesystem::is_empty(destino));
    }
}

// A password file others may read is still used, and said once.
TEST(ServiciosWeb, ClavesQueOtrosPuedenLeerSeAvisanUnaVez) {
    std::error_code ec;
    std::filesystem::create_directories(CarpetaConfiguracion(), ec);
    const std::string ruta = RutaClavesServicios();
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "[Claves]\nClaveServicio=secreta\n"));
    // Read permission for the group or for others is enough to warn: 0640 and 0604 have one each,
    // 0644 both, and 0600 and 0400 neither.
    const struct {
        mode_t modo;
        bool aviso;
    } casos[] = {{0644, true}, {0604, true}, {0640, true}, {0600, false}, {0400, false}};
    std::size_t avisos = 0;
    for (const auto& c : casos) {
        // The trace prints the mode in decimal, so 0644 shows as 420.
        SCOPED_TRACE(c.modo);
        // The warning is given once until it is forgotten, so without this the second and third
        // modes would pass in silence.
        OlvidarAvisoClavesServicios();
        ASSERT_EQ(::chmod(ruta.c_str(), c.modo), 0);
        if (c.aviso)
            InterfazDePrueba().Esperar("Otros usuarios pueden leer el archivo de contrase\u00f1as " + ruta +
                                       ". Haga que solo usted pueda leerlo");
        // The settings are read twice for each mode, yet the count below grows by one at most: the
        // second read must not repeat the warning.
        EXPECT_EQ(LeerServiciosWeb().http.clave, "secreta");
        EXPECT_EQ(LeerServiciosWeb().ftpNube.clave, "");
        avisos += c.aviso;
        // Messages pile up over the whole loop, so the running total is compared, ending at 3.
        EXPECT_EQ(InterfazDePrueba().Mensajes().size(), avisos);
    }
}

TEST(ZipNube, SoloSeAbreUnHorarioYLaCopiaRemotaSigueHastaBorrarla) {
    ServidorFtpPrueba ftp;
    ServidorHttpPrueba http;
    ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", http.Puerto()));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpServicio", ftp.Puerto()));
    ASSERT_TRUE(EscribirAjuste("IdCentro", "C1"));
    const std::string programa = NuevaCarpetaPrueba("programa-nube");
    // The program folder decides where a download lands: the document is expected in its "nube"
    // subfolder.
    std::snprintf(CarpetaPrograma, sizeof CarpetaPrograma, "%s", programa.c_str());
    const std::string origen = NuevaCarpetaPrueba("nube-origen");
    std::string error, documento;
    FalloRed fallo;
    // An archive whose ".dat" is no timetable is extracted but refused.
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(origen, "falso.dat"), "no soy un horario"));
    ASSERT_TRUE(CrearZipNube(UnirRuta(origen, "falso.zip"), {UnirRuta(origen, "falso.dat")}, error));
    std::string bytes;
    ASSERT_TRUE(LeerArchivo(UnirRuta(origen, "falso.zip"), bytes));
    ftp.PonerArchivo("falso.zip", bytes);
    EXPECT_FALSE(BajarDeNube("falso", documento, fallo));
    // A refused document leaves the remote copy in place, so nothing is lost by the failure.
    EXPECT_EQ(ftp.Archivos().count("falso.zip"), 1u);
    // The size is asserted first because the next line indexes the list. The request carries the
    // centre and the file name with ".zip" added.
    ASSERT_EQ(http.Peticiones().size(), 1u);
    EXPECT_EQ(http.Peticiones()[0].ruta, "/clv22/nube/baja.php?cod_centro=C1&fichero=falso.zip");
    // The sample school passes, and the transfer copy goes when asked.
    const std::string muestra = UnirRuta(CarpetaSuministrada(), "ejemplos/instituto.dat");
    ASSERT_TRUE(CrearZipNube(UnirRuta(origen, "instituto.zip"), {muestra}, error)) << error;
    ASSERT_TRUE(LeerArchivo(UnirRuta(origen, "instituto.zip"), bytes));
    ftp.PonerArchivo("instituto.zip", bytes);
    ASSERT_TRUE(BajarDeNube("instituto", documento, fallo)) << fallo.texto;
    EXPECT_EQ(documento, UnirRuta(UnirRuta(programa, "nube"), "instituto.dat"));
    // Downloading and deleting are separate steps: the remote copy outlives a successful download
    // until BorrarTransferenciaNube is called.
    EXPECT_EQ(ftp.Archivos().count("instituto.zip"), 1u);
    ASSERT_TRUE(BorrarTransferenciaNube("instituto", fallo)) << fallo.texto;
    EXPECT_EQ(ftp.Archivos().count("instituto.zip"), 0u);
    EXPECT_FALSE(BajarDeNube("../x", documento, fallo));
}

} // namespace
