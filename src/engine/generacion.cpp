#include "engine/generacion.h"

#include "checks/comprobar.h"
#include "checks/ganchos.h"
#include "checks/tablasdocumento.h"
#include "engine/azar.h"
#include "engine/combinaciones.h"
#include "engine/conductores.h"
#include "engine/describir.h"
#include "engine/ganchos.h"
#include "engine/incidencias.h"
#include "engine/parametros.h"
#include "engine/puertageneracion.h"
#include "engine/regenerar.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string>

std::atomic<int> SesionReanudar{0};
std::atomic<int> UltimaCadena{-1};
std::atomic<int> CopiaSesionEditada{-1}, CopiaSesionActual{-1};
std::atomic<int> PrimerArranque{0};
std::atomic<double> InicioSesionEnCurso{0.0};
std::atomic<int> Regenerando{0};
std::atomic<int> CicloActual{1}, CicloReanudar{1};
std::atomic<int> TemporizadorGeneracion{0}, VerBCondiGen{0};
std::atomic<int> OperacionOptimizar{0};
std::atomic<int> CombinacionesMostradas{0};
std::vector<PuestaAMano> SesionesPuestas;
// The list starts empty (-1 entries), not at session 0.
constinit std::array<int, MaxSesionesDesplazadas> SesionesDesplazadas = [] {
    std::array<int, MaxSesionesDesplazadas> a{};
    a.fill(-1);
    return a;
}();

clcoloca* HiloColocacion = nullptr;
OpcionesGeneracion OpcionesMotor;
std::atomic<bool> RespaldoPendiente{false};

