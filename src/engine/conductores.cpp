#include "engine/conductores.h"

#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/describir.h"
#include "engine/generacion.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/regenerar.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The display runs on the GUI thread while the worker writes the sessions and
// changes the operation during the review: it reads what the worker noted.
std::mutex& MutexEnCurso() {
    static std::mutex m;
    return m;
}
std::string& DescripcionEnCurso() {
    static std::string d;
    return d;
}

// What the display shows of the search's own counters, published by the
// worker after every ring and by the entry before a run.
std::atomic<int> combinacionesHalladas{0};

// Noted by the worker before it hands a ring to the search.
void AnotarEnCurso(int s) {
    char d[LargoDescripcion] = {};
    DescribirSesion(ListaSesiones[s], d);
    std::lock_guard<std::mutex> l(MutexEnCurso());
    DescripcionEnCurso() = d;
}

std::mutex& MutexVista() {
    static std::mutex m;
    return m;
}
VistaGeneracion& Vista() {
    static VistaGeneracion v;
    return v;
}

double Ahora() {
    return OpcionesMotor.reloj ? OpcionesMotor.reloj() : AhoraSegundos();
}

// Where the ring of a placed session starts; -1 when it is not placed.
int PosicionCadena(int s) {
    const RegSesion& q = ListaSesiones[s];
    if (q.posicion < 0) return -1;
    return q.posicion - (q.desplazamiento + q.parte) * Unidad();
}

// Before a ring's search: an empty combination table and, for the combination
// search, which compares its combinations with it, the valuation of the
// timetable as it stands. The conventional search never reads that valuation,
// and it is a pass over the whole school for every ring.
void EmpezarCombinaciones() {
    if (ModoCombinaciones) ValorarEstadoActual();
    ReiniciarTablaCombinaciones(0);
}

template <typename F> void CadaMiembro(int s, F f) {
    RecorrerCadena(s, [&](int m) { f(ListaSesiones[m]); });
}

void GuardarElegidos(int s) {
    CadaMiembro(s, [](RegSesion& m) {
        m.profesorElegidoPrevio = m.profesorElegido;
        m.aulaElegidaPrevia = m.aulaElegida;
    });
}

void RestaurarElegidos(int s) {
    CadaMiembro(s, [](RegSesion& m) {
        m.profesorElegido = m.profesorElegidoPrevio;
        m.aulaElegida = m.aulaElegidaPrevia;
    });
}

// Hands the ring of s to the search, with the valuation of the timetable as
// it stands and an empty combination table.
void BuscarPuesto(ContextoBusqueda& ctx, int s, int pista) {
    AnotarEnCurso(s);
    InicioSesionEnCurso = Ahora();
    EmpezarCombinaciones();
    SituarCadena(ctx, s, pista);
    combinacionesHalladas = NumCombinaciones;
}

// The driver's reaction to the run state after a ring (the move walk also
// remembers the skip as the place to resume). False: the driver returns.
bool Reaccionar(bool mover) {
    switch (EstadoGeneracion.load()) {
    case PARAR:
        InformarNoColocada(UltimaCadena);
        SesionEnCurso = SesionAnterior(UltimaCadena);
        if (GeneracionParada == 0 && TiempoParada == 0) {
            EstadoGeneracion = EN_CURSO;
            return true;
        }
        InicioSesionEnCurso = Ahora();
        return false;
    case SALTAR_SESION:
        if (SesionEnCurso > 0) {
            SesionEnCurso = SesionAnterior(SesionEnCurso);
            if (mover) SesionReanudar = SesionEnCurso.load();
            EstadoGeneracion = EN_CURSO;
            return true;
        }
        break;
    case PARAR_TRAS_CAMBIO:
        SesionEnCurso = SesionAnterior(UltimaCadena);
        return false;
    default:
        break;
    }
    SesionEnCurso = SesionAnterior(SesionEnCurso);
    return true;
}

// The review passes never pause and never report a ring. -1 go on, 0 return.
int ReaccionarRepaso() {
    if (GeneracionParada) {
        GeneracionParada = 0;
        return 0;
    }
    SesionEnCurso = SesionAnterior(SesionReanudar);
    EstadoGeneracion = EN_CURSO;
    return -1;
}

