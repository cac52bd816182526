// Pre-generation checks: the table checks, hours of class, available half
// periods and, when the user agrees, the advisory tests of the time available.
#include "checks/pruebas.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "checks/asignaclav.h"
#include "checks/conexiones.h"
#include "checks/error.h"
#include "checks/numerar.h"
#include "checks/recorrido.h"
#include "checks/tablasdocumento.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/interfaz.h"

namespace {

// Entries whose id is NINGUNO or above still occupy a place in the list, so every loop over a
// table has to skip them instead of trusting the count alone.
bool GrupoVivo(int g) {
    return ListaGrupos[g].id < NINGUNO;
}
bool ProfesorVivo(int p) {
    return ListaProfesores[p].id < NINGUNO;
}
bool AulaViva(int a) {
    return ListaAulas[a].id < NINGUNO;
}
bool IdDeLineaValido(int i) {
    return ListaAsignaturas[i].id < MaxAsignaturas;
}

// Row of a line in the grid's order; an unnumbered line still names a row.
int FilaDeLinea(int i) {
    // N counts from 1 and rows from 0: N = 7 gives row 6. With no auxiliary record, or N at 0, the
    // line's own index is used.
    const RegAuxAsig* aux = PtrAuxAsig(i);
    return (aux && aux->N >= 1) ? aux->N - 1 : i;
}

// A translated text followed by a blank and a value, as the advisory rows read.
void FilaConValor(const char* clave, const char* defecto, const std::string& valor, const char* tabla, int linea) {
    Traduce(clave, defecto, TextoMensaje);
    // TextoMensaje is a shared buffer, so the translation is copied into a string of its own
    // before the row is added.
    const std::string texto = std::string(TextoMensaje) + " " + valor;
    AnadirError(texto.c_str(), tabla, linea, -1);
}

// The effective grid of a line: its own grid and condition merged with those
// of its teacher, group, room and connection.
void CuadroEfectivo(int i, char (&cuadro)[LargoCuadro]) {
    // Starts with every cell free, so that the merge can only be shaped by the grids and
    // conditions it reads, and closes the text with its terminator.
    std::memset(cuadro, '.', FranjasPorMarco);
    cuadro[FranjasPorMarco] = '\0';
    ComponerCuadroAsig(ListaAsignaturas[i], cuadro, 0);
}

// The effective grids of one pass over the lines: every line of a
// connection has the same one (the connection's lines merged), so it is
// composed once per connection instead of once per line, which made a
// school of large option blocks quadratic. Nothing the grids read changes
// within a pass.
class CuadrosEfectivos {
public:
    // The first line met of a connection composes the grid and stores it; the later ones copy it,
    // terminator included. Lines without a connection are composed directly, since NINGUNO is no
    // shared key. Each pass needs an object of its own, because a stored grid is never refreshed.
    void De(int i, char (&cuadro)[LargoCuadro]) {
        const int conexion = ListaAsignaturas[i].NCON;
        if (conexion == NINGUNO) {
            CuadroEfectivo(i, cuadro);
            return;
        }
        auto [guardado, nuevo] = porConexion_.try_emplace(conexion);
        if (nuevo) {
            CuadroEfectivo(i, cuadro);
            std::memcpy(guardado->second.data(), cuadro, LargoCuadro);
        } else
            std::memcpy(cuadro, guardado->second.data(), LargoCuadro);
    }

private:
    std::unordered_map<int, std::array<char, LargoCuadro>> porConexion_;
};

bool DiaConHueco(const char* cuadro, int dia) {
    for (int k = 0; k < 2 * nHoras; ++k)
        if (static_cast<unsigned char>(cuadro[dia * 2 * nHoras + k]) < 'x') return true;
    return false;
}

// Whether some day holds `medias` consecutive cells below "x".
bool CabeSesion(const char* cuadro, int medias) {
    // The run restarts at each day, so a session cannot be fitted across midnight. For 3 half
    // periods, the cells "..x..." count 1, 2, 0, 1, 2, 3 and the last one settles it.
    for (int d = 0; d < nDias; ++d) {
        int seguidas = 0;
        for (int k = 0; k < 2 * nHoras; ++k) {
            seguidas = static_cast<unsigned char>(cuadro[d * 2 * nHoras + k]) < 'x' ? seguidas + 1 : 0;
            if (seguidas >= medias) return true;
        }
    }
    return false;
}

// One run of the checks. Ejecutar renumbers the lines, checks the tables, counts hours and gaps
// with ContarHoras and, if the user agrees, calls Advertencias, which compares those counts with
// the time available. The counts are vectors indexed like the tables, so ContarHoras has to come
// before the advisory tests. error_ collects the table errors apart from HayErrores, which is
// cleared several times on the way.
class Prueba {
public:
    int Ejecutar();

private:
    bool Renumerar();
    bool ComprobarTablas();
    void ContarHoras();
    bool Advertencias();
    void CargaDeEntidades();
    void PruebasDeLineas();
    bool ResumenesPermitidos();

