/*
 * Takes a small school through the whole path from data to timetable and checks the result with
 * maps of its own. PrepararEscuela fills the model, and ColocarTodo then runs Numerar and Apila,
 * seeds the random numbers and calls SituarCadena for the rings still unplaced. The order matters,
 * since the walk goes over the sessions that the numbering built. The test reads the global
 * session list and the occupation grids, then repeats the run with the same seed and expects the
 * same positions.
 */
#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "checks/paragen.h"
#include "engine/azar.h"
#include "engine/contexto.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "motor_prueba.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

struct LineaEscuela {
    const char *asig, *grup, *prof, *aula, *sesi;
    int ncon;
};

// A small school built through the whole preparation: split sessions, a
// connection of two groups and a room shared by several lines.
void PrepararEscuela() {
    MotorVacio();
    LiberarAuxAsig();
    MarcosPorDefecto();
    ClavesPendientes = 1;
    PreguntarComprobar = 0;
    const LineaEscuela lineas[] = {
        {"MAT", "1A", "P1", "", "21", NINGUNO},   {"MAT", "1B", "P1", "", "21", NINGUNO},
        {"LEN", "1A", "P2", "", "111", NINGUNO},  {"LEN", "1B", "P2", "", "111", NINGUNO},
        {"LEN", "2A", "P2", "", "12", NINGUNO},   {"HIS", "2A", "P3", "", "11", NINGUNO},
        {"FIS", "1A", "P6", "LAB", "2", NINGUNO}, {"FIS", "2A", "P6", "LAB", "11", NINGUNO},
        {"REL", "1A", "P4", "", "2", 4},          {"ETI", "1B", "P5", "", "2", 4},
        {"ING", "2A", "P5", "", "111", NINGUNO},
    };
    for (const char* g : {"1A", "1B", "2A"})
        NuevoGrupo(g);
    for (const char* p : {"P1", "P2", "P3", "P4", "P5", "P6"})
        Profesor(p);
    NuevaAula("LAB");
    for (const LineaEscuela& l : lineas) {
        int i = Linea(l.asig, l.grup, l.prof, l.aula);
        RegAsignatura& a = ListaAsignaturas[i];
        CopiarTexto(a.SESI, l.sesi);
        int medias = 0;
        // Each digit of the text is a session's length in periods, counted here in half periods:
        // "21" gives 4 + 2 = 6, stored as 3 hours.
        for (const char* c = l.sesi; *c; ++c)
            medias += 2 * (*c - '0');
        CopiarTexto(a.NHORAS, std::to_string(medias / 2));
        if (l.ncon != NINGUNO) {
            CopiarTexto(a.SESICON, l.sesi);
            a.NCON = static_cast<int16_t>(l.ncon);
        }
    }
}

std::vector<int> ColocarTodo(std::uint32_t semilla) {
    PrepararEscuela();
    EXPECT_EQ(Numerar(), 1);
    EXPECT_EQ(Apila(), 1);
    ReiniciarCachesGeneracion();
    IniciarAzarSemilla(semilla);
    Potencia = 3;
    ContextoBusqueda ctx;
    // Placing a session places its whole ring, so the position is looked up again at each step and
    // members that already stand are passed over. The state goes back to EN_CURSO first, so that
    // nothing one search left there reaches the next.
    for (int s = UltimaSesion; s >= 0; s = SesionAnterior(s)) {
        EstadoGeneracion = EN_CURSO;
        if (ListaSesiones[s].posicion < 0) SituarCadena(ctx, s, -1);
    }
    TerminarCachesGeneracion();
    std::vector<int> posiciones;
    for (int i = 0; i <= UltimaSesion; ++i)
        posiciones.push_back(ListaSesiones[i].posicion);
    return posiciones;
}

// The first member of a ring, found without the engine's helpers.
int Anillo(int s) {
    // The ring is a circular list through siguiente. A session on its own points to itself and the
    // loop ends at once; a ring that never came back to s would keep it running.
    int menor = s;
    for (int m = ListaSesiones[s].siguiente; m != s; m = ListaSesiones[m].siguiente)
        menor = std::min(menor, m);
    return menor;
}

TEST(EscuelaPreparada, TodoColocadoSinConflictos) {
    std::vector<int> a = ColocarTodo(5);
    // The lines above ask for 28 periods in all, so a numbering that lost several lines would fail
    // here.
    EXPECT_GT(UltimaSesion, 20);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
    ContarSinColocar();
    EXPECT_EQ(NumSinColocar, 0);
    // Every half period of every teacher, group and room holds one ring at most,
    // every grid cell agrees with the sessions, and rings move as one.
    std::map<std::pair<int, int>, int> profesor, grupo, aula;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        if (s.linea == NINGUNO) continue;
        ASSERT_GE(s.posicion, 0) << i;
        int anillo = Anillo(i);
        int u = 2;
        // Taking away a member's own offset must give the same start for the whole ring: a second
        // part at 6 and a first part at 4 both give 4.
        EXPECT_EQ(s.posicion - (s.desplazamiento + s.parte) * u,
                  ListaSesiones[anillo].posicion -
                      (ListaSesiones[anillo].desplazamiento + ListaSesiones[anillo].parte) * u)
            << i;
        for (int c = s.posicion; c < s.posicion + s.duracion; ++c) {
            for (auto [mapa, indice] : {std::pair{&profesor, s.profesor}, std::pair{&grupo, s.grupo}}) {
                if (indice >= VARIOS) continue;
                // The first ring to claim a half period stays in the map. A second claim is
                // accepted only from the same ring, as when one teacher takes joined groups.
                auto [it, nueva] = mapa->emplace(std::pair{indice, c}, anillo);
                EXPECT_TRUE(nueva || it->second == anillo) << "session " << i << " at " << c;
            }
            if (s.aula < VARIOS) {
                EXPECT_TRUE(aula.emplace(std::pair{s.aula, c}, anillo).second) << i;
            }
            // The indexes are used unchecked: every line of this school names a real teacher and
            // group, and a line added to the table must do so too.
            EXPECT_EQ(Anillo(ListaProfesores[s.profesor].ocupacion[c]), anillo) << i;
            EXPECT_EQ(Anillo(ListaGrupos[s.grupo].ocupacion[c]), anillo) << i;
        }
    }
    LiberarMotor();
    EXPECT_EQ(ColocarTodo(5), a);
    LiberarMotor();
}

} // namespace