// Passes over the placeholders of empty connection cells.
int SaltarHuecos() {
    int i = SesionEnCurso;
    while (i >= 0 && ListaSesiones[i].linea == NINGUNO)
        --i;
    SesionEnCurso = i;
    return i;
}

bool EnDesplazadas(int s) {
    for (int k = 0; k < 500; ++k)
        if (SesionesDesplazadas[k] == s) return true;
    return false;
}

enum class Poner { Todas, NoColocadas, Marcadas, Desplazadas };

// A walk starts in course, except after "&Parar": a stop pressed while the
// worker was on its way to the walk (or between two cycles) is kept, and
// the walk returns at once instead of running on with the buttons of a
// stopped run.
bool EmpezarPaseo() {
    int estado = EstadoGeneracion.load();
    while (!(estado == PARAR && GeneracionParada != 0))
        if (EstadoGeneracion.compare_exchange_weak(estado, EN_CURSO)) return true;
    return false;
}

// The place walk. True when it reached its end, false when it returned early.
bool PaseoPoner(ContextoBusqueda& ctx, Poner tipo) {
    ModoPoner = 1;
    if (!EmpezarPaseo()) return false;
    while (SesionEnCurso >= 0) {
        const int i = SaltarHuecos();
        if (i < 0) break;
        SesionReanudar = i;
        const RegSesion& s = ListaSesiones[i];
        if (tipo == Poner::Desplazadas) {
            if (!EnDesplazadas(i) || s.posicion != -1) {
                SesionEnCurso = i - 1;
                continue;
            }
        } else if ((s.estado & ESTADO_FIJA) || s.posicion != -1) {
            SesionEnCurso = SesionAnterior(i);
            continue;
        }
        if (tipo == Poner::Marcadas && (s.linea >= MaxAsignaturas || ListaAsignaturas[s.linea].MARCA == 0)) {
            SesionEnCurso = i - 1;
            continue;
        }
        // A ring shaped like the last one that failed fails as well.
        const int ultima = UltimaCadena;
        if (ultima >= 0 && ListaSesiones[ultima].posicion < 0 && CadenasMismaForma(ultima, i)) {
            SesionEnCurso = SesionAnterior(i);
            continue;
        }
        UltimaCadena = i;
        BuscarPuesto(ctx, i, -1);
        if (tipo != Poner::Desplazadas && RepasoEnCurso != 0) {
            if (ReaccionarRepaso() == 0) return false;
            continue;
        }
        if (!Reaccionar(false)) return false;
    }
    return true;
}

// Whether a placed session meets every condition where it stands.
bool CumpleCondiciones(const RegSesion& s) {
    const int p = s.posicion;
    return ComprobarPonderacion(s, p, PonderIni) != 0 && CompruebaAlternancia(s, p, AlterFin) >= AlterFin &&
           ComprobarContiguidad(s, p, 100) != 0 && ComprobarPreferencias(s, p, PreferIni) != 0 &&
           ComprobarMinimoSesiones(-1, &s, p, MinSesProf) != 0;
}

bool PaseoMover(ContextoBusqueda& ctx, bool noCondic) {
    TiempoParada = 0;
    ModoPoner = 0;
    if (!EmpezarPaseo()) return false;
    while (SesionEnCurso >= 0) {
        const int i = SaltarHuecos();
        if (i < 0) break;
        SesionReanudar = i;
        const RegSesion& s = ListaSesiones[i];
        bool elegida;
        if (noCondic) {
            elegida = s.posicion >= 0 && !(s.estado & ESTADO_FIJA) &&
                      ComprobarPreferencias(s, s.posicion, PreferIni) != 2 &&
                      (ModoCombinaciones || !CumpleCondiciones(s));
        } else {
            elegida = (s.estado & ESTADO_MARCADA) != 0;
        }
        if (!elegida) {
            SesionEnCurso = i - 1;
            continue;
        }
        UltimaCadena = i;
        const int pista = PosicionCadena(i);
        GuardarElegidos(i);
        EmpezarCombinaciones();
        QuitarCadena(i);
        AnotarEnCurso(i);
        InicioSesionEnCurso = Ahora();
        SituarCadena(ctx, i, pista);
        combinacionesHalladas = NumCombinaciones;
        if (ListaSesiones[i].posicion < 0) {
            RestaurarElegidos(i);
            if (pista >= 0) PonerCadena(i, pista);
        }
        if (noCondic && RepasoEnCurso != 0) {
            if (ReaccionarRepaso() == 0) return false;
            continue;
        }
        if (!Reaccionar(true)) return false;
    }
    return true;
}

