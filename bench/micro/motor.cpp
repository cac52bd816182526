// The engine's hot paths on a loaded timetable: evaluating every candidate
// position of a ring, and one step of the relaxation ladder.

#include "engine/arbol.h"
#include "engine/azar.h"
#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/estadogeneracion.h"
#include "engine/evaluar.h"
#include "engine/motorcomun.h"
#include "engine/parametros.h"
#include "engine/situar.h"
#include "model/cadenas.h"
#include "platform/texto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Appends at the current count, which it raises through the reference, so the id equals the index.
// It relies on the counters having been reset with the model.
int NuevaEntidad(RegEntidad* lista, int& cuenta, const std::string& abrev) {
    int i = cuenta++;
    lista[i].id = i;
    CopiarTexto(lista[i].ABREV, abrev);
    lista[i].MAXHDIA = 6;
    lista[i].marco = 0;
    return i;
}

// A school of 12 groups, 36 teachers and 6 rooms, 24 periods per group, every
// session one period except a two-period ring per line; placed with a fixed seed.
void CargarEscuela() {
    // Only the first call builds the school, and later benchmarks work on the timetable as the
    // earlier ones left it. The flag stays set even after CargarBloque has reset the model, so the
    // benchmarks that use the school must run before the block one, as their order of registration
    // gives.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    RestablecerModelo();
    ParametrosGeneracionPorDefecto();
    TipoGeneracion = 4;
    ModoCombinaciones = 0;
    ModoPoner = 1;
    Potencia = 3;
    ReiniciarCachesGeneracion();
    const int grupos = 12, asignaturas = 6;
    // The periods add up to the 24 of each group.
    const int horas[asignaturas] = {5, 5, 4, 4, 3, 3};
    for (int g = 0; g < grupos; ++g)
        NuevaEntidad(ListaGrupos, NumGrupos, "G" + std::to_string(g));
    for (int t = 0; t < asignaturas * grupos / 2; ++t)
        NuevaEntidad(ListaProfesores, NumProfesores, "P" + std::to_string(t));
    for (int r = 0; r < 6; ++r)
        NuevaEntidad(ListaAulas, NumAulas, "A" + std::to_string(r));
    for (int a = 0; a < asignaturas; ++a) {
        ListaNombresAsig[a].id = a;
        CopiarTexto(ListaNombresAsig[a].ABREV, "S" + std::to_string(a));
        ListaNombresAsig[a].POND = 3;
        NumNombresAsig = a + 1;
    }
    int s = 0;
    for (int g = 0; g < grupos; ++g)
        for (int a = 0; a < asignaturas; ++a) {
            int l = NumAsignaturas++;
            RegAsignatura& linea = ListaAsignaturas[l];
            linea.id = l;
            linea.indNombreAsig = a;
            linea.indGrupo = g;
            // Each subject has six teachers and each teacher two neighbouring groups: subject 2 in
            // group 5 gives 12 + 2 = 14.
            linea.indProfesor = a * grupos / 2 + g / 2;
            // Only the last subject uses rooms, and two groups share each one: groups 0 and 6 both
            // take room 0.
            linea.indAula = a == 5 ? g % 6 : NINGUNO;
            // The first ring holds two periods, so one ring fewer than periods is needed: 5
            // periods make a double and three singles.
            for (int k = 0; k < horas[a] - 1; ++k) {
                int partes = k == 0 ? 2 : 1;
                int primera = s;
                for (int p = 0; p < partes; ++p, ++s) {
                    RegSesion& r = ListaSesiones[s];
                    r.linea = l;
                    r.nombreAsig = a;
                    r.grupo = g;
                    r.profesor = linea.indProfesor;
                    r.aula = linea.indAula;
                    r.posicion = -1;
                    r.duracion = 2;
                    r.parte = static_cast<int16_t>(p);
                    r.partes = static_cast<int16_t>(partes);
                    r.bloque = partes > 1 ? 1 : NINGUNO;
                    // The first part points to the last and the others to the one before. A double
                    // at 10 and 11 links both ways, and a single session points to itself.
                    r.siguiente = p == 0 ? primera + partes - 1 : s - 1;
                }
            }
        }
    UltimaSesion = s - 1;
    // With the same seed each run places the school in the same way, so its figures can be
    // compared.
    IniciarAzarSemilla(7);
    ContextoBusqueda ctx;
    for (int i = UltimaSesion; i >= 0; i = SesionAnterior(i)) {
        // Placing a ring places all its parts, so the walk meets sessions that already have a
        // position.
        if (ListaSesiones[i].posicion >= 0) continue;
        // Set again for every ring, so that the state one search ends in does not carry over to
        // the next.
        EstadoGeneracion = EN_CURSO;
        SituarCadena(ctx, i, -1);
    }
    // Brings NumSinColocar up to date for the line printed below.
    ContarSinColocar();
    std::fprintf(stderr, "school: %d sessions, %d unplaced\n", UltimaSesion + 1, NumSinColocar.load());
}

