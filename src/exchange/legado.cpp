#include "exchange/legado.h"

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

char RutaSolucion[LargoRuta] = "";

namespace {

using Byte = unsigned char;

constexpr int LargoComentarioLegado = 1200;
constexpr int ColorMaximoLegado = 0x1000000;

enum class Fallo { Ninguno, Abrir, Incompatible, NoCabe, Defectuoso, Memoria };

// ---------------------------------------------------------------------------
// Bytes of a record

int16_t I16(const Byte* r, int o) {
    return static_cast<int16_t>(static_cast<uint16_t>(r[o] | (r[o + 1] << 8)));
}
int32_t I32(const Byte* r, int o) {
    return static_cast<int32_t>(static_cast<uint32_t>(r[o]) | static_cast<uint32_t>(r[o + 1]) << 8 |
                                static_cast<uint32_t>(r[o + 2]) << 16 | static_cast<uint32_t>(r[o + 3]) << 24);
}
// A stored text: up to its first NUL, never beyond its field nor the destination.
void Texto(char* destino, std::size_t capacidad, const Byte* r, int o, int ancho) {
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(ancho) && n + 1 < capacidad && r[o + n])
        ++n;
    std::memcpy(destino, r + o, n);
    std::memset(destino + n, 0, capacidad - n);
}
template <std::size_t N> void Texto(char (&destino)[N], const Byte* r, int o, int ancho) {
    Texto(destino, N, r, o, ancho);
}

// The whole file in memory, read through a cursor that never passes its end.
class Lector {
public:
    explicit Lector(std::string datos) : d_(std::move(datos)) {}
    // The next n bytes, or null (and the reader spoilt) when the file ends first.
    const Byte* Registro(std::size_t n) {
        if (!bien_ || d_.size() - pos_ < n) {
            bien_ = false;
            return nullptr;
        }
        const Byte* p = reinterpret_cast<const Byte*>(d_.data()) + pos_;
        pos_ += n;
        return p;
    }
    bool Token(std::string& t) {
        t.clear();
        while (pos_ < d_.size() && EsBlanco(d_[pos_]))
            ++pos_;
        while (pos_ < d_.size() && !EsBlanco(d_[pos_]) && t.size() < 64)
            t += d_[pos_++];
        return !t.empty() && (pos_ >= d_.size() || EsBlanco(d_[pos_]));
    }
    // A decimal integer token within int32.
    bool Numero(long long& v) {
        std::string t;
        if (!Token(t) || t.size() > 11) return false;
        std::size_t k = t[0] == '-' || t[0] == '+' ? 1 : 0;
        if (k == t.size()) return false;
        v = 0;
        for (; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '9') return false;
            v = v * 10 + (t[k] - '0');
        }
        if (t[0] == '-') v = -v;
        return v >= INT32_MIN && v <= INT32_MAX;
    }
    bool Bien() const { return bien_; }
    bool Fin() const { return pos_ >= d_.size(); }

private:
    static bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    std::string d_;
    std::size_t pos_ = 0;
    bool bien_ = true;
};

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
    DatosCargados = 1;
    SolucionModificada = 0;
    SesionesAlDia = 0;
    DatosModificados = 0;
    ClavesPendientes = 1;
    CopiarTexto(CarpetaDatos, CarpetaDeRuta(RutaDocumento));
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

// ---------------------------------------------------------------------------
// Versions 2 to G

void LeerNombreAsigHastaG(const Byte* r, int i, char v, bool corto) {
    RegNombreAsig& a = ListaNombresAsig[i];
    a.id = i;
    if (v <= '4') {
        Texto(a.NOMBRE, r, 0, 21);
        Texto(a.ABREV, r, 21, 5);
        a.POND = 1;
    } else if (v <= 'B') {
        const int ancho = corto ? 21 : 41;
        Texto(a.NOMBRE, r, 0, ancho);
        Texto(a.ABREV, r, ancho, 5);
        a.POND = r[ancho + 5];
    } else {
        Texto(a.NOMBRE, r, 0, 41);
        Texto(a.ABREV, r, 41, 5);
        Texto(a.ABREV8, r, 46, 9);
        a.POND = r[55];
    }
    if (v >= 'D') {
        a.COLORFONDO = I32(r, 56);
        a.ESTILOFOND = I32(r, 60);
        a.COLORFUENT = I32(r, 64);
        ColoresNombre(a, i);
    } else {
        a.COLORFONDO = ColorConexion(i);
        a.ESTILOFOND = 4;
        a.COLORFUENT = 0;
    }
}

int TamNombreAsigHastaG(char v, bool corto) {
    if (v <= '4') return 26;
    if (v <= 'B') return corto ? 27 : 47;
    return v == 'C' ? 56 : 68;
}
int TamEntidadHastaG(char v) {
    if (v <= '9') return 37;
    if (v == 'A') return 98;
    return v == 'B' ? 100 : 144;
}

enum class Clase { Grupo, Profesor, Aula };

void LeerEntidadHastaG(RegEntidad& e, const Byte* r, int i, char v, Clase clase) {
    VaciarEntidad(e, i, clase == Clase::Grupo ? 0 : -1);
    int nombre = 0, anchoNombre = 20, abrev = 21, limite = 26, segundo = -1, condicion = -1;
    if (v == 'A' || v == 'B') {
        anchoNombre = 40;
        abrev = 41;
        limite = 46;
        condicion = 49;
    } else if (v >= 'C') {
        e.N = I16(r, 0);
        nombre = 2;
        anchoNombre = 40;
        abrev = 43;
        limite = 48;
        segundo = 50;
        condicion = 92;
    }
    if (clase == Clase::Grupo) {
        std::memcpy(e.NOMBRE, r + nombre, static_cast<std::size_t>(anchoNombre));
        CerrarTextosGrupo(e);
    } else
        Texto(e.NOMBRE, r, nombre, anchoNombre);
    Texto(e.ABREV, r, abrev, 4);
    const int par = I16(r, limite);
    if (clase == Clase::Profesor) {
        e.MAXHDIA = par % 256;
        e.MINHDIA = par / 256;
    } else {
        e.MAXALUM = par % 256;
        e.MINHDIA = par / 256;
    }
    if (segundo >= 0) {
        if (clase == Clase::Profesor) Texto(e.DEPART, r, segundo, 41);
        if (clase == Clase::Grupo) Texto(e.DESCRIP, r, segundo, 41);
        if (clase == Clase::Aula) Texto(e.EDIFICIO, r, segundo, 4);
    }
    if (condicion >= 0) {
        const int ancho = clase != Clase::Grupo && v >= 'C' ? 4 : 40;
        std::memcpy(e.condicion, r + condicion, static_cast<std::size_t>(ancho));
        SanearCondicion(e.condicion);
    }
}

