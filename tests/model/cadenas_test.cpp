#include "fixtures/modelo_prueba.h"
#include "model/cadenas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Cadenas : public testing::Test {
protected:
    int g = 0, p = 0, a = 0, linea = 0;
    void SetUp() override {
        ModeloVacio();
        g = NuevoGrupo("G");
        p = NuevoProfesor("P");
        a = NuevaAula("A");
        NuevoNombreAsig("M");
        linea = NuevaLinea("M", "G", "P", "A");
    }
    // A session of `partes` parts of 2 half periods, linked in a ring.
    int Partida(int partes, int l = -1) {
        std::vector<int> s;
        for (int k = 0; k < partes; k++)
            s.push_back(NuevaSesion(l < 0 ? linea : l, 2, k, partes));
        for (std::size_t k = 0; k < s.size(); k++)
            ListaSesiones[s[k]].siguiente = s[(k + 1) % s.size()];
        return s[0];
    }
    static std::vector<int> Rejilla(const RegEntidad& e, int capas) {
        return std::vector<int>(e.ocupacion, e.ocupacion + capas * FranjasPorMarco);
    }
    struct Foto {
        std::vector<int> grupo, profesor, aula;
        bool operator==(const Foto&) const = default;
    };
    Foto Fotografiar() const {
        return {Rejilla(ListaGrupos[g], 2), Rejilla(ListaProfesores[p], 2), Rejilla(ListaAulas[a], 10)};
    }
};

