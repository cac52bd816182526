/*
 * Records the incidents of the search, one per subject line. AnotarIncidencia hands a new line to
 * the first destination present: a writer set by FijarEscritorIncidencias, the data module's
 * connection, or the scratch database opened directly. One mutex guards the writer and the marks
 * of lines already written, so callers on several threads take turns. ReiniciarAvisoIncidencias
 * has to come before each new run, or lines marked by the previous one would be taken as written.
 */
#include "engine/incidencias.h"

#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/fallosqlite.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>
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

// One mark per line index, 1 once its row is known to be in place. Read and write it only with
// MutexEscritor held.
std::vector<char>& Anotadas() {
    static std::vector<char> v(MaxAsignaturas + 5, 0);
    return v;
}

// Table Inciden of the data module's scratch database: a table object of
// our own on its connection, as the run window's table may be open.
bool EscribirConModulo(int linea, const std::string& texto, std::string& error) {
    TablaDatos tabla(DataMod->FDConnectionTemp, "Inciden", "NASIG");
    if (!tabla.Abrir()) {
        error = tabla.UltimoError();
        return false;
    }
    bool ok = true;
    // A row already there counts as success and keeps its text.
    if (!tabla.BuscarClave({std::to_string(linea)})) {
        ok = tabla.Anadir() && tabla.Campo("NASIG").PonerEntero(linea) && tabla.Campo("TEXTO").PonerTexto(texto) &&
             tabla.Grabar();
        if (!ok) {
            error = tabla.UltimoError();
            tabla.Cancelar();
        }
    }
    tabla.Cerrar();
    return ok;
}

// Without a data module (headless tools): the scratch database in the
// program folder, through bound parameters.
bool EscribirEnBaseTemporal(int linea, const std::string& texto, std::string& error) {
    std::string ruta = BuscarArchivo(UnirRuta(CarpetaPrograma, "zarvistemp.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = db ? DescribirFalloSQLite(sqlite3_extended_errcode(db)) : "sin memoria";
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // null does nothing.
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
        // Cleared so that the finalize at the end doesn't release the same statement twice when no
        // insert follows.
        st = nullptr;
        if (rc == SQLITE_ROW) {
            ok = true;
        } else if (rc == SQLITE_DONE && sqlite3_prepare_v2(db, "INSERT INTO Inciden (NASIG, TEXTO) VALUES (?, ?)", -1,
                                                           &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, linea);
            // Stored text is UTF-8, as the dataset layer writes it.
            std::string utf8 = Utf8DeLatin1(texto);
            sqlite3_bind_text(st, 2, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
    }
    if (!ok) error = DescribirFalloSQLite(sqlite3_extended_errcode(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

} // namespace

void FijarEscritorIncidencias(EscritorIncidencias escritor) {
    std::lock_guard<std::mutex> l(MutexEscritor());
    Escritor() = std::move(escritor);
}

void ReiniciarAvisoIncidencias() {
    std::lock_guard<std::mutex> l(MutexEscritor());
    avisado = false;
    std::fill(Anotadas().begin(), Anotadas().end(), 0);
}

bool IncidenciaAnotada(int linea) {
    std::lock_guard<std::mutex> l(MutexEscritor());
    return linea >= 0 && linea < static_cast<int>(Anotadas().size()) && Anotadas()[linea];
}

bool AnotarIncidencia(int linea, const std::string& texto) {
    std::string error;
    bool ok;
    {
        // The lock covers the write itself, so two threads can't both insert the same line. A
        // writer must not call back into this unit, because the mutex isn't recursive.
        std::lock_guard<std::mutex> l(MutexEscritor());
        // A line outside the marks is still written, but it is not remembered and goes to the
        // destination again next time.
        bool conocida = linea >= 0 && linea < static_cast<int>(Anotadas().size());
        if (conocida && Anotadas()[linea]) return true;
        if (Escritor())
            ok = Escritor()(linea, texto, error);
        else if (DataMod)
            ok = EscribirConModulo(linea, texto, error);
        else
            ok = EscribirEnBaseTemporal(linea, texto, error);
        if (ok && conocida) Anotadas()[linea] = 1;
    }
    // Shown after the lock is released, so the message box holds up no other thread at the mutex.
    // The exchange lets just the first failure through until the next reset.
    if (!ok && !avisado.exchange(true))
        Mensaje("No se pudo anotar una incidencia de la generaci\xf3n: " + error, TituloAtencion,
                MB_OK | MB_ICONWARNING);
    return ok;
}
