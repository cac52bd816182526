/*
 * Expands the subject lines into session records, stored one after another in ListaSesiones. Apila
 * first walks the lines in difficulty order only to count the records, and gives up if they pass
 * MaxSesiones; the same walk then runs again to write them. The first line met of a connection
 * brings in that connection's blocks, and a line then adds those of its own sessions that its
 * connection does not already cover. UltimaSesion is the shared write position throughout.
 * OrdenDificultad and ListaAuxAsig must be filled beforehand.
 */
#include "checks/apila.h"

#include "checks/conexiones.h"
#include "checks/numerar.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

char EdificioDe(const RegAsignatura& a) {
    // The line's own building wins over that of its room. The room is consulted only when its
    // index is a real one and its record is live, so a line with several rooms (VARIOS) and no
    // building of its own gets 0.
    if (a.EDIFICIO != 0) return a.EDIFICIO;
    if (a.indAula < VARIOS && a.indAula < MaxAulas && ListaAulas[a.indAula].id < NINGUNO)
        return ListaAulas[a.indAula].EDIFICIO[0];
    return 0;
}

// The fields that a real session takes from its line.
void DatosDeLinea(RegSesion& s, int linea) {
    const RegAsignatura& a = ListaAsignaturas[linea];
    const RegAuxAsig& x = ListaAuxAsig[linea];
    s.linea = linea;
    s.nombreAsig = a.indNombreAsig;
    s.grupo = a.indGrupo;
    s.profesor = a.indProfesor;
    s.aula = a.indAula;
    s.asigProf = x.asigProf;
    s.estado = 0;
    s.posicion = -1;
    s.alumnos = a.NALUM;
    s.tipo = a.TIPO;
    s.edificio = EdificioDe(a);
    s.disgregada = 0;
    s.marco = x.marco;
}

int ConexionDe(const RegAsignatura& a) {
    // The flexible connection takes precedence: a line that names both is walked under NCONFLEX,
    // and its NCON is reached only through other lines.
    if (EsConexion(a.NCONFLEX)) return a.NCONFLEX;
    if (EsConexion(a.NCON)) return a.NCON;
    return 0;
}

bool ColumnaConLinea(const RegConexion& r, int col) {
    for (int f = 0; f < r.filas; ++f) {
        // Cells are stored row by row: with 4 columns, row 2, column 1 is cell 2 * 4 + 1 = 9.
        const int l = r.celdas[f * r.columnas + col].linea;
        if (l >= 0 && l < MaxAsignaturas) return true;
    }
    return false;
}

// Calls bloque(col, n) for every block of connection r that yields a ring.
template <typename F> void RecorrerBloques(const RegConexion& r, F&& bloque) {
    if (!r.celdas || r.filas <= 0) return;
    int col = 0;
    while (col < r.columnas) {
        if (!ColumnaConLinea(r, col)) {
            ++col;
            continue;
        }
        // The row after the last one, at index filas, holds one value per column, and neighbouring
        // columns with equal values form a block: 1 1 2 gives bloque(0, 2) and bloque(2, 1). A
        // column without lines is skipped only where a block would begin; inside a block it stays
        // and is filled with placeholders.
        const unsigned char b = r.celdas[r.filas * r.columnas + col].duracion;
        int n = 1;
        while (col + n < r.columnas && r.celdas[r.filas * r.columnas + col + n].duracion == b)
            ++n;
        bloque(col, n);
        col += n;
    }
}

// The own sessions of a line once those of its connection are crossed out.
void TacharConexion(RegAuxAsig& x) {
    // Each shared session cancels at most one equal own session, since both are marked at once:
    // own 2 1 1 against shared 1 leaves 2 * 1. Marked entries are passed over, so a second call
    // changes nothing.
    for (int i = 0; i < 14; ++i) {
        const unsigned char v = x.sesiones[i];
        if (v == 0 || v == '*') continue;
        for (int j = 0; j < 14; ++j)
            if (x.sesionesConex[j] == v) {
                x.sesiones[i] = x.sesionesConex[j] = '*';
                break;
            }
    }
}