void BM_EvaluarTodasLasPosiciones(benchmark::State& estado) {
    CargarEscuela();
    int anillo = PrimeraDeCadena(UltimaSesion);
    // The ring is lifted first, so that it does not stand in the way of its own candidates. Its
    // old position is kept to put it back at the end.
    int origen = QuitarCadena(anillo);
    int candidatos[FranjasPorMarco];
    int desplazar[LargoDesplazar];
    // -1 marks an entry without a position, and the loops below skip those ListarPosiciones does
    // not fill.
    for (int& c : candidatos)
        c = -1;
    ListarPosiciones(anillo, candidatos);
    const ContextoBusqueda ctx; // every level 0
    for (auto _ : estado) {
        int total = 0;
        for (int c : candidatos)
            if (c >= 0) total += EvaluarCandidato(ctx, anillo, c, desplazar);
        benchmark::DoNotOptimize(total);
    }
    if (origen >= 0) PonerCadena(anillo, origen);
}
BENCHMARK(BM_EvaluarTodasLasPosiciones);

void BM_PasoDeLaEscalera(benchmark::State& estado) {
    CargarEscuela();
    // Overrides the 3 set by CargarEscuela and is not restored, so it also holds for the
    // benchmarks that follow on the school.
    Potencia = 2;
    int anillo = PrimeraDeCadena(UltimaSesion / 2);
    ContextoBusqueda ctx;
    for (auto _ : estado) {
        // Each pass lifts the ring from wherever the previous one left it, so the steps build on
        // each other.
        int origen = QuitarCadena(anillo);
        EstadoGeneracion = EN_CURSO;
        benchmark::DoNotOptimize(BuscarConvencional(ctx, anillo, origen));
        // When the search finds no place, the ring returns to where it was, so the next pass does
        // not start with it missing.
        if (ListaSesiones[anillo].posicion < 0 && origen >= 0) PonerCadena(anillo, origen);
    }
}
BENCHMARK(BM_PasoDeLaEscalera);

void BM_ValorarEstadoActual(benchmark::State& estado) {
    CargarEscuela();
    for (auto _ : estado) {
        ValorarEstadoActual();
        benchmark::DoNotOptimize(TablaCombinaciones[COMB_ESTADO].valor);
    }
}
BENCHMARK(BM_ValorarEstadoActual);

} // namespace

namespace {

// The same valuation computed from scratch every time, for comparison.
void BM_ValorarEstadoSinCache(benchmark::State& estado) {
    CargarEscuela();
    for (auto _ : estado) {
        // The cached grids are dropped inside the loop, so the gap to BM_ValorarEstadoActual shows
        // what they save, plus the small cost of dropping them.
        InvalidarCuadrosMotor();
        ValorarEstadoActual();
        benchmark::DoNotOptimize(TablaCombinaciones[COMB_ESTADO].valor);
    }
}
BENCHMARK(BM_ValorarEstadoSinCache);

} // namespace