// One grid of versions up to G: one byte per period up to 8, two from 9.
bool LeerCuadroHastaG(Lector& l, RegEntidad& e, char v, bool aula) {
    std::memset(e.CUAD, '.', FranjasPorMarco);
    const int celdas = nDias * nHoras;
    if (v <= '8') {
        const Byte* r = l.Registro(static_cast<std::size_t>(celdas));
        if (!r) return false;
        for (int k = 0; k < celdas; ++k)
            e.CUAD[2 * k] = e.CUAD[2 * k + 1] = static_cast<char>(r[k]);
    } else {
        const Byte* r = l.Registro(static_cast<std::size_t>(celdas) * 2);
        if (!r) return false;
        std::memcpy(e.CUAD, r, static_cast<std::size_t>(celdas) * 2);
    }
    SanearCuadro(e.CUAD, aula);
    return true;
}

void NombreGrupoVersion9(RegEntidad& g, const Byte* r) {
    char guardado[21];
    Texto(guardado, r, 0, 20);
    const std::string t = guardado;
    std::memset(g.NOMBRE, 0, 41);
    if (t.size() > 6) CopiarTexto(g.NIVEL, t.substr(6));
    if (!t.empty()) CopiarTexto(g.CURSO, t.substr(0, t.size() - 1));
    if (t.size() >= 2) CopiarTexto(g.GRUPO, t.substr(t.size() - 1));
}

int TamLineaHastaG(char v) {
    if (v <= '8') return 42;
    if (v <= 'A') return 100;
    if (v <= 'C') return 102;
    return v == 'D' ? 106 : 136;
}

void LeerLineaHastaG(const Byte* r, int i, char v) {
    RegAsignatura& a = ListaAsignaturas[i];
    if (v >= 'E') {
        const unsigned char bandah = a.BANDAH;
        std::memset(&a, 0, 136);
        a.BANDAH = bandah;
        a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
    }
    a.id = i;
    Texto(a.ASIG, r, 0, 5);
    Texto(a.GRUP, r, 5, 5);
    Texto(a.PROF, r, 10, 5);
    Texto(a.AULA0, r, 15, v >= 'E' ? 6 : 5);
    int sesi = 0, anchoSesi = 15, alumnos = 0, tipo = 0, ncon = 0, sesicon = 0, condicion = -1;
    int nconflex = -1, marca = -1, nivel = -1;
    if (v <= '8') {
        CopiarTexto(a.NHORAS, std::to_string(static_cast<signed char>(r[20])));
        sesi = 21, anchoSesi = 8, alumnos = 29, tipo = 31, ncon = 32, sesicon = 34;
    } else if (v <= 'A') {
        Texto(a.NHORAS, r, 20, 4);
        sesi = 24, alumnos = 39, tipo = 41, ncon = 42, sesicon = 44, condicion = 59;
    } else if (v == 'B') {
        Texto(a.NHORAS, r, 20, 4);
        sesi = 24, alumnos = 40, tipo = 42, ncon = 44, sesicon = 46, condicion = 61;
    } else if (v == 'C') {
        Texto(a.NHORAS, r, 21, 4);
        sesi = 25, alumnos = 40, tipo = 42, ncon = 44, sesicon = 46, condicion = 61;
    } else if (v == 'D') {
        Texto(a.NHORAS, r, 21, 4);
        sesi = 25, alumnos = 40, tipo = 42, ncon = 44, marca = 46, nivel = 48, sesicon = 50, condicion = 65;
    } else {
        Texto(a.NHORAS, r, 21, 4);
        sesi = 25, anchoSesi = 29, alumnos = 54, tipo = 56, ncon = 58, nconflex = 60, marca = 62, nivel = 64;
        sesicon = 66, condicion = 95;
    }
    Texto(a.SESI, r, sesi, anchoSesi);
    Texto(a.SESICON, r, sesicon, anchoSesi);
    a.NALUM = I16(r, alumnos);
    a.TIPO = static_cast<char>(r[tipo]);
    a.NCON = Conexion(I16(r, ncon));
    if (nconflex >= 0) a.NCONFLEX = Conexion(I16(r, nconflex));
    if (nivel >= 0) a.NIVELCON = NivelConexion(I16(r, nivel));
    if (v == 'D' && r[marca] == 'F') {
        a.NCONFLEX = a.NCON;
        a.NCON = static_cast<int16_t>(NINGUNO);
    }
    if (condicion >= 0) {
        std::memcpy(a.condicion, r + condicion, 40);
        // Version 9 named the days by digits.
        if (v == '9')
            for (int k = 0; k < TerminosCondicion; ++k)
                if (a.condicion[4 * k] >= '1' && a.condicion[4 * k] <= '9') a.condicion[4 * k] += 16;
        SanearCondicion(a.condicion);
    }
    a.indNombreAsig = BuscaAbrevAsig(a.ASIG, -1);
    CuentaBusqueda = &NumGrupos;
    a.indGrupo = BuscaAbrev(ListaGrupos, a.GRUP, -1);
    CuentaBusqueda = &NumProfesores;
    a.indProfesor = BuscaAbrev(ListaProfesores, a.PROF, -1);
    CuentaBusqueda = &NumAulas;
    a.indAula = BuscaAbrev(ListaAulas, a.AULA0, -1);
}

void LeerAsigProfHastaG(const Byte* r, int i) {
    RegAsigProf& p = ListaAsigProf[i];
    std::memset(&p, 0, sizeof p);
    p.id = i;
    p.indNombreAsig = NINGUNO;
    std::fill(std::begin(p.profesores), std::end(p.profesores), NINGUNO);
    char asig[6];
    Texto(asig, r, 0, 5);
    const int s = BuscaAbrevAsig(asig, -1);
    if (s >= 0 && s < MaxNombresAsig) {
        CopiarTexto(p.ASIG, ListaNombresAsig[s].ABREV);
        p.indNombreAsig = ListaNombresAsig[s].id;
    }
    Texto(p.NIVEL, r, 5, 6);
    Texto(p.CURSO, r, 11, 4);
    CuentaBusqueda = &NumProfesores;
    for (int n = 0; n < 10; ++n) {
        char pr[6];
        Texto(pr, r, 15 + 5 * n, 5);
        if (!pr[0]) continue;
        const int t = BuscaAbrev(ListaProfesores, pr, -1);
        if (t < 0 || t >= LimiteProfesores) continue;
        CopiarTexto(p.PR[n], ListaProfesores[t].ABREV);
        p.profesores[n] = ListaProfesores[t].id;
        p.NGR[n] = r[65 + n];
        p.usos[n] = r[75 + n];
    }
}