int RegistrosDe(int d, int unidad) {
    // Rounds up, so a remainder still gets a record: length 3 with unit 2 gives (3 + 1) / 2 = 2.
    return (d + unidad - 1) / unidad;
}

// Visits the lines in the difficulty order: conexion(c, linea) the first
// time a connection is met, then linea(l, aux) for the line itself.
template <typename Conexion, typename Linea> void RecorrerOrden(Conexion&& conexion, Linea&& linea) {
    std::vector<bool> hecha(1000, false);
    for (int e = 0; e < NumAsignaturas; ++e) {
        const int l = OrdenDificultad[e].linea;
        const RegAsignatura* a = PtrAsig(l);
        RegAuxAsig* x = PtrAuxAsig(l);
        if (!a || !x) continue;
        const int c = ConexionDe(*a);
        if (c && !hecha[c]) {
            hecha[c] = true;
            conexion(c, l);
        }
        linea(l, *x);
    }
}

// Every record the build will write, so that the capacity is never passed.
long ContarRegistros(int unidad) {
    long total = 0;
    RecorrerOrden(
        [&](int c, int) {
            const RegConexion& r = ListaConexiones[c];
            RecorrerBloques(r, [&](int, int n) { total += static_cast<long>(n) * r.filas; });
        },
        [&](int, const RegAuxAsig& aux) {
            // The crossing out is done on a copy, because the count may end in a refusal and must
            // leave ListaAuxAsig as it was.
            RegAuxAsig x = aux;
            TacharConexion(x);
            for (int i = 0; i < 15 && x.sesiones[i] != 0; ++i)
                if (x.sesiones[i] != '*') total += RegistrosDe(x.sesiones[i], unidad);
        });
    return total;
}

void ConstruirConexion(int c, int lineaInicial) {
    const RegConexion& r = ListaConexiones[c];
    int ultimaLeida = lineaInicial;
    RecorrerBloques(r, [&](int col, int n) {
        // The first record points at the last and each later one at the record before it, which
        // closes the ring. With UltimaSesion 10, 2 rows and 3 columns, prev starts at 15: record
        // 10 points to 15, 11 to 10, and so on up to 15, which points to 14.
        int prev = UltimaSesion + r.filas * n - 1;
        for (int k = col; k < col + n; ++k)
            for (int f = 0; f < r.filas; ++f) {
                const CeldaConexion& celda = r.celdas[f * r.columnas + k];
                RegSesion& s = ListaSesiones[UltimaSesion];
                LimpiarSesion(s);
                if (celda.linea >= 0 && celda.linea < MaxAsignaturas) {
                    const RegAsignatura& a = ListaAsignaturas[celda.linea];
                    DatosDeLinea(s, celda.linea);
                    s.duracion = celda.duracion;
                    s.desplazamiento = celda.desplazamiento;
                    s.parte = celda.parte;
                    s.partes = celda.partes;
                    s.bloque = celda.bloque;
                    s.conexion = a.NCON;
                    s.conexionFlex = a.NCONFLEX;
                    s.nivelConexion = a.NIVELCON;
                    ultimaLeida = celda.linea;
                } else {
                    // An empty cell still takes a record, so that the ring holds rows times
                    // columns. It borrows its connection numbers from the last line read, or from
                    // lineaInicial when no cell with a line has come yet.
                    const RegAsignatura& a = ListaAsignaturas[ultimaLeida];
                    s.posicion = -1;
                    s.conexion = a.NCON;
                    s.conexionFlex = a.NCONFLEX;
                    s.marco = 0;
                }
                s.fila = static_cast<unsigned char>(f);
                s.columna = static_cast<unsigned char>(k);
                s.siguiente = prev;
                prev = UltimaSesion;
                ++UltimaSesion;
            }
    });
}