namespace {

// An option block: one ring of `registros` records (rows of one line each,
// two columns), beside a second block of the same size already placed on
// the same groups, and a few lessons of every teacher. The search time per
// candidate of the ring should grow with its length, not with its square.
void CargarBloque(int registros) {
    RestablecerModelo();
    ParametrosGeneracionPorDefecto();
    nDias = 5;
    nHoras = 7;
    TipoGeneracion = 4;
    ModoCombinaciones = 0;
    ModoPoner = 1;
    ReiniciarCachesGeneracion();
    // 70 records make 35 rows and 700 make 350. With 30 groups the rows wrap, so row 30 shares
    // group 0 with row 0.
    const int columnas = 2, filas = registros / columnas, grupos = 30;
    for (int g = 0; g < grupos; ++g)
        NuevaEntidad(ListaGrupos, NumGrupos, "G" + std::to_string(g));
    // Twice the rows, because each block has its own teachers and subjects: for 70 records one
    // uses 0 to 34 and the other 35 to 69. They meet only in the groups.
    for (int t = 0; t < 2 * filas; ++t)
        NuevaEntidad(ListaProfesores, NumProfesores, "P" + std::to_string(t));
    for (int a = 0; a < 2 * filas; ++a) {
        ListaNombresAsig[a].id = a;
        CopiarTexto(ListaNombresAsig[a].ABREV, "S" + std::to_string(a));
        NumNombresAsig = a + 1;
    }
    int s = 0;
    auto bloque = [&](int primeraFila) {
        const int inicio = s;
        // Goes column by column, so the same row comes back filas records later with the same
        // teacher, group and subject but another line and column.
        for (int c = 0; c < columnas; ++c)
            for (int f = 0; f < filas; ++f, ++s) {
                const int l = NumAsignaturas++;
                RegAsignatura& linea = ListaAsignaturas[l];
                linea.id = l;
                linea.indNombreAsig = primeraFila + f;
                linea.indGrupo = f % grupos;
                linea.indProfesor = primeraFila + f;
                linea.indAula = NINGUNO;
                RegSesion& r = ListaSesiones[s];
                r.linea = l;
                r.nombreAsig = primeraFila + f;
                r.grupo = f % grupos;
                r.profesor = primeraFila + f;
                r.aula = NINGUNO;
                r.posicion = -1;
                r.duracion = 2;
                r.desplazamiento = static_cast<int16_t>(c);
                r.partes = 1;
                r.bloque = NINGUNO;
                r.columna = static_cast<unsigned char>(c);
                // One ring for the whole block, linked backwards: with 70 records session 0 points
                // to 69, 69 to 68, and so on down to 1, which points to 0.
                r.siguiente = s == inicio ? inicio + registros - 1 : s - 1;
            }
        return inicio;
    };
    // The placed block is created first, so the free one holds the last sessions and the benchmark
    // can reach it from UltimaSesion.
    const int puesto = bloque(filas);
    const int libre = bloque(0);
    UltimaSesion = s - 1;
    IndexarCadenas();
    // With seven periods a day has 14 half periods, so 14 is the start of the second day.
    PonerCadena(puesto, 14); // day 1, first period
    (void)libre;
}

void BM_CandidatoDeAnilloLargo(benchmark::State& estado) {
    const int registros = static_cast<int>(estado.range(0));
    CargarBloque(registros);
    const int anillo = PrimeraDeCadena(UltimaSesion);
    int candidatos[FranjasPorMarco];
    int desplazar[LargoDesplazar];
    for (int& c : candidatos)
        c = -1;
    ListarPosiciones(anillo, candidatos);
    int n = 0;
    // Counts the real candidates, to express the result per candidate.
    for (int c : candidatos)
        n += c >= 0;
    const ContextoBusqueda ctx; // every level 0
    for (auto _ : estado) {
        int total = 0;
        for (int c : candidatos)
            if (c >= 0) total += EvaluarCandidato(ctx, anillo, c, desplazar);
        benchmark::DoNotOptimize(total);
    }
    // From 70 to 700 records the rate should fall to about a tenth if the cost grows with the
    // length; growth with the square would take it to about a hundredth.
    estado.SetItemsProcessed(estado.iterations() * n);
    // Ends the caches that CargarBloque restarted, before the next size loads its own model.
    TerminarCachesGeneracion();
}
BENCHMARK(BM_CandidatoDeAnilloLargo)->Arg(70)->Arg(700);

} // namespace
