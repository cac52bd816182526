/*
 * Keeps the mail account in the fixed blocks of ConfigEmail and sends timetable mails by one of
 * two roads. For the external sender, EscribirTrabajoCorreo checks a job and writes it to a
 * private file, and EjecutarEnviarGmail then starts the program that reads it. For SMTP,
 * MensajesTrabajo and ServidorSmtp turn the same job into messages and a server. The job file
 * holds the password, so its removal is spread over several places: before a new write, after the
 * sender ends, at exit or on a signal, and through BorrarTrabajoCorreoAnterior.
 */
#include "exchange/correo.h"

#include "exchange/conversores.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/proceso.h"
#include "platform/texto.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

// The blocks of ConfigEmail after its two texts, and the account block's fields.
enum {
    // The values are indexes into ConfigEmail->bloques, so their order is the order of the stored
    // blocks.
    BloqueAsuntoProfes,
    BloqueAsuntoAdmin,
    BloqueDireccionAdmin,
    BloqueRemitente,
    BloqueSmtp,
    BloqueUsuario,
    BloqueCuenta
};
// Layout of the account block: the password fills bytes 0 to 79, the port bytes 80 to 88, and two
// one-character flags follow at 89 and 90. PosPuerto is therefore also the password's width.
constexpr int PosPuerto = 80, PosGmail = 89, PosAutSegura = 90;
constexpr int LineasTrabajo = 20;

void Linea(std::string& s, const std::string& clave, const std::string& valor) {
    s += clave + "=" + valor + "\n";
}

std::string RutaTrabajoEn(const std::string& carpetaPrograma) {
    return UnirRuta(UnirRuta(carpetaPrograma, "ZTEMP"), "CorreoGmail.ini");
}

// The job file holds the password, and the program may end before its
// sender does: whichever way it ends, the file goes. Its path is kept where
// a signal handler can read it.
char rutaTrabajoSalida[4096];
// True only while rutaTrabajoSalida holds a complete path; the exit hooks look at it before they
// touch the buffer.
std::atomic<bool> trabajoSalida{false};

// Runs both from atexit and inside a signal handler, so it keeps to an atomic read and unlink,
// which a handler may call. Unlinking a file that has already gone does no harm.
void BorrarTrabajoAlSalir() {
    if (trabajoSalida.load()) ::unlink(rutaTrabajoSalida);
}

extern "C" void BorrarTrabajoYTerminar(int senal) {
    BorrarTrabajoAlSalir();
    // The handler has gone back to the default (SA_RESETHAND): the signal
    // ends the program as it would have without it.
    ::raise(senal);
}

void VigilarSalidas(const std::string& ruta) {
    // The static makes the hooks go in once per process; later calls only change the path they
    // remove.
    static const bool instalado = [] {
        std::atexit(BorrarTrabajoAlSalir);
        // Only where nothing else handles the signal: an ignored one ends
        // nothing, and a handler of another's (a sanitizer's) stays.
        for (const int senal :
             {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGXCPU, SIGXFSZ}) {
            struct sigaction antes {};
            if (::sigaction(senal, nullptr, &antes) != 0 || (antes.sa_flags & SA_SIGINFO) ||
                antes.sa_handler != SIG_DFL)
                continue;
            struct sigaction nueva {};
            nueva.sa_handler = BorrarTrabajoYTerminar;
            sigemptyset(&nueva.sa_mask);
            nueva.sa_flags = SA_RESETHAND;
            ::sigaction(senal, &nueva, nullptr);
        }
        return true;
    }();
    (void)instalado;
    // The flag drops before the buffer changes and rises after it, so a signal in between never
    // unlinks a half-copied path. A path that does not fit with its final NUL leaves the flag
    // down.
    trabajoSalida = false;
    if (ruta.size() >= sizeof rutaTrabajoSalida) return;
    std::memcpy(rutaTrabajoSalida, ruta.c_str(), ruta.size() + 1);
    trabajoSalida = true;
}

} // namespace

