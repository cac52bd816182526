#include "platform/proceso.h"

#include "platform/interfaz.h"
#include "platform/texto.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

FinAparte FinDe(int estado) {
    FinAparte fin;
    if (WIFEXITED(estado)) {
        fin.estado = FinAparte::Terminado;
        fin.codigo = WEXITSTATUS(estado);
    } else {
        fin.estado = FinAparte::Caido;
    }
    return fin;
}

// Reaps the child if it has ended: true with its status then. What it
// started and left running (a child it forked before exiting) is ended with
// it: it would hold this program's standard output open, and run on unowned.
bool Recoger(pid_t hijo, int& estado) {
    siginfo_t info{};
    // Seen to end without being reaped: until it is, its id still names its
    // group and cannot have passed to another process.
    while (::waitid(P_PID, static_cast<id_t>(hijo), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno != EINTR) {
            // Reaped elsewhere: nothing is known of how it ended.
            estado = SIGKILL;
            return true;
        }
    }
    if (info.si_pid != hijo) return false;
    ::kill(-hijo, SIGKILL);
    while (::waitpid(hijo, &estado, 0) < 0) {
        if (errno != EINTR) {
            estado = SIGKILL;
            break;
        }
    }
    return true;
}

// The hourglass over a wait of the GUI thread.
class RelojAparte {
public:
    explicit RelojAparte(bool activo) : activo_(activo) {
        if (activo_) Interfaz().RelojArena(true);
    }
    ~RelojAparte() {
        if (activo_) Interfaz().RelojArena(false);
    }
    RelojAparte(const RelojAparte&) = delete;
    RelojAparte& operator=(const RelojAparte&) = delete;

private:
    bool activo_;
};

// Waits until the child ends, `esperaMs` pass (EsperaSinLimite: no limit) or
// the user, asked after a close request, wants it ended. A process
// descriptor wakes at the child's end; without one (old kernels) the wait
// polls. The GUI thread's wait wakes often enough for the windows to be
// painted smoothly.
bool EsperarHasta(pid_t hijo, int esperaMs, ModoEspera modo, const std::function<bool()>& alPedirCierre, int& estado) {
    using namespace std::chrono;
    const bool conLimite = esperaMs != EsperaSinLimite;
    const auto limite = steady_clock::now() + milliseconds(std::max(esperaMs, 0));
    const bool ventanas = modo == ModoEspera::Ventanas;
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, hijo, 0));
    const long long paso = ventanas ? 20 : pidfd >= 0 ? 1000 : 5;
    bool terminado = false;
    while (!(terminado = Recoger(hijo, estado))) {
        long long resta = paso;
        if (conLimite) {
            // Rounded up: a wait never ends before its limit.
            resta = std::min(paso, static_cast<long long>(ceil<milliseconds>(limite - steady_clock::now()).count()));
            if (resta <= 0) break;
        }
        if (ventanas) {
            Interfaz().AtenderEspera();
            if (alPedirCierre && Interfaz().CierrePedidoEnEspera()) {
                // The question is answered with the ordinary pointer.
                Interfaz().RelojArena(false);
                const bool terminar = alPedirCierre();
                Interfaz().RelojArena(true);
                // It may have ended by itself while the question was open.
                if (terminar) {
                    terminado = Recoger(hijo, estado);
                    break;
                }
            }
        }
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(resta));
        } else {
            std::this_thread::sleep_for(milliseconds(std::min(resta, 5LL)));
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    return terminado;
}

bool Ejecutable(const std::filesystem::path& p) {
    std::error_code e;
    return std::filesystem::is_regular_file(p, e) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

ProcesoAparte::~ProcesoAparte() {
    Terminar();
}

ProcesoAparte::ProcesoAparte(ProcesoAparte&& otro) noexcept : pid_(otro.pid_) {
    otro.pid_ = -1;
}

ProcesoAparte& ProcesoAparte::operator=(ProcesoAparte&& otro) noexcept {
    if (this != &otro) {
        Terminar();
        pid_ = otro.pid_;
        otro.pid_ = -1;
    }
    return *this;
}

bool ProcesoAparte::Iniciar(const std::string& programa, const std::vector<std::string>& argumentos,
                            const std::string& carpeta, std::string& error) {
    Terminar();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawnattr_t atributos;
    posix_spawn_file_actions_init(&acciones);
    posix_spawnattr_init(&atributos);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    if (!carpeta.empty()) posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    // Only standard output and error are shared: an open database or the
    // instance lock must not live on in the child.
    posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
    // The child starts with no signal blocked and SIGPIPE at its default,
    // whatever this process's threads have set.
    sigset_t vacio, porDefecto;
    sigemptyset(&vacio);
    sigemptyset(&porDefecto);
    sigaddset(&porDefecto, SIGPIPE);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &porDefecto);
    // A group of its own: what it starts in turn is ended with it.
    posix_spawnattr_setpgroup(&atributos, 0);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t hijo = -1;
    const int r = ::posix_spawn(&hijo, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    if (r != 0) {
        error = TextoErrorSistema(r);
        return false;
    }
    pid_ = hijo;
    return true;
}

bool ProcesoAparte::HaTerminado() {
    if (pid_ <= 0) return true;
    int estado = 0;
    if (!Recoger(pid_, estado)) return false;
    pid_ = -1;
    return true;
}

FinAparte ProcesoAparte::Esperar(int esperaMs, ModoEspera modo, const std::function<bool()>& alPedirCierre) {
    if (pid_ <= 0) return {};
    const RelojAparte reloj(modo == ModoEspera::Ventanas);
    int estado = 0;
    const bool terminado = EsperarHasta(pid_, esperaMs, modo, alPedirCierre, estado);
    FinAparte fin;
    if (terminado) {
        pid_ = -1;
        fin = FinDe(estado);
    } else {
        Terminar();
        fin.estado = FinAparte::SinFin;
    }
    // What the user did during the last step is dropped too.
    if (modo == ModoEspera::Ventanas) Interfaz().AtenderEspera();
    return fin;
}

void ProcesoAparte::Terminar() {
    if (pid_ <= 0) return;
    // The group while its leader is not yet reaped, so that its id cannot
    // have passed to another process.
    ::kill(-pid_, SIGKILL);
    int estado = 0;
    while (::waitpid(pid_, &estado, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

FinAparte EjecutarAparte(const std::string& programa, const std::vector<std::string>& argumentos, int esperaMs,
                         ModoEspera modo) {
    ProcesoAparte proceso;
    std::string error;
    if (!proceso.Iniciar(programa, argumentos, {}, error)) return {};
    return proceso.Esperar(esperaMs, modo);
}

std::string RutaProgramaAuxiliar(const std::string& nombre) {
    namespace fs = std::filesystem;
    std::error_code e;
    const fs::path propio = fs::read_symlink("/proc/self/exe", e);
    const fs::path junto = e ? fs::path(nombre) : propio.parent_path() / nombre;
    if (!e && Ejecutable(junto)) return junto.string();
#ifdef ZARVIS_PROGRAMAS_BUILD
    if (const fs::path p = fs::path(ZARVIS_PROGRAMAS_BUILD) / nombre; Ejecutable(p)) return p.string();
#endif
#ifdef ZARVIS_PROGRAMAS_INSTALL
    if (const fs::path p = fs::path(ZARVIS_PROGRAMAS_INSTALL) / nombre; Ejecutable(p)) return p.string();
#endif
    return junto.string();
}
