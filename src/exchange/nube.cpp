/*
 * Keeps documents in the cloud as zip archives, using an HTTP service for the list and the
 * requests and an FTP server for the files themselves. Saving writes a local copy, packs it,
 * uploads it and then registers it; fetching asks for the archive, downloads it, extracts it and
 * checks the document. Each step runs only if the one before succeeded, and the failure that
 * stopped the chain reaches the caller in `error`. Saving borrows the global document path and
 * modified flags for a moment, so they must be put back before it returns.
 */
#include "exchange/nube.h"

#include "exchange/red.h"
#include "exchange/serviciosweb.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr std::size_t SaltoInicial = 10, LargoFecha = 19, Ignorados = 5, LargoMarca = 6;

// Discarding closes an archive without writing its changes, so every early return drops a
// half-built zip. After a successful zip_close the handle no longer exists and must be released
// from the pointer first.
struct CerrarZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, CerrarZip>;

// What the zip library's error means, in Spanish, with its code in brackets
// (and the system's reason where the library had one).
std::string ErrorZip(const zip_error_t& e) {
    const int codigo = zip_error_code_zip(&e);
    std::string t;
    switch (codigo) {
    case ZIP_ER_NOZIP:
        t = "no es un archivo zip";
        break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_EOF:
        // The literal is split because a hex escape takes every hex digit that follows: "\xF1ado"
        // would read the "a" and the "d" as part of the character.
        t = "el archivo zip est\xE1 da\xF1"
            "ado";
        break;
    case ZIP_ER_MULTIDISK:
        t = "el archivo zip est\xE1 partido en varios discos";
        break;
    case ZIP_ER_COMPNOTSUPP:
        t = "el archivo zip est\xE1 comprimido con un m\xE9todo que Zarviwin no admite";
        break;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        t = "el archivo zip est\xE1 cifrado";
        break;
    case ZIP_ER_NOENT:
        t = "no existe el archivo";
        break;
    case ZIP_ER_EXISTS:
        t = "el archivo ya existe";
        break;
    case ZIP_ER_MEMORY:
        t = "no hay memoria suficiente";
        break;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        t = "no se puede leer el archivo";
        break;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        t = "no se puede escribir el archivo";
        break;
    default:
        t = "error de la biblioteca zip";
    }
    // The system code is an errno value only for ZIP_ET_SYS; for other types the number has
    // another meaning and must not go to TextoErrorSistema.
    if (zip_error_system_type(&e) == ZIP_ET_SYS && zip_error_code_system(&e) != 0)
        t += ", " + TextoErrorSistema(zip_error_code_system(&e));
    return t +
           " (c\xF3"
           "digo de libzip " +
           std::to_string(codigo) + ")";
}
// The archive named, so that the user knows which file the reason is of:
// the library's error code of a failed open, or the archive's last error.
std::string ErrorZip(const std::string& zip, int codigo) {
    // For system errors the library picks up errno here, so nothing that could change errno should
    // run between the failed open and this call.
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    std::string t = ErrorZip(e);
    zip_error_fini(&e);
    return TextoDeRuta(NombreDeRuta(zip)) + ": " + t;
}
// Reads the error stored in the handle, so it must be called while the archive is still open.
std::string ErrorZip(const std::string& zip, zip_t* z) {
    return TextoDeRuta(NombreDeRuta(zip)) + ": " + ErrorZip(*zip_get_error(z));
}

// Accepts only a name that stays in the folder it is joined to: "a/b", "..\\x" and ".." are
// refused. An embedded NUL is refused too, since c_str() would cut the name there and address
// another file.
bool EsNombreSimple(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

// The local files of the cloud's name (text) as the file system spells them.
std::string Archivo(const std::string& nombre, const char* extension) {
    return UnirRuta(CarpetaNube(), RutaDeTexto(nombre) + extension);
}

} // namespace

