/*
 * Finds the texts of the open language file, falls back to the caller's default, and formats
 * message patterns with their arguments. A lookup runs through BuscarTexto, which takes a copy of
 * the shared handle, lets LeerValor answer from the cached section maps and fills the caller's
 * buffer if there is one. One mutex guards the handle and another the cache, and a lookup never
 * holds both. Messages pass through the globals TextoMensaje and MensajeFormateado, which each new
 * message overwrites.
 */
#include "model/idioma.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace {

// The language file is opened on the GUI thread but texts may be looked up
// while a worker runs, so the handle is swapped under a lock.
std::mutex cerrojoIdioma;
std::shared_ptr<ArchivoIni> archivoIdioma;

// Hands out a counted reference, so a lookup under way keeps its file alive while another thread
// swaps or closes the handle.
std::shared_ptr<ArchivoIni> IdiomaAbierto() {
    std::lock_guard<std::mutex> g(cerrojoIdioma);
    return archivoIdioma;
}

// The checks look a text up for every error row, so the sections read are
// kept as maps, dropped whenever the file on disk changes (the translation
// editor writes it while it is open).
struct SelloArchivo {
    bool existe = false;
    long long tamano = -1, mtime = -1, nodo = -1;
    bool operator==(const SelloArchivo&) const = default;
};

// A file that cannot be examined gets the default stamp, so its appearing or vanishing changes the
// stamp as an edit does.
SelloArchivo SelloDe(const std::string& ruta) {
    struct stat st {};
    if (stat(ruta.c_str(), &st) != 0) return {};
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_ino)};
}

// Guards the three cache variables below. LeerValor holds it while reading the section too, so two
// threads cannot fill one map together.
std::mutex cerrojoCache;
std::string rutaCache;
SelloArchivo selloCache;
std::unordered_map<std::string, std::unordered_map<std::string, std::string>> seccionesCache;

// The value of the key as the INI layer reads it (the first line that names
// it), or empty.
std::string LeerValor(const ArchivoIni& ini, const std::string& seccion, const std::string& clave) {
    std::lock_guard<std::mutex> g(cerrojoCache);
    SelloArchivo sello = SelloDe(ini.Ruta());
    if (ini.Ruta() != rutaCache || !(sello == selloCache)) {
        seccionesCache.clear();
        rutaCache = ini.Ruta();
        selloCache = sello;
    }
    // The map is inserted even if the section turns out to have no lines, so a missing section is
    // also read just once per stamp.
    auto [it, nueva] = seccionesCache.try_emplace(MayusculasLatin1(seccion));
    if (nueva)
        for (const std::string& linea : ini.LineasSeccion(seccion)) {
            std::string r = RecortadoBlancos(linea);
            std::size_t igual = linea.find('=');
            if (r.empty() || r[0] == ';' || r[0] == '#' || igual == std::string::npos) continue;
            std::string k = RecortadoBlancos(std::string_view(linea).substr(0, igual));
            // The first line of a repeated key wins. The value is everything after the first "=",
            // blanks included: "A = b=c" stores " b=c" under "A".
            if (!k.empty()) it->second.try_emplace(MayusculasLatin1(k), linea.substr(igual + 1));
        }
    auto v = it->second.find(MayusculasLatin1(RecortadoBlancos(clave)));
    // An absent key and an empty value look the same to the caller, and BuscarTexto answers both
    // with the default.
    return v == it->second.end() ? std::string() : v->second;
}

// Language buffers hold 499 characters and the NUL, whatever the destination.
constexpr std::size_t MaxTextoIdioma = 500;

// Replaces two characters by two, in place, so the length never changes and no capacity is needed.
void SaltosDeLinea(char* texto) {
    for (char* p = texto; p[0] && p[1]; ++p)
        if (p[0] == '\\' && p[1] == 'n') {
            p[0] = ' ';
            p[1] = '\n';
            ++p;
        }
}

// Set by the language file's generator only; a worker may look texts up meanwhile.
std::atomic<void (*)(const char*, const char*, const char*)> registroTextos{nullptr};