Fallo LeerHastaG(Lector& l) {
    const char v = Letra();
    const bool corto = VersionDocumento[10] == '0';
    // Subject names, then each kind of entity with its grids.
    for (int i = 0; i < NumNombresAsig; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamNombreAsigHastaG(v, corto)));
        if (!r) return Fallo::Defectuoso;
        LeerNombreAsigHastaG(r, i, v, corto);
    }
    const std::size_t tamEntidad = static_cast<std::size_t>(TamEntidadHastaG(v));
    std::vector<std::string> nombresGrupo(static_cast<std::size_t>(NumGrupos));
    for (int i = 0; i < NumGrupos; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaGrupos[i], r, i, v, Clase::Grupo);
        nombresGrupo[i].assign(reinterpret_cast<const char*>(r), 20);
    }
    for (int i = 0; i < NumGrupos; ++i) {
        RegEntidad& g = ListaGrupos[i];
        if (!LeerCuadroHastaG(l, g, v, false)) return Fallo::Defectuoso;
        if (v == '9') NombreGrupoVersion9(g, reinterpret_cast<const Byte*>(nombresGrupo[i].data()));
        if (v <= '8') std::memset(g.NOMBRE, 0, sizeof g.NOMBRE);
        GrupoDeAbreviatura(g);
    }
    for (int i = 0; i < NumProfesores; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaProfesores[i], r, i, v, Clase::Profesor);
    }
    for (int i = 0; i < NumProfesores; ++i) {
        RegEntidad& p = ListaProfesores[i];
        if (!LeerCuadroHastaG(l, p, v, false)) return Fallo::Defectuoso;
        if (v == '2') {
            p.MAXHDIA = maxPrDia;
            p.MINHDIA = minPrDia;
        }
    }
    AnotarDepartamentos(false);
    for (int i = 0; i < NumAulas; ++i) {
        const Byte* r = l.Registro(tamEntidad);
        if (!r) return Fallo::Defectuoso;
        LeerEntidadHastaG(ListaAulas[i], r, i, v, Clase::Aula);
    }
    for (int i = 0; i < NumAulas; ++i)
        if (!LeerCuadroHastaG(l, ListaAulas[i], v, true)) return Fallo::Defectuoso;

    for (int i = 0; i < NumAsignaturas; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamLineaHastaG(v)));
        if (!r) return Fallo::Defectuoso;
        LeerLineaHastaG(r, i, v);
    }
    if (v >= 'A')
        for (int i = 0; i < NumAsigProf; ++i) {
            const Byte* r = l.Registro(85);
            if (!r) return Fallo::Defectuoso;
            LeerAsigProfHastaG(r, i);
        }
    else
        NumAsigProf = 0;
    if (v >= '4') {
        const Byte* r = l.Registro(LargoComentarioLegado);
        if (!r) return Fallo::Defectuoso;
        std::memcpy(ComentarioDatos, r, LargoComentarioLegado);
        ComentarioDatos[LargoComentarioLegado - 1] = '\0';
    }
    if (v >= 'D') {
        const Byte* r = l.Registro(16000);
        if (!r) return Fallo::Defectuoso;
        const int tam = v == 'D' ? 16 : 32;
        for (int k = 0; k < 16000 / tam; ++k)
            ColoresConexion(ListaConexiones[k], k, I32(r, k * tam + 4), I32(r, k * tam + 8), I32(r, k * tam + 12));
    }
    OpcionesDeLineas();
    if (v < 'B') ConvertirOemAAnsi();
    if (v < 'C')
        for (auto [lista, cuenta] : {std::pair{ListaProfesores, NumProfesores}, std::pair{ListaGrupos, NumGrupos},
                                     std::pair{ListaAulas, NumAulas}})
            for (int i = 0; i < cuenta; ++i)
                lista[i].N = 10 * (i + 1);
    AjustarProfesores();
    return Fallo::Ninguno;
}

// ---------------------------------------------------------------------------
// Versions H and later

void LeerNombreAsigDesdeH(const Byte* r, int i, char v) {
    RegNombreAsig& a = ListaNombresAsig[i];
    std::memset(&a, 0, sizeof a);
    a.id = IdGuardado(I32(r, 0), i);
    if (v <= 'N') {
        Texto(a.NOMBRE, r, 4, 41);
        Texto(a.ABREV, r, 45, 5);
        Texto(a.ABREV8, r, 50, 9);
        a.POND = r[59];
        a.COLORFONDO = I32(r, 60);
        a.ESTILOFOND = I32(r, 64);
        a.COLORFUENT = I32(r, 68);
        a.ACTIV = v >= 'K' ? I32(r, 72) : 0;
    } else {
        Texto(a.NOMBRE, r, 4, 81);
        Texto(a.ABREV, r, 85, 11);
        Texto(a.ABREV8, r, 96, 11);
        a.POND = r[107];
        const int colores = v == 'O' ? 108 : 120;
        if (v >= 'P') {
            Texto(a.DENIVEL, r, 108, 6);
            Texto(a.DECURSO, r, 114, 6);
        }
        a.COLORFONDO = I32(r, colores);
        a.ESTILOFOND = I32(r, colores + 4);
        a.COLORFUENT = I32(r, colores + 8);
        a.ACTIV = I32(r, colores + 12);
    }
    ColoresNombre(a, i);
    if (a.ACTIV != 0 && a.ACTIV != 1) a.ACTIV = 1;
}

int TamNombreAsigDesdeH(char v) {
    if (v <= 'J') return 72;
    if (v <= 'N') return 76;
    return v == 'O' ? 124 : 136;
}
int TamEntidadDesdeH(char v) {
    if (v <= 'J') return 432;
    if (v <= 'N') return 440;
    return v <= 'R' ? 524 : 628;
}

void LeerEntidadDesdeH(RegEntidad& e, const Byte* r, int i, char v, Clase clase) {
    VaciarEntidad(e, IdGuardado(I32(r, 0), i), 0);
    e.N = I32(r, 4);
    const bool ancho = v >= 'O';
    const int anchoNombre = ancho ? 81 : 40;
    if (clase == Clase::Grupo) {
        std::memcpy(e.NOMBRE, r + 8, static_cast<std::size_t>(anchoNombre));
        CerrarTextosGrupo(e);
    } else
        Texto(e.NOMBRE, r, 8, anchoNombre);
    Texto(e.ABREV, r, ancho ? 89 : 49, ancho ? 11 : 4);
    e.MAXHDIA = I32(r, ancho ? 100 : 56);
    e.MINHDIA = I32(r, ancho ? 104 : 60);
    Texto(e.DEPART, r, ancho ? 108 : 64, ancho ? 81 : 41);
    std::memcpy(e.condicion, r + (ancho ? 189 : 105), 40);
    SanearCondicion(e.condicion);
    std::memcpy(e.CUAD, r + (ancho ? 230 : 146), FranjasPorMarco);
    if (clase == Clase::Grupo && v >= 'K') {
        const int banda = I32(r, ancho ? 516 : 432);
        e.marco = banda == 1 ? 1 : 0;
    }
    if (clase == Clase::Profesor && v >= 'S') Texto(e.EMAIL, r, 524, 104);
}

