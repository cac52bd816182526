#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "checks/preparacion_prueba.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The difficulty order of Numerar, given by hand.
void Orden(const std::vector<int>& lineas) {
    delete[] OrdenDificultad;
    OrdenDificultad = new RegDificultad[NumAsignaturas + 5]();
    for (int i = 0; i < NumAsignaturas; ++i)
        OrdenDificultad[i].linea = lineas[i];
}

struct SesionEsperada {
    int linea, siguiente, duracion, parte, partes, bloque, fila, columna, conexion, conexionFlex;
};

void Comparar(const std::vector<SesionEsperada>& esperadas) {
    ASSERT_EQ(UltimaSesion, static_cast<int>(esperadas.size()) - 1);
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        const RegSesion& s = ListaSesiones[i];
        const SesionEsperada& e = esperadas[i];
        const std::vector<int> real = {s.linea,  s.siguiente, s.duracion, s.parte,    s.partes,
                                       s.bloque, s.fila,      s.columna,  s.conexion, s.conexionFlex};
        const std::vector<int> quiero = {e.linea,  e.siguiente, e.duracion, e.parte,    e.partes,
                                         e.bloque, e.fila,      e.columna,  e.conexion, e.conexionFlex};
        EXPECT_EQ(real, quiero) << "session " << i;
        EXPECT_EQ(s.posicion, -1) << "session " << i;
    }
}

constexpr int N = NINGUNO;

TEST(Apila, SesionesPropiasConexionesYProfesorIndeterminado) {
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    PreguntarComprobar = 0;
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .aula = "R1", .sesi = "21", .nhoras = "3"});  // 0
    PonerLinea({.asig = "LEN", .grup = "1A", .prof = "P2", .sesi = "1\xBD", .nhoras = "1\xBD"});         // 1
    const int ing = PonerLinea({.asig = "ING", .grup = "1A", .prof = "*", .sesi = "11", .nhoras = "2"}); // 2
    PonerLinea({.asig = "REL", .grup = "1A", .prof = "P3", .sesi = "2", .sesicon = "2", .ncon = 4, .nhoras = "2"});
    PonerLinea({.asig = "ETI", .grup = "1B", .prof = "P4", .sesi = "22", .sesicon = "2", .ncon = 4, .nhoras = "4"});
    PonerLinea({.asig = "OP1",
                .grup = "1A",
                .prof = "P5",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 6,
                .nivel = 1,
                .nhoras = "1"});
    PonerLinea({.asig = "OP2",
                .grup = "1B",
                .prof = "P6",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 6,
                .nivel = 2,
                .nhoras = "1"});
    PonerLinea({.asig = "OP3",
                .grup = "1C",
                .prof = "P7",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 6,
                .nivel = 1,
                .nhoras = "1"});
    ListaAulas[Aula("R1")].EDIFICIO[0] = 'B';
    ASSERT_EQ(Numerar(), 1);
    // Scores with 60 free half periods a line: ING 21.03 (the "*" teacher
    // adds 0.5), OP1..OP3 26.27 (flexible connection of 3 lines), MAT 40.6,
    // REL 42.33 and ETI 42.67 (connection of 2), LEN 302.1 (an odd session).
    std::vector<int> orden;
    for (int i = 0; i < NumAsignaturas; ++i)
        orden.push_back(OrdenDificultad[i].linea);
    ASSERT_EQ(orden, (std::vector<int>{2, 5, 6, 7, 0, 3, 4, 1}));
    ASSERT_EQ(Apila(), 1);
    EXPECT_EQ(HaySolucion, 1);
    EXPECT_EQ(OrdenDificultad, nullptr);

    Comparar({
        // ING "11": two lone one-period sessions.
        {2, 0, 2, 0, 1, N, 0, 0, N, N},
        {2, 1, 2, 0, 1, N, 0, 1, N, N},
        // Flexible connection 6: levels 1 (OP1, OP3) and 2 (OP2); the empty
        // cell of level 2 in the second column is a placeholder.
        {5, 3, 2, 0, 1, N, 0, 0, N, 6},
        {6, 2, 2, 0, 1, N, 1, 0, N, 6},
        {7, 5, 2, 0, 1, N, 0, 1, N, 6},
        {N, 4, 0, 0, 1, N, 1, 1, N, 6},
        // MAT "21": a two-part ring, then a lone session.
        {0, 7, 2, 0, 2, 0, 0, 0, N, N},
        {0, 6, 2, 1, 2, 0, 0, 1, N, N},
        {0, 8, 2, 0, 1, N, 0, 2, N, N},
        // Normal connection 4: one block of two columns, column by column.
        {3, 12, 2, 0, 2, 0, 0, 0, 4, N},
        {4, 9, 2, 0, 2, 1, 1, 0, 4, N},
        {3, 10, 2, 1, 2, 0, 0, 1, 4, N},
        {4, 11, 2, 1, 2, 1, 1, 1, 4, N},
        // ETI "22" with one two-period session in the connection: the other is its own.
        {4, 14, 2, 0, 2, 1, 0, 0, N, N},
        {4, 13, 2, 1, 2, 1, 0, 1, N, N},
        // LEN "1½" with whole periods: two one-period records, each a ring,
        // parts 0 and 1 of one block.
        {1, 15, 2, 0, 1, 2, 0, 0, N, N},
        {1, 16, 2, 1, 1, 2, 0, 1, N, N},
    });
    EXPECT_EQ(ListaSesiones[0].profesor, VARIOS);
    EXPECT_EQ(ListaSesiones[0].nombreAsig, ListaAsignaturas[ing].indNombreAsig);
    EXPECT_EQ(ListaSesiones[6].edificio, 'B');
    EXPECT_EQ(ListaSesiones[9].nivelConexion, N);
    EXPECT_EQ(ListaSesiones[3].nivelConexion, 2);
    EXPECT_EQ(PrimeraDeCadena(7), 6);
    LiberarArraysNumerar();
}