bool EsEmailValido(const char* texto) {
    return texto && DireccionCorreoValida(texto);
}

bool EsListaEmailValida(const std::string& texto) {
    bool alguna = false;
    std::string uno;
    // The added comma closes the last address, so no separate step is needed after the loop.
    // Spaces around an address are dropped and inner ones kept, which leaves "a b" to be judged as
    // one address. Empty items are skipped, but a text of nothing else gives false.
    for (char ch : texto + ",") {
        if (ch == ',' || ch == ';') {
            while (!uno.empty() && uno.back() == ' ')
                uno.pop_back();
            if (!uno.empty() && !DireccionCorreoValida(uno)) return false;
            alguna = alguna || !uno.empty();
            uno.clear();
        } else if (ch != ' ' || !uno.empty()) {
            uno += ch;
        }
    }
    return alguna;
}

CuentaCorreo CuentaDeConfigEmail() {
    CuentaCorreo c;
    // Without loaded settings the caller gets an empty account with both flags off.
    if (!ConfigEmail) return c;
    const auto& b = ConfigEmail->bloques;
    c.remitente = TextoFijo(b[BloqueRemitente], LargoBloqueEmail);
    c.smtp = TextoFijo(b[BloqueSmtp], LargoBloqueEmail);
    c.usuario = TextoFijo(b[BloqueUsuario], LargoBloqueEmail);
    const char* cuenta = b[BloqueCuenta];
    c.clave = TextoFijo(cuenta, PosPuerto);
    c.puerto = TextoFijo(cuenta + PosPuerto, PosGmail - PosPuerto);
    c.gmail = cuenta[PosGmail] == '1';
    c.autSegura = cuenta[PosAutSegura] == '1';
    return c;
}

void GuardarCuentaEnConfigEmail(const CuentaCorreo& c) {
    if (!ConfigEmail) return;
    auto& b = ConfigEmail->bloques;
    CopiarTexto(b[BloqueRemitente], LargoBloqueEmail, c.remitente);
    CopiarTexto(b[BloqueSmtp], LargoBloqueEmail, c.smtp);
    CopiarTexto(b[BloqueUsuario], LargoBloqueEmail, c.usuario);
    char* cuenta = b[BloqueCuenta];
    // The whole block is zeroed first, so no bytes of a longer earlier password or port stay
    // behind the new ones.
    std::memset(cuenta, 0, LargoBloqueEmail);
    CopiarTexto(cuenta, PosPuerto, c.clave);
    CopiarTexto(cuenta + PosPuerto, PosGmail - PosPuerto, c.puerto);
    cuenta[PosGmail] = c.gmail ? '1' : '0';
    cuenta[PosAutSegura] = c.autSegura ? '1' : '0';
}

int PuertoSmtp(const std::string& texto) {
    long n = 0;
    for (char ch : texto) {
        if (ch < '0' || ch > '9') break;
        n = n * 10 + (ch - '0');
        // Checked at each digit, so a long run of digits cannot overflow: "70000" gives 0, while
        // "587 tls" stops at the space and gives 587.
        if (n > 65535) return 0;
    }
    return static_cast<int>(n);
}

