#include "exchange/legado.h"

#include "exchange/legadocomun.h"

#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/conexiones.h"
#include "checks/tablasdocumento.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/imagen.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "model/solucionleida.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/proceso.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

std::string RutaSolucion;

namespace legado {

// ---------------------------------------------------------------------------
// Bytes of a record

void Texto(char* destino, std::size_t capacidad, const Byte* r, int o, int ancho) {
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(ancho) && n + 1 < capacidad && r[o + n])
        ++n;
    std::memcpy(destino, r + o, n);
    std::memset(destino + n, 0, capacidad - n);
}

bool LeerEntero(Lector& l, int& v) {
    long long x = 0;
    if (!l.Numero(x)) return false;
    v = static_cast<int>(x);
    return true;
}

bool FirmaValida(const char* firma, char minima) {
    const std::string f = firma;
    return f.size() >= 9 && IgualesSinMayusculas(f.substr(0, 8), "ZARVIS-V") && f[8] >= minima;
}
char Letra() {
    return VersionDocumento[8];
}

// ---------------------------------------------------------------------------
// What every reader shares

// A compiled condition code taken from a file goes through the compiler of
// the program, so that only terms of its own language reach the model.
void SanearCondicion(CodigoCondicion& c) {
    c[LargoCondicion - 1] = '\0';
    char texto[LargoTextoCondicion + 1] = {};
    CondicionATexto(c, texto, sizeof texto);
    std::memset(c, 0, sizeof c);
    TextoACondicion(c, texto);
}

// Grid cells hold only the known marks (rooms their capacities too).
void SanearCuadro(char* cuadro, bool aula) {
    for (int c = 0; c < FranjasPorMarco; ++c) {
        const char m = cuadro[c];
        const bool valida = m && (std::strchr(".pxzoad", m) || (aula && m >= '0' && m <= '9'));
        if (!valida) cuadro[c] = '.';
    }
    cuadro[FranjasPorMarco] = '\0';
}

// A group's texts share the name area: each one ends inside its own field.
void CerrarTextosGrupo(RegEntidad& g) {
    g.TURNO[sizeof g.TURNO - 1] = g.NIVEL[sizeof g.NIVEL - 1] = g.CURSO[sizeof g.CURSO - 1] = '\0';
    g.GRUPO[sizeof g.GRUPO - 1] = g.TUTOR[sizeof g.TUTOR - 1] = '\0';
    g.NOMBRE[sizeof g.NOMBRE - 1] = '\0';
}

// A group without level, course and letter takes them from its abbreviation.
void GrupoDeAbreviatura(RegEntidad& g) {
    if (g.NIVEL[0] || g.CURSO[0] || g.GRUPO[0]) return;
    const std::string a(g.ABREV, strnlen(g.ABREV, 4));
    if (a.empty()) return;
    // The letter is the last character, the course the one before it (the
    // first, for one or two), the level what stands before the course.
    const std::size_t grupo = a.size() - 1, curso = a.size() < 3 ? 0 : grupo - 1;
    CopiarTexto(g.NIVEL, sizeof g.NIVEL, a.substr(0, std::max<std::size_t>(curso, 1)));
    CopiarTexto(g.CURSO, sizeof g.CURSO, a.substr(curso, 1));
    CopiarTexto(g.GRUPO, sizeof g.GRUPO, a.substr(grupo, 1));
}

// A slot of an entity list emptied, keeping its occupancy grid.
void VaciarEntidad(RegEntidad& e, int id, int marco) {
    int* ocupacion = e.ocupacion;
    std::memset(&e, 0, sizeof e);
    e.ocupacion = ocupacion;
    e.id = id;
    e.marco = marco;
    std::memset(e.CUAD, '.', FranjasPorMarco);
}

void ColoresConexion(RegConexion& c, int n, int fondo, int estilo, int fuente) {
    c.COLORFONDO = fondo < 0 || fondo >= ColorMaximoLegado ? ColorConexion(n) : fondo;
    c.ESTILOFOND = estilo < 0 || estilo > 7 ? 0 : estilo;
    c.COLORFUENT = fuente < 0 || fuente >= ColorMaximoLegado ? 0 : fuente;
}

