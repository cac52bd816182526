#include "support/interfaz_prueba.h"

#include "platform/ajustes.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A path's UTF-8 put raw into a Latin-1 text reads as two letters for one
// ("a\xC3\x83\xC2\xB1o"): an accented letter's lead byte followed by a
// continuation byte, a pair no Spanish text holds. The tests' folders are
// named with an accent, so every such text shows it.
bool RutaCruda(const std::string& latin1) {
    for (std::size_t i = 0; i + 1 < latin1.size(); ++i) {
        const unsigned char a = static_cast<unsigned char>(latin1[i]), b = static_cast<unsigned char>(latin1[i + 1]);
        if ((a == 0xC2 || a == 0xC3) && b >= 0x80 && b <= 0xBF) return true;
    }
    return false;
}

void ComprobarTexto(const char* que, const std::string& latin1) {
    if (RutaCruda(latin1))
        ADD_FAILURE() << que << " holds a path's raw bytes (TextoDeRuta makes a path text): " << Utf8DeLatin1(latin1);
}

} // namespace

void InterfazPrueba::Esperar(const std::string& fragmento, int respuesta, std::function<void()> mientras) {
    std::lock_guard<std::mutex> g(m_);
    esperas_.push_back({fragmento, respuesta, std::move(mientras)});
}

void InterfazPrueba::ResponderArchivo(const std::string& ruta) {
    std::lock_guard<std::mutex> g(m_);
    archivos_.push_back(ruta);
}

int InterfazPrueba::Mensaje(const std::string& texto, const std::string& titulo, int flags) {
    std::unique_lock<std::mutex> g(m_);
    ComprobarTexto("A message", texto);
    ComprobarTexto("A message's caption", titulo);
    mensajes_.push_back({texto, titulo, flags});
    std::string utf8 = Utf8DeLatin1(texto);
    if (esperas_.empty()) {
        ADD_FAILURE() << "Unexpected message [" << Utf8DeLatin1(titulo) << "]: " << utf8;
        return (flags & MB_TIPOBOTONES) == MB_OK ? IDOK : IDCANCEL;
    }
    Espera e = esperas_.front();
    esperas_.pop_front();
    EXPECT_NE(utf8.find(e.fragmento), std::string::npos)
        << "Expected a message holding \"" << e.fragmento << "\", got: " << utf8;
    g.unlock();
    if (e.mientras) e.mientras();
    return e.respuesta;
}

void InterfazPrueba::TextoEstado(const std::string& texto) {
    std::lock_guard<std::mutex> g(m_);
    ComprobarTexto("The status bar", texto);
    estados_.push_back(texto);
}

void InterfazPrueba::Progreso(int porcentaje) {
    std::lock_guard<std::mutex> g(m_);
    progresos_.push_back(porcentaje);
}

void InterfazPrueba::RelojArena(bool activo) {
    std::lock_guard<std::mutex> g(m_);
    reloj_ += activo ? 1 : -1;
}

namespace {
void (*pasoEspera)() = nullptr;
} // namespace

void InterfazPrueba::AtenderEspera() {
    {
        std::lock_guard<std::mutex> g(m_);
        relojEnEsperas_.push_back(reloj_);
    }
    // Unlocked: the windows' step runs what the event loop holds, a test's
    // look at this double included.
    if (pasoEspera) pasoEspera();
}

void InterfazPrueba::SalvarDocumentoAbierto() {
    MSalvarDatosClick();
}

bool InterfazPrueba::SalvarCopiaDocumento(const std::string& ruta) {
    return SalvarCopiaRespaldo(ruta);
}

std::string InterfazPrueba::ElegirArchivo(const EleccionArchivo& eleccion) {
    std::lock_guard<std::mutex> g(m_);
    ComprobarTexto("A file choice's caption", eleccion.titulo);
    ComprobarTexto("A file choice's filter", eleccion.filtro);
    elecciones_.push_back(eleccion);
    if (archivos_.empty()) {
        ADD_FAILURE() << "Unexpected file choice: " << Utf8DeLatin1(eleccion.titulo);
        return {};
    }
    std::string r = archivos_.front();
    archivos_.pop_front();
    return r;
}

