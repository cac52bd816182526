#include "platform/interfaz.h"

#include "platform/texto.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InterfazSilenciosa : public InterfazUsuario {
public:
    int Mensaje(const std::string&, const std::string&, int flags) override {
        int botones = flags & MB_TIPOBOTONES;
        return botones == MB_OK ? IDOK : IDCANCEL;
    }
};

InterfazSilenciosa silenciosa;
std::atomic<InterfazUsuario*> instalada{&silenciosa};

} // namespace

InterfazUsuario& Interfaz() {
    return *instalada.load();
}

void FijarInterfaz(InterfazUsuario* interfaz) {
    instalada.store(interfaz ? interfaz : &silenciosa);
}

int EjecutarEnProcesoAparte(const std::function<int()>& f) {
    std::fflush(nullptr);
    const pid_t hijo = ::fork();
    if (hijo < 0) return -1;
    if (hijo == 0) {
        FijarInterfaz(nullptr);
        int r = 255;
        try {
            r = f();
        } catch (...) {
        }
        // No exit handlers: they belong to the parent (its files, its windows).
        ::_exit(r & 0xFF);
    }
    int estado = 0;
    while (::waitpid(hijo, &estado, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

int InterfazConsola::Mensaje(const std::string& texto, const std::string& titulo, int flags) {
    std::fprintf(stderr, "[%s] %s\n", Utf8DeLatin1(titulo).c_str(), Utf8DeLatin1(texto).c_str());
    switch (flags & MB_TIPOBOTONES) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

int Mensaje(const std::string& texto, const std::string& titulo, int flags) {
    return Interfaz().Mensaje(texto, titulo, flags);
}