void ColoresNombre(RegNombreAsig& a, int n) {
    if (a.COLORFONDO < 0 || a.COLORFONDO >= ColorMaximoLegado) a.COLORFONDO = ColorConexion(n);
    if (a.ESTILOFOND < 0 || a.ESTILOFOND > 7) a.ESTILOFOND = 4;
    if (a.COLORFUENT < 0 || a.COLORFUENT >= ColorMaximoLegado) a.COLORFUENT = 0;
}

int16_t Conexion(int v) {
    return v >= 1 && v <= MaxConexion ? static_cast<int16_t>(v) : static_cast<int16_t>(NINGUNO);
}
int16_t NivelConexion(int v) {
    return v >= 1 && v <= 20 ? static_cast<int16_t>(v) : static_cast<int16_t>(NINGUNO);
}
// An id stored in a record: its own slot, or free.
int IdGuardado(int32_t id, int slot) {
    return id == NINGUNO ? NINGUNO : slot;
}
// A reference to record `v` of a list of `capacidad`: kept within it, NINGUNO otherwise.
int Referencia(int32_t v, int capacidad) {
    return v >= 0 && v < capacidad ? v : NINGUNO;
}

// The departments of the teachers into table Depart, "-" for a teacher without one.
void AnotarDepartamentos(bool guionSiVacia) {
    int filas = 0;
    std::optional<AltaDepartamentos> alta;
    if (DataMod) {
        ConexionSQLite& con = DataMod->FDConnection;
        alta.emplace(con);
        SentenciaSQL cuenta = con.Preparar("SELECT COUNT(*) FROM Depart");
        if (cuenta.Valida() && cuenta.Siguiente()) filas = static_cast<int>(cuenta.Entero(0));
    }
    auto poner = [&](const char* dep) {
        if (alta && alta->Poner(dep)) ++filas;
    };
    for (int i = 0; i < NumProfesores; ++i) {
        RegEntidad& p = ListaProfesores[i];
        if (p.id == NINGUNO) continue;
        char copia[sizeof p.DEPART];
        CopiarTexto(copia, p.DEPART);
        if (!RecortaDerecha(RecortaIzquierda(copia))[0]) CopiarTexto(p.DEPART, "-");
        poner(p.DEPART);
    }
    if (guionSiVacia && filas == 0) poner("-");
    if (DataMod) DataMod->FDConnection.RefrescarTablas("Depart");
}

// The option flags the data need, after the lines are read.
void OpcionesDeLineas() {
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id == NINGUNO) continue;
        if (a.indAula == VARIOS) usarAulaIndet = 1;
        if (a.indProfesor == VARIOS) usarProfIndet = 1;
        if (a.NCONFLEX >= 1 && a.NCONFLEX <= MaxConexion) usarConexFlex = 1;
        if (a.condicion[0]) UsarMacrosPref = 1;
    }
    if (UsaMediasHoras()) usarMediasHoras = 1;
    for (auto [lista, cuenta] : {std::pair{ListaProfesores, NumProfesores}, std::pair{ListaGrupos, NumGrupos},
                                 std::pair{ListaAulas, NumAulas}})
        for (int i = 0; i < cuenta; ++i)
            if (lista[i].id != NINGUNO && lista[i].condicion[0]) UsarMacrosPref = 1;
}

// A free text read from a file within the model's ranges.
void SanearTextoLibre(RegTextoLibre& t) {
    if (t.franja < -1 || t.franja >= FranjasPorMarco) t.franja = -1;
    for (int l = 0; l < 4; ++l)
        t.lineas[l][25] = '\0';
    if (!std::memchr(t.lineas[4], 0, 25)) t.lineas[4][24] = '\0';
    if (t.lineas[4][25] != 0 && t.lineas[4][25] != 1) t.lineas[4][25] = 0;
}

