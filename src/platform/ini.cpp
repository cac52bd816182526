/*
 * Reads and edits INI files through one process-wide cache of parsed copies, keyed by path and
 * guarded by a single mutex. A reader takes the lock, gets from Obtener a copy whose stamp matches
 * the disk, and scans its sections and raw lines in order, so the first of several duplicates
 * wins. A change goes through Modificar, which edits a private copy, writes the whole file and
 * only then replaces the cached copy. Because lines are stored unparsed, comments, blank lines and
 * order survive a rewrite.
 */
#include "platform/ini.h"

#include "platform/archivos.h"
#include "platform/texto.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

struct Seccion {
    std::string nombre;
    std::vector<std::string> lineas; // raw lines below the header, without line ends
};

// What a cached copy was read from. The modification time alone is as coarse as
// the kernel's clock tick, so a file of the same size replaced within one tick
// (another program renaming its new copy over it) is told apart by its inode.
struct SelloArchivo {
    long long tamano = -1;
    long long mtime_ns = -1;
    unsigned long long dispositivo = 0, inodo = 0;
    bool operator==(const SelloArchivo&) const = default;
};

struct Contenido {
    std::vector<std::string> preambulo;
    std::vector<Seccion> secciones;
    // What the copy was read from: a change on disk invalidates it.
    bool existe = false;
    // False when the file exists but could not be read: writing it then
    // would keep only the new key and lose the rest.
    bool legible = true;
    std::string motivo; // why it could not be read
    SelloArchivo sello;
};

// Guards the cache and the copies in it. It is not recursive, so code that holds it must stay with
// the helpers here and not call a locking method of ArchivoIni.
std::mutex cerrojo;
std::map<std::string, std::shared_ptr<Contenido>> cache;

bool Sello(const std::string& ruta, SelloArchivo& sello) {
    struct stat st {};
    // On failure a caller's fresh stamp keeps its -1 defaults, so an absent file compares equal to
    // its cached absent copy and is not loaded again.
    if (stat(ruta.c_str(), &st) != 0) return false;
    sello = {static_cast<long long>(st.st_size),
             static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
             static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
    return true;
}

std::shared_ptr<Contenido> LeerContenido(const std::string& ruta, std::size_t limite) {
    auto c = std::make_shared<Contenido>();
    // The stamp is taken before the bytes are read: a change in between leaves an older stamp, and
    // the next Obtener sees the mismatch and reads again. Taken afterwards, it would hide that
    // change.
    c->existe = Sello(ruta, c->sello);
    if (!c->existe) return c;
    std::string datos;
    const LecturaArchivo r = LeerArchivoRegular(ruta, datos, limite);
    if (r != LecturaArchivo::Leido) {
        c->legible = false;
        c->motivo = MotivoLectura(r);
        return c;
    }
    std::istringstream f(datos);
    std::string linea;
    Seccion* actual = nullptr;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::string r = RecortadoBlancos(linea);
        if (r.size() >= 2 && r.front() == '[' && r.find(']') != std::string::npos) {
            c->secciones.push_back({r.substr(1, r.find(']') - 1), {}});
            actual = &c->secciones.back();
            continue;
        }
        (actual ? actual->lineas : c->preambulo).push_back(linea);
    }
    return c;
}

// The cached copy of the file, re-read when the file changed under us. Caller holds the lock.
std::shared_ptr<Contenido> Obtener(const std::string& ruta, std::size_t limite) {
    auto& c = cache[ruta];
    SelloArchivo sello;
    bool existe = Sello(ruta, sello);
    // An unreadable copy is retried at each use, because what prevented the read may go away
    // without altering size, time or inode.
    if (!c || !c->legible || c->existe != existe || !(c->sello == sello)) c = LeerContenido(ruta, limite);
    return c;
}

Seccion* BuscarSeccion(Contenido& c, const std::string& nombre) {
    for (auto& s : c.secciones)
        if (IgualesSinMayusculas(RecortadoBlancos(s.nombre), RecortadoBlancos(nombre))) return &s;
    return nullptr;
}

