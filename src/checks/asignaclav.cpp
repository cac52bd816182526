/*
 * Derives the working tables from the texts typed in the model: entity indices, session lists,
 * connection layouts and the overlap between the two time frames. AsignaClav runs the steps in a
 * fixed order, each relying on the earlier ones, and does nothing unless ClavesPendientes is set.
 * While the connections are rebuilt, CopiaConexiones keeps their former state, and it is emptied
 * on every way out after that. The overlap queries at the end read the finished tables and change
 * nothing.
 */
#include "checks/asignaclav.h"

#include "checks/conexiones.h"
#include "checks/paragen.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "model/textos.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>

// Live lines per connection number, filled by LineasEnUso and read by ReconstruirListas to decide
// which connections need a line list. A line that names both a normal and a flexible connection
// counts in both.
int NumLineasConexion[1000];

namespace {

bool LineaViva(const RegAsignatura& a) {
    return a.id < NINGUNO;
}

bool Vacio(const char* t) {
    return t[0] == '\0';
}

void VaciarCopias() {
    for (int c = 0; c < EntradasConexiones; ++c) {
        RegConexion& x = CopiaConexiones[c];
        LiberarConexion(x);
        // The sizes go to zero together with the cells, so that no copy describes a table it no
        // longer has.
        x.filas = x.columnas = x.flex = 0;
    }
}

// Returns false so that a caller can report, release and leave in one statement; in AsignaClav
// that becomes 0. ClavesPendientes is not touched, so the next call starts the whole job again.
bool FallaMemoria(const char* palabra) {
    AvisarMemoriaInsuficiente(palabra);
    VaciarCopias();
    LiberarAuxAsig();
    return false;
}

// Abbreviation searches remembered per text: thousands of lines name the
// same few hundred entities, and a scan per line would be quadratic.
class Resolutor {
public:
    Resolutor(const RegEntidad* lista, int* cuenta) : lista_(lista), cuenta_(cuenta) {}
    int operator()(const char* abrev) {
        if (Vacio(abrev)) return NINGUNO;
        // The entry is created with NINGUNO and searched for only when it is new, so an
        // abbreviation that finds nothing is not looked up again either.
        auto [it, nuevo] = hallados_.try_emplace(abrev, NINGUNO);
        if (nuevo) {
            // CuentaBusqueda is global and shared by the four resolvers, so each points it at its
            // own list's count just before searching.
            CuentaBusqueda = cuenta_;
            it->second = lista_ ? BuscaAbrev(lista_, abrev, NINGUNO) : BuscaAbrevAsig(abrev, NINGUNO);
        }
        return it->second;
    }

private:
    const RegEntidad* lista_; // null: subject names
    int* cuenta_;
    std::unordered_map<std::string, int> hallados_;
};

void ResolverNombres() {
    // The resolvers live for this one call, so remembered indices cannot outlast a later change in
    // the lists.
    Resolutor nombres(nullptr, &NumNombresAsig), grupos(ListaGrupos, &NumGrupos),
        profesores(ListaProfesores, &NumProfesores), aulas(ListaAulas, &NumAulas);
    for (int i = 0; i < NumAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.indNombreAsig = nombres(a.ASIG);
        a.indGrupo = grupos(a.GRUP);
        a.indProfesor = profesores(a.PROF);
        const char* textosAula[5] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
        int conAula = 0;
        for (const char* t : textosAula)
            if (!Vacio(t)) ++conAula;
        // With two or more room texts the line has no single room and gets VARIOS; otherwise the
        // first text alone is looked up.
        a.indAula = conAula >= 2 ? VARIOS : aulas(a.AULA0);
        // These flags are only raised here, never lowered, so clearing them is left to other code.
        if (conAula >= 2) usarAulasAlter = 1;
        if (a.indAula == VARIOS) usarAulaIndet = 1;
        if (a.indProfesor == VARIOS) usarProfIndet = 1;
        if (EsConexion(a.NCONFLEX)) usarConexFlex = 1;
    }
}

// Items of a sessions text into a 15-byte, 0-ended list.
int ItemsDeTexto(const char* texto, unsigned char* items) {
    int n = 0;
    // Stopping at 14 leaves the fifteenth byte alone; the caller has zeroed the list, so it stays
    // 0-ended even when full.
    while (n < 14) {
        const unsigned char v = SesionDeLista(texto, n);
        if (v == 0) break;
        items[n++] = v;
    }
    return n;
}

// First teacher-subject record for (subject name, level, course), built once per run.
using ClaveAsigProf = std::tuple<int, std::string, std::string>;

std::map<ClaveAsigProf, int> IndiceAsigProf() {
    std::map<ClaveAsigProf, int> indice;
    for (int k = 0; k < NumAsigProf; ++k) {
        const RegAsigProf& r = ListaAsigProf[k];
        if (r.id >= NINGUNO) continue;
        // emplace leaves an existing key as it is, so among duplicate records the one with the
        // lowest index wins.
        indice.emplace(ClaveAsigProf{r.indNombreAsig, r.NIVEL, r.CURSO}, k);
    }
    return indice;
}

void LlenarAuxiliares() {
    const auto indice = IndiceAsigProf();
    for (int i = 0; i < NumAsignaturas; ++i) {
        RegAuxAsig& x = ListaAuxAsig[i];
        // Every slot is reset before the free ones are skipped, because the array is kept between
        // runs and would still hold the values of an earlier line.
        x.numSesiones = x.numSesionesConex = x.sesionesAsigGrupo = x.diasConex = 0;
        std::memset(x.sesiones, 0, sizeof x.sesiones);
        std::memset(x.sesionesConex, 0, sizeof x.sesionesConex);
        x.colocadaConex = 0;
        x.asigProf = NINGUNO;
        x.marco = 0;
        const RegAsignatura& a = ListaAsignaturas[i];
        // A free slot builds nothing, whatever its texts still hold.
        if (!LineaViva(a)) continue;

        // The group's time frame decides; only a line without a group uses its own BANDAH.
        // Anything other than 1 in the group counts as frame 0.
        if (usarBandas) {
            if (a.indGrupo < VARIOS && a.indGrupo < NumGrupos) {
                const int m = ListaGrupos[a.indGrupo].marco;
                x.marco = static_cast<unsigned char>(m == 1 ? 1 : 0);
            } else if (a.indGrupo == NINGUNO && (a.BANDAH == 0 || a.BANDAH == 1)) {
                x.marco = a.BANDAH;
            }
        }
        // Only a line whose teacher text starts with '*' is tied to a teacher-subject record,
        // found through the level and course of its group, which must therefore be live.
        if (a.PROF[0] == '*' && a.indGrupo < VARIOS && a.indGrupo < NumGrupos && ListaGrupos[a.indGrupo].id < NINGUNO) {
            const RegEntidad& g = ListaGrupos[a.indGrupo];
            auto it = indice.find(ClaveAsigProf{a.indNombreAsig, g.NIVEL, g.CURSO});
            if (it != indice.end()) x.asigProf = it->second;
        }
        x.numSesiones = ItemsDeTexto(a.SESI, x.sesiones);
        const int n = ItemsDeTexto(a.SESICON, x.sesionesConex);
        bool enGrupo = false;
        // A parenthesised group counts as one day however many sessions it holds, and a '.' counts
        // as nothing. The list 2 ( 1 1 ) 3 gives 4 sessions on 3 days.
        for (int k = 0; k < n; ++k) {
            const unsigned char v = x.sesionesConex[k];
            if (v == '(') {
                enGrupo = true;
                ++x.diasConex;
            } else if (v == ')') {
                enGrupo = false;
            } else if (v != '.') {
                ++x.numSesionesConex;
                if (!enGrupo && v >= 1 && v <= 19) ++x.diasConex;
            }
        }
    }
}

// Copies the connections' state and cell tables aside for the layout to compare with.
bool CopiarConexiones() {
    for (int c = 0; c < EntradasConexiones - 2; ++c) {
        const RegConexion& o = ListaConexiones[c];
        RegConexion& x = CopiaConexiones[c];
        LiberarConexion(x);
        x.COLORFONDO = o.COLORFONDO;
        x.ESTILOFOND = o.ESTILOFOND;
        x.COLORFUENT = o.COLORFUENT;
        x.flex = o.flex;
        x.filas = o.filas;
        x.columnas = o.columnas;
        if (o.filas > 0 && o.columnas > 0 && o.celdas) {
            // The extra row is the one below the grid with a value per column; leaving it out
            // would lose the block limits.
            const int celdas = (o.filas + 1) * o.columnas;
            if (!ReservarCeldasConex(x, celdas + 1)) return false;
            std::memcpy(x.celdas, o.celdas, sizeof(CeldaConexion) * static_cast<std::size_t>(celdas));
        }
    }
    return true;
}

// Counts the lines of every connection; the number of the first connection
// named by more than 200 lines, or 0.
int LineasEnUso() {
    std::fill(std::begin(NumLineasConexion), std::end(NumLineasConexion), 0);
    // Counting is a side effect of the test. EsConexion comes first so that a number that is no
    // connection never indexes the array.
    auto contar = [](int c) { return EsConexion(c) && ++NumLineasConexion[c] > MaxLineasConexion; };
    // Three passes fix which connection is reported when several are too long: first the NCON of
    // lines without a flexible connection, then every NCONFLEX, last the NCON of lines that have
    // both. No line is counted twice for the same field.
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (LineaViva(a) && !EsConexion(a.NCONFLEX) && contar(a.NCON)) return a.NCON;
    }
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (LineaViva(a) && contar(a.NCONFLEX)) return a.NCONFLEX;
    }
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (LineaViva(a) && EsConexion(a.NCONFLEX) && contar(a.NCON)) return a.NCON;
    }
    return 0;
}

