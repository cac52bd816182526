/*
 * Reads the week's size, the cell marks of teachers, groups, rooms and lines, and the session
 * records into memory, closes the database, and then judges the timetable from those copies alone.
 * One pass over the sessions fills maps of who occupies which half period and where each
 * connection column stands, reporting clashes as they appear. The columns can only be judged after
 * that pass, once all their sessions are known. Faults are gathered as text and do not stop the
 * check.
 */
#include "verificacion.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int Ninguno = 29999, Varios = 29998;
// The largest week a document holds: 7 days of 20 periods.
constexpr int MaxDias = 7, MaxHoras = 20;

struct Sesion {
    int indice, linea, grupo, profesor, profesorElegido, aula, aulaElegida, siguiente;
    int grupoR, profesorR, aulaR, posicion, duracion, conexion, conexionFlex, columna;
};

// Little-endian. The top byte is shifted as unsigned because 128 << 24 would not fit an int.
std::int32_t I32(const unsigned char* b, int o) {
    return static_cast<std::int32_t>(b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<unsigned>(b[o + 3]) << 24);
}
// The cast restores the sign: bytes FF FF give -1.
std::int16_t I16(const unsigned char* b, int o) {
    return static_cast<std::int16_t>(b[o] | b[o + 1] << 8);
}

// True for an index of an actual entity, 0 to 29997; negative values and the two markers above are
// not.
bool Real(int v) {
    return v >= 0 && v < Varios;
}
// The first real index in the order given, so callers list the value that takes precedence first;
// -1 when there is none.
int Primero(std::initializer_list<int> v) {
    for (int x : v)
        if (Real(x)) return x;
    return -1;
}

// False means the statement could not be prepared, as when a table is missing. A table without
// rows still gives true.
template <typename F> bool Filas(sqlite3* db, const char* sql, F f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    while (sqlite3_step(st) == SQLITE_ROW)
        f(st);
    sqlite3_finalize(st);
    return true;
}

std::string Texto(sqlite3_stmt* st, int c) {
    const unsigned char* t = sqlite3_column_text(st, c);
    // SQL NULL comes back as a null pointer, from which a std::string must not be built.
    return t ? reinterpret_cast<const char*>(t) : "";
}

// An unknown id or a slot outside its text reads as '.', which forbids nothing and gives a room a
// capacity of one.
char Celda(const std::map<int, std::string>& cuadros, int id, int x) {
    auto it = cuadros.find(id);
    if (it == cuadros.end() || x < 0 || x >= static_cast<int>(it->second.size())) return '.';
    return it->second[x];
}