struct FormatoLinea {
    int tam, ancho, asig, grup, prof, aulas[5], activ, edificio, nhoras, sesi, nalum, tipo, ncon, nconflex, nivel,
        sesicon, condicion, concierto;
};
FormatoLinea FormatoLineaDesdeH(char v) {
    if (v <= 'J') return {156, 5, 4, 9, 14, {19, -1, -1, -1, -1}, -1, 40, 41, 45, 74, 76, 78, 80, 84, 86, 115, -1};
    if (v <= 'L') return {168, 5, 4, 9, 14, {19, -1, -1, -1, -1}, 24, 52, 53, 57, 86, 88, 90, 92, 96, 98, 127, -1};
    if (v <= 'N')
        return {188, 5, 4, 9, 14, {19, 24, 29, 34, 39}, 44, 72, 73, 77, 106, 108, 110, 112, 116, 118, 147, -1};
    const int tam = v <= 'R' ? 520 : (v == 'S' ? 524 : 532);
    return {tam, 11,  4,   15,  26,  {37, 48, 59, 70, 81}, 92, 124, 125, 129, 158, 160,
            162, 164, 168, 170, 199, v >= 'T' ? 521 : -1};
}

void LeerLineaDesdeH(const Byte* r, int i, const FormatoLinea& f) {
    RegAsignatura& a = ListaAsignaturas[i];
    std::memset(&a, 0, sizeof a);
    a.id = IdGuardado(I32(r, 0), i);
    a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
    Texto(a.ASIG, r, f.asig, f.ancho);
    Texto(a.GRUP, r, f.grup, f.ancho);
    Texto(a.PROF, r, f.prof, f.ancho);
    char* aulas[5] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    for (int k = 0; k < 5; ++k)
        if (f.aulas[k] >= 0) Texto(aulas[k], sizeof a.AULA0, r, f.aulas[k], f.ancho);
    if (f.activ >= 0) Texto(a.ACTIV, r, f.activ, f.ancho);
    a.EDIFICIO = static_cast<char>(r[f.edificio]);
    Texto(a.NHORAS, r, f.nhoras, 4);
    Texto(a.SESI, r, f.sesi, 29);
    a.NALUM = I16(r, f.nalum);
    a.TIPO = static_cast<char>(r[f.tipo]);
    a.NCON = Conexion(I16(r, f.ncon));
    a.NCONFLEX = Conexion(I16(r, f.nconflex));
    a.NIVELCON = NivelConexion(I16(r, f.nivel));
    Texto(a.SESICON, r, f.sesicon, 29);
    std::memcpy(a.condicion, r + f.condicion, 40);
    SanearCondicion(a.condicion);
    if (f.concierto >= 0) Texto(a.CCONCIERTO, r, f.concierto, 11);
    std::memset(a.CUAD, '.', FranjasPorMarco);
    a.BANDAH = 255;
}

void LeerAsigProfDesdeH(const Byte* r, int i, char v) {
    RegAsigProf& p = ListaAsigProf[i];
    std::memset(&p, 0, sizeof p);
    const bool ancho = v >= 'O';
    p.id = I32(r, 0) == i ? i : NINGUNO;
    p.indNombreAsig = Referencia(I32(r, 4), MaxNombresAsig);
    Texto(p.ASIG, r, 8, ancho ? 11 : 5);
    Texto(p.NIVEL, r, ancho ? 19 : 13, 6);
    Texto(p.CURSO, r, ancho ? 25 : 19, 4);
    for (int n = 0; n < 10; ++n) {
        p.profesores[n] = Referencia(I32(r, (ancho ? 32 : 24) + 4 * n), LimiteProfesores);
        Texto(p.PR[n], r, ancho ? 72 + 11 * n : 64 + 5 * n, ancho ? 11 : 5);
        p.NGR[n] = r[(ancho ? 182 : 114) + n];
        p.usos[n] = r[(ancho ? 192 : 124) + n];
    }
    if (p.id == NINGUNO) {
        p.indNombreAsig = NINGUNO;
        std::fill(std::begin(p.profesores), std::end(p.profesores), NINGUNO);
    }
}

void LeerAsigDepartDesdeH(const Byte* r, int i, char v) {
    RegAsigDepart& d = ListaAsigDepart[i];
    std::memset(&d, 0, sizeof d);
    const bool ancho = v >= 'O';
    d.id = IdGuardado(I32(r, 0), i);
    d.MARCA = r[4];
    Texto(d.DEPART, r, 5, 43);
    d.indNombreAsig = Referencia(I32(r, 48), MaxNombresAsig);
    Texto(d.ASIG, r, 52, ancho ? 11 : 5);
    const int o = ancho ? 6 : 0; // the wider subject moves what follows it
    Texto(d.NIVEL, r, 57 + o, 6);
    Texto(d.CURSO, r, 63 + o, 4);
    Texto(d.NHORAS, r, 67 + o, 4);
    Texto(d.SESI, r, 71 + o, 29);
    d.TIPO = static_cast<char>(r[100 + o]);
    d.NGRUPOS = I32(r, ancho ? 108 : 104);
    d.THORAS = I32(r, ancho ? 112 : 108);
    Texto(d.GRUPOS, r, ancho ? 116 : 112, 41);
    d.PROFINDET = r[ancho ? 157 : 153];
    for (int n = 0; n < 10; ++n) {
        d.profesores[n] = Referencia(I32(r, (ancho ? 160 : 156) + 4 * n), LimiteProfesores);
        Texto(d.PR[n], r, ancho ? 200 + 11 * n : 196 + 5 * n, ancho ? 11 : 5);
        d.NGR[n] = I32(r, (ancho ? 312 : 248) + 4 * n);
        Texto(d.GR[n], r, (ancho ? 352 : 288) + 21 * n, ancho ? 21 : 11);
    }
}

Fallo LeerConexionesDesdeH(Lector& l, char v) {
    const Byte* r = l.Registro(1000 * 32);
    if (!r) return Fallo::Defectuoso;
    std::vector<std::pair<int, int>> tablas(1000, {0, 0});
    for (int k = 0; k < 1000; ++k) {
        const Byte* c = r + 32 * k;
        RegConexion& x = ListaConexiones[k];
        ColoresConexion(x, k, I32(c, 4), I32(c, 8), I32(c, 12));
        const int flex = I32(c, 16);
        x.flex = flex >= 0 && flex <= 2 ? flex : 0;
        x.filas = x.columnas = 0;
        if (v >= 'K') tablas[k] = {I32(c, 24), I32(c, 28)};
    }
    const int semana = nDias * nHoras * (usarMediasHoras ? 2 : 1);
    std::vector<Byte> imagen;
    for (int k = 0; k < 1000; ++k) {
        const auto [filas, columnas] = tablas[k];
        if (filas < 1 || columnas < 1) continue;
        // A table wider than the week, or with more rows than lines, would overrun its rows.
        if (k < 1 || filas > MaxLineasConexion || columnas + 1 > semana) return Fallo::Defectuoso;
        const std::size_t fila = static_cast<std::size_t>(columnas + 1) * TamImagenCelda;
        imagen.assign(static_cast<std::size_t>(filas + 1) * semana * TamImagenCelda, 0);
        CeldaConexion vacia{};
        IniciarCeldaConex(&vacia);
        for (int c = 0; c < (filas + 1) * semana; ++c)
            EscribirImagenCelda(vacia, imagen.data() + static_cast<std::size_t>(c) * TamImagenCelda);
        for (int f = 0; f <= filas; ++f) {
            const Byte* celdas = l.Registro(fila);
            if (!celdas) return Fallo::Defectuoso;
            std::memcpy(imagen.data() + static_cast<std::size_t>(f) * semana * TamImagenCelda, celdas, fila);
        }
        if (!LeerCeldasConexion(ListaConexiones[k], filas, semana, imagen.data(), imagen.size())) return Fallo::Memoria;
    }
    return Fallo::Ninguno;
}

