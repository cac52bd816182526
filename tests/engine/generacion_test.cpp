#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/paragen.h"
#include "engine/conductores.h"
#include "engine/generacion.h"
#include "engine/incidencias.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/regenerar.h"
#include "fixtures/modelo_prueba.h"
#include "generacion_prueba.h"
#include "generar/conflictos.h"
#include "generar/desalojos.h"
#include "generar/estorbos.h"
#include "generar/vecindad.h"
#include "motor_prueba.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class Generacion : public ::testing::Test {
protected:
    void SetUp() override { GeneracionVacia(5, 6); }
    void TearDown() override { LiberarGeneracion(); }
};

// "PonerTodas" asks whether to run the advisory checks first: no.
void GenerarTodas() {
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    GenerarOperacion("PonerTodas");
}

// The first session of the ring of a line's first session, -1 when none.
int PrimeraDeLinea(int linea) {
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea == linea) return PrimeraDeCadena(i);
    return -1;
}

// Lifts every third ring and returns how many sessions that left unplaced.
int LevantarAlgunas() {
    for (int i = 0; i <= UltimaSesion; i += 3)
        if (ListaSesiones[i].posicion >= 0) QuitarCadena(i);
    return SesionesSinColocar();
}

TEST_F(Generacion, PonerTodasColocaUnaEscuelaFactibleYGuardaLaCopia) {
    EscuelaFactible(6, 70);
    std::vector<std::string> copias;
    SalvarDocumentoRespaldo = [&](const std::string& ruta) {
        copias.push_back(ruta);
        DatosModificados = SolucionModificada = 0; // as a save does
        return true;
    };
    CopiarTexto(NombreRespaldo, "COPIA");
    GenerarTodas();
    ASSERT_GT(UltimaSesion, 50);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(NumSinColocar, 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    // The backup copy goes to the program folder; it is no save of the document.
    EXPECT_EQ(copias, std::vector<std::string>{UnirRuta(CarpetaPrograma, "COPIA.DAT")});
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(VistaActual().texto, " \n* * *   F I N   * * * ");
    EXPECT_TRUE(VistaActual().verSalir);
    EXPECT_FALSE(GeneracionEnCurso());
}

TEST_F(Generacion, OperacionesQueContinuanUnaSolucion) {
    struct Caso {
        const char* operacion;
        bool recolocaTodas; // every lifted session must come back
    };
    const Caso casos[] = {{"PonerNoColocadas", true}, {"MoverNoCondic", false}, {"Optimizar", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacion);
        GeneracionVacia(5, 6);
        EscuelaFactible(5, 60);
        NumCiclos = 2;
        GenerarTodas();
        ASSERT_EQ(SesionesSinColocar(), 0);
        const int levantadas = LevantarAlgunas();
        ASSERT_GT(levantadas, 0);
        GenerarOperacion(c.operacion);
        if (c.recolocaTodas) {
            EXPECT_EQ(SesionesSinColocar(), 0);
        } else {
            EXPECT_LE(SesionesSinColocar(), levantadas);
        }
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        if (std::string(c.operacion) == "Optimizar") {
            EXPECT_EQ(CicloActual, 3);
        }
    }
}

TEST_F(Generacion, PonerDesplazadasYMoverMarcadasSeLimitanASusSesiones) {
    EscuelaFactible(4, 60);
    int copias = 0;
    SalvarDocumentoRespaldo = [&](const std::string&) { return ++copias > 0; };
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    // (A list whose first entry is the session the walk starts at counts as empty.)
    const int a = UltimaSesion / 2, b = 0;
    ASSERT_FALSE(EnMismaCadena(a, b));
    QuitarCadena(a);
    QuitarCadena(b);
    // An empty list places nothing, saves no copy and leaves the window open.
    copias = 0;
    GenerarOperacion("PonerDesplazadas");
    EXPECT_EQ(copias, 0);
    EXPECT_FALSE(EjecucionCerrada());
    EXPECT_LT(ListaSesiones[a].posicion, 0);
    SesionesDesplazadas[0] = a;
    GenerarOperacion("PonerDesplazadas");
    EXPECT_GE(ListaSesiones[a].posicion, 0);
    EXPECT_LT(ListaSesiones[b].posicion, 0);
    EXPECT_EQ(copias, 1);
    EXPECT_TRUE(EjecucionCerrada());

    // A marked ring is moved away from where it stood; nothing else moves.
    GenerarOperacion("PonerNoColocadas");
    ASSERT_EQ(SesionesSinColocar(), 0);
    std::vector<int> antes;
    for (int i = 0; i <= UltimaSesion; ++i)
        antes.push_back(ListaSesiones[i].posicion);
    ListaSesiones[a].estado |= ESTADO_MARCADA;
    GenerarOperacion("MoverMarcadas");
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (EnMismaCadena(i, a))
            EXPECT_NE(ListaSesiones[i].posicion, antes[i]);
        else
            EXPECT_EQ(ListaSesiones[i].posicion, antes[i]) << i;
    }
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// The drivers read the run's clock once before every ring (and once at the
// start): the test clock presses a button at a chosen reading.
int lecturas = 0, lecturaPulsar = 0;
void (*pulsar)() = nullptr;

// The run window's part, played by hand: the window is created and its
// buttons pressed; Esperar joins the worker a button started.
void AbrirVentana(const char* operacion) {
    OperacionGeneracion = operacion;
    ReiniciarCachesGeneracion();
    PrimerArranque = 1;
    AbrirEjecucion();
}
void Esperar() {
    if (HiloColocacion) HiloColocacion->WaitFor();
}

TEST_F(Generacion, ParadaYSaltoSurtenEfectoEnUnAnillo) {
    EscuelaFactible(5, 60);
    RelojGeneracion = [] {
        if (++lecturas == lecturaPulsar && pulsar) pulsar();
        return AhoraSegundos();
    };
    struct Caso {
        const char* boton;
        void (*accion)();
    };
    const Caso casos[] = {{"Parar", PulsarParar}, {"Saltar", PulsarSaltarSesion}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        lecturas = 0;
        lecturaPulsar = 5; // before the fourth ring
        SolucionModificada = 0;
        pulsar = c.accion;
        AbrirVentana("PonerTodas");
        InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
        PreguntarComprobar = 1;
        PulsarGenerar();
        Esperar();
        if (c.accion == PulsarParar) {
            // The walk stopped at the fourth ring (one-session rings here); what stands is consistent.
            EXPECT_EQ(SesionesSinColocar(), UltimaSesion + 1 - 3);
            EXPECT_EQ(GeneracionParada, 1);
            EXPECT_EQ(EstadoGeneracion, PARAR);
            EXPECT_GT(SesionesSinColocar(), 0);
            EXPECT_EQ(Conflictos(), std::vector<std::string>{});
            EXPECT_TRUE(VerBGenerar && VerBSalir && !VerBParar);
            // "&Generar" resumes the walk; the review places the ring given up.
            pulsar = nullptr;
            PulsarGenerar();
            Esperar();
        } else {
            EXPECT_GT(lecturas, 5);
        }
        EXPECT_EQ(SesionesSinColocar(), 0);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        CerrarEjecucion();
        TerminarCachesGeneracion();
    }
    RelojGeneracion = nullptr;
}

class InterfazCondiciones : public InterfazPrueba {
public:
    int CondicionesGeneracion(const std::string&) override {
        ++dialogos;
        Potencia = 1; // what the user chose
        return IDOK;
    }
    int dialogos = 0;
};

TEST_F(Generacion, LasCondicionesNoCambianMientrasElHiloSigue) {
    // "&Parar" shows the conditions button at once, but the worker only
    // stops after its ring (and a review pass goes on): the dialog must
    // not change the search's parameters under it.
    EscuelaFactible(5, 60);
    InterfazCondiciones interfaz;
    FijarInterfaz(&interfaz);
    bool botonConHilo = false;
    RelojGeneracion = [&] {
        if (++lecturas == 5) {
            PulsarParar();
            MostrarProgreso(SesionEnCurso);
            botonConHilo = VistaActual().verCondiciones;
            PulsarCondiciones();
        }
        return AhoraSegundos();
    };
    lecturas = 0;
    SolucionModificada = 0;
    AbrirVentana("PonerTodas");
    interfaz.Esperar("HACER COMPROBACIONES", IDNO);
    PreguntarComprobar = 1;
    PulsarGenerar();
    Esperar();
    RelojGeneracion = nullptr;
    EXPECT_GE(lecturas, 5);
    EXPECT_FALSE(botonConHilo);
    EXPECT_EQ(interfaz.dialogos, 0);
    EXPECT_EQ(Potencia, 2);
    // Once the worker has stopped the dialog opens.
    MostrarProgreso(SesionEnCurso);
    EXPECT_TRUE(VistaActual().verCondiciones);
    PulsarCondiciones();
    EXPECT_EQ(interfaz.dialogos, 1);
    CerrarEjecucion();
    TerminarCachesGeneracion();
    FijarInterfaz(&InterfazDePrueba());
}

TEST_F(Generacion, LosBotonesNoEsperanAUnHiloQueSigue) {
    // The worker's requests to the user wait for the GUI thread: a button
    // that joined a worker still running ("&Generar" and "&Salir" show as
    // soon as "&Parar" is pressed, and a review pass goes on after it)
    // would wait for a worker that waits for it. Here the worker is held
    // at a ring while the GUI thread presses the buttons.
    EscuelaFactible(5, 60);
    std::atomic<bool> retenido{false}, soltar{false};
    RelojGeneracion = [&] {
        if (++lecturas == 5) {
            retenido = true;
            const double hasta = AhoraSegundos() + 3;
            while (!soltar && AhoraSegundos() < hasta)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            retenido = false;
        }
        return AhoraSegundos();
    };
    lecturas = 0;
    SolucionModificada = 0;
    AbrirVentana("PonerTodas");
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    PreguntarComprobar = 1;
    PulsarGenerar();
    while (!retenido)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PulsarParar();
    MostrarProgreso(SesionEnCurso);
    EXPECT_FALSE(VistaActual().verGenerar);
    EXPECT_FALSE(VistaActual().verSalir);
    PulsarGenerar();
    PulsarSalir();
    // Both came back while the worker was still held, and changed nothing.
    EXPECT_TRUE(retenido);
    EXPECT_FALSE(EjecucionCerrada());
    soltar = true;
    Esperar();
    RelojGeneracion = nullptr;
    EXPECT_EQ(EstadoGeneracion, PARAR);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    // Once it has stopped they act.
    MostrarProgreso(SesionEnCurso);
    EXPECT_TRUE(VistaActual().verGenerar);
    PulsarSalir();
    EXPECT_TRUE(EjecucionCerrada());
    CerrarEjecucion();
    TerminarCachesGeneracion();
}

TEST_F(Generacion, LaRegeneracionDeLaEjecucionFijaDondeEmpiezaElRecorrido) {
    // A solution marked as present but with no sessions built yet (a
    // document saved before its first generation): the run's regeneration
    // builds them all, and the walk must start at the top of those.
    EscuelaFactible(3, 50);
    HaySolucion = 1;
    ASSERT_LT(UltimaSesion, 1);
    GenerarOperacion("PonerNoColocadas");
    EXPECT_GT(UltimaSesion, 20);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Generacion, SinAsignaturasOConErroresNoHayEjecucion) {
    InterfazDePrueba().Esperar("No hay asignaturas para colocar.");
    GenerarOperacion("PonerTodas");
    EXPECT_EQ(HiloColocacion, nullptr);

    LineaGen("MAT", "1A", "P1", "11");
    ComprobarDatosGeneracion = [] { return 1; };
    GenerarOperacion("PonerTodas");
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(HaySolucion, 0);
}

TEST_F(Generacion, UnNombreDesconocidoRegeneraYNoEjecutaNada) {
    EscuelaFactible(3, 50);
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    LevantarAlgunas();
    const int sinColocar = SesionesSinColocar();
    GenerarOperacion("Colocar");
    EXPECT_EQ(SesionesSinColocar(), sinColocar);
    EXPECT_FALSE(EjecucionCerrada());
}

TEST_F(Generacion, SesionSueltaSinSesionEditadaAvisaYPara) {
    EscuelaFactible(3, 50);
    GenerarTodas();
    SesionEditada = -1;
    InterfazDePrueba().Esperar("No hay sesi\xc3\xb3n editada");
    GenerarOperacion("MoverEditada");
    EXPECT_EQ(GeneracionParada, 1);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    // A placed session cannot be placed again; an unplaced one cannot be moved.
    SesionEditada = 0;
    InterfazDePrueba().Esperar("ya est\xc3\xa1 colocada");
    GenerarOperacion("PonerEditada");
    QuitarCadena(0);
    SesionEditada = SesionActual = 0;
    InterfazDePrueba().Esperar("no est\xc3\xa1 colocada");
    GenerarOperacion("MoverActual");
    // "PonerEditada" puts it back and the window closes by itself. (Every
    // regeneration forgets the edited session.)
    EXPECT_EQ(SesionEditada, -1);
    SesionEditada = 0;
    GenerarOperacion("PonerEditada");
    EXPECT_GE(ListaSesiones[0].posicion, 0);
    EXPECT_TRUE(EjecucionCerrada());
}

TEST_F(Generacion, ModoCombinacionesReuneValoraYAplicaLaMejor) {
    EscuelaFactible(4, 60);
    TipoGeneracion = 1;
    ModoCombinaciones = 1;
    MaxCombinaciones = LimiteCombinaciones = 5;
    GenerarTodas();
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

class InterfazRevision : public InterfazPrueba {
public:
    int RevisarCambiosGeneracion() override {
        ++revisiones;
        return respuesta;
    }
    int revisiones = 0;
    int respuesta = 0;
};

TEST_F(Generacion, LaRevisionDeCambiosDecide) {
    struct Caso {
        int respuesta;
        bool coloca;
    };
    // -0: the first combination; 2: "&No poner"; 3: "&Alto".
    const Caso casos[] = {{0, true}, {2, false}, {3, false}};
    for (const Caso& c : casos) {
        GeneracionVacia(5, 6);
        EscuelaFactible(3, 50);
        GenerarTodas();
        ASSERT_EQ(SesionesSinColocar(), 0);
        const int s = UltimaSesion;
        QuitarCadena(s);
        TipoGeneracion = 1;
        ModoCombinaciones = 1;
        MostrarCambios = 1;
        MaxCombinaciones = LimiteCombinaciones = 3;
        InterfazRevision revision;
        revision.respuesta = c.respuesta;
        FijarInterfaz(&revision);
        GenerarOperacion("PonerNoColocadas");
        FijarInterfaz(&InterfazDePrueba());
        EXPECT_GE(revision.revisiones, 1) << c.respuesta;
        EXPECT_EQ(ListaSesiones[s].posicion >= 0, c.coloca) << c.respuesta;
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    }
}

TEST_F(Generacion, UnaIncidenciaQueNoSePuedeAnotarNoDetieneLaEjecucion) {
    EscuelaFactible(3, 50);
    usarProfIndet = 1;
    const int sinProfesor = LineaGen("IDI", "G0", "*", "1"); // no teacher can take it
    FijarEscritorIncidencias([](int, const std::string&, std::string& error) {
        error = "disco lleno";
        return false;
    });
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    InterfazDePrueba().Esperar("No se pudo anotar una incidencia"); // once per run
    GenerarOperacion("PonerTodas");
    EXPECT_EQ(SesionesSinColocar(), 1);
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].posicion < 0) {
            EXPECT_EQ(ListaSesiones[i].linea, sinProfesor);
        }
    }
    EXPECT_EQ(VistaActual().texto, " \n* * *   F I N   * * * ");
}

