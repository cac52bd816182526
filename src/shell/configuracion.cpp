#include "shell/configuracion.h"

#include "checks/paragen.h"
#include "engine/parametros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

RegFuente FuenteRejillas = FuenteNueva();
int AltoPanelSolNormal = 5;
int ReservadoConfiguracion = 0;

namespace {

constexpr int LargoCabecera = 20;
constexpr int LargoFuente = 64;
constexpr int LargoConfCeldaGuardada = TamanoImagenConfCelda + NumFuentesGuardadas * LargoFuente;
constexpr int LargoHistoriaGuardada = 260;
constexpr int LargoCarpetaDatosGuardada = 81;
constexpr int FilasMarco = FranjasDia;
constexpr int LargoHoraMarco = 56;

// The views in the order the files keep each model's six layouts.
constexpr int kOrdenVistas[NumVistas] = {2, 5, 1, 4, 3, 6};
// ModeloCelda entries in stored order: teacher, group, room, groups, teachers, rooms.
constexpr int kOrdenModelos[NumVistas] = {1, 2, 3, 5, 4, 6};

const char* const kFirmasAceptadas[] = {"ZARVIS-VX.", "ZARVIS-VV.", "ZARVIS-VU.", "ZARVIS-VT.", "ZARVIS-VS."};

// ---------------------------------------------------------------------------
// Little-endian writer and a reader that never reads past the end: an item
// the file lacks is left as it was.

class Escritor {
public:
    void Bytes(const void* p, std::size_t n) { datos_.append(static_cast<const char*>(p), n); }
    void Ceros(std::size_t n) { datos_.append(n, '\0'); }
    void U16(int v) {
        unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)};
        Bytes(b, 2);
    }
    void I32(int32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
        Bytes(b, 4);
    }
    void Doble(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(u >> (8 * i));
        Bytes(b, 8);
    }
    // A text in a fixed-width field, NUL-padded; the last byte is always NUL.
    void Texto(const char* t, std::size_t ancho) {
        std::size_t n = strnlen(t, ancho - 1);
        Bytes(t, n);
        Ceros(ancho - n);
    }
    // A path whole, or the field empty when it does not fit: cut short it
    // would read back as another file or folder.
    void Ruta(const std::string& t, std::size_t ancho) {
        const bool cabe = t.size() < ancho && t.find('\0') == std::string::npos;
        Texto(cabe ? t.c_str() : "", ancho);
    }
    const std::string& Datos() const { return datos_; }

private:
    std::string datos_;
};

class Lector {
public:
    explicit Lector(const std::string& d) : d_(d) {}
    bool Quedan(std::size_t n) const { return pos_ + n <= d_.size(); }
    const unsigned char* Tomar(std::size_t n) {
        if (!Quedan(n)) {
            pos_ = d_.size();
            return nullptr;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(d_.data() + pos_);
        pos_ += n;
        return p;
    }
    bool U16(int& v) {
        const unsigned char* p = Tomar(2);
        if (p) v = p[0] | p[1] << 8;
        return p != nullptr;
    }
    bool Doble(double& v) {
        const unsigned char* p = Tomar(8);
        if (!p) return false;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= uint64_t(p[i]) << (8 * i);
        std::memcpy(&v, &u, 8);
        return true;
    }
    // A fixed-width text into a buffer of `capacidad` bytes, always NUL-terminated.
    bool Texto(char* destino, std::size_t capacidad, std::size_t ancho) {
        const unsigned char* p = Tomar(ancho);
        if (!p) return false;
        std::size_t n = strnlen(reinterpret_cast<const char*>(p), ancho);
        CopiarTexto(destino, capacidad, std::string_view(reinterpret_cast<const char*>(p), n));
        return true;
    }
    bool Texto(std::string& destino, std::size_t ancho) {
        const unsigned char* p = Tomar(ancho);
        if (!p) return false;
        destino.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), ancho));
        return true;
    }
    // A text read and dropped.
    void Saltar(std::size_t n) { Tomar(n); }

private:
    const std::string& d_;
    std::size_t pos_ = 0;
};

int32_t Entero32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// ---------------------------------------------------------------------------
// Fonts

