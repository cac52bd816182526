#include "checks/asignaclav.h"
#include "checks/asigprofsesion.h"
#include "checks/paragen.h"
#include "engine/conductores.h"
#include "engine/generacion.h"
#include "engine/incidencias.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/puertageneracion.h"
#include "engine/regenerar.h"
#include "fixtures/modelo_prueba.h"
#include "generacion/estorbos.h"
#include "generacion_prueba.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "solution/disgregar.h"
#include "motor_prueba.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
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
    GenerarOperacion(Operacion::PonerTodas);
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
    OpcionesMotor.salvarRespaldo = [&](const std::string& ruta) {
        copias.push_back(ruta);
        DatosModificados = SolucionModificada = 0; // as a save does
        return true;
    };
    NombreRespaldo = "COPIA";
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
    // The end says how it ended: every session placed.
    const std::string n = std::to_string(ContarSesiones().total);
    EXPECT_EQ(VistaActual().texto,
              " \n* * *   F I N   * * * \nSesiones colocadas: " + n + "   Sin colocar: 0   Total: " + n);
    EXPECT_TRUE(VistaActual().verSalir);
    EXPECT_FALSE(GeneracionEnCurso());
}

TEST_F(Generacion, OperacionesQueContinuanUnaSolucion) {
    struct Caso {
        Operacion operacion;
        bool recolocaTodas; // every lifted session must come back
    };
    const Caso casos[] = {
        {Operacion::PonerNoColocadas, true}, {Operacion::MoverNoCondic, false}, {Operacion::Optimizar, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(NombreOperacion(c.operacion));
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
        if (c.operacion == Operacion::Optimizar) {
            EXPECT_EQ(CicloActual, 3);
        }
    }
}

// "Optimizar" with the prohibitions respected: a teacher forbidden on two of
// three days keeps a gap on the free day, which a move onto a forbidden day
// would close. The combinations weigh prohibited cells against gaps, but a
// condition the user set to be respected is no weight: nothing goes there.
TEST_F(Generacion, OptimizarRespetaLasProhibiciones) {
    GeneracionVacia(3, 3);
    LineaGen("A1", "G1", "P", "1");
    LineaGen("A2", "G2", "P", "1");
    const int p = 0;
    ASSERT_STREQ(ListaProfesores[p].ABREV, "P");
    Marcar(ListaProfesores[p].CUAD, 6, 12, 'x');
    // The middle period of the free day is nobody's: P's two classes stand apart.
    for (int g = 0; g < 2; ++g)
        Marcar(ListaGrupos[g].CUAD, 2, 2, 'z');
    RespetarProhib = 1;
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    auto enDiasProhibidos = [] {
        int n = 0;
        for (int i = 0; i <= UltimaSesion; ++i)
            if (ListaSesiones[i].linea >= 0 && ListaSesiones[i].posicion >= 6) ++n;
        return n;
    };
    ASSERT_EQ(enDiasProhibidos(), 0);
    TipoGeneracion = 1;
    ModoCombinaciones = 1;
    MaxCombinaciones = LimiteCombinaciones = 20;
    NumCiclos = 2;
    GenerarOperacion(Operacion::Optimizar);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(enDiasProhibidos(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Generacion, PonerDesplazadasYMoverMarcadasSeLimitanASusSesiones) {
    EscuelaFactible(4, 60);
    int copias = 0;
    OpcionesMotor.salvarRespaldo = [&](const std::string&) { return ++copias > 0; };
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    const int a = UltimaSesion / 2, b = 0;
    ASSERT_FALSE(EnMismaCadena(a, b));
    QuitarCadena(a);
    QuitarCadena(b);
    // An empty list places nothing, saves no copy and leaves the window open.
    copias = 0;
    GenerarOperacion(Operacion::PonerDesplazadas);
    EXPECT_EQ(copias, 0);
    EXPECT_FALSE(EjecucionCerrada());
    EXPECT_LT(ListaSesiones[a].posicion, 0);
    SesionesDesplazadas[0] = a;
    InterfazDePrueba().Esperar("Sesiones desplazadas: 1. Colocadas de nuevo: 1. Sin colocar: 0.");
    GenerarOperacion(Operacion::PonerDesplazadas);
    EXPECT_GE(ListaSesiones[a].posicion, 0);
    EXPECT_LT(ListaSesiones[b].posicion, 0);
    EXPECT_EQ(copias, 1);
    EXPECT_TRUE(EjecucionCerrada());

    // A marked ring is moved away from where it stood; nothing else moves.
    GenerarOperacion(Operacion::PonerNoColocadas);
    ASSERT_EQ(SesionesSinColocar(), 0);
    std::vector<int> antes;
    for (int i = 0; i <= UltimaSesion; ++i)
        antes.push_back(ListaSesiones[i].posicion);
    ListaSesiones[a].estado |= ESTADO_MARCADA;
    GenerarOperacion(Operacion::MoverMarcadas);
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
void AbrirVentana(Operacion operacion) {
    OperacionGeneracion = operacion;
    ReiniciarCachesGeneracion();
    PrimerArranque = 1;
    AbrirEjecucion();
}
// The worker's run ended and joined, within the bound of a whole run.
void Esperar() {
    EsperarSinEventos([] { return !HiloColocacion || !HiloColocacion->Activo(); }, "the worker to end its run",
                      SegundosEsperaLarga);
    if (HiloColocacion) HiloColocacion->WaitFor();
}

TEST_F(Generacion, ParadaYSaltoSurtenEfectoEnUnAnillo) {
    EscuelaFactible(5, 60);
    OpcionesMotor.reloj = [] {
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
        AbrirVentana(Operacion::PonerTodas);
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
            // The window says that the user stopped the run and what stands,
            // not that the engine failed the ring in hand; it offers to go on or leave.
            const VistaGeneracion v = VistaActual();
            const std::string sin = std::to_string(UltimaSesion + 1 - 3);
            EXPECT_EQ(v.texto, "*\n* GENERACI\xD3N PARADA POR EL USUARIO *\n*\nSesiones colocadas: 3   Sin colocar: " +
                                   sin + "   Total: " + std::to_string(UltimaSesion + 1));
            EXPECT_EQ(v.sinColocar, std::to_string(UltimaSesion + 1 - 3));
            EXPECT_TRUE(v.verGenerar && v.verSalir && !v.verParar);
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
    OpcionesMotor.reloj = nullptr;
}

class PuertaCondiciones : public PuertaGeneracion {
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
    PuertaCondiciones puerta;
    InstalarPuertaGeneracion(&puerta);
    bool botonConHilo = false;
    OpcionesMotor.reloj = [&] {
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
    AbrirVentana(Operacion::PonerTodas);
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    PreguntarComprobar = 1;
    PulsarGenerar();
    Esperar();
    OpcionesMotor.reloj = nullptr;
    EXPECT_GE(lecturas, 5);
    EXPECT_FALSE(botonConHilo);
    EXPECT_EQ(puerta.dialogos, 0);
    EXPECT_EQ(Potencia, 2);
    // Once the worker has stopped the dialog opens.
    MostrarProgreso(SesionEnCurso);
    EXPECT_TRUE(VistaActual().verCondiciones);
    PulsarCondiciones();
    EXPECT_EQ(puerta.dialogos, 1);
    CerrarEjecucion();
    TerminarCachesGeneracion();
    InstalarPuertaGeneracion(nullptr);
}

TEST_F(Generacion, LosBotonesNoEsperanAUnHiloQueSigue) {
    // The worker's requests to the user wait for the GUI thread: a button
    // that joined a worker still running ("&Generar" and "&Salir" show as
    // soon as "&Parar" is pressed, and a review pass goes on after it)
    // would wait for a worker that waits for it. Here the worker is held
    // at a ring while the GUI thread presses the buttons, however long a
    // busy machine takes to press them (a button that joined it would hold
    // the test until the worker's bound ends it).
    EscuelaFactible(5, 60);
    std::atomic<bool> retenido{false}, soltar{false};
    OpcionesMotor.reloj = [&] {
        if (++lecturas == 5) {
            retenido = true;
            EsperarSinEventos([&] { return soltar.load(); }, "the test to let the held worker go on");
            retenido = false;
        }
        return AhoraSegundos();
    };
    lecturas = 0;
    SolucionModificada = 0;
    AbrirVentana(Operacion::PonerTodas);
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    PreguntarComprobar = 1;
    PulsarGenerar();
    EsperarSinEventos([&] { return retenido.load(); }, "the worker held at its fifth clock reading");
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
    OpcionesMotor.reloj = nullptr;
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
    GenerarOperacion(Operacion::PonerNoColocadas);
    EXPECT_GT(UltimaSesion, 20);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

TEST_F(Generacion, SinAsignaturasOConErroresNoHayEjecucion) {
    InterfazDePrueba().Esperar("No hay asignaturas para colocar.");
    GenerarOperacion(Operacion::PonerTodas);
    EXPECT_EQ(HiloColocacion, nullptr);

    LineaGen("MAT", "1A", "P1", "11");
    OpcionesMotor.comprobarDatos = [] { return 1; };
    GenerarOperacion(Operacion::PonerTodas);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(HaySolucion, 0);
}

TEST_F(Generacion, UnNombreDesconocidoRegeneraYNoEjecutaNada) {
    EscuelaFactible(3, 50);
    GenerarTodas();
    ASSERT_EQ(SesionesSinColocar(), 0);
    LevantarAlgunas();
    const int sinColocar = SesionesSinColocar();
    GenerarOperacion(Operacion::Ninguna);
    EXPECT_EQ(SesionesSinColocar(), sinColocar);
    EXPECT_FALSE(EjecucionCerrada());
}

TEST_F(Generacion, SesionSueltaSinSesionEditadaAvisaYPara) {
    EscuelaFactible(3, 50);
    GenerarTodas();
    SesionEditada = -1;
    InterfazDePrueba().Esperar("No hay sesi\xc3\xb3n editada");
    GenerarOperacion(Operacion::MoverEditada);
    EXPECT_EQ(GeneracionParada, 1);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    // A placed session cannot be placed again; an unplaced one cannot be moved.
    SesionEditada = 0;
    InterfazDePrueba().Esperar("ya est\xc3\xa1 colocada");
    GenerarOperacion(Operacion::PonerEditada);
    QuitarCadena(0);
    SesionEditada = SesionActual = 0;
    InterfazDePrueba().Esperar("no est\xc3\xa1 colocada");
    GenerarOperacion(Operacion::MoverActual);
    // "PonerEditada" puts it back and the window closes by itself. (Every
    // regeneration forgets the edited session.)
    EXPECT_EQ(SesionEditada, -1);
    SesionEditada = 0;
    GenerarOperacion(Operacion::PonerEditada);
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

class PuertaRevision : public PuertaGeneracion {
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
        PuertaRevision revision;
        revision.respuesta = c.respuesta;
        InstalarPuertaGeneracion(&revision);
        GenerarOperacion(Operacion::PonerNoColocadas);
        InstalarPuertaGeneracion(nullptr);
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
    GenerarOperacion(Operacion::PonerTodas);
    EXPECT_EQ(SesionesSinColocar(), 1);
    for (int i = 0; i <= UltimaSesion; ++i) {
        if (ListaSesiones[i].posicion < 0) {
            EXPECT_EQ(ListaSesiones[i].linea, sinProfesor);
        }
    }
    const int total = ContarSesiones().total;
    EXPECT_EQ(VistaActual().texto, " \n* * *   F I N   * * * \nSesiones colocadas: " + std::to_string(total - 1) +
                                       "   Sin colocar: 1   Total: " + std::to_string(total));
}

double relojPrueba = 0;

TEST_F(Generacion, ElTemporizadorSaltaPorTiempoYReanudaTrasLaPausa) {
    OpcionesMotor.reloj = [] { return relojPrueba; };
    OperacionGeneracion = Operacion::Ninguna; // no driver: a resume starts no worker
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
    OpcionesMotor.reloj = nullptr;
}

TEST_F(Generacion, LaPantallaMuestraElPasoLasCondicionesYLosBotones) {
    LineaGen("MAT", "1A", "P1", "1");
    ListaSesiones[0].linea = 0;
    UltimaSesion = 0;
    OperacionGeneracion = Operacion::PonerTodas;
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

// A new run window starts empty: the end of the last run (another
// operation, maybe another document) is not shown under its counts.
TEST_F(Generacion, UnaVentanaNuevaEmpiezaVacia) {
    LineaGen("MAT", "1A", "P1", "1");
    ListaSesiones[0].linea = 0;
    UltimaSesion = 0;
    VistaGeneracion anterior;
    anterior.texto = "* GENERACI\xD3N PARADA POR EL USUARIO *\nSesiones colocadas: 459";
    anterior.actual = "459";
    anterior.combinaciones = anterior.cicloActual = anterior.profundidad = "7";
    anterior.pond = anterior.alter = anterior.contig = anterior.prefer = anterior.prohib = "S";
    PublicarVista(anterior);
    AbrirVentana(Operacion::PonerTodas);
    const VistaGeneracion v = VistaActual();
    EXPECT_EQ(v.texto, "");
    EXPECT_EQ(v.actual + v.combinaciones + v.cicloActual + v.profundidad, "");
    EXPECT_EQ(v.pond + v.alter + v.contig + v.prefer + v.prohib, "");
    EXPECT_EQ(v.total, "1");
    EXPECT_TRUE(v.verGenerar);
}

// A run shorter than one progress tick still ends with the counts of the
// sessions it built, not those shown before it started.
TEST_F(Generacion, ElFinMuestraElTotalDeLasSesionesConstruidas) {
    LineaGen("MAT", "1A", "P1", "1");
    ListaSesiones[0].linea = 0;
    ListaSesiones[0].posicion = -1;
    UltimaSesion = 0;
    OperacionGeneracion = Operacion::PonerTodas;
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
    // Groups and lines complete, so that the checks find only the fault made
    // here: the first line's teacher is unknown.
    static void ProfesorDesconocido() {
        for (int g = 0; g < NumGrupos; ++g) {
            CopiarTexto(ListaGrupos[g].NIVEL, "ESO");
            CopiarTexto(ListaGrupos[g].CURSO, "1");
            CopiarTexto(ListaGrupos[g].GRUPO, std::to_string(g).c_str());
        }
        for (int l = 0; l < NumAsignaturas; ++l)
            ListaAsignaturas[l].TIPO = ' ';
        ComprobacionActiva = 1; // the checks the data-entry window switches on
        CopiarTexto(ListaAsignaturas[0].PROF, "XX");
        ClavesPendientes = 1;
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
        if (ListaSesiones[m].columna == ListaSesiones[0].columna) {
            EXPECT_EQ(ListaSesiones[m].posicion, posicion);
        }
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

// Two one-period lines standing at one time, then a change of data that
// makes them clash (one group or one teacher): the regeneration after it
// lifts one of the two.
TEST_F(Generacion, UnChoqueTrasUnCambioDeDatosSeVeEnLaRegeneracion) {
    for (const bool grupo : {true, false}) {
        SCOPED_TRACE(grupo ? "grupo" : "profesor");
        LiberarGeneracion();
        GeneracionVacia(5, 6);
        LineaGen("MA", "GA", "PA", "1");
        const int b = LineaGen("MB", "GB", "PB", "1");
        GenerarTodas();
        ASSERT_EQ(SesionesSinColocar(), 0);
        // Both at one time, as the stored solution.
        QuitarCadena(0);
        QuitarCadena(1);
        PonerCadena(0, 3);
        PonerCadena(1, 3);
        ASSERT_EQ(SesionesSinColocar(), 0);
        CopiarTexto(grupo ? ListaAsignaturas[b].GRUP : ListaAsignaturas[b].PROF, grupo ? "GA" : "PA");
        ClavesPendientes = 1;
        InterfazDePrueba().Esperar("Se han quitado algunas sesiones");
        ASSERT_EQ(Regenerar(), 1);
        EXPECT_EQ(SesionesSinColocar(), 1);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    }
}

TEST_F(Regeneracion, SinCambiosTodoVuelveASuSitio) {
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    EXPECT_EQ(SesionesAlDia, 1);
}

// The sessions of a new line, or one more session of a line, were never
// placed: nothing was taken out, and no message says so.
TEST_F(Regeneracion, UnaLineaNuevaQuedaSinColocarYNoSeDaPorQuitada) {
    const int nueva = LineaGen("NUE", "G0", "P9", "11");
    int linea = -1;
    for (int l = 0; l < NumAsignaturas && linea < 0; ++l)
        if (l != nueva && std::strlen(ListaAsignaturas[l].SESI) < static_cast<std::size_t>(nDias)) linea = l;
    ASSERT_GE(linea, 0);
    const std::string sesiones = std::string(ListaAsignaturas[linea].SESI) + "1";
    CopiarTexto(ListaAsignaturas[linea].SESI, sesiones.c_str());
    CopiarTexto(ListaAsignaturas[linea].NHORAS, std::to_string(sesiones.size()).c_str());
    ClavesPendientes = 1;
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_EQ(SesionesSinColocar(), 3);
    EXPECT_TRUE(SesionesQuitadasRegeneracion.empty());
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
    RegAsignatura& a = ListaAsignaturas[0];
    const std::string profesor = a.PROF;
    ProfesorDesconocido();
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

// The data-entry window the checks bring to the front, counted.
// A regeneration numbers the sessions anew: each session of before becomes
// one rebuilt session of its line, standing where it stood or unplaced as it
// was, never one that another became. With no change the numbers stay; they
// move when the line built first loses its sessions, a line's teacher
// changes (its rings pair in the second pass), or a block split into parts.
TEST_F(Generacion, CadaSesionPasaAUnaDeSuLineaAlRegenerar) {
    struct Caso {
        const char* nombre;
        std::function<void(int bloque)> cambio;
        bool mismosNumeros;
    };
    int vaciada = -1;
    const Caso casos[] = {
        {"sin cambios", [](int) {}, true},
        {"la primera linea sin sesiones",
         [&vaciada](int) {
             vaciada = ListaSesiones[0].linea;
             CopiarTexto(ListaAsignaturas[vaciada].SESI, "");
             CopiarTexto(ListaAsignaturas[vaciada].NHORAS, "0");
         },
         false},
        {"otro profesor",
         [](int) {
             for (int l = 0; l < NumAsignaturas; ++l) {
                 int sinColocar = 0;
                 for (int i = 0; i <= UltimaSesion; ++i)
                     sinColocar += ListaSesiones[i].linea == l && ListaSesiones[i].posicion < 0;
                 if (sinColocar < 2) continue;
                 LineaGen("NUEVA", "GN", "PN", "1"); // brings the teacher PN
                 CopiarTexto(ListaAsignaturas[l].PROF, "PN");
                 return;
             }
             FAIL() << "no line with two unplaced sessions";
         },
         false},
        {"un bloque disgregado",
         [](int bloque) {
             DisgregarSesion(bloque);
             QuitarCadena(ListaSesiones[bloque].siguiente == bloque ? bloque + 1 : bloque);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LiberarGeneracion();
        GeneracionVacia(5, 6);
        EscuelaFactible(4, 60);
        const int lineaBloque = LineaGen("B", "GB", "PB", "2");
        GenerarTodas();
        LevantarAlgunas();
        const int bloque = PrimeraDeLinea(lineaBloque);
        ASSERT_GE(bloque, 0);
        vaciada = -1;
        c.cambio(bloque);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<RegSesion> antes(ListaSesiones, ListaSesiones + UltimaSesion + 1);
        ClavesPendientes = 1;
        ASSERT_EQ(Regenerar(), 1);
        std::vector<char> tomada(UltimaSesion + 1, 0);
        bool mismosNumeros = true;
        for (int g = 0; g < static_cast<int>(antes.size()); ++g) {
            SCOPED_TRACE(g);
            const int s = SucesorRegeneracion(g);
            if (antes[g].linea == vaciada) {
                EXPECT_EQ(s, -1);
                continue;
            }
            ASSERT_TRUE(s >= 0 && s <= UltimaSesion) << s;
            EXPECT_FALSE(tomada[s]) << s;
            tomada[s] = 1;
            mismosNumeros = mismosNumeros && s == g;
            EXPECT_EQ(ListaSesiones[s].linea, antes[g].linea) << s;
            EXPECT_EQ(ListaSesiones[s].posicion, antes[g].posicion) << s;
            if (antes[g].disgregada) {
                EXPECT_EQ(ListaSesiones[s].columna, antes[g].columna) << s;
                EXPECT_EQ(ListaSesiones[s].siguiente, s) << "still a part of its own";
            }
        }
        EXPECT_EQ(mismosNumeros, c.mismosNumeros);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    }
}

// A run rebuilds the sessions before it starts, numbering them anew when the
// data changed since they were built (here the line built first lost its
// sessions): "Sesión actual" of "Poner" places the chosen session and names
// it, that of "Mover" moves the chosen one and names it.
TEST_F(Generacion, LaSesionElegidaEsLaMismaTrasNumerarDeNuevo) {
    struct Caso {
        Operacion operacion;
        const char* asig;
        bool colocadaAntes;
    };
    const Caso casos[] = {
        {Operacion::PonerEditada, "LEN", false},
        {Operacion::PonerEditada, "ING", false},
        {Operacion::MoverActual, "LEN", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(NombreOperacion(c.operacion) + std::string(" ") + c.asig);
        LiberarGeneracion();
        GeneracionVacia(5, 6);
        for (const char* grupo : {"G1", "G2"}) {
            LineaGen("MAT", grupo, grupo[1] == '1' ? "T1" : "T2", "1111");
            LineaGen("LEN", grupo, grupo[1] == '1' ? "T3" : "T4", "111");
            LineaGen("ING", grupo, grupo[1] == '1' ? "T5" : "T6", "11");
        }
        GenerarTodas();
        ASSERT_EQ(SesionesSinColocar(), 0);
        // The chosen session, and what is placed of its subject.
        int elegida = -1;
        for (int i = UltimaSesion; i >= 0 && elegida < 0; --i)
            if (std::string(ListaAsignaturas[ListaSesiones[i].linea].ASIG) == c.asig &&
                ListaSesiones[i].linea != ListaSesiones[0].linea)
                elegida = i;
        ASSERT_GE(elegida, 0);
        const int linea = ListaSesiones[elegida].linea;
        if (!c.colocadaAntes) QuitarCadena(elegida);
        auto colocadas = [linea] {
            int n = 0;
            for (int i = 0; i <= UltimaSesion; ++i)
                n += ListaSesiones[i].linea == linea && ListaSesiones[i].posicion >= 0;
            return n;
        };
        const int antes = colocadas();
        CopiarTexto(ListaAsignaturas[ListaSesiones[0].linea].SESI, "");
        CopiarTexto(ListaAsignaturas[ListaSesiones[0].linea].NHORAS, "0");
        ClavesPendientes = 1;
        SesionEditada = SesionActual = elegida;
        GenerarOperacion(c.operacion);
        EXPECT_EQ(colocadas(), antes + (c.colocadaAntes ? 0 : 1));
        ASSERT_FALSE(InterfazDePrueba().Estados().empty());
        const std::string estado = Utf8DeLatin1(InterfazDePrueba().Estados().back());
        const std::string nombre = std::string(c.asig) + " " + ListaAsignaturas[linea].GRUP + " ";
        EXPECT_TRUE(estado.rfind("Sesión " + nombre, 0) == 0 ||
                    estado.rfind("No se ha podido mover la sesión " + nombre, 0) == 0)
            << estado;
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    }
}

class PuertaErrores : public PuertaGeneracion {
public:
    void MostrarErroresDatos() override { ++listas; }
    int listas = 0;
};

// "Poner todas" on data its checks refuse stops before placing anything: the
// timetable and its free texts are what they were, and the errors are listed.
TEST_F(Regeneracion, PonerTodasParadaPorLasComprobacionesDevuelveElHorario) {
    ListaTextosLibres[0].franja = 2;
    CopiarTexto(ListaTextosLibres[0].lineas[0], "RECREO");
    ProfesorDesconocido();
    InterfazDePrueba().Esperar("modificada", IDNO);
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDYES);
    PuertaErrores puerta;
    InstalarPuertaGeneracion(&puerta);
    GenerarOperacion(Operacion::PonerTodas);
    InstalarPuertaGeneracion(nullptr);
    EXPECT_TRUE(EjecucionCerrada());
    EXPECT_EQ(UltimaSesion + 1, static_cast<int>(antes.size()));
    EXPECT_EQ(Conservadas(), static_cast<int>(antes.size()));
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(ListaTextosLibres[0].franja, 2);
    EXPECT_STREQ(ListaTextosLibres[0].lineas[0], "RECREO");
    EXPECT_EQ(puerta.listas, 1);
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
    GenerarOperacion(Operacion::PonerNoColocadas);
    ASSERT_LT(ListaSesiones[sr].posicion, 0);

    EXPECT_EQ(NoColocadaConSitio(), -1);
    EXPECT_EQ(NoColocadas(), std::vector<int>{sr});
    EXPECT_EQ(MarcarEstorbos(sr, 0), 1);
    EXPECT_TRUE(ListaSesiones[sx].estado & ESTADO_MARCADA);
    const auto antes = PosicionesMarcadas();
    EXPECT_EQ(antes, (std::vector<std::pair<int, int>>{{sx, 0}}));
    EXPECT_FALSE(AlgunaMovida(antes));
    GenerarOperacion(Operacion::MoverMarcadas);
    DesmarcarTodas();
    EXPECT_GT(ListaSesiones[sx].posicion, 0);
    EXPECT_TRUE(AlgunaMovida(antes));
    // Its place is free now: the session is placed by itself.
    SesionEditada = NoColocadaConSitio();
    EXPECT_EQ(SesionEditada, sr);
    GenerarOperacion(Operacion::PonerEditada);
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// Every condition of the conditions dialog on, the review of each change
// included: a "Poner todas" asks about its first change and stops at
// "&Alto", told as the user's stop; without the review it ends by itself,
// each ring within its time limit.
TEST_F(Generacion, ConTodasLasCondicionesLaEjecucionPreguntaYSePuedeParar) {
    EscuelaFactible(4, 60);
    ValoresCondiciones v;
    v.tipoGeneracion = 1;
    v.tiempoMaxSesion = 5;
    for (int f = 0; f < NumFamiliasCondicion; ++f)
        v.eleccion[f] = NumElecciones(static_cast<FamiliaCondicion>(f)) - 1;
    AplicarCondiciones(v, Operacion::PonerTodas);
    ASSERT_TRUE(MostrarCambios);
    struct Revision : PuertaGeneracion {
        int preguntas = 0;
        int RevisarCambiosGeneracion() override {
            ++preguntas;
            return 3; // "&Alto"
        }
    } revision;
    InstalarPuertaGeneracion(&revision);
    GenerarTodas();
    InstalarPuertaGeneracion(nullptr);
    EXPECT_EQ(revision.preguntas, 1);
    EXPECT_FALSE(GeneracionEnCurso());
    EXPECT_NE(VistaActual().texto.find("PARADA POR EL USUARIO"), std::string::npos) << VistaActual().texto;

    v.eleccion[static_cast<int>(FamiliaCondicion::MostrarCambios)] = 0;
    AplicarCondiciones(v, Operacion::PonerTodas);
    ASSERT_FALSE(MostrarCambios);
    InterfazDePrueba().Esperar("modificada", IDNO);
    GenerarTodas();
    EXPECT_NE(VistaActual().texto.find("F I N"), std::string::npos) << VistaActual().texto;
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// A line of a double and a single period, allowed only at its two periods
// on Monday and its first on Tuesday, its single one standing on the first
// half of Monday's pair: the double lifts it and takes the pair, the single
// goes to Tuesday. A ring of two sessions is no copy of the single one.
TEST_F(Generacion, LaClaseDobleLevantaLaSencillaDeSuLinea) {
    const int l = LineaGen("L", "G", "T", "21");
    Marcar(ListaAsignaturas[l].CUAD, 0, FranjasPorMarco, 'z');
    Marcar(ListaAsignaturas[l].CUAD, 0, 4, '.');
    Marcar(ListaAsignaturas[l].CUAD, 12, 2, '.');
    Potencia = 2; // the double may lift what stands in its way
    GenerarTodas();
    int sencilla = -1;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea == l && LargoCadena(i) == 1) sencilla = i;
    ASSERT_GE(sencilla, 0);
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion >= 0) QuitarCadena(i);
    PonerCadena(sencilla, 0);
    ASSERT_EQ(ListaSesiones[sencilla].posicion, 0);
    GenerarOperacion(Operacion::PonerNoColocadas);
    EXPECT_EQ(SesionesSinColocar(), 0);
    EXPECT_EQ(ListaSesiones[sencilla].posicion, 12);
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}

// The user drops X where R stood, and R fits nowhere else: "PonerDesplazadas"
// and "Poner > Sesión actual" on R leave X where the user put it, say R
// stayed unplaced and ask whether X may move; with a yes R goes back and X
// moves. X is never left fixed.
TEST_F(Generacion, LoQueElUsuarioHaPuestoNoSeDeshaceSinPreguntar) {
    struct Caso {
        Operacion operacion;
        int respuesta;
    };
    const Caso casos[] = {{Operacion::PonerDesplazadas, IDNO},
                          {Operacion::PonerDesplazadas, IDYES},
                          {Operacion::PonerEditada, IDNO},
                          {Operacion::PonerEditada, IDYES}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(NombreOperacion(c.operacion) + std::string(c.respuesta == IDYES ? " si" : " no"));
        LiberarGeneracion();
        GeneracionVacia(5, 6);
        const int x = LineaGen("X", "G", "T1", "1");
        const int r = LineaGen("R", "G", "T2", "1");
        SoloEn(r, 0, 2);
        Potencia = 2; // the search may lift what stands in its way
        GenerarTodas();
        const int sx = PrimeraDeLinea(x), sr = PrimeraDeLinea(r);
        ASSERT_EQ(ListaSesiones[sr].posicion, 0);
        QuitarCadena(sx);
        QuitarCadena(sr);
        PonerCadena(sx, 0);
        AnotarPuestaAMano(sx);
        const bool desplazadas = c.operacion == Operacion::PonerDesplazadas;
        if (desplazadas) {
            SesionesDesplazadas[0] = sr;
            InterfazDePrueba().Esperar("Sesiones desplazadas: 1. Colocadas de nuevo: 0. Sin colocar: 1.", c.respuesta);
            if (c.respuesta == IDYES) InterfazDePrueba().Esperar("Sesiones desplazadas: 1. Colocadas de nuevo: 1.");
        } else {
            SesionEditada = sr;
            InterfazDePrueba().Esperar("sin mover lo que se ha colocado a mano", c.respuesta);
        }
        GenerarOperacion(c.operacion);
        const int ahoraX = PrimeraDeLinea(x), ahoraR = PrimeraDeLinea(r);
        if (c.respuesta == IDNO) {
            EXPECT_EQ(ListaSesiones[ahoraX].posicion, 0);
            EXPECT_LT(ListaSesiones[ahoraR].posicion, 0);
        } else {
            EXPECT_EQ(ListaSesiones[ahoraR].posicion, 0);
            EXPECT_GT(ListaSesiones[ahoraX].posicion, 0);
        }
        EXPECT_EQ(ListaSesiones[ahoraX].estado & ESTADO_FIJA, 0);
        EXPECT_EQ(Conflictos(), std::vector<std::string>{});
        if (!desplazadas) {
            ASSERT_FALSE(InterfazDePrueba().Estados().empty());
            const std::string estado = Utf8DeLatin1(InterfazDePrueba().Estados().back());
            EXPECT_EQ(estado.rfind(c.respuesta == IDYES ? "Sesión R " : "No se ha podido colocar la sesión R ", 0), 0u)
                << estado;
        }
    }
}

// "Poner > Sesión actual" and "Mover > Sesión actual" say in the status bar
// what became of the session: where it went, or that it could not go. F is
// allowed on Monday's first period only, where S of its group stands fixed.
TEST_F(Generacion, LaSesionActualDiceLoQueSeHizo) {
    const int f = LineaGen("F", "G", "T1", "1");
    const int s = LineaGen("S", "G", "T2", "1");
    const int l = LineaGen("L", "G", "T3", "1");
    SoloEn(f, 0, 2);
    SoloEn(s, 0, 2);
    Potencia = 1;
    GenerarTodas();
    const int sf = PrimeraDeLinea(f), ss = PrimeraDeLinea(s), sl = PrimeraDeLinea(l);
    // Whichever took Monday's first period, S stands there, fixed.
    if (ListaSesiones[sf].posicion == 0) QuitarCadena(sf);
    if (ListaSesiones[ss].posicion < 0) PonerCadena(ss, 0);
    ASSERT_EQ(ListaSesiones[ss].posicion, 0);
    ListaSesiones[ss].estado |= ESTADO_FIJA;
    QuitarCadena(sl);
    CopiarTexto(NombresDias[0], "Lunes");
    struct Caso {
        Operacion operacion;
        int sesion;
        std::string inicio, fin;
    };
    const Caso casos[] = {
        {Operacion::PonerEditada, sl, "Sesión L ", " colocada en "},
        {Operacion::PonerEditada, sf, "No se ha podido colocar la sesión F ", "."},
        {Operacion::MoverActual, sl, "Sesión L ", " a "},
        {Operacion::MoverActual, ss, "No se ha podido mover la sesión S ", ": sigue en Lunes (1)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(NombreOperacion(c.operacion) + std::string(" ") + std::to_string(c.sesion));
        SesionEditada = SesionActual = c.sesion;
        const int antes = ListaSesiones[c.sesion].posicion;
        GenerarOperacion(c.operacion);
        ASSERT_FALSE(InterfazDePrueba().Estados().empty());
        const std::string estado = Utf8DeLatin1(InterfazDePrueba().Estados().back());
        EXPECT_EQ(estado.rfind(c.inicio, 0), 0u) << estado;
        EXPECT_NE(estado.find(c.fin), std::string::npos) << estado;
        const int ahora = ListaSesiones[c.sesion].posicion;
        if (ahora >= 0 && ahora != antes) {
            EXPECT_NE(estado.find(NombresDias[ahora / (nHoras * 2)]), std::string::npos) << estado;
        }
    }
    EXPECT_EQ(Conflictos(), std::vector<std::string>{});
}