bool ReconstruirListas() {
    for (int c = 0; c < EntradasConexiones - 2; ++c) {
        RegConexion& r = ListaConexiones[c];
        r.filas = r.columnas = r.flex = 0;
        LiberarConexion(r);
        if (NumLineasConexion[c] > 0 && !ReservarLineasConex(r)) return false;
    }
    // Next free place in each connection's list. It needs no bound check because LineasEnUso has
    // already refused any connection with more than MaxLineasConexion lines.
    int usadas[1000] = {};
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (!LineaViva(a)) continue;
        if (EsConexion(a.NCON)) {
            RegConexion& r = ListaConexiones[a.NCON];
            r.lineas[usadas[a.NCON]++] = i;
            r.flex = 0;
        }
        if (EsConexion(a.NCONFLEX)) {
            RegConexion& r = ListaConexiones[a.NCONFLEX];
            r.lineas[usadas[a.NCONFLEX]++] = i;
            // The live flex was cleared above, so a former value of 2 can only be recovered from
            // the copy; any other value becomes 1.
            r.flex = CopiaConexiones[a.NCONFLEX].flex == 2 ? 2 : 1;
        }
    }
    return true;
}

void ContarSesionesAsigGrupo() {
    // Sessions of one subject for one group, over every line that teaches it.
    std::unordered_map<long long, int> porAsigGrupo;
    auto clave = [](const RegAsignatura& a) {
        // The name index fills the high 32 bits and the group the low ones. The cast to unsigned
        // keeps a negative group from spreading its sign over the name.
        return (static_cast<long long>(a.indNombreAsig) << 32) | static_cast<unsigned>(a.indGrupo);
    };
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (LineaViva(a) && a.indGrupo != NINGUNO) porAsigGrupo[clave(a)] += ListaAuxAsig[i].numSesiones;
    }
    for (int i = 0; i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (LineaViva(a) && a.indGrupo != NINGUNO) ListaAuxAsig[i].sesionesAsigGrupo = porAsigGrupo[clave(a)];
    }
    // Inside a normal connection the shared sessions count once.
    for (int c = 1; c <= MaxConexion; ++c) {
        const RegConexion& r = ListaConexiones[c];
        if (!r.lineas) continue;
        struct Suma {
            int maxConex = 0;
            int propias = 0;
        };
        // For each subject and group the largest shared count is taken once and the unshared
        // sessions are added up. Two lines with 4 and 3 sessions, 2 of them shared, give 2 + 2 + 1
        // = 5 instead of 7.
        std::unordered_map<long long, Suma> sumas;
        // The list ends at the first negative entry, or at MaxLineasConexion when it is full.
        for (int k = 0; k < MaxLineasConexion && r.lineas[k] >= 0; ++k) {
            const int l = r.lineas[k];
            const RegAuxAsig& x = ListaAuxAsig[l];
            Suma& s = sumas[clave(ListaAsignaturas[l])];
            s.maxConex = std::max(s.maxConex, x.numSesionesConex);
            s.propias += x.numSesiones - x.numSesionesConex;
        }
        for (int k = 0; k < MaxLineasConexion && r.lineas[k] >= 0; ++k) {
            const int l = r.lineas[k];
            const RegAsignatura& a = ListaAsignaturas[l];
            // Lines that belong to c only through NCONFLEX keep the plain sum computed above.
            if (a.NCON != c) continue;
            const Suma& s = sumas[clave(a)];
            ListaAuxAsig[l].sesionesAsigGrupo = s.maxConex + s.propias;
        }
    }
}

