#include "shell/documento.h"
#include "shell/estados.h"

#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "engine/generacion.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/solucionleida.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/configuracion.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <tuple>

int EsperaCopiaBak = 1000;

GanchosDocumento& GanchosDeDocumento() {
    static GanchosDocumento ganchos;
    return ganchos;
}

namespace {

void Llamar(const std::function<void()>& f) {
    if (f) f();
}

void Parada(const char* clave, const char* defecto) {
    MensajeIdioma(clave, defecto, TituloAtencion, MB_OK | MB_ICONSTOP);
}
void ArchivoDefectuoso() {
    Parada("SArchivoDefect", "Archivo defectuoso");
}

// The base name of the automatic backup; "RESPALDO" until the settings give one.
std::string NombreCopiaRespaldo() {
    return NombreSimple(NombreRespaldo) ? NombreRespaldo : "RESPALDO";
}

// The same file with another extension; an existing file whose extension has
// another case keeps its spelling, but the name's own case must match.
std::string ConExtension(const std::string& ruta, const char* extension) {
    return BuscarConExtension(RutaSinExtension(ruta), extension);
}
// ConExtension has already chosen the spelling: only that very file counts.
bool ExisteExacto(const std::string& ruta) {
    std::error_code e;
    return std::filesystem::is_regular_file(ruta, e);
}
bool ExtensionEs(const std::string& ruta, const char* extension) {
    return IgualesSinMayusculas(ExtensionDeRuta(ruta), extension);
}
// A saved state has an extension ".Z01" to ".Z99".
bool EsEstadoGuardado(const std::string& extension) {
    return extension.size() >= 2 && (extension[1] == 'Z' || extension[1] == 'z');
}

// "a, b, c": the names a message lists.
std::string ListaConComas(const std::vector<std::string>& nombres) {
    std::string lista;
    for (const std::string& n : nombres)
        lista += (lista.empty() ? "" : ", ") + n;
    return lista;
}

// Beyond what the system takes as a path or a name, no file can be opened or written.
bool CabeComoDocumento(const std::string& ruta) {
    return ruta.size() < PATH_MAX && ExcesoLargoEscritura(ruta, SIZE_MAX) == ExcesoLargo::Ninguno;
}

long long ContarFilas(ConexionSQLite& con, const char* tabla, bool& bien);

// The fallback copy may be of another school or of long ago: the question
// names it, the document it is the backup of, and when it was written, so
// that the user can refuse it.
bool AceptarCopia(const std::string& copia, const std::string& motivo, const std::string& documento) {
    std::string pregunta = TextoIdioma("SArchivoDefect", "Archivo defectuoso");
    pregunta += motivo.empty() ? " " : "\n" + motivo + "\n";
    pregunta += TextoIdioma("SAbrirRespaldo", "\xBF"
                                              "Abrir copia de respaldo?");
    pregunta += "\n" + TextoDeRuta(copia);
    if (!documento.empty())
        pregunta +=
            "\n" + FormatearTexto(TextoIdioma("SRespaldoDe", "Copia de respaldo de %s"), {TextoDeRuta(documento)});
    struct stat st {};
    char fecha[32] = {};
    std::tm t{};
    if (::stat(copia.c_str(), &st) == 0 && localtime_r(&st.st_mtime, &t))
        std::strftime(fecha, sizeof fecha, "%d/%m/%Y %H:%M", &t);
    if (fecha[0]) pregunta += "\n" + TextoIdioma("SCopiaEscrita", "Escrita el") + " " + fecha;
    return Mensaje(pregunta, TituloAtencion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool MismoArchivo(const std::string& a, const std::string& b) {
    std::error_code e;
    return std::filesystem::equivalent(a, b, e) && !e;
}

// The backup copies of a damaged document that read whole, offered in the
// order the open falls back on them (its ".BAK", then the program's own
// backups of that very document, the newest first): the examination of the
// one the user takes; none (no file examined) when the user takes none. A
// file at the backup's name that the program did not record as a backup of
// this document is no copy of it.
ExamenArchivo ElegirCopiaRespaldo(const std::string& ruta, const std::string& motivo) {
    std::vector<std::pair<std::string, std::string>> copias; // the copy and the document it is of
    if (const std::string bak = ConExtension(ruta, ".BAK"); ExisteExacto(bak)) copias.emplace_back(bak, "");
    if (!IgualesSinMayusculas(NombreDeRuta(RutaSinExtension(ruta)), NombreCopiaRespaldo()))
        for (const RespaldoAnotado& r : RespaldosDe(ruta))
            if (!MismoArchivo(r.ruta, ruta)) copias.emplace_back(r.ruta, r.documento);
    for (const auto& [c, de] : copias) {
        ExamenArchivo examen = ExaminarArchivo(c);
        if (examen.motivo.empty() && examen.clase == ClaseArchivo::SQLite && AceptarCopia(c, motivo, de)) return examen;
    }
    return {};
}

// Everything a stopped open leaves: no document, no name a save could reuse.
void SinDocumento() {
    Cargando = 0;
    DatosCargados = 0;
    HaySolucion = 0;
    DatosModificados = 0;
    SolucionModificada = 0;
    RutaDocumento.clear();
    DividirRutaDocumento();
    EscribirEstado("");
    PonerMedidor(0);
    // The model still holds the previous document: no command may show or save it as if it were open.
    Llamar(GanchosDeDocumento().OcultarDocumento);
}

void MostrarDocumento() {
    auto& g = GanchosDeDocumento();
    if (g.MostrarDocumento)
        g.MostrarDocumento();
    else
        ReescribirTablasEntidades(0);
}

void CerrarVentanas() {
    const unsigned char activa = ComprobacionActiva;
    ComprobacionActiva = 0;
    Llamar(GanchosDeDocumento().CerrarVentanasDocumento);
    ComprobacionActiva = activa;
}

long long ContarFilas(ConexionSQLite& con, const char* tabla, bool& bien) {
    SentenciaSQL s = con.Preparar(std::string("SELECT COUNT(*) FROM ") + tabla);
    if (!s.Valida() || !s.Siguiente()) {
        bien = false;
        return 0;
    }
    return s.Entero(0);
}

bool AbrirBasesTrabajo() {
    return DataMod && DataMod->FDConnection.Abrir() && DataMod->FDConnectionTemp.Abrir();
}

} // namespace

// Why a save cannot write `ruta` for its length, said before anything is
// written; empty when it can.
std::string TextoLargoSalvar(const std::string& ruta) {
    switch (ExcesoLargoBase(ruta)) {
    case ExcesoLargo::Ninguno:
        break;
    case ExcesoLargo::Nombre:
        return TextoIdioma("SRutaLarga", "El nombre del archivo es demasiado largo.");
    case ExcesoLargo::Ruta:
        return TextoIdioma("SRutaMuyLarga", "La ruta del archivo es demasiado larga.");
    }
    return {};
}

// ---------------------------------------------------------------------------
// Names and folders

void DividirRutaDocumento() {
    const std::string ruta = RutaDocumento;
    UnidadDocumento.clear();
    CarpetaDocumento = ruta.find('/') == std::string::npos ? std::string() : CarpetaDeRuta(ruta) + "/";
    NombreDocumento = NombreDeRuta(RutaSinExtension(ruta));
    ExtensionDocumento = ExtensionDeRuta(ruta);
}

namespace {
// "zarviwin.ini" holds a few paths.
constexpr std::size_t LimiteIniCarpeta = 64u << 10;

std::string RutaIni() {
    std::error_code e;
    const std::filesystem::path actual = std::filesystem::current_path(e);
    return e ? std::string() : (actual / "zarviwin.ini").string();
}
} // namespace

namespace {
// What "zarviwin.ini" holds as the data folder; empty when nothing.
std::string CarpetaDatosGuardada() {
    const std::string ini = RutaIni();
    if (ini.empty()) return {};
    ArchivoIni archivo(ini, LimiteIniCarpeta);
    if (const std::string motivo = archivo.Ilegible(); !motivo.empty()) AvisarArchivoIlegible(ini, motivo);
    return archivo.LeerCadena("Path", "Path", "");
}
} // namespace

std::string LeerCarpetaDatosIni() {
    const std::string carpeta = CarpetaDatosGuardada();
    return carpeta.empty() ? CarpetaPrograma : carpeta;
}

void EscribirCarpetaDatosIni(const std::string& carpeta) {
    const std::string ini = RutaIni();
    if (!ini.empty()) ArchivoIni(ini, LimiteIniCarpeta).EscribirCadena("Path", "Path", carpeta);
}

const std::string& CarpetaDeDatos() {
    if (CarpetaDatos.empty()) FijarCarpetaDatos(LeerCarpetaDatosIni());
    return CarpetaDatos;
}

void FijarCarpetaDatos(const std::string& carpeta) {
    CarpetaDatos = carpeta;
    if (!carpeta.empty() && CarpetaDatosGuardada() != carpeta) EscribirCarpetaDatosIni(carpeta);
}

void AnotarDocumento() {
    if (!ExisteExacto(RutaDocumento)) return;
    auto& g = GanchosDeDocumento();
    if (g.ActualizarHistoria)
        g.ActualizarHistoria();
    else
        AnotarHistoria();
}

// ---------------------------------------------------------------------------
// Opening

long long LimiteTamanoDocumento() {
    // Every table filled to the model's capacities, with generous rows: the
    // cell tables of every connection at their largest, the sessions, and
    // 4 KiB for each row of the other tables; twice that, and 64 MiB for the
    // file's own structure. A file far above it is not a timetable.
    const long long celdas = static_cast<long long>(MaxConexion) * (MaxLineasConexion + 1) * FranjasPorMarco * 32;
    const long long sesiones = static_cast<long long>(MaxSesiones) * 256;
    const long long filas =
        static_cast<long long>(MaxAsignaturas + MaxProfesores + MaxGrupos + MaxAulas + MaxNombresAsig + MaxAsigProf +
                               MaxAsigDepart + MaxTextosLibres + MaxComentarios) *
        4096;
    return 2 * (celdas + sesiones + filas) + (64LL << 20);
}

namespace {

std::string TextoPaginasDanadas() {
    return TextoIdioma("SArchivoPaginasDanadas", "El archivo tiene partes da\xF1"
                                                 "adas que no se pueden leer.");
}

// The header gives the pages the file should hold: a file cut short says so
// plainly. Empty when it is whole, or the header is not SQLite's own.
std::string MotivoBaseCortada(const std::string& ruta) {
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (!f) return {};
    unsigned char c[100] = {};
    const std::size_t n = std::fread(c, 1, sizeof c, f);
    std::fclose(f);
    std::error_code e;
    const auto tamano = static_cast<long long>(std::filesystem::file_size(ruta, e));
    if (n != sizeof c || e) return {};
    long long pagina = (c[16] << 8) | c[17];
    if (pagina == 1) pagina = 65536;
    const long long paginas = (static_cast<long long>(c[28]) << 24) | (c[29] << 16) | (c[30] << 8) | c[31];
    // The size in the header counts only when the header is SQLite's own: a
    // power-of-two page size and the counter it was written with.
    const bool valido = pagina >= 512 && (pagina & (pagina - 1)) == 0 && std::memcmp(c + 24, c + 92, 4) == 0;
    if (!valido || paginas <= 0 || tamano >= paginas * pagina) return {};
    return FormatearTexto(TextoIdioma("SArchivoCortado", "El archivo est\xE1 cortado: tiene %s bytes de "
                                                         "los %s que debe tener."),
                          {std::to_string(tamano), std::to_string(paginas * pagina)});
}

// A folder of the program's own for one examination, beside the working
// copy so that the open can take the copy by a rename; removed with the
// examination's last copy.
std::shared_ptr<const std::string> CarpetaExamen() {
    std::string plantilla = UnirRuta(DataMod->Carpeta(), ".zarvis-examen-XXXXXX");
    if (!::mkdtemp(plantilla.data())) return nullptr;
    return std::shared_ptr<const std::string>(new std::string(plantilla), [](const std::string* c) {
        std::error_code e;
        std::filesystem::remove_all(*c, e);
        delete c;
    });
}

// A database file: read once into the examination's copy and checked there,
// in this process (SQLite refuses a damaged file without harm): its pages,
// its counts and every rule by which the document's reader would refuse its
// tables. The open then reads the same copy into the model.
void ExaminarBase(const std::string& ruta, ExamenArchivo& ex) {
    auto danado = [&ex](std::string motivo) {
        ex.motivo = std::move(motivo);
        ex.danado = true;
    };
    if (std::string cortado = MotivoBaseCortada(ruta); !cortado.empty()) return danado(std::move(cortado));
    std::shared_ptr<const std::string> carpeta = DataMod ? CarpetaExamen() : nullptr;
    if (!carpeta) {
        ex.motivo = TextoIdioma("SSinCopiaExamen", "No se puede hacer la copia de trabajo en la carpeta del programa.");
        return;
    }
    // The document's tables are read into the program's own (the empty
    // working copy it ships), so a definition the file brings (a default that
    // fills every row saved, a trigger, a view) never reaches a save. The
    // document is never written, nor anything beside it; a change still in
    // its journal is part of what is read.
    const std::string copia = UnirRuta(*carpeta, ArchivoBaseTrabajo);
    const std::string plantilla =
        BuscarArchivo(UnirRuta(UnirRuta(DataMod->Carpeta(), CarpetaReferencias), ArchivoBaseTrabajo));
    const LecturaBase l = LeerBaseConPlantilla(ruta, plantilla, copia, LimiteTamanoDocumento());
    if (l.estado == LecturaBase::Rechazada) {
        if (l.archivo == ruta && l.motivo == LecturaArchivo::Grande)
            ex.motivo = TextoIdioma("SArchivoEnorme", "El archivo es demasiado grande para ser un horario.");
        else if (l.archivo == ruta)
            ex.motivo = TextoIdioma("SNoEsArchivo", "No es un archivo normal.");
        else
            ex.motivo = FormatearTexto(TextoIdioma("SArchivoLateral", "Junto al documento, %s no es un archivo normal "
                                                                      "o es demasiado grande."),
                                       {TextoDeRuta(NombreDeRuta(l.archivo))});
        return;
    }
    if (l.estado != LecturaBase::Leida) return danado(TextoPaginasDanadas());
    ex.ignoradas = l.ignoradas;

    // Every table readable (the file's pages were checked on the way into the
    // copy, which SQLite wrote itself); a solution with its subjects and
    // entities; within the model's capacities.
    bool bien = true;
    long long sol = 0, nombres = 0, prof = 0, grup = 0, aulas = 0, lineas = 0;
    ConexionSQLite con(copia);
    if (!con.Abrir()) return danado(TextoPaginasDanadas());
    // The copy keeps only the tables a timetable has: a sound database that
    // has none of them is no timetable, not a damaged one.
    if (con.Tablas().empty()) {
        ex.motivo = TextoIdioma("SNoEsHorario", "No es un horario de Zarviwin.");
        return;
    }
    // A timetable that lacks some of its tables says which.
    if (const std::vector<std::string> faltan = TablasQueFaltan(con); !faltan.empty())
        return danado(FormatearTexto(TextoIdioma("SFaltanTablas", "Al archivo le faltan tablas de un horario: %s."),
                                     {ListaConComas(faltan)}));
    sol = ContarFilas(con, "SOL", bien);
    nombres = ContarFilas(con, "NomAsg", bien);
    prof = ContarFilas(con, "Prof", bien);
    grup = ContarFilas(con, "Grup", bien);
    aulas = ContarFilas(con, "Aula", bien);
    lineas = ContarFilas(con, "Asig", bien);
    if (!bien) return danado(TextoPaginasDanadas());
    if (sol >= 1 && (nombres == 0 || prof + grup + aulas == 0))
        return danado(TextoIdioma("SArchivoSinDatos",
                                  "El archivo tiene una soluci\xF3n pero le faltan las asignaturas, "
                                  "los profesores, los grupos o las aulas."));
    if (nombres > MaxNombresAsig || prof > LimiteProfesores || grup > MaxGrupos || aulas > MaxAulas ||
        lineas > MaxAsignaturas) {
        ex.motivo = TextoIdioma("SArchivNoCabe", "Archivo no cabe en su versi\xF3n de Zarviwin.");
        return;
    }
    const Lectura tablas = ExaminarTablasDocumento(con);
    con.Cerrar();
    switch (tablas) {
    case Lectura::Correcta:
        break;
    case Lectura::Incompatible:
        ex.motivo = TextoIdioma("SArchivNoComp", "Archivo incompatible.");
        return;
    case Lectura::SinMemoria:
        ex.motivo = TextoIdioma("SSinMemoriaLeer", "No hay memoria suficiente para leer el archivo.");
        return;
    case Lectura::Defectuosa:
        return danado(TextoIdioma("SArchivoTablasMal", "Las tablas del archivo tienen datos fuera de su formato que no "
                                                       "se pueden leer."));
    }
    ex.carpeta = std::move(carpeta);
}

// The examined copy becomes the working copy: the file is not read again.
bool AdoptarCopiaExaminada(const std::string& carpeta) {
    DataMod->FDConnection.Cerrar();
    DataMod->FDConnectionTemp.Cerrar();
    const std::string copia = UnirRuta(carpeta, ArchivoBaseTrabajo);
    const std::string trabajo = DataMod->FDConnection.Ruta();
    std::error_code e;
    std::filesystem::rename(copia, trabajo, e);
    if (e) {
        e.clear();
        std::filesystem::copy_file(copia, trabajo, std::filesystem::copy_options::overwrite_existing, e);
    }
    return !e;
}

// Tables of older documents lack the column BANDAH, which the readers and writers use.
void AnadirBandah() {
    ConexionSQLite& con = DataMod->FDConnection;
    DataMod->CargaMasiva = 1;
    if (con.Abrir()) {
        for (const char* tabla : {"PROF", "AULA", "ASIG"}) {
            if (!con.ExisteTabla(tabla)) continue;
            bool tiene = false;
            for (const ColumnaSQL& c : con.Columnas(tabla))
                tiene = tiene || IgualesSinMayusculas(c.nombre, "BANDAH");
            if (!tiene) con.Ejecutar(std::string("ALTER TABLE ") + tabla + " ADD BANDAH TEXT(1)");
        }
    }
    DataMod->CargaMasiva = 0;
    con.Cerrar();
    DataMod->FDConnectionTemp.Cerrar();
}

} // namespace

ExamenArchivo ExaminarArchivo(const std::string& ruta, bool copias) {
    ExamenArchivo ex;
    ex.leido = ruta;
    // A path cut short would name another file.
    if (!CabeComoDocumento(ruta)) {
        ex.motivo = TextoIdioma("SRutaLarga", "El nombre del archivo es demasiado largo.");
        return ex;
    }
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0) {
        ex.motivo = TextoIdioma("SNoSePuedeLeer", "No se puede leer el archivo.");
        return ex;
    }
    if (!S_ISREG(st.st_mode)) {
        ex.motivo = TextoIdioma("SNoEsArchivo", "No es un archivo normal.");
        return ex;
    }
    if (std::FILE* f = std::fopen(ruta.c_str(), "rb")) {
        std::fclose(f);
    } else {
        ex.motivo = TextoIdioma("SNoSePuedeLeer", "No se puede leer el archivo.");
        return ex;
    }
    ex.clase = ClaseDeArchivo(ruta);
    switch (ex.clase) {
    case ClaseArchivo::Ninguna:
        ex.motivo = TextoIdioma("SNoEsHorario", "No es un horario de Zarviwin.");
        break;
    case ClaseArchivo::Binario: {
        const GanchosDocumento& g = GanchosDeDocumento();
        if (!g.LeerDocumentoBinario || !g.ExaminarDocumentoBinario)
            ex.motivo =
                TextoIdioma("SBinarioNoDisponible", "Los documentos binarios antiguos no se pueden abrir en esta "
                                                    "versi\xF3n. Imposible abrir archivo.");
        else
            ex.motivo = g.ExaminarDocumentoBinario(ruta, ex.danado);
        break;
    }
    case ClaseArchivo::SQLite:
        ExaminarBase(ruta, ex);
        break;
    }
    if (copias && ex.danado && ex.clase == ClaseArchivo::SQLite)
        if (ExamenArchivo copia = ElegirCopiaRespaldo(ruta, ex.motivo); !copia.leido.empty()) return copia;
    return ex;
}

void AvisarArchivoRechazado(const ExamenArchivo& examen) {
    std::string texto = TextoIdioma("SImposibleAbrir", "Imposible abrir archivo.");
    if (examen.danado) texto = TextoIdioma("SArchivoDefect", "Archivo defectuoso") + ". " + texto;
    Mensaje(texto + "\n" + examen.motivo, TituloAtencion, MB_OK | MB_ICONSTOP);
}

void AbrirDocumento(const std::string& ruta) {
    // A saved state stands alone: no backup copy takes its place.
    const ExamenArchivo examen = ExaminarArchivo(ruta, !EsEstadoGuardado(ExtensionDeRuta(ruta)));
    if (!examen.motivo.empty()) {
        AvisarArchivoRechazado(examen);
        SinDocumento();
        return;
    }
    AbrirDocumento(ruta, examen);
}

void AbrirDocumento(const std::string& ruta, const ExamenArchivo& examen) {
    // The next automatic backup falls a full interval after an open.
    ReiniciarRelojRespaldo();
    Cargando = 1;
    if (!CabeComoDocumento(ruta) || !CabeComoDocumento(examen.leido)) {
        MensajeIdioma("SErrorAbrir", "No se puede abrir %s.\n%s", TituloAtencion, MB_OK | MB_ICONSTOP,
                      {TextoDeRuta(ruta), TextoIdioma("SRutaLarga", "El nombre del archivo es demasiado largo.")});
        SinDocumento();
        return;
    }
    RutaDocumento = ruta;
    if (examen.clase == ClaseArchivo::Binario) {
        auto& leer = GanchosDeDocumento().LeerDocumentoBinario;
        if (!leer) {
            Parada("SBinarioNoDisponible", "Los documentos binarios antiguos no se pueden abrir en esta versi\xF3n. "
                                           "Imposible abrir archivo.");
            SinDocumento();
            return;
        }
        if (!leer()) {
            SinDocumento();
            return;
        }
        MostrarDocumento();
        Llamar(GanchosDeDocumento().ActualizarTitulo);
        Interfaz().EstadoDeshacer(false, false);
        Cargando = 0;
        return;
    }
    // Only what the examination read may be opened.
    if (examen.clase != ClaseArchivo::SQLite || !examen.motivo.empty() || !examen.carpeta || !DataMod) {
        ArchivoDefectuoso();
        SinDocumento();
        return;
    }
    if (!AdoptarCopiaExaminada(*examen.carpeta)) {
        MensajeIdioma("SErrorAbrir", "No se puede abrir %s.\n%s", TituloAtencion, MB_OK | MB_ICONSTOP,
                      {TextoDeRuta(ruta),
                       TextoIdioma("SSinCopiaExamen", "No se puede hacer la copia de trabajo en la carpeta del "
                                                      "programa.")});
        SinDocumento();
        return;
    }
    if (!examen.ignoradas.empty()) {
        const std::string lista = ListaConComas(examen.ignoradas);
        MensajeIdioma("SColumnasIgnoradas",
                      "%s tiene tablas o columnas que esta versi\xF3n no conoce; no se leen ni se guardan:\n%s",
                      TituloAtencion, MB_OK | MB_ICONINFORMATION, {TextoDeRuta(NombreDeRuta(examen.leido)), lista});
    }
    AnadirBandah();

    // The document takes the ".DAT" name of what was read; the document chosen
    // keeps the spelling of its own name, since case makes two files here.
    const std::string& leido = examen.leido;
    std::string documento;
    if (ExtensionEs(leido, ".DAT"))
        documento = leido;
    else if (ExtensionEs(ruta, ".DAT") && ConExtension(ruta, ".BAK") == leido)
        documento = ruta;
    else
        documento = ConExtension(leido, ".DAT");
    RutaDocumento = documento;
    DividirRutaDocumento();

    DataMod->CargaMasiva = 1;
    const bool leida = LeerDocumento();
    DataMod->CargaMasiva = 0;
    if (!leida) {
        SinDocumento();
        return;
    }
    MostrarDocumento();
    // Only a document of another version differs from what a save would
    // write; a question without a change would teach users to answer "No".
    DatosModificados = IgualesSinMayusculas(VersionDocumento, FirmaDocumento) ? 0 : 1;
    Llamar(GanchosDeDocumento().ActualizarTitulo);
    Interfaz().EstadoDeshacer(false, false);
    Cargando = 0;
}

namespace {

// Step 19 of the reader: the occupancy grids from the stored positions, which
// are checked first. Returns how many placed sessions had to be lifted.
int RellenarOcupaciones() {
    int medidor = -1;
    for (int k = 0; k <= UltimaSesion; ++k) {
        const int porcentaje = k * 100 / (UltimaSesion + 1);
        if (porcentaje % 2 == 0 && porcentaje != medidor) PonerMedidor(medidor = porcentaje);
        if (ListaSesiones[k].duracion == 1) usarMediasHoras = 1;
    }
    const int levantadas = ColocarSolucionLeida(AsignarAsigProfSesion);
    PonerMedidor(0);
    return levantadas;
}

} // namespace

bool LeerDocumento() {
    CaracteresSustituidos = 0;
    LeerConfiguracion(ConfigDocumento);
    HayErrores = 0;
    InicializarDatos();
    BorrarSolucion(true);
    SesionesPuestas.clear(); // of the document before
    if (!AbrirBasesTrabajo()) {
        ArchivoDefectuoso();
        return false;
    }

    Lectura leida;
    int levantadas = 0;
    {
        std::string estado = Traduce("STrabajando", " - Trabajando . . .", TextoMensaje);
        EscribirEstado(estado + ": " + TextoDeRuta(RutaDocumento));
        Interfaz().RelojArena(true);
        struct Reloj {
            ~Reloj() { Interfaz().RelojArena(false); }
        } reloj;
        leida = LeerTablasDocumento(DataMod->FDConnection);
        if (leida == Lectura::Correcta) levantadas = RellenarOcupaciones();
    }
    switch (leida) {
    case Lectura::Correcta:
        break;
    case Lectura::Defectuosa:
        ArchivoDefectuoso();
        return false;
    case Lectura::Incompatible:
        Parada("SArchivNoComp", "Archivo incompatible.");
        InicializarDatos();
        return false;
    case Lectura::SinMemoria:
        AvisarMemoriaInsuficiente("EN ABREDAT");
        LiberarAuxAsig();
        return false;
    }

    DatosCargados = 1;
    HaySolucion = 1;
    SolucionModificada = 0;
    SesionesAlDia = 0;
    DatosModificados = 0;
    // Only a file that opened enters the recent files.
    AnotarDocumento();
    EscribirEstado("");
    // A later save would write the "?" for good: the user is told now.
    if (CaracteresSustituidos > 0)
        MensajeIdioma("SCaracteresSustituidos",
                      "Algunos textos del documento tienen caracteres que Zarviwin no puede representar (%d); se "
                      "han cambiado por \"?\" y as\xED se guardar\xE1n.",
                      TituloAtencion, MB_OK | MB_ICONWARNING, {static_cast<int>(CaracteresSustituidos.load())});
    if (levantadas > 0)
        MensajeIdioma("SSesionesIncoherentes",
                      "Sesiones que el documento colocaba de forma imposible (fuera de su d\xED"
                      "a, con partes que no coinciden o a la vez que otras sesiones) y que han quedado sin "
                      "colocar: %d.",
                      TituloAtencion, MB_OK | MB_ICONWARNING, {levantadas});
    // Once, on the whole document as read.
    ActualizarTablasDerivadas();
    return true;
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// Declinado: "No" to the "anonimo" name; Cancelado: the file choice of its new name cancelled.
enum class Salvado { Hecho, Declinado, Cancelado, Fallido };

// False while a failed automatic backup is not to be told again.
bool avisarFalloSalvado = true;
// Set while a backup copy is written: it gets no ".BAK" and says itself what it is.
bool salvandoRespaldo = false;

// The path the user gives in the save dialog, as a ".DAT" document; empty when
// cancelled or too long (said).
std::string ElegirRutaDocumento() {
    EleccionArchivo e;
    e.carpeta = CarpetaDeDatos();
    e.nombre = RutaDocumento;
    e.filtro = Traduce("SArchiDatos", "Archivos de datos de Zarvis ", TextoMensaje) + std::string(" (") +
               TextoDeRuta(NombreDocumento) + ".dat)|*.dat";
    e.guardar = true;
    const std::string elegida = Interfaz().ElegirArchivo(e);
    if (elegida.empty()) return {};
    const std::string ruta = ExtensionEs(elegida, ".DAT") ? elegida : RutaSinExtension(elegida) + ".DAT";
    if (const std::string largo = TextoLargoSalvar(ruta); !largo.empty()) {
        MensajeIdioma("SErrorSalvar", "No se ha podido salvar el horario en %s.\n%s", TituloAtencion,
                      MB_OK | MB_ICONSTOP, {TextoDeRuta(ruta), largo});
        return {};
    }
    return ruta;
}

// `ruta`: a copy saved there; else the document itself, under `nuevoNombre`
// when the user has just chosen one (anonimo included), which it takes only
// once it is written there. `aceptado`: the only file the copy may replace.
Salvado Salvar(const char* ruta, const std::string& nuevoNombre = {}, const HuellaArchivo* aceptado = nullptr) {
    // Without a loaded document the model is empty: writing it would destroy the file.
    if (!DatosCargados || !DataMod) return Salvado::Fallido;
    Salvando = 1;
    struct Fin {
        ~Fin() { Salvando = 0; }
    } fin;
    const std::string objetivo = ruta ? std::string(ruta) : !nuevoNombre.empty() ? nuevoNombre : RutaDocumento;
    std::string archivo = NombreDeRuta(objetivo);
    for (char& c : archivo)
        c = MinusculaLatin1(c);
    if (archivo == "anonimo.dat") {
        if (MensajeIdioma("SGuardaAnonimo",
                          "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. \xBFSalvar?",
                          TituloAdvertencia, MB_YESNO | MB_ICONQUESTION, {TextoDeRuta(NombreDocumento)}) != IDYES)
            return Salvado::Declinado;
        // "Yes" to another name: the document is saved under the name the user gives, not as anonimo.
        if (!ruta && nuevoNombre.empty()) {
            const std::string nueva = ElegirRutaDocumento();
            if (nueva.empty()) return Salvado::Cancelado;
            const Salvado r = Salvar(nullptr, nueva);
            Llamar(GanchosDeDocumento().ActualizarTitulo);
            return r;
        }
    }

    AvisoTrabajando aviso;
    ConexionSQLite& con = DataMod->FDConnection;
    auto fallo = [&](const std::string& detalle) {
        if (avisarFalloSalvado)
            MensajeIdioma("SErrorSalvar", "No se ha podido salvar el horario en %s.\n%s", TituloAtencion,
                          MB_OK | MB_ICONSTOP, {TextoDeRuta(objetivo), detalle});
        return Salvado::Fallido;
    };
    if (const std::string largo = TextoLargoSalvar(objetivo); !largo.empty()) return fallo(largo);
    // A document the user made read-only stays as it is.
    struct stat st {};
    if (::stat(DestinoEscritura(objetivo).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fallo(TextoIdioma("SSoloLectura", "El archivo es de s\xF3lo lectura."));
    if (!con.Abrir() || !EscribirCuadPref(con) || !EscribirTablasDocumento(con)) return fallo(con.UltimoError());
    // The online backup writes a temporary file beside the target and renames
    // it over the target only once it is complete; a backup copy never goes
    // through a link.
    if (!con.CopiarA(objetivo, salvandoRespaldo, aceptado)) return fallo(con.UltimoError());

    if (!salvandoRespaldo && NombreDeRuta(RutaSinExtension(objetivo)) != NombreCopiaRespaldo() &&
        !EsEstadoGuardado(ExtensionDeRuta(objetivo))) {
        if (EsperaCopiaBak > 0) std::this_thread::sleep_for(std::chrono::milliseconds(EsperaCopiaBak));
        const std::string bak = ConExtension(objetivo, ".BAK");
        if (!con.CopiarA(bak)) {
            // The copy left is of an older save: opening a damaged document
            // would fall back to it without a word.
            std::string detalle = con.UltimoError();
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(bak, ec)) && !std::filesystem::remove(bak, ec))
                detalle += "\n" + TextoIdioma("SCopiaBakAntigua", "La copia anterior no se ha podido borrar y no "
                                                                  "corresponde al horario guardado.");
            MensajeIdioma("SErrorCopiaBak", "No se ha podido escribir la copia %s.\n%s", TituloAtencion,
                          MB_OK | MB_ICONWARNING, {TextoDeRuta(bak), detalle});
        }
    }
    if (!ruta) {
        if (!nuevoNombre.empty()) {
            RutaDocumento = nuevoNombre;
            DividirRutaDocumento();
        }
        SolucionModificada = 0;
        DatosModificados = 0;
        // A copy (a state, a backup) is not the document: the recent files
        // and the data folder stay.
        AnotarDocumento();
    }
    EscribirConfiguracion(ConfigDocumento);
    if (!salvandoRespaldo)
        EscribirEstadoSalvado(
            FormatearTexto(TextoIdioma("SHorarioSalvado", "Horario salvado en %s"), {TextoDeRuta(objetivo)}));
    return Salvado::Hecho;
}

} // namespace

bool SalvarDocumento(const char* ruta) {
    return Salvar(ruta) == Salvado::Hecho;
}

bool RespaldoFallido = false;
std::string EstadoRespaldo;

bool SalvarCopiaRespaldo(const std::string& ruta) {
    bool& fallido = RespaldoFallido;
    avisarFalloSalvado = !fallido;
    salvandoRespaldo = true;
    struct Fin {
        ~Fin() {
            avisarFalloSalvado = true;
            salvandoRespaldo = false;
        }
    } fin;
    // Only the program's own earlier backup is replaced unless the user says so.
    HuellaArchivo aceptado;
    const std::string destino = DestinoRespaldo(ruta, &aceptado);
    if (destino.empty()) return false;
    // The backup belongs in the program folder: a link there, or at the name
    // beside it, would send it elsewhere.
    struct stat st {};
    if (::lstat(destino.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!fallido)
            MensajeIdioma("SErrorSalvar", "No se ha podido salvar el horario en %s.\n%s", TituloAtencion,
                          MB_OK | MB_ICONSTOP, {TextoDeRuta(destino), "es un enlace simb\xF3lico"});
        fallido = true;
        return false;
    }
    const Salvado r = Salvar(destino.c_str(), {}, &aceptado);
    // Told once: a failure keeps quiet until a backup succeeds again.
    if (r == Salvado::Fallido) fallido = true;
    if (r == Salvado::Hecho) {
        fallido = false;
        AnotarRespaldo(destino, RutaDocumento);
        // What the last command did stays in the bar; otherwise the copy says what it is.
        if (EstadoFijo().empty() || EstadoFijo() == EstadoRespaldo) {
            EstadoRespaldo = FormatearTexto(TextoIdioma("SRespaldoSalvado", "Copia de respaldo salvada en %s"),
                                            {TextoDeRuta(destino)});
            EscribirEstadoFijo(EstadoRespaldo);
        }
    }
    return r == Salvado::Hecho;
}

bool SalvarAntesDeCerrar() {
    if (!DatosCargados) return true;
    const Salvado r = Salvar(nullptr);
    // A declined "anonimo" name is the user's answer not to save; a cancelled file choice is not.
    return r == Salvado::Hecho || r == Salvado::Declinado;
}

bool EscribirCuadPref() {
    return DataMod && DataMod->FDConnection.Abrir() && EscribirCuadPref(DataMod->FDConnection);
}

bool PreguntarSalvarDocumento(bool conCancelar, const std::function<bool()>& salvar) {
    // Hand edits of the timetable count as much as edits of the data.
    if ((!DatosModificados && !SolucionModificada) || !DatosCargados) return true;
    const int r =
        MensajeIdioma("SArchivActModif", "Archivo actual (%s) ha sido modificado. \xBFSalvar?", TituloAdvertencia,
                      (conCancelar ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION, {TextoDeRuta(NombreDocumento)});
    if (r == IDCANCEL) return false;
    // A save that failed, or whose "anonimo" name was declined, wrote nothing:
    // the command must not replace the unsaved document.
    if (r != IDYES) return true;
    return salvar ? salvar() : Salvar(nullptr) == Salvado::Hecho;
}

void MSalvarDatosClick() {
    if (IgualesSinMayusculas(NombreDocumento, "ANONIMO"))
        MSalvarDatosComoClick();
    else
        SalvarDocumento(nullptr);
}

void MSalvarDatosComoClick() {
    if (!DatosCargados) return;
    const std::string ruta = ElegirRutaDocumento();
    if (ruta.empty()) return;
    const std::string comentariosAntiguos = ConExtension(RutaDocumento, ".ZOM");
    if (Salvar(nullptr, ruta) != Salvado::Hecho) return;
    // The legacy comments file follows the document under its new name.
    if (ExisteExacto(comentariosAntiguos)) {
        const std::string nuevo = ConExtension(ruta, ".ZOM");
        if (nuevo != comentariosAntiguos) {
            std::error_code ec;
            std::filesystem::rename(comentariosAntiguos, nuevo, ec);
        }
    }
    Llamar(GanchosDeDocumento().ActualizarTitulo);
}

void FileOpen() {
    if (!PreguntarSalvarDocumento(true)) return;
    EleccionArchivo e;
    e.carpeta = CarpetaDeDatos();
    e.filtro = Traduce("SArchiDatos", "Archivos de datos de Zarvis", TextoMensaje) + std::string("|*.dat");
    const std::string ruta = Interfaz().ElegirArchivo(e);
    if (ruta.empty()) return;
    AbrirDocumentoElegido(ruta);
}

void AbrirDocumentoElegido(const std::string& ruta) {
    if (!ExtensionEs(ruta, ".DAT")) {
        std::string texto = Traduce("SExtension", "La extensi\xF3n debe ser ", TextoMensaje);
        Mensaje(texto + " 'DAT'", TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!CabeComoDocumento(ruta)) {
        Parada("SImposibleAbrir", "Imposible abrir archivo.");
        return;
    }
    // A file that cannot be opened costs the open document nothing; a damaged
    // one is replaced only by a backup copy the user takes.
    const ExamenArchivo examen = ExaminarArchivo(ruta, true);
    if (!examen.motivo.empty()) {
        AvisarArchivoRechazado(examen);
        return;
    }
    CerrarVentanas();
    if (!ReiniciarBasesTrabajo()) {
        SinDocumento();
        return;
    }
    AbrirDocumento(ruta, examen);
}

void AbrirEstadoGuardado(const std::string& ruta) {
    const ExamenArchivo examen = ExaminarArchivo(ruta);
    if (!examen.motivo.empty()) {
        AvisarArchivoRechazado(examen);
        return;
    }
    CerrarVentanas();
    if (!ReiniciarBasesTrabajo()) {
        SinDocumento();
        return;
    }
    AbrirDocumento(ruta, examen);
}

bool EmpezarDocumentoAnonimo() {
    CopiarTexto(VersionDocumento, FirmaVersion[0] ? FirmaVersion : FirmaDocumento);
    CerrarVentanas();
    if (!ReiniciarBasesTrabajo()) {
        SinDocumento();
        return false;
    }
    RutaDocumento = UnirRuta(CarpetaDeDatos(), "anonimo.dat");
    DividirRutaDocumento();
    HayErrores = 0;
    InicializarDatos();
    BorrarSolucion(true);
    SesionesPuestas.clear();

    ParametrosPorDefecto();
    MarcosPorDefecto();
    ActualizarIntervalos();
    SincroActivo = 1;
    ReorganizarAutomat = 1;
    CopiarTexto(TextoHorario, "HORARIO");
    CopiarTexto(TextoProfesor, "PROFESOR");
    CopiarTexto(TextoGrupo, "GRUPO");
    CopiarTexto(TextoAula, "AULA");
    const char* dias[MaxDias] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    for (int d = 0; d < MaxDias; ++d)
        CopiarTexto(NombresDias[d], dias[d]);
    AnchoPanelInfo = 500;
    HaySolucion = 0;
    return true;
}

bool PedirParametrosGenerales() {
    auto& dialogo = GanchosDeDocumento().ParametrosGenerales;
    if (!dialogo) return true;
    int r;
    do
        r = dialogo();
    while (r == PARAGEN_REPETIR);
    return r == PARAGEN_ACEPTADO || r == PARAGEN_CERRAR;
}

void FileNew() {
    if (!PreguntarSalvarDocumento(true)) return;
    if (!EmpezarDocumentoAnonimo()) return;

    // A cancelled new document leaves none behind.
    if (!PedirParametrosGenerales()) {
        SinDocumento();
        Llamar(GanchosDeDocumento().ActualizarTitulo);
        EscribirEstado(TextoIdioma("SNuevoCancelado", "Nuevo horario cancelado: no se ha creado ning\xFAn documento."));
        return;
    }

    DatosCargados = 1;
    ClavesPendientes = 1;
    HaySolucion = 0;
    SolucionModificada = 0;
    SesionesAlDia = 0;
    DatosModificados = 0;
    MensajeIdioma("SHabilDatos", "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'",
                  TituloInformacion, MB_OK | MB_ICONEXCLAMATION);
    MostrarDocumento();
    Interfaz().EstadoDeshacer(false, false);
    Llamar(GanchosDeDocumento().ActualizarTitulo);
}
