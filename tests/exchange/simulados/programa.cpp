// Stand-in of this program with an e-mail job out: it hands a job to the
// sender of the program folder `argv[1]` (a stand-in that runs on), waits
// until the sender has started (it tells its descriptors in the working
// folder), and ends the way `argv[2]` says: "retorno" returns from main,
// "exit" calls exit, "abort" aborts, and "TERM", "HUP", "INT" and "QUIT" are
// the signals that end it.
#include "exchange/correo.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "support/plazo_prueba.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // An end by a signal leaves no core file anywhere.
    ::prctl(PR_SET_DUMPABLE, 0);
    CarpetaPrograma = argv[1];
    TrabajoCorreo t;
    t.cuenta = {"centro@ies.es", "smtp.ies.es", "jefatura", "s3creta", "587", true, false};
    t.asunto = "Horarios";
    t.destinos.push_back({"ana@ies.es", "", ""});
    std::string motivo;
    if (!EscribirTrabajoCorreo(t, &motivo) || !EjecutarEnviarGmail("EnviarGmail.exe", nullptr, motivo)) return 3;
    if (!LlegaSinEventos([] { return ExisteArchivo("descriptores.txt"); }, "the sender to start")) return 4;
    const std::string forma = argv[2];
    if (forma == "exit") std::exit(0);
    if (forma == "abort") std::abort();
    const struct {
        const char* nombre;
        int senal;
    } senales[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}, {"QUIT", SIGQUIT}};
    for (const auto& s : senales)
        if (forma == s.nombre) std::raise(s.senal);
    return forma == "retorno" ? 0 : 5;
}