// Returns the text as found, while `destino` gets it shortened and with line breaks applied. A
// null key skips both the hook and the file and gives the default.
std::string BuscarTexto(const char* seccion, const char* clave, const char* porDefecto, char* destino,
                        std::size_t capacidad) {
    // Loaded once, so the pointer tested is the pointer called even if FijarRegistroTextos changes
    // it meanwhile.
    if (auto registro = registroTextos.load(); registro && clave)
        registro(seccion, clave, porDefecto ? porDefecto : "");
    std::string valor;
    if (auto ini = IdiomaAbierto(); ini && clave) valor = LeerValor(*ini, seccion, clave);
    if (valor.empty()) valor = porDefecto ? porDefecto : "";
    if (destino && capacidad > 0) {
        // The smaller limit rules: a buffer of 2000 gets at most 499 characters, one of 20 at most
        // 19.
        CopiarTexto(destino, std::min(capacidad, MaxTextoIdioma), valor);
        SaltosDeLinea(destino);
    }
    return valor;
}

// SaltosDeLinea for a whole string. Comparing i + 1 with the size keeps an empty text out of the
// loop, where size() - 1 would wrap around.
std::string ConSaltos(std::string texto) {
    for (std::size_t i = 0; i + 1 < texto.size(); ++i)
        if (texto[i] == '\\' && texto[i + 1] == 'n') {
            texto[i] = ' ';
            texto[i + 1] = '\n';
            ++i;
        }
    return texto;
}

} // namespace

std::string RutaIdioma(const std::string& carpeta, const std::string& idioma, const char* extension) {
    return BuscarArchivo(UnirRuta(carpeta, idioma + (extension ? extension : "")));
}

void AbrirArchivoIdioma(const std::string& ruta) {
    auto nuevo = std::make_shared<ArchivoIni>(ruta);
    // The texts then stay in Spanish; the file itself cannot say so.
    if (const std::string motivo = nuevo->Ilegible(); !motivo.empty()) AvisarArchivoIlegible(ruta, motivo);
    // Locked only now because the warning above looks up its own text through IdiomaAbierto, which
    // takes this same non-recursive mutex; locking earlier would deadlock. The warning is
    // therefore worded from the file that was open before.
    std::lock_guard<std::mutex> g(cerrojoIdioma);
    archivoIdioma = std::move(nuevo);
}

void AbrirIdiomaActual() {
    // The default is written into the global itself, so later readers of IdiomaActual see it too.
    if (!IdiomaActual[0]) CopiarTexto(IdiomaActual, "Castellano");
    AbrirArchivoIdioma(RutaIdioma(CarpetaPrograma, IdiomaActual));
}

// Drops only this reference. The cached sections stay and serve again if the same path is reopened
// with an unchanged stamp.
void CerrarArchivoIdioma() {
    std::lock_guard<std::mutex> g(cerrojoIdioma);
    archivoIdioma.reset();
}

// The pointer carries no reference, so it is good only until the next open or close; lookups use
// IdiomaAbierto instead.
ArchivoIni* ArchivoIdioma() {
    std::lock_guard<std::mutex> g(cerrojoIdioma);
    return archivoIdioma.get();
}

void FijarRegistroTextos(void (*registro)(const char* seccion, const char* clave, const char* porDefecto)) {
    registroTextos = registro;
}

std::string Traduce(const char* clave, const char* porDefecto, char* destino, std::size_t capacidad) {
    return BuscarTexto("Otros", clave, porDefecto, destino, capacidad);
}

std::string TraduceSeccion(const char* seccion, const char* clave, const char* porDefecto, char* destino,
                           std::size_t capacidad) {
    return BuscarTexto(seccion ? seccion : "", clave, porDefecto, destino, capacidad);
}

// Without a buffer the 499-character limit does not apply, and the line breaks are made in the
// full text.
std::string TextoIdioma(const char* clave, const char* porDefecto) {
    return ConSaltos(BuscarTexto("Otros", clave, porDefecto, nullptr, 0));
}

std::string TextoIdiomaSeccion(const char* seccion, const char* clave, const char* porDefecto) {
    return ConSaltos(BuscarTexto(seccion ? seccion : "", clave, porDefecto, nullptr, 0));
}

// ---------------------------------------------------------------------------
// Translating forms

