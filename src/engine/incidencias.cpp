#include "engine/incidencias.h"

#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"

#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace {

std::mutex& MutexEscritor() {
    static std::mutex m;
    return m;
}
EscritorIncidencias& Escritor() {
    static EscritorIncidencias e;
    return e;
}
std::atomic<bool> avisado{false};

// Table Inciden of the scratch database in the program folder; bound
// parameters only.
bool EscribirEnBaseTemporal(int linea, const std::string& texto, std::string& error) {
    std::string ruta = BuscarArchivo(UnirRuta(CarpetaPrograma, "zarvistemp.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "sin memoria";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    bool ok = false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM Inciden WHERE NASIG = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, linea);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        st = nullptr;
        if (rc == SQLITE_ROW) {
            ok = true;
        } else if (rc == SQLITE_DONE &&
                   sqlite3_prepare_v2(db, "INSERT INTO Inciden (NASIG, TEXTO) VALUES (?, ?)", -1, &st, nullptr) ==
                       SQLITE_OK) {
            sqlite3_bind_int(st, 1, linea);
            sqlite3_bind_text(st, 2, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
    }
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace

void FijarEscritorIncidencias(EscritorIncidencias escritor) {
    std::lock_guard<std::mutex> l(MutexEscritor());
    Escritor() = std::move(escritor);
}

void ReiniciarAvisoIncidencias() { avisado = false; }

bool AnotarIncidencia(int linea, const std::string& texto) {
    std::string error;
    bool ok;
    {
        std::lock_guard<std::mutex> l(MutexEscritor());
        ok = Escritor() ? Escritor()(linea, texto, error) : EscribirEnBaseTemporal(linea, texto, error);
    }
    if (!ok && !avisado.exchange(true))
        Mensaje("No se pudo anotar una incidencia de la generaci\xf3n: " + error, TituloAtencion, MB_OK | MB_ICONWARNING);
    return ok;
}
