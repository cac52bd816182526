// zarvis-generar DOCUMENT.dat [--operacion NAME] [--semilla N] [--potencia N] [--salida RESULT.dat]
//                [--potencia-ruta N] [--potencia-editada N] [--tiempo-sesion S]
//                [--tiempo-sesion-ruta S] [--tiempo-max S] [--ruta] [--horario HORARIO.txt]
//
// Opens a document, applies its generation parameters as the conditions
// dialog's OK does, runs one operation without a window and prints one line
// of figures, the last line of its output:
//   sesiones=N colocadas=N sin_colocar=N valoracion=X preparacion_s=X busqueda_s=X memoria_mb=X
// --potencia-ruta N is the level of the road's second step, "PonerNoColocadas"
// (a user who sees a few sessions left raises the level in the conditions
// dialog for them; the document's level without it); the steps after it go
// back to the document's level;
// --potencia-editada N is the level of the road's "PonerEditada" steps (the
// quick search a user tries for one session after moving what stood in its way);
// --tiempo-sesion is the run window's limit per ring (0, the default: none),
// --tiempo-sesion-ruta the same for the road's steps after the first (the
// limit a user sets in the conditions dialog after "Poner todas");
// --tiempo-max stops the run as "&Parar" would after S seconds (a year at
// most) and keeps what was placed; --ruta takes the road a user takes to a
// complete timetable: "PonerTodas", then "PonerNoColocadas" (the wizard's
// next choice once some sessions are placed), then the user's way round a
// full week in the solution window:
// a session that has a free place is placed by itself ("PonerEditada");
// otherwise the unplaced sessions are taken in turn: the sessions in the way
// of one at a few of its places are marked, "MoverMarcadas" moves them
// aside, and when one of them moved "PonerEditada" searches for it again.
// The road ends when none is left, the time limit is spent, or 1000 rounds
// in a row placed nothing, with the runner line after each step; --horario
// reads the hidden timetable written by zarvis-escuela --horario and, after
// the run, reports on every ring left unplaced (diagnostico.h). The document
// read is never written, nor anything beside it (its settings file is read
// from a copy). --salida saves as the program does, through a temporary file
// beside the target renamed over it, and only onto a regular file or a new
// name. Exit status 0 when the run ended normally, 2 when the document could
// not be opened or checked (the reason on standard error), 1 on bad arguments.

#include "diagnostico.h"
#include "generacion/estorbos.h"

#include "checks/comprobar.h"
#include "engine/condiciones.h"
#include "engine/confgen.h"
#include "engine/generacion.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "engine/puertageneracion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point a, Reloj::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// No window: questions get "No", every message goes to standard error. The
// run window's part is played here, timing the preparation apart from the
// search.
class InterfazBench : public InterfazUsuario, public PuertaGeneracion {
public:
    int Mensaje(const std::string& texto, const std::string& titulo, int flags) override {
        std::cerr << Utf8DeLatin1(titulo) << ": " << Utf8DeLatin1(texto) << "\n";
        const int botones = flags & MB_TIPOBOTONES;
        if (botones == MB_YESNO || botones == MB_YESNOCANCEL) return IDNO;
        return IDOK;
    }
    bool VentanaGeneracion() override {
        const auto t0 = Reloj::now();
        if (OperacionGeneracion == Operacion::PonerTodas || OperacionGeneracion == Operacion::PonerNoColocadas)
            PulsarGenerar();
        else
            ActivarEjecucion();
        const auto t1 = Reloj::now();
        Esperar();
        preparacion = Segundos(t0, t1);
        busqueda = Segundos(t1, Reloj::now());
        ventana = true;
        return true;
    }
    // EsperarGeneracion's loop, pressing "&Parar" whenever the time is up
    // (a review pass stopped by it hands over to the next one).
    void Esperar() {
        using namespace std::chrono;
        auto proximo = Reloj::now() + milliseconds(100);
        while (!EjecucionCerrada()) {
            const bool activo = HiloColocacion && HiloColocacion->Activo();
            const bool pausa = GeneracionParada == 0 && MomentoParada != 0.0 && TemporizadorGeneracion;
            if (!activo && !pausa) break;
            std::this_thread::sleep_for(milliseconds(2));
            if (Reloj::now() >= proximo) {
                proximo += milliseconds(100);
                if (limite.time_since_epoch().count() != 0 && Reloj::now() >= limite) {
                    parada = true;
                    if (activo) PulsarParar();
                    if (!activo) break;
                } else
                    TicGeneracion();
            }
        }
        if (HiloColocacion) HiloColocacion->WaitFor();
    }
    double preparacion = 0, busqueda = 0;
    bool ventana = false, parada = false;
    Reloj::time_point limite{}; // when the run is stopped; none when zero
};