void LeerComentario(const Byte* r, RegComentario& c) {
    std::memset(&c, 0, sizeof c);
    c.entidad = NINGUNO;
    const char tipo = static_cast<char>(r[0]);
    const int id = I32(r, 4);
    const int cuenta = tipo == 'P' ? NumProfesores : tipo == 'G' ? NumGrupos : tipo == 'A' ? NumAulas : -1;
    if (cuenta < 0 || id < 0 || id >= cuenta) return;
    c.tipo = tipo;
    c.entidad = id;
    Texto(c.texto, r, 8, 300);
}

// The comments of older files live beside the document, by abbreviation.
int LeerCompanero(const std::string& documento) {
    const std::string ruta = BuscarConExtension(RutaSinExtension(documento), ".ZOM");
    std::string datos;
    if (ruta.empty() || !LeerArchivoLegado(ruta, datos)) return 0;
    Lector l(std::move(datos));
    if (!l.Registro(14)) return 0;
    int i = 0;
    while (i < MaxComentarios) {
        const Byte* r = l.Registro(316);
        if (!r) break;
        const char tipo = static_cast<char>(r[0]);
        if (tipo != 'P' && tipo != 'G' && tipo != 'A' && r[0] != 255) break;
        RegComentario& c = ListaComentarios[i++];
        std::memset(&c, 0, sizeof c);
        c.entidad = NINGUNO;
        if (r[0] == 255) continue;
        char abrev[6];
        Texto(abrev, r, 1, 5);
        RegEntidad* lista = tipo == 'P' ? ListaProfesores : tipo == 'G' ? ListaGrupos : ListaAulas;
        CuentaBusqueda = tipo == 'P' ? &NumProfesores : tipo == 'G' ? &NumGrupos : &NumAulas;
        const int e = BuscaAbrev(lista, abrev, -1);
        if (e < 0 || e >= *CuentaBusqueda) continue;
        c.tipo = tipo;
        c.entidad = e;
        Texto(c.texto, r, 6, 299);
    }
    return i;
}

Fallo LeerDesdeH(Lector& l, const std::string& ruta) {
    const char v = Letra();
    for (int i = 0; i < NumNombresAsig; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(TamNombreAsigDesdeH(v)));
        if (!r) return Fallo::Defectuoso;
        LeerNombreAsigDesdeH(r, i, v);
    }
    const std::size_t tamEntidad = static_cast<std::size_t>(TamEntidadDesdeH(v));
    for (auto [lista, cuenta, clase] :
         {std::tuple{ListaGrupos, NumGrupos, Clase::Grupo}, std::tuple{ListaProfesores, NumProfesores, Clase::Profesor},
          std::tuple{ListaAulas, NumAulas, Clase::Aula}}) {
        for (int i = 0; i < cuenta; ++i) {
            const Byte* r = l.Registro(tamEntidad);
            if (!r) return Fallo::Defectuoso;
            LeerEntidadDesdeH(lista[i], r, i, v, clase);
        }
        for (int i = 0; i < cuenta; ++i)
            SanearCuadro(lista[i].CUAD, clase == Clase::Aula);
    }
    AnotarDepartamentos(true);
    AjustarProfesores();

    const FormatoLinea f = FormatoLineaDesdeH(v);
    for (int i = 0; i < NumAsignaturas; ++i) {
        const Byte* r = l.Registro(static_cast<std::size_t>(f.tam));
        if (!r) return Fallo::Defectuoso;
        LeerLineaDesdeH(r, i, f);
    }
    CuentaBusqueda = &NumAulas;
    for (int i = 0; i < NumAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        if (!a.ASIG[0] || a.id == NINGUNO) {
            std::memset(&a, 0, sizeof a);
            a.id = a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
            a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
            std::memset(a.CUAD, '.', FranjasPorMarco);
            a.BANDAH = 0;
            continue;
        }
        int salas = 0;
        for (const char* s : {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4})
            if (s[0]) ++salas;
        a.indAula = salas < 2 ? BuscaAbrev(ListaAulas, a.AULA0, -1) : VARIOS;
        if (salas >= 2) usarAulasAlter = 1;
    }
    OpcionesDeLineas();

    const std::size_t tamAsigProf = v >= 'O' ? 204 : 136;
    for (int i = 0; i < NumAsigProf; ++i) {
        const Byte* r = l.Registro(tamAsigProf);
        if (!r) return Fallo::Defectuoso;
        LeerAsigProfDesdeH(r, i, v);
    }
    AnotarCuentasModelo();
    int ultimo = 0;
    for (int i = 0; i < MaxAsigProf; ++i)
        if (ListaAsigProf[i].id != NINGUNO) ultimo = i + 1;
    NumAsigProf = ultimo;
    if (v >= 'L') {
        const std::size_t tam = v >= 'O' ? 564 : 500;
        for (int i = 0; i < NumAsigDepart; ++i) {
            const Byte* r = l.Registro(tam);
            if (!r) return Fallo::Defectuoso;
            LeerAsigDepartDesdeH(r, i, v);
        }
    }
    ultimo = 0;
    for (int i = 0; i < MaxAsigDepart; ++i) {
        if (!ListaAsigDepart[i].DEPART[0]) VaciarAsigDepart(ListaAsigDepart[i]);
        if (ListaAsigDepart[i].id != NINGUNO) ultimo = i + 1;
    }
    NumAsigDepart = ultimo;
    if (v >= 'T') {
        ultimo = 0;
        for (int i = 0; i < NumConciertos; ++i) {
            const Byte* r = l.Registro(68);
            if (!r) return Fallo::Defectuoso;
            RegConcierto& c = ListaConciertos[i];
            std::memset(&c, 0, sizeof c);
            c.id = IdGuardado(I32(r, 0), i);
            Texto(c.CODCONC, r, 4, 11);
            Texto(c.DESCONC, r, 15, 53);
            if (c.id != NINGUNO) ultimo = i + 1;
        }
        NumConciertos = ultimo;
    }
    if (const Fallo c = LeerConexionesDesdeH(l, v); c != Fallo::Ninguno) return c;

    const Byte* comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioDatos, comentario, LargoComentarioLegado);
    ComentarioDatos[LargoComentarioLegado - 1] = '\0';

    const std::size_t tamSesion = v >= 'R' ? 104 : 100;
    Byte imagen[TamImagenSesion];
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Byte* r = l.Registro(tamSesion);
        if (!r) return Fallo::Defectuoso;
        std::memset(imagen, 0, sizeof imagen);
        std::memcpy(imagen, r, tamSesion);
        // A link outside the array would be made to point home: checked first.
        const int siguiente = I32(imagen, 52);
        if (siguiente < 0 || siguiente > UltimaSesion) return Fallo::Defectuoso;
        if (!LeerImagenSesion(imagen, sizeof imagen, i, ListaSesiones[i])) return Fallo::Defectuoso;
    }
    if (!AnillosCerrados(UltimaSesion)) return Fallo::Defectuoso;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion < 0) ListaSesiones[i].estado = 0;

    comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioSolucion, comentario, LargoComentarioLegado);
    ComentarioSolucion[LargoComentarioLegado - 1] = '\0';

    for (int i = 0; i < NumTextosLibres; ++i) {
        const Byte* r = l.Registro(148);
        if (!r) return Fallo::Defectuoso;
        RegTextoLibre& t = ListaTextosLibres[i];
        t.franja = I16(r, 0);
        if (v == 'H') {
            char abrev[6];
            for (auto [o, lista, cuenta, destino] :
                 {std::tuple{2, ListaProfesores, &NumProfesores, &t.profesor},
                  std::tuple{7, ListaGrupos, &NumGrupos, &t.grupo}, std::tuple{12, ListaAulas, &NumAulas, &t.aula}}) {
                Texto(abrev, r, o, 5);
                CuentaBusqueda = cuenta;
                const int e = BuscaAbrev(lista, abrev, -1);
                *destino = e >= 0 && e < *cuenta ? e : NINGUNO;
            }
            std::memcpy(t.lineas, r + 17, 130);
        } else {
            t.profesor = Referencia(I32(r, 4), NumProfesores);
            t.grupo = Referencia(I32(r, 8), NumGrupos);
            t.aula = Referencia(I32(r, 12), NumAulas);
            std::memcpy(t.lineas, r + 16, 130);
        }
        SanearTextoLibre(t);
    }

    const int companeros = LeerCompanero(ruta);
    (void)companeros;
    const int comentarios = NumProfesores + NumGrupos + NumAulas;
    for (int i = 0; i < comentarios && i < MaxComentarios && !l.Fin(); ++i) {
        const Byte* r = l.Registro(308);
        if (!r) break;
        LeerComentario(r, ListaComentarios[i]);
    }
    ColocarSesiones();
    if (DataMod) AnotarLineasTextosLibres(DataMod->FDConnectionTemp);
    return Fallo::Ninguno;
}