std::vector<std::string> LineasTexto(const std::string& texto) {
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    // The "<=" lets the piece after the last break through, even when empty: "a\r\nb\n" gives "a",
    // "b" and "", and the last one is dropped below. Only one is dropped, so "a\n\n" keeps its
    // blank second line.
    while (inicio <= texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::string l = texto.substr(inicio, fin - inicio);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lineas.push_back(l);
        inicio = fin + 1;
    }
    if (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    return lineas;
}

std::string TextoTrabajoCorreo(const TrabajoCorreo& t) {
    const CuentaCorreo& c = t.cuenta;
    std::string s = "[CONFIG]\n";
    Linea(s, "EmailCentro", c.remitente);
    Linea(s, "SMTP", c.smtp);
    Linea(s, "Usuario", c.usuario);
    Linea(s, "Password", c.clave);
    const char* texto = t.administracion ? "TextoAdmin" : "TextoProfes";
    // The two kinds of job differ in the subject's key and also in the order of subject and port.
    if (t.administracion) {
        Linea(s, "PuertoSMTP", c.puerto);
        Linea(s, "AsuntoAdmin", t.asunto);
    } else {
        Linea(s, "AsuntoProfes", t.asunto);
        Linea(s, "PuertoSMTP", c.puerto);
    }
    // All LineasTrabajo keys are written, with empty values past the end of the text; further
    // lines of the text are left out.
    for (int i = 0; i < LineasTrabajo; ++i)
        Linea(s, texto + std::to_string(i), i < static_cast<int>(t.lineas.size()) ? t.lineas[i] : "");
    for (std::size_t n = 0; n < t.destinos.size(); ++n) {
        if (t.administracion && n > 0) break;
        s += t.administracion ? "\n[ADMINISTRACION]\n" : "\n[PROF" + std::to_string(n + 1) + "]\n";
        Linea(s, "Email", t.destinos[n].email);
        Linea(s, "Archi1", t.destinos[n].archi1);
        Linea(s, "Archi2", t.destinos[n].archi2);
    }
    return s;
}

// Goes through the values in a fixed order and returns the key of the first bad one. The set of
// forbidden characters is built with its length, 3, because the NUL in it would otherwise end the
// literal.
std::string ValorNoValidoTrabajo(const TrabajoCorreo& t) {
    // A line break (or a NUL) would start a line of its own: a key, a section.
    auto malo = [](const std::string& v) { return v.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; };
    const CuentaCorreo& c = t.cuenta;
    const std::pair<const char*, const std::string*> valores[] = {{"EmailCentro", &c.remitente}, {"SMTP", &c.smtp},
                                                                  {"Usuario", &c.usuario},       {"Password", &c.clave},
                                                                  {"PuertoSMTP", &c.puerto},     {"Asunto", &t.asunto}};
    for (const auto& [clave, valor] : valores)
        if (malo(*valor)) return clave;
    // Only the lines that TextoTrabajoCorreo writes are checked; a later one cannot refuse the
    // job.
    for (std::size_t i = 0; i < t.lineas.size() && i < LineasTrabajo; ++i)
        if (malo(t.lineas[i])) return "Texto" + std::to_string(i);
    for (const DestinoCorreo& d : t.destinos) {
        // An administration job may name several addresses, a teacher job exactly one per
        // destination. The address is cut at its first line break, so the reported key stays on
        // one line.
        if (t.administracion ? !EsListaEmailValida(d.email) : !EsEmailValido(d.email.c_str()))
            return "Email " + d.email.substr(0, d.email.find_first_of("\r\n"));
        if (malo(d.archi1) || malo(d.archi2)) return "Archi " + d.email;
    }
    return {};
}

std::string RutaTrabajoCorreo() {
    return RutaTrabajoEn(CarpetaPrograma);
}

bool EscribirTrabajoCorreo(const TrabajoCorreo& t, std::string* motivo) {
    const std::string ruta = RutaTrabajoCorreo();
    std::error_code ec;
    // The earlier job goes before the check, so a refused job leaves no old file for the sender to
    // pick up. A missing file is no failure.
    std::filesystem::remove(ruta, ec);
    if (const std::string malo = ValorNoValidoTrabajo(t); !malo.empty()) {
        if (motivo) *motivo = "valor no v\xE1lido para el archivo de env\xEDo: " + malo;
        return false;
    }
    // Set before the write, so a signal that arrives during it still removes what was written.
    VigilarSalidas(ruta);
    std::string porque;
    if (EscribirArchivoPrivado(ruta, TextoTrabajoCorreo(t), &porque)) return true;
    if (motivo) *motivo = "no se puede escribir " + TextoDeRuta(ruta) + ": " + porque;
    return false;
}

std::vector<MensajeCorreo> MensajesTrabajo(const TrabajoCorreo& t) {
    std::vector<MensajeCorreo> mensajes;
    for (const DestinoCorreo& d : t.destinos) {
        MensajeCorreo m;
        if (t.administracion) {
            // The administration address may be a list.
            std::string uno;
            for (char ch : d.email + ",") {
                if (ch == ',' || ch == ';') {
                    while (!uno.empty() && uno.back() == ' ')
                        uno.pop_back();
                    if (!uno.empty()) m.destinatarios.push_back(uno);
                    uno.clear();
                } else if (ch != ' ' || !uno.empty()) {
                    uno += ch;
                }
            }
        } else {
            m.destinatarios.push_back(d.email);
        }
        m.asunto = t.asunto;
        m.lineas = t.lineas;
        // Both an empty name and the word "no" mean that there is no attachment.
        for (const std::string& a : {d.archi1, d.archi2})
            if (!a.empty() && a != "no") m.adjuntos.push_back(a);
        mensajes.push_back(std::move(m));
        // As in the job file, only the first destination of an administration job counts.
        if (t.administracion) break;
    }
    return mensajes;
}

ExtremoRed ServidorSmtp(const CuentaCorreo& c) {
    return ExtremoRed{c.smtp, PuertoSmtp(c.puerto), c.usuario, c.clave};
}

// Expects the job file to be written already. True means that the sender has started, not that the
// mail has gone; on false the job file is removed and `motivo` tells why.
bool EjecutarEnviarGmail(const std::string& programa, const void* ventana, std::string& motivo) {
    const std::string trabajo = RutaTrabajoCorreo();
    std::error_code ec;
    const std::string ruta = RutaProgramaExterno(programa);
    if (ruta.empty()) {
        motivo = "no est\xE1 instalado";
        std::filesystem::remove(trabajo, ec);
        return false;
    }
    ProcesoAparte enviador;
    if (!enviador.Iniciar(ruta, {"importar", IdentificadorVentana(ventana)}, {}, motivo)) {
        std::filesystem::remove(trabajo, ec);
        return false;
    }
    // The job file holds the password: it goes as soon as the sender is done with it.
    std::thread([enviador = std::move(enviador), trabajo]() mutable {
        // The thread owns the process object and its own copy of the path, so it can outlive this
        // call. Being detached, it does not hold the caller up; if the program ends first, the
        // hooks of VigilarSalidas remove the file.
        enviador.Esperar(EsperaSinLimite, ModoEspera::Bloqueada);
        std::error_code e;
        std::filesystem::remove(trabajo, e);
    }).detach();
    return true;
}

// Takes the folder as a parameter instead of reading CarpetaPrograma. A file that is not there is
// ignored.
void BorrarTrabajoCorreoAnterior(const std::string& carpetaPrograma) {
    std::error_code ec;
    std::filesystem::remove(RutaTrabajoEn(carpetaPrograma), ec);
}

std::string RutaPdfCorreo(const std::string& nombre) {
    return UnirRuta(UnirRuta(CarpetaPrograma, "ZTEMP"), nombre + ".pdf");
}

std::string RutaPdfCorreo(HorarioCorreo tipo, int registro, const std::string& abrev) {
    // Slashes are replaced after the conversion, so the name that reaches UnirRuta has none:
    // record 3 with "A/B" gives "Profesor_3_A_B.pdf".
    std::string nombre = RutaDeTexto(abrev);
    for (char& ch : nombre)
        if (ch == '/') ch = '_';
    return RutaPdfCorreo(std::string(tipo == HorarioCorreo::Profesor ? "Profesor_" : "Grupo_") +
                         std::to_string(registro) + "_" + nombre);
}