double relojPrueba = 0;

TEST_F(Generacion, ElTemporizadorSaltaPorTiempoYReanudaTrasLaPausa) {
    RelojGeneracion = [] { return relojPrueba; };
    OperacionGeneracion = "Otra"; // no driver: a resume starts no worker
    struct Caso {
        int tiempoMax, tiempoParada, parada;
        double desdeSesion, desdeParada; // seconds since the ring began / since the pause
        int estado;                      // EstadoGeneracion after the tick
        bool reanuda;
    };
    const Caso casos[] = {
        {20, 0, 0, 21, 0, SALTAR_SESION, false},                                      // over the limit per ring
        {20, 0, 0, 19, 0, EN_CURSO, false},      {0, 0, 0, 1000, 0, EN_CURSO, false}, // no limit
        {0, 30, 0, 1, 31, PARAR, true},                                               // the pause is over: resume
        {0, 30, 0, 1, 29, EN_CURSO, false},      {0, 30, 1, 1, 31, EN_CURSO, false},  // after "&Parar" the run waits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desdeSesion);
        AbrirEjecucion();
        TemporizadorGeneracion = 1;
        TiempoMaxSesion = c.tiempoMax;
        TiempoParada = c.tiempoParada;
        GeneracionParada = c.parada;
        relojPrueba = 10000;
        InicioGeneracion = 9000;
        InicioSesionEnCurso = relojPrueba - c.desdeSesion;
        MomentoParada = c.tiempoParada ? relojPrueba - InicioGeneracion - c.desdeParada : 0.0;
        VerBParar = 0;
        TicGeneracion();
        EXPECT_EQ(EstadoGeneracion, c.estado);
        EXPECT_EQ(VerBParar == 1, c.reanuda);
        if (c.reanuda) {
            EXPECT_EQ(MomentoParada, 0.0);
        }
    }
    RelojGeneracion = nullptr;
}