// A regular file, with no FIFO or device where SQLite looks for its journal:
// opening one of those would wait for ever.
bool ArchivoLegible(const std::string& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // A companion file that does not exist is no obstacle.
    for (const char* resto : {"-journal", "-wal", "-shm"})
        if (::stat((ruta + resto).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    return true;
}

} // namespace

bool VerificarHorario(const std::string& ruta, const OpcionesVerificacion& o, ResultadoVerificacion& r) {
    r = {};
    sqlite3* db = nullptr;
    if (!ArchivoLegible(ruta) || sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite wants the handle closed even after a failed open; if the open was not tried, db
        // is null and this does nothing.
        sqlite3_close(db);
        return false;
    }
    // Tables only: a view in the place of one (a recursive one never ends) is not followed.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    int dias = 0, horas = 0;
    // Without a readable CONFIG row both stay 0, and the range test further down refuses the
    // document.
    Filas(db, "SELECT nDias, nHoras FROM CONFIG", [&](sqlite3_stmt* st) {
        dias = sqlite3_column_int(st, 0);
        horas = sqlite3_column_int(st, 1);
    });
    std::map<int, std::string> cuadProf, cuadGrup, cuadAula, cuadAsig;
    std::map<int, std::string> profLinea;
    Filas(db, "SELECT ID, CUAD FROM Prof",
          [&](sqlite3_stmt* st) { cuadProf[sqlite3_column_int(st, 0)] = Texto(st, 1); });
    Filas(db, "SELECT ID, CUAD FROM Grup",
          [&](sqlite3_stmt* st) { cuadGrup[sqlite3_column_int(st, 0)] = Texto(st, 1); });
    Filas(db, "SELECT ID, CUAD FROM Aula",
          [&](sqlite3_stmt* st) { cuadAula[sqlite3_column_int(st, 0)] = Texto(st, 1); });
    Filas(db, "SELECT ID, CUAD, PROF FROM Asig", [&](sqlite3_stmt* st) {
        cuadAsig[sqlite3_column_int(st, 0)] = Texto(st, 1);
        profLinea[sqlite3_column_int(st, 0)] = Texto(st, 2);
    });
    std::vector<Sesion> sesiones;
    bool leidas = Filas(db, "SELECT top, sesion FROM SOL ORDER BY top", [&](sqlite3_stmt* st) {
        // Only records of exactly 104 bytes are decoded, which keeps every fixed offset below
        // inside the blob.
        if (sqlite3_column_bytes(st, 1) != 104) return;
        const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
        // The values follow the order of Sesion's fields, not of the blob: siguiente, at 52, comes
        // before grupoR, at 36.
        sesiones.push_back({sqlite3_column_int(st, 0), I32(b, 0), I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 24),
                            I32(b, 28), I32(b, 52), I32(b, 36), I32(b, 40), I32(b, 44), I32(b, 60), b[64], I16(b, 84),
                            I16(b, 86), b[92]});
    });
    sqlite3_close(db);
    // These limits keep the week to at most 7 * 20 * 2 = 280 half periods.
    if (!leidas || dias < 1 || dias > MaxDias || horas < 1 || horas > MaxHoras) return false;

    // Sessions placed together (a ring: split sessions, a connection's
    // column) may share a group, teacher or room cell: count rings, named by
    // their lowest index.
    std::map<int, const Sesion*> porIndice;
    for (const Sesion& s : sesiones)
        porIndice[s.indice] = &s;
    // Follows siguiente until it returns to s, keeping the lowest index: 5, 8, 3 and back to 5
    // gives 3 from any of them. The count of steps ends a walk caught in a loop without s, as from
    // 1 in 1, 2, 3, 2; then s stands alone.
    auto anillo = [&](const Sesion& s) {
        int menor = s.indice, m = s.siguiente;
        for (std::size_t k = 0; k < sesiones.size() && m != s.indice; ++k) {
            auto it = porIndice.find(m);
            if (it == porIndice.end()) return s.indice; // a broken link: the session alone
            menor = std::min(menor, m);
            m = it->second->siguiente;
        }
        return m == s.indice ? menor : s.indice;
    };

    std::vector<std::string>& fallos = r.fallos;
    auto fallo = [&](const std::string& f) { fallos.push_back(f); };
    // Positions and durations count half periods: 5 days of 6 periods make 60.
    const int semana = dias * horas * 2;
    std::map<std::tuple<char, int, int>, std::pair<int, int>> ocupada; // -> (ring, session)
    std::map<std::pair<int, int>, std::set<int>> enAula;               // -> rings
    // (connection, column) -> positions; flexible connections by their negated number
    std::map<std::pair<int, int>, std::set<int>> columnas;
    int& sinColocar = r.sinColocar;
    int& colocadas = r.colocadas;
    for (const Sesion& s : sesiones) {
        if (s.linea < 0 || s.linea >= Varios) continue;
        if (s.posicion < 0) {
            ++sinColocar;
            // The -1 stands for "not placed". A column with one session at 10 and another unplaced
            // holds {-1, 10} and is reported; one wholly unplaced holds {-1} and passes.
            if (s.conexion >= 0 && s.conexion < Ninguno) columnas[{s.conexion, s.columna}].insert(-1);
            if (s.conexionFlex >= 0 && s.conexionFlex < Ninguno) columnas[{-s.conexionFlex, s.columna}].insert(-1);
            continue;
        }
        ++colocadas;
        const std::string ses = "sesi\xc3\xb3n " + std::to_string(s.indice);
        // Past the week's end nothing is left to compare (and the sum would overflow).
        if (s.posicion >= semana) {
            fallo(ses + " fuera de la semana");
            continue;
        }
        // In a week of 60, position 58 with duration 2 fits and 59 does not. The session still
        // goes through the remaining checks.
        if (s.posicion + s.duracion > semana) fallo(ses + " fuera de la semana");
        const int a = anillo(s);
        const int g = Primero({s.grupoR, s.grupo});
        const int t = Primero({s.profesorR, s.profesor, s.profesorElegido});
        const int r = Primero({s.aulaR, s.aula, s.aulaElegida});
        if (profLinea[s.linea] == "*" && !Real(s.profesorElegido) && !Real(s.profesorR))
            fallo(ses + " de una l\xc3\xadnea \"*\" sin profesor elegido");
        if (s.conexion >= 0 && s.conexion < Ninguno) columnas[{s.conexion, s.columna}].insert(s.posicion);
        if (s.conexionFlex >= 0 && s.conexionFlex < Ninguno) columnas[{-s.conexionFlex, s.columna}].insert(s.posicion);
        for (int x = s.posicion; x < s.posicion + s.duracion; ++x) {
            for (auto [tipo, e] : {std::pair<char, int>{'G', g}, {'P', t}}) {
                if (e < 0) continue;
                // The first ring to reach a slot keeps it, and later ones are compared with it.
                // Sessions of the same ring may share it; if ring 3 has teacher 7 at slot 10, ring
                // 9 there is a fault.
                auto [it, nueva] = ocupada.try_emplace({tipo, e, x}, std::pair{a, s.indice});
                if (!nueva && it->second.first != a)
                    fallo(std::string(tipo == 'G' ? "grupo " : "profesor ") + std::to_string(e) + " dos veces en " +
                          std::to_string(x) + " (sesiones " + std::to_string(it->second.second) + " y " +
                          std::to_string(s.indice) + ")");
            }
            if (r >= 0) {
                const char c = Celda(cuadAula, r, x);
                // A digit from 2 to 9 in the room's cell is its capacity for that slot; other
                // marks mean one.
                const int capacidad = c >= '2' && c <= '9' ? c - '0' : 1;
                std::set<int>& anillos = enAula[{r, x}];
                // A ring counts once per room and slot however many of its sessions are there.
                // With capacity 3, the fourth distinct ring is reported.
                if (anillos.insert(a).second && static_cast<int>(anillos.size()) > capacidad)
                    fallo("aula " + std::to_string(r) + " sobre su capacidad en " + std::to_string(x));
            }
            const char marcas[] = {Celda(cuadAsig, s.linea, x), g >= 0 ? Celda(cuadGrup, g, x) : '.',
                                   t >= 0 ? Celda(cuadProf, t, x) : '.', r >= 0 ? Celda(cuadAula, r, x) : '.'};
            for (char m : marcas)
                if (m == 'z' || (o.prohibicionesX && m == 'x')) {
                    fallo(ses + " en una celda prohibida ('" + std::string(1, m) + "') en " + std::to_string(x));
                    // One report per slot is enough, even if several of the four cells forbid it.
                    break;
                }
        }
    }
    for (const auto& [clave, posiciones] : columnas)
        if (posiciones.size() > 1)
            fallo(std::string(clave.first < 0 ? "conexi\xc3\xb3n flexible " : "conexi\xc3\xb3n ") +
                  std::to_string(std::abs(clave.first)) + ", columna " + std::to_string(clave.second) +
                  ": sesiones en momentos distintos o sin colocar");
    if (o.sinColocar >= 0 && o.sinColocar != sinColocar)
        fallo("sin colocar: el documento tiene " + std::to_string(sinColocar) + ", se anunciaron " +
              std::to_string(o.sinColocar));
    // True says only that the document could be read and checked; the verdict is in r.fallos.
    return true;
}