void EscribirFuente(Escritor& e, const RegFuente* f) {
    if (!f) {
        e.Ceros(LargoFuente); // colour 0: read back as a new font
        return;
    }
    e.I32(f->Color);
    e.Texto(f->Nombre, sizeof f->Nombre);
    e.I32(f->Tamano);
    unsigned char estilo = f->Estilo & 0x0F;
    e.Bytes(&estilo, 1);
    e.Ceros(3);
}

RegFuente FuenteDeBloque(const unsigned char* p) {
    RegFuente f = FuenteNueva();
    f.Color = Entero32(p);
    std::size_t n = strnlen(reinterpret_cast<const char*>(p + 4), sizeof f.Nombre);
    CopiarTexto(f.Nombre, std::string_view(reinterpret_cast<const char*>(p + 4), n));
    f.Tamano = std::clamp(Entero32(p + 56), 1, 400);
    f.Estilo = p[60] & 0x0F;
    return f;
}

void LeerConfCelda(Lector& l, RegConfCelda& reg) {
    const unsigned char* p = l.Tomar(LargoConfCeldaGuardada);
    if (!p) return;
    for (int i = 0; i < NumFuentesGuardadas; ++i)
        LiberarFuenteCelda(reg, RanuraGuardada(i));
    LeerImagenConfCelda(reg, p);
    reg.NumLineas = std::clamp(reg.NumLineas, 1, 10);
    for (int i = 0; i < NumFuentesGuardadas; ++i) {
        const unsigned char* b = p + TamanoImagenConfCelda + i * LargoFuente;
        // A block of colour 0 leaves the slot with a newly created font.
        CrearFuenteCelda(reg, RanuraGuardada(i), Entero32(b) == 0 ? FuenteNueva() : FuenteDeBloque(b));
    }
}

void EscribirConfCelda(Escritor& e, const RegConfCelda& reg) {
    unsigned char imagen[TamanoImagenConfCelda];
    EscribirImagenConfCelda(reg, imagen);
    e.Bytes(imagen, sizeof imagen);
    for (int i = 0; i < NumFuentesGuardadas; ++i)
        EscribirFuente(e, FuenteCelda(reg, RanuraGuardada(i)));
}

// ---------------------------------------------------------------------------
// Time-frame rows, kept raw.

static_assert(sizeof(RegHoraMarco) == LargoHoraMarco);

void HoraMarcoDefecto(int marco, int h, unsigned char* r) {
    std::memset(r, 0, LargoHoraMarco);
    int hora = h / 2;
    char n[8];
    std::snprintf(n, sizeof n, h % 2 ? "%d\xBD" : "%d", hora + 1);
    std::memcpy(r, n, std::min<std::size_t>(std::strlen(n), 3));
    char inicio[16];
    if (marco == 0)
        std::snprintf(inicio, sizeof inicio, h % 2 ? "%02d:30" : "%02d:00", hora);
    else
        std::snprintf(inicio, sizeof inicio, h % 2 ? "%02d:45" : "%02d:30", hora);
    r[25] = static_cast<unsigned char>(std::strlen(inicio));
    std::memcpy(r + 26, inicio, std::min<std::size_t>(std::strlen(inicio), 9));
    const char* dura = h % 2 ? "30" : "60";
    r[36] = static_cast<unsigned char>(std::strlen(dura));
    std::memcpy(r + 37, dura, std::strlen(dura));
}

// ---------------------------------------------------------------------------
// Defaults

void PonerDefectos() {
    nDias = 5;
    nHoras = 6;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    maxPrDia = 5;
    minPrDia = 2;
    SincroActivo = 1;
    CopiarTexto(TextoHorario, "HORARIO");
    CopiarTexto(TextoProfesor, "PROFESOR");
    CopiarTexto(TextoGrupo, "GRUPO");
    CopiarTexto(TextoAula, "AULA");
    const char* dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    for (int d = 0; d < 7; ++d)
        CopiarTexto(NombresDias[d], dias[d]);
    for (int m = 0; m < 2; ++m)
        for (int h = 0; h < FilasMarco; ++h) {
            HoraMarcoDefecto(m, h, reinterpret_cast<unsigned char*>(&HorasMarco[m][h]));
            for (int d = 0; d < 7; ++d) {
                char e[32];
                std::snprintf(e, sizeof e, h % 2 ? "%d-%d\xBD" : "%d-%d", d + 1, h / 2 + 1);
                CopiarTexto(EtiquetasDiaHora[m][d][h], e);
            }
        }
    ReorganizarAutomat = 1;
    AnchoPanelInfo = 5;
    AltoPanelSol = AltoPanelSolNormal = 5;
    ReservadoConfiguracion = 0;
    PesoHuecos = 50;
    PesoProhib = 20;
    PesoPrefer = 10;
    PesoPonder = 5;
    PesoAlter = 50;
    PosSplitNomAsgPl = 450;
    PosSplitCursosPl = 540;
    for (auto& m : ModeloCelda)
        m = 0;
    for (int modelo = 0; modelo < NumModelos; ++modelo)
        for (int vista = 1; vista <= NumVistas; ++vista)
            PonerConfCeldaDefecto(vista, modelo, 0);
    NombreRespaldo = "RESPALDO";
    MinutosRespaldo = 10.0;
}

