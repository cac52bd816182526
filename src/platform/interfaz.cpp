/*
 * Keeps the current user interface in one atomic pointer, which starts at a built-in silent object
 * so that callers have one to talk to before any is installed; the free Mensaje forwards to
 * whichever is current.
 */
#include "platform/interfaz.h"

#include "platform/texto.h"

#include <atomic>
#include <cstdio>

namespace {

class InterfazSilenciosa : public InterfazUsuario {
public:
    // Even a yes/no question is answered with IDCANCEL here, whereas InterfazConsola answers it
    // with IDNO.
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