// ---------------------------------------------------------------------------
// The header of a document up to G and the common frame of both readers

Fallo LeerCabeceraHastaG(Lector& l) {
    int c1 = 0, c2 = 0;
    int* campos[] = {&nDias,
                     &nHoras,
                     &c1,
                     &c2,
                     &maxPrDia,
                     &minPrDia,
                     &NumNombresAsig,
                     &NumGrupos,
                     &NumProfesores,
                     &NumAulas,
                     &NumAsignaturas,
                     &Corte3,
                     &Corte4,
                     &usarMediasHoras,
                     &NumAsigProf};
    for (int* c : campos)
        if (!LeerEntero(l, *c)) return Fallo::Defectuoso;
    if (c1 < 0 || c2 < 0) return Fallo::Defectuoso;
    Corte1 = c1 % 21;
    Corte5 = c1 / 21;
    Corte2 = c2 % 21;
    Corte6 = c2 / 21;
    usarMediasHoras = usarMediasHoras ? 1 : 0;
    return Fallo::Ninguno;
}

Fallo LeerCabeceraDesdeH(Lector& l) {
    const bool bits = Letra() >= 'T';
    int opciones = 0, aulasAlter = 0, bandas = 0, nombres = 0, opcion[7] = {};
    int* campos[] = {&nDias,          &nHoras,      &NumNombresAsig, &NumGrupos,       &NumProfesores, &NumAulas,
                     &NumAsignaturas, &NumAsigProf, &UltimaSesion,   &NumTextosLibres, &Corte1,        &Corte2,
                     &Corte3,         &Corte4,      &Corte5,         &Corte6,          &maxPrDia,      &minPrDia,
                     &opcion[0],      &opcion[1],   &opcion[2],      &opcion[3],       &opcion[4],     &opcion[5],
                     &opcion[6],      &opciones,    &NumAsigDepart,  &aulasAlter,      &bandas,        &nombres};
    for (int* c : campos)
        if (!LeerEntero(l, *c)) return Fallo::Defectuoso;
    usarMediasHoras = opcion[0] != 0;
    ponerEnterasEnMedias = opcion[1] != 0;
    usarPrGrAs = opcion[2] != 0;
    usarProfIndet = opcion[3] != 0;
    usarAulaIndet = opcion[4] != 0;
    usarConexFlex = opcion[5] != 0;
    UsarMacrosPref = opcion[6] != 0;
    if (bits) {
        NoNuevosNomasgProfGrupAula = (opciones & 1) != 0;
        usarAulasAlter = (opciones & 2) != 0;
        usarBandas = (opciones & 4) != 0;
        usarNombresAsig = (opciones & 8) != 0;
        usarConcierto = (opciones & 16) != 0;
        NumConciertos = aulasAlter;
    } else {
        NoNuevosNomasgProfGrupAula = opciones != 0;
        usarAulasAlter = aulasAlter != 0;
        usarBandas = bandas != 0;
        usarNombresAsig = nombres != 0;
        NumConciertos = 0;
    }
    return Fallo::Ninguno;
}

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

// Both readers: the file, its header, the tests, then the blocks.
Fallo LeerLegado(const std::string& ruta, bool desdeH) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    Lector l(std::move(datos));
    std::string firma;
    if (!l.Token(firma)) return Fallo::Incompatible;
    CopiarTexto(VersionDocumento, firma);
    if (!desdeH && firma.size() >= 9 && firma[8] >= 'H') return Fallo::Ninguno; // AbreDat's
    for (int i = 0; i < MaxAsignaturas; ++i)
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
    EscribirEstado(Traduce("STrabajando", " - Trabajando . . .", TextoMensaje) + ": " + ruta);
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

int Leer(const char* ruta) {
    if (ruta) CopiarTexto(RutaDocumento, ruta);
    const std::string documento = RutaDocumento;
    {
        std::string inicio;
        if (LeerInicioArchivo(documento, 1, inicio) != LecturaArchivo::Leido) return Terminar(Fallo::Abrir);
    }
    LeerConfiguracion(ConfigDocumento);
    SemanaPrevia = Semana::Actual();
    HayErrores = 0;
    InicializarDatos();
    BorrarSolucion(true);
    Gancho(GanchosDeDocumento().ActualizarHistoria);
    const Fallo f = LeerLegado(documento, false);
    if (f == Fallo::Ninguno && Letra() >= 'H') return AbreDat(nullptr);
    if (f != Fallo::Ninguno) return Terminar(f);
    HaySolucion = 0;
    FinLectura();
    ActualizarTablasDerivadas();
    return 1;
}