bool FirmaAceptada(const std::string& datos) {
    if (datos.size() < LargoCabecera) return false;
    for (const char* f : kFirmasAceptadas)
        if (datos.compare(0, 9, f, 9) == 0) return true;
    return false;
}

// Sets a file that is not a settings file aside under another name.
// The settings file of each mode that exists but could not be read at the last read.
std::string& ArchivoIlegible(int modo) {
    static std::string ilegible[3];
    return ilegible[std::clamp(modo, 0, 2)];
}

void ApartarArchivo(const std::string& ruta) {
    std::error_code ec;
    std::filesystem::rename(ruta, ruta + ".invalido", ec);
}

// 16-bit items read into a setting, kept inside [minimo, maximo].
void LeerEntero16(Lector& l, int& destino, int minimo, int maximo) {
    int v;
    if (l.U16(v)) destino = std::clamp(v, minimo, maximo);
}
void LeerBandera(Lector& l, unsigned char& destino) {
    int v;
    if (l.U16(v)) destino = (v & 0xFF) ? 1 : 0;
}

std::string LeerClaveCorreo() {
    std::string clave;
    if (!LeerArchivo(RutaClaveCorreo(), clave, 4096)) return {};
    return clave;
}

constexpr int BloqueCuenta = BloquesEmail - 1;
constexpr int LargoClave = 80;

// The password from its private file into the account block, where the next
// write finds it again; without this, a settings file that lacks the mail
// items would make that write delete the stored password.
void RecuperarClaveCorreo() {
    if (!ConfigEmail) return;
    char* cuenta = ConfigEmail->bloques[BloqueCuenta];
    std::memset(cuenta, 0, LargoClave);
    CopiarTexto(cuenta, LargoClave, LeerClaveCorreo());
}

