#include "engine/arbol.h"
#include "engine/motorcomun.h"
#include "engine/azar.h"
#include "engine/condiciones.h"
#include "engine/contexto.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "motor_prueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Arbol : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        g = NuevoGrupo("G");
    }
    void TearDown() override { LiberarMotor(); }

    // Only the periods starting at these slots are open in the line's grid; the rest is "z".
    void SoloEn(int linea, std::initializer_list<int> franjas) {
        Marcar(ListaAsignaturas[linea].CUAD, 0, FranjasPorMarco, 'z');
        for (int f : franjas)
            Marcar(ListaAsignaturas[linea].CUAD, f, 2, '.');
        InvalidarCuadrosMotor();
    }
    std::vector<int> Posiciones(int s) {
        int lista[FranjasPorMarco];
        ListarPosiciones(s, lista);
        std::vector<int> v;
        for (int i = 0; i < FranjasSemana() && lista[i] != -1; ++i)
            v.push_back(lista[i]);
        return v;
    }
    // One step of the ladder for the ring of s at depth `nivel`.
    int Paso(int s, int nivel, int pista = -1) {
        LimpiarMarcasBusqueda();
        RegNodoArbol* raiz = NuevoArrayNodos();
        raiz[0] = {s, pista, -1, nullptr, nullptr};
        for (int i = 1; i < NodosPorArray; ++i)
            raiz[i] = {-1, -1, -1, nullptr, nullptr};
        ContextoBusqueda paso;
        paso.profundidad = nivel;
        paso.raiz = raiz;
        int r = ExplorarDesplazamientos(paso, raiz, nivel);
        LiberarArbol(raiz);
        return r;
    }
    int g = 0;
    ContextoBusqueda ctx; // a run's, for SituarCadena
};

TEST_F(Arbol, OrdenDeLosDias) {
    Profesor("P");
    int linea = Linea("MAT", "G", "P");
    SoloEn(linea, {0, 12, 24, 36, 48, 60});
    int s = Cadena(linea);
    EXPECT_EQ(Posiciones(s), (std::vector<int>{0, 24, 48, 12, 36}));
    // Six days, the teacher least loaded on day 1: 1, 3, 5, then 2, 4, 0.
    nDias = 6;
    InvalidarCuadrosMotor();
    int otra = Linea("LEN", "", "P");
    for (int dia : {0, 2, 3, 4, 5})
        Colocar(Cadena(otra), dia * 12 + 10);
    EXPECT_EQ(Posiciones(s), (std::vector<int>{12, 36, 60, 24, 48, 0}));
    // Three sessions for the group in a five-day week start at day 0.
    nDias = 5;
    ListaAuxAsig[linea].sesionesAsigGrupo = 3;
    EXPECT_EQ(Posiciones(s).front(), 0);
}

TEST_F(Arbol, OrdenDentroDelDia) {
    int linea = Linea("MAT", "G", "");
    char* c = ListaAsignaturas[linea].CUAD;
    Marcar(c, 0, FranjasPorMarco, 'z');
    c[0] = 'x';
    c[2] = 'p';
    c[4] = 'a';
    c[6] = 'o';
    c[8] = '.';
    c[10] = '.';
    InvalidarCuadrosMotor();
    int s = Cadena(linea);
    std::vector<int> v = Posiciones(s);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], 6);                                                  // obligatory
    EXPECT_TRUE((v[1] == 8 && v[2] == 10) || (v[1] == 10 && v[2] == 8)); // free, from a random start
    EXPECT_EQ(v[3], 4);                                                  // early
    EXPECT_EQ(v[4], 2);                                                  // undesired
    EXPECT_EQ(v[5], 0);                                                  // prohibited
}

TEST_F(Arbol, MediasHorasSoloEnPeriodosEnteros) {
    usarMediasHoras = 1;
    int linea = Linea("MAT", "G", "");
    int s = Cadena(linea, 1, 2);
    for (int p : Posiciones(s))
        EXPECT_EQ(p % 2, 0) << p;
    ponerEnterasEnMedias = 1;
    std::vector<int> v = Posiciones(s);
    bool impar = false;
    for (int p : v)
        impar |= p % 2 == 1;
    EXPECT_TRUE(impar);
}

