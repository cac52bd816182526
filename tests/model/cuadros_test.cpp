#include "fixtures/modelo_prueba.h"
#include "model/cuadros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Cuadros : public testing::Test {
protected:
    void SetUp() override {
        ModeloVacio();
        nDias = 5;
        nHoras = 6;
    }
    void TearDown() override {
        delete[] ListaAuxAsig;
        ListaAuxAsig = nullptr;
    }
    static void Codigo(char* destino, const char* terminos) {
        std::memset(destino, 0, LargoCondicion);
        std::strncpy(destino, terminos, 40);
    }
    // Two intervals of the day: half periods 0 to 5 and 6 to 11.
    static void DosIntervalos() {
        NumIntervalos = 2;
        const int limites[MaxIntervalos] = {0, 6, 12, -1, -1, -1, -1, -1, -1, -1};
        std::memcpy(LimitesIntervalos, limites, sizeof limites);
    }
    static void Llenar(char* cuadro, char c) {
        std::memset(cuadro, c, FranjasPorMarco);
        cuadro[FranjasPorMarco] = 0;
    }
};

TEST_F(Cuadros, CapacidadAula) {
    struct Caso {
        const char* cuadro;
        int inicio, duracion, capacidad;
    } casos[] = {
        {".3", 0, 2, 1}, {"35", 0, 2, 3}, {"z", 0, 1, 0},  {"99", 0, 2, 9},
        {"4", 0, 0, 9},  {"2x", 0, 2, 1}, {"8?", 0, 2, 8}, {"a5", 1, 1, 5},
    };
    for (const Caso& c : casos) {
        char cuadro[LargoCuadro];
        Llenar(cuadro, '.');
        std::memcpy(cuadro, c.cuadro, std::strlen(c.cuadro));
        EXPECT_EQ(CapacidadAula(cuadro, c.inicio, c.duracion), c.capacidad) << c.cuadro;
    }
    char cuadro[LargoCuadro];
    Llenar(cuadro, '7');
    EXPECT_EQ(CapacidadAula(cuadro, 278, 6), 7); // a span past the week's end stops at it
}

TEST_F(Cuadros, MezclarCuadro) {
    struct Caso {
        int modo;
        char origen, destino, resultado;
    } casos[] = {
        {0, 'x', 'p', 'x'}, {0, 'p', 'z', 'z'}, {0, '.', 'x', 'x'}, {0, 'a', '.', '.'}, {0, 'o', '.', '.'},
        {1, 'd', '.', '.'}, {1, 'a', '.', 'a'}, {1, 'a', 'd', 'a'}, {1, 'd', 'a', 'd'}, {1, 'o', 'p', 'o'},
        {1, 'x', '.', '.'}, {2, 'd', '.', 'd'}, {2, 'd', 'a', 'a'}, {2, 'x', 'o', 'x'}, {2, 'o', 'x', 'x'},
        {2, '3', '.', '.'}, {0, 'z', '3', 'z'},
    };
    for (const Caso& c : casos) {
        char destino[LargoCuadro], origen[LargoCuadro];
        Llenar(destino, c.destino);
        Llenar(origen, c.origen);
        MezclarCuadro(destino, origen, c.modo);
        EXPECT_EQ(destino[0], c.resultado) << c.modo << " " << c.origen << " en " << c.destino;
        EXPECT_EQ(destino[59], c.resultado);
        EXPECT_EQ(destino[60], c.destino) << "past the week in use";
    }
}