void LeerItems(Lector& l, int modo) {
    for (int modelo = 0; modelo < NumModelos; ++modelo)
        for (int v : kOrdenVistas)
            LeerConfCelda(l, ConfCeldas[v - 1][modelo]);
    // The backup is the program's, as the data folder is: a document's file
    // (which may come from anyone) never chooses which file it replaces. A
    // name, never a path: the backup is written only in the program folder.
    std::string nombre;
    if (l.Texto(nombre, LargoRuta) && modo == ConfigPrograma) {
        // A name typed before names were written in UTF-8 is in Latin-1: the copy takes it in UTF-8 from now on.
        if (std::string texto; TextoDeNombre(nombre, texto)) nombre = RutaDeTexto(texto);
        NombreRespaldo = NombreSimple(nombre) ? nombre : "RESPALDO";
    }
    double minutos;
    if (l.Doble(minutos) && modo == ConfigPrograma)
        MinutosRespaldo = std::isnan(minutos) ? 10.0 : std::clamp(minutos, 1.0, 100000.0);
    LeerEntero16(l, nDias, 1, MaxDias);
    LeerEntero16(l, nHoras, 1, MaxHoras);
    for (int* c : {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6})
        LeerEntero16(l, *c, 0, MaxHoras);
    LeerEntero16(l, maxPrDia, 0, 2 * MaxHoras);
    LeerEntero16(l, minPrDia, 0, 2 * MaxHoras);
    for (int v : kOrdenModelos)
        LeerEntero16(l, ModeloCelda[v - 1], 0, NumModelos - 1);
    // The data folder is kept whole in "zarviwin.ini": this copy is not read back.
    l.Saltar(LargoCarpetaDatosGuardada);
    for (char* t : {TextoHorario, TextoProfesor, TextoGrupo, TextoAula})
        l.Texto(t, 21, 21);
    char idioma[41];
    if (l.Texto(idioma, sizeof idioma, 41) && modo == ConfigPrograma) CopiarTexto(IdiomaActual, idioma);
    l.Texto(PlantillaActual, sizeof PlantillaActual, 41);
    for (auto& d : NombresDias)
        l.Texto(d, sizeof d, 21);
    if (const unsigned char* p = l.Tomar(2 * FilasMarco * LargoHoraMarco)) {
        std::memcpy(&HorasMarco[0][0], p, 2 * FilasMarco * LargoHoraMarco);
        for (auto& marco : HorasMarco)
            for (RegHoraMarco& r : marco) {
                // Every text keeps its terminator and no length passes its field.
                r.N[sizeof r.N - 1] = r.TEXTO[sizeof r.TEXTO - 1] = '\0';
                r.HORA[sizeof r.HORA - 1] = r.DURA[sizeof r.DURA - 1] = '\0';
                r.largoHORA = std::min<unsigned char>(r.largoHORA, sizeof r.HORA - 1);
                r.largoDURA = std::min<unsigned char>(r.largoDURA, sizeof r.DURA - 1);
            }
    }
    if (const unsigned char* p = l.Tomar(2 * 7 * FilasMarco * LargoEtiqueta)) {
        std::memcpy(&EtiquetasDiaHora[0][0][0][0], p, 2 * 7 * FilasMarco * LargoEtiqueta);
        for (auto& marco : EtiquetasDiaHora)
            for (auto& dia : marco)
                for (auto& e : dia)
                    e[LargoEtiqueta - 1] = '\0';
    }
    if (const unsigned char* p = l.Tomar(LargoFuente)) FuenteRejillas = FuenteDeBloque(p);
    LeerBandera(l, ReorganizarAutomat);
    LeerEntero16(l, AnchoPanelInfo, 0, 65535);
    int alto = AltoPanelSol;
    if (l.U16(alto)) AltoPanelSol = AltoPanelSolNormal = alto;
    LeerEntero16(l, ReservadoConfiguracion, 0, 65535);
    LeerEntero16(l, PosSplitNomAsgPl, 0, 65535);
    LeerEntero16(l, PosSplitCursosPl, 0, 65535);
    for (int* p : {&PesoHuecos, &PesoProhib, &PesoPrefer, &PesoPonder, &PesoAlter})
        LeerEntero16(l, *p, 0, 100);
    LeerBandera(l, SincroActivo);
    if (modo != ConfigPrograma) return;

    for (std::string& h : ListaHistoria)
        l.Texto(h, LargoHistoriaGuardada);
    OrdenarHistoria();
    if (ConfigEmail) {
        l.Texto(ConfigEmail->textoProfes, 1591, LargoTextoEmail);
        l.Texto(ConfigEmail->textoAdmin, 1591, LargoTextoEmail);
        for (int b = 0; b < BloqueCuenta; ++b)
            l.Texto(ConfigEmail->bloques[b], LargoBloqueEmail, LargoBloqueEmail);
        if (const unsigned char* p = l.Tomar(LargoBloqueEmail)) {
            char* cuenta = ConfigEmail->bloques[BloqueCuenta];
            std::memcpy(cuenta, p, LargoBloqueEmail);
            cuenta[LargoClave - 1] = '\0';
            cuenta[LargoBloqueEmail - 1] = '\0';
            // The password lives in the private file; a file written before
            // that still holds it here, and keeps it until the next write.
            if (!LeerClaveCorreo().empty() || cuenta[0] == '\0') RecuperarClaveCorreo();
        } else {
            RecuperarClaveCorreo();
        }
    } else {
        l.Saltar(2 * LargoTextoEmail + BloquesEmail * LargoBloqueEmail);
    }
    LeerEntero16(l, EstiloActual, 0, 65535);
}

} // namespace

std::string RutaClaveCorreo() {
    return UnirRuta(CarpetaConfiguracion(), "correo.clave");
}

std::string CarpetaConfiguracionDocumento;

std::string RutaConfiguracion(int modo) {
    if (modo == ConfigPrograma) return BuscarArchivo(UnirRuta(CarpetaPrograma, "ZARVIWIN.CFG"));
    if (modo != ConfigDocumento || RutaDocumento.empty()) return {};
    std::string base = RutaSinExtension(RutaDocumento);
    if (!CarpetaConfiguracionDocumento.empty()) base = UnirRuta(CarpetaConfiguracionDocumento, NombreDeRuta(base));
    return BuscarConExtension(base, ".CFG");
}