TEST_F(Generacion, LaPantallaMuestraElPasoLasCondicionesYLosBotones) {
    LineaGen("MAT", "1A", "P1", "1");
    ListaSesiones[0].linea = 0;
    UltimaSesion = 0;
    OperacionGeneracion = "PonerTodas";
    struct Caso {
        int repaso, regenerando, estado, sesion;
        const char* fallo;
        const char* empieza;
        bool verGenerar;
    };
    const Caso casos[] = {
        {1, 0, EN_CURSO, 0, "", "*\n * *   R E P A S A N D O   1", false},
        {2, 0, PARAR, 0, "", "*\n * *   R E P A S A N D O   2", true},
        {0, 1, PARAR, SESION_ABANDONADA, "", "*\n * *   R E G E N E R A N D O", true},
        {0, 0, EN_CURSO, 0, "*\n* NO PUEDO COLOCAR *", "*\n* NO PUEDO COLOCAR *", false},
    };
    for (const Caso& c : casos) {
        RepasoEnCurso = c.repaso;
        Regenerando = c.regenerando;
        EstadoGeneracion = c.estado;
        FijarTextoEstadoGeneracion(c.fallo);
        VerBGenerar = VerBSalir = 1;
        NivelPonderActual = 1;
        NivelAlterActual = 0;
        MostrarProgreso(c.sesion);
        const VistaGeneracion v = VistaActual();
        EXPECT_EQ(v.texto.rfind(c.empieza, 0), 0u) << v.texto;
        EXPECT_EQ(v.actual, "1");
        EXPECT_EQ(v.total, "1");
        EXPECT_EQ(v.verGenerar, c.verGenerar);
        EXPECT_EQ(v.pond + v.alter, "SN");
    }
}

// A run shorter than one progress tick still ends with the counts of the
// sessions it built, not those shown before it started.
TEST_F(Generacion, ElFinMuestraElTotalDeLasSesionesConstruidas) {
    LineaGen("MAT", "1A", "P1", "1");
    ListaSesiones[0].linea = 0;
    ListaSesiones[0].posicion = -1;
    UltimaSesion = 0;
    OperacionGeneracion = "PonerTodas";
    VistaGeneracion antes = VistaActual();
    antes.total = antes.sinColocar = "0";
    PublicarVista(antes);
    FinalizarGeneracion();
    EXPECT_EQ(VistaActual().total, "1");
    EXPECT_EQ(VistaActual().sinColocar, "1");
    EXPECT_EQ(VistaActual().actual, "0");
}

// ---------------------------------------------------------------------------
// Regeneration

class Regeneracion : public Generacion {
protected:
    void SetUp() override {
        Generacion::SetUp();
        EscuelaFactible(4, 60);
        GenerarTodas();
        ASSERT_EQ(SesionesSinColocar(), 0);
        for (int i = 0; i <= UltimaSesion; ++i)
            antes.push_back(Clave(ListaSesiones[i]));
    }
    // A placement as line and position.
    static std::pair<int, int> Clave(const RegSesion& s) { return {s.linea, s.posicion}; }
    int Conservadas() const {
        int n = 0;
        std::vector<std::pair<int, int>> quedan;
        for (int i = 0; i <= UltimaSesion; ++i)
            quedan.push_back(Clave(ListaSesiones[i]));
        for (auto& c : antes)
            for (auto& q : quedan)
                if (q == c && q.second >= 0) {
                    q.second = -2;
                    ++n;
                    break;
                }
        return n;
    }
    std::vector<std::pair<int, int>> antes;
};