// Walks the reply by position and stops without an error at the first entry that does not fit,
// returning what it has found. With p at 10 the date takes 10 to 28 and the name starts at 34; for
// "curso01.zip" the mark is at 45 and the next entry at 51.
std::vector<ArchivoNube> LeerListaNube(std::string_view r) {
    std::vector<ArchivoNube> lista;
    std::size_t p = SaltoInicial;
    while (p < r.size()) {
        const unsigned char c = static_cast<unsigned char>(r[p]);
        if (c < '0' || c >= 128 || p + LargoFecha + Ignorados > r.size()) break;
        const std::size_t inicio = p + LargoFecha + Ignorados;
        const std::size_t marca = r.find("<br", inicio);
        if (marca == std::string_view::npos) break;
        std::string nombre(r.substr(inicio, marca - inicio));
        const auto barra = nombre.find_last_of("/\\");
        if (barra != std::string::npos) nombre.erase(0, barra + 1);
        // The name must be longer than ".zip" itself, and the comparison is case-sensitive. Once
        // the list is full the walk goes on but adds nothing.
        if (nombre.size() > 4 && nombre.compare(nombre.size() - 4, 4, ".zip") == 0 &&
            lista.size() < static_cast<std::size_t>(MaxArchivosNube))
            lista.push_back({nombre.substr(0, nombre.size() - 4), std::string(r.substr(p, LargoFecha))});
        p = marca + LargoMarca;
    }
    return lista;
}

// "Mi Horario.dat" becomes "mi_horario", while `plegado` still receives "Mi Horario.dat".
std::string NombreNube(const std::string& texto, std::string* plegado) {
    std::string t = texto;
    QuitaAcentos(t.data());
    // The folding works on the buffer as a C string, so the length is taken again from the
    // terminator in case the text became shorter.
    t.resize(std::strlen(t.c_str()));
    if (plegado) *plegado = t;
    for (char& c : t)
        c = c == ' ' ? '_' : MinusculaLatin1(c);
    return NombreDeRuta(RutaSinExtension(t));
}

std::string CarpetaNube() {
    return UnirRuta(CarpetaPrograma, "nube");
}

bool CrearZipNube(const std::string& zip, const std::vector<std::string>& archivos, std::string& error) {
    std::error_code ec;
    // ZIP_EXCL makes the open fail if the file exists, so an archive left by an earlier save has
    // to go first.
    std::filesystem::remove(zip, ec);
    int codigo = 0;
    Zip z(zip_open(zip.c_str(), ZIP_CREATE | ZIP_EXCL, &codigo));
    if (!z) return error = ErrorZip(zip, codigo), false;
    for (const std::string& a : archivos) {
        // Offset 0 and length -1 mean the whole file. The contents are read only by zip_close, so
        // the files must stay in place until then.
        zip_source_t* fuente = zip_source_file(z.get(), a.c_str(), 0, -1);
        if (!fuente || zip_file_add(z.get(), NombreDeRuta(a).c_str(), fuente, ZIP_FL_OVERWRITE) < 0) {
            // The archive takes ownership of the source only when adding succeeds; after a failure
            // it must be freed here.
            if (fuente) zip_source_free(fuente);
            return error = ErrorZip(zip, z.get()), false;
        }
    }
    // This call writes the archive. If it fails the handle stays valid, so its error can still be
    // read and the smart pointer discards it.
    if (zip_close(z.get()) != 0) return error = ErrorZip(zip, z.get()), false;
    (void)z.release();
    return true;
}