namespace {

constexpr int EntradasMostradas = EntradasHistoria - 1;

// The list shown becomes `primera` (when not empty) and then its entries from
// the newest, each path once, as many as it holds: entry 4 the newest, the
// empty entries below the oldest. No entry is lost to a gap or taken twice.
void RehacerHistoria(const std::string& primera) {
    std::vector<std::string> lista;
    auto anadir = [&lista](const std::string& ruta) {
        if (!ruta.empty() && lista.size() < EntradasMostradas &&
            std::find(lista.begin(), lista.end(), ruta) == lista.end())
            lista.push_back(ruta);
    };
    anadir(primera);
    for (int i = EntradasMostradas - 1; i >= 0; --i)
        anadir(ListaHistoria[i]);
    for (int i = 0; i < EntradasMostradas; ++i)
        ListaHistoria[EntradasMostradas - 1 - i] = i < static_cast<int>(lista.size()) ? lista[i] : std::string();
}

} // namespace

void OrdenarHistoria() {
    // Entry 5 only passes through the file, from an older program: it becomes
    // the newest entry once, and is not written back to come first again.
    std::string ultima = std::move(ListaHistoria[EntradasHistoria - 1]);
    ListaHistoria[EntradasHistoria - 1].clear();
    // Written on a system that did not tell case apart.
    if (!ultima.empty())
        for (int i = 0; i < EntradasMostradas; ++i)
            if (IgualesSinMayusculas(ListaHistoria[i], ultima)) ListaHistoria[i].clear();
    RehacerHistoria(ultima);
}

void LeerConfiguracion(int modo) {
    std::string datos;
    // A settings file is never longer than the program's; a document's may be as long.
    auto leer = [&](int m, const std::string& ruta) {
        const LecturaArchivo r = LeerArchivoRegular(ruta, datos, TamanoConfigPrograma);
        ArchivoIlegible(m) = r == LecturaArchivo::Leido || r == LecturaArchivo::NoExiste ? std::string() : ruta;
        if (r != LecturaArchivo::Leido && r != LecturaArchivo::NoExiste) AvisarArchivoIlegible(ruta, MotivoLectura(r));
        return r == LecturaArchivo::Leido;
    };
    if (modo == ConfigDocumento) {
        std::string ruta = RutaConfiguracion(ConfigDocumento);
        if (ruta.empty() || !leer(ConfigDocumento, ruta)) return;
        if (!FirmaAceptada(datos)) {
            ApartarArchivo(ruta);
            // Back to the defaults; the language, the backup and the recent
            // files belong to the program, not to this document.
            std::string idioma = IdiomaActual, respaldo = NombreRespaldo;
            const double minutos = MinutosRespaldo;
            PonerDefectos();
            CopiarTexto(IdiomaActual, idioma);
            NombreRespaldo = respaldo;
            MinutosRespaldo = minutos;
            return;
        }
    } else {
        PonerDefectos();
        CopiarTexto(IdiomaActual, "Castellano");
        for (std::string& h : ListaHistoria)
            h.clear();
        if (modo != ConfigPrograma) return;
        std::string ruta = RutaConfiguracion(ConfigPrograma);
        if (!leer(ConfigPrograma, ruta)) {
            RecuperarClaveCorreo();
            return;
        }
        if (!FirmaAceptada(datos)) {
            ApartarArchivo(ruta);
            RecuperarClaveCorreo();
            return;
        }
    }
    Lector l(datos);
    l.Saltar(LargoCabecera);
    LeerItems(l, modo);
}

