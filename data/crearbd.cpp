// Build-time tool: creates an SQLite database from SQL scripts, run in order.
//   crearbd <database> <script.sql>...
// The database is written beside its target and renamed over it only when
// the whole script ran, so a broken script never leaves a half-built file.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <base.db> <guion.sql>...\n", argv[0]);
        return 2;
    }
    const std::string destino = argv[1];
    std::stringstream guion;
    for (int i = 2; i < argc; ++i) {
        std::ifstream entrada(argv[i], std::ios::binary);
        if (!entrada) {
            std::fprintf(stderr, "crearbd: no se puede leer %s\n", argv[i]);
            return 1;
        }
        guion << entrada.rdbuf() << "\n";
    }

    const std::string temporal = destino + ".tmp";
    std::remove(temporal.c_str());
    sqlite3* bd = nullptr;
    if (sqlite3_open(temporal.c_str(), &bd) != SQLITE_OK) {
        std::fprintf(stderr, "crearbd: no se puede crear %s: %s\n", temporal.c_str(), sqlite3_errmsg(bd));
        sqlite3_close(bd);
        return 1;
    }
    char* error = nullptr;
    int r = sqlite3_exec(bd, guion.str().c_str(), nullptr, nullptr, &error);
    if (r != SQLITE_OK) {
        std::fprintf(stderr, "crearbd: %s: %s\n", destino.c_str(), error ? error : sqlite3_errstr(r));
        sqlite3_free(error);
        sqlite3_close(bd);
        std::remove(temporal.c_str());
        return 1;
    }
    if (sqlite3_close(bd) != SQLITE_OK || std::rename(temporal.c_str(), destino.c_str()) != 0) {
        std::fprintf(stderr, "crearbd: no se puede escribir %s\n", destino.c_str());
        std::remove(temporal.c_str());
        return 1;
    }
    return 0;
}
