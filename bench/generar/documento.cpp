/*
 * Moves a timetable between an SQLite document and the global model. Reading goes in dependent
 * steps: settings and time frames, entity tables, session images, connection cells, and last the
 * placing of the stored sessions into the grids. Writing is split in two: EscribirDatosBench
 * stores the entities and settings, and SalvarSolucionBench stores sessions and connections in one
 * transaction. Each entry point returns false with a text in error; a failed read can leave the
 * model partly filled.
 */
#include "documento.h"

#include "checks/paragen.h"
#include "engine/regenerar.h"
#include "model/cadenas.h"
#include "model/imagen.h"
#include "model/modelo.h"
#include "model/tablas.h"
#include "model/tablasasig.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"

#include <cstdio>
#include <vector>

namespace {

bool AbrirTabla(TablaDatos& t, std::string& error) {
    if (t.Abrir()) return true;
    error = t.UltimoError();
    return false;
}

// The stored places, put into the grids ring by ring as a document's reader does.
void ColocarGuardadas() {
    // PonerCadena wants the origin of a ring, while the document holds the position of each
    // session. The origins are therefore worked out for all sessions before any position is
    // cleared.
    std::vector<int> origen(UltimaSesion + 1, -1);
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        // A session at 14 with desplazamiento 1, parte 1 and a unit of 2 belongs to a ring that
        // starts at 14 - 2 * 2 = 10.
        if (s.posicion >= 0) origen[i] = s.posicion - (s.desplazamiento + s.parte) * Unidad();
    }
    // Every session has to count as unplaced before its ring is placed, or the old position would
    // stand beside grids that do not hold it yet.
    for (int i = 0; i <= UltimaSesion; ++i) ListaSesiones[i].posicion = -1;
    std::vector<unsigned char> estado(UltimaSesion + 1);
    // The stored state is kept aside so that placing cannot change it, and is given back below to
    // the sessions that got a place.
    for (int i = 0; i <= UltimaSesion; ++i) estado[i] = ListaSesiones[i].estado;
    // Only the first member of a ring places it, and the whole ring with it; calling for each
    // member would place the ring several times.
    for (int i = 0; i <= UltimaSesion; ++i)
        if (origen[i] >= 0 && PrimeraDeCadena(i) == i) PonerCadena(i, origen[i]);
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion >= 0) ListaSesiones[i].estado = estado[i];
}

}  // namespace

bool LeerDocumentoBench(const std::string& ruta, std::string& error) {
    if (!ExisteArchivo(ruta)) {
        error = "no existe el documento " + ruta;
        return false;
    }
    ConexionSQLite con(ruta);
    if (!con.Abrir()) {
        error = con.UltimoError();
        return false;
    }
    InicializarDatos();
    if (!LeerConfig(con)) {
        // Error texts are in Latin-1, hence the byte \xe1 for the accented letter.
        error = "el documento no tiene una tabla CONFIG v\xe1lida";
        return false;
    }
    LeerTablasMarcos(con, true);
    ActualizarIntervalos();
    {
        TablaDatos nom(con, "NomAsg", "N"), conc(con, "Concierto", "N"), prof(con, "Prof", "N"), grup(con, "Grup", "N"),
            aula(con, "Aula", "N"), asig(con, "Asig", "N"), asigProf(con, "AsigProf", "N");
        // All the tables are opened before the first is read, so a missing one is reported before
        // any rows are loaded. The enclosing block ends their life before the solution is queried.
        for (TablaDatos* t : {&nom, &conc, &prof, &grup, &aula, &asig, &asigProf})
            if (!AbrirTabla(*t, error)) return false;
        LeerTablaNomAsg(nom);
        LeerTablaConcierto(conc);
        LeerTablaProf(prof);
        LeerTablaGrup(grup);
        LeerTablaAula(aula);
        ClavesPendientes = 1;
        LeerTablaAsig(asig);
        LeerTablaAsigProf(asigProf);
    }
    // The stored solution.
    SentenciaSQL sol = con.Preparar("SELECT top, sesion FROM SOL ORDER BY top");
    int ultima = -1;
    while (sol.Siguiente()) {
        const int top = static_cast<int>(sol.Entero(0));
        const std::string imagen = sol.Blob(1);
        RegSesion s{};
        // A row whose image is not accepted is skipped and does not raise ultima. The index comes
        // from top and not from the row count: accepted rows 0, 1 and 5 give a last session of 5.
        if (LeerImagenSesion(reinterpret_cast<const unsigned char*>(imagen.data()), imagen.size(), top, s)) {
            ListaSesiones[top] = s;
            if (top > ultima) ultima = top;
        }
    }
    if (sol.HuboError()) {
        error = sol.Error();
        return false;
    }
    // Stays at -1 without any stored session, and the loops over sessions below then do nothing.
    UltimaSesion = ultima;
    HaySolucion = ultima >= 0;
    SentenciaSQL conex = con.Preparar("SELECT ABREV, NFIL, NCOL, MATSES FROM Conex");
    while (conex.Siguiente()) {
        // The key is the number as text, so "007" is connection 7. Text without a number gives 0
        // and is skipped, as is anything above MaxConexion, which keeps the index inside the
        // table.
        const int n = std::atoi(conex.Texto(0).c_str());
        if (n < 1 || n > MaxConexion) continue;
        const std::string matses = conex.Blob(3);
        if (!matses.empty())
            LeerCeldasConexion(ListaConexiones[n], static_cast<int>(conex.Entero(1)), static_cast<int>(conex.Entero(2)),
                               reinterpret_cast<const unsigned char*>(matses.data()), matses.size());
    }
    // Has to wait until UltimaSesion is set, since the working arrays are sized by it.
    if (UltimaSesion >= 0) ColocarGuardadas();
    for (int i = 0; i <= UltimaSesion; ++i) AsignarAsigProfSesion(i);
    // Reset last, so that a document just read counts as unmodified whatever the steps above did
    // to the flags.
    SolucionModificada = DatosModificados = 0;
    return true;
}