std::string SeccionDeFormulario(std::string_view nombre) {
    // Tested first because "Form" is not at the start of this name, so the rules below would leave
    // it whole.
    if (nombre == "MainForm") return "Menu";
    // Without "_" the whole name is kept. "FormSoluc_1" becomes "FormSoluc", then "Soluc", and
    // finally "Soluciones".
    std::string_view s = nombre.substr(0, nombre.find('_'));
    if (s.substr(0, 4) == "Form")
        s.remove_prefix(4);
    else if (s.substr(0, 5) == "Marco")
        s.remove_prefix(5);
    s = s.substr(0, 50);
    return s == "Soluc" ? "Soluciones" : std::string(s);
}

// The path is fixed here, so an object built before a change of language goes on reading the
// earlier file.
TraduccionFormulario::TraduccionFormulario(std::string_view nombreFormulario)
    : seccion_(SeccionDeFormulario(nombreFormulario)),
      ruta_(RutaIdioma(CarpetaPrograma, IdiomaActual[0] ? IdiomaActual : "Castellano")) {}

std::string TraduccionFormulario::Titulo(const std::string& componente, const std::string& actual) const {
    if (seccion_.empty() || componente.empty()) return actual;
    // Each caption uses its own ArchivoIni, apart from the shared handle and the section cache.
    return ArchivoIni(ruta_).LeerCadena(seccion_, componente, actual);
}

// ---------------------------------------------------------------------------
// Arguments

std::int64_t ArgumentoMensaje::Entero() const {
    switch (tipo_) {
    case Tipo::Entero:
    case Tipo::Caracter:
        return entero_;
    case Tipo::Real:
        // Converting a double outside the target's range is undefined, so such values are settled
        // before the cast: NaN and the infinities give 0, 1e19 gives INT64_MAX. Others lose their
        // fraction, -2.7 giving -2.
        if (!std::isfinite(real_)) return 0;
        if (real_ >= 9.2e18) return INT64_MAX;
        if (real_ <= -9.2e18) return INT64_MIN;
        return static_cast<std::int64_t>(real_);
    case Tipo::Texto:
        break;
    }
    return 0;
}

double ArgumentoMensaje::Real() const {
    // Whole numbers and characters are widened; a text gives 0 through Entero.
    return tipo_ == Tipo::Real ? real_ : static_cast<double>(Entero());
}