TEST(Apila, MediasHorasPartenEnMedias) {
    PrepararModelo(5, 6, true);
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "211"});
    ASSERT_EQ(AsignaClav(), 1);
    Orden({0});
    ASSERT_EQ(Apila(), 1);
    Comparar({
        {0, 3, 1, 0, 4, 0, 0, 0, N, N},
        {0, 0, 1, 1, 4, 0, 0, 1, N, N},
        {0, 1, 1, 2, 4, 0, 0, 2, N, N},
        {0, 2, 1, 3, 4, 0, 0, 3, N, N},
        {0, 5, 1, 0, 2, 1, 0, 4, N, N},
        {0, 4, 1, 1, 2, 1, 0, 5, N, N},
        {0, 7, 1, 0, 2, 2, 0, 6, N, N},
        {0, 6, 1, 1, 2, 2, 0, 7, N, N},
    });
}

TEST(Apila, SesionImparDeVariosPeriodosFormaUnAnilloCerrado) {
    // 2½ periods with whole periods: three records, all in one ring.
    PrepararModelo(5, 6);
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "2\xBD"});
    ASSERT_EQ(AsignaClav(), 1);
    Orden({0});
    ASSERT_EQ(Apila(), 1);
    Comparar({
        {0, 2, 2, 0, 3, 0, 0, 0, N, N},
        {0, 0, 2, 1, 3, 0, 0, 1, N, N},
        {0, 1, 2, 2, 3, 0, 0, 2, N, N},
    });
}

TEST(Apila, NuncaPasaDeLaCapacidad) {
    // Seven sessions of 9 periods in half periods are 126 records a line; the
    // count covers every record, not only one per session.
    for (int lineas : {238, 239}) {
        PrepararModelo(7, 20, true);
        for (int i = 0; i < lineas; ++i) {
            const std::string g = "G" + std::to_string(i);
            PonerLinea({.asig = "MAT", .grup = g.c_str(), .prof = "P1", .sesi = "9999999"});
        }
        ASSERT_EQ(AsignaClav(), 1);
        std::vector<int> orden(lineas);
        for (int i = 0; i < lineas; ++i)
            orden[i] = i;
        Orden(orden);
        if (lineas == 239) {
            // The limit is named, not a lack of memory.
            InterfazDePrueba().Esperar("dan 30114 sesiones y Zarviwin admite 30000 como mucho", IDOK);
            HaySolucion = 0;
            EXPECT_EQ(Apila(), 0);
            EXPECT_EQ(HaySolucion, 0);
            EXPECT_NE(OrdenDificultad, nullptr);
            delete[] OrdenDificultad;
            OrdenDificultad = nullptr;
        } else {
            ASSERT_EQ(Apila(), 1);
            EXPECT_EQ(UltimaSesion, lineas * 126 - 1);
        }
    }
}

TEST(Apila, VaciaLasOcupaciones) {
    PrepararModelo(5, 6);
    const int p = Profesor("P1");
    ListaProfesores[p].ocupacion[7] = 3;
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "1"});
    ASSERT_EQ(AsignaClav(), 1);
    Orden({0});
    ASSERT_EQ(Apila(), 1);
    EXPECT_EQ(ListaProfesores[p].ocupacion[7], -1);
}

} // namespace