// The stored positions into the occupancy grids: the sessions' fields are
// checked, rings that cannot be right are lifted.
void ColocarSesiones() {
    for (int k = 0; k <= UltimaSesion; ++k)
        if (ListaSesiones[k].duracion == 1) usarMediasHoras = 1;
    ColocarSolucionLeida(AsignarAsigProfSesion);
}

void MostrarFallo(Fallo f, const char* memoria) {
    switch (f) {
    case Fallo::Ninguno:
        return;
    case Fallo::Abrir:
        MensajeIdioma("SImposibleAbrir", "Imposible abrir archivo.", TituloAtencion, MB_OK | MB_ICONERROR);
        return;
    case Fallo::Incompatible:
        MensajeIdioma("SArchivNoComp", "Archivo incompatible.", TituloAtencion, MB_OK | MB_ICONERROR);
        return;
    case Fallo::NoCabe:
        MensajeIdioma("SArchivNoCabe", "Archivo no cabe en su versi\xF3n de Zarviwin.", TituloAtencion,
                      MB_OK | MB_ICONERROR);
        return;
    case Fallo::Defectuoso:
        MensajeIdioma("SArchivoDefect", "Archivo defectuoso", TituloAtencion, MB_OK | MB_ICONERROR);
        return;
    case Fallo::Memoria:
        AvisarMemoriaInsuficiente(memoria);
        return;
    }
}