std::string ArgumentoMensaje::Texto() const {
    switch (tipo_) {
    case Tipo::Texto:
        return std::string(texto_);
    case Tipo::Caracter:
        return std::string(1, static_cast<char>(entero_));
    case Tipo::Entero:
        return std::to_string(entero_);
    case Tipo::Real: {
        char b[64];
        // Six significant digits: 0.5 gives "0.5" and 1234567.0 gives "1.23457e+06".
        std::snprintf(b, sizeof b, "%g", real_);
        return b;
    }
    }
    return {};
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

constexpr int MaxAncho = 200;
constexpr int MaxPrecision = 60;

struct Conversion {
    std::string banderas; // subset of "-+ #0"
    // -1 means not given, which differs from 0: "%.0s" prints nothing, "%s" the whole text.
    int ancho = -1;
    int precision = -1;
    char letra = 0;
    std::size_t largo = 0; // characters of the pattern it takes, "%" included
};

// Reads "%[flags][width][.precision][length]letter" at patron[i] (a "%").
// False when it is no conversion this formatter handles.
bool LeerConversion(std::string_view patron, std::size_t i, Conversion& c) {
    std::size_t j = i + 1;
    // strchr also finds the closing NUL of its list, so a NUL in the pattern must be ruled out
    // first.
    while (j < patron.size() && patron[j] && std::strchr("-+ #0", patron[j])) {
        if (c.banderas.find(patron[j]) == std::string::npos) c.banderas += patron[j];
        ++j;
    }
    // Leaves `destino` alone when no digit follows, so an absent width stays -1 and "%.f" keeps
    // the precision 0 set before the call.
    auto numero = [&](int& destino) {
        if (j >= patron.size() || patron[j] < '0' || patron[j] > '9') return;
        long v = 0;
        while (j < patron.size() && patron[j] >= '0' && patron[j] <= '9') {
            // Capped at every digit, so a long run of digits cannot overflow.
            v = std::min<long>(v * 10 + (patron[j] - '0'), 1000000);
            ++j;
        }
        destino = static_cast<int>(v);
    };
    numero(c.ancho);
    if (j < patron.size() && patron[j] == '.') {
        ++j;
        c.precision = 0;
        numero(c.precision);
    }
    // Length letters are skipped, not kept: the argument knows its own type, and "%ld" works as
    // "%d".
    while (j < patron.size() && patron[j] && std::strchr("hlLqjzt", patron[j]))
        ++j;
    if (j >= patron.size()) return false;
    c.letra = patron[j];
    // Refuses "%n", "%p" and a "*" for the width, among others.
    if (!c.letra || !std::strchr("sdiuxXofFeEgGc", c.letra)) return false;
    c.ancho = std::min(c.ancho, MaxAncho);
    c.precision = std::min(c.precision, MaxPrecision);
    // For "%-5.2f" the letter is 5 places after the "%", so the conversion takes 6 characters.
    c.largo = j - i + 1;
    return true;
}

// Pads `texto` to the width as printf does for "%s".
std::string Rellenar(std::string texto, const Conversion& c) {
    // A text already as wide as asked passes uncut. "%-6s" with "Aula" adds two blanks after it,
    // "%6s" two before.
    if (c.ancho > 0 && texto.size() < static_cast<std::size_t>(c.ancho)) {
        std::string relleno(c.ancho - texto.size(), ' ');
        texto = c.banderas.find('-') != std::string::npos ? texto + relleno : relleno + texto;
    }
    return texto;
}

// A number through snprintf with a format this code builds from checked parts.
std::string Numero(const Conversion& c, const ArgumentoMensaje& a) {
    // Only checked flags, bounded numbers and a known letter get in, and the length is written
    // here to match the type passed: "%-5d" becomes "%-5lld".
    std::string f = "%" + c.banderas;
    if (c.ancho >= 0) f += std::to_string(c.ancho);
    if (c.precision >= 0) f += "." + std::to_string(c.precision);
    // The longest result fits: "%f" of the largest double with 60 decimals takes a sign, 309
    // digits, a point and the decimals, 371 of the 660 bytes.
    char b[MaxAncho + MaxPrecision + 400];
    switch (c.letra) {
    case 'd':
    case 'i':
        f += "lld";
        std::snprintf(b, sizeof b, f.c_str(), static_cast<long long>(a.Entero()));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        // An int argument prints as the unsigned value printf would give it.
        std::int64_t v = a.Entero();
        // With "%x", -1 gives "ffffffff", not sixteen digits; values below INT32_MIN keep all 64
        // bits.
        unsigned long long u =
            (v < 0 && v >= INT32_MIN) ? static_cast<std::uint32_t>(v) : static_cast<unsigned long long>(v);
        f += "ll";
        f += c.letra;
        std::snprintf(b, sizeof b, f.c_str(), u);
        break;
    }
    default: // f F e E g G
        f += c.letra;
        std::snprintf(b, sizeof b, f.c_str(), a.Real());
        break;
    }
    return b;
}

std::string Convertir(const Conversion& c, const ArgumentoMensaje& a) {
    if (c.letra == 's') {
        std::string t = a.Texto();
        // Cut before padding, as printf does: "%6.3s" with "Profesor" gives three blanks and
        // "Pro".
        if (c.precision >= 0 && t.size() > static_cast<std::size_t>(c.precision)) t.resize(c.precision);
        return Rellenar(std::move(t), c);
    }
    if (c.letra == 'c') {
        // A text gives its first character, a number its low byte. A NUL becomes an empty text,
        // since inside the result it would end a C string early.
        char ch = a.tipo() == ArgumentoMensaje::Tipo::Texto ? (a.Texto().empty() ? '\0' : a.Texto()[0])
                                                            : static_cast<char>(a.Entero());
        return Rellenar(ch ? std::string(1, ch) : std::string(), c);
    }
    return Numero(c, a);
}

} // namespace

std::string FormatearTexto(std::string_view patron, ArgumentosMensaje argumentos, std::size_t maximo) {
    std::string salida;
    auto siguiente = argumentos.begin();
    std::size_t i = 0;
    while (i < patron.size() && salida.size() < maximo) {
        char ch = patron[i];
        if (ch != '%') {
            salida += ch;
            ++i;
            continue;
        }
        if (i + 1 < patron.size() && patron[i + 1] == '%') {
            salida += '%';
            i += 2;
            continue;
        }
        Conversion c;
        // A refused conversion uses up no argument, and only its "%" is copied here; the rest
        // follows as plain text. "%d de %d" with the single argument 3 gives "3 de %d".
        if (!LeerConversion(patron, i, c) || siguiente == argumentos.end()) {
            // Unknown or unfilled: shown as written, so a faulty translation is visible but harmless.
            salida += ch;
            ++i;
            continue;
        }
        salida += Convertir(c, *siguiente++);
        i += c.largo;
    }
    // The loop tests the limit before each step, and one long argument can overshoot it.
    if (salida.size() > maximo) salida.resize(maximo);
    return salida;
}