    bool error_ = false;
    std::vector<int> horasGrupo_, horasProfesor_, horasAula_, disponibles_;
};

bool Prueba::Renumerar() {
    // When nothing was renumbered the derived tables are left as they are. Otherwise they are
    // rebuilt before the lines are numbered by N. False means that the rebuild failed and the run
    // has to stop.
    if (!RenumerarTablaAsig()) return true;
    if (!ActualizarTablasDerivadas()) return false;
    NumerarLineasAsigPorN();
    return true;
}

// Each check clears HayErrores before its own rows: keep the total here.
bool Prueba::ComprobarTablas() {
    HayErrores = 0;
    ComprobarNombresAsig();
    error_ = error_ || HayErrores;
    HayErrores = 0;
    ComprobarAsignaturas();
    error_ = error_ || HayErrores;
    HayErrores = 0;
    // The teachers' table is brought into step with the lines first, so that the check that
    // follows reads matching data.
    SincronizarAsigProfIndet();
    ComprobarAsigProfes();
    error_ = error_ || HayErrores;
    for (const char* tipo : {"Grup", "Prof", "Aula"}) {
        ComprobarRecursos(tipo, -1);
        error_ = error_ || HayErrores;
    }
    // The checks can leave the resolved keys out of date, so they are marked as pending and the
    // derived tables rebuilt before any hours are counted.
    ClavesPendientes = 1;
    return ActualizarTablasDerivadas() != 0;
}

// The first argument of HorasEntidad picks the kind: 1 group, 2 teacher, 3 room. Entries not in
// use keep 0 hours. The same figures are copied to the arrays that Numerar allocates, where these
// exist, and kept here for the advisory tests.
void Prueba::ContarHoras() {
    horasGrupo_.assign(NumGrupos, 0);
    horasProfesor_.assign(NumProfesores, 0);
    horasAula_.assign(NumAulas, 0);
    for (int g = 0; g < NumGrupos; ++g)
        if (GrupoVivo(g)) horasGrupo_[g] = HorasEntidad(1, g);
    for (int p = 0; p < NumProfesores; ++p)
        if (ProfesorVivo(p)) horasProfesor_[p] = HorasEntidad(2, p);
    for (int a = 0; a < NumAulas; ++a)
        if (AulaViva(a)) horasAula_[a] = HorasEntidad(3, a);
    // The work arrays of Numerar hold exactly the in-use counts of entities.
    for (int g = 0; g < NumGrupos && HorasClaseGrupo; ++g)
        HorasClaseGrupo[g] = horasGrupo_[g];
    for (int p = 0; p < NumProfesores && HorasClaseProfesor; ++p)
        HorasClaseProfesor[p] = horasProfesor_[p];
    for (int a = 0; a < NumAulas && HorasClaseAula; ++a)
        HorasClaseAula[a] = horasAula_[a];
    ClavesPendientes = 1;

    disponibles_.assign(NumAsignaturas, 0);
    char cuadro[LargoCuadro];
    CuadrosEfectivos efectivos;
    for (int i = 0; i < NumAsignaturas; ++i) {
        // The line number is written even for lines that are then skipped, so each entry of
        // OrdenDificultad names a line before the sort. The available half periods are only set
        // for valid lines; in disponibles_ the others stay at 0.
        if (OrdenDificultad) OrdenDificultad[i].linea = i;
        if (!IdDeLineaValido(i)) continue;
        efectivos.De(i, cuadro);
        disponibles_[i] = CuentaDisponibles(cuadro, nullptr);
        if (OrdenDificultad) OrdenDificultad[i].huecosDisponibles = disponibles_[i];
    }
    if (CargaConexion)
        for (int c = 1; c <= 999; ++c)
            CargaConexion[c] = static_cast<float>(ContarLineasConexion(c));
}

// Compares the hours of class of each entity with the half periods its own grid and condition
// leave available, and stores the ratio as its load. 20 over 40 gives 0.5; 26 over 24 gives about
// 1.08 and also a row in the error list.
void Prueba::CargaDeEntidades() {
    struct Clase {
        RegEntidad* lista;
        int cuenta;
        // A reference to the member vector, not a copy, so the vectors must not go away or be
        // replaced while the table is in use.
        const std::vector<int>& horas;
        float* carga;
        const char* clave;
        const char* defecto;
        const char* tabla;
    };
    const Clase clases[] = {
        {ListaGrupos, NumGrupos, horasGrupo_, CargaRelativaGrupo, "SHueHorGrup",
         "N\xBA de huecos menor que n\xBA de horas de clase en grupo: ", TABLA_GRUPOS},
        {ListaProfesores, NumProfesores, horasProfesor_, CargaRelativaProfesor, "SHueHorProf",
         "N\xBA de huecos menor que n\xBA de horas de clase en prof: ", TABLA_PROFES},
        {ListaAulas, NumAulas, horasAula_, CargaRelativaAula, "SHueHorAula",
         "N\xBA de huecos menor que n\xBA de horas de clase en aula: ", TABLA_AULAS},
    };
    for (const Clase& c : clases) {
        for (int k = 0; k < c.cuenta; ++k) {
            const RegEntidad& e = c.lista[k];
            if (e.id >= NINGUNO) continue;
            const int horas = c.horas[k];
            const int disp = CuentaDisponibles(e.CUAD, e.condicion);
            // With nothing available the division is skipped and the load keeps its earlier value;
            // the row below is added even if the entity has no hours.
            if (disp > 0 && c.carga) c.carga[k] = static_cast<float>(horas) / static_cast<float>(disp);
            if (disp <= 0 || horas > disp)
                FilaConValor(c.clave, c.defecto, e.ABREV, c.tabla, FilaDeRecurso(c.lista, k));
        }
    }
}

// Tests each valid line against its effective grid: enough half periods, enough days, room for its
// longest session and, within a connection, no room shared by different teachers. One line can add
// several rows, as no test ends the others.
void Prueba::PruebasDeLineas() {
    char cuadro[LargoCuadro];
    CuadrosEfectivos efectivos;
    // The earlier live lines of each connection with a real room and teacher.
    std::vector<std::vector<int>> anteriores(1000);
    for (int i = 0; i < NumAsignaturas; ++i) {
        if (!IdDeLineaValido(i)) continue;
        const RegAsignatura& a = ListaAsignaturas[i];
        const RegAuxAsig* aux = PtrAuxAsig(i);
        efectivos.De(i, cuadro);
        const int horas = LeeMediasHoras(a.NHORAS);
        const int fila = FilaDeLinea(i);
        if (disponibles_[i] <= 0 || disponibles_[i] < horas)
            FilaConValor("SNumHueInsuf", "N\xBA de huecos insuficiente para asig. n\xBA ", std::to_string(fila + 1),
                         TABLA_ASIG, fila);
        // Lines of type 'B' or 'G' are exempt from the test of days, and lines without an
        // auxiliary record have no day count to compare. With diasConex at 3, a grid that leaves
        // gaps on only 2 days is reported.
        if (a.TIPO != 'B' && a.TIPO != 'G' && aux) {
            int dias = 0;
            for (int d = 0; d < nDias; ++d)
                dias += DiaConHueco(cuadro, d);
            if (aux->diasConex > dias)
                FilaConValor("SNumDiasInsuf", "N\xBA de dias libres insuf. para las sesiones de asig n\xBA ",
                             std::to_string(fila + 1), TABLA_ASIG, fila);
        }
        int mayor = 1;
        // The bound of 15 applies besides nDias when reading `sesiones`. Without an auxiliary
        // record the longest session stays at 1 and the fit is not tested.
        for (int k = 0; aux && k < nDias && k < 15; ++k)
            mayor = std::max<int>(mayor, aux->sesiones[k]);
        if (mayor > 1 && !CabeSesion(cuadro, mayor)) {
            char horasTexto[16];
            // Sessions are measured in half periods and shown in periods: 3 becomes "1.5".
            std::snprintf(horasTexto, sizeof horasTexto, "%1.1f", mayor / 2.0);
            AnadirErrorClave(TABLA_ASIG, fila, -1, "SNoCabeSes",
                             "No cabe la sesi\xF3n de %s horas de la asig. n\xBA %d", {horasTexto, fila + 1});
        }
        // The range of NCON also protects the index into `anteriores`. Lines whose room or teacher
        // is VARIOS or above are left out, as their indexes name no single room or teacher.
        if (a.NCON >= 1 && a.NCON <= 999 && a.indAula < VARIOS && a.indProfesor < VARIOS) {
            auto& lineas = anteriores[a.NCON];
            // The line is compared with all the earlier ones and stored afterwards, so each pair
            // is seen once and a line never meets itself. Three lines in the same room with three
            // different teachers give 1 + 2 = 3 rows.
            for (const int j : lineas) {
                const RegAsignatura& b = ListaAsignaturas[j];
                if (b.indProfesor != a.indProfesor && b.indAula == a.indAula)
                    AnadirErrorClave(
                        TABLA_ASIG, fila, -1, "SAsigMismaAulaDistProf",
                        "Revise la conexi\xF3n n\xBA %d. Asigs.en conexi\xF3n tienen igual aula y distinto "
                        "profesor. L\xEDnea n\xBA %d.",
                        {a.NCON, fila + 1});
            }
            lineas.push_back(i);
        }
    }
}

// Per day and period, how many lines allow the first half period: a group
// with fewer permitted hours than hours of class cannot be timetabled.
bool Prueba::ResumenesPermitidos() {
    std::vector<int> contadores;
    try {
        // The cast comes first so that the whole product is worked out as size_t.
        contadores.assign(static_cast<std::size_t>(nDias) * nHoras * 4, 0);
    } catch (const std::bad_alloc&) {
        AvisarMemoriaInsuficiente("EN PRUEBAS 1");
        return false;
    }
    for (int g = 0; g < NumGrupos; ++g) {
        const RegEntidad& e = ListaGrupos[g];
        if (e.id >= NINGUNO) continue;
        ResumenPreferencias("*", e.ABREV, "*", "*", 0, contadores.data());
        int permitidas = 0;
        for (int d = 0; d < nDias; ++d) {
            for (int h = 0; h < nHoras; ++h) {
                const int permitidasHora = contadores[(d * nHoras + h) * 4];
                const int prohibidasHora = contadores[(d * nHoras + h) * 4 + 1];
                // One line that allows the period is enough to count it, and it counts as 2
                // because hours of class are kept in half periods.
                if (permitidasHora > 0) permitidas += 2;
                // Warns about periods that the group's own grid leaves open but that fewer than 3
                // lines allow, provided that some line forbids them. A period with few lines and
                // no prohibition is not reported.
                if (static_cast<unsigned char>(e.CUAD[d * nHoras * 2 + 2 * h]) < 'x' && permitidasHora < 3 &&
                    prohibidasHora > 0)
                    AnadirErrorClave(TABLA_GRUPOS, FilaDeRecurso(ListaGrupos, g), -1, "SNAsigPermit",
                                     "N\xBA de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d",
                                     {e.ABREV, NombresDias[d], double(h + 1), permitidasHora});
            }
        }
        if (horasGrupo_[g] > permitidas)
            FilaConValor("SNHorClaMayorGrup", "N\xBA de h. de clase mayor que n\xBA de h. permit. en grupo ", e.ABREV,
                         TABLA_GRUPOS, FilaDeRecurso(ListaGrupos, g));
    }
    struct Clase {
        RegEntidad* lista;
        int cuenta;
        const std::vector<int>& horas;
        // Tells which argument of ResumenPreferencias receives the abbreviation, the teacher's or
        // the room's; the others stay at "*".
        bool profesor;
        const char* clave;
        const char* defecto;
        const char* tabla;
    };
    const Clase clases[] = {
        {ListaProfesores, NumProfesores, horasProfesor_, true, "SNHorClaMayorProf",
         "N\xBA de h. de clase mayor que n\xBA de h. permit. en prof. ", TABLA_PROFES},
        {ListaAulas, NumAulas, horasAula_, false, "SNHorClaMayorAula",
         "N\xBA de h. de clase mayor que n\xBA de h. permit. en aula ", TABLA_AULAS},
    };
    for (const Clase& c : clases) {
        for (int k = 0; k < c.cuenta; ++k) {
            const RegEntidad& e = c.lista[k];
            if (e.id >= NINGUNO) continue;
            ResumenPreferencias("*", "*", c.profesor ? e.ABREV : "*", c.profesor ? "*" : e.ABREV, 0, contadores.data());
            bool alguno = false;
            for (int v : contadores)
                alguno = alguno || v != 0;
            // A teacher whose counters are all 0 has nothing to compare and is passed over. Rooms
            // are not exempted in this way.
            if (c.profesor && !alguno) continue;
            int permitidas = 0;
            for (int dh = 0; dh < nDias * nHoras; ++dh)
                if (contadores[dh * 4] + contadores[dh * 4 + 1] > 0) permitidas += 2;
            if (c.horas[k] > permitidas) FilaConValor(c.clave, c.defecto, e.ABREV, c.tabla, FilaDeRecurso(c.lista, k));
        }
    }
    return true;
}

// HayErrores is cleared after the heading row, so from here on it speaks only for the advisory
// tests; the table errors are already kept in error_. The summaries by period look at whole
// periods and are therefore run only with half periods switched off.
bool Prueba::Advertencias() {
    AvisoTrabajando trabajando;
    AnadirErrorClave("", -1, -1, "SADVERTENCIAS", "ADVERTENCIAS");
    HayErrores = 0;
    CargaDeEntidades();
    if (!Renumerar()) return false;
    PruebasDeLineas();
    return usarMediasHoras || ResumenesPermitidos();
}

int Prueba::Ejecutar() {
    LimpiarErrores();
    ErroresSuspendidos suspendidos;
    // Without subject names the run ends quietly: 0 is returned but HayErrores is cleared, whereas
    // having names and no lines adds a row and sets it.
    if (NumNombresAsig < 1) {
        HayErrores = 0;
        return 0;
    }
    AnadirErrorClave("", -1, -1, "SErrores", "ERRORES:");
    if (NumAsignaturas < 1) {
        AnadirErrorClave("", -1, -1, "SNoHayAsig", "No hay asignaturas para colocar.");
        HayErrores = 1;
        return 0;
    }
    if (!Renumerar()) return 0;
    if (!ComprobarTablas()) return 0;
    ContarHoras();
    if (PreguntarComprobar) {
        Traduce("SHacerComprob", " \xBF HACER COMPROBACIONES ? ", TextoMensaje);
        if (Mensaje(TextoMensaje, TituloAtencion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (!Advertencias()) return 0;
        } else {
            // Declining the tests drops only what the last check left in HayErrores; errors in the
            // tables are still in error_ and stop the preparation below.
            HayErrores = 0;
        }
    }
    // The table errors are put back into HayErrores, whatever the advisory tests did to it. With
    // none, a HayErrores still set also gives 0, so 1 needs both to be clear.
    if (error_) {
        HayErrores = 1;
        return 0;
    }
    return HayErrores ? 0 : 1;
}

} // namespace

int Pruebas() {
    // Declared before the Prueba temporary, so it is destroyed after it and covers the whole run.
    // Each call builds a new Prueba, with error_ false and empty counts.
    Recorrido recorrido; // the renumbering and the checks move the entity tables' cursors
    return Prueba().Ejecutar();
}