bool EscribirDatosBench(const std::string& ruta, std::string& error) {
    ConexionSQLite con(ruta);
    if (!con.Abrir()) {
        error = con.UltimoError();
        return false;
    }
    if (!EscribirConfig(con) || !EscribirTablasMarcos(con)) {
        error = "no se pudo escribir CONFIG: " + con.UltimoError();
        return false;
    }
    TablaDatos nom(con, "NomAsg", "N"), prof(con, "Prof", "N"), grup(con, "Grup", "N"), aula(con, "Aula", "N"),
        asig(con, "Asig", "N"), asigProf(con, "AsigProf", "N");
    // As when reading, every table must open before the first is written. CONFIG and the time
    // frames have already been written by then.
    for (TablaDatos* t : {&nom, &prof, &grup, &aula, &asig, &asigProf})
        if (!AbrirTabla(*t, error)) return false;
    EscribirTablaNomAsg(nom);
    EscribirTablaProf(prof);
    EscribirTablaGrup(grup);
    EscribirTablaAula(aula);
    EscribirTablaAsig(asig);
    EscribirTablaAsigProf(asigProf);
    return true;
}

bool SalvarSolucionBench(const std::string& origen, const std::string& destino, std::string& error) {
    // Equal paths mean saving in place, without a copy.
    if (origen != destino && !CopiarArchivo(origen, destino)) {
        error = "no se pudo copiar " + origen + " en " + destino;
        return false;
    }
    ConexionSQLite con(destino);
    if (!con.Abrir() || !con.IniciarTransaccion()) {
        error = con.UltimoError();
        return false;
    }
    // From here on ok guards every step, so nothing more is written after the first failure. The
    // old rows are deleted inside the transaction, and a rollback brings them back.
    bool ok = EscribirConfig(con) && con.Ejecutar("DELETE FROM SOL") && con.Ejecutar("DELETE FROM Conex");
    SentenciaSQL sol = con.Preparar("INSERT INTO SOL (top, sesion) VALUES (?, ?)");
    // The index is stored as top, which is how LeerDocumentoBench puts each session back in the
    // same slot.
    for (int i = 0; ok && i <= UltimaSesion; ++i) {
        const std::vector<unsigned char> imagen = ImagenSesion(ListaSesiones[i]);
        ok = sol.VincularEntero(1, i) && sol.VincularBlob(2, imagen.data(), imagen.size()) && sol.Ejecutar();
    }
    SentenciaSQL conex = con.Preparar(
        "INSERT INTO Conex (ABREV, NFIL, NCOL, FLEX, COLORFUENT, COLORFONDO, ESTILOFOND, MATSES) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int n = 1; ok && n <= MaxConexion; ++n) {
        const RegConexion& c = ListaConexiones[n];
        // Connections without lines get no row.
        if (!c.lineas) continue;
        char abrev[8];
        // Three digits with leading zeros, 7 as "007"; the reader turns it back into a number.
        std::snprintf(abrev, sizeof abrev, "%03d", n);
        const std::vector<unsigned char> celdas = ImagenCeldasConexion(c);
        ok = conex.VincularTexto(1, abrev) && conex.VincularEntero(2, c.filas) && conex.VincularEntero(3, c.columnas) &&
             conex.VincularEntero(4, c.flex) && conex.VincularTexto(5, std::to_string(c.COLORFUENT)) &&
             conex.VincularTexto(6, std::to_string(c.COLORFONDO)) && conex.VincularEntero(7, c.ESTILOFOND) &&
             (celdas.empty() ? conex.VincularNulo(8) : conex.VincularBlob(8, celdas.data(), celdas.size())) &&
             conex.Ejecutar();
    }
    if (!ok) {
        // Picks the first message that is not empty, statements before connection, and does so
        // before the rollback can replace it.
        error = !sol.Error().empty() ? sol.Error() : (!conex.Error().empty() ? conex.Error() : con.UltimoError());
        con.DeshacerTransaccion();
        return false;
    }
    if (!con.ConfirmarTransaccion()) {
        error = con.UltimoError();
        return false;
    }
    return true;
}