const char* FormatearEn(char* destino, std::size_t capacidad, std::string_view patron, ArgumentosMensaje argumentos) {
    if (!destino || capacidad == 0) return destino;
    // The pattern may be the destination itself (formatting a buffer in place).
    std::string texto = FormatearTexto(patron, argumentos, capacidad - 1);
    CopiarTexto(destino, capacidad, texto);
    return destino;
}

const char* TraduceMensaje(const char* clave, const char* porDefecto, ArgumentosMensaje argumentos) {
    // Arguments hold views, not copies, so none may point into TextoMensaje, which is rewritten
    // here before they are read. In MensajeIdioma they are read again after MensajeFormateado
    // changes, so that buffer is ruled out too.
    Traduce(clave, porDefecto, TextoMensaje);
    return FormatearEn(MensajeFormateado, TextoMensaje, argumentos);
}

int MensajeIdioma(const char* clave, const char* porDefecto, const char* titulo, int flags,
                  ArgumentosMensaje argumentos) {
    TraduceMensaje(clave, porDefecto, argumentos);
    // The box gets the text formatted whole: a long path in it is never cut short.
    return Mensaje(FormatearTexto(TextoMensaje, argumentos), titulo ? titulo : "", flags);
}

void AvisarArchivoIlegible(const std::string& ruta, const std::string& motivo) {
    // The temporary from TextoDeRuta lives until the whole call ends, which the view in its
    // argument relies on.
    MensajeIdioma("SArchivoIlegible",
                  "No se puede leer el archivo %s: %s. Se usan los valores por defecto y el archivo no se modifica.",
                  TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(ruta), motivo});
}

// ---------------------------------------------------------------------------
// Captions, day names and printed words

const PalabraIdioma TitulosMensaje[3] = {
    {"SAtencion", "Atenci\xF3n", TituloAtencion, sizeof TituloAtencion},
    {"SAdvertencia", "Advertencia", TituloAdvertencia, sizeof TituloAdvertencia},
    {"SInformacion", "Informaci\xF3n", TituloInformacion, sizeof TituloInformacion},
};

// The order matters: CargarTitulosYDias takes entries 4 to 10 as the days. "S\xE1" stands apart
// from "bado" because b, a and d would be read as further hex digits.
const PalabraIdioma PalabrasImpresas[11] = {
    {"SHorario", "Horario", TextoHorario, sizeof TextoHorario},
    {"SProfe", "Profesor", TextoProfesor, sizeof TextoProfesor},
    {"SGrupo", "Grupo", TextoGrupo, sizeof TextoGrupo},
    {"SAula", "Aula", TextoAula, sizeof TextoAula},
    {"SLunes", "Lunes", NombresDias[0], sizeof NombresDias[0]},
    {"SMartes", "Martes", NombresDias[1], sizeof NombresDias[1]},
    {"SMiercoles", "Mi\xE9rcoles", NombresDias[2], sizeof NombresDias[2]},
    {"SJueves", "Jueves", NombresDias[3], sizeof NombresDias[3]},
    {"SViernes", "Viernes", NombresDias[4], sizeof NombresDias[4]},
    {"SSabado",
     "S\xE1"
     "bado",
     NombresDias[5], sizeof NombresDias[5]},
    {"SDomingo", "Domingo", NombresDias[6], sizeof NombresDias[6]},
};

void CargarTitulosYDias() {
    for (const auto& p : TitulosMensaje)
        Traduce(p.clave, p.porDefecto, p.destino, p.capacidad);
    // Starts after the four printed words, which this function leaves as they are.
    for (int i = 4; i < 11; ++i) {
        const auto& p = PalabrasImpresas[i];
        Traduce(p.clave, p.porDefecto, p.destino, p.capacidad);
    }
}

void CargarPalabrasImpresas() {
    for (const auto& p : PalabrasImpresas)
        Traduce(p.clave, p.porDefecto, p.destino, p.capacidad);
}