void AvisoSesion(const char* clave, const char* porDefecto) {
    TemporizadorGeneracion = 0;
    Mensaje(TextoIdioma(clave, porDefecto), TituloAtencion, MB_OK | MB_ICONWARNING);
    DetenerGeneracion();
}

} // namespace

// ---------------------------------------------------------------------------
// Display

void MostrarParada() {
    // Once stopped the timer shows nothing more: without this the window
    // would keep the last progress line as if the run went on.
    ContarSinColocar();
    // The user's stop is told as such whatever ring the search was on: a
    // ring it could not finish is no failure of the engine.
    if (ParadaPorUsuario)
        FijarTextoEstadoGeneracion(TextoParadaPorUsuario());
    else if (TextoEstadoGeneracion().empty())
        FijarTextoEstadoGeneracion(TextoIdioma("SGeneracionParada", "*\n* GENERACI\xD3N PARADA *\n*") +
                                   TextoCuentasSesiones());
    MostrarProgreso(SesionEnCurso);
}

VistaGeneracion VistaActual() {
    std::lock_guard<std::mutex> l(MutexVista());
    return Vista();
}

void VaciarVista() {
    std::lock_guard<std::mutex> l(MutexVista());
    Vista() = VistaGeneracion{};
}

void PublicarVista(const VistaGeneracion& v) {
    {
        std::lock_guard<std::mutex> l(MutexVista());
        Vista() = v;
    }
    PedirPuertaGeneracion(&PuertaGeneracion::MostrarGeneracion, v);
}

std::string TextoTotalSesiones() {
    // Counted as placed and unplaced are, so that the three add up.
    return std::to_string(ContarSesiones().total);
}