int Uso(const char* motivo) {
    std::cerr << motivo
              << "\nuso: zarvis-generar DOCUMENTO.dat [--operacion NOMBRE] [--semilla N] [--potencia N] "
                 "[--salida RESULTADO.dat] [--potencia-ruta N] [--potencia-editada N] [--tiempo-sesion S] "
                 "[--tiempo-sesion-ruta S] [--tiempo-max S] [--ruta] [--horario HORARIO.txt]\n";
    return 1;
}

constexpr long long MaxTiempo = 365LL * 24 * 3600;

bool Entero(const char* texto, long long& valor) {
    char* fin = nullptr;
    valor = std::strtoll(texto, &fin, 10);
    return fin && *fin == 0 && fin != texto;
}

// The stored parameters: the first row of ConfGen in the working copy of the
// document, when it has one; the user's file is never opened for writing.
void CargarParametrosDocumento(ConexionSQLite& con) {
    ParametrosGeneracionPorDefecto();
    if (!con.Abrir() || !con.ExisteTabla("ConfGen")) return;
    TablaDatos t(con, "ConfGen", "N");
    if (t.Abrir() && !t.Vacia()) {
        t.Primero();
        CargarConfGen(t);
    }
}

// The run's program folder: created private (0700) under the temporary
// folder and removed on every way out of main, and on a signal that ends the run.
std::string carpetaEnUso;

void BorrarCarpetaEnUso() {
    if (carpetaEnUso.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(carpetaEnUso, ec);
    carpetaEnUso.clear();
}

extern "C" void AlTerminar(int senal) {
    BorrarCarpetaEnUso();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

class CarpetaPrivada {
public:
    ~CarpetaPrivada() { BorrarCarpetaEnUso(); }
    bool Crear() {
        std::error_code ec;
        std::string plantilla = (std::filesystem::temp_directory_path(ec) / "zarvis-generar-XXXXXX").string();
        if (ec || !::mkdtemp(plantilla.data())) return false;
        carpetaEnUso = plantilla;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, AlTerminar);
        std::atexit(BorrarCarpetaEnUso);
        return true;
    }
    const std::string& Ruta() const { return carpetaEnUso; }
};

} // namespace