TEST_F(Cuadros, ComponerCuadroAsigSumaEntidadesYConexion) {
    int p = NuevoProfesor("P"), g = NuevoGrupo("G"), a = NuevaAula("A");
    NuevoProfesor("Q");
    ListaProfesores[p].CUAD[0] = 'x';
    ListaGrupos[g].CUAD[1] = 'p';
    ListaAulas[a].CUAD[2] = 'z';
    Codigo(ListaProfesores[p].condicion, "B.46"); // Tuesday half periods 4 and 5 marked "." change nothing
    int l = NuevaLinea("M", "G", "P", "A");
    Codigo(ListaAsignaturas[l].condicion, "@a01");
    char cuadro[LargoCuadro];
    Llenar(cuadro, '.');
    ComponerCuadroAsig(ListaAsignaturas[l], cuadro, 2);
    EXPECT_EQ(std::string(cuadro, 4), "xpz.");
    EXPECT_EQ(cuadro[12], 'a'); // the placement mark of the line's code on every day
    // In a connection every line of it adds its grids.
    int otra = NuevaLinea("N", "", "Q");
    ListaProfesores[1].CUAD[7] = 'x';
    ListaAsignaturas[l].NCON = ListaAsignaturas[otra].NCON = 3;
    Llenar(cuadro, '.');
    ComponerCuadroAsig(ListaAsignaturas[l], cuadro, 0);
    EXPECT_EQ(std::string(cuadro, 8), "xpz....x");
    EXPECT_EQ(cuadro[12], '.'); // modo 0 writes no placement marks
    // A reference outside the arrays is never used as an index.
    ListaAsignaturas[otra].indProfesor = 5000;
    ComponerCuadroAsig(ListaAsignaturas[l], cuadro, 0);
}

TEST_F(Cuadros, CuentaHuecosPorFranjaDelDia) {
    int p = NuevoProfesor("P");
    int* o = ListaProfesores[p].ocupacion;
    for (int h : {0, 1, 4})
        o[h] = 7;
    ListaProfesores[p].CUAD[1] = 'p';
    ListaProfesores[p].CUAD[4] = 'x';
    Huecos r = CuentaHuecos(ListaProfesores, p);
    EXPECT_EQ(r.huecos, 2);
    EXPECT_EQ(r.prohibidas, 1);
    EXPECT_EQ(r.noPreferidas, 2);
    Corte1 = 2; // a new band from half period 4: no gap across the cut
    EXPECT_EQ(CuentaHuecos(ListaProfesores, p).huecos, 0);
    Codigo(ListaProfesores[p].condicion, "Az02");
    EXPECT_EQ(CuentaHuecos(ListaProfesores, p).prohibidas, 3);
    EXPECT_EQ(CuentaHuecos(ListaProfesores, 1000).huecos, 0);
}

TEST_F(Cuadros, CuentaDisponibles) {
    char cuadro[LargoCuadro], codigo[LargoCondicion];
    Llenar(cuadro, '.');
    EXPECT_EQ(CuentaDisponibles(cuadro, nullptr), 60);
    cuadro[10] = 'x';
    cuadro[11] = '3';
    EXPECT_EQ(CuentaDisponibles(cuadro, nullptr), 61);
    Codigo(codigo, "Bx0<"); // Tuesday prohibited
    EXPECT_EQ(CuentaDisponibles(cuadro, codigo), 49);
    // Two days must keep periods 0 and 1 free: 8 half periods less, but the
    // prohibited ones in that range were not counted and come back.
    Llenar(cuadro, '.');
    cuadro[0] = cuadro[1] = 'x';
    Codigo(codigo, "2x04");
    EXPECT_EQ(CuentaDisponibles(cuadro, codigo), 58 - 8 + 2);
}