TEST_F(Arbol, ProfundidadCeroSoloPosicionesLibres) {
    int r = Linea("MAT", "G", "");
    int a = Linea("LEN", "G", "");
    SoloEn(r, {0});
    int sr = Cadena(r), sa = Cadena(a);
    Colocar(sa, 0);
    Instantanea antes = Tomar();
    EXPECT_EQ(Paso(sr, 0), 0);
    EXPECT_TRUE(Tomar() == antes);
    EXPECT_EQ(Paso(sr, 1), 1);
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_GE(ListaSesiones[sa].posicion, 0);
    EXPECT_NE(ListaSesiones[sa].posicion, 0);
    EXPECT_EQ(ArraysNodosEnUso(), 0);
}

TEST_F(Arbol, CadenaDeDosDesplazamientos) {
    int r = Linea("MAT", "G", ""), a = Linea("LEN", "G", ""), b = Linea("HIS", "G", "");
    SoloEn(r, {0});
    SoloEn(a, {0, 2});
    SoloEn(b, {2, 4});
    int sr = Cadena(r), sa = Cadena(a), sb = Cadena(b);
    // A chosen teacher the tree must give back as it was.
    ListaSesiones[sa].profesorElegido = Profesor("P");
    Colocar(sa, 0);
    Colocar(sb, 2);
    Instantanea antes = Tomar();
    EXPECT_EQ(Paso(sr, 1), 0); // A would have to displace B: too deep
    EXPECT_TRUE(Tomar() == antes);

    // B cannot move either: the whole branch is undone.
    SoloEn(b, {2});
    EXPECT_EQ(Paso(sr, 2), 0);
    EXPECT_TRUE(Tomar() == antes);
    for (int i = 0; i <= UltimaSesion; ++i)
        EXPECT_EQ(ListaSesiones[i].estado & ESTADO_TRABAJO, 0) << i;

    SoloEn(b, {2, 4});
    EXPECT_EQ(Paso(sr, 2), 1);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(ListaSesiones[sa].posicion, 2);
    EXPECT_EQ(ListaSesiones[sb].posicion, 4);
    EXPECT_EQ(ArraysNodosEnUso(), 0);
}

// The last level is looked at before anything is lifted: a displaced ring
// without a free place fails the candidate, also when it is not the first of
// the list, and nothing of the branch stays behind.
TEST_F(Arbol, DesplazadaSinSitioAunqueNoSeaLaPrimera) {
    Profesor("P");
    Profesor("P2");
    NuevoGrupo("G2");
    int r = Linea("MAT", "G", "P"), a = Linea("LEN", "G", "P2"), b = Linea("HIS", "G2", "P");
    SoloEn(r, {0});
    SoloEn(a, {0, 2});
    SoloEn(b, {0});
    int sr = Cadena(r), sa = Cadena(a), sb = Cadena(b);
    Colocar(sa, 0);
    Colocar(sb, 0);
    Instantanea antes = Tomar();
    EXPECT_EQ(Paso(sr, 1), 0);
    EXPECT_TRUE(Tomar() == antes);
    EXPECT_EQ(ArraysNodosEnUso(), 0);

    SoloEn(b, {0, 4});
    EXPECT_EQ(Paso(sr, 1), 1);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(ListaSesiones[sa].posicion, 2);
    EXPECT_EQ(ListaSesiones[sb].posicion, 4);
    EXPECT_EQ(ArraysNodosEnUso(), 0);
}

TEST_F(Arbol, NoVuelveASuSitioNiDesplazaLoQueYaEstaEnElArbol) {
    int r = Linea("MAT", "G", "");
    SoloEn(r, {0, 2});
    int sr = Cadena(r);
    EXPECT_EQ(Paso(sr, 0, 0), 1);
    EXPECT_EQ(ListaSesiones[sr].posicion, 2);

    // Node 0 holds R; a candidate that would displace R again is refused.
    RegNodoArbol* raiz = NuevoArrayNodos();
    raiz[0] = {sr, -1, 2, nullptr, nullptr};
    for (int i = 1; i < NodosPorArray; ++i)
        raiz[i] = {-1, -1, -1, nullptr, nullptr};
    EXPECT_TRUE(BuscarEnArbol(raiz, sr));
    EXPECT_FALSE(BuscarEnArbol(raiz, Cadena(Linea("LEN", "G", ""))));
    LiberarArbol(raiz);
}