// An option block: a connection of 110 lines whose double period is one
// ring of 220 sessions, which a regeneration keeps whole and in place.
TEST_F(Generacion, UnAnilloDeCientosDeSesionesSobreviveALaRegeneracion) {
    for (int k = 0; k < 110; ++k) {
        const std::string n = std::to_string(k);
        const int l = LineaGen(("OP" + n).c_str(), ("G" + n).c_str(), ("P" + n).c_str(), "2");
        ListaAsignaturas[l].NCON = 1;
        CopiarTexto(ListaAsignaturas[l].SESICON, "2");
    }
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    ASSERT_EQ(LargoCadena(0), 220);
    const int posicion = ListaSesiones[0].posicion;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(LargoCadena(0), 220);
    EXPECT_EQ(SesionesSinColocar(), 0);
    RecorrerCadena(0, [&](int m) {
        if (ListaSesiones[m].columna == ListaSesiones[0].columna) EXPECT_EQ(ListaSesiones[m].posicion, posicion);
    });
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// A one-period line whose new room is one of the block's, standing at the
// block's time: the conflict lies deep in a ring of 220 sessions, and the
// regeneration still finds it and lifts one of the two.
TEST_F(Generacion, UnChoqueConUnAnilloLargoSeResuelve) {
    for (int k = 0; k < 110; ++k) {
        const std::string n = std::to_string(k);
        const int l = LineaGen(("OP" + n).c_str(), ("G" + n).c_str(), ("P" + n).c_str(), "2", ("A" + n).c_str());
        ListaAsignaturas[l].NCON = 1;
        CopiarTexto(ListaAsignaturas[l].SESICON, "2");
    }
    const int suelta = LineaGen("LIB", "GX", "PX", "1", "AX");
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    int x = -1, ultimaDelBloque = -1;
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].linea == suelta) x = i;
        if (ListaSesiones[i].linea >= 0 && ListaSesiones[i].linea < 110) ultimaDelBloque = i;
    }
    ASSERT_GE(x, 0);
    ASSERT_GE(ultimaDelBloque, 0);
    ListaSesiones[x].posicion = ListaSesiones[ultimaDelBloque].posicion;
    CopiarTexto(ListaAsignaturas[suelta].AULA0, ListaAulas[ListaSesiones[ultimaDelBloque].aula].ABREV);
    ClavesPendientes = 1;
    InterfazDePrueba().Esperar("Se han quitado algunas sesiones");
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_GE(SesionesSinColocar(), 1);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// With time frames, sessions of one teacher at different slots of one day
// clash when the slots overlap in time: the regeneration finds it.
TEST_F(Generacion, ConMarcosUnChoqueEntreFranjasQueSeSolapanSeResuelve) {
    usarBandas = 1;
    const int a = LineaGen("MAT", "1A", "P1", "1");
    const int b = LineaGen("LEN", "2A", "P2", "1");
    for (int g = 0; g < NumGrupos; ++g)
        if (std::string(ListaGrupos[g].ABREV) == "2A") ListaGrupos[g].marco = 1;
    // Half period 2 of frame 0 is 08:00-08:30, half period 4 of frame 1 08:15-09:15.
    PonerHoraMarco(HorasMarco[0][2], "08:00");
    PonerDuraMarco(HorasMarco[0][2], "30");
    PonerHoraMarco(HorasMarco[1][4], "08:15");
    PonerDuraMarco(HorasMarco[1][4], "60");
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    int sa = -1, sb = -1;
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].linea == a) sa = i;
        if (ListaSesiones[i].linea == b) sb = i;
    }
    ASSERT_GE(sa, 0);
    ASSERT_GE(sb, 0);
    ASSERT_TRUE(SuperponenFranjas(0, 2, 1, 4));
    ListaSesiones[sa].posicion = 2;
    ListaSesiones[sb].posicion = 4;
    CopiarTexto(ListaAsignaturas[b].PROF, "P1"); // one teacher at both
    ClavesPendientes = 1;
    InterfazDePrueba().Esperar("Se han quitado algunas sesiones");
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(SesionesSinColocar(), 1);
}

TEST_F(Regeneracion, SinCambiosTodoVuelveASuSitio) {
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    EXPECT_EQ(SesionesAlDia, 1);
}

TEST_F(Regeneracion, UnaLineaNuevaQuedaSinColocarYSeLista) {
    const int nueva = LineaGen("NUE", "G0", "P9", "11");
    ClavesPendientes = 1;
    InterfazDePrueba().Esperar("Se han quitado algunas sesiones");
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_EQ(SesionesQuitadasRegeneracion.size(), 2u);
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].linea == nueva) {
            EXPECT_EQ(ListaSesiones[i].posicion, -1);
        }
    }
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Regeneracion, UnaLineaConMenosHorasConservaLoQueCabe) {
    // The first line with three sessions keeps two of them.
    int linea = -1;
    for (int l = 0; l < NumAsignaturas && linea < 0; ++l)
        if (std::string(ListaAsignaturas[l].SESI) == "111") linea = l;
    ASSERT_GE(linea, 0);
    CopiarTexto(ListaAsignaturas[linea].SESI, "11");
    CopiarTexto(ListaAsignaturas[linea].NHORAS, "2");
    ClavesPendientes = 1;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()) - 1);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// Data with an error refuse the rebuild: the timetable stays as it was (it