// Splits "key=value"; false for lines without "=" and comments.
bool ClaveValor(const std::string& linea, std::string& clave, std::string& valor) {
    std::string r = RecortadoBlancos(linea);
    if (r.empty() || r[0] == ';' || r[0] == '#') return false;
    std::size_t igual = linea.find('=');
    if (igual == std::string::npos) return false;
    // The key is trimmed but the value is not, and only the first = splits: "Color = a=b" gives
    // the key "Color" and the value " a=b".
    clave = RecortadoBlancos(linea.substr(0, igual));
    valor = linea.substr(igual + 1);
    return !clave.empty();
}

int BuscarLineaClave(const Seccion& s, const std::string& clave) {
    std::string k, v;
    for (std::size_t i = 0; i < s.lineas.size(); ++i)
        if (ClaveValor(s.lineas[i], k, v) && IgualesSinMayusculas(k, RecortadoBlancos(clave)))
            return static_cast<int>(i);
    return -1;
}

bool Guardar(const std::string& ruta, Contenido& c) {
    std::ostringstream o;
    for (auto& l : c.preambulo)
        o << l << "\r\n";
    for (auto& s : c.secciones) {
        o << '[' << s.nombre << "]\r\n";
        for (auto& l : s.lineas)
            o << l << "\r\n";
    }
    if (!EscribirArchivoSeguro(ruta, o.str())) return false;
    // Stamping our own write keeps the next Obtener from taking it for an outside change.
    c.existe = Sello(ruta, c.sello);
    return true;
}

// Applies a change to a private copy and publishes it only when the file was written.
template <typename F> bool Modificar(const std::string& ruta, std::size_t limite, F&& cambio) {
    std::lock_guard<std::mutex> g(cerrojo);
    // A deep copy: if the write fails, the cached copy is still as it was read.
    auto copia = std::make_shared<Contenido>(*Obtener(ruta, limite));
    if (!copia->legible) return false;
    // False from cambio counts as success without touching the disk, so deleting an absent key
    // returns true.
    if (!cambio(*copia)) return true; // nothing to change
    if (!Guardar(ruta, *copia)) return false;
    cache[ruta] = copia;
    return true;
}

} // namespace

ArchivoIni::ArchivoIni(std::string ruta, std::size_t limite) : ruta_(std::move(ruta)), limite_(limite) {}

std::string ArchivoIni::Ilegible() const {
    std::lock_guard<std::mutex> g(cerrojo);
    auto c = Obtener(ruta_, limite_);
    return c->legible ? std::string() : c->motivo;
}

std::string ArchivoIni::LeerCadena(const std::string& seccion, const std::string& clave,
                                   const std::string& defecto) const {
    std::lock_guard<std::mutex> g(cerrojo);
    auto c = Obtener(ruta_, limite_);
    Seccion* s = BuscarSeccion(*c, seccion);
    if (!s) return defecto;
    int i = BuscarLineaClave(*s, clave);
    if (i < 0) return defecto;
    std::string k, v;
    ClaveValor(s->lineas[i], k, v);
    return v;
}

long ArchivoIni::LeerEntero(const std::string& seccion, const std::string& clave, long defecto) const {
    std::string v = RecortadoBlancos(LeerCadena(seccion, clave, ""));
    long r = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), r);
    // The whole text must be one number in range: "-3" gives -3, while "12px" stops before the end
    // and "+5" is not accepted by from_chars, so both give the default, as does an overflowing
    // value.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return defecto;
    return r;
}

bool ArchivoIni::ExisteSeccion(const std::string& seccion) const {
    std::lock_guard<std::mutex> g(cerrojo);
    return BuscarSeccion(*Obtener(ruta_, limite_), seccion) != nullptr;
}

bool ArchivoIni::ExisteClave(const std::string& seccion, const std::string& clave) const {
    std::lock_guard<std::mutex> g(cerrojo);
    // s outlives the pointer that Obtener returned; the cache's own reference, stable while the
    // lock is held, keeps the copy alive.
    Seccion* s = BuscarSeccion(*Obtener(ruta_, limite_), seccion);
    return s && BuscarLineaClave(*s, clave) >= 0;
}

std::vector<std::string> ArchivoIni::Secciones() const {
    std::lock_guard<std::mutex> g(cerrojo);
    std::vector<std::string> r;
    for (auto& s : Obtener(ruta_, limite_)->secciones)
        r.push_back(s.nombre);
    return r;
}