TEST_F(Arbol, DesplazadaPierdeSuMarca) {
    int r = Linea("MAT", "G", ""), a = Linea("LEN", "G", "");
    SoloEn(r, {0});
    SoloEn(a, {0, 2});
    int sr = Cadena(r), sa = Cadena(a);
    Colocar(sa, 0);
    ListaSesiones[sa].estado = ESTADO_MARCADA;
    EXPECT_EQ(Paso(sr, 1), 1);
    EXPECT_EQ(ListaSesiones[sa].estado & ESTADO_MARCADA, 0);
}

// A lesson of two rooms holds the one room a later lesson can use. The later
// lesson lifts it, and the lesson may take either room at another time; it
// never goes back to its own time in its other room, so when it has no other
// time the later lesson is not placed, although that room is free there.
TEST_F(Arbol, LaOtraAulaSoloEnOtraHora) {
    NuevoGrupo("G2");
    Profesor("P1");
    Profesor("P2");
    const int a41 = NuevaAula("A41"), a44 = NuevaAula("A44");
    const int dos = Linea("LEN", "G", "P1", "A4*"), una = Linea("MAT", "G2", "P2", "A41");
    ListaAsignaturas[dos].indAula = VARIOS;
    SoloEn(una, {0});
    for (const bool otraHora : {true, false}) {
        SCOPED_TRACE(otraHora ? "the lesson of two rooms has another time" : "it has only its own time");
        if (otraHora)
            SoloEn(dos, {0, 2});
        else
            SoloEn(dos, {0});
        const int sd = Cadena(dos), su = Cadena(una);
        ListaSesiones[sd].aula = VARIOS;
        ListaSesiones[sd].aulaElegida = a41;
        Colocar(sd, 0);
        ASSERT_EQ(OcupAula(a41)[0], sd);
        const Instantanea antes = Tomar();
        EXPECT_EQ(Paso(su, 3), otraHora ? 1 : 0);
        std::string error;
        EXPECT_TRUE(RejillasCoherentes(error)) << error;
        if (otraHora) {
            EXPECT_EQ(ListaSesiones[su].posicion, 0);
            EXPECT_EQ(OcupAula(a41)[0], su);
            EXPECT_EQ(ListaSesiones[sd].posicion, 2);
            EXPECT_TRUE(ListaSesiones[sd].aulaElegida == a41 || ListaSesiones[sd].aulaElegida == a44);
        } else {
            EXPECT_TRUE(Tomar() == antes);
            EXPECT_EQ(OcupAula(a44)[0], -1);
            // The room was all that stood in the way: moved there by hand, the later lesson fits.
            QuitarCadena(sd);
            ListaSesiones[sd].aulaElegida = a44;
            Colocar(sd, 0);
            EXPECT_EQ(Paso(su, 0), 1);
            EXPECT_EQ(OcupAula(a41)[0], su);
        }
        EXPECT_EQ(ArraysNodosEnUso(), 0);
        QuitarCadena(sd);
        QuitarCadena(su);
    }
}

class Escalera : public Arbol {};

TEST_F(Escalera, PotenciaUnoSoloPosicionesLibres) {
    int r = Linea("MAT", "G", ""), a = Linea("LEN", "G", "");
    SoloEn(r, {0});
    int sr = Cadena(r), sa = Cadena(a);
    Colocar(sa, 0);
    Potencia = 1;
    EXPECT_EQ(SituarCadena(ctx, sr, -1), 0);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    EXPECT_EQ(ListaSesiones[sr].posicion, -1);
    EstadoGeneracion = EN_CURSO;
    Potencia = 2;
    PedirCuentaSinColocar(); // the run window's tick: the ring's end counts
    EXPECT_EQ(SituarCadena(ctx, sr, -1), 1);
    EXPECT_EQ(EstadoGeneracion, EN_CURSO);
    EXPECT_EQ(ListaSesiones[sr].posicion, 0);
    EXPECT_EQ(NumSinColocar, 0);
}

