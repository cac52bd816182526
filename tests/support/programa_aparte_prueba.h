#pragma once
// Programs a test runs apart: one started in a process group of its own,
// which ends with the test on every path; and a copy of this test program
// that runs some of its tests, for the half of a test that must fail, exit
// or run on another display. Both are waited for within a bound.

#include "support/esperar_prueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <source_location>
#include <string>

// One program started apart, in a process group of its own so that what it
// starts ends with it: its output merged and kept as it comes; it gets
// `senal` should the test program die.
class ProcesoApartado {
public:
    ProcesoApartado(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& entorno,
                    int senal, int heredado = -1)
        : senal_(senal) {
        p_.setProgram(programa);
        p_.setArguments(argumentos);
        p_.setProcessEnvironment(entorno);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.setStandardInputFile(QProcess::nullDevice());
        const pid_t padre = ::getpid();
        // Only calls that are safe between fork and exec.
        p_.setChildProcessModifier([senal, heredado, padre] {
            ::prctl(PR_SET_PDEATHSIG, senal);
            if (::getppid() != padre) ::_exit(127);
            ::setpgid(0, 0);
            if (heredado >= 0) ::fcntl(heredado, F_SETFD, 0);
        });
        p_.start();
    }
    ProcesoApartado(const ProcesoApartado&) = delete;
    ProcesoApartado& operator=(const ProcesoApartado&) = delete;
    ~ProcesoApartado() { Terminar(); }

    bool Vivo() { return p_.state() != QProcess::NotRunning; }
    // What it wrote so far.
    const std::string& Salida() {
        salida_ += p_.readAll().toStdString();
        return salida_;
    }
    std::string SalidaONada() { return Salida().empty() ? "(nothing)" : Salida(); }
    int Codigo() const { return p_.exitCode(); }
    bool Salio() const { return p_.error() != QProcess::FailedToStart && p_.exitStatus() == QProcess::NormalExit; }
    // How it ended, for a message: "it exited with code 1".
    std::string ComoTermino() {
        if (p_.error() == QProcess::FailedToStart) return "it could not be started: " + p_.errorString().toStdString();
        if (Vivo()) return "it was still running";
        return Salio() ? "it exited with code " + std::to_string(Codigo()) : "it was ended by a signal";
    }
    // Asks it to end, and kills it (with its group) if it does not.
    void Terminar() {
        if (!Vivo()) return;
        const pid_t pid = static_cast<pid_t>(p_.processId());
        ::kill(-pid, senal_ == SIGKILL ? SIGKILL : SIGTERM);
        if (!p_.waitForFinished(10000)) {
            ::kill(-pid, SIGKILL);
            p_.waitForFinished(10000);
        }
        Salida();
    }

private:
    QProcess p_;
    int senal_;
    std::string salida_;
};

// How a copy of this test program ended.
struct FinCopia {
    bool termino = false; // within its bound; else it was killed
    int codigo = -1;      // its exit code, when it exited
    std::string salida;   // its output and error output, merged
    std::string como;     // "it exited with code 1", for a message
};

// Runs the tests `filtro` of this test program in a copy of it, with the
// environment `entorno` and `hijo` set to "1" in it: a test that runs its
// other half in the copy skips itself there when `hijo` is set, and that
// half skips itself when it is not. The copy is killed, with what it
// started, when it does not end within `segundos`; a failure then says so.
inline FinCopia EjecutarCopia(const char* hijo, const QString& filtro,
                              QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment(),
                              int segundos = SegundosEspera,
                              std::source_location donde = std::source_location::current()) {
    entorno.insert(hijo, "1");
    ProcesoApartado copia(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filtro}, entorno, SIGKILL);
    FinCopia fin;
    fin.termino =
        LlegaAntesDelPlazo([&copia] { return !copia.Vivo(); },
                           "the copy of the test program running " + filtro.toStdString() + " to end", segundos, donde);
    copia.Terminar();
    fin.codigo = copia.Salio() ? copia.Codigo() : -1;
    fin.salida = copia.Salida();
    fin.como = fin.termino ? copia.ComoTermino() : "it did not end within " + std::to_string(segundos) + " s";
    return fin;
}