// Makes three passes: names and declared sizes, inflation into memory, and writing. `extraidos`
// lists the files written, so after a write error it still names those that came before.
bool ExtraerZipNube(const std::string& zip, const std::string& carpeta, std::vector<std::string>& extraidos,
                    std::string& error, unsigned long long limite) {
    extraidos.clear();
    int codigo = 0;
    Zip z(zip_open(zip.c_str(), ZIP_RDONLY, &codigo));
    if (!z) return error = ErrorZip(zip, codigo), false;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    if (n < 0) return error = ErrorZip(zip, z.get()), false;
    if (n > MaxEntradasNube)
        return error = "El archivo comprimido tiene " + std::to_string(n) + " entradas y Zarviwin admite " +
                       std::to_string(MaxEntradasNube) + " como mucho",
               false;
    const std::string demasiado = "El archivo comprimido es demasiado grande";
    // Every entry is looked at before anything is written.
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return error = ErrorZip(zip, z.get()), false;
        if (!EsNombreSimple(st.name)) return error = "Entrada no permitida: " + TextoDeRuta(st.name), false;
        // Bounded before anything is inflated: an entry of gigabytes of zeros is a few megabytes packed.
        if (st.size > limite)
            return error = "La entrada " + TextoDeRuta(st.name) + " del archivo comprimido es demasiado grande", false;
        total += st.size;
        if (total > limite) return error = demasiado, false;
    }
    // The sizes the entries declare may lie: what they inflate to, all
    // together, is bounded as it comes, and nothing is written before the
    // whole archive has inflated within the bound.
    std::vector<std::pair<std::string, std::string>> entradas;
    unsigned long long inflados = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nombre = zip_get_name(z.get(), i, 0);
        // Declared after the archive handle, so the entry is closed before the archive on every
        // return.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(z.get(), i, 0), zip_fclose);
        if (!nombre || !f) return error = ErrorZip(zip, z.get()), false;
        std::string datos;
        char buf[65536];
        zip_int64_t leidos = 0;
        while ((leidos = zip_fread(f.get(), buf, sizeof buf)) > 0) {
            inflados += static_cast<unsigned long long>(leidos);
            // Counted before appending and over all entries together, so the data held in memory
            // never exceeds `limite`.
            if (inflados > limite) return error = demasiado, false;
            datos.append(buf, static_cast<std::size_t>(leidos));
        }
        // A negative count is a read error, while 0 is the normal end of the entry.
        if (leidos < 0)
            return error = "La entrada " + TextoDeRuta(nombre) +
                           " del archivo comprimido est\xE1 da\xF1"
                           "ada: " +
                           ErrorZip(*zip_file_get_error(f.get())),
                   false;
        entradas.emplace_back(UnirRuta(carpeta, nombre), std::move(datos));
    }
    for (const auto& [destino, datos] : entradas) {
        if (std::string motivo; !EscribirArchivoSeguro(destino, datos, &motivo))
            return error = "No se puede escribir " + TextoDeRuta(destino) + ": " + motivo, false;
        extraidos.push_back(destino);
    }
    return true;
}

// The cheap tests come first, so SQLite opens only a file whose size and first 16 bytes already
// fit.
bool ComprobarDocumentoNube(const std::string& ruta, std::string& error) {
    std::string inicio;
    const LecturaArchivo r = LeerInicioArchivo(ruta, 16, inicio);
    if (r != LecturaArchivo::Leido) return error = MotivoLectura(r), false;
    std::error_code ec;
    const auto tamano = std::filesystem::file_size(ruta, ec);
    if (ec || static_cast<long long>(tamano) > LimiteTamanoDocumento())
        return error = "El archivo no es un horario", false;
    // The length is given explicitly because the SQLite header ends in a NUL, which a plain C
    // string would lose; the comparison needs all 16 bytes.
    if (inicio != std::string("SQLite format 3\0", 16)) return error = "El archivo no es un horario", false;
    ConexionSQLite con(ruta);
    const bool ok = con.Abrir(false) && con.ExisteTabla("CONFIG") && con.ExisteTabla("Prof") && con.ExisteTabla("Asig");
    con.Cerrar();
    if (!ok) error = "El archivo no es un horario";
    return ok;
}

bool ListarNube(std::vector<ArchivoNube>& archivos, FalloRed& error) {
    std::string respuesta;
    if (!PeticionPost(LeerServiciosWeb().http, PeticionListaNube(CodigoCentro()), &respuesta, error)) return false;
    archivos = LeerListaNube(respuesta);
    return true;
}