namespace {

std::atomic<bool> cerrada{false};
std::atomic<int> hilosActivos{0};
thread_local bool enHiloColocacion = false;

// The worker's requests to the user wait for the GUI thread, so the GUI
// thread may not join a worker that is still running: the buttons that
// would ("&Generar", "&Salir") do nothing until it has returned.
bool EsperariaAlHilo() {
    return hilosActivos > 0 && !enHiloColocacion;
}

double Ahora() {
    return OpcionesMotor.reloj ? OpcionesMotor.reloj() : AhoraSegundos();
}

// "hh:nn:ss,zzz", the run window's time texts.
std::string TextoTiempo(double segundos) {
    if (segundos < 0) segundos = 0;
    long long ms = static_cast<long long>(segundos * 1000.0 + 0.5);
    char t[32];
    std::snprintf(t, sizeof t, "%02lld:%02lld:%02lld,%03lld", (ms / 3600000) % 100, (ms / 60000) % 60, (ms / 1000) % 60,
                  ms % 1000);
    return t;
}

// The rings the user has just put in place, fixed for a "PonerDesplazadas"
// and found again afterwards (the run renumbers the sessions) by line and place.
struct Puesta {
    int linea, posicion;
    bool fija;
};

// Entries whose ring has gone from its place (moved by a run the user
// allowed, lifted, or the solution placed anew) are the user's no more.
void OlvidarPuestasIdas() {
    std::erase_if(SesionesPuestas, [](const PuestaAMano& p) { return SesionPuesta(p) < 0; });
}

std::vector<Puesta> FijarPuestas(int salvo) {
    std::vector<Puesta> puestas;
    OlvidarPuestasIdas();
    for (const PuestaAMano& p : SesionesPuestas) {
        const int s = SesionPuesta(p);
        if (salvo >= 0 && salvo <= UltimaSesion && EnMismaCadena(s, salvo)) continue;
        const RegSesion& q = ListaSesiones[s];
        puestas.push_back({q.linea, q.posicion, (q.estado & ESTADO_FIJA) != 0});
        RecorrerCadena(s, [](int m) { ListaSesiones[m].estado |= ESTADO_FIJA; });
    }
    return puestas;
}

void SoltarPuestas(const std::vector<Puesta>& puestas) {
    OlvidarPuestasIdas();
    for (const Puesta& p : puestas) {
        if (p.fija) continue;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (ListaSesiones[i].linea == p.linea && ListaSesiones[i].posicion == p.posicion) {
                RecorrerCadena(i, [](int m) { ListaSesiones[m].estado &= ~ESTADO_FIJA; });
                break;
            }
    }
}

// Set while a "PonerDesplazadas" may move the rings the user put in place.
bool moverPuestas = false;

// Where every session stood once the run had rebuilt the sessions, by the
// numbers the run works with; empty while it has not.
std::vector<int> posicionesAlEmpezar;

// "Jueves (2)", "Lunes (3,5)": a place as the session lists name it.
std::string TextoLugar(int posicion) {
    if (posicion < 0 || nHoras <= 0) return "";
    const int d = nHoras * 2, dia = posicion / d, h = posicion % d;
    return std::string(dia < MaxDias ? NombresDias[dia] : "") + " (" + std::to_string(h / 2 + 1) + (h % 2 ? ",5" : "") +
           ")";
}

// The session's description without its column padding.
std::string TextoSesion(int s) {
    char d[LargoDescripcion] = {};
    DescribirSesion(ListaSesiones[s], d);
    std::string t;
    for (const char* c = d; *c; ++c)
        if (*c != ' ' || (!t.empty() && t.back() != ' ')) t += *c;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// Where every placed ring stands, by line, place and length: the run numbers
// the sessions anew, so a ring is known again only by these.
std::vector<std::array<int, 3>> LugaresCadenas() {
    std::vector<std::array<int, 3>> lugares;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& q = ListaSesiones[i];
        if (q.linea == NINGUNO || q.posicion < 0 || PrimeraDeCadena(i) != i) continue;
        lugares.push_back({q.linea, q.posicion, LargoCadena(i)});
    }
    std::sort(lugares.begin(), lugares.end());
    return lugares;
}

// How many rings that stood somewhere before the run stand there no more.
int CadenasMovidas(const std::vector<std::array<int, 3>>& antes) {
    const std::vector<std::array<int, 3>> ahora = LugaresCadenas();
    std::vector<std::array<int, 3>> idas;
    std::set_difference(antes.begin(), antes.end(), ahora.begin(), ahora.end(), std::back_inserter(idas));
    return static_cast<int>(idas.size());
}

std::vector<int> Posiciones() {
    std::vector<int> p;
    for (int i = 0; i <= UltimaSesion; ++i)
        p.push_back(ListaSesiones[i].posicion);
    return p;
}

// What a run on one session did, kept in the status bar: the session, where it
// stands now or that it could not be placed or moved, and how many other
// sessions the search moved to make room.
void InformarSesionSola(bool mover, int s, const std::vector<int>& antes) {
    if (s < 0 || s > UltimaSesion || static_cast<int>(antes.size()) != UltimaSesion + 1) return;
    const int desde = antes[s], ahora = ListaSesiones[s].posicion;
    const std::string sesion = TextoSesion(s);
    std::string texto;
    if (!mover && ahora >= 0)
        texto = FormatearTexto(TextoIdioma("SSesionColocadaEn", "Sesi\xF3n %s colocada en %s."),
                               {sesion, TextoLugar(ahora)});
    else if (!mover)
        texto = FormatearTexto(TextoIdioma("SSesionNoColocada", "No se ha podido colocar la sesi\xF3n %s."), {sesion});
    else if (ahora >= 0 && ahora != desde)
        texto = FormatearTexto(TextoIdioma("SSesionMovidaA", "Sesi\xF3n %s movida de %s a %s."),
                               {sesion, TextoLugar(desde), TextoLugar(ahora)});
    else
        texto = FormatearTexto(TextoIdioma("SSesionNoMovida", "No se ha podido mover la sesi\xF3n %s: sigue en %s."),
                               {sesion, TextoLugar(ahora)});
    int otras = 0;
    for (int i = 0; i <= UltimaSesion; ++i)
        otras += i != s && !EnMismaCadena(i, s) && ListaSesiones[i].linea != NINGUNO &&
                 ListaSesiones[i].posicion != antes[i] && PrimeraDeCadena(i) == i;
    if (otras > 0)
        texto += FormatearTexto(TextoIdioma("SOtrasSesionesMovidas", " Otras sesiones movidas: %d."), {otras});
    EscribirEstadoFijo(texto);
}

// The backup copy of a run that ended, to the program folder whatever the
// current directory is; it is no save of the document, so the flags stay set.
void SalvarRespaldoGeneracion() {
    if (!RespaldoPendiente.exchange(false)) return;
    const std::string ruta = RutaRespaldo();
    if (OpcionesMotor.salvarRespaldo)
        OpcionesMotor.salvarRespaldo(ruta);
    else
        Interfaz().SalvarCopiaDocumento(ruta);
    DatosModificados = SolucionModificada = 1;
}

// Without a run window the entry plays its part: the first activation and
// the "&Generar" of the two operations that wait for it.
void EjecutarSinVentana() {
    ActivarEjecucion();
    if (OperacionGeneracion == Operacion::PonerTodas || OperacionGeneracion == Operacion::PonerNoColocadas)
        PulsarGenerar();
    EsperarGeneracion();
}

} // namespace