int Digito(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// The minutes a length's leading digits give; 0 when none.
int DigitosDuracion(const RegHoraMarco& h) {
    const std::size_t largo = std::min<std::size_t>(h.largoDURA, sizeof h.DURA - 1);
    int minutos = 0;
    // Reading stops at the first character that is not a digit, so "45 min" gives 45. The cap at
    // 100000 keeps a long run of digits from overflowing the int.
    for (std::size_t k = 0; k < largo && h.DURA[k] >= '0' && h.DURA[k] <= '9'; ++k)
        minutos = std::min(minutos * 10 + (h.DURA[k] - '0'), 100000);
    return minutos;
}

// Minutes of every half period of both time frames, from HORA and DURA,
// which are written back in their full form ("hh:mm", "55" for no length).
void MinutosMarcos() {
    for (int m = 0; m < NumMarcos; ++m)
        for (int f = 0; f < FranjasDia; ++f) {
            RegHoraMarco& h = HorasMarco[m][f];
            char hora[sizeof h.HORA];
            std::memset(hora, 0, sizeof hora);
            std::memcpy(hora, h.HORA, std::min<std::size_t>(h.largoHORA, sizeof h.HORA - 1));
            // Blank or absent digits become 0 and the separator is forced, so " 8" turns into
            // "08:00". The text is stored before its minutes are taken, since MinutosInicioFranja
            // reads it back from h.
            for (int k : {0, 1, 3, 4})
                if (hora[k] == ' ' || hora[k] == '\0') hora[k] = '0';
            hora[2] = ':';
            PonerHoraMarco(h, std::string_view(hora, 5));
            h.inicioMinutos = MinutosInicioFranja(h);
            const int leidos = DigitosDuracion(h);
            if (leidos == 0) PonerDuraMarco(h, "55");
            h.duracionMinutos = leidos > 0 ? leidos : 55;
        }
}

void CalcularMarcosEnUso() {
    MarcoEnUso[0] = MarcoEnUso[1] = 0;
    // Without bands there is a single frame, number 0. With them, a frame is in use only if some
    // live group has it.
    if (!usarBandas) {
        MarcoEnUso[0] = 1;
        return;
    }
    for (int g = 0; g < NumGrupos; ++g) {
        const RegEntidad& x = ListaGrupos[g];
        if (x.id < NINGUNO && (x.marco == 0 || x.marco == 1)) MarcoEnUso[x.marco] = 1;
    }
}

void CalcularSuperposicion() {
    std::memset(TablaSuperposicion, 0, sizeof TablaSuperposicion);
    // Without half hours only the even slots are compared, and the odd ones stay at 0.
    const int paso = usarMediasHoras ? 1 : 2;
    for (int A = 0; A < NumMarcos; ++A)
        for (int B = 0; B < NumMarcos; ++B) {
            if (!MarcoEnUso[A] || !MarcoEnUso[B]) continue;
            for (int a = 0; a < FranjasDia; a += paso)
                for (int b = 0; b < FranjasDia; b += paso) {
                    const int sA = HorasMarco[A][a].inicioMinutos, eA = sA + HorasMarco[A][a].duracionMinutos;
                    const int sB = HorasMarco[B][b].inicioMinutos, eB = sB + HorasMarco[B][b].duracionMinutos;
                    // Spans that merely touch do not count: a slot from 540 to 595 is not marked
                    // against one starting at 595, but it is against one running from 570 to 625.
                    if ((sB == sA && eB == eA) || (sA <= sB && sB < eA) || (sA < eB && eB <= eA))
                        TablaSuperposicion[A][B][a][b] = 1;
                }
        }
}

int DiaHora() {
    // Positions count half periods through the whole week, so dividing by this gives the day and
    // the remainder gives the slot. With nHoras 6, position 27 is day 2, slot 3.
    return 2 * nHoras;
}

bool FranjaValida(int f) {
    return f >= 0 && f < FranjasDia;
}

} // namespace