// The week and options of the header, put back when a file is refused.
struct Semana {
    int dias, horas, cortes[6], maximo, minimo;
    int opciones[12];
    static Semana Actual() {
        return {nDias,
                nHoras,
                {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6},
                maxPrDia,
                minPrDia,
                {usarMediasHoras, ponerEnterasEnMedias, usarPrGrAs, usarProfIndet, usarAulaIndet, usarAulasAlter,
                 usarConexFlex, UsarMacrosPref, NoNuevosNomasgProfGrupAula, usarNombresAsig, usarConcierto,
                 usarBandas}};
    }
    void Restablecer() const {
        nDias = dias;
        nHoras = horas;
        int* c[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
        for (int k = 0; k < 6; ++k)
            *c[k] = cortes[k];
        maxPrDia = maximo;
        minPrDia = minimo;
        int* o[] = {&usarMediasHoras, &ponerEnterasEnMedias, &usarPrGrAs,
                    &usarProfIndet,   &usarAulaIndet,        &usarAulasAlter,
                    &usarConexFlex,   &UsarMacrosPref,       &NoNuevosNomasgProfGrupAula,
                    &usarNombresAsig, &usarConcierto,        &usarBandas};
        for (int k = 0; k < 12; ++k)
            *o[k] = opciones[k];
    }
};
Semana SemanaPrevia{};

// A refused document leaves no document and an empty model.
void ModeloVacio() {
    InicializarDatos();
    BorrarSolucion(true);
    LiberarAuxAsig();
    SemanaPrevia.Restablecer();
    UltimaSesion = 0;
    NumAsigDepart = 0;
    DatosCargados = HaySolucion = 0;
    ClavesPendientes = 1;
}

bool LeerArchivoLegado(const std::string& ruta, std::string& datos) {
    return LeerArchivoRegular(ruta, datos, static_cast<std::size_t>(LimiteTamanoLegado)) == LecturaArchivo::Leido;
}

void Gancho(const std::function<void()>& f) {
    if (f) f();
}

void FinLectura() {
    // Only a file that opened enters the recent files and gives the data folder.
    AnotarDocumento();
    DatosCargados = 1;
    SolucionModificada = 0;
    SesionesAlDia = 0;
    DatosModificados = 0;
    ClavesPendientes = 1;
    Gancho(GanchosDeDocumento().ActualizarTitulo);
    PonerMedidor(0);
    EscribirEstado("");
}

// The week and the counts of a header, checked before anything indexes with them.
Fallo ComprobarSemana() {
    if (nDias < 1 || nDias > MaxDias || nHoras < 1 || nHoras > MaxHoras) return Fallo::Defectuoso;
    for (int c : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
        if (c < 0 || c > nHoras) return Fallo::Defectuoso;
    if (maxPrDia < 0 || maxPrDia > 2 * MaxHoras || minPrDia < 0 || minPrDia > 2 * MaxHoras) return Fallo::Defectuoso;
    return Fallo::Ninguno;
}

} // namespace legado

using namespace legado;

namespace {

// ---------------------------------------------------------------------------
// The DOS code page 850, upper half, as Latin-1; "?" where Latin-1 has no sign.
constexpr unsigned char kOem[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, '?',  // 90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // A0
    '?',  '?',  '?',  '|',  '+',  0xC1, 0xC2, 0xC0, 0xA9, '+',  '|',  '+',  '+',  0xA2, 0xA5, '+',  // B0
    '+',  '+',  '+',  '+',  '-',  '+',  0xE3, 0xC3, '+',  '+',  '+',  '+',  '+',  '=',  '+',  0xA4, // C0
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 'i',  0xCD, 0xCE, 0xCF, '+',  '+',  '?',  '?',  0xA6, 0xCC, '?',  // D0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4, // E0
    0xAD, 0xB1, '=',  0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, '?',  0xA0, // F0
};

// ---------------------------------------------------------------------------
// The common frame of both readers

Fallo ComprobarCuentas(bool desdeH) {
    const std::pair<int, int> cuentas[] = {{NumNombresAsig, MaxNombresAsig},
                                           {NumAsignaturas, MaxAsignaturas},
                                           {NumGrupos, MaxGrupos},
                                           {NumProfesores, LimiteProfesores},
                                           {NumAulas, MaxAulas},
                                           {NumAsigProf, MaxAsigProf}};
    for (auto [n, maximo] : cuentas)
        if (n < 0) return Fallo::Defectuoso;
    if (desdeH && (NumAsigDepart < 0 || NumConciertos < 0 || NumTextosLibres < 0 || UltimaSesion < 0))
        return Fallo::Defectuoso;
    for (auto [n, maximo] : cuentas)
        if (n > maximo) return Fallo::NoCabe;
    if (desdeH && (NumAsigDepart > MaxAsigDepart || NumConciertos > MaxConciertos ||
                   NumTextosLibres > MaxTextosLibres || UltimaSesion >= MaxSesiones))
        return Fallo::NoCabe;
    return Fallo::Ninguno;
}

// Both readers: the file, its header, the tests, then the blocks. `cortado`,
// when given, tells whether the file ended before what it announces.
Fallo LeerLegado(const std::string& ruta, bool desdeH, bool* cortado = nullptr) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    Lector l(std::move(datos));
    struct Fin {
        const Lector& l;
        bool* cortado;
        ~Fin() {
            if (cortado) *cortado = !l.Bien();
        }
    } fin{l, cortado};
    std::string firma;
    if (!l.Token(firma)) return Fallo::Incompatible;
    CopiarTexto(VersionDocumento, firma);
    if (!desdeH && firma.size() >= 9 && firma[8] >= 'H') return Fallo::Ninguno; // AbreDat's
    for (int i = 0; i < LineasTocadas(); ++i)
        ListaAsignaturas[i].marcoCambiado = 0;
    usarPrGrAs = usarProfIndet = usarAulasAlter = usarAulaIndet = usarConexFlex = UsarMacrosPref = 0;
    NoNuevosNomasgProfGrupAula = usarConcierto = 0;
    if (desdeH) usarNombresAsig = usarBandas = ponerEnterasEnMedias = usarMediasHoras = 0;
    const Fallo cabecera = desdeH ? LeerCabeceraDesdeH(l) : LeerCabeceraHastaG(l);
    if (!FirmaValida(VersionDocumento, '2')) return Fallo::Incompatible;
    if (cabecera != Fallo::Ninguno) return cabecera;
    if (const Fallo f = ComprobarCuentas(desdeH); f != Fallo::Ninguno) return f;
    if (const Fallo f = ComprobarSemana(); f != Fallo::Ninguno) return f;
    AnotarCuentasModelo();
    if (!l.Registro(1)) return Fallo::Defectuoso;
    EscribirEstado(Traduce("STrabajando", " - Trabajando . . .", TextoMensaje) + ": " + TextoDeRuta(ruta));
    Interfaz().RelojArena(true);
    struct Reloj {
        ~Reloj() { Interfaz().RelojArena(false); }
    } reloj;
    return desdeH ? LeerDesdeH(l, ruta) : LeerHastaG(l);
}

int Terminar(Fallo f) {
    if (f != Fallo::Ninguno) {
        EscribirEstado("");
        if (f == Fallo::Abrir) {
            MostrarFallo(f, nullptr);
            return 0;
        }
        ModeloVacio();
        MostrarFallo(f, "EN ABREDAT");
        return 0;
    }
    return 1;
}
} // namespace