void EsperarGeneracion() {
    using namespace std::chrono;
    auto proximo = steady_clock::now() + milliseconds(100);
    while (!EjecucionCerrada()) {
        bool activo = HiloColocacion && HiloColocacion->Activo();
        bool pausa = GeneracionParada == 0 && MomentoParada != 0.0 && TemporizadorGeneracion;
        if (!activo && !pausa) break;
        std::this_thread::sleep_for(milliseconds(2));
        if (steady_clock::now() >= proximo) {
            proximo += milliseconds(100);
            TicGeneracion();
        }
    }
    if (HiloColocacion) HiloColocacion->WaitFor();
}

// ---------------------------------------------------------------------------
// The worker thread

clcoloca::~clcoloca() {
    Terminate();
    WaitFor();
}

void clcoloca::Start() {
    if (hilo_.joinable()) return;
    activo_ = true;
    ++hilosActivos;
    hilo_ = std::thread([this] {
        enHiloColocacion = true;
        Execute();
        --hilosActivos;
        if (GeneracionParada && !terminar_) MostrarParada();
        activo_ = false;
    });
}

void clcoloca::WaitFor() {
    if (hilo_.joinable()) hilo_.join();
}

void clcoloca::Execute() {
    if (terminar_) return;
    const int editada = CopiaSesionEditada, actual = CopiaSesionActual;
    // The search state lives as long as this run.
    ContextoBusqueda contexto;
    switch (OperacionGeneracion.load()) {
    case Operacion::PonerTodas:
        EjecutarPonerTodas(contexto);
        break;
    case Operacion::PonerNoColocadas:
        EjecutarPonerNoColocadas(contexto);
        break;
    case Operacion::PonerAsigMarcadas:
        EjecutarPonerAsigMarcadas(contexto);
        break;
    case Operacion::PonerEditada:
        CopiaSesionEditada = EjecutarPonerEditada(contexto, editada);
        break;
    case Operacion::PonerDesplazadas:
        EjecutarPonerDesplazadas(contexto);
        break;
    case Operacion::MoverNoCondic:
        EjecutarMoverNoCondic(contexto);
        break;
    case Operacion::MoverMarcadas:
        EjecutarMoverMarcadas(contexto);
        break;
    case Operacion::MoverActual:
        EjecutarMoverSesion(contexto, actual);
        break;
    case Operacion::MoverEditada:
        EjecutarMoverSesion(contexto, editada);
        break;
    case Operacion::Optimizar:
        EjecutarOptimizar(contexto);
        break;
    case Operacion::Ninguna:
        break;
    }
}

int SesionPuesta(const PuestaAMano& p) {
    if (p.linea < 0 || p.linea == NINGUNO || p.posicion < 0) return -1;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea == p.linea && ListaSesiones[i].posicion == p.posicion) return i;
    return -1;
}

void AnotarPuestaAMano(int s) {
    if (!ListaSesiones || s < 0 || s > UltimaSesion || ListaSesiones[s].posicion < 0) return;
    OlvidarPuestasIdas();
    const PuestaAMano p{ListaSesiones[s].linea, ListaSesiones[s].posicion};
    for (const PuestaAMano& q : SesionesPuestas)
        if (EnMismaCadena(SesionPuesta(q), s)) return;
    SesionesPuestas.push_back(p);
}