bool EscribirConfiguracion(int modo) {
    std::string ruta = RutaConfiguracion(modo);
    if (ruta.empty()) return false;
    // A file that exists but could not be read keeps the user's settings: it is not replaced by these.
    std::error_code ec;
    if (!ArchivoIlegible(modo).empty() && ArchivoIlegible(modo) == ruta && std::filesystem::exists(ruta, ec))
        return false;
    Escritor e;
    e.Texto(FirmaConfiguracion, 14);
    e.Ceros(LargoCabecera - 14);
    for (int modelo = 0; modelo < NumModelos; ++modelo)
        for (int v : kOrdenVistas)
            EscribirConfCelda(e, ConfCeldas[v - 1][modelo]);
    e.Ruta(NombreRespaldo, LargoRuta);
    e.Doble(MinutosRespaldo);
    for (int v : {nDias, nHoras, Corte1, Corte2, Corte3, Corte4, Corte5, Corte6, maxPrDia, minPrDia})
        e.U16(v);
    for (int v : kOrdenModelos)
        e.U16(ModeloCelda[v - 1]);
    // Kept for the file's layout; the data folder itself lives in "zarviwin.ini".
    e.Ruta(CarpetaDeDatos(), LargoCarpetaDatosGuardada);
    for (const char* t : {TextoHorario, TextoProfesor, TextoGrupo, TextoAula})
        e.Texto(t, 21);
    e.Texto(IdiomaActual, 41);
    e.Texto(PlantillaActual, 41);
    for (const auto& d : NombresDias)
        e.Texto(d, 21);
    e.Bytes(&HorasMarco[0][0], 2 * FilasMarco * LargoHoraMarco);
    e.Bytes(&EtiquetasDiaHora[0][0][0][0], 2 * 7 * FilasMarco * LargoEtiqueta);
    EscribirFuente(e, &FuenteRejillas);
    e.U16(ReorganizarAutomat ? 1 : 0);
    e.U16(AnchoPanelInfo);
    e.U16(AltoPanelSol);
    e.U16(ReservadoConfiguracion);
    e.U16(PosSplitNomAsgPl);
    e.U16(PosSplitCursosPl);
    for (int p : {PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter})
        e.U16(p);
    e.U16(SincroActivo ? 1 : 0);
    if (modo == ConfigPrograma) {
        for (const std::string& h : ListaHistoria)
            e.Ruta(h, LargoHistoriaGuardada);
        std::string clave;
        if (ConfigEmail) {
            e.Texto(ConfigEmail->textoProfes, LargoTextoEmail);
            e.Texto(ConfigEmail->textoAdmin, LargoTextoEmail);
            for (int b = 0; b < BloqueCuenta; ++b)
                e.Texto(ConfigEmail->bloques[b], LargoBloqueEmail);
            char cuenta[LargoBloqueEmail];
            std::memcpy(cuenta, ConfigEmail->bloques[BloqueCuenta], LargoBloqueEmail);
            clave.assign(cuenta, strnlen(cuenta, LargoClave));
            std::memset(cuenta, 0, LargoClave); // the password stays out of this file
            cuenta[LargoBloqueEmail - 1] = '\0';
            e.Bytes(cuenta, LargoBloqueEmail);
        } else {
            e.Ceros(2 * LargoTextoEmail + BloquesEmail * LargoBloqueEmail);
        }
        e.U16(EstiloActual);
        if (ConfigEmail) {
            std::error_code ec;
            if (clave.empty())
                std::filesystem::remove(RutaClaveCorreo(), ec);
            else {
                std::filesystem::create_directories(CarpetaConfiguracion(), ec);
                if (std::string motivo; !EscribirArchivoPrivado(RutaClaveCorreo(), clave, &motivo)) {
                    MensajeIdioma("SClaveNoGuardada",
                                  "No se ha podido guardar la contrase\xF1"
                                  "a del correo en %s: %s.",
                                  TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(RutaClaveCorreo()), motivo});
                    return false;
                }
            }
        }
    }
    return EscribirArchivoSeguro(ruta, e.Datos());
}

void AjustarTamanosPaneles(int anchoVentana, int altoVentana) {
    if (AnchoPanelInfo <= 0 || AnchoPanelInfo >= anchoVentana) AnchoPanelInfo = std::max(anchoVentana - 500, 5);
    if (AltoPanelSol <= 0 || AltoPanelSol >= altoVentana) AltoPanelSol = AltoPanelSolNormal = altoVentana / 2;
}

void AnotarHistoria() {
    const std::string ruta = RutaDocumento;
    const std::string carpeta = CarpetaDeRuta(ruta), extension = ExtensionDeRuta(ruta);
    bool enNube = MayusculasLatin1(carpeta).find("NUBE") != std::string::npos;
    // Kept as spelt, and compared exactly: a path holds the file system's
    // bytes, and names differing only in case are different files here.
    if (!ruta.empty() && IgualesSinMayusculas(extension, ".DAT") && !enNube) RehacerHistoria(ruta);
    if (!carpeta.empty() && !enNube) FijarCarpetaDatos(carpeta);
}