void ConstruirPropias(int linea, int unidad) {
    RegAuxAsig& x = ListaAuxAsig[linea];
    int k = 0;
    for (int i = 0; i < 15 && x.sesiones[i] != 0; ++i) {
        const int d = x.sesiones[i];
        if (d == '*') continue;
        if (d > unidad) ++ContadorBloques;
        const int registros = RegistrosDe(d, unidad);
        int partes = d / unidad;
        // A session whose length is not a whole number of units still forms
        // one closed ring of all its records.
        if (partes > 1) partes = registros;
        // The records of one session are consecutive. Length 6 with unit 2 gives 3 of them;
        // starting at 20, record 20 points to 22, 21 to 20 and 22 to 21.
        const int primera = UltimaSesion;
        for (int p = 0; p < registros; ++p) {
            RegSesion& s = ListaSesiones[UltimaSesion];
            LimpiarSesion(s);
            DatosDeLinea(s, linea);
            s.duracion = static_cast<unsigned char>(unidad);
            s.desplazamiento = 0;
            s.parte = static_cast<int16_t>(p);
            s.partes = static_cast<int16_t>(partes);
            s.bloque = static_cast<int16_t>(d > unidad ? ContadorBloques : NINGUNO);
            s.fila = 0;
            s.columna = static_cast<unsigned char>(k);
            if (partes <= 1)
                s.siguiente = UltimaSesion;
            else
                s.siguiente = p == 0 ? primera + registros - 1 : UltimaSesion - 1;
            // Columns run on across all the own sessions of the line instead of restarting with
            // each one.
            ++k;
            ++UltimaSesion;
        }
    }
}

} // namespace

void VaciarOcupaciones() {
    auto vaciar = [](RegEntidad* lista, int capacidad, int celdas) {
        if (!lista) return;
        for (int i = 0; i < capacidad; ++i)
            if (lista[i].id < capacidad && lista[i].ocupacion) std::fill_n(lista[i].ocupacion, celdas, -1);
    };
    vaciar(ListaProfesores, MaxProfesores, NumMarcos * FranjasPorMarco);
    vaciar(ListaGrupos, MaxGrupos, NumMarcos * FranjasPorMarco);
    vaciar(ListaAulas, MaxAulas, CapasAula * FranjasPorMarco);
}

int Apila() {
    if (!OrdenDificultad || !ListaAuxAsig) return 0;
    EscribirEstadoPasajero(TextoIdioma("SOrganizando", "-Un momento... organizando") + " 3");
    Interfaz().RelojArena(true);
    auto terminar = [] {
        EscribirEstado("");
        Interfaz().RelojArena(false);
    };

    // The count must come before any writing: ConstruirConexion and ConstruirPropias store at
    // ListaSesiones[UltimaSesion] without checking the bound themselves.
    const int unidad = Unidad();
    // Not a lack of memory: the model holds that many sessions and no more, which is said.
    if (const long registros = ContarRegistros(unidad); registros > MaxSesiones) {
        MensajeIdioma("SDemasiadasSesiones",
                      "Las l\xEDneas de asignatura dan %d sesiones y Zarviwin admite %d como mucho: no se puede "
                      "generar el horario.",
                      TituloAtencion, MB_OK | MB_ICONSTOP,
                      {static_cast<int>(std::min<long>(registros, 2147483647)), MaxSesiones});
        terminar();
        return 0;
    }

    AnotarCuentasModelo();
    // During the build this is the next free index, hence also the number of records written; if
    // there are none it ends as -1.
    UltimaSesion = 0;
    RecorrerOrden([](int c, int l) { ConstruirConexion(c, l); },
                  [&](int l, RegAuxAsig& x) {
                      // Must precede ConstruirPropias, which skips the entries marked '*';
                      // otherwise the shared sessions would be built twice.
                      TacharConexion(x);
                      ConstruirPropias(l, unidad);
                  });
    UltimaSesion = UltimaSesion - 1; // the index of the last record written
    LiberarArraysDificultad();
    VaciarOcupaciones();
    HaySolucion = 1;
    terminar();
    return 1;
}