int AbreDat(const char* ruta) {
    if (ruta) CopiarTexto(RutaDocumento, ruta);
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

// ---------------------------------------------------------------------------
// Solution files

int TamSesionSolucion(char v) {
    if (v < '4') return 0;
    if (v <= '8') return 33;
    if (v == '9') return 34;
    if (v == 'A') return 39;
    if (v <= 'C') return 48;
    if (v == 'D') return 68;
    return v == 'O' ? 122 : 132;
}

namespace {

struct FormatoSesion {
    int ancho;
    int textos[9]; // ASIG, GRUP, PROF, teacher 2, AULA, room 2, reassigned GRUP, PROF, AULA
    int siguiente, estado, posicion, duracion, alumnos, tipo;
    int ncon = -1, desplazamiento = -1, parte = -1, partes = -1, bloque = -1, marca = -1, nivel = -1, flex = -1;
    int trasNivel = -1, fila = -1, columna = -1, marco = -1;
};

FormatoSesion FormatoSesionSolucion(char v) {
    FormatoSesion f{};
    if (v <= '9') {
        f = {5,
             {0, 5, 10, -1, 15, 20, -1, -1, -1},
             25,
             27,
             28,
             v == '9' ? 30 : 29,
             v == '9' ? 31 : 30,
             v == '9' ? 33 : 32};
    } else if (v == 'A') {
        f = {5, {0, 5, 10, 15, 20, 25, -1, -1, -1}, 30, 32, 33, 35, 36, 38};
    } else if (v <= 'C') {
        f = {5, {0, 5, 10, 15, 20, 25, -1, -1, -1}, 30, 33, 34, 36, 37, 39};
        f.ncon = 40, f.parte = 42, f.bloque = 44;
    } else if (v == 'D') {
        f = {5, {0, 5, 10, 15, 20, 25, 30, 35, 40}, 46, 49, 50, 52, 53, 56};
        f.ncon = 58, f.parte = 60, f.bloque = 62, f.marca = 65, f.nivel = 66;
    } else if (v == 'O') {
        f = {11, {0, 11, 22, 33, 44, 55, 66, 77, 88}, 100, 103, 104, 106, 107, 110};
        f.ncon = 112, f.parte = 114, f.bloque = 116, f.marca = 119, f.nivel = 120;
    } else {
        f = {11, {0, 11, 22, 33, 44, 55, 66, 77, 88}, 100, 102, 104, 106, 108, 110};
        f.ncon = 112, f.desplazamiento = 114, f.parte = 116, f.partes = 118, f.bloque = 120, f.nivel = 124;
        f.flex = 126, f.trasNivel = 128, f.fila = 129, f.columna = 130, f.marco = 131;
    }
    return f;
}

int BuscarEntidad(RegEntidad* lista, int* cuenta, char* texto) {
    RecortaDerecha(texto);
    if (!texto[0]) return NINGUNO;
    CuentaBusqueda = cuenta;
    return BuscaAbrev(lista, texto, -1);
}

} // namespace

void LeerSesionSolucion(int sesion, const unsigned char* r) {
    const char v = Letra();
    const FormatoSesion f = FormatoSesionSolucion(v);
    RegSesion s{};
    s.conexion = s.conexionFlex = s.nivelConexion = s.bloque = static_cast<int16_t>(NINGUNO);
    s.partes = 1;
    char t[9][12] = {};
    for (int k = 0; k < 9; ++k)
        if (f.textos[k] >= 0) Texto(t[k], r, f.textos[k], f.ancho);
    if (v < 'B')
        for (char* x : {t[0], t[1], t[2], t[3], t[4], t[5]})
            OemAAnsi(x, 12);
    // Names stored with trailing blanks are looked up without them, the line's too.
    for (char* x : t)
        RecortaDerecha(x);
    const int16_t nconGuardada = f.ncon >= 0 ? I16(r, f.ncon) : static_cast<int16_t>(NINGUNO);
    s.conexion = Conexion(nconGuardada);
    s.linea = v < 'B' ? BuscaAsignatura(t[0], t[1], t[2]) : BuscaAsignaturaConex(t[0], t[1], t[2], s.conexion);
    s.nombreAsig = BuscaAbrevAsig(t[0], -1);
    s.grupo = BuscarEntidad(ListaGrupos, &NumGrupos, t[1]);
    s.grupoReasignado = BuscarEntidad(ListaGrupos, &NumGrupos, t[6]);
    s.profesor = BuscarEntidad(ListaProfesores, &NumProfesores, t[2]);
    s.profesorReasignado = BuscarEntidad(ListaProfesores, &NumProfesores, t[7]);
    s.profesorElegido = s.profesorElegidoPrevio = BuscarEntidad(ListaProfesores, &NumProfesores, t[3]);
    s.aula = BuscarEntidad(ListaAulas, &NumAulas, t[4]);
    s.aulaReasignada = BuscarEntidad(ListaAulas, &NumAulas, t[8]);
    s.aulaElegida = s.aulaElegidaPrevia = BuscarEntidad(ListaAulas, &NumAulas, t[5]);
    s.asigProf = NINGUNO;
    s.siguiente = I16(r, f.siguiente);
    s.estado = r[f.estado];
    if (v <= '8') {
        s.posicion = r[f.posicion] == 255 ? -1 : 2 * r[f.posicion];
        s.duracion = static_cast<unsigned char>(2 * r[f.duracion]);
    } else {
        s.posicion = I16(r, f.posicion);
        s.duracion = r[f.duracion];
    }
    s.alumnos = I16(r, f.alumnos);
    s.tipo = static_cast<char>(r[f.tipo]);
    if (f.desplazamiento >= 0) s.desplazamiento = I16(r, f.desplazamiento);
    if (f.parte >= 0) s.parte = I16(r, f.parte);
    if (f.partes >= 0) s.partes = I16(r, f.partes);
    if (f.bloque >= 0) s.bloque = I16(r, f.bloque);
    if (f.flex >= 0) s.conexionFlex = I16(r, f.flex);
    if (f.nivel >= 0) s.nivelConexion = I16(r, f.nivel);
    if (f.trasNivel >= 0) s.disgregada = r[f.trasNivel];
    if (f.fila >= 0) s.fila = r[f.fila];
    if (f.columna >= 0) s.columna = r[f.columna];
    if (f.marco >= 0) s.marco = r[f.marco];
    if (v < 'B' && s.linea >= 0 && s.linea < MaxAsignaturas) s.conexion = ListaAsignaturas[s.linea].NCON;
    if (v == 'D' && r[f.marca] == 'F') {
        s.conexionFlex = nconGuardada;
        s.conexion = static_cast<int16_t>(NINGUNO);
    }
    // Through the session image, whose reader keeps every reference within the model.
    Byte imagen[TamImagenSesion];
    EscribirImagenSesion(s, imagen);
    AnotarSesionEscrita(sesion);
    LeerImagenSesion(imagen, sizeof imagen, sesion, ListaSesiones[sesion]);
}

namespace {

Fallo LeerTextosSolucion(const std::string& ruta) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    Lector l(std::move(datos));
    std::string firma;
    int n = 0;
    if (!l.Token(firma) || !LeerEntero(l, n) || n < 0 || !l.Registro(1)) return Fallo::Defectuoso;
    CopiarTexto(VersionDocumento, firma);
    const char v = firma.size() >= 9 ? firma[8] : '\0';
    n = std::min(n, MaxTextosLibres);
    const std::size_t tam = v <= '8' ? 164 : (v == 'A' ? 165 : 148);
    for (int i = 0; i < n; ++i) {
        const Byte* r = l.Registro(tam);
        if (!r) return Fallo::Defectuoso;
        RegTextoLibre& t = ListaTextosLibres[i];
        int abrev = 12, lineas = 17, ancho = 5;
        if (v <= '8' || v == 'A') {
            t.franja = r[0] == 255 ? -1 : r[0];
            abrev = v == 'A' ? 2 : 1;
            lineas = abrev + 33;
            ancho = 11;
        } else {
            t.franja = I16(r, 0);
            abrev = 2;
        }
        char texto[12];
        for (auto [k, lista, cuenta, destino] :
             {std::tuple{0, ListaProfesores, &NumProfesores, &t.profesor},
              std::tuple{1, ListaGrupos, &NumGrupos, &t.grupo}, std::tuple{2, ListaAulas, &NumAulas, &t.aula}}) {
            Texto(texto, r, abrev + k * ancho, ancho);
            CuentaBusqueda = cuenta;
            const int e = BuscaAbrev(lista, texto, -1);
            *destino = e >= 0 && e < *cuenta ? e : NINGUNO;
        }
        std::memcpy(t.lineas, r + lineas, 130);
        SanearTextoLibre(t);
    }
    NumTextosLibres = n;
    return Fallo::Ninguno;
}

Fallo LeerArchivoSolucion(const std::string& ruta, bool& sesionesLeidas) {
    std::string datos;
    if (!LeerArchivoLegado(ruta, datos)) return Fallo::Abrir;
    BorrarSolucion(true);
    Lector l(std::move(datos));
    std::string firma;
    if (!l.Token(firma)) return Fallo::Incompatible;
    CopiarTexto(VersionDocumento, firma);
    int ultima = 0;
    const bool numero = LeerEntero(l, ultima);
    if (!FirmaValida(VersionDocumento, '4')) return Fallo::Incompatible;
    if (!numero || ultima < 0) return Fallo::Defectuoso;
    if (ultima >= MaxSesiones) return Fallo::NoCabe;
    if (!l.Registro(1)) return Fallo::Defectuoso;
    AvisoTrabajando aviso;
    ActualizarTablasDerivadas();
    const std::size_t tam = static_cast<std::size_t>(TamSesionSolucion(Letra()));
    const int enlace = FormatoSesionSolucion(Letra()).siguiente;
    UltimaSesion = ultima;
    AnotarCuentasModelo();
    for (int i = 0; i <= ultima; ++i) {
        const Byte* r = l.Registro(tam);
        if (!r) return Fallo::Defectuoso;
        const int siguiente = I16(r, enlace);
        if (siguiente < 0 || siguiente > ultima) return Fallo::Defectuoso;
        LeerSesionSolucion(i, r);
    }
    if (!AnillosCerrados(UltimaSesion)) return Fallo::Defectuoso;
    const Byte* comentario = l.Registro(LargoComentarioLegado);
    if (!comentario) return Fallo::Defectuoso;
    std::memcpy(ComentarioSolucion, comentario, LargoComentarioLegado);
    ComentarioSolucion[LargoComentarioLegado - 1] = '\0';
    if (Letra() < 'B') OemAAnsi(ComentarioSolucion, LargoComentarioLegado);

    ColocarSesiones();

    // The free texts: the same name with "T" in place of the extension's "R".
    std::string extension = MayusculasLatin1(ExtensionDeRuta(ruta));
    if (extension.size() >= 2 && extension[1] == 'R') {
        extension[1] = 'T';
        const std::string textos = BuscarConExtension(RutaSinExtension(ruta), extension);
        if (!textos.empty() && ExisteArchivo(textos)) {
            if (const Fallo f = LeerTextosSolucion(textos); f != Fallo::Ninguno) {
                // The sessions stay placed; the free texts of a file that fails are dropped.
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    ListaTextosLibres[i] = RegTextoLibre{};
                    ListaTextosLibres[i].franja = -1;
                    ListaTextosLibres[i].profesor = ListaTextosLibres[i].grupo = ListaTextosLibres[i].aula = NINGUNO;
                }
                NumTextosLibres = 0;
                sesionesLeidas = true;
                return f;
            }
        }
    }
    if (Letra() < 'B')
        for (int i = 0; i < NumTextosLibres; ++i)
            for (auto& linea : ListaTextosLibres[i].lineas)
                OemAAnsi(linea, 25);
    if (DataMod) AnotarLineasTextosLibres(DataMod->FDConnectionTemp);
    return Fallo::Ninguno;
}

} // namespace

