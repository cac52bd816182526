// Placing and lifting rings and the condition checks: the engine runs these
// for every candidate position, so their cost bounds the search.

#include "model/cadenas.h"
#include "model/cuadros.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A school of 40 groups, 60 teachers and 30 rooms with three-part sessions,
// built once: the benchmarks leave the model as they found it.
struct Escuela {
    // Ends at 1,200 (400 lines of three parts) and then serves the benchmarks as the modulus for
    // walking the sessions.
    int sesiones = 0;
    Escuela() {
        RestablecerModelo();
        nDias = 5;
        nHoras = 8;
        // Two intervals need three limits. A day of eight periods has 16 half periods, split here
        // into 0 to 8 and 8 to 16.
        NumIntervalos = 2;
        LimitesIntervalos[0] = 0;
        LimitesIntervalos[1] = 8;
        LimitesIntervalos[2] = 16;
        // The counter is taken by reference, so the call also sets the model's global count for
        // that list.
        auto entidad = [](RegEntidad* lista, int& cuenta, int n, const char* prefijo) {
            for (int i = 0; i < n; i++) {
                lista[i].id = i;
                char abrev[11];
                std::snprintf(abrev, sizeof abrev, "%s%d", prefijo, i);
                CopiarTexto(lista[i].ABREV, abrev);
                lista[i].marco = 0;
            }
            cuenta = n;
        };
        entidad(ListaGrupos, NumGrupos, 40, "G");
        entidad(ListaProfesores, NumProfesores, 60, "P");
        entidad(ListaAulas, NumAulas, 30, "A");
        for (int i = 0; i < 30; i++)
            std::memset(ListaAulas[i].CUAD, '2', 80);
        for (int l = 0; l < 400; l++) {
            RegAsignatura& a = ListaAsignaturas[l];
            a.id = l;
            a.indGrupo = l % 40;
            a.indProfesor = l % 60;
            a.indAula = l % 30;
            a.indNombreAsig = l % 12;
            // Exactly the 16 characters are copied, without a closing null; what follows them in
            // the field is what RestablecerModelo left there.
            std::memcpy(a.condicion, "2x04@I04@i8<@B1@", 16);
            for (int parte = 0; parte < 3; parte++) {
                RegSesion& s = ListaSesiones[sesiones];
                s.linea = l;
                s.grupo = a.indGrupo;
                s.profesor = a.indProfesor;
                s.aula = a.indAula;
                s.nombreAsig = a.indNombreAsig;
                s.duracion = 2;
                s.parte = static_cast<int16_t>(parte);
                s.partes = 3;
                s.posicion = -1;
                // The third part closes the ring by pointing two back: sessions 3, 4 and 5 link as
                // 3 to 4, 4 to 5 and 5 to 3.
                s.siguiente = parte == 2 ? sesiones - 2 : sesiones + 1;
                sesiones++;
            }
        }
        NumAsignaturas = 400;
        // Must be set before the rings are placed below. The step of 6 takes every second ring,
        // those of the even lines, and leaves the ones starting at 3, 9, 15 and so on free.
        UltimaSesion = sesiones - 1;
        // Half the rings placed, so that checks meet occupied grids.
        for (int s = 0; s < sesiones; s += 6)
            PonerCadena(s, (s / 6 * 6) % 80);
    }
};

Escuela& LaEscuela() {
    // Built on the first call and shared by the benchmarks after it, so a benchmark that moved a
    // ring for good would change the figures of the next ones.
    static Escuela e;
    return e;
}

void BM_PonerYQuitarCadena(benchmark::State& estado) {
    Escuela& e = LaEscuela();
    // Starting at 3 and stepping by 6 visits only rings the constructor left unplaced, even after
    // wrapping, because 1,200 is a multiple of 6. The position goes up to 72, where a ring of
    // three periods ends at 78, within the week's 80 half periods.
    int s = 3, pos = 0;
    for (auto _ : estado) {
        PonerCadena(s, pos);
        benchmark::DoNotOptimize(QuitarCadena(s));
        s = (s + 6) % e.sesiones;
        pos = (pos + 2) % 74;
    }
}
BENCHMARK(BM_PonerYQuitarCadena);

void BM_PtrSesion(benchmark::State& estado) {
    Escuela& e = LaEscuela();
    for (auto _ : estado) {
        int suma = 0;
        for (int i = 0; i <= UltimaSesion; i++)
            suma += PtrSesion(i)->posicion;
        benchmark::DoNotOptimize(suma);
    }
    // Each pass reads all 1,200 sessions, so the items rate is that of a single PtrSesion call.
    estado.SetItemsProcessed(estado.iterations() * e.sesiones);
}
BENCHMARK(BM_PtrSesion);

void BM_CompruebaCondicionPos(benchmark::State& estado) {
    LaEscuela();
    int pos = 0;
    for (auto _ : estado) {
        const RegAsignatura& a = ListaAsignaturas[pos % 400];
        benchmark::DoNotOptimize(CompruebaCondicionPos(ListaGrupos[a.indGrupo].ocupacion, a.condicion, pos % 80, 'p'));
        // 7 shares no factor with 400 or 80, so the walk reaches all the lines and all the
        // positions.
        pos += 7;
    }
}
BENCHMARK(BM_CompruebaCondicionPos);

void BM_CompruebaCondicionSesion(benchmark::State& estado) {
    Escuela& e = LaEscuela();
    int s = 1;
    for (auto _ : estado) {
        const RegSesion& r = ListaSesiones[s];
        benchmark::DoNotOptimize(CompruebaCondicionSesion(r, ListaAsignaturas[r.linea].condicion, s % 80, 'p'));
        // The step of 5 mixes first, middle and last parts and placed and unplaced rings: 1, 6 and
        // 11 are parts 1, 0 and 2, and only 11 is of an odd line.
        s = (s + 5) % e.sesiones;
    }
}
BENCHMARK(BM_CompruebaCondicionSesion);

void BM_CompruebaAlternancia(benchmark::State& estado) {
    Escuela& e = LaEscuela();
    // Nothing in the constructor creates this list, so it is made here if needed, zeroed, and
    // given the three sessions per group that each line has.
    if (!ListaAuxAsig) ListaAuxAsig = new RegAuxAsig[MaxAsignaturas + 5]();
    for (int l = 0; l < 400; l++)
        ListaAuxAsig[l].sesionesAsigGrupo = 3;
    int s = 1;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(CompruebaAlternancia(ListaSesiones[s], (s * 3) % 80, 2));
        s = (s + 5) % e.sesiones;
    }
}
BENCHMARK(BM_CompruebaAlternancia);

void BM_ComponerCuadroAsig(benchmark::State& estado) {
    LaEscuela();
    char cuadro[LargoCuadro];
    int l = 0;
    for (auto _ : estado) {
        // The grid is blanked on every pass, so that one line's marks do not stay for the next;
        // this cost is part of the measured time.
        std::memset(cuadro, '.', FranjasPorMarco);
        ComponerCuadroAsig(ListaAsignaturas[l], cuadro, 2);
        benchmark::DoNotOptimize(cuadro[0]);
        l = (l + 1) % 400;
    }
}
BENCHMARK(BM_ComponerCuadroAsig);

} // namespace