std::vector<std::string> ArchivoIni::Claves(const std::string& seccion) const {
    std::lock_guard<std::mutex> g(cerrojo);
    std::vector<std::string> r;
    Seccion* s = BuscarSeccion(*Obtener(ruta_, limite_), seccion);
    if (!s) return r;
    std::string k, v;
    // Keys come in file order, and a repeated one is listed each time though lookups reach only
    // the first.
    for (auto& l : s->lineas)
        if (ClaveValor(l, k, v)) r.push_back(k);
    return r;
}

std::vector<std::string> ArchivoIni::LineasSeccion(const std::string& seccion) const {
    std::lock_guard<std::mutex> g(cerrojo);
    std::vector<std::string> r;
    Seccion* s = BuscarSeccion(*Obtener(ruta_, limite_), seccion);
    if (!s) return r;
    for (auto& l : s->lineas)
        if (!RecortadoBlancos(l).empty()) r.push_back(l);
    return r;
}

bool ArchivoIni::EscribirCadena(const std::string& seccion, const std::string& clave, const std::string& valor) {
    std::string k = RecortadoBlancos(clave);
    // With the key "a=b" and the value "c", the line would read back as key "a" and value "b=c"; a
    // line break in the value would split it in two.
    if (k.empty() || k.find('=') != std::string::npos || valor.find_first_of("\r\n") != std::string::npos)
        return false; // would not read back as written
    return Modificar(ruta_, limite_, [&](Contenido& c) {
        Seccion* s = BuscarSeccion(c, seccion);
        if (!s) {
            c.secciones.push_back({RecortadoBlancos(seccion), {}});
            s = &c.secciones.back();
        }
        int i = BuscarLineaClave(*s, k);
        std::string existente, v;
        if (i >= 0 && ClaveValor(s->lineas[i], existente, v)) k = existente; // keep the key's own spelling
        std::string linea = k + "=" + valor;
        if (i >= 0) {
            if (s->lineas[i] == linea) return false;
            s->lineas[i] = linea;
        } else {
            // Keep trailing blank lines after the new key.
            std::size_t pos = s->lineas.size();
            // For the lines "a=1", "", "" pos goes from 3 to 1, and the new key lands right after
            // "a=1".
            while (pos > 0 && RecortadoBlancos(s->lineas[pos - 1]).empty())
                --pos;
            s->lineas.insert(s->lineas.begin() + static_cast<long>(pos), linea);
        }
        return true;
    });
}

bool ArchivoIni::EscribirEntero(const std::string& seccion, const std::string& clave, long valor) {
    return EscribirCadena(seccion, clave, std::to_string(valor));
}

bool ArchivoIni::BorrarClave(const std::string& seccion, const std::string& clave) {
    return Modificar(ruta_, limite_, [&](Contenido& c) {
        Seccion* s = BuscarSeccion(c, seccion);
        if (!s) return false;
        int i = BuscarLineaClave(*s, clave);
        if (i < 0) return false;
        s->lineas.erase(s->lineas.begin() + i);
        return true;
    });
}

bool ArchivoIni::BorrarSeccion(const std::string& seccion) {
    return Modificar(ruta_, limite_, [&](Contenido& c) {
        for (auto it = c.secciones.begin(); it != c.secciones.end(); ++it)
            if (IgualesSinMayusculas(RecortadoBlancos(it->nombre), RecortadoBlancos(seccion))) {
                // erase invalidates the iterator, so the loop must end here; the section's
                // comments go with it, and a later section of the same name stays.
                c.secciones.erase(it);
                return true;
            }
        return false;
    });
}

std::string RecortadoBlancos(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    // For "  a b " the first non-blank is at 2 and the last at 4, so 3 characters are copied. A
    // carriage return is not trimmed, which is why LeerContenido strips it first.
    return std::string(s.substr(a, s.find_last_not_of(" \t") - a + 1));
}

void OlvidarCopiasIni() {
    // Readers keep raw pointers into a copy while they hold the lock, so the cache may be emptied
    // only between them.
    std::lock_guard<std::mutex> g(cerrojo);
    cache.clear();
}