// was lost), in the sessions and in the grids, and the regeneration after
// the error is mended puts every ring back.
TEST_F(Regeneracion, UnErrorEnLosDatosNoSeLlevaElHorario) {
    // Groups and lines complete, so that the checks find only the fault made below.
    for (int g = 0; g < NumGrupos; ++g) {
        CopiarTexto(ListaGrupos[g].NIVEL, "ESO");
        CopiarTexto(ListaGrupos[g].CURSO, "1");
        CopiarTexto(ListaGrupos[g].GRUPO, std::to_string(g).c_str());
    }
    for (int l = 0; l < NumAsignaturas; ++l)
        ListaAsignaturas[l].TIPO = ' ';
    ComprobacionActiva = 1; // the checks the data-entry window switches on
    RegAsignatura& a = ListaAsignaturas[0];
    const std::string profesor = a.PROF;
    CopiarTexto(a.PROF, "XX");
    ClavesPendientes = 1;
    SesionesAlDia = 0;
    EXPECT_EQ(Regenerar(), 0);
    EXPECT_EQ(UltimaSesion + 1, static_cast<int>(antes.size()));
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    EXPECT_EQ(SesionesAlDia, 0) << "the next regeneration tries again";

    CopiarTexto(a.PROF, profesor.c_str());
    ClavesPendientes = 1;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Regeneracion, UnProfesorCambiadoQueChocaPierdeUnaSesion) {
    // Line 0's teacher becomes the teacher of another group's line that has
    // class at one of line 0's times: one of the two rings is lifted.
    const RegSesion& s0 = ListaSesiones[0];
    int otro = -1;
    for (int i = 1; i <= UltimaSesion && otro < 0; ++i)
        if (ListaSesiones[i].posicion == s0.posicion && ListaSesiones[i].grupo != s0.grupo) otro = i;
    ASSERT_GE(otro, 0);
    const int linea = s0.linea;
    RegAsignatura& a = ListaAsignaturas[linea];
    CopiarTexto(a.PROF, ListaProfesores[ListaSesiones[otro].profesor].ABREV);
    ClavesPendientes = 1;
    InterfazDePrueba().Esperar("Se han quitado algunas sesiones");
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(SesionesSinColocar(), 1);
    EXPECT_EQ(SesionesQuitadasRegeneracion.size(), 1u);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST(AsignarAsigProfSesion, CuentaCadaProfesorElegidoUnaVezPorLinea) {
    GeneracionVacia(5, 6);
    const int g = NuevoGrupo("1A");
    CopiarTexto(ListaGrupos[g].NIVEL, "ESO");
    CopiarTexto(ListaGrupos[g].CURSO, "1");
    const int p1 = NuevoProfesor("P1"), p2 = NuevoProfesor("P2");
    NuevoNombreAsig("ING");
    const int linea = NuevaLinea("ING", "1A", "*");
    RegAsigProf& r = ListaAsigProf[0];
    r.id = 0;
    r.indNombreAsig = ListaAsignaturas[linea].indNombreAsig;
    CopiarTexto(r.NIVEL, "ESO");
    CopiarTexto(r.CURSO, "1");
    for (int& t : r.profesores)
        t = NINGUNO;
    r.profesores[0] = p1;
    r.profesores[1] = p2;
    NumAsigProf = 1;
    const int elegidos[] = {p1, p1, p2};
    for (int k = 0; k < 3; ++k) {
        const int s = NuevaSesion(linea);
        ListaSesiones[s].posicion = 2 * k;
        ListaSesiones[s].profesorElegido = elegidos[k];
        AsignarAsigProfSesion(s);
        EXPECT_EQ(ListaSesiones[s].asigProf, 0);
    }
    EXPECT_EQ(r.usos[0], 1);
    EXPECT_EQ(r.usos[1], 1);
    LiberarGeneracion();
}

// Line `linea` may stand only in the `franjas` half periods from `desde`.
void SoloEn(int linea, int desde, int franjas) {
    Marcar(ListaAsignaturas[linea].CUAD, 0, FranjasPorMarco, 'z');
    Marcar(ListaAsignaturas[linea].CUAD, desde, franjas, '.');
}

// An option block of connection `ncon`: LargoLevantable + 1 lines (subject
// `asig`k, group Gk, teacher `prof`k) that may stand only in two periods on
// Monday, the first two unless `desde` (a half period) says; its first line.
int BloqueDelLunes(const std::string& asig, const std::string& prof, int ncon, int desde = 0, int primerGrupo = 0) {
    int primera = -1;
    for (int k = 0; k < LargoLevantable + 1; ++k) {
        const std::string n = std::to_string(k);
        const std::string g = "G" + std::to_string(primerGrupo + k);
        const int l = LineaGen((asig + n).c_str(), g.c_str(), (prof + n).c_str(), "1");
        ListaAsignaturas[l].NCON = static_cast<int16_t>(ncon);
        CopiarTexto(ListaAsignaturas[l].SESICON, "1");
        SoloEn(l, desde, 4);
        if (primera < 0) primera = l;
    }
    return primera;
}

} // namespace

// The runner's way round a full week: the ring in the way of an unplaced
// one is marked, "MoverMarcadas" moves it aside (a move the road notices) and
// "PonerEditada" puts the unplaced ring where it stood, with a search that
// tries free places only.
TEST_F(Generacion, LaRutaApartaLoQueEstorbaYColocaLaSesion) {
    const int x = LineaGen("X", "G", "T1", "1");
    const int r = LineaGen("R", "G", "T2", "1");
    SoloEn(r, 0, 2); // R can only go first thing on Monday
    Potencia = 1;
    GenerarTodas();
    int sx = -1, sr = -1;
    for (int i = 0; i <= UltimaSesion; ++i)
        (ListaSesiones[i].linea == x ? sx : sr) = i;
    ASSERT_GE(sx, 0);
    ASSERT_GE(sr, 0);
    QuitarCadena(sx);
    QuitarCadena(sr);
    PonerCadena(sx, 0);
    GenerarOperacion("PonerNoColocadas");
    ASSERT_LT(ListaSesiones[sr].posicion, 0);

    EXPECT_EQ(NoColocadaConSitio(), -1);
    EXPECT_EQ(NoColocadas(), std::vector<int>{sr});
    EXPECT_EQ(MarcarEstorbos(sr, 0), 1);
    EXPECT_TRUE(ListaSesiones[sx].estado & ESTADO_MARCADA);
    const auto antes = PosicionesMarcadas();
    EXPECT_EQ(antes, (std::vector<std::pair<int, int>>{{sx, 0}}));
    EXPECT_FALSE(AlgunaMovida(antes));
    GenerarOperacion("MoverMarcadas");
    DesmarcarTodas();
    EXPECT_GT(ListaSesiones[sx].posicion, 0);
    EXPECT_TRUE(AlgunaMovida(antes));
    // Its place is free now: the session is placed by itself.
    SesionEditada = NoColocadaConSitio();
    EXPECT_EQ(SesionEditada, sr);
    GenerarOperacion("PonerEditada");
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// Every kind of hand edit (one session at a time, a part of the week at
// once, every short ring at once letting them clash on the way): a session that can only go where another stands is put
// there, the one lifted goes where a third stood, and that one to a free place; a fixed session is never lifted, and
// nothing placed is lost.
TEST_F(Generacion, LasEdicionesLevantanLoQueEstorbaEnCadena) {
    const int r = LineaGen("R", "G", "T2", "1");
    const int x = LineaGen("X", "G", "T1", "1");
    const int y = LineaGen("Y", "G", "T3", "1");
    SoloEn(r, 0, 2); // R: first period on Monday only
    SoloEn(x, 0, 4); // X: the first two periods on Monday
    Potencia = 1;
    GenerarTodas();
    int sesion[3] = {-1, -1, -1};
    for (int i = 0; i <= UltimaSesion; ++i)
        for (int k = 0; k < 3; ++k)
            if (ListaSesiones[i].linea == (k == 0 ? r : k == 1 ? x : y)) sesion[k] = i;
    const int sr = sesion[0], sx = sesion[1], sy = sesion[2];
    ASSERT_GE(sr, 0);
    ASSERT_GE(sx, 0);
    ASSERT_GE(sy, 0);
    auto empezar = [&] {
        for (int s : sesion)
            QuitarCadena(s);
        PonerCadena(sx, 0);
        PonerCadena(sy, 2);
        ASSERT_EQ(ListaSesiones[sx].posicion, 0);
        ASSERT_EQ(ListaSesiones[sy].posicion, 2);
    };
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each kind: sessions out before and after.
    const std::function<std::pair<int, int>(long long)> ediciones[] = {
        [&](long long n) {
            const ResultadoDesalojos d = ColocarPorDesalojos(1, limite, n);
            return std::pair{d.antes, d.despues};
        },
        [&](long long n) {
            const ResultadoVecindades v = ColocarPorVecindades(1, limite, n);
            return std::pair{v.antes, v.despues};
        },
        [&](long long n) {
            const ResultadoConflictos c = ColocarPorConflictos(1, limite, n);
            return std::pair{c.antes, c.despues};
        },
    };
    const char* nombres[] = {"de una en una", "por partes", "con choques"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(nombres[k]);
        empezar(); // clears the fixed mark too
        EXPECT_EQ(ediciones[k](1000), std::pair(1, 0));
        EXPECT_EQ(ListaSesiones[sr].posicion, 0);
        EXPECT_EQ(ListaSesiones[sx].posicion, 2);
        EXPECT_GT(ListaSesiones[sy].posicion, 2);
        EXPECT_EQ(SesionesSinColocar(), 0);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});

        empezar();
        ListaSesiones[sx].estado |= ESTADO_FIJA;
        EXPECT_EQ(ediciones[k](200), std::pair(1, 1));
        EXPECT_LT(ListaSesiones[sr].posicion, 0);
        EXPECT_EQ(ListaSesiones[sx].posicion, 0);
        EXPECT_EQ(ListaSesiones[sy].posicion, 2);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    }
}