std::vector<MensajeRecibido> InterfazPrueba::Mensajes() const {
    std::lock_guard<std::mutex> g(m_);
    return mensajes_;
}
std::vector<std::string> InterfazPrueba::Estados() const {
    std::lock_guard<std::mutex> g(m_);
    return estados_;
}
std::vector<int> InterfazPrueba::Progresos() const {
    std::lock_guard<std::mutex> g(m_);
    return progresos_;
}
std::vector<EleccionArchivo> InterfazPrueba::Elecciones() const {
    std::lock_guard<std::mutex> g(m_);
    return elecciones_;
}
int InterfazPrueba::RelojActivo() const {
    std::lock_guard<std::mutex> g(m_);
    return reloj_;
}
std::vector<int> InterfazPrueba::RelojEnEsperas() const {
    std::lock_guard<std::mutex> g(m_);
    return relojEnEsperas_;
}
std::size_t InterfazPrueba::Pendientes() const {
    std::lock_guard<std::mutex> g(m_);
    return esperas_.size() + archivos_.size();
}

namespace {

std::unique_ptr<InterfazPrueba> actual;
std::atomic<bool> faltaron{false};
void (*restablecer)() = nullptr;

class Instalador : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        actual = std::make_unique<InterfazPrueba>();
        FijarInterfaz(actual.get());
        // Every test starts from the program's start values, whatever the
        // tests before it left in the globals, and without the user settings
        // they wrote (a language, a style), as a test run alone starts.
        restablecer();
        std::error_code ec;
        fs::remove_all(RutaAjustesUsuario(), ec);
        // And in a current directory of its own: what the program keeps there
        // ("zarviwin.ini", the data folder) is the test's alone.
        fs::current_path(NuevaCarpetaPrueba("directorio"), ec);
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (actual && actual->Pendientes() > 0) {
            std::fprintf(stderr, "%s.%s: %zu expected message(s) or file choice(s) never came\n",
                         info.test_suite_name(), info.name(), actual->Pendientes());
            faltaron = true;
        }
        FijarInterfaz(nullptr);
        actual.reset();
    }
};

} // namespace

InterfazPrueba& InterfazDePrueba() {
    if (!actual) {
        actual = std::make_unique<InterfazPrueba>();
        FijarInterfaz(actual.get());
    }
    return *actual;
}

const std::string& CarpetaTemporalPruebas() {
    // Never freed, so the exit handler that removes it can still read it.
    static const std::string* carpeta = [] {
        // Named as a user names folders, accents and blanks included, so
        // that every path a test shows goes through the program's own text of it.
        std::string plantilla = (fs::temp_directory_path() / "zarvis-pruebas a\xC3\xB1o-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) std::abort();
        auto* r = new std::string(plantilla);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(CarpetaTemporalPruebas(), ec);
        });
        return r;
    }();
    return *carpeta;
}

std::string NuevaCarpetaPrueba(const std::string& nombre) {
    static std::atomic<int> n{0};
    fs::path p = fs::path(CarpetaTemporalPruebas()) / (nombre + "-" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void InstalarSoportePruebas(void (*restablecerTodo)(), void (*atenderEspera)()) {
    restablecer = restablecerTodo;
    pasoEspera = atenderEspera;
    const std::string& raiz = CarpetaTemporalPruebas();
    // Nothing a test does may touch the user's own folders.
    ::setenv("ZARVIWIN_HOME", (raiz + "/programa").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (raiz + "/datos").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (raiz + "/config").c_str(), 1);
    testing::UnitTest::GetInstance()->listeners().Append(new Instalador);
}

bool FaltaronMensajes() {
    return faltaron;
}
