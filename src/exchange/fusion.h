#pragma once
// The merge of two timetables. The chosen documents are never written: they
// are copied to "zarvis1.dat" and "zarvis2.dat" in the program folder, and
// UnirHorarios rewrites the first copy so that it holds both timetables,
// each laid into the combined day from its start period, its time-frame rows
// included (moved later on the clock where they would overlap what comes
// before, so the result passes the time-frame check). A subject line both
// have is one line defining the sessions of both where one line can (in no
// connection, its sessions unchanged), else the second's comes as a line of
// its own: either way a rebuild of the sessions keeps them all. The whole
// merge is one transaction: a merge that fails or would not fit the model
// leaves the first copy as it was and reports it.

#include <array>
#include <string>
#include <vector>

struct ParametrosFusion {
    int nHoras1 = 0, nHoras2 = 0;     // periods per day of each timetable
    int comienzo1 = 1, comienzo2 = 1; // their first period in the combined day, from 1
    int finalComb = 0;                // the last period of the combined day
};

// What the merge found, for the tests: the second timetable's ids and
// connection numbers in the result (-1: none).
struct MapasFusion {
    std::vector<int> nomAsg, grup, prof, aula, asig, conex;
};

// "zarvis1.dat" (n = 1) or "zarvis2.dat" (n = 2) in CarpetaPrograma.
std::string RutaCopiaFusion(int n);

// Copies the document at `ruta` over copy n and reads its periods per day
// into `nHorasLeidas`. 1 on success; 0 after telling the user why not (a file
// that cannot be read, or is not a document of this program).
int AbrirHorarioFusion(const std::string& ruta, int n, int& nHorasLeidas);

// The combined day from the starts: its first and last period.
int ComienzoCombinado(const ParametrosFusion& p);
int FinalCombinado(const ParametrosFusion& p);

// Merges copy 2 into copy 1. 1 when done; 0 after telling the user (copy 1
// is then as it was). `mapas`, when given, receives the index maps.
int UnirHorarios(const ParametrosFusion& p, MapasFusion* mapas = nullptr);

// The cuts of the combined day: those of both timetables, each after its
// period's number there (at most `horas`), in order, packed to the left; a
// cut both bring counts once.
std::array<int, 6> CortesCombinados(const int cortes1[6], const int cortes2[6], int comienzo1, int comienzo2,
                                    int horas);

// A slot p of a timetable of `horasT` periods starting at `comienzoT`, in the
// combined day of `horas` periods; -1 when it falls outside.
int RecolocarPosicion(int p, int horasT, int comienzoT, int horas);
// A grid of `diasT` x `horasT` periods re-laid into the combined week: 280 cells.
std::string RecolocarCuadro(const std::string& cuadro, int diasT, int horasT, int comienzoT, int dias, int horas);
// A condition text ("PREF") of a timetable starting at `comienzoT`, its
// periods moved as its grids are into the combined day.
std::string RecolocarCondicion(const std::string& texto, int comienzoT, int dias, int horas);