// ---------------------------------------------------------------------------

void OemAAnsi(char* texto, std::size_t n) {
    for (std::size_t k = 0; k < n && texto[k]; ++k) {
        const auto c = static_cast<unsigned char>(texto[k]);
        if (c >= 0x80) texto[k] = static_cast<char>(kOem[c - 0x80]);
    }
}

void ConvertirOemAAnsi() {
    for (int i = 0; i < NumNombresAsig; ++i) {
        OemAAnsi(ListaNombresAsig[i].ABREV, sizeof ListaNombresAsig[i].ABREV);
        OemAAnsi(ListaNombresAsig[i].NOMBRE, sizeof ListaNombresAsig[i].NOMBRE);
    }
    for (int i = 0; i < NumGrupos; ++i) {
        RegEntidad& g = ListaGrupos[i];
        OemAAnsi(g.ABREV, sizeof g.ABREV);
        OemAAnsi(g.TURNO, sizeof g.TURNO);
        OemAAnsi(g.NIVEL, sizeof g.NIVEL);
        OemAAnsi(g.CURSO, sizeof g.CURSO);
        OemAAnsi(g.GRUPO, sizeof g.GRUPO);
    }
    for (auto [lista, cuenta] : {std::pair{ListaProfesores, NumProfesores}, std::pair{ListaAulas, NumAulas}})
        for (int i = 0; i < cuenta; ++i) {
            OemAAnsi(lista[i].ABREV, sizeof lista[i].ABREV);
            OemAAnsi(lista[i].NOMBRE, sizeof lista[i].NOMBRE);
        }
    for (int i = 0; i < NumAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        for (char* t : {a.ASIG, a.GRUP, a.PROF, a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
            OemAAnsi(t, sizeof a.ASIG);
    }
    OemAAnsi(ComentarioDatos, LargoComentarioLegado);
}

namespace {

// The whole document into the model, without a word: the reader of versions
// up to G, or AbreDat's of versions H and later. The document's settings file
// is read only for an open (an examination leaves it as it is).
Fallo LeerDocumentoLegado(const std::string& documento, bool* cortado, bool configuracion) {
    {
        std::string inicio;
        if (LeerInicioArchivo(documento, 1, inicio) != LecturaArchivo::Leido) return Fallo::Abrir;
    }
    if (configuracion) LeerConfiguracion(ConfigDocumento);
    SemanaPrevia = Semana::Actual();
    HayErrores = 0;
    InicializarDatos();
    BorrarSolucion(true);
    const Fallo f = LeerLegado(documento, false, cortado);
    if (f != Fallo::Ninguno || Letra() < 'H') {
        HaySolucion = 0;
        return f;
    }
    InicializarDatos();
    BorrarSolucion(true);
    HaySolucion = 1;
    return LeerLegado(documento, true, cortado);
}

} // namespace

int Leer(const char* ruta) {
    if (ruta) RutaDocumento = ruta;
    const Fallo f = LeerDocumentoLegado(RutaDocumento, nullptr, true);
    if (f != Fallo::Ninguno) return Terminar(f);
    FinLectura();
    ActualizarTablasDerivadas();
    return 1;
}

std::string ProgramaLectorLegado;
int EsperaLectorLegado = EsperaLectorLegadoPorDefecto;

namespace {
// The reader program's exit status: a reading's failure, offset past the
// statuses a failed start or a sanitizer gives (1, 2, 126, 127), so that
// those read as a reader that broke down rather than as a reason.
constexpr int CodigoFallo = 20;
// Cut short: the reader ran out of bytes; the code tells it from the other damage.
constexpr int CodigoCortado = 40;
} // namespace

int LeerLegadoAparte(const std::string& ruta) {
    // This process reads into its own model and has no database of the open document.
    bool cortado = false;
    const Fallo f = LeerDocumentoLegado(ruta, &cortado, false);
    return f == Fallo::Defectuoso && cortado ? CodigoCortado : CodigoFallo + static_cast<int>(f);
}

std::string ExaminarLegado(const std::string& ruta, bool& danado) {
    const std::string programa =
        ProgramaLectorLegado.empty() ? RutaProgramaAuxiliar(NombreLectorLegado) : ProgramaLectorLegado;
    // Waited for on the GUI thread: the window is painted meanwhile, and the
    // user cannot act on the document the file would replace.
    const FinAparte fin = EjecutarAparte(programa, {ruta}, EsperaLectorLegado, ModoEspera::Ventanas);
    danado = false;
    switch (fin.estado) {
    case FinAparte::NoArranca:
        return FormatearTexto(
            TextoIdioma("SLectorAusente", "No se puede ejecutar el lector de documentos antiguos: %s"),
            {TextoDeRuta(programa)});
    case FinAparte::SinFin:
        // A file that keeps its reader busy this long is no timetable it can read.
        danado = true;
        return FormatearTexto(TextoIdioma("SLectorSinFin", "La lectura del archivo no ha terminado en %s segundos."),
                              {std::to_string((std::max(EsperaLectorLegado, 0) + 999) / 1000)});
    case FinAparte::Caido:
        break;
    case FinAparte::Terminado:
        switch (fin.codigo) {
        case CodigoFallo + static_cast<int>(Fallo::Ninguno):
            return {};
        case CodigoFallo + static_cast<int>(Fallo::Abrir):
            return TextoIdioma("SNoSePuedeLeer", "No se puede leer el archivo.");
        case CodigoFallo + static_cast<int>(Fallo::Incompatible):
            return TextoIdioma("SArchivNoComp", "Archivo incompatible.");
        case CodigoFallo + static_cast<int>(Fallo::NoCabe):
            return TextoIdioma("SArchivNoCabe", "Archivo no cabe en su versi\xF3n de Zarviwin.");
        case CodigoFallo + static_cast<int>(Fallo::Memoria):
            return TextoIdioma("SSinMemoriaLeer", "No hay memoria suficiente para leer el archivo.");
        case CodigoCortado:
            danado = true;
            return TextoIdioma("SLegadoCortado", "El archivo est\xE1 cortado: termina antes de los datos que anuncia.");
        default:
            break;
        }
        break;
    }
    // Damaged past its layout, or the reader broke down on it.
    danado = true;
    return TextoIdioma("SLegadoDanado", "El archivo tiene datos fuera de su formato que no se pueden leer.");
}

int AbreDat(const char* ruta) {
    if (ruta) RutaDocumento = ruta;
    const std::string documento = RutaDocumento;
    InicializarDatos();
    BorrarSolucion(true);
    const Fallo f = LeerLegado(documento, true);
    if (f != Fallo::Ninguno) return Terminar(f);
    HaySolucion = 1;
    FinLectura();
    ActualizarTablasDerivadas();
    return 1;
}

void InstalarLectorLegado() {
    GanchosDeDocumento().ExaminarDocumentoBinario = ExaminarLegado;
    GanchosDeDocumento().LeerDocumentoBinario = [] {
        if (!Leer(nullptr)) return false;
        if (Letra() < 'H') {
            const std::string firma = VersionDocumento;
            MAbrirSolClick();
            // The document's signature stays the one of the document.
            CopiarTexto(VersionDocumento, firma);
        }
        return true;
    };
}

void OlvidarLecturaLegado() {
    RutaSolucion.clear();
    SemanaPrevia = Semana{};
}