TEST_F(Cadenas, SesionEnDosPartesOcupaYSeLevanta) {
    const Foto antes = Fotografiar();
    int s = Partida(2);
    PonerCadena(s + 1, 4); // any member places the whole ring
    EXPECT_EQ(ListaSesiones[s].posicion, 4);
    EXPECT_EQ(ListaSesiones[s + 1].posicion, 6);
    for (const RegEntidad* e : {&ListaGrupos[g], &ListaProfesores[p], &ListaAulas[a]}) {
        EXPECT_EQ(std::vector<int>(e->ocupacion + 3, e->ocupacion + 9), (std::vector<int>{-1, s, s, s + 1, s + 1, -1}));
    }
    EXPECT_EQ(SolucionModificada, 1);
    ListaSesiones[s].estado = ESTADO_FIJA | ESTADO_MARCADA;
    SolucionModificada = 0;
    EXPECT_EQ(QuitarCadena(s + 1), 6); // the position of the first placed member met
    EXPECT_EQ(Fotografiar(), antes);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EXPECT_EQ(ListaSesiones[s].estado, 0);
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(Cadenas, ConflictoDeLaPrimeraParteRechazaElAnillo) {
    int otra = NuevaLinea("M", "", "P");
    int o = NuevaSesion(otra);
    PonerCadena(o, 4);
    const Foto antes = Fotografiar();
    int s = Partida(2);
    PonerCadena(s, 3); // the first part collides with o at slot 4 of the teacher
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EXPECT_EQ(ListaSesiones[s + 1].posicion, -1);
    EXPECT_EQ(Fotografiar(), antes);
    EXPECT_EQ(ListaProfesores[p].ocupacion[4], o);
}

TEST_F(Cadenas, ConflictoDeUnaParteLuegoSeTolera) {
    int otra = NuevaLinea("M", "", "P");
    int o = NuevaSesion(otra);
    PonerCadena(o, 6);
    int s = Partida(2);
    PonerCadena(s, 4);
    EXPECT_EQ(ListaSesiones[s].posicion, 4);
    EXPECT_EQ(ListaSesiones[s + 1].posicion, 6);
    EXPECT_EQ(ListaProfesores[p].ocupacion[6], o); // the other session keeps the cell
    EXPECT_EQ(ListaProfesores[p].ocupacion[7], o);
    EXPECT_EQ(ListaGrupos[g].ocupacion[6], s + 1);
}

TEST_F(Cadenas, NadaMasAllaDelFinDelDia) {
    int s = NuevaSesion(linea, 4);
    PonerCadena(s, 10); // a day has 12 half periods
    EXPECT_EQ(ListaSesiones[s].posicion, 10);
    EXPECT_EQ(ListaGrupos[g].ocupacion[11], s);
    EXPECT_EQ(ListaGrupos[g].ocupacion[12], -1);
    EXPECT_EQ(ListaGrupos[g].ocupacion[13], -1);
    // Parts that start past the day's end write nothing at all.
    int t = Partida(3);
    PonerCadena(t, 20);
    EXPECT_EQ(ListaSesiones[t + 2].posicion, 24);
    EXPECT_EQ(ListaProfesores[p].ocupacion[24], -1);
    QuitarCadena(t);
    QuitarCadena(s);
    EXPECT_EQ(Fotografiar(), (Foto{std::vector<int>(560, -1), std::vector<int>(560, -1), std::vector<int>(2800, -1)}));
}

TEST_F(Cadenas, AulaConCapacidadTres) {
    ListaAulas[a].CUAD[0] = ListaAulas[a].CUAD[1] = '3';
    std::vector<int> s;
    for (const char* gr : {"G1", "G2", "G3", "G4"}) {
        NuevoGrupo(gr);
        s.push_back(NuevaSesion(NuevaLinea("M", gr, "", "A")));
    }
    for (int i : s)
        PonerCadena(i, 0);
    const int* o = ListaAulas[a].ocupacion;
    EXPECT_EQ((std::vector<int>{o[0], o[280], o[560], o[840]}), (std::vector<int>{s[0], s[1], s[2], -1}));
    EXPECT_EQ(ListaSesiones[s[3]].posicion, -1); // the fourth is refused
    QuitarCadena(s[0]);
    EXPECT_EQ((std::vector<int>{o[0], o[280], o[560]}), (std::vector<int>{s[1], s[2], -1}));
    EXPECT_EQ((std::vector<int>{o[1], o[281], o[561]}), (std::vector<int>{s[1], s[2], -1}));
    for (int capa = 2; capa < 10; capa++)
        EXPECT_EQ(o[capa * 280], -1);
}

// Lifting one ring leaves every grid as placing only the others would:
// parts of one session, a room of three shared at the same time, a session
// cut at the end of its day.
TEST_F(Cadenas, LevantarUnAnilloDejaLasRejillasSinEl) {
    ListaAulas[a].CUAD[4] = ListaAulas[a].CUAD[5] = ListaAulas[a].CUAD[6] = ListaAulas[a].CUAD[7] = '3';
    NuevoGrupo("G2");
    NuevoGrupo("G3");
    NuevoProfesor("P2");
    const int partida = Partida(2);
    const int otra = NuevaSesion(NuevaLinea("M", "G2", "P2", "A"));
    const int tercera = NuevaSesion(NuevaLinea("M", "G3", "", "A"), 4);
    const int cortada = NuevaSesion(linea, 4);
    const std::vector<std::pair<int, int>> anillos = {{partida, 4}, {otra, 6}, {tercera, 4}, {cortada, 22}};
    auto poner = [&](int salvo) {
        for (auto [s, pos] : anillos)
            if (s != salvo) PonerCadena(s, pos);
    };
    auto quitarTodo = [&] {
        for (auto [s, pos] : anillos)
            QuitarCadena(s);
    };
    const Foto vacia = Fotografiar();
    for (auto [x, pos] : anillos) {
        poner(x);
        const Foto sinX = Fotografiar();
        quitarTodo();
        poner(-1);
        for (auto [s, p2] : anillos)
            EXPECT_NE(ListaSesiones[s].posicion, -1);
        EXPECT_EQ(QuitarCadena(x), pos);
        EXPECT_EQ(Fotografiar(), sinX) << "anillo " << x;
        quitarTodo();
        EXPECT_EQ(Fotografiar(), vacia);
    }
}

TEST_F(Cadenas, AulaConZEnElOrigenTomaUna) {
    ListaAulas[a].CUAD[4] = 'z';
    ListaAulas[a].CUAD[5] = '5';
    NuevoGrupo("G2");
    int s = NuevaSesion(linea), t = NuevaSesion(NuevaLinea("M", "G2", "", "A"));
    PonerCadena(s, 4);
    PonerCadena(t, 4);
    EXPECT_EQ(ListaAulas[a].ocupacion[4], s);
    EXPECT_EQ(ListaSesiones[t].posicion, -1);
    // A "z" further into the span gives no room at all: nothing is written, nothing refused.
    ListaAulas[a].CUAD[8] = '.';
    ListaAulas[a].CUAD[9] = 'z';
    PonerCadena(t, 8);
    EXPECT_EQ(ListaSesiones[t].posicion, 8);
    EXPECT_EQ(ListaAulas[a].ocupacion[8], -1);
}

TEST_F(Cadenas, Rechazos) {
    int s = NuevaSesion(linea);
    SolucionModificada = 0;
    EXPECT_EQ(QuitarCadena(s), -1);
    EXPECT_EQ(SolucionModificada, 1);
    const Foto antes = Fotografiar();
    PonerCadena(UltimaSesion + 1, 0); // beyond the last session
    PonerCadena(-1, 0);
    PonerCadena(s, 60); // past the week in use
    PonerCadena(s, -3);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EXPECT_EQ(Fotografiar(), antes);
    // A placeholder of an empty connection cell never occupies a grid.
    int h = NuevaSesion(linea);
    ListaSesiones[h].linea = NINGUNO;
    Anillar({s, h});
    PonerCadena(s, 0);
    EXPECT_EQ(ListaSesiones[h].posicion, -1);
    EXPECT_EQ(ListaGrupos[g].ocupacion[0], s);
}

TEST_F(Cadenas, EnlaceDanadoNoTocaOtroAnillo) {
    int s = Partida(2);
    PonerCadena(s, 0);
    int t = NuevaSesion(NuevaLinea("M", "", "", "A"));
    ListaSesiones[t].siguiente = s; // leads into another ring and never comes back
    NuevoGrupo("G2");
    ListaSesiones[t].grupo = 1;
    PonerCadena(t, 8);
    EXPECT_EQ(ListaSesiones[t].posicion, 8);
    QuitarCadena(t);
    EXPECT_EQ(ListaSesiones[s].posicion, 0);
    EXPECT_EQ(ListaGrupos[g].ocupacion[0], s);
    EXPECT_FALSE(EnMismaCadena(t, s));
}

TEST_F(Cadenas, AplicarCombinacion) {
    int s1 = NuevaSesion(linea), s2 = NuevaSesion(linea);
    PonerCadena(s1, 10);
    PonerCadena(s2, 20);
    RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
    c.numMovimientos = 2;
    c.movimientos[0] = {s1, -1, 10};
    c.movimientos[1] = {s2, 10, 20};
    AplicarCombinacion(COMB_APLICAR);
    EXPECT_EQ(ListaSesiones[s1].posicion, -1);
    EXPECT_EQ(ListaSesiones[s2].posicion, 10);
    EXPECT_EQ(ListaGrupos[g].ocupacion[10], s2);
    EXPECT_EQ(ListaGrupos[g].ocupacion[20], -1);
    c.numMovimientos = 100000; // a damaged count stays inside the row
    AplicarCombinacion(COMB_APLICAR);
    AplicarCombinacion(FilasCombinaciones);
}

TEST_F(Cadenas, EnMismaCadena) {
    int s = NuevaSesion(linea), t = NuevaSesion(linea);
    int r = Partida(3);
    struct Caso {
        int a, b;
        bool misma;
    } casos[] = {{s, s, true},  {s, t, false},  {r, r + 2, true}, {r + 2, r + 1, true},
                 {r, s, false}, {-1, s, false}, {s, 40000, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(EnMismaCadena(c.a, c.b), c.misma) << c.a << "," << c.b;
}

TEST_F(Cadenas, CadenasMismasAsigYEquivalentes) {
    int otra = NuevaLinea("M", "G", "");
    int r1 = NuevaSesion(linea), r2 = NuevaSesion(otra);
    Anillar({r1, r2});
    int q1 = NuevaSesion(otra), q2 = NuevaSesion(linea);
    Anillar({q1, q2});
    PonerCadena(r1, 0);
    PonerCadena(q1, 14);
    EXPECT_TRUE(CadenasMismasAsig(r1, q1, 0, 14));
    EXPECT_FALSE(CadenasMismasAsig(r1, q1, 0, 12));
    EXPECT_TRUE(CadenasEquivalentes(r1, q2, 0, 14, ListaGrupos, g));
    EXPECT_TRUE(CadenasEquivalentes(r1, q2, 0, 14, ListaProfesores, p));
    ListaSesiones[q2].aulaReasignada = 7;
    EXPECT_FALSE(CadenasEquivalentes(r1, q2, 0, 14, ListaGrupos, g));
    EXPECT_TRUE(CadenasEquivalentesSinAula(r1, q2, 0, 14, ListaGrupos, g));
    // A chosen teacher whose index equals the group's does not make a session the group's.
    int solo = NuevaSesion(NuevaLinea("M", "", "*"));
    ListaSesiones[solo].profesorElegido = g;
    ListaSesiones[solo].posicion = 30;
    int otroSolo = NuevaSesion(NuevaLinea("N", "", "*"));
    ListaSesiones[otroSolo].posicion = 40;
    EXPECT_TRUE(CadenasEquivalentes(solo, otroSolo, 30, 40, ListaGrupos, g)); // neither counts: 0 = 0
    EXPECT_FALSE(CadenasEquivalentes(solo, otroSolo, 30, 40, ListaProfesores, g));
}

TEST_F(Cadenas, DosMarcosEnUnAula) {
    usarBandas = 1;
    ListaAulas[a].CUAD[0] = '1';
    NuevoGrupo("G2");
    int s = NuevaSesion(linea), t = NuevaSesion(NuevaLinea("M", "G2", "", "A"));
    ListaSesiones[t].marco = 1;
    // Half period 0 of frame 0 does not overlap half period 0 of frame 1: each frame has its place.
    PonerCadena(s, 0);
    PonerCadena(t, 0);
    EXPECT_EQ(ListaAulas[a].ocupacion[0], s);
    EXPECT_EQ(ListaAulas[a].ocupacion[280], t);
    QuitarCadena(t);
    TablaSuperposicion[0][1][0][0] = 1;
    PonerCadena(t, 0);
    EXPECT_EQ(ListaSesiones[t].posicion, -1);
    // Group and teacher grids use the layer of the session's frame.
    EXPECT_EQ(ListaGrupos[1].ocupacion[280], -1);
    int u = NuevaSesion(NuevaLinea("M", "G2", "", ""));
    ListaSesiones[u].marco = 1;
    PonerCadena(u, 2);
    EXPECT_EQ(ListaGrupos[1].ocupacion[280 + 2], u);
    EXPECT_EQ(ListaGrupos[1].ocupacion[2], -1);
}

TEST_F(Cadenas, BuscaCadenaEquivalente) {
    std::vector<RegSesion> guardadas;
    int viejo = Partida(2);
    guardadas = {ListaSesiones[viejo], ListaSesiones[viejo + 1]};
    BorrarSolucion(false);
    NuevaSesion(NuevaLinea("N", "", "")); // not a match
    int nuevo = Partida(2);
    int asignadas[1000], orden[1000];
    int n = 2;
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 1), 15);
    EXPECT_EQ(asignadas[0], nuevo);
    EXPECT_EQ(asignadas[1], nuevo + 1);
    ListaSesiones[nuevo].posicion = 3; // a placed candidate is taken already
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 1), 0);
    ListaSesiones[nuevo].posicion = -1;
    guardadas[0].aula = guardadas[1].aula = NINGUNO; // another room: only a loose match
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 1), 0);
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 2), 7);
    n = 3; // rings of another size do not match
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 2), 0);
}