// Saves through the ordinary SalvarDocumento by pointing RutaDocumento at the cloud copy for the
// length of the call. The path is restored before the result is looked at, so a failed save leaves
// it right as well.
bool SalvarEnNube(const std::string& nombre, FalloRed& error) {
    if (!EsNombreSimple(nombre)) return error = {"Nombre no v\xE1lido"}, false;
    std::error_code ec;
    std::filesystem::create_directories(CarpetaNube(), ec);
    const std::string dat = Archivo(nombre, ".dat");
    const std::string anterior = RutaDocumento;
    // The save clears the modified flags; only the cloud copy got the
    // changes, so the document on disk still lacks them.
    const unsigned char datosModificados = DatosModificados, solucionModificada = SolucionModificada;
    RutaDocumento = dat;
    const bool salvado = SalvarDocumento();
    RutaDocumento = anterior;
    // If the open document is itself the cloud copy, the save did reach it and the cleared flags
    // are correct. A path that does not exist compares as different, which puts the flags back.
    if (!std::filesystem::equivalent(dat, anterior, ec)) {
        DatosModificados = datosModificados;
        SolucionModificada = solucionModificada;
    }
    // The save told its own failure.
    if (!salvado) return error = {}, false;
    const std::string zip = Archivo(nombre, ".zip");
    std::vector<std::string> archivos{dat};
    const std::string cfg = BuscarConExtension(UnirRuta(CarpetaNube(), RutaDeTexto(nombre)), ".cfg");
    if (ExisteArchivo(cfg)) archivos.push_back(cfg);
    const ServiciosWeb s = LeerServiciosWeb();
    std::string motivo;
    const bool empacado = CrearZipNube(zip, archivos, motivo);
    if (!empacado) error = {motivo};
    // The upload comes before the request that registers it, so the service is not told of a file
    // that never arrived. `error` keeps the reason of the first step that failed.
    const bool subido = empacado && SubirFtp(s.ftpNube, "", zip, nombre + ".zip", error) &&
                        PeticionPost(s.http, PeticionSubeNube(CodigoCentro(), nombre + ".zip"), nullptr, error);
    // The local copy's save said "saved": the bar tells what became of the cloud's.
    if (subido)
        EscribirEstadoSalvado(
            FormatearTexto(TextoIdioma("SEstadoSalvadoNube", "Horario salvado en la nube como %s"), {nombre + ".zip"}));
    else
        EscribirEstadoFijo(TextoIdioma("SEstadoNoSalvadoNube", "No se ha podido salvar el horario en la nube."));
    return subido;
}

bool BajarDeNube(const std::string& nombre, std::string& rutaDat, FalloRed& error) {
    if (!EsNombreSimple(nombre)) return error = {"Nombre no v\xE1lido"}, false;
    const ServiciosWeb s = LeerServiciosWeb();
    if (!PeticionPost(s.http, PeticionBajaNube(CodigoCentro(), nombre + ".zip"), nullptr, error)) return false;
    std::error_code ec;
    std::filesystem::create_directories(CarpetaNube(), ec);
    const std::string zip = Archivo(nombre, ".zip");
    // Removes the archive of an earlier download, so that the one extracted below is the one
    // fetched now.
    std::filesystem::remove(zip, ec);
    if (!BajarFtp(s.ftpNube, nombre + ".zip", zip, error)) return false;
    // Reached and fetched: what fails from here is the archive itself.
    std::vector<std::string> extraidos;
    std::string motivo;
    rutaDat = Archivo(nombre, ".dat");
    if (ExtraerZipNube(zip, CarpetaNube(), extraidos, motivo) && ComprobarDocumentoNube(rutaDat, motivo)) return true;
    error = {motivo};
    return false;
}

// Deletes only the transfer copy on the FTP server; BorrarDeNube instead asks the HTTP service to
// delete the stored document.
bool BorrarTransferenciaNube(const std::string& nombre, FalloRed& error) {
    return BorrarFtp(LeerServiciosWeb().ftpNube, nombre + ".zip", error);
}

bool BorrarDeNube(const std::string& nombre, FalloRed& error) {
    return PeticionPost(LeerServiciosWeb().http, PeticionBorraNube(CodigoCentro(), nombre + ".zip"), nullptr, error);
}