TEST_F(Escalera, SinProfesorGrupoNiAulaSeSalta) {
    int s = Cadena(Linea("MAT", "", ""));
    EXPECT_EQ(SituarCadena(ctx, s, -1), 1);
    EXPECT_EQ(EstadoGeneracion, SALTAR_SESION);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
}

TEST_F(Escalera, ProfesorSinCeldaUsable) {
    int p = Profesor("P");
    Marcar(ListaProfesores[p].CUAD, 0, FranjasPorMarco, 'x');
    int s = Cadena(Linea("MAT", "G", "P"));
    RespetarProhib = 1;
    EXPECT_EQ(SituarCadena(ctx, s, -1), 1);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EstadoGeneracion = EN_CURSO;
    RespetarProhib = 0;
    EXPECT_EQ(SituarCadena(ctx, s, -1), 1);
    EXPECT_EQ(EstadoGeneracion, EN_CURSO);
    EXPECT_GE(ListaSesiones[s].posicion, 0);
}

TEST_F(Escalera, CadenaDeLineaConTerceraImposible) {
    int t1 = Profesor("T1");
    Cadena(Linea("OTRA", "", "T1")); // keeps the line's rings away from index 0
    int linea = Linea("MAT", "G", "*");
    SoloEn(linea, {0, 2});
    RegAsigProf& fila = ListaAsigProf[0];
    fila.id = 0;
    fila.profesores[0] = t1;
    fila.NGR[0] = 1;
    NumAsigProf = 1;
    int s0 = Cadena(linea), s1 = Cadena(linea), s2 = Cadena(linea);
    for (int s : {s0, s1, s2}) {
        ListaSesiones[s].asigProf = 0;
        ListaSesiones[s].tipo = 'B';
    }
    EXPECT_EQ(SituarCadena(ctx, s2, -1), 0);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    EXPECT_EQ(SesionEnCurso, s0);
    EXPECT_GE(ListaSesiones[s2].posicion, 0);
    EXPECT_GE(ListaSesiones[s1].posicion, 0);
    EXPECT_EQ(ListaSesiones[s0].posicion, -1);
    EXPECT_EQ(ListaSesiones[s2].profesorElegido, t1);
    EXPECT_EQ(fila.usos[0], 1); // given back once, counted again by the second attempt
}

// A small school placed ring by ring, as the place-everything walk does.
std::vector<int> ColocarEscuela(std::uint32_t semilla) {
    MotorVacio();
    for (const char* grupo : {"1A", "1B", "2A"})
        NuevoGrupo(grupo);
    for (const char* p : {"P1", "P2", "P3", "P4"})
        Profesor(p);
    NuevaAula("LAB", "");
    const char* asignaturas[] = {"MAT", "LEN", "HIS", "ING"};
    const char* grupos[] = {"1A", "1B", "2A"};
    for (int gi = 0; gi < 3; ++gi)
        for (int a = 0; a < 4; ++a) {
            int linea = Linea(asignaturas[a], grupos[gi], a < 2 ? "P1" : (a == 2 ? "P3" : "P4"), a == 3 ? "LAB" : "");
            for (int k = 0; k < 3; ++k)
                Cadena(linea, k == 0 ? 2 : 1);
        }
    Potencia = 3;
    IniciarAzarSemilla(semilla);
    ContextoBusqueda ctx;
    for (int s = UltimaSesion; s >= 0; s = SesionAnterior(s)) {
        if (ListaSesiones[s].posicion >= 0) continue;
        EstadoGeneracion = EN_CURSO;
        SituarCadena(ctx, s, -1);
    }
    std::vector<int> posiciones;
    for (int i = 0; i <= UltimaSesion; ++i)
        posiciones.push_back(ListaSesiones[i].posicion);
    return posiciones;
}