// A stored session whose line's teacher has changed matches its own rebuilt
// session only loosely; a new line of the same subject, rebuilt before it,
// matches as loosely and must not take its place. The session of a line that
// is gone still goes to a loose match.
TEST_F(Cadenas, UnaSesionGuardadaSoloVuelveASuLinea) {
    NuevoProfesor("Q");
    NuevoGrupo("G2");
    const std::vector<RegSesion> guardadas = {ListaSesiones[NuevaSesion(linea)]};
    BorrarSolucion(false);
    const int nueva = NuevaLinea("M", "G2", "Q", "A");
    const int deOtra = NuevaSesion(nueva);
    ListaAsignaturas[linea].indProfesor = 1;
    const int propia = NuevaSesion(linea);
    int asignadas[1000], orden[1000];
    int n = 1;
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 1), 0);
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 2), 11);
    EXPECT_EQ(asignadas[0], propia);
    ListaAsignaturas[linea].id = NINGUNO; // the line deleted
    EXPECT_EQ(BuscaCadenaEquivalente(guardadas.data(), asignadas, orden, n, 2), 9);
    EXPECT_EQ(asignadas[0], deOtra);
}

} // namespace

namespace {

// Every answer about every ring, as the walks give them.
struct Respuestas {
    std::vector<std::vector<int>> miembros;
    std::vector<int> largo, primera, ultima;
    std::vector<bool> misma, forma, asignatura;
    bool operator==(const Respuestas&) const = default;
};

// Whether the ring of s teaches a subject to a group: from the index when it
// can tell, else by the links as the alternation test walks them.
bool DaAsignatura(int s, int nombreAsig, int grupo) {
    if (const int r = AsignaturaEnCadena(s, nombreAsig, grupo); r >= 0) return r == 1;
    for (int i = s, paso = 0; PtrSesion(i) && paso < MaxSesiones; paso++) {
        const RegSesion& m = ListaSesiones[i];
        if (PtrAsig(m.linea) && m.nombreAsig == nombreAsig && m.grupo == grupo) return true;
        i = m.siguiente;
        if (i == s) break;
    }
    return false;
}

// Sessions 0 .. hasta.
Respuestas Responder(int hasta) {
    Respuestas r;
    for (int s = 0; s <= hasta; s++) {
        std::vector<int> m;
        RecorrerCadena(s, [&](int i) { m.push_back(i); });
        r.miembros.push_back(m);
        r.largo.push_back(LargoCadena(s));
        r.primera.push_back(PrimeraDeCadena(s));
        r.ultima.push_back(UltimaDeCadena(s));
        for (int t = 0; t <= hasta; t++) {
            r.misma.push_back(EnMismaCadena(s, t));
            r.forma.push_back(FormaIncluida(s, t));
        }
        for (int n = 0; n < 2; n++)
            for (int g = 0; g < 2; g++)
                r.asignatura.push_back(DaAsignatura(s, n, g));
    }
    return r;
}

} // namespace