int main(int argc, char** argv) {
    std::string documento, operacion = "PonerTodas", salida, horario;
    long long semilla = static_cast<long long>(std::time(nullptr)), potencia = -1, potenciaRuta = -1,
              potenciaEditada = -1, tiempoSesion = 0, tiempoMax = 0, tiempoSesionRuta = -1;
    bool ruta = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valor = i + 1 < argc;
        if (a == "--operacion" && valor)
            operacion = argv[++i];
        else if (a == "--semilla" && valor) {
            if (!Entero(argv[++i], semilla) || semilla < 0) return Uso("semilla no v\xc3\xa1lida");
        } else if (a == "--potencia" && valor) {
            if (!Entero(argv[++i], potencia) || potencia < 1 || potencia > 10)
                return Uso("potencia no v\xc3\xa1lida (1 a 10)");
        } else if (a == "--potencia-ruta" && valor) {
            if (!Entero(argv[++i], potenciaRuta) || potenciaRuta < 1 || potenciaRuta > 10)
                return Uso("potencia de la ruta no v\xc3\xa1lida (1 a 10)");
        } else if (a == "--potencia-editada" && valor) {
            if (!Entero(argv[++i], potenciaEditada) || potenciaEditada < 1 || potenciaEditada > 10)
                return Uso("potencia de las sesiones editadas no v\xc3\xa1lida (1 a 10)");
        } else if (a == "--salida" && valor)
            salida = argv[++i];
        else if (a == "--tiempo-sesion" && valor) {
            if (!Entero(argv[++i], tiempoSesion) || tiempoSesion < 0 || tiempoSesion > 32767)
                return Uso("tiempo por sesi\xc3\xb3n no v\xc3\xa1lido (segundos, 0 sin l\xc3\xadmite)");
        } else if (a == "--tiempo-sesion-ruta" && valor) {
            if (!Entero(argv[++i], tiempoSesionRuta) || tiempoSesionRuta < 0 || tiempoSesionRuta > 32767)
                return Uso("tiempo por sesi\xc3\xb3n de la ruta no v\xc3\xa1lido (segundos, 0 sin l\xc3\xadmite)");
        } else if (a == "--tiempo-max" && valor) {
            // A year at most: far beyond it the deadline would overflow the clock.
            if (!Entero(argv[++i], tiempoMax) || tiempoMax < 0 || tiempoMax > MaxTiempo)
                return Uso("tiempo m\xc3\xa1ximo no v\xc3\xa1lido (segundos, hasta 31536000; 0 sin l\xc3\xadmite)");
        } else if (a == "--ruta")
            ruta = true;
        else if (a == "--horario" && valor)
            horario = argv[++i];
        else if (!a.empty() && a[0] != '-' && documento.empty())
            documento = a;
        else
            return Uso(("argumento no reconocido: " + a).c_str());
    }
    if (documento.empty()) return Uso("falta el documento");
    // The result replaces a document or takes a new name, never a folder, a device or a FIFO.
    if (!salida.empty() && !DestinoAdmitido(salida))
        return Uso(("la salida no es un archivo normal: " + salida).c_str());
    if (OperacionDeNombre(operacion) == Operacion::Ninguna)
        return Uso(("operaci\xc3\xb3n desconocida: " + operacion).c_str());

    // A program folder of its own with fresh working databases, so that
    // nothing of the user's is touched; the document is opened and saved as
    // the program does.
    std::error_code ec;
    const std::string absoluta = std::filesystem::absolute(documento, ec).string();
    if (ec) {
        std::cerr << "no se puede leer la ruta del documento: " << documento << "\n";
        return 2;
    }
    // The working copies hold the whole school (names, e-mail addresses):
    // a folder only the user can enter, removed however the run ends.
    CarpetaPrivada privada;
    if (!privada.Crear()) {
        std::cerr << "no se pudo crear la carpeta de trabajo temporal\n";
        return 2;
    }
    const std::filesystem::path carpeta = privada.Ruta();
    std::string error;
    if (!PrepararCarpetaPrograma(carpeta.string(), CarpetaSuministrada(), error)) {
        std::cerr << "no se pudo preparar la carpeta de trabajo: " << Utf8DeLatin1(error) << "\n";
        return 2;
    }
    CarpetaPrograma = carpeta.string();
    NombreRespaldo = "RESPALDO";

    InterfazBench interfaz;
    FijarInterfaz(&interfaz);
    InstalarPuertaGeneracion(&interfaz);
    if (!ReservarDatos()) {
        std::cerr << "sin memoria para el modelo\n";
        return 2;
    }
    TDataMod modulo(carpeta.string());
    // Day names and message titles as the program has them (the checks' texts name days).
    CargarTitulosYDias();
    EsperaCopiaBak = 0;
    int incidencias = 0;
    FijarEscritorIncidencias([&](int, const std::string&, std::string&) {
        ++incidencias;
        return true;
    });
    // The document's settings file is read from a copy in the private folder,
    // where a damaged one is set aside: nothing is written beside the document.
    const std::string ajustes = (carpeta / "ajustes").string();
    std::filesystem::create_directory(ajustes, ec);
    CarpetaConfiguracionDocumento = ajustes;
    {
        const std::string cfg = BuscarConExtension(RutaSinExtension(absoluta), ".CFG");
        std::string datos;
        const LecturaArchivo l = LeerArchivoRegular(cfg, datos, TamanoConfigPrograma);
        if (l == LecturaArchivo::Leido && !EscribirArchivoSeguro(UnirRuta(ajustes, NombreDeRuta(cfg)), datos)) {
            std::cerr << "no se pudo copiar " << cfg << "\n";
            return 2;
        }
        if (l != LecturaArchivo::Leido && l != LecturaArchivo::NoExiste)
            std::cerr << "no se leen los ajustes " << cfg << ": " << MotivoLectura(l) << "\n";
    }
    if (!ExisteArchivo(absoluta) || !ReiniciarBasesTrabajo()) {
        std::cerr << "no se pudo abrir " << documento << "\n";
        return 2;
    }
    AbrirDocumento(absoluta);
    if (!DatosCargados) {
        std::cerr << "no se pudo abrir " << documento << "\n";
        return 2;
    }
    // A save signs the document with FirmaVersion; without a signature of
    // its own the tool keeps the document's.
    if (!FirmaVersion[0]) CopiarTexto(FirmaVersion, VersionDocumento);
    if (const int errores = ComprobarTodo(); errores != 0) {
        std::cerr << "el documento tiene errores de datos; no se genera:\n";
        // Every row with a text, the list's own headings included: a refusal always says why.
        SentenciaSQL filas = modulo.FDConnectionTemp.Preparar(
            "SELECT TEXTO FROM Errores WHERE trim(coalesce(TEXTO, '')) <> '' ORDER BY rowid LIMIT 20");
        int dichas = 0;
        while (filas.Siguiente()) {
            std::cerr << "  " << Utf8DeLatin1(filas.Texto(0)) << "\n";
            ++dichas;
        }
        if (dichas == 0) std::cerr << "  " << errores << " errores sin texto en la lista de errores\n";
        return 2;
    }
    OpcionesMotor.comprobarDatos = [] { return 0; }; // checked above

    // The conditions dialog's OK with the stored parameters.
    CargarParametrosDocumento(modulo.FDConnection);
    const int potenciaRun = potencia > 0 ? static_cast<int>(potencia) : Potencia;
    auto aplicar = [&](const std::string& op, bool primero, int nivel) {
        ValoresCondiciones v;
        v.potencia = nivel;
        // 0 by default: figures must not depend on the machine's speed.
        v.tiempoMaxSesion = static_cast<int>(primero || tiempoSesionRuta < 0 ? tiempoSesion : tiempoSesionRuta);
        v.tiempoParada = 0;
        v.maxCombinaciones = MaxCombinaciones;
        v.numCiclos = NumCiclos;
        v.tipoGeneracion = TipoGeneracion;
        const int pesos[5] = {PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder};
        for (int k = 0; k < 5; ++k)
            v.pesos[k] = pesos[k];
        for (int f = 0; f < NumFamiliasCondicion; ++f)
            v.eleccion[f] = EleccionActual(static_cast<FamiliaCondicion>(f));
        AplicarCondiciones(v, OperacionDeNombre(op));
    };
    // The end-of-run backup copy would be timed with the search; the benchmark skips it.
    OpcionesMotor.salvarRespaldo = [](const std::string&) { return true; };

    auto contar = [](int& sesiones, int& colocadas) {
        sesiones = colocadas = 0;
        for (int i = 0; i <= UltimaSesion; ++i) {
            const RegSesion& s = ListaSesiones[i];
            if (s.linea < 0 || s.linea >= MaxAsignaturas) continue;
            ++sesiones;
            colocadas += s.posicion >= 0;
        }
    };
    const auto inicio = Reloj::now();
    double preparacion = 0, busqueda = 0;
    int sesiones = 0, colocadas = 0;
    auto linea = [&] {
        ValorarEstadoActual();
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("incidencias=%d\n", incidencias);
        std::printf("sesiones=%d colocadas=%d sin_colocar=%d valoracion=%.1f preparacion_s=%.3f busqueda_s=%.3f "
                    "memoria_mb=%.1f\n",
                    sesiones, colocadas, sesiones - colocadas, TablaCombinaciones[COMB_ESTADO].valor, preparacion,
                    busqueda, uso.ru_maxrss / 1024.0);
        std::fflush(stdout);
    };
    std::string op = operacion;
    // Rounds of moving what stands in the way that may pass without one more placed.
    constexpr int MaxVueltasSinAvance = 1000;
    int vuelta = 0, sinAvance = 0, objetivo = -1;
    bool hondo = false; // this step is the deeper one
    for (int paso = 0;; ++paso) {
        int nivel = potenciaRun;
        if (ruta && hondo && potenciaRuta > 0)
            nivel = static_cast<int>(potenciaRuta);
        else if (ruta && paso > 0 && op == "PonerEditada" && potenciaEditada > 0)
            nivel = static_cast<int>(potenciaEditada);
        aplicar(op, paso == 0, nivel);
        const auto marcadasAntes = op == "MoverMarcadas" ? PosicionesMarcadas() : std::vector<std::pair<int, int>>{};
        OpcionesMotor.semilla = semilla + paso;
        interfaz.ventana = false;
        if (tiempoMax > 0) interfaz.limite = inicio + std::chrono::seconds(tiempoMax);
        // "Poner todas" builds the sessions first; a build refused (it said why) runs nothing.
        if (op == "PonerTodas") SesionesAlDia = 0;
        GenerarOperacion(OperacionDeNombre(op));
        if (!interfaz.ventana || (op == "PonerTodas" && !SesionesAlDia)) {
            std::cerr << "la operaci\xc3\xb3n no lleg\xc3\xb3 a ejecutarse\n";
            return 2;
        }
        preparacion += interfaz.preparacion;
        busqueda += interfaz.busqueda;
        const int antes = colocadas;
        contar(sesiones, colocadas);
        if (!ruta) break;
        std::printf("paso=%d operacion=%s\n", paso + 1, op.c_str());
        linea();
        if (colocadas == sesiones || interfaz.parada) break;
        if (colocadas > antes) sinAvance = 0;
        // The wizard's next choice once some sessions are placed, "Poner las
        // sesiones no colocadas.", comes once, right after "Poner todas".
        const bool otraVez = !hondo && paso == 0;
        hondo = false;
        if (op == "MoverMarcadas") DesmarcarTodas();
        if (otraVez) {
            hondo = true;
            op = "PonerNoColocadas";
            continue;
        }
        // A session with a free place is placed by itself (once: a search
        // that fails there is not repeated in the same week).
        const bool editadaFallida = op == "PonerEditada" && colocadas <= antes;
        SesionEditada = editadaFallida ? -1 : NoColocadaConSitio();
        if (SesionEditada >= 0) {
            op = "PonerEditada";
            continue;
        }
        // What stood in the way of the session in turn has moved: the
        // search tries it again in the changed week. When nothing moved, the
        // week is as it was before the turn: the next turn comes instead.
        if (op == "MoverMarcadas" && AlgunaMovida(marcadasAntes) && objetivo >= 0 &&
            ListaSesiones[objetivo].posicion < 0) {
            SesionEditada = objetivo;
            op = "PonerEditada";
            continue;
        }
        // The next unplaced session in turn that has sessions in its way.
        const std::vector<int> pendientes = NoColocadas();
        const int n = static_cast<int>(pendientes.size());
        int marcadas = 0;
        for (int intento = 0; intento < n && marcadas == 0; ++intento, ++vuelta) {
            objetivo = pendientes[vuelta % n];
            marcadas = MarcarEstorbos(objetivo, vuelta / n);
        }
        if (marcadas == 0 || ++sinAvance > MaxVueltasSinAvance) break;
        op = "MoverMarcadas";
    }

    if (!horario.empty()) {
        std::string error;
        if (!LeerHorarioOculto(horario, error)) {
            std::cerr << error << "\n";
            return 2;
        }
        DiagnosticarSinColocar(stdout);
    }
    if (!salida.empty()) {
        // Saved in the tool's own folder, whose settings file and ".BAK" copy
        // go with it, and copied to its place: nothing is written beside the
        // document read.
        const std::string propia = (carpeta / "resultado.dat").string();
        RutaDocumento = propia;
        DividirRutaDocumento();
        // As the program saves: a temporary file beside the target, renamed
        // over it once complete; what is there stays until then.
        std::string error;
        if (!DestinoAdmitido(salida) || !SalvarDocumento(propia.c_str()) || !CopiarBaseDatos(propia, salida, &error)) {
            std::cerr << "no se pudo guardar " << salida << (error.empty() ? "" : ": ") << Utf8DeLatin1(error) << "\n";
            return 2;
        }
    }
    if (!ruta) linea();
    InstalarPuertaGeneracion(nullptr);
    FijarInterfaz(nullptr);
    LiberarDatos();
    modulo.DataModDestroy();
    return 0;
}
