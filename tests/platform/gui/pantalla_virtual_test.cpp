// The virtual display of the window tests with Xvfb or openbox replaced by a
// program that exits at once: the test that wanted the display fails within
// its bound, naming the program that did not come, and leaves no process
// behind. That test runs in a copy of this program with the stand-in first
// on its PATH.

#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/pantalla_virtual_prueba.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const Sustituto = "ZARVIS_PANTALLA_SUSTITUTO";

// The processes whose parent is this program, as "pid (name)".
std::vector<std::string> Hijos() {
    std::vector<std::string> r;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        std::ifstream f(e.path() / "stat");
        std::string linea;
        if (!std::getline(f, linea)) continue;
        // pid (name) state ppid ...: the name may hold spaces, not ")".
        const std::size_t cierre = linea.rfind(')');
        if (cierre == std::string::npos) continue;
        std::istringstream resto(linea.substr(cierre + 1));
        std::string estado;
        long padre = 0;
        resto >> estado >> padre;
        if (padre == ::getpid()) r.push_back(linea.substr(0, cierre + 1));
    }
    return r;
}

TEST(PantallaVirtual, UnProgramaQueNoArrancaSeNombraYNoQuedaNada) {
    if (std::getenv(Sustituto)) GTEST_SKIP() << "the half run with a stand-in";
    std::string falta;
    if (!HayPantallaVirtual(&falta)) GTEST_SKIP() << falta << " is not installed";
    // What the copy leaves running comes to this program when the copy ends.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const struct {
        const char* programa;
        const char* nombre;
    } casos[] = {{"Xvfb", "the X server Xvfb"}, {"openbox", "the window manager openbox"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        const std::string carpeta = NuevaCarpetaPrueba("sustituto");
        const std::string ruta = carpeta + "/" + c.programa;
        std::ofstream(ruta) << "#!/bin/sh\necho \"stand-in for " << c.programa << "\"\nexit 3\n";
        fs::permissions(ruta, fs::perms::owner_all);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("PATH", QString::fromStdString(carpeta) + ":" + entorno.value("PATH"));
        const FinCopia fin = EjecutarCopia(Sustituto, "PantallaVirtual.ConSustituto", entorno);
        const std::string& salida = fin.salida;
        EXPECT_TRUE(fin.termino) << fin.como << "; its output:\n" << salida;
        EXPECT_EQ(fin.codigo, 1) << salida;
        EXPECT_NE(salida.find(std::string(c.nombre) + " (" + ruta + ")"), std::string::npos) << salida;
        EXPECT_NE(salida.find(" did not come up."), std::string::npos) << salida;
        EXPECT_NE(salida.find(std::string("started once more: it exited with code 3; its output:\nstand-in for ") +
                              c.programa),
                  std::string::npos)
            << salida;
        const std::vector<std::string> quedan = Hijos();
        EXPECT_TRUE(quedan.empty()) << testing::PrintToString(quedan);
        // Whatever was left ends, and then what it had started in turn.
        for (std::vector<std::string> h = quedan; !h.empty(); h = Hijos())
            for (const std::string& p : h) {
                const pid_t pid = static_cast<pid_t>(std::stol(p));
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(PantallaVirtual, ConSustituto) {
    if (!std::getenv(Sustituto)) GTEST_SKIP() << "run by the test above";
    // Never run: the display does not come up.
    EjecutarEnPantallaVirtual("ZARVIS_PANTALLA_SUSTITUTO_HIJO", NuevaCarpetaPrueba("pantalla"), "640x480",
                              "NingunaPrueba.*", 0);
}

} // namespace