// The index of the rings answers as the links do, damaged rings included,
// and a stale index is never used.
TEST_F(Cadenas, IndiceDeCadenasComoLosEnlaces) {
    const int otra = NuevaLinea("M", "G", "P", "A");
    const int r3 = Partida(3);
    // Two members at the first offset (the first met wins), a placeholder and a later column.
    const int c0 = NuevaSesion(linea), c1 = NuevaSesion(otra), c2 = NuevaSesion(linea), c3 = NuevaSesion(otra);
    ListaSesiones[c2].linea = MaxAsignaturas; // a placeholder that no later session takes over
    ListaSesiones[c3].desplazamiento = 1;
    Anillar({c0, c1, c2, c3});
    const int sola = NuevaSesion(linea), igual = NuevaSesion(linea);
    (void)sola;
    ListaSesiones[igual].siguiente = igual;
    const int entra = NuevaSesion(linea);
    ListaSesiones[entra].siguiente = r3 + 1; // leads into another ring
    const int rota = NuevaSesion(linea);
    ListaSesiones[rota].siguiente = -7;
    // A ring of ten (an option block) with one member of another subject and group.
    NuevoGrupo("H");
    NuevoNombreAsig("N");
    const int cuarta = NuevaLinea("N", "H", "P", "A");
    std::vector<int> bloque;
    for (int k = 0; k < 10; k++)
        bloque.push_back(NuevaSesion(k == 6 ? cuarta : linea));
    for (std::size_t k = 0; k < bloque.size(); k++)
        ListaSesiones[bloque[k]].siguiente = bloque[(k + 1) % bloque.size()];
    // A ring longer than a walk goes: each member counts alone.
    std::vector<int> largo;
    const int modelo = NuevaSesion(otra);
    for (int k = 0; k < MaxMiembrosCadena + 1; k++) {
        largo.push_back(k == 0 ? modelo : ++UltimaSesion);
        ListaSesiones[largo.back()] = ListaSesiones[modelo];
    }
    for (std::size_t k = 0; k < largo.size(); k++)
        ListaSesiones[largo[k]].siguiente = largo[(k + 1) % largo.size()];

    // The long ring's first members stand for the others.
    const int hasta = modelo + 2;
    const Respuestas enlaces = Responder(hasta);
    IndexarCadenas();
    EXPECT_GT(VersionIndiceCadenas(), 0);
    EXPECT_EQ(IdCadena(r3), IdCadena(r3 + 2));
    EXPECT_NE(IdCadena(entra), IdCadena(r3));
    EXPECT_TRUE(Responder(hasta) == enlaces);
    EXPECT_EQ(PrimeraDeCadena(c3), c0);
    EXPECT_EQ(PrimeraDeCadena(c1), c1);

    // The sessions rebuilt: the tie ring split in two and one session more.
    Anillar({c0, c1});
    Anillar({c2, c3});
    NuevaSesion(linea);
    const Respuestas rehechas = Responder(hasta);
    EXPECT_EQ(IdCadena(c0), -1);
    IndexarCadenas();
    EXPECT_TRUE(Responder(hasta) == rehechas);
    OlvidarIndiceCadenas();
    EXPECT_EQ(VersionIndiceCadenas(), 0);
    EXPECT_TRUE(Responder(hasta) == rehechas);
}