TEST_F(Cuadros, HorasDeClase) {
    int g = NuevoGrupo("G"), p = NuevoProfesor("P"), a = NuevaAula("A");
    int l1 = NuevaLinea("M", "G", "P", "A");
    std::strcpy(ListaAsignaturas[l1].NHORAS, "3\xBD");
    int l2 = NuevaLinea("N", "G", "P");
    std::strcpy(ListaAsignaturas[l2].NHORAS, "2");
    EXPECT_EQ(HorasGrupo(g), 11);
    EXPECT_EQ(HorasProfesor(p), 11);
    EXPECT_EQ(HorasAula(a), 7);
    EXPECT_EQ(HorasEntidad(4, g), 0);

    // A line in a connection: its own sessions beyond the connection's, plus the
    // connection's block once per entity (the longest cell of each column).
    int l3 = NuevaLinea("C", "G", "");
    int l4 = NuevaLinea("D", "G", "");
    for (int l : {l3, l4}) {
        ListaAsignaturas[l].NCON = 8;
        std::strcpy(ListaAsignaturas[l].SESI, "221");
        std::strcpy(ListaAsignaturas[l].SESICON, "22");
    }
    RegConexion& c = ListaConexiones[8];
    c.filas = 2;
    c.columnas = 2;
    ASSERT_TRUE(ReservarCeldasConex(c, 6));
    auto celda = [](int linea, int duracion) {
        CeldaConexion x{};
        x.linea = linea;
        x.duracion = static_cast<unsigned char>(duracion);
        return x;
    };
    c.celdas[0] = celda(l3, 4);
    c.celdas[1] = celda(l3, 4);
    c.celdas[2] = celda(l4, 2);
    c.celdas[3] = celda(l4, 4);
    c.celdas[4] = celda(9999, 200); // the spare row is not read
    EXPECT_EQ(HorasGrupo(g), 11 + 2 + 2 + 8);
    EXPECT_EQ(HorasGrupo(5000), 0);

    // The indeterminate teacher's subjects split among teachers.
    std::strcpy(ListaGrupos[g].NIVEL, "ESO");
    std::strcpy(ListaGrupos[g].CURSO, "1");
    int li = NuevaLinea("REL", "G", "*");
    std::strcpy(ListaAsignaturas[li].NHORAS, "2");
    EXPECT_EQ(HorasAsigProfIndet("REL", "ESO", "1"), 4);
    EXPECT_EQ(HorasAsigProfIndet("REL", "ESO", "2"), 0);
    RegAsigProf& ap = ListaAsigProf[0];
    ap.id = 0;
    NumAsigProf = 1;
    std::strcpy(ap.ASIG, "REL");
    std::strcpy(ap.NIVEL, "ESO");
    std::strcpy(ap.CURSO, "1");
    std::strcpy(ap.PR[3], "P");
    ap.NGR[3] = 2;
    EXPECT_EQ(HorasProfesor(p), 11 + 8);
}

TEST_F(Cuadros, CargaPonderadaGrupo) {
    int g = NuevoGrupo("G");
    NuevoNombreAsig("M");
    NuevoNombreAsig("N");
    ListaNombresAsig[1].POND = 3;
    int l1 = NuevaLinea("M", "G", ""), l2 = NuevaLinea("N", "G", ""), l3 = NuevaLinea("N", "G", "");
    for (int l : {l1, l2, l3})
        std::strcpy(ListaAsignaturas[l].NHORAS, "2");
    EXPECT_EQ(CargaPonderadaGrupo(g, 0), 1);
    EXPECT_EQ(CargaPonderadaGrupo(g, 4), (4 + 12 + 12) / 4 + 1);
    ListaAsignaturas[l2].NCON = ListaAsignaturas[l3].NCON = 5; // one connection counts once
    EXPECT_EQ(CargaPonderadaGrupo(g, 4), (4 + 12) / 4 + 1);
}

class Alternancia : public Cuadros {
protected:
    int g = 0, linea = 0, sesion = 0;
    void SetUp() override {
        Cuadros::SetUp();
        g = NuevoGrupo("G");
        NuevoNombreAsig("M");
        linea = NuevaLinea("M", "G", "");
        sesion = NuevaSesion(linea);
        ListaAuxAsig = new RegAuxAsig[MaxAsignaturas + 5]();
    }
    void Sesiones(int n) { ListaAuxAsig[linea].sesionesAsigGrupo = n; }
    // Another session of the same subject and group at the first half of day d.
    void OcuparDia(int d) {
        int otra = NuevaSesion(linea);
        ListaSesiones[otra].posicion = d * 12;
        ListaGrupos[g].ocupacion[d * 12] = otra;
    }
    int En(int dia, int modo) { return CompruebaAlternancia(ListaSesiones[sesion], dia * 12 + 2, modo); }
};

TEST_F(Alternancia, PedidaPorLaLinea) {
    Codigo(ListaAsignaturas[linea].condicion, "T@@@");
    Sesiones(2);
    OcuparDia(1);
    EXPECT_EQ(En(2, 0), -1); // next to Tuesday
    EXPECT_EQ(En(3, 0), 2);
    EXPECT_EQ(En(0, 0), -1);
    ListaSesiones[sesion].tipo = 'G';
    EXPECT_EQ(En(2, 0), 3);
}

TEST_F(Alternancia, SinPedirlaSegunElModo) {
    Sesiones(2);
    OcuparDia(1);
    EXPECT_EQ(En(2, 0), 3); // modo 0 does not check
    EXPECT_EQ(En(2, 2), -1);
    EXPECT_EQ(En(3, 2), 3); // where the line's own request says 2
    EXPECT_EQ(En(2, 1), 0); // Tuesday taken, Monday free
    EXPECT_EQ(En(4, 1), 1); // the last day
    Sesiones(1);
    EXPECT_EQ(En(2, 2), 3);
}