int MinutosInicioFranja(const RegHoraMarco& h) {
    // Characters past the stored length, or that are not digits, count as 0, and position 2 is
    // passed over as the separator: "09:30" gives 570.
    auto digito = [&h](std::size_t k) { return k < h.largoHORA && k < sizeof h.HORA ? Digito(h.HORA[k]) : 0; };
    return 60 * (10 * digito(0) + digito(1)) + 10 * digito(3) + digito(4);
}

int MinutosDuracionFranja(const RegHoraMarco& h) {
    const int minutos = DigitosDuracion(h);
    return minutos > 0 ? minutos : 55;
}

void LiberarAuxAsig() {
    delete[] ListaAuxAsig;
    // AsignaClav allocates again only when this is null, and Apila refuses to run without the
    // array.
    ListaAuxAsig = nullptr;
}

int AsignaClav() {
    if (!ClavesPendientes) return 1;
    AvisoTrabajando trabajando;

    if (!ListaAuxAsig) {
        ListaAuxAsig = new (std::nothrow) RegAuxAsig[MaxAsignaturas + 5]();
        if (!ListaAuxAsig) return FallaMemoria("EN ASIGNACLAV 1");
    }
    ResolverNombres();
    LlenarAuxiliares();
    if (!CopiarConexiones()) return FallaMemoria("EN ASIGNACLAV 2");

    // Checked before ReconstruirListas, which clears the live tables, so a refusal leaves the
    // connections as they were.
    if (const int c = LineasEnUso()) {
        MensajeIdioma("SDemasAsigConect", "Demasiadas asignaturas conectadas (mas de 200) en conexi\xF3n %d",
                      TituloAtencion, MB_OK | MB_ICONSTOP, {c});
        VaciarCopias();
        BorrarAuxAsig();
        return 0;
    }
    if (!ReconstruirListas()) return FallaMemoria("EN ASIGNACLAV 2");
    ContarSesionesAsigGrupo();

    // Runs while the copies still exist, as the former layout is needed here; cells are numbered
    // once all connections have been distributed.
    for (int c = 0; c <= MaxConexion; ++c) {
        bool faltaMemoria = false;
        DistribuirConexion(c, &faltaMemoria);
        if (faltaMemoria) return FallaMemoria("EN ASIGNACLAV 2");
    }
    for (int c = 0; c <= MaxConexion; ++c)
        NumerarCeldasConex(c);
    VaciarCopias();

    // The overlap table needs both the minutes of each slot and the frames in use, so it comes
    // last.
    MinutosMarcos();
    CalcularMarcosEnUso();
    CalcularSuperposicion();
    // Cleared only at the very end, so any earlier return leaves the work pending.
    ClavesPendientes = 0;
    return 1;
}

