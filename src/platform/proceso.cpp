#include "platform/proceso.h"

#include <cerrno>
#include <chrono>
#include <csignal>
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

// Reaps the child if it has ended: true with its status then.
bool Recoger(pid_t hijo, int& estado) {
    for (;;) {
        const pid_t r = ::waitpid(hijo, &estado, WNOHANG);
        if (r == hijo) return true;
        if (r == 0) return false;
        if (errno != EINTR) {
            // Reaped elsewhere: nothing is known of how it ended.
            estado = SIGKILL;
            return true;
        }
    }
}

// Waits until the child ends or the deadline passes. A process descriptor
// wakes at the child's end; without one (old kernels) the wait polls.
bool EsperarHasta(pid_t hijo, std::chrono::steady_clock::time_point limite, int& estado) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, hijo, 0));
    bool terminado = false;
    while (!(terminado = Recoger(hijo, estado))) {
        const auto resta =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
        if (resta <= 0) break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(std::min<long long>(resta, 1000)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(resta, 5)));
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

FinAparte EjecutarAparte(const std::string& programa, const std::vector<std::string>& argumentos, int esperaMs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawnattr_t atributos;
    posix_spawn_file_actions_init(&acciones);
    posix_spawnattr_init(&atributos);
    // Only standard output and error are shared: an open database or the
    // instance lock must not live on in the child.
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
    // The child starts with no signal blocked and SIGPIPE at its default,
    // whatever this process's threads have set.
    sigset_t vacio, porDefecto;
    sigemptyset(&vacio);
    sigemptyset(&porDefecto);
    sigaddset(&porDefecto, SIGPIPE);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &porDefecto);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t hijo = -1;
    const int error = ::posix_spawn(&hijo, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    if (error != 0) return {};

    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(esperaMs, 0));
    int estado = 0;
    if (EsperarHasta(hijo, limite, estado)) return FinDe(estado);
    ::kill(hijo, SIGKILL);
    while (::waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
    }
    FinAparte fin;
    fin.estado = FinAparte::SinFin;
    return fin;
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