// Two sessions that can only stand in the same cell: the part is placed
// back with the other one out, never with both.
TEST_F(Generacion, LasVecindadesCambianUnaSesionFueraPorOtra) {
    const int r = LineaGen("R", "G", "T1", "1");
    const int x = LineaGen("X", "G", "T2", "1");
    LineaGen("Y", "G", "T3", "2");
    for (int l : {r, x}) {
        SoloEn(l, 0, 2); // the first period on Monday only
    }
    Potencia = 1;
    GenerarTodas();
    auto sesion = [](int linea) {
        for (int i = 0; i <= UltimaSesion; ++i)
            if (ListaSesiones[i].linea == linea) return i;
        return -1;
    };
    const int sr = sesion(r), sx = sesion(x);
    ASSERT_EQ(SesionesSinColocar(), 1);

    const ResultadoVecindades v =
        ColocarPorVecindades(1, std::chrono::steady_clock::now() + std::chrono::seconds(30), 200);
    EXPECT_EQ(v.antes, 1);
    EXPECT_EQ(v.despues, 1);
    EXPECT_GT(v.cambios, 0);
    EXPECT_NE(ListaSesiones[sr].posicion < 0, ListaSesiones[sx].posicion < 0);
    EXPECT_EQ(SesionesSinColocar(), 1);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// What stands in the way is another group's session of the same teacher:
// the part reaches it through the teacher alone.
TEST_F(Generacion, LasVecindadesLevantanLaSesionDelMismoProfesor) {
    const int r = LineaGen("R", "G1", "T1", "1");
    const int x = LineaGen("X", "G2", "T1", "1");
    SoloEn(r, 0, 2); // the first period on Monday only
    Potencia = 1;
    GenerarTodas();
    const int sr = PrimeraDeLinea(r), sx = PrimeraDeLinea(x);
    ASSERT_GE(sr, 0);
    ASSERT_GE(sx, 0);
    QuitarCadena(sr);
    QuitarCadena(sx);
    PonerCadena(sx, 0);
    ASSERT_EQ(SesionesSinColocar(), 1);

    const ResultadoVecindades v =
        ColocarPorVecindades(1, std::chrono::steady_clock::now() + std::chrono::seconds(30), 200);
    EXPECT_EQ(v.despues, 0);
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_GT(ListaSesiones[sx].posicion, 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// An option block of LargoLevantable + 1 groups stands at the only place
// (the first period on Monday) of session R of its first group; its other
// place is the second period, where `trabadas` sessions of its other groups
// can only stand.
struct BloqueQueEstorba {
    int sb = -1, sr = -1;
    std::vector<int> trabadas; // their sessions
};

BloqueQueEstorba PrepararBloqueQueEstorba(bool fijo, int trabadas) {
    GeneracionVacia(5, 6);
    const int bloque = BloqueDelLunes("OP", "P", 1);
    const int r = LineaGen("R", "G0", "T", "1");
    SoloEn(r, 0, 2);
    std::vector<int> lineas;
    for (int k = 1; k <= trabadas; ++k) {
        const std::string n = std::to_string(k);
        lineas.push_back(LineaGen(("S" + n).c_str(), ("G" + n).c_str(), ("T" + n).c_str(), "1"));
        SoloEn(lineas.back(), 2, 2);
    }
    Potencia = 1;
    GenerarTodas();
    BloqueQueEstorba b;
    b.sb = PrimeraDeLinea(bloque);
    b.sr = PrimeraDeLinea(r);
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion >= 0) QuitarCadena(i);
    PonerCadena(b.sb, 0);
    for (int l : lineas) {
        b.trabadas.push_back(PrimeraDeLinea(l));
        PonerCadena(b.trabadas.back(), 2);
    }
    if (fijo) RecorrerCadena(b.sb, [](int m) { ListaSesiones[m].estado |= ESTADO_FIJA; });
    return b;
}

// The block cannot be lifted by the parts: once they place no more, it moves
// to its other place and the session goes where it stood; the search that
// lets rings clash moves it with the short rings in one arrangement. A fixed
// block stays; a move that leaves more sessions out is taken back, and a
// week no search can better is given back as it was.
TEST_F(Generacion, LasEdicionesMuevenElBloqueQueEstorba) {
    struct Caso {
        const char* nombre;
        bool fijo;
        int trabadas;
        long long bloques; // moved by the parts
        int fuera, posicionBloque;
    };
    const Caso casos[] = {{"se mueve", false, 0, 1, 0, 2}, {"fijo", true, 0, 0, 1, 0}, {"peor", false, 2, 1, 1, 0}};
    for (const bool choques : {false, true})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(choques ? "con choques, " : "por partes, ") + c.nombre);
            const BloqueQueEstorba b = PrepararBloqueQueEstorba(c.fijo, c.trabadas);
            ASSERT_GE(b.sr, 0);
            ASSERT_GE(b.sb, 0);
            ASSERT_EQ(LargoCadena(b.sb), LargoLevantable + 1);
            ASSERT_EQ(SesionesSinColocar(), 1);

            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            if (choques) {
                const ResultadoConflictos r = ColocarPorConflictos(1, limite, 2000);
                EXPECT_EQ(r.antes, 1);
                EXPECT_EQ(r.despues, c.fuera);
                EXPECT_EQ(r.choquesMin, c.fuera);
            } else {
                const ResultadoVecindades v = ColocarPorVecindades(1, limite, 200);
                EXPECT_EQ(v.bloques, c.bloques);
                EXPECT_EQ(v.despues, c.fuera);
            }
            EXPECT_EQ(SesionesSinColocar(), c.fuera);
            EXPECT_EQ(ListaSesiones[b.sb].posicion, c.posicionBloque);
            EXPECT_EQ(ListaSesiones[b.sr].posicion, c.fuera == 0 ? 0 : -1);
            for (int s : b.trabadas)
                EXPECT_EQ(ListaSesiones[s].posicion, 2);
            EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        }
}