int ActualizarTablasDerivadas() {
    if (!ClavesPendientes) return 1;
    ActualizarIntervalos();
    return AsignaClav();
}

bool SuperponenFranjas(int marcoA, int franjaA, int marcoB, int franjaB) {
    // Within one frame a slot overlaps only itself, so the table is read just for two different
    // frames.
    if (!usarBandas || marcoA == marcoB) return franjaA == franjaB;
    if (marcoA < 0 || marcoA >= NumMarcos || marcoB < 0 || marcoB >= NumMarcos || !FranjaValida(franjaA) ||
        !FranjaValida(franjaB))
        return false;
    return TablaSuperposicion[marcoA][marcoB][franjaA][franjaB] != 0;
}

bool SuperponeSesion(int sesion, int otra, int posicion) {
    const RegSesion* s = PtrSesion(sesion);
    const RegSesion* o = PtrSesion(otra);
    if (!s || !o || nHoras <= 0) return false;
    // Tests sesion as if it stood at posicion, whatever its current place, against the present
    // place of otra. Only the slot within the day is compared: with nHoras 6, positions 15 and 27
    // both give 3 and match, so the caller must settle the day.
    const int h = posicion % DiaHora();
    const int k = o->posicion % DiaHora();
    if (!usarBandas || s->marco == o->marco) return h == k;
    return SuperponenFranjas(s->marco, h, o->marco, k);
}

bool CoincidenSesiones(int a, int b) {
    const RegSesion* x = PtrSesion(a);
    const RegSesion* y = PtrSesion(b);
    if (!x || !y || nHoras <= 0) return false;
    if (!usarBandas || x->marco == y->marco) return x->posicion == y->posicion;
    // Division truncates towards zero, so an unplaced session at -1 would otherwise pass for one
    // on day 0 in the next test.
    if (x->posicion < 0 || y->posicion < 0) return false;
    if (x->posicion / DiaHora() != y->posicion / DiaHora()) return false;
    return SuperponenFranjas(x->marco, x->posicion % DiaHora(), y->marco, y->posicion % DiaHora());
}