bool GeneracionEnCurso() {
    return hilosActivos > 0;
}

void ArrancarHilo() {
    if (!HiloColocacion) HiloColocacion = new clcoloca;
    HiloColocacion->Start();
}

// ---------------------------------------------------------------------------
// The entry

std::string RutaRespaldo() {
    // Whatever set it, a name that is not a bare name is never joined as a path.
    std::string nombre = NombreSimple(NombreRespaldo) ? NombreRespaldo : "RESPALDO";
    return UnirRuta(CarpetaPrograma, nombre + ".DAT");
}

void GenerarOperacion(Operacion operacion) {
    PrimerArranque = 1;
    if (NumAsignaturas <= 0) {
        Mensaje(TextoIdioma("SNoHayAsig", "No hay asignaturas para colocar."), TituloAtencion, MB_OK | MB_ICONERROR);
        return;
    }
    if (operacion == Operacion::MoverMarcadas) {
        bool marcada = false;
        for (int i = 0; i <= UltimaSesion && !marcada; ++i)
            marcada = (ListaSesiones[i].estado & ESTADO_MARCADA) != 0;
        // A run with nothing to move would end without a word.
        if (!marcada) {
            EscribirEstado(TextoIdioma("SNoHayMarcadas", "No hay sesiones marcadas: no se ha movido ninguna."));
            return;
        }
    }
    int errores = OpcionesMotor.comprobarDatos      ? OpcionesMotor.comprobarDatos()
                  : GanchosDeMotor().ComprobarDatos ? GanchosDeMotor().ComprobarDatos()
                                                    : ComprobarTodo();
    if (errores) {
        PedirPuertaGeneracion(&PuertaGeneracion::MostrarErroresDatos);
        return;
    }
    ReiniciarCachesGeneracion();
    // Writing the lines rewrites them in slot order and closes the table of
    // the data window's line grids: they show their lines again, in their
    // tab's order, however the run ends.
    struct LineasAbiertas {
        bool abierta = DataMod && DataMod->TablaAsigEstruct.Abierta();
        ~LineasAbiertas() {
            if (!DataMod) return;
            if (const auto& mostrar = GanchosDeComprobaciones().MostrarLineasVentana) mostrar();
            if (abierta && !DataMod->TablaAsigEstruct.Abierta()) DataMod->TablaAsigEstruct.Abrir();
        }
    } lineas;
    if (DataMod) EscribirTablaAsig();
    if (OpcionesMotor.semilla >= 0)
        IniciarAzarSemilla(static_cast<std::uint32_t>(OpcionesMotor.semilla));
    else
        IniciarAzar();
    OperacionGeneracion = operacion;
    OperacionOptimizar = operacion == Operacion::Optimizar;
    UltimaCadena = -1;
    PreguntarComprobar = operacion == Operacion::PonerTodas;

    if (PedirPuertaGeneracion(&PuertaGeneracion::CondicionesGeneracion, NombreOperacion(operacion)) != IDOK) {
        TerminarCachesGeneracion();
        return;
    }
    const bool desplazadas = operacion == Operacion::PonerDesplazadas;
    const bool mover = operacion == Operacion::MoverActual || operacion == Operacion::MoverEditada;
    const bool editada = operacion == Operacion::PonerEditada || operacion == Operacion::MoverEditada;
    const int elegida = editada ? SesionEditada : operacion == Operacion::MoverActual ? SesionActual : -1;
    const std::vector<std::array<int, 3>> lugaresAntes = desplazadas ? LugaresCadenas() : decltype(lugaresAntes){};
    // The rings the user has just put in place stay there while the ones they
    // displaced, or the session being put, are placed.
    const bool proteger = (desplazadas || operacion == Operacion::PonerEditada) && !moverPuestas;
    const std::vector<Puesta> puestas = proteger ? FijarPuestas(elegida) : std::vector<Puesta>{};
    RespaldoPendiente = false;
    AbrirEjecucion();
    // The incidences of the previous run go; a failure to empty the table
    // is told and the run goes on (its rows are only a report).
    if (DataMod && !DataMod->VaciarTabla(DataMod->TablaIncidencias))
        Mensaje("No se pudo vaciar la tabla de incidencias: " + DataMod->TablaIncidencias.UltimoError(), TituloAtencion,
                MB_OK | MB_ICONWARNING);
    ReiniciarAvisoIncidencias();
    RevisarCombinaciones = [] { return PedirPuertaGeneracion(&PuertaGeneracion::RevisarCambiosGeneracion); };
    // "&Alto" in the change review stops the run as "&Parar" does, and is told as the user's stop.
    PararGeneracion = [] {
        ParadaPorUsuario = true;
        DetenerGeneracion();
    };
    SalirGeneracion = [] { PulsarSalir(); };
    HiloColocacion = new clcoloca;

    if (!PedirPuertaGeneracion(&PuertaGeneracion::VentanaGeneracion)) EjecutarSinVentana();

    // The window has closed: the worker reaches a return point and is joined
    // before anything reads the model again.
    delete HiloColocacion;
    HiloColocacion = nullptr;
    CerrarEjecucion();
    TerminarCachesGeneracion();

    bool incidencias = false;
    if (DataMod) {
        TablaDatos& t = DataMod->TablaIncidencias;
        bool abierta = t.Abierta();
        if (abierta || t.Abrir()) {
            incidencias = t.NumRegistros() > 0;
            if (!abierta) t.Cerrar();
        }
    }
    SoltarPuestas(puestas);
    // The run numbered the sessions anew: the chosen one is the session the
    // run worked on, and where the others stood is taken from then too.
    const int sesionSola = elegida < 0 ? -1 : editada ? CopiaSesionEditada.load() : CopiaSesionActual.load();
    const std::vector<int> antes = std::move(posicionesAlEmpezar);
    posicionesAlEmpezar.clear();
    SalvarRespaldoGeneracion();
    PedirPuertaGeneracion(&PuertaGeneracion::FinGeneracion, HayErrores == 0, incidencias);
    // A session that found no place without moving what the user put in
    // place: theirs to choose.
    if (operacion == Operacion::PonerEditada && !puestas.empty() && sesionSola >= 0 && sesionSola <= UltimaSesion &&
        ListaSesiones[sesionSola].posicion < 0 &&
        Mensaje(TextoIdioma("SPonerMoviendoLoPuesto", "No se ha podido colocar la sesi\xF3n sin mover lo que se ha "
                                                      "colocado a mano. \xBFIntentarlo de nuevo permitiendo moverlo?"),
                TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        moverPuestas = true;
        SesionEditada = sesionSola;
        GenerarOperacion(operacion);
        moverPuestas = false;
        return;
    }
    if (sesionSola >= 0) InformarSesionSola(mover, sesionSola, antes);
    // The run window closes as soon as the displaced sessions are placed: what became of them is told.
    if (desplazadas) {
        int total = 0, colocadas = 0;
        for (int d : SesionesDesplazadas)
            if (d >= 0 && d <= UltimaSesion) {
                ++total;
                colocadas += ListaSesiones[d].posicion >= 0;
            }
        if (total == 0) return;
        std::string texto = FormatearTexto(
            TextoIdioma("SResultadoDesplazadas", "Sesiones desplazadas: %d. Colocadas de nuevo: %d. Sin colocar: %d."),
            {total, colocadas, total - colocadas});
        // The search may move other rings to make room: every one is counted.
        if (const int otras = CadenasMovidas(lugaresAntes); otras > 0)
            texto += FormatearTexto(TextoIdioma("SOtrasSesionesMovidas", " Otras sesiones movidas: %d."), {otras});
        if (colocadas == total || puestas.empty()) {
            Mensaje(texto, TituloInformacion, MB_OK | (colocadas < total ? MB_ICONWARNING : MB_ICONINFORMATION));
            return;
        }
        // What is left fits only by moving what the user put in place: theirs to choose.
        texto += TextoIdioma("SMoverLoPuesto", "\n\nNo se han podido colocar sin mover lo que se ha colocado a mano. "
                                               "\xBFIntentarlo de nuevo permitiendo moverlo?");
        if (Mensaje(texto, TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        moverPuestas = true;
        GenerarOperacion(Operacion::PonerDesplazadas);
        moverPuestas = false;
    }
}

// ---------------------------------------------------------------------------
// The run window's handlers

bool EjecucionCerrada() {
    return cerrada;
}

void AbrirEjecucion() {
    cerrada = false;
    TemporizadorGeneracion = 0;
    SoloSalirGeneracion = 0;
    VerBParar = VerBSigSes = 0;
    VerBGenerar = VerBSalir = 1;
    VerBCondiGen = 1;
    FijarTextoEstadoGeneracion("");
    EstadoGeneracion = EN_CURSO;
    RepasoEnCurso = 0;
    SesionEnCurso = UltimaSesion;
    SesionReanudar = UltimaSesion;
    CicloReanudar = 1;
    CopiaSesionEditada = SesionEditada;
    CopiaSesionActual = SesionActual;
    posicionesAlEmpezar.clear();
    // The solution views list the groups in their order.
    for (int i = 0; i < MaxGrupos; ++i)
        EntidadDeFila[i] = -1;
    int n = 0;
    for (int g = 0; g < NumGrupos && g < MaxGrupos; ++g)
        if (ListaGrupos[g].id < NINGUNO) EntidadDeFila[n++] = g;
    NumFilasCuadro = n;
    ContarSinColocar();
    // A new window starts empty: nothing of the last run's end or weights.
    VaciarVista();
    MostrarParametros();
    VistaGeneracion v = VistaActual();
    v.total = TextoTotalSesiones();
    v.sinColocar = std::to_string(NumSinColocar.load());
    v.tiempoTotal = v.tiempoSesion = TextoTiempo(0);
    PublicarVista(v);
}

void ActivarEjecucion() {
    if (OperacionGeneracion != Operacion::PonerTodas && OperacionGeneracion != Operacion::PonerNoColocadas)
        PulsarGenerar();
}

void PulsarGenerar() {
    if (EsperariaAlHilo()) return;
    MomentoParada = 0.0;
    GeneracionParada = 0;
    ParadaPorUsuario = false;
    VerBParar = VerBSigSes = 1;
    VerBGenerar = VerBSalir = 0;
    VerBCondiGen = 0;
    SesionEnCurso = SesionReanudar.load();
    if (HiloColocacion) {
        HiloColocacion->Terminate();
        HiloColocacion->WaitFor();
        delete HiloColocacion;
    }
    HiloColocacion = new clcoloca;
    const bool nueva = EstadoGeneracion == EN_CURSO;
    if (nueva) {
        SesionEnCurso = UltimaSesion;
        if (OperacionGeneracion == Operacion::PonerTodas) {
            PrepararGeneracion();
            return;
        }
    } else if (OperacionGeneracion == Operacion::PonerTodas) {
        HiloColocacion->Start();
        return;
    }
    TemporizadorGeneracion = 1;
    if (PrimerArranque) {
        InicioGeneracion = InicioSesionEnCurso = Ahora();
        PrimerArranque = 0;
    }
    if (nueva) {
        if (!PrepararRegeneracion()) {
            PulsarSalirSinModificar();
            return;
        }
        // The rebuilt sessions are numbered anew: the run's sessions are the ones they became.
        CopiaSesionEditada = SucesorRegeneracion(CopiaSesionEditada);
        CopiaSesionActual = SucesorRegeneracion(CopiaSesionActual);
        posicionesAlEmpezar = Posiciones();
        // The regeneration may have changed the number of sessions: the walk
        // starts at the top of the sessions it built.
        SesionEnCurso = UltimaSesion;
        SesionReanudar = UltimaSesion;
    }
    if (OperacionGeneracion != Operacion::Ninguna) HiloColocacion->Start();
}

void PulsarParar() {
    ParadaPorUsuario = true;
    DetenerGeneracion();
}

void DetenerGeneracion() {
    MomentoParada = 0.0;
    GeneracionParada = 1;
    VerBParar = VerBSigSes = 0;
    VerBGenerar = VerBSalir = 1;
    VerBCondiGen = 1;
    EstadoGeneracion = PARAR;
}

void PulsarSaltarSesion() {
    VerBParar = VerBSigSes = 1;
    VerBGenerar = VerBSalir = 0;
    EstadoGeneracion = SALTAR_SESION;
}

void PulsarSalirSinModificar() {
    if (EsperariaAlHilo()) return;
    cerrada = true;
    PedirPuertaGeneracion(&PuertaGeneracion::CerrarVentanaGeneracion);
}

void PulsarSalir() {
    if (EsperariaAlHilo()) return;
    DatosModificados = 1;
    PulsarSalirSinModificar();
}

void PulsarCondiciones() {
    // "&Parar" offers the button before the worker has reached its return
    // point (a review pass even goes on): the dialog would change the
    // parameters under a running search.
    if (GeneracionEnCurso()) return;
    PedirPuertaGeneracion(&PuertaGeneracion::CondicionesGeneracion, NombreOperacion(OperacionGeneracion));
    MostrarParametros();
}

void TicGeneracion() {
    PedirCuentaSinColocar();
    if (!TemporizadorGeneracion) return;
    const double ahora = Ahora();
    if (GeneracionParada == 0) {
        VistaGeneracion v = VistaActual();
        v.tiempoSesion = TextoTiempo(ahora - InicioSesionEnCurso);
        v.tiempoTotal = TextoTiempo(ahora - InicioGeneracion);
        PublicarVista(v);
        MostrarProgreso(SesionEnCurso);
    }
    if (TiempoMaxSesion > 0 && ahora - InicioSesionEnCurso > TiempoMaxSesion) EstadoGeneracion = SALTAR_SESION;
    if (GeneracionParada == 0 && MomentoParada != 0.0 && (ahora - InicioGeneracion) - MomentoParada > TiempoParada &&
        !EsperariaAlHilo()) {
        MomentoParada = 0.0;
        EstadoGeneracion = PARAR;
        PulsarGenerar();
    }
}

void CerrarEjecucion() {
    TemporizadorGeneracion = 0;
    ClavesPendientes = 1;
}

void MostrarParametros() {
    CombinacionesMostradas = ModoCombinaciones;
    VistaGeneracion v = VistaActual();
    v.potenciaMax = std::to_string(Potencia);
    v.tiempoMax = std::to_string(TiempoMaxSesion);
    v.verCombinaciones = ModoCombinaciones != 0;
    v.combinacionesMax = ModoCombinaciones ? std::to_string(MaxCombinaciones) : "";
    v.verCiclos = OperacionGeneracion == Operacion::Optimizar;
    v.numCiclos = v.verCiclos ? std::to_string(NumCiclos) : "";
    v.condiciones = ResumenCondiciones;
    v.verGenerar = VerBGenerar != 0;
    v.verParar = VerBParar != 0;
    v.verSigSes = VerBSigSes != 0;
    v.verSalir = VerBSalir != 0;
    v.verCondiciones = VerBCondiGen != 0;
    PublicarVista(v);
}

void ReiniciarGeneracion() {
    delete HiloColocacion;
    HiloColocacion = nullptr;
    EstadoGeneracion = EN_CURSO;
    SesionEnCurso = SesionReanudar = 0;
    UltimaCadena = -1;
    CopiaSesionEditada = CopiaSesionActual = -1;
    posicionesAlEmpezar.clear();
    PrimerArranque = 0;
    InicioGeneracion = InicioSesionEnCurso = MomentoParada = 0.0;
    GeneracionParada = ModoPoner = RepasoEnCurso = Regenerando = 0;
    ParadaPorUsuario = false;
    CicloActual = CicloReanudar = 1;
    TemporizadorGeneracion = VerBCondiGen = 0;
    OperacionOptimizar = 0;
    CombinacionesMostradas = 0;
    VerBGenerar = VerBParar = VerBSigSes = VerBSalir = 0;
    SoloSalirGeneracion = 0;
    NumSinColocar = 0;
    FijarTextoEstadoGeneracion("");
    for (int& s : SesionesDesplazadas)
        s = -1;
    SesionesPuestas.clear();
    RespaldoPendiente = false;
    cerrada = false;
    PublicarVista(VistaGeneracion{});
}