TEST_F(Alternancia, SemanaJusta) {
    Codigo(ListaAsignaturas[linea].condicion, "T@@@");
    Sesiones(4); // one day fewer than the week: every inner day must be taken
    OcuparDia(1);
    OcuparDia(3);
    EXPECT_EQ(En(2, 0), -1);
    EXPECT_EQ(En(0, 0), 2);
    Sesiones(3); // two fewer on an odd week: the odd days are the ones left out
    EXPECT_EQ(En(1, 0), -1);
    EXPECT_EQ(En(2, 0), 3);
}

TEST_F(Cuadros, CompruebaCondicionPosCuentaDeDias) {
    int p = NuevoProfesor("P");
    int* o = ListaProfesores[p].ocupacion;
    // Only Friday is free at half periods 0 to 2.
    for (int d = 0; d < 4; d++)
        o[d * 12 + 1] = 3;
    char codigo[LargoCondicion];
    Codigo(codigo, "2x03");
    const int lunesTarde = 10;
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, lunesTarde, 'p'), 1);
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, lunesTarde, 'z'), 0);
    o[4 * 12 + 1] = -1;
    o[FranjasPorMarco + 3 * 12 + 1] = -1;
    o[3 * 12 + 1] = -1;
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, lunesTarde, 'p'), 0);
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 4 * 12 + 2, 'p'), 1); // taking Friday's range
    o[FranjasPorMarco + 3 * 12 + 2] = 5;                             // the second layer counts as occupied
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, lunesTarde, 'p'), 1);
    Codigo(codigo, "");
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, lunesTarde, 'p'), 0);
}

TEST_F(Cuadros, CompruebaCondicionPosParDeIntervalos) {
    int p = NuevoProfesor("P");
    int* o = ListaProfesores[p].ocupacion;
    o[0] = 3; // Monday, first interval
    char codigo[LargoCondicion];
    Codigo(codigo, "@I02@i46");
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 4, 'p'), 2);      // Monday, second interval
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 12 + 4, 'p'), 0); // Tuesday: first interval free
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 8, 'p'), 0);      // outside both: not checked
    // Given days: Monday's first interval excludes Tuesday's second.
    Codigo(codigo, "AI02Bi46");
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 12 + 4, 'p'), 2);
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 2 * 12 + 4, 'p'), 0);
}

TEST_F(Cuadros, CompruebaCondicionPosIntervalosLibres) {
    DosIntervalos();
    int p = NuevoProfesor("P");
    int* o = ListaProfesores[p].ocupacion;
    o[0] = 3;
    char codigo[LargoCondicion];
    Codigo(codigo, "@B1@");
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 8, 'p'), 1);
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 12 + 8, 'p'), 0);
    Codigo(codigo, "2B1@"); // only on Wednesday
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 8, 'p'), 0);
    o[2 * 12] = 3;
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 2 * 12 + 8, 'p'), 1);
    Codigo(codigo, "@B7@"); // more than the day has: one interval must stay free
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 12 + 8, 'p'), 0);
}

TEST_F(Cuadros, CompruebaCondicionSesionSoloSuLinea) {
    int g = NuevoGrupo("G");
    int l = NuevaLinea("M", "G", ""), otra = NuevaLinea("N", "G", "");
    int s = NuevaSesion(l), t = NuevaSesion(l), u = NuevaSesion(otra);
    int* o = ListaGrupos[g].ocupacion;
    char codigo[LargoCondicion];
    Codigo(codigo, "@I02@i46");
    o[0] = u; // another line in the first interval does not count
    EXPECT_EQ(CompruebaCondicionSesion(ListaSesiones[s], codigo, 4, 'p'), 0);
    o[1] = t;
    EXPECT_EQ(CompruebaCondicionSesion(ListaSesiones[s], codigo, 4, 'p'), 2);
    // Checked on the candidate's day even outside both intervals.
    o[12 + 0] = o[12 + 5] = t;
    EXPECT_EQ(CompruebaCondicionSesion(ListaSesiones[s], codigo, 12 + 8, 'p'), 2);
    EXPECT_EQ(CompruebaCondicionPos(o, codigo, 12 + 8, 'p'), 0);
    ListaGrupos[g].id = NINGUNO;
    EXPECT_EQ(CompruebaCondicionSesion(ListaSesiones[s], codigo, 4, 'p'), 0); // no entity: nothing to check
}

