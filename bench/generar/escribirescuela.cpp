/*
 * Creates a complete school document from the model in memory. EscribirEscuelaBench builds it in a
 * temporary folder, where EscribirEn runs the schema script, has EscribirDatosBench fill the
 * tables and adds the generation settings. Only a finished file is then copied to the requested
 * path. The model must be filled before the call, and the result is 0 on success or 2 on failure,
 * with the reason on the error stream.
 */
#include "escribirescuela.h"

#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "engine/confgen.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#ifndef ZARVIS_ESQUEMA_DOCUMENTO
#error "ZARVIS_ESQUEMA_DOCUMENTO: the SQL script of an empty document"
#endif

// Counts are checked before the document is opened, so a school that is too large leaves it
// untouched.
bool EscribirDatosBench(const std::string& ruta, std::string& error) {
    // The table writers stop at the model's capacities: a school above one is
    // refused whole rather than written cut.
    const struct {
        int n, capacidad;
        const char* que;
    } cuentas[] = {{NumNombresAsig, MaxNombresAsig, "nombres de asignatura"},
                   {NumProfesores, LimiteProfesores, "profesores"},
                   {NumGrupos, MaxGrupos, "grupos"},
                   {NumAulas, MaxAulas, "aulas"},
                   {NumAsignaturas, MaxAsignaturas, "l\xedneas"},
                   {NumAsigProf, MaxAsigProf, "asignaturas de profesor"}};
    // A count equal to its capacity passes; the first one above it is reported and ends the check.
    for (const auto& c : cuentas)
        if (c.n > c.capacidad) {
            error = std::to_string(c.n) + " " + c.que + ", y el modelo admite " + std::to_string(c.capacidad);
            return false;
        }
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
    // All six tables have to open before any rows are written.
    for (TablaDatos* t : {&nom, &prof, &grup, &aula, &asig, &asigProf})
        if (!t->Abrir()) {
            error = t->UltimoError();
            return false;
        }
    EscribirTablaNomAsg(nom);
    EscribirTablaProf(prof);
    EscribirTablaGrup(grup);
    EscribirTablaAula(aula);
    EscribirTablaAsig(asig);
    EscribirTablaAsigProf(asigProf);
    return true;
}

namespace {

// Starts from a free name, so that the schema script meets an empty database.
int EscribirEn(const std::string& ruta) {
    std::string error;
    std::remove(ruta.c_str());
    {
        // The inner block closes this connection before EscribirDatosBench opens its own on the
        // same file.
        ConexionSQLite con(ruta);
        std::string esquema;
        // The order matters: the database is created, the script read, and only then executed.
        if (!con.Abrir(true) || !LeerArchivo(ZARVIS_ESQUEMA_DOCUMENTO, esquema) || !con.Ejecutar(esquema)) {
            std::cerr << "no se pudo crear " << ruta << ": " << con.UltimoError() << "\n";
            return 2;
        }
    }
    if (!EscribirDatosBench(ruta, error)) {
        std::cerr << "no se pudo escribir " << ruta << ": " << Utf8DeLatin1(error) << "\n";
        return 2;
    }
    ConexionSQLite con(ruta);
    TablaDatos confGen(con, "ConfGen", "N");
    // The defaults come first, because they would overwrite the two choices made after them.
    ParametrosGeneracionPorDefecto();
    TipoGeneracion = 4;
    AplicarEleccion(FamiliaCondicion::Prohibiciones, 1, false);
    if (!confGen.Abrir() || !GuardarConfGen(confGen, true)) {
        std::cerr << "no se pudo escribir ConfGen: " << Utf8DeLatin1(confGen.UltimoError()) << "\n";
        return 2;
    }
    return 0;
}

} // namespace

int EscribirEscuelaBench(const std::string& pedido) {
    // Made whole in a folder of its own, then put in place by the documents'
    // safe write: nothing but a regular file or a free name is ever replaced,
    // whatever takes the target's name meanwhile.
    std::error_code ec;
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real folder name.
    std::string plantilla = (std::filesystem::temp_directory_path(ec) / "zarvis-escuela-XXXXXX").string();
    // A failure to find the temporary directory is tested first, so mkdtemp is not called with a
    // broken path.
    if (ec || !::mkdtemp(plantilla.data())) {
        std::cerr << "no se pudo crear una carpeta temporal\n";
        return 2;
    }
    const std::string temporal = UnirRuta(plantilla, "escuela.dat");
    int r = EscribirEn(temporal);
    // Copies only after a successful build; otherwise the requested path is not touched.
    if (std::string error; r == 0 && !CopiarBaseDatos(temporal, pedido, &error)) {
        std::cerr << "no se pudo escribir " << pedido << ": " << Utf8DeLatin1(error) << "\n";
        r = 2;
    }
    // Runs after success and failure alike. With ec it reports no exception, and a failed clean-up
    // does not change the result.
    std::filesystem::remove_all(plantilla, ec);
    return r;
}