// Two option blocks, A standing in the first period on Monday and B in the
// second, and a session R of A's first group that may only stand in the
// first. B's groups are A's, or from `grupoB` on A's second group (all of
// A's but the first, and one more). A may stand in the first two periods, B
// in the first two or, from `desdeB`, in the second and third.
struct DosBloques {
    int sa = -1, sb = -1, sr = -1;
};

DosBloques PrepararDosBloques(int desdeB, int grupoB) {
    GeneracionVacia(5, 6);
    const int bloques[2] = {BloqueDelLunes("OP", "P", 1), BloqueDelLunes("OQ", "Q", 2, desdeB, grupoB)};
    const int r = LineaGen("R", "G0", "T", "1");
    SoloEn(r, 0, 2);
    Potencia = 1;
    GenerarTodas();
    DosBloques d;
    d.sa = PrimeraDeLinea(bloques[0]);
    d.sb = PrimeraDeLinea(bloques[1]);
    d.sr = PrimeraDeLinea(r);
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion >= 0) QuitarCadena(i);
    if (d.sa >= 0) PonerCadena(d.sa, 0);
    if (d.sb >= 0) PonerCadena(d.sb, 2);
    return d;
}

// "entre sí": each block's one other place is where the other stands. The
// search with clashes spends no run on a place where one block alone clashes
// with the other (no move of a short ring mends that), nor on a block's own
// place; the two moved together, their groups the same, leave R's clash:
// one run in each of the six rounds. "se cruzan": B is not of R's group,
// and only the two moved together place R. "deja sitio": B's other place is
// the third period; A cannot move while B stands where it would go, and B's
// move alone mends nothing: the two moved together place R in one run.
TEST_F(Generacion, LaBusquedaConChoquesYDosBloques) {
    struct Caso {
        const char* nombre;
        int desdeB, grupoB;
        long long bloques; // places run
        int choques, posA, posB, posR;
    };
    const Caso casos[] = {{"entre s\xc3\xad", 0, 0, 6, 1, 0, 2, -1},
                          {"se cruzan", 0, 1, 1, 0, 2, 0, 0},
                          {"deja sitio", 2, 0, 1, 0, 2, 4, 0}};
    for (const std::uint64_t semilla : {1, 2, 3, 4})
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(caso.nombre) + ", semilla " + std::to_string(semilla));
            const DosBloques d = PrepararDosBloques(caso.desdeB, caso.grupoB);
            ASSERT_GE(d.sa, 0);
            ASSERT_GE(d.sb, 0);
            ASSERT_GE(d.sr, 0);
            ASSERT_EQ(LargoCadena(d.sa), LargoLevantable + 1);
            ASSERT_EQ(LargoCadena(d.sb), LargoLevantable + 1);
            ASSERT_TRUE(Entera(d.sa));
            ASSERT_TRUE(Entera(d.sb));
            ASSERT_EQ(SesionesSinColocar(), 1);

            const ResultadoConflictos c =
                ColocarPorConflictos(semilla, std::chrono::steady_clock::now() + std::chrono::seconds(30), 2000);
            EXPECT_EQ(c.bloques, caso.bloques);
            EXPECT_EQ(c.choquesMin, caso.choques);
            EXPECT_EQ(c.despues, caso.choques);
            EXPECT_EQ(ListaSesiones[d.sa].posicion, caso.posA);
            EXPECT_EQ(ListaSesiones[d.sb].posicion, caso.posB);
            EXPECT_EQ(ListaSesiones[d.sr].posicion, caso.posR);
            EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        }
}

// R may stand in the first period on Monday, where block A stands. A's
// other place clashes at once with three short lessons that can go
// elsewhere; block C, of other groups, clashes with nothing at its other
// place and so would come first. "estorba": R has no other place; with one
// clash left, the block in R's way is moved first. "deja libre": R may also
// stand in the third period, where C has R's teacher and a short lesson S,
// fixed there, has R's group; both blocks are in R's way, but only A's move
// frees one of R's places outright, so it comes first. One run places R.
TEST_F(Generacion, LaBusquedaConChoquesMueveAntesElBloqueQueEstorba) {
    for (const bool otroSitio : {false, true})
        for (const std::uint64_t semilla : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(otroSitio ? "deja libre" : "estorba") + ", semilla " + std::to_string(semilla));
            GeneracionVacia(5, 6);
            const int a = BloqueDelLunes("OP", "P", 1);
            const int c = BloqueDelLunes("OQ", "Q", 2, 2, 50);
            const int r = LineaGen("R", "G0", otroSitio ? "Q0" : "T", "1");
            SoloEn(r, 0, 2);
            int fija = -1;
            if (otroSitio) {
                Marcar(ListaAsignaturas[r].CUAD, 4, 2, '.');
                fija = LineaGen("S", "G0", "TS", "1");
                SoloEn(fija, 4, 2);
            }
            std::vector<int> cortas;
            for (int k = 1; k <= 3; ++k) {
                const std::string n = std::to_string(k);
                cortas.push_back(LineaGen(("S" + n).c_str(), ("G" + n).c_str(), ("TS" + n).c_str(), "1"));
            }
            Potencia = 1;
            GenerarTodas();
            const int sa = PrimeraDeLinea(a), sc = PrimeraDeLinea(c), sr = PrimeraDeLinea(r);
            const int ss = fija >= 0 ? PrimeraDeLinea(fija) : -1;
            ASSERT_GE(sa, 0);
            ASSERT_GE(sc, 0);
            ASSERT_GE(sr, 0);
            ASSERT_EQ(ss >= 0, otroSitio);
            for (int i = 0; i <= UltimaSesion; ++i)
                if (ListaSesiones[i].posicion >= 0) QuitarCadena(i);
            PonerCadena(sa, 0);
            PonerCadena(sc, 4);
            if (ss >= 0) PonerCadena(ss, 4);
            for (int l : cortas)
                PonerCadena(PrimeraDeLinea(l), 2);
            ASSERT_TRUE(Entera(sa));
            ASSERT_TRUE(Entera(sc));
            ASSERT_EQ(SesionesSinColocar(), 1);

            const ResultadoConflictos res =
                ColocarPorConflictos(semilla, std::chrono::steady_clock::now() + std::chrono::seconds(30), 2000);
            EXPECT_EQ(res.bloques, 1);
            EXPECT_EQ(res.despues, 0);
            EXPECT_EQ(ListaSesiones[sa].posicion, 2);
            EXPECT_EQ(ListaSesiones[sc].posicion, 4);
            EXPECT_EQ(ListaSesiones[sr].posicion, 0);
            if (ss >= 0) EXPECT_EQ(ListaSesiones[ss].posicion, 4);
            EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        }
}