TEST_F(Cuadros, CuentaIncumplimientos) {
    DosIntervalos();
    int p = NuevoProfesor("P");
    int* o = ListaProfesores[p].ocupacion;
    char codigo[LargoCondicion];
    Codigo(codigo, "2x04");
    EXPECT_EQ(CuentaIncumplimientos(o, codigo), 0); // 2 - 5 free days, never below 0
    for (int d = 0; d < 4; d++)
        o[d * 12] = 1;
    EXPECT_EQ(CuentaIncumplimientos(o, codigo), 1);
    Codigo(codigo, "2x04@I02@i46");
    o[4] = 1;
    // Monday uses both intervals, Tuesday to Thursday one: 1 + 2 + 1 + 1 + 1.
    EXPECT_EQ(CuentaIncumplimientos(o, codigo), 6);
    Codigo(codigo, "@B2@");
    // Each day in use with one free interval, and the two unused days count every interval free.
    EXPECT_EQ(CuentaIncumplimientos(o, codigo), 4 * 1 + 0 + 2 * 0);
}

TEST_F(Cuadros, SumarResumen) {
    char cuadro[LargoCuadro];
    Llenar(cuadro, '.');
    cuadro[1] = 'x';
    cuadro[13] = 'z';
    cuadro[14] = '3'; // a room's digit is neither allowed nor forbidden
    int contadores[4 * 5 * 6] = {};
    SumarResumen(cuadro, contadores);
    EXPECT_EQ(std::vector<int>(contadores, contadores + 4), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<int>(contadores + 24, contadores + 32), (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 0}));
}

} // namespace

#include "support/interfaz_prueba.h"

namespace {

TEST_F(Cuadros, CopiarCuadroNuncaPasaDe280) {
    RegAsignatura& a = ListaAsignaturas[NuevaLinea("M", "", "")];
    a.MARCA = 7;
    std::string largo(400, 'x');
    CopiarCuadro(a.CUAD, largo);
    EXPECT_EQ(std::strlen(a.CUAD), 280u);
    EXPECT_EQ(a.MARCA, 7); // the next field is untouched
    CopiarCuadro(a.CUAD, "xp");
    EXPECT_EQ(std::string(a.CUAD, 4), "xp..");
    EXPECT_EQ(std::strspn(a.CUAD + 2, "."), 278u);
}

TEST_F(Cuadros, ResumenPreferencias) {
    int p = NuevoProfesor("P"), q = NuevoProfesor("Q");
    NuevoGrupo("G");
    ListaProfesores[p].CUAD[0] = 'x';
    ListaProfesores[q].CUAD[1] = 'z';
    int l1 = NuevaLinea("M", "G", "P");
    int l2 = NuevaLinea("N", "G", "Q");
    int l3 = NuevaLinea("N", "G", "P");
    Codigo(ListaAsignaturas[l3].condicion, "Ap03");
    int c[4 * 5 * 6];
    std::fill(std::begin(c), std::end(c), 99);
    ResumenPreferencias("*", "*", "*", "*", 0, c);
    // Monday, period 1: first half forbidden by P (lines 1 and 3), second half by Q (line 2).
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(c[4 * 29 + 2], 3); // the last period of Friday
    // One connection is summed once, its lines merged: both halves forbidden.
    ListaAsignaturas[l2].NCON = ListaAsignaturas[l3].NCON = 4;
    ResumenPreferencias("*", "*", "*", "*", 0, c);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{0, 2, 1, 1}));
    // Patterns narrow the lines; other kinds sum the entities' own grids.
    ResumenPreferencias("M", "*", "*", "*", 0, c);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{0, 1, 1, 0}));
    ResumenPreferencias("*", "*", "Q*", "*", 2, c);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{1, 0, 0, 1}));
    (void)l1;
    auto estados = InterfazDePrueba().Estados();
    ASSERT_GE(estados.size(), 2u);
    EXPECT_EQ(estados.front(), " - Trabajando . . .");
    EXPECT_EQ(estados.back(), " ");
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
}

} // namespace