void MostrarProgreso(int i) {
    VistaGeneracion v = VistaActual();
    const int mostrada = i == SESION_ABANDONADA ? 0 : i;
    v.total = TextoTotalSesiones();
    // The walk's place among the sessions as "Total:" counts them.
    v.actual = std::to_string(std::max(ContarSesiones(mostrada).total, 1));
    v.combinaciones = "0";
    const bool optimizar = OperacionOptimizar != 0;
    if (!optimizar) v.sinColocar = std::to_string(NumSinColocar.load());
    std::string texto = TextoEstadoGeneracion();
    if (texto.empty()) {
        if (RepasoEnCurso == 1)
            texto = TextoIdioma("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
        else if (RepasoEnCurso == 2)
            texto = TextoIdioma("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
        else if (Regenerando)
            texto = TextoIdioma("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
        else
            texto = TextoIdioma("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
        texto += "* ";
        if (GeneracionEnCurso()) {
            std::lock_guard<std::mutex> l(MutexEnCurso());
            texto += DescripcionEnCurso();
        } else if (mostrada >= 0 && mostrada <= UltimaSesion) {
            char d[LargoDescripcion] = {};
            texto += DescribirSesion(ListaSesiones[mostrada], d);
        }
        texto += "  *\n*";
    }
    v.texto = texto;
    const bool enCurso = EstadoGeneracion == EN_CURSO;
    v.verParar = VerBParar != 0;
    v.verSigSes = VerBSigSes != 0;
    // Not while the worker still runs: both would wait for it (the generation entry).
    v.verGenerar = VerBGenerar != 0 && !enCurso && !GeneracionEnCurso();
    v.verSalir = VerBSalir != 0 && !enCurso && !GeneracionEnCurso();
    v.verCondiciones = VerBCondiGen != 0 && !GeneracionEnCurso();
    const bool combinaciones = CombinacionesMostradas != 0;
    if (!combinaciones) {
        auto sn = [](int n) { return std::string(n ? "S" : "N"); };
        v.pond = sn(NivelPonderActual);
        v.alter = sn(NivelAlterActual);
        v.contig = sn(NivelContigActual);
        v.prefer = sn(NivelPreferActual);
        v.prohib = sn(NivelProhibActual);
    }
    v.profundidad = TextoProfundidad();
    if (combinaciones) v.combinaciones = std::to_string(combinacionesHalladas.load());
    if (optimizar) v.cicloActual = std::to_string(CicloActual.load());
    PublicarVista(v);
}

// ---------------------------------------------------------------------------
// Preparations (GUI thread)

void PrepararGeneracion() {
    if (SolucionModificada) {
        int r = Mensaje(TextoIdioma("SSolucActModif", "Soluci\xf3n actual han sido modificada. \xbfSalvar?"),
                        TituloAdvertencia, MB_YESNOCANCEL | MB_ICONWARNING);
        if (r == IDCANCEL) {
            VerBParar = VerBSigSes = 0;
            VerBGenerar = VerBSalir = 1;
            MostrarParametros();
            return;
        }
        if (r == IDYES) {
            Interfaz().SalvarDocumentoAbierto();
        }
    }
    Regenerando = 0;
    RepasoEnCurso = 0;
    if (usarMediasHoras) {
        ContigIni = 2;
        ContigFin = 0;
    }
    ClavesPendientes = 1;
    // Data the checks refuse must not cost the timetable in memory: it is set
    // aside while they run and comes back as it was when they stop the run.
    const unsigned char habiaSolucion = HaySolucion;
    const int ultimaGuardada = ListaSesiones ? UltimaSesion : -1;
    std::vector<RegSesion> sesiones;
    std::vector<RegTextoLibre> textos;
    if (ListaSesiones) sesiones.assign(ListaSesiones, ListaSesiones + ultimaGuardada + 1);
    if (ListaTextosLibres) textos.assign(ListaTextosLibres, ListaTextosLibres + MaxTextosLibres);
    auto devolver = [&] {
        if (ultimaGuardada >= 0) DevolverSesiones(sesiones.data(), ultimaGuardada);
        if (!textos.empty()) std::copy(textos.begin(), textos.end(), ListaTextosLibres);
        HaySolucion = habiaSolucion;
    };
    HaySolucion = 1;
    OlvidarIndiceCadenas(); // the rings are built again
    BorrarSolucion(true);
    if (!ActualizarTablasDerivadas()) { // the window stays, with no worker
        devolver();
        return;
    }
    if (!Numerar()) {
        devolver();
        PulsarSalirSinModificar();
        PedirPuertaGeneracion(&PuertaGeneracion::MostrarErroresDatos);
        return;
    }
    if (!Apila()) {
        devolver();
        PulsarSalirSinModificar();
        return;
    }
    SesionesAlDia = 1;
    SesionesPuestas.clear(); // every ring is placed anew
    IndexarCadenas();
    SesionEnCurso = UltimaSesion;
    SesionReanudar = UltimaSesion;
    TemporizadorGeneracion = 1;
    if (PrimerArranque) {
        InicioGeneracion = InicioSesionEnCurso = Ahora();
        PrimerArranque = 0;
    }
    ArrancarHilo();
    ClavesPendientes = 1;
}

int PrepararRegeneracion() {
    Regenerando = 1;
    TemporizadorGeneracion = 0;
    if (!HaySolucion) {
        Mensaje(TextoIdioma("SNoHaySoluc", "No hay soluci\xf3n en memoria."), TituloAtencion, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (NumAsignaturas < 1) {
        Mensaje(TextoIdioma("SNoHayAsig", "No hay asignaturas para colocar."), TituloAtencion, MB_OK | MB_ICONERROR);
        return 0;
    }
    if (OperacionGeneracion == Operacion::PonerNoColocadas || OperacionGeneracion == Operacion::PonerTodas) {
        bool hay = false;
        for (int i = 0; i < MaxTextosLibres && !hay; ++i)
            hay = ListaTextosLibres[i].franja != -1;
        if (hay) {
            int r = Mensaje(TextoIdioma("SHayTextosLibres", "Esta soluci\xf3n contiene textos libres. \xbf"
                                                            "Conservarlos?"),
                            TituloAdvertencia, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (r == IDCANCEL) return 0;
            if (r == IDNO)
                for (int i = 0; i < MaxTextosLibres; ++i) {
                    std::memset(&ListaTextosLibres[i], 0, sizeof(RegTextoLibre));
                    ListaTextosLibres[i].franja = -1;
                }
        }
    }
    // The displaced sessions are named by index, and the regeneration numbers
    // the sessions anew: each is remembered by its line and found again among
    // that line's unplaced rings (the rings of one line are alike).
    const bool desplazadas = OperacionGeneracion == Operacion::PonerDesplazadas;
    std::vector<int> lineas;
    if (desplazadas)
        for (int d : SesionesDesplazadas)
            if (d >= 0 && d <= UltimaSesion) lineas.push_back(ListaSesiones[d].linea);
    const unsigned char automatica = ReorganizarAutomat;
    ReorganizarAutomat = 0;
    OlvidarIndiceCadenas(); // the rings are built again
    const int ok = Regenerar();
    ReorganizarAutomat = automatica;
    if (!ok) return 0;
    IndexarCadenas();
    if (desplazadas) {
        SesionesDesplazadas.fill(-1);
        std::vector<char> tomada(static_cast<std::size_t>(UltimaSesion + 1), 0);
        std::size_t n = 0;
        for (int linea : lineas)
            for (int i = 0; i <= UltimaSesion && n < SesionesDesplazadas.size(); ++i) {
                if (tomada[i] || ListaSesiones[i].linea != linea || ListaSesiones[i].posicion >= 0) continue;
                RecorrerCadena(i, [&](int m) {
                    if (m >= 0 && m <= UltimaSesion) tomada[m] = 1;
                    return false;
                });
                SesionesDesplazadas[n++] = UltimaDeCadena(i);
                break;
            }
    }
    TemporizadorGeneracion = 1;
    return 1;
}

// ---------------------------------------------------------------------------
// Drivers (worker thread)

void EjecutarPonerTodas(ContextoBusqueda& ctx) {
    if (!PaseoPoner(ctx, Poner::Todas)) return;
    RepasarSolucion(ctx);
    FinalizarGeneracion();
}

void EjecutarPonerNoColocadas(ContextoBusqueda& ctx) {
    if (PaseoPoner(ctx, Poner::NoColocadas) && RepasoEnCurso == 0) FinalizarGeneracion();
}

void EjecutarPonerAsigMarcadas(ContextoBusqueda& ctx) {
    if (PaseoPoner(ctx, Poner::Marcadas) && RepasoEnCurso == 0) FinalizarGeneracion();
}

void EjecutarPonerDesplazadas(ContextoBusqueda& ctx) {
    // An empty list places nothing and leaves the window as it is. (A first
    // entry at the walk's start is a displaced session like any other.)
    if (SesionesDesplazadas[0] == -1) return;
    if (PaseoPoner(ctx, Poner::Desplazadas)) FinalizarGeneracion();
}

int EjecutarPonerEditada(ContextoBusqueda& ctx, int s) {
    ModoPoner = 1;
    if (s < 0 || s > UltimaSesion) {
        AvisoSesion("SNoSesEdit", "No hay sesi\xf3n editada");
        return s;
    }
    if (ListaSesiones[s].posicion >= 0) {
        const int linea = ListaSesiones[s].linea;
        for (int k = 0; k <= UltimaSesion; ++k)
            if (ListaSesiones[k].linea == linea && ListaSesiones[k].posicion < 0) {
                s = k;
                break;
            }
    }
    if (ListaSesiones[s].posicion >= 0) {
        AvisoSesion("SSesEditColoc", "La sesi\xf3n editada ya est\xe1 colocada");
        return s;
    }
    SesionEnCurso = s;
    EmpezarCombinaciones();
    SituarCadena(ctx, s, -1);
    if (EstadoGeneracion == PARAR) {
        GeneracionParada = 1;
        InformarNoColocada(s);
        return s;
    }
    FinalizarGeneracion();
    return s;
}

void EjecutarMoverSesion(ContextoBusqueda& ctx, int s) {
    ModoPoner = 0;
    if (s < 0 || s > UltimaSesion) {
        AvisoSesion("SNoSesEdit", "No hay sesi\xf3n editada");
        return;
    }
    if (ListaSesiones[s].posicion < 0) {
        AvisoSesion("SSesEditnoColoc", "La sesi\xf3n editada no est\xe1 colocada");
        return;
    }
    const int pista = PosicionCadena(s);
    GuardarElegidos(s);
    EmpezarCombinaciones();
    QuitarCadena(s);
    SesionEnCurso = s;
    SituarCadena(ctx, s, pista);
    if (ListaSesiones[s].posicion < 0) {
        RestaurarElegidos(s);
        PonerCadena(s, pista);
    }
    if (EstadoGeneracion == PARAR) {
        GeneracionParada = 1;
        InformarNoColocada(s);
        return;
    }
    FinalizarGeneracion();
}

void EjecutarMoverNoCondic(ContextoBusqueda& ctx) {
    if (PaseoMover(ctx, true) && RepasoEnCurso == 0 && OperacionGeneracion != Operacion::Optimizar)
        FinalizarGeneracion();
}

void EjecutarMoverMarcadas(ContextoBusqueda& ctx) {
    if (PaseoMover(ctx, false)) FinalizarGeneracion();
}

void EjecutarOptimizar(ContextoBusqueda& ctx) {
    const int n = NumCiclos ? NumCiclos : 100000;
    for (CicloActual = CicloReanudar.load(); CicloActual <= n; ++CicloActual) {
        SesionEnCurso = UltimaSesion;
        EjecutarMoverNoCondic(ctx);
        if (EstadoGeneracion != EN_CURSO) {
            // A resume repeats this cycle from the top.
            CicloReanudar = CicloActual.load();
            return;
        }
    }
    FinalizarGeneracion();
}

void RepasarSolucion(ContextoBusqueda& ctx) {
    auto botones = [] {
        VerBParar = 1;
        VerBSigSes = VerBGenerar = VerBSalir = 0;
    };
    const std::int8_t potencia = Potencia;
    for (int k = 1; k <= 3; ++k) {
        botones();
        SesionEnCurso = UltimaSesion;
        RepasoEnCurso = 1;
        Potencia = static_cast<std::int8_t>(k);
        EjecutarPonerNoColocadas(ctx);
        Potencia = potencia;
        RepasoEnCurso = 0;
    }
    botones();
    const int combinaciones = ModoCombinaciones;
    const std::int8_t contigIni = ContigIni, contigFin = ContigFin;
    const Operacion operacion = OperacionGeneracion;
    Potencia = 1;
    ContigFin = 1;
    ContigIni = 2;
    SesionEnCurso = UltimaSesion;
    RepasoEnCurso = 2;
    OperacionGeneracion = Operacion::MoverNoCondic;
    EjecutarMoverNoCondic(ctx);
    Potencia = potencia;
    OperacionGeneracion = operacion;
    ContigIni = contigIni;
    ContigFin = contigFin;
    if (ModoCombinaciones != combinaciones) ModoCombinaciones = combinaciones;
    RepasoEnCurso = 0;
}

void FinalizarGeneracion() {
    for (int i = 0; i <= UltimaSesion; ++i) {
        RegSesion& s = ListaSesiones[i];
        if (s.linea >= 0 && s.linea < MaxAsignaturas && s.posicion < 0) {
            if (s.aula == VARIOS) s.aulaElegida = NINGUNO;
            if (s.profesor == VARIOS) s.profesorElegido = NINGUNO;
        }
    }
    ContarSinColocar();
    MomentoParada = 0.0;
    TemporizadorGeneracion = 0;
    VerBSalir = 1;
    VerBParar = VerBSigSes = VerBGenerar = 0;
    VistaGeneracion v = VistaActual();
    // A run shorter than a progress tick never showed the sessions it built.
    v.total = TextoTotalSesiones();
    v.actual = "0";
    // The run says how it ended: what stands placed and what does not.
    v.sinColocar = std::to_string(NumSinColocar.load());
    v.texto = " \n* * *   F I N   * * * " + TextoCuentasSesiones();
    v.verParar = v.verSigSes = v.verGenerar = false;
    v.verSalir = true;
    PublicarVista(v);
    // The backup copy is written by the entry once the window has closed and
    // the rings held for the run are free again: it holds what a save would.
    RespaldoPendiente = true;
    HaySolucion = 1;
    SolucionModificada = 1;
    DatosModificados = 1;
    const Operacion op = OperacionGeneracion;
    if (op != Operacion::PonerTodas && op != Operacion::PonerNoColocadas && op != Operacion::Optimizar)
        PulsarSalirSinModificar();
}