TEST_F(Escalera, MismaSemillaMismasPosiciones) {
    std::vector<int> a = ColocarEscuela(42);
    ContarSinColocar();
    EXPECT_EQ(NumSinColocar, 0);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
    LiberarMotor();
    std::vector<int> b = ColocarEscuela(42);
    EXPECT_EQ(a, b);
}

} // namespace

namespace {

TEST_F(Escalera, ParadaDentroDelArbolNoColocaNada) {
    int s = Cadena(Linea("MAT", "G", ""));
    EstadoGeneracion = PARAR;
    Instantanea antes = Tomar();
    EXPECT_EQ(SituarCadena(ctx, s, -1), 1);
    EXPECT_EQ(EstadoGeneracion, PARAR);
    EXPECT_EQ(SesionEnCurso, SESION_ABANDONADA);
    EXPECT_TRUE(Tomar() == antes);
}

TEST_F(Escalera, InformeDeSesionNoColocada) {
    int s = Cadena(Linea("MAT", "G", ""));
    InformarNoColocada(s);
    EXPECT_EQ(TextoEstadoGeneracion(), ""); // no pause and no stop: nothing to report
    TiempoParada = 5;
    OperacionGeneracion = Operacion::MoverActual;
    InformarNoColocada(s);
    std::string texto = TextoEstadoGeneracion();
    EXPECT_EQ(texto.rfind("*\n* NO PUEDO COLOCAR *\n*  MAT", 0), 0u) << texto;
    EXPECT_EQ(texto.substr(texto.size() - 4), " *\n*");
    EXPECT_EQ(VerBGenerar, 0);
    EXPECT_EQ(VerBSalir, 1);
    EXPECT_EQ(SoloSalirGeneracion, 1);
    EXPECT_GT(MomentoParada, 0.0);
}

} // namespace

namespace {

// A tight school (one teacher busy 28 of 30 periods, grids with holes) placed
// ring by ring: after every ring the grids agree with the sessions and each
// ring is placed whole or not at all, whatever the tree displaced and undid.
TEST(EscuelaApretada, RejillasCoherentesTrasCadaCadena) {
    // The deeper searches also pass over rings that keep finding no place.
    const long long sinBuscarAntes = NodosSinBuscar();
    for (const int potencia : {3, 6})
        for (std::uint32_t semilla : {1u, 2u, 3u}) {
            MotorVacio();
            for (const char* g : {"1A", "1B", "1C", "2A"})
                NuevoGrupo(g);
            for (const char* p : {"P1", "P2", "P3"})
                Profesor(p);
            IniciarAzarSemilla(semilla);
            const char* grupos[] = {"1A", "1B", "1C", "2A"};
            for (int g = 0; g < 4; ++g) {
                int mat = Linea("MAT", grupos[g], "P1");
                for (int k = 0; k < 6; ++k)
                    Cadena(mat, k == 0 ? 2 : 1);
                int len = Linea("LEN", grupos[g], g < 2 ? "P2" : "P3");
                for (int k = 0; k < 5; ++k)
                    Cadena(len);
                // Holes in the line's grid, different for every seed.
                for (int h = 0; h < 3; ++h)
                    Marcar(ListaAsignaturas[len].CUAD, 2 * Azar(30), 2, 'z');
            }
            InvalidarCuadrosMotor();
            Potencia = potencia;
            ContextoBusqueda ctx;
            std::string error;
            for (int s = UltimaSesion; s >= 0; s = SesionAnterior(s)) {
                EstadoGeneracion = EN_CURSO;
                if (ListaSesiones[s].posicion < 0) SituarCadena(ctx, s, -1);
                ASSERT_TRUE(RejillasCoherentes(error))
                    << "level " << potencia << " seed " << semilla << " after " << s << ": " << error;
                for (int m = ListaSesiones[s].siguiente; m != s; m = ListaSesiones[m].siguiente)
                    ASSERT_EQ(ListaSesiones[m].posicion < 0, ListaSesiones[s].posicion < 0) << s;
                ASSERT_EQ(ArraysNodosEnUso(), 0);
            }
            LiberarMotor();
        }
    EXPECT_GT(NodosSinBuscar(), sinBuscarAntes);
}

} // namespace