// A run of 80 steps' patience (stretches of 10). Its best at the start,
// then the clashes spread to 300 and fall back by a fifth per stretch to 31:
// a block's run goes on while they fall, and ends 80 steps after the last
// stretch that fell by a tenth; as plain patience it ends at 80. Clashes that
// stand, falling by less than a tenth per stretch, do not hold a run. A fall
// from 100,000 (36 stretches) holds it only through its first 320 steps.
TEST(Paciencia, UnaCorridaDeBloqueSigueMientrasBajanSusChoques) {
    auto desde = [](double alto) {
        return [alto](long long k) {
            return k == 0 ? 30 : std::max(31, static_cast<int>(alto * std::pow(0.8, static_cast<double>(k / 10))));
        };
    };
    auto quieta = [](long long k) { return k == 0 ? 30 : (k / 10) % 2 ? 37 : 40; };
    const struct {
        bool bajada;
        std::function<int(long long)> choques;
        long long pasos;
    } casos[] = {{false, desde(300), 80}, {true, desde(300), 189}, {true, quieta, 80}, {true, desde(100000), 399}};
    for (const auto& c : casos) {
        Paciencia paciencia(80, c.bajada);
        int mejor = INT_MAX;
        long long k = 0;
        for (; k < 1000 && !paciencia.Agotada(); ++k) {
            const int n = c.choques(k);
            paciencia.Paso(n, n < mejor);
            mejor = std::min(mejor, n);
        }
        EXPECT_EQ(k, c.pasos) << "bajada " << c.bajada;
    }
}

// R can only stand where X stands, X's other place is Y's, Y's other place
// is Z's: no move of one ring or exchange of two lowers the clash, so the
// first step of the search only weighs it. The chain that follows moves X,
// Y and Z at once, and the search ends there.
TEST_F(Generacion, LaBusquedaConChoquesMueveUnaCadenaDeAnillos) {
    const int r = LineaGen("R", "G", "T1", "1");
    const int x = LineaGen("X", "G", "T2", "1");
    const int y = LineaGen("Y", "G", "T3", "1");
    const int z = LineaGen("Z", "G", "T4", "1");
    SoloEn(r, 0, 2); // the first period on Monday
    SoloEn(x, 0, 4); // the first two
    SoloEn(y, 2, 4); // the second and third
    Potencia = 1;
    GenerarTodas();
    const int sr = PrimeraDeLinea(r), sx = PrimeraDeLinea(x), sy = PrimeraDeLinea(y), sz = PrimeraDeLinea(z);
    for (int s : {sr, sx, sy, sz}) {
        ASSERT_GE(s, 0);
        QuitarCadena(s);
    }
    PonerCadena(sx, 0);
    PonerCadena(sy, 2);
    PonerCadena(sz, 4);
    ASSERT_EQ(SesionesSinColocar(), 1);

    const ResultadoConflictos c =
        ColocarPorConflictos(1, std::chrono::steady_clock::now() + std::chrono::seconds(30), 1);
    EXPECT_EQ(c.pasos, 1);
    EXPECT_EQ(c.cadenas, 1);
    EXPECT_EQ(c.choquesMin, 0);
    EXPECT_EQ(c.despues, 0);
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(ListaSesiones[sx].posicion, 2);
    EXPECT_EQ(ListaSesiones[sy].posicion, 4);
    EXPECT_GT(ListaSesiones[sz].posicion, 4);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// An edit that lifts a two-period lesson moves it to another day in the
// same edit: one edit places the session the lesson stood in the way of,
// where lifting alone would leave the lesson's two periods out.
TEST_F(Generacion, UnaEdicionMueveLaClaseDobleQueLevanta) {
    const int x = LineaGen("X", "G", "T1", "1");
    const int y = LineaGen("Y", "G", "T2", "2");
    SoloEn(x, 0, 2); // X: first period on Monday only
    Potencia = 1;
    GenerarTodas();
    int sx = -1, sy = -1;
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].linea == x) sx = i;
        if (ListaSesiones[i].linea == y && sy < 0) sy = PrimeraDeCadena(i);
    }
    ASSERT_GE(sx, 0);
    ASSERT_GE(sy, 0);
    ASSERT_EQ(LargoCadena(sy), 2);
    QuitarCadena(sx);
    QuitarCadena(sy);
    PonerCadena(sy, 0);
    ASSERT_EQ(ListaSesiones[sy].posicion, 0);

    const ResultadoDesalojos d = ColocarPorDesalojos(1, std::chrono::steady_clock::now() + std::chrono::seconds(30), 1);
    EXPECT_EQ(d.ediciones, 1);
    EXPECT_EQ(d.despues, 0);
    EXPECT_EQ(ListaSesiones[sx].posicion, 0);
    EXPECT_GE(ListaSesiones[sy].posicion, MediasDia());
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Generacion, UnaEdicionNoVuelveAPonerLaClaseDobleQueSigueEnSuSitio) {
    // U may use A1 or A2 and keeps the room its last evaluation chose: the
    // edit is chosen with A1 (lifting Y, which can move to another day) and
    // evaluated again with A2 (lifting Z, as large). Y then still stands.
    const int u = LineaGen("U", "GU", "TU", "1", "A1");
    CopiarTexto(ListaAsignaturas[u].AULA1, "A2");
    Marcar(ListaAsignaturas[u].CUAD, 0, FranjasPorMarco, 'z');
    Marcar(ListaAsignaturas[u].CUAD, 0, 6, 'o'); // the first three periods on Monday, in order
    const int y = LineaGen("Y", "GY", "TY", "2", "A1");
    const int z = LineaGen("Z", "GZ", "TZ", "2", "A2");
    const int f = LineaGen("F", "GU", "TF", "1");         // fixed, in U's way at the second period
    const int v = LineaGen("V", "GU", "TV", "1");         // in U's way at the third
    const int f1 = LineaGen("F1", "GF", "TG", "1", "A1"); // fixed, A1 at the third
    Potencia = 1;
    GenerarTodas();
    const auto sesion = PrimeraDeLinea;
    const int su = sesion(u), sy = sesion(y), sz = sesion(z), sf = sesion(f), sv = sesion(v), sf1 = sesion(f1);
    for (int s : {su, sy, sz, sf, sv, sf1}) {
        ASSERT_GE(s, 0);
        QuitarCadena(s);
    }
    ASSERT_EQ(ListaSesiones[su].aula, VARIOS);
    PonerCadena(sy, 0);
    PonerCadena(sz, 0);
    PonerCadena(sf, 2);
    PonerCadena(sv, 4);
    PonerCadena(sf1, 4);
    for (int s : {sy, sz, sf, sv, sf1})
        ASSERT_GE(ListaSesiones[s].posicion, 0);
    ListaSesiones[sf].estado |= ESTADO_FIJA;
    ListaSesiones[sf1].estado |= ESTADO_FIJA;
    ListaSesiones[su].aulaElegida = AulaEfectiva(ListaSesiones[sy]);

    const ResultadoDesalojos d =
        ColocarPorDesalojos(1, std::chrono::steady_clock::now() + std::chrono::seconds(30), 20);
    EXPECT_LE(d.despues, d.antes);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}