bool LeerSolucion(const char* ruta) {
    if (ruta) CopiarTexto(RutaSolucion, ruta);
    const std::string archivo = RutaSolucion;
    bool sesionesLeidas = false;
    const Fallo f = LeerArchivoSolucion(archivo, sesionesLeidas);
    if (f != Fallo::Ninguno && !sesionesLeidas) {
        // A solution that cannot be read leaves none; the data stay.
        BorrarSolucion(true);
        UltimaSesion = 0;
        HaySolucion = 0;
        MostrarFallo(f, nullptr);
        return false;
    }
    MostrarFallo(f, nullptr);
    HaySolucion = 1;
    SesionesAlDia = 0;
    SolucionModificada = 0;
    ClavesPendientes = 1;
    Gancho(GanchosDeDocumento().ActualizarTitulo);
    ActualizarTablasDerivadas();
    return f == Fallo::Ninguno;
}

bool MAbrirSolClick() {
    const std::string nombre = NombreDeRuta(RutaSinExtension(RutaDocumento));
    EleccionArchivo e;
    e.carpeta = CarpetaDatos;
    e.filtro = Traduce("SArchiSoluc", "Archivos de soluciones de Zarvis", TextoMensaje) + " (" + nombre + ".R\?\?)|" +
               nombre + ".R??";
    const std::string elegido = Interfaz().ElegirArchivo(e);
    if (elegido.empty()) return false;
    if (!IgualesSinMayusculas(NombreDeRuta(RutaSinExtension(elegido)), nombre)) {
        MensajeIdioma("SIgualNombre",
                      "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'.",
                      TituloAtencion, MB_OK | MB_ICONSTOP);
        return false;
    }
    const std::string extension = ExtensionDeRuta(elegido);
    if (extension.size() < 2 || (extension[1] != 'R' && extension[1] != 'r')) {
        MensajeIdioma("SPriLetraR", "La primera letra de la extensi\xF3n debe ser 'R'", TituloAtencion,
                      MB_OK | MB_ICONSTOP);
        return false;
    }
    // Names differ by case here: the file keeps the spelling it has.
    return LeerSolucion(elegido.c_str());
}

void InstalarLectorLegado() {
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
